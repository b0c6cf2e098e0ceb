// Drag bars and gauges: the reading order of the bounds, the fill of each value, the thumb's
// place and drag, clicks on the track and unbinding.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/tSurface.h"
#include "engine/ui/tDragBar.h"
#include "engine/ui/tToolkitEvents.h"
#include "engine/ui/tests/tToolkitFixture.h"

namespace {

// The sizes give the tests their arithmetic: a track of 100 pixels on the bars and 200 pixels of
// fill on the gauges. The connected controls all follow the one value tBarTest.fLevel, while loose
// has no connection and gets no range from it.
constexpr const char* kBarCast = R"(
file ui
palette gamePalette cube
sprite knob rect 8 8 41 13
sprite fillH rect 200 10 62 13
sprite fillV rect 10 200 62 13
slider hbar 100 4 class=DragBar thumb=knob connection=tBarTest.fLevel
slider vbar 4 100 class=DragBar thumb=knob connection=tBarTest.fLevel
slider loose 100 4 class=DragBar thumb=knob
pushbutton gaugeH class=Gauge normal=fillH target=tBarTest.fLevel
pushbutton gaugeV class=Gauge normal=fillV target=tBarTest.fLevel
)";

// The two names registered here are the ones the cast joins as tBarTest.fLevel. As a member of the
// fixture, this is constructed before SetUp loads the cast.
struct tBarTest {
  tMinMaxFloat fLevel;
  tConnector fConnector;
  tBarTest() {
    fLevel.mSetRange(0.0f, 10.0f);
    fLevel.mSet(5.0f);
    fConnector.mAddMember(&fLevel, "fLevel");
    gRegisterConnectable(&fConnector, "tBarTest");
  }
};

class tDragBarTest : public tToolkitTest {
 protected:
  void SetUp() override {
    tToolkitTest::SetUp();
    mLoad(kBarCast);
    fStage.mSetStage(&fStage);
  }
  // The application events of kind 22 waiting in the queue, the clicks delivered on the way.
  int mChangedEvents() {
    int changed = 0;
    // Handling a click can post a set event, which lands behind the events already drained, so a
    // second round is needed to count it.
    for (int round = 0; round < 2; ++round)
      for (tEvtRecord& event : mDrain()) {
        if (tControlEvent::mIs(event))
          static_cast<tObjBase*>(tControlEvent::mFrom(event).fControl)->mHandleEvent(event);
        if (tDragBarSetEvent::mIs(event)) ++changed;
      }
    return changed;
  }
  tBarTest fValues;
};

TEST_F(tDragBarTest, TheGaugeTakesTheMinimumBeforeTheMaximum) {
  fValues.fLevel.mSetRange(10.0f, 100.0f);
  fValues.fLevel.mSet(50.0f);
  auto* gauge = mMake<tGauge>("gaugeH");
  ASSERT_NE(gauge, nullptr);
  // The first read lowers the minimum to the old maximum 0.
  EXPECT_EQ(gauge->mGetMinimum(), 0.0f);
  EXPECT_EQ(gauge->mGetMaximum(), 100.0f);
  EXPECT_EQ(gauge->mGetFloatValue(), 50.0f);
  // The gauge now holds the maximum 100, so on this second read the minimum 10 fits below it.
  fValues.fLevel.mNotify(kNotifyChanged);
  EXPECT_EQ(gauge->mGetMinimum(), 10.0f);
}

TEST_F(tDragBarTest, TheGaugeFillsInProportion) {
  auto* across = mMake<tGauge>("gaugeH", 0, 0);
  auto* up = mMake<tGauge>("gaugeV", 0, 0);
  ASSERT_TRUE(across != nullptr && up != nullptr);
  EXPECT_TRUE(across->mIsHorizontal());
  EXPECT_FALSE(up->mIsHorizontal());
  EXPECT_EQ(across->mGetLength(), 200);
  struct tCase {
    float minimum, maximum, value;
    int32_t filled;  // pixels along the fill direction
  };
  // The fill is 200 * (value - minimum) / (maximum - minimum): 0 in -50..50 gives 100. The empty
  // range 40..40 would divide by zero and has to give 0.
  const tCase cases[] = {{0, 100, 25, 50}, {0, 100, 100, 200}, {0, 100, 0, 0}, {40, 40, 40, 0}, {-50, 50, 0, 100}};
  for (const tCase& c : cases) {
    fValues.fLevel.mSetRange(-1000.0f, 1000.0f);
    fValues.fLevel.mSetRange(c.minimum, c.maximum);
    fValues.fLevel.mSet(c.value);
    // When a new minimum lies above the maximum a gauge still holds, the first notification only
    // brings in the maximum and the second the minimum.
    fValues.fLevel.mNotify(kNotifyChanged);
    fValues.fLevel.mNotify(kNotifyChanged);
    const tRect fillAcross = across->mFillRect(), fillUp = up->mFillRect();
    EXPECT_EQ(fillAcross, tRect(0, 0, c.filled, 10)) << c.value;
    // The vertical gauge fills from the bottom up: 50 filled pixels run from 150 to 200.
    EXPECT_EQ(fillUp, tRect(0, 200 - c.filled, 10, 200)) << c.value;
  }
  // Drawn: the sprite shows only over the filled part.
  tSurface surface(0, 0, 220, 12, 220, false, false);
  surface.mFillRect(255, nullptr, false, 0, 0);
  fValues.fLevel.mSetRange(0.0f, 100.0f);
  fValues.fLevel.mSet(25.0f);
  across->mSetSurface(&surface);
  const tRect all(0, 0, 220, 12);
  across->mDraw(&all);
  EXPECT_NE(surface.mGetPixels()[5 * 220 + 49], 255);
  // The right edge is exclusive, so column 49 is the last one filled. The last case left 100
  // pixels filled, so an untouched column 50 also shows that the gauge took the new range and
  // value.
  EXPECT_EQ(surface.mGetPixels()[5 * 220 + 50], 255);
}

