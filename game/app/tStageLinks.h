// tStageLinks: what the stage asks of the parts of the game that come later: the pointer and menu
// parts, the controls and dialog layers, scenes and palettes, sounds and music, the intro and the
// net start, the player cursors, the making of a play manager, the result dialogs and reward
// screens, and the layout catalogue.
//
// The stage reaches each of them only through this interface, so that the stage's own work (the
// start-up, the frame and its think, the services, the shut-down) stands and is tested before
// they exist. The base class is the stage's own set of links, kept here in one place: the player
// cursors are the play screen's real class, the dialog layers the toolkit's, the scenes, palettes,
// intro and title real (gScene, tIntroObj; J8_TEST_SCENE asks for the start-up test scene,
// tTestSceneIntro.h). The play managers are no link: the stage and its modes (tStageMode.h) call
// them directly; only their making is, so that tests can count them. A null link, one whose part
// is not built yet, does nothing or answers as if no game were played, and says so once in the
// debug output the first time it is called (once per link and links object, that is per run).
// Each later subsystem replaces its share in the base's body; tests install a subclass
// (gSetStageLinks). Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>

#include "engine/foundation/tString.h"

class tObjBase;
class tPairlockCursor;
class tPlayManager;
class tRVManager;
struct tArcadeSaveFields;

class tStageLinks {
 public:
  virtual ~tStageLinks() = default;

  // --- The system pointer and the menus.
  // The pointer part's shapes and capture stay out until the game's own pointers follow the mouse
  // (the input dispatch and the scenes' pointer art): hiding the system pointer before would leave
  // the player without one, and the hourglass of the start-up would stay.
  virtual void mShowWaitPointer();
  virtual void mShowArrowPointer();
  virtual void mHideSystemPointer();
  virtual void mCaptureWindow();
  virtual void mReleaseCapture();
  // The text menu items show before a shortcut key ("Ctrl+"), given to the menu part.
  virtual void mSetShortcutPrefix(const tString& prefix);
  // The whole menu bar of the tile games, built once by a play manager made for the purpose.
  virtual void mBuildMenuBar();

  // --- Controls and dialogs.
  virtual void mRegisterControlClasses();
  // Makes gDialogLayers, each a tPairlockDialogObj on the stage with the screen as its bounds.
  virtual void mCreateDialogLayers();

  // --- Scenes, text styles, sound and music.
  // The scene record's: "GameIndex" one higher, the palette set to black, the scene changed
  // (tSceneState::mSetScene), its art prefix.
  virtual void mNextBackgroundVariant();
  virtual void mSetPaletteBlack();
  virtual void mSetScene(int32_t scene);
  virtual tString mArtPrefix();
  // The scene's palette, set with a play screen's pictures until the scenes set it themselves.
  virtual void mSetScenePalette();
  // The two default text-style words of the engine's text controls.
  virtual void mSetTextStyleWords(bool japanese);
  // The sound table, the sound queue and the music (tPairlockSounds.h, tPairlockSoundQueue.h,
  // tPairlockMusic.h).
  virtual void mLoadSoundTable();
  virtual tObjBase* mMakeSoundQueue();
  virtual void mStopAllSounds();
  virtual void mStopMusic();

  // --- The net-start file and the intro.
  // Starts the network game the lobby left in the net-start file: true when one started.
  virtual bool mStartFromNetFile();
  // The intro, not yet added to the stage (tIntroObj; the test scene while J8_TEST_SCENE is set).
  virtual tObjBase* mMakeIntro();
  // Runs the first step of an intro once it is on the stage.
  virtual void mStartIntro(tObjBase& intro);

  // --- The player cursors (the play screen's tPairlockCursor, gPlayerCursors, which the stage
  // calls directly once made).
  // The five pointer sprites, made, added to the stage and initialised.
  virtual tPairlockCursor* mMakeCursors(tObjBase& stage);
  // The current cursors' system arrow in place of the sprites (around the quit question), the
  // hourglass, and the sprites back.
  virtual void mShowArrowCursor();
  virtual void mShowBusyCursor();
  virtual void mRestoreCursor();

  // --- What the play managers lack until the modes' games come: the bonus round in play (none),
  // the two state bytes of a start, the second player's turn of a competition, the keyboard's tile
  // selection (direction 0 left, 1 down, 2 right, 3 up).
  virtual int32_t mBonusRound(tPlayManager& manager);
  virtual void mSetStateBytes(tPlayManager& manager, uint8_t a, uint8_t b);
  virtual void mSwitchToSecondPlayer(tPlayManager& manager);
  virtual void mSelectTileSprite(tPlayManager& manager, int32_t direction);
  // The Ravelstone play manager's (Ravelstone's mode): its refresh, which also lets the host answer
  // the pending tile clicks, its animation, and a game option (1 music, 2 sounds, 3 voices), each
  // answered by the core's play screen.
  virtual void mRefreshPlayScreen(tRVManager& manager);
  virtual bool mAnyTileAnimating(tRVManager& manager);
  virtual bool mRVGameOption(tRVManager& manager, int32_t option);

  // --- The network session's losses.
  virtual void mConnectionLost();
  virtual void mHostMigrationFailed();

  // --- The game's road: a new play manager (not yet on the stage), the result dialogs of the
  // modes (by class name, on the game layer: false when there is none yet) and the reward screen
  // after a tile game (not yet on the stage; null when there is none).
  virtual tPlayManager* mMakePlayManager();
  virtual bool mOpenResultDialog(const char* name, tPlayManager& manager);
  virtual tObjBase* mMakeRewardObj(uint8_t kids, bool tournament, bool arcade, uint8_t mode);
  virtual void mStartRewardObj(tObjBase& reward);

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
  // gPlayMusic, and gPlaySound and gPlayVoice played once; the system pointer moved (the cursor
  // part).
  virtual void mPlayMusic(int32_t tune);
  virtual void mPlaySound(int32_t id);
  virtual void mPlayVoice(int32_t id);
  virtual void mWarpPointer(int32_t x, int32_t y);
  // The menu bar shown as a popup at (x, y): the chosen command, -1 when none or no menu.
  virtual int32_t mTrackPopup(int32_t x, int32_t y);

  // --- The layout catalogue and the arcade.
  virtual bool mArcadeIsPlaying();
  // A layout's pattern file name ("<name>.pat"): of the catalogue, and of the arcade's stages.
  virtual tString mPatternFileName(int32_t index);
  virtual tString mArcadePatternFileName(int32_t index);

  // --- The saved games' share of the modes: the arcade status (gArcadeStatus) and the
  // tournament's game number and start time (microseconds of the frame clock) as a tile save
  // carries them, and the arcade's play screen a restored arcade game needs (its timer bar and
  // button panel; a null link until the arcade's screen takes it).
  virtual void mGetArcadeSave(tArcadeSaveFields& fields);
  virtual void mSetArcadeSave(const tArcadeSaveFields& fields);
  virtual void mSetArcadePlaying(bool playing);
  virtual void mRestoreArcadeScreen(tPlayManager& manager, const tArcadeSaveFields& fields);
  virtual void mGetTournament(int32_t& game, double& startTime);
  virtual void mSetTournament(int32_t game, double startTime);
  // A one-button message of a string tag on the game's dialog layer (the saved games' failures).
  virtual void mShowMessage(const char* tag);

 protected:
  // A null link was called: the first call of each link writes one debug line.
  void mReportNullLink(std::string_view link);

 private:
  std::set<std::string_view> fReported;
};

// The installed links, or the null links.
tStageLinks& gStageLinks();
// Installs links (the caller keeps them); null puts the null links back.
void gSetStageLinks(tStageLinks* links);
