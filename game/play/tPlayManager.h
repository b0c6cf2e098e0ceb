// tPlayManager: the play-screen manager of the tile-matching games and the layout editor. It
// embeds its board (tPairlockBase), builds the play screen from the board's layout (a play tile
// per position, the background picture, four highlights of its own), places the board in its
// play area for the view direction, draws its parts in key order and offers them events in
// reverse order, and shows the tiles that match a held tile.
//
// The modes a play tile reads (show what's left, show all moves, the pause, the Facedown and Help
// effects, the kids' game, the second bonus round) are bytes of the manager that the game's
// commands and power tiles set. The packets, the host's arbitration, the menus, the loading of
// layouts with their fall-backs and the info boxes join it from their own parts of the game.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "game/board/tBoardPlayScreen.h"
#include "game/board/tPairlockBase.h"
#include "game/play/tInfoBoxes.h"
#include "game/play/tPlayLayers.h"
#include "game/play/tPowerTiles.h"
#include "game/play/tTileGameUIManager.h"
#include "game/play/tWindAnimationObj.h"

class tPlayTile;

class tPlayManager : public tTileGameUIManager {
 public:
  static constexpr int32_t kHighlights = 4;

  tPlayManager();
  // A board of a multi-board game: its board kind and the seat it shows.
  tPlayManager(int32_t boardKind, int32_t playerIndex);
  ~tPlayManager() override;

  tPlayManager* mAsPlayManager() override { return this; }

  void mStartNewGame() override {}
  void mRefreshPlayScreen() override;
  bool mSetUpScreen(int32_t mode) override;
  void mLayOutTiles(bool full) override;
  void mBuildPlayScreen() override;
  bool mLoadTileSetBitmaps(const tString& name) override;
  bool mLoadBackgroundBitmap(const tString& name) override;
  void mInitFromPattern() override {}
  void mApplyScene() override {}
  void mUpdateMenus(int32_t) override {}
  void mDoMenuCommand(int32_t) override {}
  bool mLoadPattern(const tString&) override { return false; }
  bool mOpenLayoutFile(const tString&) override { return false; }
  double mGetWallOfFameValue(int32_t category) override;
  void mSetViewDirection(int32_t direction, bool relayout) override;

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

  // --- The info boxes, the power tiles and pause, the wind.
  tInfoBoxes& mInfoBoxes() { return fInfoBoxes; }
  tPowerTiles& mPowerTiles() { return fPowerTiles; }
  tWindAnimationObj& mWindAnimation() { return fWindAnimation; }
  // The game type the tile-count box names: the current manager's for a whole-screen board.
  int32_t mGetTileBoxGameType();
  int32_t mCurrentPowerTile() { return fPowerTiles.mCurrentPowerTile(); }
  void mTogglePause() { fPowerTiles.mTogglePause(); }
  void mSetPauseFlag(uint8_t paused) { fPaused = paused; }
  virtual void mPauseGame(bool relayout) { fPowerTiles.mPauseGame(relayout); }
  virtual void mResumeGame(bool relayout) { fPowerTiles.mResumeGame(relayout); }
  // The wall of fame: the best of the five player values, and whether a result enters the
  // category's table (never once the game's end has been handled).
  double mGetBestPlayerValue();
  bool mCheckWallOfFame(double value, uint32_t category);
  void mSetWallOfFameDone(uint8_t done) { fWallOfFameDone = done; }
  uint8_t& mGetWallOfFameDone() { return fWallOfFameDone; }

  // --- The layout editor's clicks (select mode inverts the position's mark).
  virtual void mEditorClick(tPlayTile& tile, bool press) {
    (void)tile;
    (void)press;
  }
  enum eEditorMode : int32_t { kEditorInsert = 0, kEditorBoxes = 1, kEditorSelect = 2 };
  int32_t mGetEditorMode() const { return fEditorMode; }
  // The box that follows the mouse in box mode, and the editor's insertion of a box at its point.
  tEditorBox& mGetEditorCursorBox() { return fEditorCursorBox; }
  virtual void mInsertEditorBox(const tGridPoint& point) { (void)point; }
  void mSetEditorMode(int32_t mode) { fEditorMode = mode; }

  tPairlockBase& mGetBoard2() { return fBoard2; }
  // The manager as its board sees the running play screen (gCurrentPlayManager, set by the stage).
  tBoardPlayScreen& mBoardScreen() { return fBoardScreen; }
  int32_t mGetPlayerIndex() const { return fPlayerIndex; }

  // The modes the play tiles read.
  uint8_t fShowWhatsLeft = 0;
  uint8_t fShowAllMoves = 0;
  uint8_t fPaused = 0;
  uint8_t fFacedownActive = 0;
  uint8_t fHelpActive = 0;
  uint8_t fKidsGame = 0;
  // A two-player game started from the kids' setup ("2PlayerKidsGame").
  uint8_t fKidsTwoPlayerGame = 0;
  uint8_t fBonusRoundTwo = 0;
  uint8_t fClickPhase = 0;
  uint8_t fFixedOrigin = 0;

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

   private:
    tPlayManager& fOwner;
  };

  void mSetHighlightArt();

  tBoardScreen fBoardScreen{*this};
  tPairlockBase fBoard2;
  int32_t fPlayerIndex = 0;
  int32_t fEditorMode = 0;
  std::array<tPlayHilite, kHighlights> fHighlights;
  tPlayTile* fHighlightedTile = nullptr;
  tInfoBoxes fInfoBoxes;
  tEditorBox fEditorCursorBox;
  tPowerTiles fPowerTiles{*this};
  tWindAnimationObj fWindAnimation;
  uint8_t fWallOfFameDone = 0;
};
