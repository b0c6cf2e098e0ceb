// The play screen's display objects: text fitted to a width, the percentage bar and the
// background picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/tTextStyle.h"
#include "game/play/tFitText.h"
#include "game/play/tPercentageBar.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "testsupport/tFontTestFiles.h"
#include "tPlayTestSupport.h"

namespace {

TEST(tFitText, ATextLosesCharactersFromItsEndUntilItFits) {
  gFontManager().mUnload();
  gFontManager().mSetFileAccess(std::make_unique<tDataTreeFontFiles>());
  ASSERT_EQ(gLoadFontIndex(), 1u);
  constexpr uint32_t kStyle = 0x4010E;
  const tString full = "Player 1 Antonia Smith";
  const auto width = uint32_t(gMeasureTextWidth(full, kStyle));
  ASSERT_GT(width, 100u);
  for (const uint32_t limit : {width, width - 1, width / 2, 1u, 0u}) {
    tString text = full;
    const uint32_t reached = gFitTextToWidth(text, kStyle, limit);
    EXPECT_LE(reached, limit) << limit;
    EXPECT_EQ(reached, uint32_t(gMeasureTextWidth(text, kStyle))) << limit;
    EXPECT_EQ(full.mSubString(0, text.mGetLength()), text) << limit;  // a leading part
    if (text.mGetLength() < full.mGetLength()) {                      // one more character would not fit
      EXPECT_GT(uint32_t(gMeasureTextWidth(full.mSubString(0, text.mGetLength() + 1), kStyle)), limit) << limit;
    }
  }
  tString all = full;
  EXPECT_EQ(gFitTextToWidth(all, kStyle, width), width);
  EXPECT_EQ(all, full);
  tString none = "";
  EXPECT_EQ(gFitTextToWidth(none, kStyle, 0), 0u);
  gFontManager().mUnload();
  gFontManager().mSetFileAccess(nullptr);
}

TEST(tPercentageBar, TheFilledPartFollowsValueOverMaximum) {
  const struct {
    double fValue, fMaximum;
    bool fVertical;
    tRect fFilled, fEmpty;
  } cases[] = {
      {30, 100, true, {10, 20, 18, 35}, {10, 35, 18, 70}},  // 50 pixels high: the top 15
      {50, 100, false, {10, 20, 14, 70}, {14, 20, 18, 70}},
      {0, 100, false, {10, 20, 10, 70}, {10, 20, 18, 70}},
      {100, 100, true, {10, 20, 18, 70}, {10, 70, 18, 70}},
      {250, 100, true, {10, 20, 18, 70}, {10, 70, 18, 70}},  // more than full stays within the bar
      {5, 0, true, {10, 20, 18, 20}, {10, 20, 18, 70}},      // no maximum: empty
  };
  for (const auto& c : cases) {
    tRect filled, empty;
    tPercentageBar::mSplit(tRect(10, 20, 18, 70), c.fValue, c.fMaximum, c.fVertical, filled, empty);
    EXPECT_EQ(filled, c.fFilled) << c.fValue << " of " << c.fMaximum;
    EXPECT_EQ(empty, c.fEmpty) << c.fValue << " of " << c.fMaximum;
  }
}

TEST(tPercentageBar, ItDrawsItsPartsAndBevelInTheControlColours) {
  tTestPlayStage stage;
  tScreenEnvironment screen;
  tPercentageBar bar(tPercentageBar::kVertical);
  bar.fColours[0] = 60;  // empty
  bar.fColours[6] = 50;  // filled
  bar.fColours[1] = 70;  // the light edge
  bar.fColours[8] = 80;  // the dark edge
  bar.fValue = 30;
  screen.mStage().mAddChild(&bar);
  bar.mSetBounds(100, 100, 120, 150);
  screen.mStage().mRunFrame();
  const uint8_t* pixels = screen.mStage().mGetBackBuffer()->mGetPixels();
  const int32_t row = screen.mStage().mGetBackBuffer()->mGetRowBytes();
  const auto at = [&](int32_t x, int32_t y) { return pixels[y * row + x]; };
  EXPECT_EQ(at(105, 105), 50);  // filled over the top 15 rows
  EXPECT_EQ(at(105, 114), 50);
  EXPECT_EQ(at(105, 115), 60);
  EXPECT_EQ(at(110, 100), 70);  // the top edge
  EXPECT_EQ(at(100, 120), 70);  // the left edge
  EXPECT_EQ(at(110, 148), 80);  // inner bottom edge
  EXPECT_EQ(at(118, 120), 80);  // inner right edge
  EXPECT_EQ(at(110, 149), 0);   // outer bottom edge in palette index 0
  EXPECT_EQ(at(119, 120), 0);
  screen.mStage().mRemoveChild(&bar, false);
}

TEST(tBackgroundPic, TheBackgroundOptionOffShowsOnlyWhatIsDrawnAboveIt) {
  tTestPlayStage stage;
  tScreenEnvironment screen;
  screen.mStage().mInitBackground();
  tPlayManager manager;
  stage.fCurrent = &manager;
  ASSERT_TRUE(gBuildShowcase(screen.mStage(), manager, 0));
  screen.mStage().mRunFrame();
  const uint8_t* pixels = screen.mStage().mGetBackBuffer()->mGetPixels();
  EXPECT_NE(pixels[5 * 960 + 5], 0);  // the felt, away from every tile
  manager.mSetOptionOff(tTileGameUIManager::kOptionBackground);
  manager.mInvalidateBounds();
  screen.mStage().mRunFrame();
  EXPECT_EQ(pixels[5 * 960 + 5], 0);  // the stage's own fill
  int32_t tilePixels = 0;
  for (int32_t x = 0; x < 960; ++x) tilePixels += pixels[360 * 960 + x] != 0;
  EXPECT_GT(tilePixels, 500);  // the tiles are still drawn
  screen.mStage().mRemoveChild(&manager, false);
}

}  // namespace
