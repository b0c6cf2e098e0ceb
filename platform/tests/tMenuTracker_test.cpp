// The window menus' tracking without a display: where the bar's titles and the menus lie, and
// what the mouse and the keys do with them.
#include "platform/sdl/tMenuTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/tHeadlessMenus.h"
#include "platform/sdl/tMenuFont.h"

namespace {

class tMenuTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    ASSERT_TRUE(fFont.mOpen("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", tMenuTracker::kFontPixels, reason))
        << reason;
    // Game: New, (separator), Undo grayed, Layouts > (Classic, Pyramid), Quit; Options: Hints;
    // and a command on the bar itself.
    fLayouts = mMenu({{0, 111, "Classic"}, {0, 112, "Pyramid"}});
    fGame = mMenu({{0, 101, "New Game\tCtrl+N"},
                   {kNativeSeparator, 0, ""},
                   {kNativeGrayed, 102, "Undo\tCtrl+Z"},
                   {kNativePopup, fLayouts, "Layouts"},
                   {0, 103, "Quit\tCtrl+Q"}});
    fOptions = mMenu({{0, 121, "Show Hints"}});
    fBar = fModel.mCreateMenu(true);
    fModel.mAppendItem(fBar, kNativePopup, fGame, "Game");
    fModel.mAppendItem(fBar, kNativePopup, fOptions, "Options");
    fModel.mAppendItem(fBar, 0, 131, "Pause");
    fModel.mSetWindowMenu(fBar);
    fTracker.mSetWindowSize(960, 746);
  }

  struct tEntry {
    uint32_t fFlags;
    intptr_t fCommand;
    const char* fText;
  };
  tNativeMenu mMenu(const std::vector<tEntry>& entries) {
    const tNativeMenu menu = fModel.mCreateMenu(false);
    for (const tEntry& entry : entries) fModel.mAppendItem(menu, entry.fFlags, entry.fCommand, entry.fText);
    return menu;
  }
  // The middle of an entry of an open menu.
  void mAt(size_t level, size_t row, int32_t& x, int32_t& y) const {
    const tMenuRect& rect = fTracker.mLevels().at(level).fRows.at(row);
    x = rect.fX + rect.fWidth / 2;
    y = rect.fY + rect.fHeight / 2;
  }
  int32_t mSelected() const { return fTracker.mLevels().back().fSelected; }

  tHeadlessMenus fModel;
  tMenuFont fFont;
  tMenuTracker fTracker{fModel, fFont};
  tNativeMenu fBar = 0, fGame = 0, fLayouts = 0, fOptions = 0;
};

TEST_F(tMenuTrackerTest, TitlesLieSideBySideAndMenusDropBelowThem) {
  const std::vector<tMenuRect> titles = fTracker.mTitles();
  ASSERT_EQ(3u, titles.size());
  EXPECT_EQ(tMenuTracker::kBarLeft, titles[0].fX);
  EXPECT_EQ(titles[0].fX + titles[0].fWidth, titles[1].fX);
  EXPECT_GT(titles[0].fWidth, 2 * tMenuTracker::kTitlePad);
  EXPECT_EQ(1, fTracker.mTitleAt(titles[1].fX + 1, 5));
  EXPECT_EQ(-1, fTracker.mTitleAt(titles[2].fX + titles[2].fWidth + 1, 5));
  fTracker.mOpenTitle(1, false);
  ASSERT_EQ(1u, fTracker.mLevels().size());
  const tMenuRect& panel = fTracker.mLevels()[0].fPanel;
  EXPECT_EQ(titles[1].fX, panel.fX);
  EXPECT_EQ(tMenuTracker::kBarHeight, panel.fY);
  EXPECT_GE(panel.fWidth, tMenuTracker::kMinWidth);
  // Rows: entries and separators, one under the other.
  fTracker.mOpenTitle(0, false);
  const std::vector<tMenuRect>& rows = fTracker.mLevels()[0].fRows;
  ASSERT_EQ(5u, rows.size());
  EXPECT_EQ(tMenuTracker::kBarHeight + tMenuTracker::kPanelPad, rows[0].fY);
  EXPECT_EQ(tMenuTracker::kSeparatorHeight, rows[1].fHeight);
  EXPECT_EQ(rows[1].fY + rows[1].fHeight, rows[2].fY);
}

TEST_F(tMenuTrackerTest, PopupsStayInsideTheWindow) {
  fTracker.mOpenPopup(fGame, 950, 740, false);
  const tMenuRect& panel = fTracker.mLevels().at(0).fPanel;
  EXPECT_EQ(960, panel.fX + panel.fWidth);
  EXPECT_EQ(746, panel.fY + panel.fHeight);
  fTracker.mOpenPopup(fGame, 400, 100, true);  // right edge at the point
  EXPECT_EQ(400, fTracker.mLevels().at(0).fPanel.fX + fTracker.mLevels().at(0).fPanel.fWidth);
  // A sub-menu that would pass the right edge opens on the left of its menu.
  fTracker.mOpenPopup(fGame, 959, 100, true);
  fTracker.mKey(kVkDown);
  fTracker.mKey(kVkDown);
  fTracker.mKey(kVkRight);
  ASSERT_EQ(2u, fTracker.mLevels().size());
  EXPECT_LT(fTracker.mLevels()[1].fPanel.fX, fTracker.mLevels()[0].fPanel.fX);
}

