// The play tile on other screens and in other situations: the Ravelstone screen's face-down
// rules and refusal codes, the context help, the layout editor's select mode, and a pair's
// removal taking the matching highlights down.
#include <gtest/gtest.h>

#include <string>

#include "game/board/tBoardRavelstone.h"
#include "game/board/tTilePos.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "game/play/tPlayTile.h"
#include "tPlayTestSupport.h"

namespace {

// The Ravelstone screen's answers, set by the test.
class tFakeRavelstone : public tPlayRavelstone {
 public:
  int32_t mCurrentPlayer() override { return fCurrent; }
  int32_t mLocalPlayer() override { return fLocal; }
  int32_t mSlayerIndex() override { return 0; }
  int32_t mMasterIndex() override { return 1; }
  bool mFaceDownHands() override { return fFaceDownHands; }
  bool mPowerTilesOn() override { return fPowerTiles; }
  bool mInSetUp() override { return false; }
  bool mHasComputerOpponent() override { return fOpponent; }
  bool mComputerOpponentActive() override { return fOpponentActive; }
  bool mIsOpponentTile(int32_t player, const tTileObj&) override { return player == fOpponentTileOf; }
  bool mHandHoldsTile(int32_t, const tTileObj&) override { return fInHand; }
  bool mTileOnHeart(const tTileObj&) override { return false; }
  bool mTileOnLimb(const tTileObj&) override { return false; }
  bool mIsTileFree(const tTileObj&) override { return true; }
  int32_t mWind() override { return 0; }
  tTilePos* mMatchPosition() override { return nullptr; }
  void mMoveTile(tTileObj&, tTilePos&) override { ++fMoves; }
  void mSetRemovalDeadline(double deadline) override { fDeadline = deadline; }

  int32_t fCurrent = 0, fLocal = 5, fOpponentTileOf = -1;
  bool fFaceDownHands = false, fPowerTiles = false, fOpponent = false, fOpponentActive = false, fInHand = false;
  double fDeadline = 0;
  int32_t fMoves = 0;
};

// A Ravelstone manager as far as the play tiles see it: its board, metrics and screen of tiles.
class tFakeRVManager : public tTileGameUIManager {
 public:
  tFakeRVManager() {
    fBoardKind = kRavelstoneBoard;
    fBoard = &fGame;
    mComputeMetrics();
    gDealBuiltInBoard(fGame, 4);
    mSetBounds(0, 0, 960, 720);
    for (int32_t i = 0; i < fGame.mGetLayout().mNumPositions(); ++i) {
      tPlayTile& tile = mAppendTileSprite();
      mRegisterParts(tile);
      tile.mSetTile(fGame.mGetTile(i));
      tile.mUpdateArt(true);
    }
  }
  ~tFakeRVManager() override { mClearTiles(); }
  tPlayRavelstone* mGetRavelstone() override { return &fRavelstone; }
  void mStartNewGame() override {}
  void mRefreshPlayScreen() override {}
  void mLayOutTiles(bool) override {}
  void mBuildPlayScreen() override {}
  bool mLoadTileSetBitmaps(const tString&) override { return false; }
  bool mLoadBackgroundBitmap(const tString&) override { return false; }
  void mInitFromPattern() override {}
  void mApplyScene() override {}
  void mUpdateMenus(int32_t) override {}
  void mDoMenuCommand(int32_t) override {}
  bool mLoadPattern(const tString&) override { return false; }
  bool mOpenLayoutFile(const tString&) override { return false; }
  double mGetWallOfFameValue(int32_t) override { return 0; }

