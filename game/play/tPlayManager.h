// tPlayManager: the play-screen manager of the tile-matching games and the layout editor. It
// embeds its board (tPairlockBase), builds the play screen from the board's layout (a play tile
// per position, the background picture, the info boxes, four highlights of its own), places the
// board in its play area for the view direction, draws its parts in key order and offers them
// events in reverse order, and shows the tiles that match a held tile.
//
// Every move is a packet, also alone: the manager takes the tile-game packets (tile clicked,
// acknowledgement, arrangement, pair removal, wind change) as the network object hands them out,
// turns the moves among them into records its board runs (tTileGameManager::mExecute), and the
// machine that decides for the game answers the queued clicks in each refresh, once the
// net clock has passed a click's time stamp + 100 ms + the largest latency. Answers that only the
// host may give are taken only from the host; clicks only from the machine that plays the seat;
// out-of-range players and tiles are dropped.
//
// The stage makes one with `tPlayManager()` (a whole-screen board) or one per seat of a
// multi-board game, adds it to its tree, then loads the pictures (mLoadBackgroundPictures), the
// layout (mInitFromPattern or mOpenLayoutFile) and starts a game (mStartNewGame). Tile sets and
// layouts named by preferences, peers or the net-start file must be plain file names; a refused
// tile set keeps the one in use, a missing layout is replaced by a built-in one. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/board/tBoardNetwork.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBoardStage.h"
#include "game/board/tPairlockBase.h"
#include "game/play/tCorvaneStatus.h"
#include "game/play/tDisplayTStr.h"
#include "game/play/tInfoBox.h"
#include "game/play/tPlayInfoBox.h"
#include "game/play/tPlayLayers.h"
#include "game/play/tPowerTiles.h"
#include "game/play/tTileGameUIManager.h"
#include "game/play/tWindAnimationObj.h"
#include "game/play/tWinnerGraphics.h"

class tPairlockNetworkObj;
class tPairlockStartupInfo;
class tPlayStage;
class tPlayTile;
class tTexBmp;

// The tile-set picture of the scene in force on a board (custom: the picture the preference
// `customKey` names); the default scene's when the scene's file is missing.
tString gTileSetBitmapName(bool numerals, bool large, const char* customKey);
// Whether a tile-set sheet of that size and depth suits a stage of that width.
bool gTileSetFitsStage(uint32_t width, uint32_t height, uint32_t bitsPerPixel, int32_t stageWidth);
// The start-up record of a Corvane race: the player in seat 0 ("PlayerName"), the four computer
// seats from "CorvaneAI<n>In" and "CorvaneAI<n>" (default 1 each) with their default names.
tPairlockStartupInfo gCorvaneStartupFromPrefs(tPlayStage& stage);

class tPlayManager : public tTileGameUIManager {
 public:
  static constexpr int32_t kHighlights = 4;
  static constexpr int32_t kNoPowerTile = 8;
  tPlayManager();
  // A board of a multi-board game: its board kind and the seat it shows.
  tPlayManager(int32_t boardKind, int32_t playerIndex);
  ~tPlayManager() override;

  tPlayManager* mAsPlayManager() override { return this; }

  // --- The screen.
  void mStartNewGame() override;
  // The host's arbitration of queued clicks and pairs, then the visual refresh.
  void mRefreshPlayScreen() override;
  bool mSetUpScreen(int32_t mode) override;
  void mLayOutTiles(bool full) override;
  void mBuildPlayScreen() override;
  void mSetViewDirection(int32_t direction, bool relayout) override;
  // Hides the four highlights and ends every tile's hint.
  void mClearHints();

  // --- Tile sets, backgrounds and layouts.
  // The tile-set picture of the scene in force (custom: the remembered custom picture).
  tString mTileSetBitmapName();
  // Loads into a temporary picture and swaps it in only when its size suits the stage; a refused
  // picture falls back to the previous one, then to the default set.
  bool mLoadTileSetBitmaps(const tString& name) override;
  bool mLoadBackgroundBitmap(const tString& name) override;
  virtual void mLoadBackgroundPictures(uint8_t windstorm, int32_t bonusRound);
  void mInitFromPattern() override;
  void mApplyScene() override;
  // A pattern file (a plain name in the layout folders); false, and the remembered or default
  // layout loaded instead, when it cannot be read.
  bool mLoadPattern(const tString& fileName) override;
  bool mOpenLayoutFile(const tString& fileName) override;
  // The new game on the layout just read.
  void mStartOnLoadedLayout();

