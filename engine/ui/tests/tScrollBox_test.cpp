// Scroll boxes: the ranges that follow the contents, the clamps of the offset, the properties
// scripts scroll with and the sliders bound to the ranges.
#include <gtest/gtest.h>

#include "engine/ui/tScrollBox.h"
#include "engine/ui/tSlider.h"
#include "engine/ui/tests/tToolkitFixture.h"

namespace {

// Drives one scroll box in three ways, by its script properties, by direct calls and by a slider,
// and checks that offset, ranges and contents agree after each. Offsets are zero or negative,
// since they place the contents, while the ranges and properties count the same distance upwards
// from zero. The slider is tied to the horizontal range by its connection, so a change on either
// side must reach the other.
constexpr const char* kScrollCast = R"(
file ui
palette gamePalette cube
sprite picture rect 200 300 62 13
sprite narrow rect 60 300 62 13
sprite knob rect 8 8 41 13
scrollbox box 100 100 content=picture
scrollbox thin 100 100 content=narrow
slider across 100 4 thumb=knob connection=box.horizontal
)";

class tScrollBoxTest : public tToolkitTest {
 protected:
  void SetUp() override {
    tToolkitTest::SetUp();
    mLoad(kScrollCast);
    fStage.mSetStage(&fStage);
  }
};

TEST_F(tScrollBoxTest, TheRangesFollowTheContents) {
  auto* box = mMake<tScrollBox>("box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->mGetScroll().fContentWidth, 200);
  EXPECT_EQ(box->mGetScroll().fContentHeight, 300);
  // A maximum is the contents less the view: 200 - 100 across and 300 - 100 down. The page is the
  // view's own width.
  EXPECT_EQ(box->mGetHorizontal().mGetMaximum(), 100);
  EXPECT_EQ(box->mGetVertical().mGetMaximum(), 200);
  EXPECT_EQ(box->mGetHorizontal().mGetPageSize(), 100);
  struct tCase {
    const char* property;
    int32_t set, offsetX, offsetY;
  };
  // The cases share one box, so their order matters: the axis not set keeps its offset, as -100
  // stays through both scrolly steps after 150 was clamped to 100.
  const tCase cases[] = {{"scrollx", 40, -40, 0},  {"scrollx", 150, -100, 0}, {"scrolly", 120, -100, -120},
                         {"scrolly", -5, -100, 0}, {"scrollx", 0, 0, 0},      {"scrolly", 999, 0, -200}};
  for (const tCase& c : cases) {
    EXPECT_TRUE(box->mSetIntProperty(tString(c.property), c.set));
    EXPECT_EQ(box->mGetScroll().fOffsetX, c.offsetX) << c.property << " " << c.set;
    EXPECT_EQ(box->mGetScroll().fOffsetY, c.offsetY) << c.property << " " << c.set;
    int32_t read = 0;
    EXPECT_TRUE(box->mGetIntProperty(tString(c.property), read));
    EXPECT_EQ(box->mGetHorizontal().mGet(), -c.offsetX);
    EXPECT_EQ(box->mGetVertical().mGet(), -c.offsetY);
    // The contents moved with the offset.
    EXPECT_EQ(box->mGetFirstChild()->mGetX(), c.offsetX);
  }
  // A positive step moves the view right and so lowers the offset, here from 0 to -30.
  box->mScrollBy(30, 0);
  EXPECT_EQ(box->mGetScroll().fOffsetX, -30);
  EXPECT_EQ(box->mGetPropertyType(tString("scrollz")), 0);
}

TEST_F(tScrollBoxTest, NarrowContentsDoNotScroll) {
  auto* box = mMake<tScrollBox>("thin");
  ASSERT_NE(box, nullptr);
  // 60 wide contents in a 100 wide view would give -40, so the maximum is held at 0 and the scroll
  // below has nowhere to go.
  EXPECT_EQ(box->mGetHorizontal().mGetMaximum(), 0);
  box->mScrollTo(-50, 0);
  EXPECT_EQ(box->mGetScroll().fOffsetX, 0);
}

TEST_F(tScrollBoxTest, ASliderOnARangeScrollsTheBox) {
  auto* box = mMake<tScrollBox>("box");
  ASSERT_NE(box, nullptr);
  auto* slider = mMake<tSlider>("across", 0, 120);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->mGetMaximum(), 100);
  slider->mSetValue(60);
  EXPECT_EQ(box->mGetScroll().fOffsetX, -60);
  box->mScrollTo(-20, 0);
  EXPECT_EQ(slider->mGetValue(), 20);
  // A click beside the thumb pages by the view: right, then left of it.
  slider->mOnTargetedEvent(90, 122);
  EXPECT_EQ(box->mGetScroll().fOffsetX, -100);
  slider->mOnTargetedEvent(5, 122);
  EXPECT_EQ(box->mGetScroll().fOffsetX, 0);
}

}  // namespace