  tPairlockBase fGame;
  tFakeRavelstone fRavelstone;
};

TEST(tPlayTileRavelstone, FaceDownRulesOfTheRavelstoneBoard) {
  tTestPlayStage stage;
  tFakeRVManager manager;
  tFakeRavelstone& rv = manager.fRavelstone;
  tPlayTile& free = gTileAt(manager, 3, 0, 0);
  tPlayTile& blocked = gTileAt(manager, 5, 0, 0);
  EXPECT_TRUE(blocked.mShowsBack());  // not free by the wind
  EXPECT_FALSE(free.mShowsBack());
  // Both seats here: the current player (0) does not see the opponent's hand.
  rv.fOpponentTileOf = 0;
  EXPECT_TRUE(free.mShowsBack());
  rv.fCurrent = 1;
  EXPECT_FALSE(free.mShowsBack());
  // At two machines each sees with its own player's eyes: a tile of the hand facing the local
  // Slayer (0) is hidden from the Slayer's machine, not from the Master's (1).
  rv.fLocal = 0;
  rv.fOpponentTileOf = 0;
  EXPECT_TRUE(free.mShowsBack());
  rv.fLocal = 1;
  EXPECT_FALSE(free.mShowsBack());
  // Face-down hands hide the current player's own hand.
  rv.fFaceDownHands = true;
  rv.fInHand = true;
  EXPECT_TRUE(free.mShowsBack());
  // A computer opponent that is choosing sees the tile it picked.
  rv.fFaceDownHands = false;
  rv.fOpponent = true;
  rv.fOpponentActive = true;
  rv.fOpponentTileOf = 0;
  free.mGetTile()->fState = 3;
  EXPECT_FALSE(free.mShowsBack());
  free.mGetTile()->fState = 0;
  EXPECT_TRUE(free.mShowsBack());
  // A power face has its own cell while power tiles are on; without them it is no face of the
  // sheet and draws as the back.
  rv = tFakeRavelstone();
  free.mGetTile()->fTileface = 146;
  tFaceCell cell;
  ASSERT_TRUE(free.mFace().mChooseCell(cell));
  EXPECT_EQ(std::make_pair(cell.fRow, cell.fColumn), std::make_pair(kBackCell.fRow, kBackCell.fColumn));
  rv.fPowerTiles = true;
  EXPECT_FALSE(free.mShowsBack());
  ASSERT_TRUE(free.mFace().mChooseCell(cell));
  EXPECT_EQ(std::make_pair(cell.fRow, cell.fColumn), std::make_pair(kSpecialCell.fRow, kSpecialCell.fColumn));
}

// The board's view of the Ravelstone screen: its click rules refuse the opponent's tiles.
class tFakeBoardRV : public tBoardRVManager {
 public:
  explicit tFakeBoardRV(tFakeRVManager& manager) : fManager(manager) { fManager.fGame.mAttachRavelstone(this); }
  ~tFakeBoardRV() override { fManager.fGame.mAttachRavelstone(nullptr); }
  tTileGameManager* mGetGame2() override { return &fManager.fGame; }
  bool mIsOpponentTile(int32_t player, int32_t) override { return player == fManager.fRavelstone.fOpponentTileOf; }