  // --- New games (tPlayManagerSetup.cpp).
  // A catalogue layout chosen from the Layouts menu or the guide (`command` 101 + index): a new race
  // on it while a Corvane race is shown, else the layout into the board, remembered as the current
  // one of the classic or the kids' game.
  void mChooseCatalogueLayout(int32_t index, int32_t command);
  // A Corvane race on a catalogue layout or a custom file: the layout, its remembered name and id,
  // and the start through the network object with the seats of the preferences.
  void mStartCorvaneLayout(int32_t index);
  void mStartCorvaneCustomLayout(const tPath& path);
  void mStartCorvaneGame(const tString& fileName);
  // Another game of the same kind once one ended: a new kids', classic or windstorm game or
  // two-player start through the next frame's event, the tournament and arcade restarted on the
  // same board, the Duvizevozir and race set-ups opened again.
  void mPlayAgain();
  void mRestartSameGame();
  // Toggles the pause only when it differs from the wanted state (the same state sends nothing).
  void mSetPaused(bool paused);
  // In the kids' game the options are the kids' own keys (read also in a two-player kids game of
  // the time and tiles kinds); otherwise the base's.
  bool mGetOption(int32_t option) override;
  void mSetOptionOn(int32_t option) override;
  void mSetOptionOff(int32_t option) override;
  // The tile set loaded since the last background reload.
  bool mTileSetLoaded() const { return fTileSetLoaded != 0; }
  const tString& mGetTileSetName() const { return fTileSetName; }

  // --- Menus (tPlayMenuState.cpp, tPlayMenuCommands.cpp, tPlayPrefCommands.cpp).
  // The enabled and checked items of the bar from the game's state; `tileSets` non-zero redoes
  // the tile-set check marks. Shows the bar again.
  void mUpdateMenus(int32_t tileSets) override;
  // Disables every item of the play bar, its menus and sub-menus staying enabled.
  void mDisableAllMenus();
  // One command of the play screen's or the editor's bar; the Games entries and New Game are
  // the stage's. While the game is paused only Quit runs.
  void mDoMenuCommand(int32_t command) override;
  // The bar of this manager's board kind, built when missing, shown.
  void mBuildMenuBar();
  // Flips a boolean preference (never written: on) and updates the menus.
  void mTogglePref(const char* key);
  // Writes the default of every tile-game preference and checks the defaults in the bar.
  void mApplyPrefs();
  // The preference and tile-set commands.
  void mDoPreferenceCommand(int32_t command);
  void mToggleTimer();
  void mCyclePrompts();
  void mToggleArabicNumerals();
  void mResetToDefault();
  void mChooseTileSet(int32_t id);
  // A custom tile set or layout the player chose (refused with a message when its path holds a
  // character the preference file cannot store).
  void mUseCustomTileSet(const tPath& path);
  void mUseCustomLayout(const tPath& path);
  // A pattern file at a path the player chose, then a new game on it, as mLoadPattern does.
  bool mLoadPatternPath(const tPath& path);
  // Pauses the game around a modal action for the timed types and shifts the clocks by the time
  // the frames did not count; `shift` false leaves the clocks.
  template <typename F>
  void mModalBracket(bool shift, F&& action);
  // Moves the running game clock by the time between two clock readings (clock-shifted types).
  void mShiftGameClocks(double from, double to) { fPowerTiles.mShiftGameClocks(from, to); }

  // --- The status panel of a multi-board game's board, and the layout editor's status line.
  tCorvaneStatus& mStatusPanel() { return fStatusPanel; }
  tDisplayTStr& mStatusLine() { return fStatusLine; }
  // The editor's line: the mode and the number of positions, at the bottom of the stage.
  void mUpdateStatusLine();
  void mRemoveParts() override;
  void mAddParts() override;

  // --- Drawing, think and events.
  void mDraw(const tRect* clip) override;
  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  // --- The matching highlights.
  // Marks the shown tiles that match `tile` and the tile itself with kind `kind` (0 clears).
  void mShowMatchHighlights(tPlayTile* tile, uint8_t kind);
  // Takes the marks down: the highlighted tile's hold ends and its marks are cleared.
  void mResetHiliteBoxes();
  tPlayHilite& mHighlight(int32_t i) { return fHighlights[size_t(i)]; }
  tPlayTile* mGetHighlightedTile() const { return fHighlightedTile; }

