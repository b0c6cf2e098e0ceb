// What the play screen needs of the parts of the game that are built elsewhere: the application
// stage (frame time, stage size, scene, preferences, sounds, next-frame events, the popup lock,
// the managers it keeps, the network object, the system pointer, the tile's popup menu, the
// arcade's bonus round) and the Ravelstone screen that shares the play tiles.
//
// The stage installs its own tPlayStage (gSetPlayStage); until it does, the null stage here
// answers: frame time 0, a 960 by 720 stage, the default scene, every preference its default,
// no sound, no managers, no network object, no menu. A manager is a Ravelstone manager when it
// hands out a tPlayRavelstone (tTileGameUIManager::mGetRavelstone); none does yet. Main thread
// only.
#pragma once

#include <cstdint>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tString.h"
#include "game/play/tSceneState.h"

class tDialogHandlerBase;
class tPairlockNetworkObj;
class tPlayManager;
class tPlayTile;
class tTileGameUIManager;
class tTileObj;
class tTilePos;

class tPlayStage {
 public:
  static constexpr int32_t kManagers = 5;

  virtual ~tPlayStage() = default;

  // Microseconds, set once at the start of each frame.
  virtual double mFrameTime() { return 0; }
  virtual int32_t mStageWidth() { return 960; }
  virtual int32_t mStageHeight() { return 720; }
  virtual tSceneState& mSceneState() { return fScene; }
  // The scene's fades (tSceneState), 750 ms: a screen going to black, the next coming in.
  virtual void mFadeToBlack();
  virtual void mFadeIn();

  // The main preference file ("Corvane2 Preferences"), through the net-start override.
  virtual int32_t mGetPref(const char* /*key*/, int32_t fallback) { return fallback; }
  virtual void mSetPref(const char* /*key*/, int32_t /*value*/) {}
  // A text item of the same file (layout and tile-set names).
  virtual tString mGetPrefString(const char* /*key*/, const tString& fallback) { return fallback; }
  virtual void mSetPrefString(const char* /*key*/, const tString& /*value*/) {}
  // The language preference file ("Corvane2 Language Preferences").
  virtual int32_t mGetLanguagePref(const char* /*key*/, int32_t fallback) { return fallback; }
  // A text entry of the tile games' wall of fame ("Corvane2 Pk WOF Preferences"); empty when absent.
  virtual tString mGetWallOfFameString(const char* /*key*/) { return tString(); }

  // A sound effect (when sounds are on) and a voice (when voices are on).
  virtual void mPlaySound(int32_t /*id*/) {}
  virtual void mPlayVoice(int32_t /*id*/) {}
  // Pushes a sound id into the sound queue.
  virtual void mQueueSound(int32_t /*id*/) {}
  // A sound effect that repeats until it is stopped (when sounds are on): its play identifier, 0
  // when nothing started; and the stop of one.
  virtual uint32_t mPlaySoundLooping(int32_t /*id*/) { return 0; }
  virtual void mStopSound(uint32_t /*playId*/) {}
  // Posts the event at the next frame's think.
  virtual void mQueueNextFrameEvent(const tEvtRecord& /*event*/) {}
  // The popup lock, which the stage clears half a second after it first sees it set.
  virtual bool mPopupLocked() { return false; }
  virtual void mSetPopupLock() {}
  virtual void mRedraw() {}
  // Switches the scene to a tile set at the next frame.
  virtual void mSetCurrentTileset(int32_t /*id*/) {}
  // The board's save and load slots: the current tile game to or from a file the player chooses
  // (argument 0) or the temporary save (any other); true when it was written or read.
  virtual bool mSaveTileGame(int32_t /*argument*/) { return false; }
  virtual bool mLoadTileGame(int32_t /*argument*/) { return false; }

  // The current tile play manager, the Ravelstone manager and the managers of seats 0 to 4.
  virtual tPlayManager* mCurrentPlayManager() { return nullptr; }
  virtual tTileGameUIManager* mRavelstoneManager() { return nullptr; }
  virtual tTileGameUIManager* mBoardManager(int32_t /*seat*/) { return nullptr; }
  // The current manager's index in the table of a game on several boards; -1 with one board.
  virtual int32_t mCurrentBoardIndex() { return -1; }
  // True when some seat has a computer opponent.
  virtual bool mHasComputerOpponents() { return false; }
  // The one network object; null before the stage has made it.
  virtual tPairlockNetworkObj* mNetwork() { return nullptr; }

  // The system pointer: the arrow, the hourglass, hidden (the player pointers are sprites).
  virtual void mShowSystemArrow() {}
  virtual void mShowSystemHourglass() {}
  virtual void mHideSystemPointer() {}

  // The tile's popup menu `menu` with item 99 showing `name` and item 100 `state`, at (x, y):
  // the chosen item's id, -1 when none.
  virtual int32_t mTrackTileMenu(int32_t /*menu*/, const tString& /*name*/, const tString& /*state*/, int32_t /*x*/,
                                 int32_t /*y*/) {
    return -1;
  }