 private:
  tFakeRVManager& fManager;
};

TEST(tPlayTileRavelstone, APressOnAnOpponentsTileOrAFaceDownHandGivesItsCode) {
  tTestPlayStage stage;
  tLoneNetwork net(stage);
  tFakeRVManager manager;
  tFakeBoardRV board(manager);
  tFakeRavelstone& rv = manager.fRavelstone;
  tPlayTile& blocked = gTileAt(manager, 5, 0, 0);
  rv.fOpponentTileOf = 0;
  blocked.mClick(tDragObject::kDragStarts);
  ASSERT_EQ(stage.fQueued.size(), 1u);
  EXPECT_EQ(tClickResultEvent::mFrom(stage.fQueued[0]).fResult, tPlayTile::kOpponentTile);
  EXPECT_TRUE(stage.fSounds.empty());  // the Ravelstone screen gives no sound here
  // A free tile of a face-down hand asks to be flipped; without face-down hands it says nothing.
  rv.fOpponentTileOf = -1;
  tPlayTile& free = gTileAt(manager, 3, 0, 0);
  manager.fGame.mGetTile(free.mGetTile()->fTileIndex)->fState = 9;  // another player's pending tile
  free.mClick(tDragObject::kDragStarts);
  EXPECT_EQ(stage.fQueued.size(), 1u);
  rv.fFaceDownHands = true;
  free.mClick(tDragObject::kDragStarts);
  ASSERT_EQ(stage.fQueued.size(), 2u);
  EXPECT_EQ(tClickResultEvent::mFrom(stage.fQueued[1]).fResult, tPlayTile::kFlip);
  EXPECT_TRUE(net.mRunFrame().empty());
}

// Each machine draws at its own frames: a removed tile's picture, whenever it is drawn, leaves the
// model's tile as the model put it, so the machines' boards stay alike.
TEST(tPlayTileRavelstone, DrawingARemovedTileChangesNothingOfTheModel) {
  tTestPlayStage stage;
  tLoneNetwork net(stage);
  tFakeRVManager manager;
  tFakeBoardRV board(manager);
  tPlayTile& removed = gTileAt(manager, 5, 0, 0);
  tTileObj& tile = *manager.fGame.mGetTile(removed.mGetTile()->fTileIndex);
  tTilePos* at = tile.fPos;
  tile.fState = tTileObj::kStateRemoved;
  for (double now : {0.0, 1000000.0, 5000000.0}) {
    stage.fNow = now;
    removed.mDrawTile();
    EXPECT_EQ(tile.fState, tTileObj::kStateRemoved);
    EXPECT_EQ(tile.fPos, at);
  }
  EXPECT_EQ(manager.fRavelstone.fMoves, 0);
}

class ContextHelpTest : public tShowcaseTest {
 protected:
  bool mRightClick(tPlayTile& tile) { return mMouse(kEvtRightDown, tile, 20, 30); }
};

TEST_F(ContextHelpTest, AContextClickNamesTheTileAndItsState) {
  tPlayTile& selected = gTileAt(fManager, 3, 0, 0);
  selected.mGetTile()->fState = 7;
  EXPECT_TRUE(mRightClick(selected));
  ASSERT_EQ(fStage.fMenus.size(), 1u);
  EXPECT_EQ(fStage.fMenus[0].fMenu, tPlayTile::kTileMenu);
  tFaceCell cell;
  ASSERT_TRUE(gFaceCell(selected.mGetTile()->fTileface, cell));
  char tag[32];
  std::snprintf(tag, sizeof(tag), "tMJ%02d%02d", cell.fRow + 1, cell.fColumn + 1);
  EXPECT_EQ(fStage.fMenus[0].fName, std::string("VANTOREL: You are missing the string for tag ") + tag);
  EXPECT_EQ(fStage.fMenus[0].fState, "VANTOREL: You are missing the string for tag tContextTileStatusFree");
  EXPECT_TRUE(fStage.fSounds.empty());  // a selected tile does not ask the board
  // Within the popup lock a second click is swallowed.
  EXPECT_TRUE(mRightClick(selected));
  EXPECT_EQ(fStage.fMenus.size(), 1u);
}

TEST_F(ContextHelpTest, OnTheCustomSetTheNameLineIsEmpty) {
  fStage.mSceneState().mSetScene(tSceneState::kCustomScene, true);
  tPlayTile& blocked = gTileAt(fManager, 5, 0, 0);
  EXPECT_TRUE(mRightClick(blocked));
  ASSERT_EQ(fStage.fMenus.size(), 1u);
  EXPECT_EQ(fStage.fMenus[0].fName, "");
  EXPECT_EQ(fStage.fMenus[0].fState, "VANTOREL: You are missing the string for tag tContextTileStatusBlocked");
  EXPECT_EQ(fStage.fPointer, (std::vector<std::string>{"arrow", "hidden"}));  // the arrow while it is up
}

TEST_F(ContextHelpTest, EditorSelectModeInvertsTheMarkOnEveryPress) {
  fManager.mSetBoardKind(tTileGameUIManager::kEditorBoard);
  fManager.mSetEditorMode(2);
  tPlayTile& tile = gTileAt(fManager, 5, 0, 0);
  tile.mClick(tDragObject::kDragStarts);
  EXPECT_EQ(tile.mGetTile()->fPos->fEditMark, 1);
  EXPECT_TRUE(tile.mSelection().mIsShown());
  tile.mClick(tDragObject::kDragEnds);
  EXPECT_EQ(tile.mGetTile()->fPos->fEditMark, 1);
  tile.mClick(tDragObject::kDragStarts);
  EXPECT_EQ(tile.mGetTile()->fPos->fEditMark, 0);
  EXPECT_FALSE(tile.mSelection().mIsShown());
}

TEST_F(ContextHelpTest, RemovingAPairTakesTheMatchingHighlightsDown) {
  tPlayTile& tile = gTileAt(fManager, 3, 0, 0);
  fManager.mShowMatchHighlights(&tile, 1);
  ASSERT_TRUE(fManager.mHighlight(0).mIsShown());
  fManager.mGetBoard2().mRemoveTile(tile.mGetTile()->fTileIndex, false);
  for (int32_t i = 0; i < tPlayManager::kHighlights; ++i) EXPECT_FALSE(fManager.mHighlight(i).mIsShown()) << i;
  EXPECT_EQ(tile.fMatchHighlight, 0);
  // Rebuilding the screen forgets the highlighted tile with the tiles.
  fManager.mShowMatchHighlights(&tile, 1);
  fManager.mBuildPlayScreen();
  EXPECT_EQ(fManager.mGetHighlightedTile(), nullptr);
  EXPECT_EQ(fManager.mHighlight(0).mGetOwnerTile(), nullptr);
  fManager.mResetHiliteBoxes();
}

}  // namespace
