// tStageLinks: what the stage asks of the parts of the game that come later: the pointer and menu
// parts, the controls and dialog layers, scenes and palettes, sounds and music, the intro and the
// net start, the player cursors, the play managers and the layout catalogue.
//
// The stage reaches each of them only through this interface, so that the stage's own work (the
// start-up, the frame and its think, the services, the shut-down) stands and is tested before
// they exist. The base class is the stage's own set of links, kept here in one place: the player
// cursors and the play managers are the play screen's real classes, the dialog layers the
// toolkit's; for the subsystems still to come every operation does nothing and every query
// answers as if no game were played. The scenes, palettes, intro and title are real (gScene,
// tIntroObj); J8_TEST_SCENE asks for the start-up test scene (tTestSceneIntro.h) instead.
// Each later subsystem replaces its share in the base's body; tests install a subclass
// (gSetStageLinks). Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

class tObjBase;
class tPairlockCursor;
class tPairlockDialogObj;
class tPlayManager;
class tRVManager;

// Where a play manager's board lies on the stage: a grid position p is at origin + p * step.
struct tBoardGeometry {
  int32_t fOriginX = 0;
  int32_t fOriginY = 0;
  double fStepX = 1;
  double fStepY = 1;
};

class tStageLinks {
 public:
  virtual ~tStageLinks() = default;

  // --- The system pointer and the menus.
  // The pointer part's shapes and capture stay out until the game's own pointers follow the mouse
  // (the input dispatch and the scenes' pointer art): hiding the system pointer before would leave
  // the player without one, and the hourglass of the start-up would stay.
  virtual void mShowWaitPointer() {}
  virtual void mShowArrowPointer() {}
  virtual void mHideSystemPointer() {}
  virtual void mCaptureWindow() {}
  virtual void mReleaseCapture() {}
  // The text menu items show before a shortcut key ("Ctrl+"), given to the menu part.
  virtual void mSetShortcutPrefix(const tString& prefix);
  // The whole menu bar of the tile games, built once by a play manager made for the purpose.
  virtual void mBuildMenuBar() {}

  // --- Controls and dialogs.
  virtual void mRegisterControlClasses() {}
  // Makes gDialogLayers, each a tPairlockDialogObj on the stage with the screen as its bounds.
  virtual void mCreateDialogLayers();
  virtual bool mIsDialogOpen(tPairlockDialogObj& layer);

  // --- Scenes, text styles, sound and music.
  // The scene record's: "GameIndex" one higher, the palette set to black, the scene changed
  // (tSceneState::mSetScene), its art prefix.
  virtual void mNextBackgroundVariant();
  virtual void mSetPaletteBlack();
  virtual void mSetScene(int32_t scene);
  virtual tString mArtPrefix();
  // The two default text-style words of the engine's text controls.
  virtual void mSetTextStyleWords(bool /*japanese*/) {}
  // The sound table, the sound queue and the music (tPairlockSounds.h, tPairlockSoundQueue.h,
  // tPairlockMusic.h).
  virtual void mLoadSoundTable();
  virtual tObjBase* mMakeSoundQueue();
  virtual void mStopAllSounds();
  virtual void mStopMusic();

  // --- The net-start file and the intro.
  // Starts the network game the lobby left in the net-start file: true when one started.
  virtual bool mStartFromNetFile() { return false; }
  // The intro, not yet added to the stage (tIntroObj; the test scene while J8_TEST_SCENE is set).
  virtual tObjBase* mMakeIntro();
  // Runs the first step of an intro once it is on the stage.
  virtual void mStartIntro(tObjBase& intro);

  // --- The player cursors (the play screen's tPairlockCursor).
  // The five pointer sprites, made, added to the stage and initialised.
  virtual tPairlockCursor* mMakeCursors(tObjBase& stage);
  // Again on the stage's present rectangle (after a change of the stage's size).
  virtual void mInitCursors(tPairlockCursor& cursors);
  virtual void mSetCursorImage(tPairlockCursor& cursors, int32_t seat, const tString& name);
  virtual void mSetCursorPosition(tPairlockCursor& cursors, int32_t seat, int32_t x, int32_t y);
  virtual void mGetCursorPosition(tPairlockCursor& cursors, int32_t seat, int32_t& x, int32_t& y);
  // The system arrow in place of the sprites (around the quit question), and the hourglass.
  virtual void mShowArrowCursor();
  virtual void mShowBusyCursor();

  // --- The play managers (the play screen's tPlayManager; Ravelstone's comes with its mode).
  virtual int32_t mPlayerKind(tPlayManager& manager);
  virtual int32_t mGameType(tPlayManager& manager);
  virtual int32_t mBonusRound(tPlayManager& /*manager*/) { return 0; }
  virtual bool mAnyTileAnimating(tPlayManager& manager);
  virtual bool mIsLargeScreen(tPlayManager& manager);
  virtual tBoardGeometry mBoardGeometry(tPlayManager& manager);
  // Also lets the host answer the pending tile clicks.
  virtual void mRefreshPlayScreen(tPlayManager& manager);
  virtual void mRefreshPlayScreen(tRVManager& /*manager*/) {}
  virtual bool mAnyTileAnimating(tRVManager& /*manager*/) { return false; }
  // A Ravelstone game option (1 music, 2 sounds, 3 voices).
  virtual bool mRVGameOption(tRVManager& /*manager*/, int32_t /*option*/) { return true; }

