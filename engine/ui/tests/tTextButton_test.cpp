// Text buttons: the 3D frame and label of each state against a golden picture, drawn with the
// game palette and the generated fonts, and the label layout operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/gfx/tSurface.h"
#include "engine/ui/tControlFrame.h"
#include "engine/ui/tTextButton.h"
#include "engine/ui/tests/tToolkitFixture.h"

namespace {

class tTextButtonTest : public tToolkitFontTest {
 protected:
  void SetUp() override {
    tToolkitFontTest::SetUp();
    mLoad(kControlsCast);
  }
};

// The pixels as text: a legend of the palette indices in order of appearance, then one character
// a pixel.
std::string gPicture(const tSurface& surface, int32_t width, int32_t height) {
  std::map<uint8_t, char> names;
  std::string rows;
  const std::string symbols = ".#abcdefghijklmnopqrstuvwxyz";
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t index = surface.mGetPixels()[size_t(y) * size_t(surface.mGetRowBytes()) + size_t(x)];
      if (names.count(index) == 0) names[index] = symbols[std::min(names.size(), symbols.size() - 1)];
      rows += names[index];
    }
    rows += '\n';
  }
  std::string legend;
  for (const auto& [index, name] : names) legend += std::string(1, name) + "=" + std::to_string(index) + " ";
  return legend + "\n" + rows;
}

TEST_F(tTextButtonTest, EachStateDrawsTheFrameAndLabelOfTheGoldenPicture) {
  // As high as a label makes a button.
  constexpr int32_t kWidth = 30, kGap = 2;
  const int32_t kHeight = gMeasureTextHeight(tString("OK"), tTextButton::kDefaultLabelStyleWord) + 2;
  tSurface surface(0, 0, 4 * (kWidth + kGap), kHeight, 4 * (kWidth + kGap), false, false);
  surface.mFillRect(255, nullptr, false, 0, 0);
  fStage.mSetStage(&fStage);  // drawing needs a stage; the buttons draw into the test's surface
  std::vector<tTextButton*> buttons;
  for (int32_t i = 0; i < 4; ++i) {
    tTextButton* button = mMake<tTextButton>("yes", i * (kWidth + kGap), 0);
    ASSERT_NE(button, nullptr);
    button->mSetTextAndFit(tString("OK"), false);
    button->mSetSize(kWidth, kHeight);
    button->mSetSurface(&surface);
    buttons.push_back(button);
  }
  // Normal, pressed (the mouse down on it), disabled, hilited.
  mMouse(kEvtLeftDown, kWidth + kGap + 5, 5);
  ASSERT_TRUE(buttons[1]->mHasState(tVisStateObject::kStatePressed));
  buttons[2]->mSetDisabled(true);
  buttons[3]->mSetHilited(true);
  EXPECT_EQ(gFrameRow(*buttons[0]), kFrameNormal);
  EXPECT_EQ(gFrameRow(*buttons[1]), kFramePressed);
  EXPECT_EQ(gFrameRow(*buttons[2]), kFrameDisabled);
  EXPECT_EQ(gFrameRow(*buttons[3]), kFrameHilite);
  const tRect all(0, 0, 4 * (kWidth + kGap), kHeight);
  for (tTextButton* button : buttons) button->mDraw(&all);

  const std::string actual = gPicture(surface, 4 * (kWidth + kGap), kHeight);
  const std::string golden = std::string(J8_TEST_DATA_DIR) + "/text_buttons.txt";
  std::ifstream in(golden);
  std::stringstream expected;
  expected << in.rdbuf();
  if (actual != expected.str()) {
    std::ofstream("text_buttons.actual.txt") << actual;
    ADD_FAILURE() << "the text buttons (written to text_buttons.actual.txt) differ from " << golden << ":\n" << actual;
  }
  mMouse(kEvtLeftUp, 0, 100);
}

TEST_F(tTextButtonTest, TheLabelSizesTheButtonAndStaysCentred) {
  tTextButton* yes = mMake<tTextButton>("yes", 10, 20);
  ASSERT_NE(yes, nullptr);
  const uint32_t style = yes->mGetLabelStyle().fStyleWord;
  EXPECT_EQ(style, tTextButton::kDefaultLabelStyleWord);
  const int32_t unknown = gMeasureTextWidth(tString("???"), style);
  const int32_t height = gMeasureTextHeight(tString("???"), style);
  ASSERT_GT(unknown, 0);
  // Made from its asset: the label's size plus 20 by plus 2, the label inset by 4.
  EXPECT_EQ(yes->mGetBounds(), tRect(10, 20, 10 + unknown + 20, 20 + height + 2));
  EXPECT_EQ(yes->mGetLabelRect(), tRect(4, -1, unknown + 16, height + 2));

  const tString longer("Cancel the game");
  const int32_t width = gMeasureTextWidth(longer, style);
  yes->mSetTextAndFit(longer, true);
  EXPECT_EQ(yes->mWidth(), width + 12);
  EXPECT_EQ(yes->mGetLabelRect().fLeft, 6);
  yes->mSetTextAndFit(tString("OK"), false);  // narrower: the width stays
  EXPECT_EQ(yes->mWidth(), width + 12);
  yes->mSetWidth(5);
  const int32_t ok = gMeasureTextWidth(tString("OK"), style);
  EXPECT_EQ(yes->mWidth(), ok + 10);
  EXPECT_EQ(yes->mGetLabelRect().fLeft, 5);
  EXPECT_EQ(yes->mGetLabelRect().fRight, 5 + ok);
  yes->mSetSize(60, 30);
  EXPECT_EQ(yes->mGetBounds(), tRect(10, 20, 70, 50));
  EXPECT_EQ(yes->mGetLabelRect().fLeft, (60 - ok) / 2);

  // Colour words inside the table only.
  uint32_t word = 0;
  EXPECT_TRUE(yes->mSetColor(0x40000007, 3, 2));
  EXPECT_TRUE(yes->mGetColor(3, 2, word));
  EXPECT_EQ(word, 0x40000007u);
  for (const auto& [row, column] : std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {0, 3}, {-1, 0}}) {
    EXPECT_FALSE(yes->mSetColor(1, row, column));
    EXPECT_FALSE(yes->mGetColor(row, column, word));
  }
  EXPECT_EQ(word, 0x40000007u);
}

}  // namespace
