// What the tile board needs of the application stage: integer preferences, the voice cues, the
// turn cursor and the save and load commands.
//
// The defaults read every preference as its default and do nothing else.
#pragma once

#include <cstdint>

class tBoardStage {
 public:
  virtual ~tBoardStage() = default;
  virtual int32_t mGetPref(const char* /*key*/, int32_t fallback) { return fallback; }
  virtual void mPlayVoice(int32_t /*voice*/, int32_t /*flag*/) {}
  virtual void mSetTurnCursorImage(int32_t /*player*/) {}
  virtual void mSaveTileGame(int32_t /*argument*/) {}
  virtual void mLoadTileGame() {}
};
