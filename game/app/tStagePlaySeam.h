// tStagePlaySeam: what the game's stage answers the play screen (tPlayStage.h): the frame time,
// the stage's size, the preferences through the net-start override bag, the sounds, the next
// frame's events, the pointer lock, the redraw, the current play managers, the network object and
// the system pointer. What belongs to subsystems still to come (the scenes, the tile menu, the
// arcade) keeps the play screen's null answers. The stage installs its one seam for its life. Main thread only.
#pragma once

#include "engine/ui/tDialogPause.h"
#include "game/play/tPlayStage.h"

class tMyStage;

// The game's dialogs pause the current tile game while they are open; the token is the manager
// paused, so a dialog that outlives its game resumes nothing.
class tStageDialogPause : public tDialogPauseHook {
 public:
  intptr_t mPause() override;
  void mResume(intptr_t token) override;
};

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
  tPreferences* mWallOfFameFile(bool mahJongg) override;
  // The arcade's alarm: an effect repeated until it is stopped.
  uint32_t mPlaySoundLooping(int32_t id) override;
  // A sound effect and a voice, each when its preference is on.
  void mPlaySound(int32_t id) override;
  void mPlayVoice(int32_t id) override;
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
  void mStartComputerOpponents(tPlayManager& manager) override;
  // A Corvane round's scores once its winner's picture has gone.
  void mShowRoundScores(tPlayManager& manager) override;
  void mShowRaceScores(tPlayManager& manager) override;
  // The system pointer through the cursor part, once the player pointers stand for it.
  void mShowSystemArrow() override;
  void mShowSystemHourglass() override;
  void mHideSystemPointer() override;

  // What the menus ask: the clock part's time, the messages, the help page, the credits, the
  // pause dialog, the music, the quit request and the tile's popup menu.
  double mClockNow() override;
  void mShowMessage(const tString& text, bool literal) override;
  void mOpenHelpPage(const tString& page) override;
  bool mShowCredits() override;
  void mOpenPauseDialog(tPlayManager& manager, bool arcade) override;
  bool mOpenDialog(tDialogHandlerBase* handler) override;
  void mWarpPointer(int32_t x, int32_t y) override;
  bool mOpenSoundOptions() override;
  void mStartMusic() override;
  void mStopMusic() override;
  void mRequestQuit() override;
  int32_t mTrackTileMenu(int32_t menu, const tString& name, const tString& state, int32_t x, int32_t y) override;

  // The arcade's: its status, the bonus round under way and a pick in the second bonus round.
  bool mArcadeIsPlaying() override;
  uint32_t mArcadeScore() override;
  uint32_t mArcadeTries() override;
  int32_t mBonusRoundKind() override;
  int32_t mArcadeMovesLeft() override;
  int32_t mArcadeBacksLeft() override;
  bool mOfferBonusRoundClick(tPlayTile& tile) override;
  // In the arcade, Back One Move and Show All Moves are its helps (Backs and Moves).
  bool mOpenGameDialog(int32_t command, tPlayManager& manager) override;

 private:
  tMyStage& fStage;
};