  // --- The network session's losses.
  virtual void mConnectionLost() {}
  virtual void mHostMigrationFailed() {}

  // --- The game's road (its starts, flow, menus and end): the play manager's own operations, and
  // until the scenes, the menus and the modes supply theirs: the scene's palette set with its
  // pictures, a new game of the same type asked for by a start request, the small tile menu (tTileMenuStandIn.h), and
  // no result dialogs or reward screen.
  virtual tPlayManager* mMakePlayManager();
  virtual void mInitFromPattern(tPlayManager& manager);
  // Builds the play screen of the board as it stands (the tile art of the scene, the layout).
  virtual void mBuildPlayScreen(tPlayManager& manager);
  virtual void mLoadBackgroundPictures(tPlayManager& manager, int32_t mode, int32_t variant);
  virtual void mSetPaused(tPlayManager& manager, bool paused);
  virtual bool mIsPaused(tPlayManager& manager);
  virtual void mSetResultHandled(tPlayManager& manager, bool on);
  virtual void mSetHandOver(tPlayManager& manager, bool on);
  virtual bool mHandOver(tPlayManager& manager);
  virtual void mSetStateBytes(tPlayManager& /*manager*/, uint8_t /*a*/, uint8_t /*b*/) {}
  virtual double mUpdateTimers(tPlayManager& manager, int32_t resultKind);
  virtual bool mCheckWallOfFame(tPlayManager& manager, double value, int32_t resultKind);
  virtual void mPlayAgain(tPlayManager& manager);
  virtual void mSwitchToSecondPlayer(tPlayManager& /*manager*/) {}
  // The play manager's menu commands; true when the id was one of the tile menus'.
  virtual void mDoMenuCommand(tPlayManager& manager, int32_t command);
  virtual void mUpdateMenus(tPlayManager& manager, int32_t how);
  virtual void mStartWindAnimation(tPlayManager& manager);
  // The Corvane Reverse effect mirrors the pointer while it lasts.
  virtual bool mReverseActive(tPlayManager& manager);
  // Moves the game clocks on by the time a question held the game (t1 to t2, microseconds).
  virtual void mAdjustClocksForPause(tPlayManager& manager, double t1, double t2);
  // The keyboard's tile selection: direction 0 left, 1 down, 2 right, 3 up.
  virtual void mSelectTileSprite(tPlayManager& /*manager*/, int32_t /*direction*/) {}
  // Opens a result dialog of the modes (by its class name) on the game layer: false when there is
  // none yet.
  virtual bool mOpenResultDialog(const char* /*name*/, tPlayManager& /*manager*/) { return false; }
  // The reward screen after a tile game, not yet on the stage; null when there is none.
  virtual tObjBase* mMakeRewardObj(uint8_t /*kids*/, bool /*tournament*/, bool /*arcade*/, uint8_t /*mode*/) {
    return nullptr;
  }
  virtual void mStartRewardObj(tObjBase& /*reward*/) {}

  // --- More of the scenes, the pointers and the sounds.
  // The scene record's (gScene): its id, its fades with the scene's own palette, the palette at
  // once, the group test and the background picture number ("GameIndex" round the scene's
  // pictures; 0 for a scene without background pictures).
  virtual int32_t mSceneId();
  virtual void mFadeToBlack(int32_t milliseconds);
  virtual void mFadeIn(int32_t milliseconds);
  virtual void mRestorePalette();
  virtual bool mIsSceneOfGroup();
  virtual int32_t mBackgroundVariant();
  // gPlayMusic, and gPlaySound and gPlayVoice played once.
  virtual void mPlayMusic(int32_t tune);
  virtual void mPlaySound(int32_t id);
  virtual void mPlayVoice(int32_t id);
  virtual void mRestoreCursor();
  virtual void mShowCursor(tPairlockCursor& cursors, int32_t seat);
  virtual void mWarpPointer(int32_t x, int32_t y);
  // The menu bar shown as a popup at (x, y): the chosen command, -1 when none or no menu.
  virtual int32_t mTrackPopup(int32_t x, int32_t y);

  // --- The layout catalogue and the arcade.
  virtual bool mArcadeIsPlaying() { return false; }
  // A layout's pattern file name ("<name>.pat"): of the catalogue, and of the arcade's stages.
  virtual tString mPatternFileName(int32_t /*index*/) { return tString(); }
  virtual tString mArcadePatternFileName(int32_t /*index*/) { return tString(); }
};

// The installed links, or the null links.
tStageLinks& gStageLinks();
// Installs links (the caller keeps them); null puts the null links back.
void gSetStageLinks(tStageLinks* links);
