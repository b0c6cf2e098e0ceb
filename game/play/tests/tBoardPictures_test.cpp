// The board of 144 tiles from the built-in layout, drawn headless with the generated art in all
// four view directions, pinned picture by picture. Each run leaves its pictures in the test's
// build folder (board-view-<d>.png); copy one over tests/data/board_view_<d>.png when a change
// to the look is meant.
#include <gtest/gtest.h>

#include <string>

#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "game/play/tPlayTile.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "tPlayTestSupport.h"
#include "tools/framecmp/tBmpPicture.h"

namespace {

tBmpPicture gPresentedFrame() {
  tBmpPicture picture;
  std::string error;
  EXPECT_TRUE(gDecodeBmp(gHeadlessDisplay().mEncodeBMP(), picture, error)) << error;
  return picture;
}

// Compares with the golden picture; the frame is left in the build folder either way.
void gExpectPinned(const tBmpPicture& frame, int32_t direction) {
  const std::string actual = "board-view-" + std::to_string(direction) + ".png";
  ASSERT_TRUE(gWritePng24(actual, frame));
  const std::string golden = std::string(J8_TEST_DATA_DIR) + "/board_view_" + std::to_string(direction) + ".png";
  tBmpPicture expected;
  std::string error;
  ASSERT_TRUE(gReadPicture(golden, expected, error)) << error << " (the new picture is " << actual << ")";
  const tPictureDifference difference = gComparePictures(expected, frame, 0);
  EXPECT_EQ(difference.fPixels, 0) << "view " << direction << " differs from " << golden << " first at ("
                                   << difference.fFirstX << ", " << difference.fFirstY << "); the new picture is "
                                   << actual;
}

TEST(tBoardPictures, TheBuiltInBoardDrawsInEveryViewDirectionAsPinned) {
  tTestPlayStage stage;
  tScreenEnvironment screen;
  screen.mLoadTexts();
  screen.mStage().mInitBackground();
  tPlayManager manager;
  stage.fCurrent = &manager;
  ASSERT_TRUE(gBuildShowcase(screen.mStage(), manager, 0));
  ASSERT_EQ(manager.mTileSpriteCount(), 144);
  for (int32_t direction = 0; direction < 4; ++direction) {
    SCOPED_TRACE("view " + std::to_string(direction));
    if (direction > 0) manager.mSetViewDirection(direction, true);
    // Every tile shows its body, face and shadow, and no highlight is up.
    for (int32_t i = 0; i < manager.mTileSpriteCount(); ++i) {
      tPlayTile& tile = manager.mTileSprite(i);
      ASSERT_TRUE(tile.mIsShown() && tile.mFace().mIsShown() && tile.mShadow().mIsShown()) << i;
      ASSERT_NE(tile.mGetSprite(), nullptr) << i;
      ASSERT_NE(tile.mShadow().mGetSprite(), nullptr) << i;
      ASSERT_FALSE(tile.mSelection().mIsShown() || tile.mFreeHilite().mIsShown() || tile.mMarker().mIsShown()) << i;
    }
    screen.mStage().mRunFrame();
    gExpectPinned(gPresentedFrame(), direction);
  }
  screen.mStage().mRemoveChild(&manager, false);
}

}  // namespace

namespace {

// The windstorm: the wind box in place of the hint, and the wind's sprites (seeded with the deal)
// blowing from every side behind the board, after a few steps of a whirlwind.
TEST(tBoardPictures, TheWindstormBoardShowsItsWindAsPinned) {
  tTestPlayStage stage;
  tScreenEnvironment screen;
  screen.mLoadTexts();
  screen.mStage().mInitBackground();
  tPlayManager manager;
  stage.fCurrent = &manager;
  ASSERT_TRUE(gBuildShowcase(screen.mStage(), manager, 0));
  manager.mGetBoard2().mSetModeFlag(1);
  manager.mSetUpScreen(0);
  ASSERT_TRUE(manager.mWindAnimation().mIsStarted());
  manager.mGetBoard2().mSetWind(2);
  manager.mSetWindDirection(tWindAnimationObj::mModeForWind(2));
  manager.mRefreshPlayScreen();
  for (int32_t step = 0; step < 5; ++step) {
    stage.fNow += 40001;
    screen.mStage().mRunFrame();
  }
  const tBmpPicture frame = gPresentedFrame();
  ASSERT_TRUE(gWritePng24("windstorm.png", frame));
  const std::string golden = std::string(J8_TEST_DATA_DIR) + "/windstorm.png";
  tBmpPicture expected;
  std::string error;
  ASSERT_TRUE(gReadPicture(golden, expected, error)) << error << " (the new picture is windstorm.png)";
  EXPECT_EQ(gComparePictures(expected, frame, 0).fPixels, 0) << "the new picture is windstorm.png";
  screen.mStage().mRemoveChild(&manager, false);
}

}  // namespace