  // The arcade: an arcade game runs; a press in the second bonus round goes to the round's
  // actions dialog (false when there is none).
  virtual bool mArcadeIsPlaying() { return false; }
  // The arcade status's score and tries (the tournament ranks by score per try).
  virtual uint32_t mArcadeScore() { return 0; }
  virtual uint32_t mArcadeTries() { return 0; }
  virtual bool mOfferBonusRoundClick(tPlayTile& /*tile*/) { return false; }
  // After a winner's picture: the round's scores (the stage's round-score flag set) and the
  // race's scores against the computer (its race-score flag set), for that manager.
  virtual void mShowRoundScores(tPlayManager& /*manager*/) {}
  virtual void mShowRaceScores(tPlayManager& /*manager*/) {}
  // The computer opponents of the seats this machine plays for others, made when an arrangement
  // arrives (once) and sent to choose afresh.
  virtual void mStartComputerOpponents(tPlayManager& /*manager*/) {}

  // --- What the menus and their commands ask of the stage.
  // The game was started from the lobby (the network object says so).
  virtual bool mIsLobbyGame();
  // The bonus round under way (0 none) and the arcade status's moves and backs left.
  virtual int32_t mBonusRoundKind() { return 0; }
  virtual int32_t mArcadeMovesLeft() { return 0; }
  virtual int32_t mArcadeBacksLeft() { return 0; }
  // The arcade status's stage, counted from 1.
  virtual int32_t mArcadeStageNumber() { return 1; }
  // The clock part's time in microseconds (it runs while a modal window holds the frames).
  virtual double mClockNow() { return mFrameTime(); }
  // The one-button message on the main dialog layer: the text itself, or the text of a tag.
  virtual void mShowMessage(const tString& /*text*/, bool /*literal*/) {}
  // A help page in the browser dialog on the main dialog layer.
  virtual void mOpenHelpPage(const tString& /*page*/) {}
  // The About box: the credits in the modal scrolling-text dialog; false when there are none.
  virtual bool mShowCredits() { return false; }
  // The pause dialog of that manager (the arcade's when `arcade`), whose close resumes the game.
  virtual void mOpenPauseDialog(tPlayManager& /*manager*/, bool /*arcade*/) {}
  // A dialog another part of the game builds (the sound options, the guides, the wall of fame, the
  // layout editor's screens): false while it is not there.
  virtual bool mOpenGameDialog(int32_t /*command*/, tPlayManager& /*manager*/) { return false; }
  // Opens a dialog of the play screen (the guides, the editor's confirmations) on the game's dialog
  // layer, which takes the handler; false, and the handler gone, when it cannot be shown.
  virtual bool mOpenDialog(tDialogHandlerBase* handler);
  // The sound options dialog on the main dialog layer; false while it cannot open.
  virtual bool mOpenSoundOptions() { return false; }
  // A file the player picks in the game's file chooser (a modal window), of type `type` ("pat" or
  // "BMP"), starting in the data folder `folder` beside the program; false when none was chosen.
  virtual tPath mChooseFile(const char* type, const char* folder);
  // The layout editor's save and open requests for a pattern file, starting in "Layouts/Custom"
  // of the writable folder (made when missing); an invalid path when none was chosen.
  virtual tPath mChooseLayoutFile(bool forSaving);
  // Puts the pointer at a stage point (the editor's cursor tile's centre).
  virtual void mWarpPointer(int32_t /*x*/, int32_t /*y*/) {}
  // The music with the tune preference, and its stop.
  virtual void mStartMusic() {}
  virtual void mStopMusic() {}
  // The player asked to quit: the stage asks the question, outside a network game.
  virtual void mRequestQuit() {}

 private:
  tSceneState fScene;
};

// The installed stage, or the null one.
tPlayStage& gPlayStage();
// Null puts the null stage back.
void gSetPlayStage(tPlayStage* stage);

// What the play tiles ask of the Ravelstone screen and its game: the roles, the hands, the Heart
// and Limb positions and the removal of a tile to the Match position.
class tPlayRavelstone {
 public:
  virtual ~tPlayRavelstone() = default;

  virtual int32_t mCurrentPlayer() = 0;
  virtual int32_t mLocalPlayer() = 0;  // 5 when both seats play here
  virtual int32_t mSlayerIndex() = 0;
  virtual int32_t mMasterIndex() = 0;
  virtual bool mFaceDownHands() = 0;
  virtual bool mPowerTilesOn() = 0;
  virtual bool mInSetUp() = 0;
  // The first computer opponent: whether it exists and whether it is active.
  virtual bool mHasComputerOpponent() = 0;
  virtual bool mComputerOpponentActive() = 0;

  virtual bool mIsOpponentTile(int32_t player, const tTileObj& tile) = 0;
  virtual bool mHandHoldsTile(int32_t player, const tTileObj& tile) = 0;
  virtual bool mTileOnHeart(const tTileObj& tile) = 0;
  virtual bool mTileOnLimb(const tTileObj& tile) = 0;
  virtual bool mIsTileFree(const tTileObj& tile) = 0;
  virtual int32_t mWind() = 0;
  // The layout's Match position, null when it has none; moving a tile there.
  virtual tTilePos* mMatchPosition() = 0;
  virtual void mMoveTile(tTileObj& tile, tTilePos& position) = 0;
  // The manager's removal deadline (frame-clock microseconds).
  virtual void mSetRemovalDeadline(double deadline) = 0;
};