  // --- The layout editor (tPlayManagerEditor.cpp): board kind 1 on the same manager. A cursor
  // tile (insert mode) or box (box mode) follows the pointer snapped to the grid; a click places
  // it; select mode marks tiles and boxes, and Backspace or Delete drops the marked ones. The
  // edited layout is kept in "temp.pat" of the writable folder while a game is played on it.
  // The clicks of the tiles (insert mode places the cursor tile; select mode's marks are the tile's).
  virtual void mEditorClick(tPlayTile& tile, bool press);
  enum eEditorMode : int32_t { kEditorInsert = 0, kEditorBoxes = 1, kEditorSelect = 2 };
  static constexpr int32_t kMaxEditorBoxes = 4;
  int32_t mGetEditorMode() const { return fEditorMode; }
  // The box that follows the mouse in box mode, and the editor's insertion of a box at its point.
  tEditorBox& mGetEditorCursorBox() { return fEditorCursorBox; }
  virtual void mInsertEditorBox(const tGridPoint& point);
  void mSetEditorMode(int32_t mode) { fEditorMode = mode; }
  // Enters (kind 1) or leaves the editor; leaving without `keep` writes "temp.pat" and deals a new
  // game on the layout, and is refused while the layout is not playable.
  void mSwitchBoardKind(int32_t kind, bool keep);
  // Create a Layout: the game in progress saved for Return to Game, then the editor.
  void mCreateLayout();
  void mEditorMouseMove(int32_t x, int32_t y);
  void mEditorPlaceTile();
  void mEditorPlaceBox(const tGridPoint& point);
  // An editor key (the mode keys and the deletion); false when it is none.
  bool mEditorKey(int32_t key);
  // The editor's file and layout commands; those that would lose unsaved work ask first.
  void mSaveLayout();
  void mOpenLayout();
  void mPlayThisLayout();
  void mReturnToGame();
  void mClearLayout();
  // The action a confirmation continues with: 0 open, 1 play, 2 return to the game, 3 clear.
  void mRunEditorAction(uint32_t pending);
  void mConfirmEditorAction(uint32_t pending);
  bool mIsLayoutSaved() const { return fLayoutSaved != 0; }
  void mSetLayoutSaved(uint8_t saved) { fLayoutSaved = saved; }
  // The cursor's cell and whether the cursor tile shows.
  int32_t mCursorX() const { return fCursorPos.x; }
  int32_t mCursorY() const { return fCursorPos.y; }
  int32_t mCursorLayer() const { return fCursorPos.z; }
  bool mCursorTileShown() const;

  // --- What the info boxes, power tiles, pause, wind animation and winner graphics hook into
  // (tPlayManagerHooks.cpp; each does nothing until its part of the game fills it).
  // A new box of that kind, or null when that box does not exist.
  virtual std::unique_ptr<tPlayInfoBox> mMakeInfoBox(eInfoBoxKind kind);
  // The wind animation as a part of the screen (null when there is none), its direction (0 left
  // or right, 1 up or down, 2 either) and one step.
  virtual tPlayObj* mWindAnimationPart();
  virtual void mSetWindDirection(int32_t direction);
  virtual void mStepWindAnimation();
  // The winner graphics: a press or the timer event that closes one (true when consumed); their
  // timers' think.
  virtual bool mHandleWinnerGraphicEvent(const tEvtRecord& event);
  virtual void mThinkWinnerTimers();
  // Ends at most one timed power-tile effect whose time has run out.
  virtual void mExpireTimedEffect();
  // The bar of the first timed power-tile effect that runs (Facedown, Reverse, Help): the time left
  // and the effect's duration; false when none runs.
  virtual bool mTimedEffectBar(double& left, double& duration);
  // The value a finished game enters in the wall of fame of a category (tWallOfFameCheck.h).
  double mGetWallOfFameValue(int32_t category) override;
  // The best of the five player values; whether a result enters the category's table (never
  // once the game's end has been handled).
  double mGetBestPlayerValue();
  bool mCheckWallOfFame(double value, uint32_t category);
  // The power tile shown (0 to 7; 8 none), after expiry.
  virtual int32_t mCurrentPowerTile();
  // Ends a pause (an arrangement arrived).
  virtual void mUnpauseIfPaused();
  // The pause (tPowerTiles.h): stops the clocks; `relayout` places the tiles again.
  virtual void mPauseGame(bool relayout);
  virtual void mResumeGame(bool relayout);
  void mTogglePause() { fPowerTiles.mTogglePause(); }
  void mSetPauseFlag(uint8_t paused) { fPaused = paused; }
  tPowerTiles& mPowerTiles() { return fPowerTiles; }
  // The power tiles as the stage, the menus and the arcade dialogs call them.
  void mPowerShuffle() { fPowerTiles.mApply(tPowerTiles::kShuffle); }
  void mPowerBackup() { fPowerTiles.mApply(tPowerTiles::kBackup); }
  void mPowerRemove() { fPowerTiles.mApply(tPowerTiles::kRemove); }
  void mPowerRestore() { fPowerTiles.mApply(tPowerTiles::kRestore); }
  void mPowerScramble() { fPowerTiles.mApply(tPowerTiles::kScramble); }
  void mPowerHelp() { fPowerTiles.mApply(tPowerTiles::kHelp); }
  void mPowerFacedown() { fPowerTiles.mApply(tPowerTiles::kFacedown); }
  void mPowerReverse() { fPowerTiles.mApply(tPowerTiles::kReverse); }
  tWindAnimationObj& mWindAnimation() { return fWindAnimation; }
  tWinnerGraphics& mWinnerGraphics() { return fWinnerGraphics; }
  // A new game of the two-player types 6 to 8 toggles the pause.
  virtual void mTogglePauseForTwoPlayer(bool toggle);
  // Makes the computer opponents of the seats this machine plays for others (an arrangement).
  virtual void mStartComputerOpponents();

