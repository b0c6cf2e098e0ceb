// The status panel under a board of a multi-board game, and the layout editor's status line.
#include "game/play/tCorvaneStatus.h"

#include <gtest/gtest.h>

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tRandom.h"
#include "game/board/tBuiltInLayouts.h"
#include "engine/text/tTextStyle.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "tools/framecmp/tBmpPicture.h"
#include "game/play/tPlayManager.h"
#include "game/play/tests/tPlayTestSupport.h"

namespace {

// A board whose power tile and timed effect the test sets.
class tEffectManager : public tPlayManager {
 public:
  using tPlayManager::tPlayManager;
  int32_t mCurrentPowerTile() override { return fPower; }
  bool mTimedEffectBar(double& left, double& duration) override {
    if (fDuration == 0.0) return false;
    left = fLeft;
    duration = fDuration;
    return true;
  }
  int32_t fPower = kNoPowerTile;
  double fLeft = 0.0, fDuration = 0.0;
};

class StatusPanelTest : public testing::Test {
 protected:
  void SetUp() override { fScreen.mLoadTexts(); }
  std::string mText(const tStaticText& row) { return row.mGetShownText().mToUTF8(); }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
};

TEST_F(StatusPanelTest, TheNameRowHoldsTheSeatsTagAndNetworkNameFittedToItsWidth) {
  tLoneNetwork net(fStage);  // seat 0 is "Ann"
  tEffectManager left(tTileGameUIManager::kLeftHalf, 0);
  gDealBuiltInBoard(left.mGetBoard2(), kShowcaseSeed);
  left.mBuildPlayScreen();
  const tCorvaneStatus& panel = left.mStatusPanel();
  EXPECT_EQ(mText(panel.mNameRow()), "Player 1 Ann");
  EXPECT_EQ(mText(panel.mTileCountRow()), "144");
  EXPECT_EQ(panel.mNameRow().mGetStyle().fStyleWord & 0xFFFFFF, 0x4010Eu);
  // An empty seat: the tag and the blank only. A small board fits its row into 202 pixels.
  tEffectManager small(6, 2);
  small.mBuildPlayScreen();
  EXPECT_EQ(mText(small.mStatusPanel().mNameRow()), "Player 3 ");
  EXPECT_EQ(small.mStatusPanel().mNameRow().mGetStyle().fStyleWord & 0xFFFFFF, 0x4010Cu);
  // A whole-screen board has no rows.
  tEffectManager whole;
  whole.mBuildPlayScreen();
  EXPECT_EQ(whole.mStatusPanel().mNameRow().mGetParent(), nullptr);
}

TEST_F(StatusPanelTest, ALongNameLosesCharactersFromItsEnd) {
  tLoneNetwork net(fStage);
  tPairlockStartupInfo info;
  info.mGetKind(0) = 1;
  info.mGetFlag(0) = 4;
  info.mGetName(0) = "Bartholomew Fitzgerald-Montgomery of the Western Isles";
  net.fNet.mStartGame(0, info);
  for (int32_t frame = 0; frame < 3; ++frame) net.mRunFrame();
  tEffectManager left(tTileGameUIManager::kLeftHalf, 0);
  left.mBuildPlayScreen();
  const tStaticText& row = left.mStatusPanel().mNameRow();
  const std::string full = "Player 1 Bartholomew Fitzgerald-Montgomery of the Western Isles";
  const std::string shown = mText(row);
  ASSERT_LT(shown.size(), full.size());
  EXPECT_EQ(full.rfind(shown, 0), 0u);  // the longest leading part that fits
  EXPECT_LE(gMeasureTextWidth(row.mGetShownText(), 0x4010E), 392);
  EXPECT_GT(gMeasureTextWidth(tString::mFromUTF8(full.substr(0, shown.size() + 1)), 0x4010E), 392);
}

TEST_F(StatusPanelTest, TheMessageRowShowsThePowerTileThenTheEndOfTheGame) {
  tEffectManager left(tTileGameUIManager::kLeftHalf, 0), small(7, 1);
  for (tEffectManager* manager : {&left, &small}) {
    gDealBuiltInBoard(manager->mGetBoard2(), kShowcaseSeed);
    manager->mBuildPlayScreen();
  }
  const tCorvaneStatus& panel = left.mStatusPanel();
  EXPECT_EQ(mText(panel.mMessageRow()), "");
  left.fPower = 0;
  left.mRefreshPlayScreen();
  EXPECT_EQ(mText(panel.mMessageRow()), "Shuffle");
  EXPECT_EQ(panel.mMessageRow().mGetStyle().fStyleWord & 0xFFFFFF, 0x1010Eu);
  left.fPower = 3;  // a power tile without a name of its own
  left.mRefreshPlayScreen();
  EXPECT_EQ(mText(panel.mMessageRow()), "");

  // No pair left: the winner when no tile is left either, else no more moves.
  for (tEffectManager* manager : {&left, &small}) {
    tPairlockBase& board = manager->mGetBoard2();
    tTileLayout& layout = board.mGetLayout();
    for (int32_t i = 0; i < layout.mNumPositions(); ++i) layout.mPositionAt(i)->fRemoved = 1;
    board.mUpdateMoveList();
    manager->mRefreshPlayScreen();
  }
  EXPECT_EQ(mText(panel.mMessageRow()), "Winner!");
  EXPECT_EQ(panel.mMessageRow().mGetStyle().fStyleWord & 0xFFFFFF, 0x4010Eu);
  EXPECT_EQ(mText(small.mStatusPanel().mMessageRow()), "Winner!");
  EXPECT_EQ(small.mStatusPanel().mMessageRow().mGetStyle().fStyleWord & 0xFFFFFF, 0x4010Cu);
  EXPECT_EQ(left.fNoMoreMoves, 0);

  tPairlockBase& board = left.mGetBoard2();
  board.mGetLayout().mPositionAt(0)->fRemoved = 0;  // one tile, no partner
  board.mUpdateMoveList();
  left.mRefreshPlayScreen();
  EXPECT_EQ(mText(panel.mMessageRow()), "No more moves");
  EXPECT_EQ(left.fNoMoreMoves, 1);
  EXPECT_FALSE(panel.mTimeBar().mIsShown());
}

TEST_F(StatusPanelTest, TheTimeBarEmptiesAsTheEffectRunsOutAndStaysEmptyWhilePaused) {
  tEffectManager right(tTileGameUIManager::kRightHalf, 1);
  gDealBuiltInBoard(right.mGetBoard2(), kShowcaseSeed);
  right.mBuildPlayScreen();
  const tPercentageBar& bar = right.mStatusPanel().mTimeBar();
  right.fDuration = 15000000;
  right.fLeft = 7500000;
  right.mRefreshPlayScreen();  // the value is held to the bar's previous maximum once
  right.mRefreshPlayScreen();
  EXPECT_EQ(bar.fValue, 7500000);
  EXPECT_EQ(bar.fMaximum, 15000000);
  EXPECT_TRUE(bar.mIsShown());
  right.fPaused = 1;
  right.mRefreshPlayScreen();
  EXPECT_EQ(bar.fValue, 0.0);
  EXPECT_EQ(bar.fMaximum, 1.0);
  EXPECT_FALSE(bar.mIsShown());
  // Placed under the right half's area on the large screen.
  EXPECT_EQ(bar.mGetBounds().fLeft, 472 + 484 / 2);
  EXPECT_EQ(bar.mGetBounds().fRight, 472 + 484 - 4 - 5);
  EXPECT_EQ(right.mStatusPanel().mNameRow().mGetY(), 2 + 718 - 60 - (10 + 4 + 4));
  EXPECT_EQ(right.mStatusPanel().mNameRow().mGetX(), 472 + 2 + 4);
}

TEST_F(StatusPanelTest, TheEditorsStatusLineSaysTheModeAndTheNumberOfPositions) {
  tPlayManager editor(tTileGameUIManager::kEditorBoard, 0);
  fScreen.mStage().mAddChild(&editor);
  gDealBuiltInBoard(editor.mGetBoard2(), kShowcaseSeed);
  editor.mBuildPlayScreen();
  const tDisplayTStr& line = editor.mStatusLine();
  EXPECT_TRUE(line.mIsShown());
  EXPECT_EQ(line.mGetShownText().mToUTF8(), "Layout editor       Insert mode       144 tiles");
  EXPECT_EQ(line.mGetX(), 4);
  EXPECT_EQ(line.mGetY(), 720 - 25);
  editor.mSetEditorMode(1);
  editor.mRefreshPlayScreen();
  EXPECT_EQ(line.mGetShownText().mToUTF8(), "Layout editor              144 tiles");
  editor.mSetEditorMode(2);
  editor.mRefreshPlayScreen();
  EXPECT_EQ(line.mGetShownText().mToUTF8(), "Layout editor       Select mode       144 tiles");
  fScreen.mStage().mRemoveChild(&editor, false);

  tPlayManager game;
  fScreen.mStage().mAddChild(&game);
  gDealBuiltInBoard(game.mGetBoard2(), kShowcaseSeed);
  game.mBuildPlayScreen();
  EXPECT_FALSE(game.mStatusLine().mIsShown());
  fScreen.mStage().mRemoveChild(&game, false);
}

// The left board of a two-board game with its panel, drawn headless; the run leaves its picture
// in the test's build folder (status-panel-left.png) to copy over the golden one when a change to
// the look is meant.
TEST_F(StatusPanelTest, TheLeftBoardWithItsPanelDrawsAsPinned) {
  tLoneNetwork net(fStage);
  fScreen.mStage().mInitBackground();
  tPlayManager left(tTileGameUIManager::kLeftHalf, 0);
  fStage.fCurrent = &left;
  fScreen.mStage().mAddChild(&left);
  // The race's built-in layout, dealt from a fixed seed.
  tTileLayout& layout = left.mGetBoard2().mGetLayout();
  gBuildCorvaneLayout(layout);
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
  gRandomSeed = kShowcaseSeed;
  left.mGetBoard2().mNewGame();
  fStage.mSceneState().mSetScene(tSceneState::kDefaultScene, true);
  ASSERT_TRUE(fScreen.mUsePalette("MJPAL01"));
  left.mLoadBackgroundPictures(0, 0);
  left.mSetUpScreen(0);
  fScreen.mStage().mRunFrame();
  tBmpPicture frame;
  std::string error;
  ASSERT_TRUE(gDecodeBmp(gHeadlessDisplay().mEncodeBMP(), frame, error)) << error;
  ASSERT_TRUE(gWritePng24("status-panel-left.png", frame));
  tBmpPicture expected;
  ASSERT_TRUE(gReadPicture(std::string(J8_TEST_DATA_DIR) + "/status_panel_left.png", expected, error)) << error;
  const tPictureDifference difference = gComparePictures(expected, frame, 0);
  EXPECT_EQ(difference.fPixels, 0) << "first at (" << difference.fFirstX << ", " << difference.fFirstY << ")";
  fScreen.mStage().mRemoveChild(&left, false);
}

}  // namespace
