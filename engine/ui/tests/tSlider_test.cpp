// Sliders: the thumb at the value's place, the snap after a drag, track clicks, the order of
// the bounds and what unbinding leaves.
#include <gtest/gtest.h>

#include "engine/ui/tSlider.h"
#include "engine/ui/tests/tToolkitFixture.h"

namespace {

// The longer side sets the direction: 100 by 4 lies flat, 4 by 100 stands. The first two share one
// value, so a change through either shows in both.
constexpr const char* kSliderCast = R"(
file ui
palette gamePalette cube
sprite knob rect 8 8 41 13
slider across 100 4 thumb=knob connection=tSliderTest.fLevel
slider down 4 100 thumb=knob connection=tSliderTest.fLevel
slider loose 100 4 thumb=knob
)";

// Built as a fixture member, so the name is registered before SetUp loads the cast and before a
// slider is made.
struct tSliderValues {
  tMinMaxInt fLevel{0, 10, 5};
  tConnector fConnector;
  tSliderValues() {
    fConnector.mAddMember(&fLevel, "fLevel");
    gRegisterConnectable(&fConnector, "tSliderTest");
  }
};

class tSliderTest : public tToolkitTest {
 protected:
  void SetUp() override {
    tToolkitTest::SetUp();
    mLoad(kSliderCast);
    fStage.mSetStage(&fStage);
  }
  tSliderValues fValues;
};

TEST_F(tSliderTest, TheThumbSitsAtTheValueAndSnapsAfterADrag) {
  auto* slider = mMake<tSlider>("across");
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(slider->mGetThumb(), nullptr);
  EXPECT_TRUE(slider->mIsHorizontal());
  EXPECT_EQ(slider->mGetThumb()->mGetX(), 50);
  struct tCase {
    int32_t value, x;
  };
  // Thumb x is value * 100 / 10: the full 100 of the track, without taking off the thumb's 8
  // pixels. Each value differs from the one before, so the thumb has to move every time.
  for (const tCase& c : {tCase{0, 0}, tCase{10, 100}, tCase{3, 30}, tCase{7, 70}}) {
    fValues.fLevel.mSet(c.value);
    EXPECT_EQ(slider->mGetThumb()->mGetX(), c.x) << c.value;
  }
  fValues.fLevel.mSet(5);
  // The press lands 2 pixels into the thumb at 50, and the drag keeps that offset: 75 - 2 = 73,
  // nearest to value 7, whose place is 70.
  mMouse(kEvtLeftDown, 52, 2);
  mMouse(kEvtMouseMove, 75, 2);  // the thumb to 73
  mMouse(kEvtLeftUp, 75, 2);
  EXPECT_EQ(fValues.fLevel.mGet(), 7);
  EXPECT_EQ(slider->mGetValue(), 7);
  EXPECT_EQ(slider->mGetThumb()->mGetX(), 70);

  auto* down = mMake<tSlider>("down", 200, 0);
  ASSERT_NE(down, nullptr);
  EXPECT_FALSE(down->mIsHorizontal());
  EXPECT_EQ(down->mGetThumb()->mGetY(), 70);  // the top is the minimum
  down->mOnTargetedEvent(202, 500);           // kept on the track
  EXPECT_EQ(fValues.fLevel.mGet(), 10);
  EXPECT_EQ(down->mGetThumb()->mGetY(), 100);
}

TEST_F(tSliderTest, ANewMaximumBelowTheValueMovesOnlyTheSlider) {
  auto* slider = mMake<tSlider>("across");
  ASSERT_NE(slider, nullptr);
  // The slider clamps its own copy to 3, now the end of the track, hence x 100. The bound value
  // keeps 5 until mSetValue writes through.
  slider->mSetMax(3);
  EXPECT_EQ(slider->mGetValue(), 3);
  EXPECT_EQ(fValues.fLevel.mGet(), 5);
  EXPECT_EQ(slider->mGetThumb()->mGetX(), 100);
  slider->mSetValue(1);
  EXPECT_EQ(fValues.fLevel.mGet(), 1);
}

TEST_F(tSliderTest, UnbindingEmptiesTheRangeAndPinsTheThumb) {
  auto* slider = mMake<tSlider>("across");
  ASSERT_NE(slider, nullptr);
  fValues.fLevel.mDetach(slider);
  EXPECT_TRUE(slider->mIsDisabled());
  EXPECT_EQ(slider->mGetValue(), 0);
  EXPECT_EQ(slider->mGetMaximum(), 0);
  // With minimum and maximum both 0, the drag bounds have no width.
  const tRect pinned = slider->mGetThumb()->mGetDragBounds();
  EXPECT_EQ(pinned.fLeft, pinned.fRight);
  // Unbound from the start: zeros, and a click sets nothing.
  auto* loose = mMake<tSlider>("loose", 0, 50);
  ASSERT_NE(loose, nullptr);
  loose->mOnTargetedEvent(60, 52);
  EXPECT_EQ(loose->mGetValue(), 0);
}

}  // namespace