  // --- The end of a game, as the stage's game flow marks it.
  void mSetWallOfFameDone(uint8_t on) { fWallOfFameDone = on; }
  uint8_t* mGetWallOfFameDone() { return &fWallOfFameDone; }
  void mSetEndHandled(uint8_t on) { fEndHandled = on; }
  uint8_t* mGetEndHandled() { return &fEndHandled; }

  // --- Parts the stage and the modes add.
  void mAddButtonsPart(tObjBase* object) { mAddPartEntry(tStatusWatch::kKindButtons, object); }
  void mAddTimerBarPart(tObjBase* object) { mAddPartEntry(tStatusWatch::kKindTimerBar, object); }
  void mAddAnimationPart(tObjBase* object) { mAddPartEntry(tStatusWatch::kKindAnimation, object); }
  void mAddPart(tObjBase* object) { mAddPartEntry(tStatusWatch::kKindPart, object); }

  // --- State.
  tPairlockBase& mGetBoard2() { return fBoard2; }
  // The manager as its board sees its play screen, and its attachment to the board: the stage
  // attaches it when the manager becomes the running tile play screen.
  tBoardPlayScreen& mBoardScreen() { return fBoardScreen; }
  void mAttachScreenToBoard() { fBoard2.mAttachScreen(&fBoardScreen); }
  int32_t mGetPlayerIndex() const { return fPlayerIndex; }
  // The game type the tile box of a whole-screen board shows: that of the current manager's board.
  int32_t mGetTileBoxGameType();
  const std::vector<std::unique_ptr<tPlayInfoBox>>& mInfoBoxes() const { return fInfoBoxes; }
  void mSetKidsGame(uint8_t on) { fKidsGame = on; }
  void mSetTwoPlayerKids(uint8_t on) { fKidsTwoPlayer = on; }
  void mSetPlayerOneName(const tString& name) { fPlayerOneName = name; }
  void mSetPlayerTwoName(const tString& name) { fPlayerTwoName = name; }
  const tString& mGetPlayerOneName() const { return fPlayerOneName; }
  const tString& mGetPlayerTwoName() const { return fPlayerTwoName; }

  // --- The modes that run on the board.
  // The arcade's status, timer bar and chits as the board's match scoring reaches them (null
  // outside the arcade); the arcade play control installs itself for the arcade's life.
  void mSetArcade(tBoardArcade* arcade) { fArcade = arcade; }
  tBoardArcade* mGetArcade() const { return fArcade; }
  // The arcade run the manager keeps for its life (it installs itself with mSetArcade); null ends
  // the one kept.
  void mKeepArcade(std::unique_ptr<tBoardArcade> arcade) { fKeptArcade = std::move(arcade); }
  // The competition game's shuffles for each of the two players (player 0, else player 1); the
  // two-player info box shows them and saved games keep them.
  void mSetTwoPlayerCount(int32_t value, int32_t player) { fTwoPlayerCount[player == 0 ? 0 : 1] = value; }
  int32_t mGetTwoPlayerCount(int32_t player) const { return fTwoPlayerCount[player == 0 ? 0 : 1]; }
  void mAddTwoPlayerCount(int32_t player) { ++fTwoPlayerCount[player == 0 ? 0 : 1]; }

  // The modes the play tiles read.
  uint8_t fShowWhatsLeft = 0;
  uint8_t fShowAllMoves = 0;
  uint8_t fPaused = 0;
  uint8_t fFacedownActive = 0;
  uint8_t fHelpActive = 0;
  uint8_t fKidsGame = 0;
  uint8_t fKidsTwoPlayer = 0;
  uint8_t fBonusRoundTwo = 0;
  uint8_t fClickPhase = 0;
  uint8_t fFixedOrigin = 0;
  uint8_t fNoMoreMoves = 0;       // set by the status panel when no pair is left
  uint8_t fWrongSizeTileSet = 0;  // a tile set was refused for its size; the next scene change says so