namespace {

// The boxes of the modes on the built-in board, each frame pinned (the new picture is left as
// <name> in the build folder): the kids' game with its four panels, the kids' two-player game
// with its titled panel, the arcade's box and a timer game's clock.
class tModeBoxPictures : public testing::Test {
 protected:
  void SetUp() override {
    fScreen.mLoadTexts();
    fScreen.mStage().mInitBackground();
    fStage.fCurrent = &fManager;
    ASSERT_TRUE(gBuildShowcase(fScreen.mStage(), fManager, 0));
  }
  void TearDown() override { fScreen.mStage().mRemoveChild(&fManager, false); }
  void mExpectFrame(const char* name) {
    fManager.mRefreshPlayScreen();
    fScreen.mStage().mRunFrame();
    const tBmpPicture frame = gPresentedFrame();
    ASSERT_TRUE(gWritePng24(name, frame));
    const std::string golden = std::string(J8_TEST_DATA_DIR) + "/" + name;
    tBmpPicture expected;
    std::string error;
    ASSERT_TRUE(gReadPicture(golden, expected, error)) << error << " (the new picture is " << name << ")";
    EXPECT_EQ(gComparePictures(expected, frame, 0).fPixels, 0) << "the new picture is " << name;
  }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen{true};
  tPlayManager fManager;
};

TEST_F(tModeBoxPictures, TheKidsGameShowsItsFourPanelsAsPinned) {
  tTileLayout& layout = fManager.mGetBoard2().mGetLayout();
  ASSERT_TRUE(layout.mAddBox(0, 10, 0));
  ASSERT_TRUE(layout.mAddBox(25, 10, 0));
  fManager.fKidsGame = 1;
  fManager.mGetBoard2().mSetGameType(kGameKids);
  fManager.mBuildPlayScreen();
  fManager.mLayOutTiles(true);
  mExpectFrame("kids_boxes.png");
}

TEST_F(tModeBoxPictures, TheKidsTwoPlayerGameShowsItsTitledClocksAsPinned) {
  fManager.fKidsTwoPlayer = 1;
  fManager.mSetPlayerOneName(tString("Ann"));
  fManager.mSetPlayerTwoName(tString("Bob"));
  tPairlockBase& board = fManager.mGetBoard2();
  board.mSetGameType(kGameTwoPlayerTiles);
  board.mGetCurrentPlayer() = 0;
  board.mGetPlayerClock(0) = fStage.fNow - 20.5e6;
  board.mGetPlayerValue(0) = 8;
  board.mGetPlayerValue(1) = 6;
  fManager.mBuildPlayScreen();
  fManager.mLayOutTiles(true);
  mExpectFrame("two_player_box.png");
}

TEST_F(tModeBoxPictures, TheArcadeBoxShowsAsPinned) {
  fStage.fArcade[0] = 12340;
  fStage.fArcade[1] = 3;
  fStage.fArcade[2] = 2;
  fStage.fArcade[3] = 1;
  fManager.mGetBoard2().mSetGameType(kGameArcade);
  fManager.mBuildPlayScreen();
  fManager.mLayOutTiles(true);
  mExpectFrame("arcade_box.png");
}

TEST_F(tModeBoxPictures, ATimerGameShowsItsClockAsPinned) {
  fStage.fPrefs["Timer"] = 1;
  fManager.mGetBoard2().mSetGameType(kGameTimer);
  fManager.mBuildPlayScreen();
  fManager.mLayOutTiles(true);
  fManager.mGetBoard2().mSetStartTime(fStage.fNow - 3725e6);
  mExpectFrame("timer_box.png");
}

}  // namespace