TEST_F(tMenuTrackerTest, KeysWalkTheEntriesThatCanBeUsed) {
  struct tStep {
    int32_t fKey;
    size_t fLevels;     // open menus after the key
    int32_t fTitle;     // the bar's highlighted title
    int32_t fSelected;  // the deepest menu's highlighted entry (-1 none or no menu)
  };
  fTracker.mSelectTitle(0);
  const tStep steps[] = {
      {kVkRight, 0, 1, -1},                       // on the bar: the next title
      {kVkLeft, 0, 0, -1},   {kVkDown, 1, 0, 0},  // opens the menu on its first entry
      {kVkDown, 1, 0, 3},                         // past the separator and the grayed Undo
      {kVkRight, 2, 0, 0},                        // into the sub-menu
      {kVkUp, 2, 0, 1},                           // wraps
      {kVkLeft, 1, 0, 3},                         // out of it again
      {kVkEscape, 0, 0, -1},                      // back on the bar
      {kVkLeft, 0, 2, -1},                        // wraps to the last title
      {kVkEnter, 0, -1, -1},                      // a command on the bar is chosen at once
  };
  for (const tStep& step : steps) {
    fTracker.mKey(step.fKey);
    EXPECT_EQ(step.fLevels, fTracker.mLevels().size()) << step.fKey;
    EXPECT_EQ(step.fTitle, fTracker.mTitle()) << step.fKey;
    if (step.fLevels > 0) {
      EXPECT_EQ(step.fSelected, mSelected()) << step.fKey;
    }
  }
  EXPECT_TRUE(fTracker.mIsDone());
  EXPECT_EQ(131, fTracker.mChosen());
}

TEST_F(tMenuTrackerTest, EnterChoosesEscapeClosesAndRightMovesToTheNextMenu) {
  fTracker.mOpenTitle(0, true);
  fTracker.mKey(kVkRight);  // New Game opens nothing: the next title's menu
  EXPECT_EQ(1, fTracker.mTitle());
  ASSERT_EQ(1u, fTracker.mLevels().size());
  EXPECT_EQ(0, mSelected());
  fTracker.mKey(kVkEnter);
  EXPECT_TRUE(fTracker.mIsDone());
  EXPECT_EQ(121, fTracker.mChosen());
  fTracker.mOpenPopup(fGame, 10, 10, false);
  fTracker.mKey(kVkEscape);
  EXPECT_TRUE(fTracker.mIsDone());
  EXPECT_EQ(-1, fTracker.mChosen());
}

TEST_F(tMenuTrackerTest, TheMouseHighlightsOpensAndChooses) {
  const std::vector<tMenuRect> titles = fTracker.mTitles();
  fTracker.mSelectTitle(0);
  fTracker.mMouseDown(titles[0].fX + 2, 5);
  ASSERT_EQ(1u, fTracker.mLevels().size());
  int32_t x = 0, y = 0;
  mAt(0, 2, x, y);
  EXPECT_TRUE(fTracker.mMouseMove(x, y));
  EXPECT_EQ(2, mSelected());              // a grayed entry shows where the pointer is
  EXPECT_FALSE(fTracker.mMouseUp(x, y));  // but cannot be chosen
  mAt(0, 3, x, y);
  fTracker.mMouseMove(x, y);
  ASSERT_EQ(2u, fTracker.mLevels().size());  // Layouts opened by the pointer
  EXPECT_EQ(-1, mSelected());
  mAt(1, 1, x, y);
  fTracker.mMouseMove(x, y);
  EXPECT_EQ(1, mSelected());
  // Sliding onto the next title drops its menu down instead.
  fTracker.mMouseMove(titles[1].fX + 2, 5);
  EXPECT_EQ(1, fTracker.mTitle());
  ASSERT_EQ(1u, fTracker.mLevels().size());
  fTracker.mMouseMove(titles[0].fX + 2, 5);
  mAt(0, 3, x, y);
  fTracker.mMouseMove(x, y);
  mAt(1, 1, x, y);
  fTracker.mMouseMove(x, y);
  EXPECT_TRUE(fTracker.mMouseUp(x, y));
  EXPECT_EQ(112, fTracker.mChosen());
}

TEST_F(tMenuTrackerTest, APressOutsideOrOnTheOpenTitleClosesWithoutAChoice) {
  const std::vector<tMenuRect> titles = fTracker.mTitles();
  fTracker.mSelectTitle(0);
  fTracker.mMouseDown(titles[0].fX + 2, 5);
  fTracker.mMouseDown(titles[0].fX + 2, 5);
  EXPECT_TRUE(fTracker.mIsDone());
  EXPECT_EQ(-1, fTracker.mChosen());
  fTracker.mOpenPopup(fGame, 100, 100, false);
  fTracker.mMouseDown(900, 700);
  EXPECT_TRUE(fTracker.mIsDone());
  EXPECT_EQ(-1, fTracker.mChosen());
}

TEST_F(tMenuTrackerTest, MenusThatVanishWhileOpenCloseWithThoseOpenedFromThem) {
  fTracker.mOpenPopup(fGame, 10, 10, false);
  fTracker.mKey(kVkDown);
  fTracker.mKey(kVkDown);
  fTracker.mKey(kVkRight);
  ASSERT_EQ(2u, fTracker.mLevels().size());
  fModel.mDestroyMenu(fLayouts);
  EXPECT_TRUE(fTracker.mDropVanished());
  EXPECT_EQ(1u, fTracker.mLevels().size());
  EXPECT_FALSE(fTracker.mIsDone());
  fModel.mDestroyMenu(fGame);
  EXPECT_TRUE(fTracker.mDropVanished());
  EXPECT_TRUE(fTracker.mIsDone());
}

}  // namespace