 protected:
  void mForgetTiles() override;

 private:
  class tBoardScreen : public tBoardPlayScreen {
   public:
    explicit tBoardScreen(tPlayManager& owner) : fOwner(owner) {}
    bool mGetFlagA() override { return fOwner.mGetFlagA() != 0; }
    tTileGameManager* mGetBoard() override { return fOwner.mGetBoard(); }
    bool mGetOption(int32_t option) override { return fOwner.mGetOption(option); }
    void mResetHiliteBoxes() override { fOwner.mResetHiliteBoxes(); }
    void mSetPauseFlag(bool paused) override { fOwner.fPaused = paused ? 1 : 0; }
    bool mGetTileSpritePosition(int32_t tile, int32_t& x, int32_t& y) override;
    tBoardArcade* mGetArcade() override { return fOwner.fArcade; }
    int32_t mGetBonusRound() override { return fOwner.fArcade != nullptr ? fOwner.fArcade->mGetBonusRound() : 0; }

   private:
    tPlayManager& fOwner;
  };
  // The board's view of the stage: the preferences and the voices.
  class tBoardStageLink : public tBoardStage {
   public:
    int32_t mGetPref(const char* key, int32_t fallback) override;
    void mPlayVoice(int32_t voice, int32_t flag) override;
    void mSaveTileGame(int32_t argument) override;
    void mLoadTileGame() override;
  };

  void mSetHighlightArt();
  // Points the board at the stage's network object when that changed.
  void mLinkBoardToNetwork();
  void mMakeInfoBoxes();
  bool mIsKidsSet() const { return fKidsGame != 0 || fKidsTwoPlayer != 0; }
  // Checks and swaps in a decoded tile-set picture.
  bool mAcceptTileSet(tTexBmp& picture, const tString& name, std::vector<uint8_t> bytes);
  void mRememberGoodTileSet();
  // The built-in layout that stands in for an unreadable pattern file of this board kind.
  void mBuildFallbackLayout();

  // Packets (tPlayManagerPackets.cpp).
  bool mHandlePacket(const tEvtRecord& event);
  bool mTakesPlayer(int32_t player) const;
  void mOnCommand(const tEvtRecord& event, const tBoardCommand& command);
  // The sounds, voices and click event of an accepted answer with the board's click code.
  void mShowClickAnswer(int32_t result);
  void mShowWindChange(const tWindChangeCommand& wind);
  void mOnArrangement(const tEvtRecord& event);
  void mArbitrate();

  tBoardScreen fBoardScreen{*this};
  tDisplayTStr fStatusLine;
  tCorvaneStatus fStatusPanel;
  tBoardStageLink fBoardStage;
  std::vector<std::unique_ptr<tPlayInfoBox>> fInfoBoxes;
  std::vector<int32_t> fInfoBoxAreas;  // the box area each box stands at
  tPairlockBase fBoard2;
  std::unique_ptr<tBoardNetwork> fNetLink;
  tPairlockNetworkObj* fLinkedNet = nullptr;
  int32_t fPlayerIndex = 0;
  int32_t fEditorMode = 0;
  uint8_t fWallOfFameDone = 0;
  uint8_t fEndHandled = 0;
  uint8_t fTileSetLoaded = 0;
  uint8_t fBackgroundsReloaded = 0;
  std::array<tPlayHilite, kHighlights> fHighlights;
  tPlayTile* fHighlightedTile = nullptr;
  tString fPlayerOneName;
  tString fPlayerTwoName;
  tEditorBox fEditorCursorBox;
  // The editor's cursor: its cell, the tile linked to it and its play tile.
  tTilePos fCursorPos;
  tTileObj fCursorTileObj;
  std::unique_ptr<tPlayTile> fCursorTile;
  uint8_t fLayoutSaved = 1;
  // The editor's parts of the screen (the cursor tile and box), added when it is built.
  void mBuildEditorParts();
  void mUpdateEditorCursor();
  tPowerTiles fPowerTiles{*this};
  tWindAnimationObj fWindAnimation;
  tWinnerGraphics fWinnerGraphics{*this};
  tBoardArcade* fArcade = nullptr;
  std::array<int32_t, 2> fTwoPlayerCount{};
  // Ended first of all: the run takes its parts out of a manager that still stands.
  std::unique_ptr<tBoardArcade> fKeptArcade;
};