TEST_F(tDragBarTest, TheThumbSitsAtTheValueAndDraggingSetsIt) {
  auto* bar = mMake<tDragBar>("hbar", 0, 0);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->mGetThumb(), nullptr);
  EXPECT_TRUE(bar->mIsHorizontal());
  EXPECT_EQ(bar->mGetThumb()->mGetX(), 50);
  struct tCase {
    float value;
    int32_t x;
  };
  // The thumb's left edge runs over the whole track, 0 to 100, without taking off the thumb's
  // width. Values outside the range stop at the ends. The last case leaves the thumb at 100, where
  // the drag below picks it up.
  for (const tCase& c : {tCase{0, 0}, tCase{10, 100}, tCase{2.5f, 25}, tCase{-3, 0}, tCase{20, 100}}) {
    fValues.fLevel.mSetUnclamped(c.value);
    EXPECT_EQ(bar->mGetThumb()->mGetX(), c.x) << c.value;
  }
  // Dragged from 100 to 73: 7.3, with one event at the end.
  mMouse(kEvtLeftDown, 102, 2);
  // The press at 102 held the thumb 2 pixels from its left edge, so the edge goes to 75 - 2 = 73,
  // which is 7.3 in 0..10. The value follows before the button is released.
  mMouse(kEvtMouseMove, 75, 2);
  EXPECT_FLOAT_EQ(fValues.fLevel.mGet(), 7.3f);
  mMouse(kEvtLeftUp, 75, 2);
  EXPECT_EQ(mChangedEvents(), 1);
  EXPECT_FLOAT_EQ(bar->mGetFloatValue(), 7.3f);

  auto* vertical = mMake<tDragBar>("vbar", 200, 0);
  ASSERT_NE(vertical, nullptr);
  EXPECT_FALSE(vertical->mIsHorizontal());
  // The top of the track is the maximum.
  const int32_t y = vertical->mGetThumb()->mGetY();
  mMouse(kEvtLeftDown, 202, y + 2);
  // Far above the track, the thumb has to stop at 0 and the value at 10.
  mMouse(kEvtMouseMove, 202, y - 500);
  mMouse(kEvtLeftUp, 202, y - 500);
  EXPECT_EQ(vertical->mGetThumb()->mGetY(), 0);
  EXPECT_EQ(fValues.fLevel.mGet(), 10.0f);
  EXPECT_EQ(mChangedEvents(), 1);
}

TEST_F(tDragBarTest, AClickOnTheTrackSetsTheValueThere) {
  auto* bar = mMake<tDragBar>("hbar", 0, 0);
  ASSERT_NE(bar, nullptr);
  // The thumb's left edge goes to the click itself: 20 of 100 pixels is 2 in 0..10.
  bar->mOnTargetedEvent(20, 2);
  EXPECT_FLOAT_EQ(fValues.fLevel.mGet(), 2.0f);
  EXPECT_EQ(bar->mGetThumb()->mGetX(), 20);
  EXPECT_EQ(mChangedEvents(), 1);
}

TEST_F(tDragBarTest, UnbindingKeepsTheMinimumAndAnEmptyRangePinsTheThumb) {
  struct tCase {
    float minimum;
    float afterwards;
  };
  for (const tCase& c : {tCase{0, 0}, tCase{5, 5}}) {
    fValues.fLevel.mSetRange(c.minimum, 10.0f);
    fValues.fLevel.mSet(8.0f);
    auto* bar = mMake<tDragBar>("hbar", 0, 0);
    ASSERT_NE(bar, nullptr);
    // A minimum of 5 is above the new bar's maximum of 0 on the first read, so it takes this
    // second one to arrive.
    fValues.fLevel.mNotify(kNotifyChanged);
    // Detaching pulls the maximum and the value down to the minimum: 8 in 5..10 becomes 5 in 5..5.
    fValues.fLevel.mDetach(bar);
    EXPECT_TRUE(bar->mIsDisabled());
    EXPECT_EQ(bar->mGetFloatValue(), c.afterwards);
    EXPECT_EQ(bar->mGetMaximum(), c.afterwards);
    EXPECT_FALSE(bar->mThumbCanMove());
    const tRect pinned = bar->mGetThumb()->mGetDragBounds();
    EXPECT_EQ(pinned.fLeft, pinned.fRight);
  }
  // An unbound bar keeps zeros and a click gives its minimum.
  auto* loose = mMake<tDragBar>("loose", 0, 50);
  ASSERT_NE(loose, nullptr);
  loose->mOnTargetedEvent(60, 52);
  EXPECT_EQ(loose->mGetFloatValue(), 0.0f);
}

}  // namespace
