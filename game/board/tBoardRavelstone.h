// What the tile board needs of the Ravelstone screen: its dialog flag, its game model and the
// computer opponents' selection-seen marks.
//
// The Ravelstone play manager attaches itself and its opponents to its game model
// (tTileGameManager::mAttachRavelstone, mAttachOpponents); while a model has it attached, the
// power faces 144 to 151 match each other. The opponents are null when there are none.
#pragma once

#include <cstdint>

class tTileGameManager;

class tBoardRVManager {
 public:
  virtual ~tBoardRVManager() = default;
  virtual bool mGetFlagA() { return false; }
  // The embedded Ravelstone game model.
  virtual tTileGameManager* mGetGame2() { return nullptr; }
  // The player number of this machine; 5 when both seats play here.
  virtual int32_t mGetLocalPlayer() { return 5; }
  // True when the tile lies on a hand position of the given player's opponent.
  virtual bool mIsOpponentTile(int32_t /*player*/, int32_t /*tile*/) { return false; }
};

// A Ravelstone computer opponent, as far as the board touches it.
class tBoardRVOpponent {
 public:
  virtual ~tBoardRVOpponent() = default;
  uint8_t fSelectionSeen = 0;
};
