// tStagePlaySeam: what the game's stage answers the play screen (tPlayStage.h): the frame time,
// the stage's size, the preferences through the net-start override bag, the sounds, the next
// frame's events, the pointer lock, the redraw, the current play managers, the network object and
// the system pointer. What belongs to subsystems still to come (the scenes, the tile menu, the
// arcade) keeps the play screen's null answers. The stage installs its one seam for its life. Main thread only.
#pragma once

#include "game/play/tPlayStage.h"

class tMyStage;

class tStagePlaySeam : public tPlayStage {
 public:
  explicit tStagePlaySeam(tMyStage& stage) : fStage(stage) {}

  double mFrameTime() override;
  int32_t mStageWidth() override;
  int32_t mStageHeight() override;
  // The game's one scene record.
  tSceneState& mSceneState() override { return gScene; }
  int32_t mGetPref(const char* key, int32_t fallback) override;
  void mSetPref(const char* key, int32_t value) override;
  tString mGetPrefString(const char* key, const tString& fallback) override;
  void mSetPrefString(const char* key, const tString& value) override;
  int32_t mGetLanguagePref(const char* key, int32_t fallback) override;
  tString mGetWallOfFameString(const char* key) override;
  // The arcade's alarm: an effect repeated until it is stopped.
  uint32_t mPlaySoundLooping(int32_t id) override;
  void mStopSound(uint32_t playId) override;
  void mQueueNextFrameEvent(const tEvtRecord& event) override;
  void mSetCurrentTileset(int32_t id) override;
  bool mSaveTileGame(int32_t argument) override;
  bool mLoadTileGame(int32_t argument) override;
  bool mPopupLocked() override;
  void mSetPopupLock() override;
  void mRedraw() override;
  tPlayManager* mCurrentPlayManager() override;
  tTileGameUIManager* mBoardManager(int32_t seat) override;
  tPairlockNetworkObj* mNetwork() override;
  // The system pointer through the cursor part, once the player pointers stand for it.
  void mShowSystemArrow() override;
  void mShowSystemHourglass() override;
  void mHideSystemPointer() override;

 private:
  tMyStage& fStage;
};
