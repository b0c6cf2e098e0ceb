// Navigator boxes: the frame over the visible part of a scroll box and the scroll its drag gives.
#include <gtest/gtest.h>

#include <utility>

#include "engine/gfx/tSurface.h"
#include "engine/ui/tNavigatorBox.h"
#include "engine/ui/tScrollBox.h"
#include "engine/ui/tests/tToolkitFixture.h"

namespace {

// Checks both directions between a 50 x 50 overview and a 100 x 100 scroll box over 200 x 300
// contents. Scrolling the box must place the overview's frame, scaled by 50/200 across and 50/300
// down, and moving the frame must scroll the box by the reverse scale. A second navigator takes
// its frame from a sprite with a hot spot, and that picture is read back pixel by pixel from a
// surface.
constexpr const char* kNavigatorCast = R"(
file ui
palette gamePalette cube
sprite picture rect 200 300 62 13
scrollbox box 100 100 content=picture
navigator overview 50 50 connection=box.box
sprite frame rect 10 8 40 40 4 3
navigator framed 50 50 connection=box.box frame=frame
)";

class tNavigatorBoxTest : public tToolkitTest {
 protected:
  void SetUp() override {
    tToolkitTest::SetUp();
    mLoad(kNavigatorCast);
    fStage.mSetStage(&fStage);
  }
};

TEST_F(tNavigatorBoxTest, TheFrameShowsTheVisiblePartAndDraggingItScrolls) {
  auto* box = mMake<tScrollBox>("box");
  auto* navigator = mMake<tNavigatorBox>("overview", 300, 0);
  ASSERT_TRUE(box != nullptr && navigator != nullptr);
  struct tCase {
    int32_t x, y;
    tRect frame;
  };
  // Rounded to the nearest: 300 high contents over 50 pixels, 200 wide over 50.
  const tCase cases[] = {
      {0, 0, tRect(300, 0, 325, 17)}, {-40, -120, tRect(310, 20, 335, 37)}, {-100, -200, tRect(325, 33, 350, 50)}};
  for (const tCase& c : cases) {
    // For -40,-120 the left edge is 300 + 40 x 50 / 200 = 310 and the bottom edge is 220 x 50 /
    // 300 = 36.67, so 37.
    box->mScrollTo(c.x, c.y);
    EXPECT_EQ(navigator->mGetFrame()->mGetBounds(), c.frame) << c.x << "," << c.y;
  }
  navigator->mGetFrame()->mMoveTo(320, 10);
  // The frame stands 20 right and 10 down in the overview: 20 x 200 / 50 = 80 and 10 x 300 / 50 =
  // 60, negated as offsets.
  navigator->mScrollToFrame();
  EXPECT_EQ(box->mGetScroll().fOffsetX, -80);
  EXPECT_EQ(box->mGetScroll().fOffsetY, -60);
  // Dragged by the mouse, the frame stays inside the overview.
  const tRect before = navigator->mGetFrame()->mGetBounds();
  // The press lands 2 pixels inside the frame's corner, so that it takes hold of the frame and not
  // the overview around it.
  mMouse(kEvtLeftDown, before.fLeft + 2, before.fTop + 2);
  mMouse(kEvtMouseMove, before.fLeft + 500, before.fTop + 500);
  mMouse(kEvtLeftUp, before.fLeft + 500, before.fTop + 500);
  EXPECT_EQ(navigator->mGetFrame()->mGetBounds().fRight, 350);
  EXPECT_EQ(box->mGetScroll().fOffsetX, -100);
  EXPECT_EQ(box->mGetScroll().fOffsetY, -198);  // the frame's top at 33 of 50: 300 x 33 / 50
}

TEST_F(tNavigatorBoxTest, AFrameSpritesHotSpotMovesTheFrameOnceAndItsPictureStandsAtTheBoundsCorner) {
  mMake<tScrollBox>("box");
  auto* navigator = mMake<tNavigatorBox>("framed", 300, 0);
  ASSERT_NE(navigator, nullptr);
  tObjBase* frame = navigator->mGetFrame();
  ASSERT_NE(frame->mGetSprite(), nullptr);
  tSurface surface(0, 0, 400, 100, 400, false, false);
  surface.mFillRect(0, nullptr, false, 0, 0);
  navigator->mSetSurface(&surface);
  frame->mSetSurface(&surface);
  for (const auto& [x, y] : {std::pair{300, 0}, std::pair{320, 20}}) {
    frame->mMoveTo(x, y);
    // The two places overlap, so pixels left from the first pass could pass for the second
    // picture.
    surface.mFillRect(0, nullptr, false, 0, 0);
    const tRect clip(0, 0, 400, 100);
    frame->mDraw(&clip);
    const tRect& b = frame->mGetBounds();
    const auto at = [&](int32_t px, int32_t py) { return surface.mGetPixels()[size_t(py) * 400 + size_t(px)]; };
    EXPECT_EQ(at(b.fLeft, b.fTop), 40) << x << "," << y;
    // The picture is 10 x 8, so this is its last pixel and the next check is just past it; a hot
    // spot applied twice would shift one of them.
    EXPECT_EQ(at(b.fLeft + 9, b.fTop + 7), 40) << x << "," << y;
    EXPECT_EQ(at(b.fLeft + 10, b.fTop + 8), 0) << x << "," << y;
    // At column 0 the index of the pixel to the left would fall outside the row.
    if (b.fLeft > 0) {
      EXPECT_EQ(at(b.fLeft - 1, b.fTop), 0) << x << "," << y;
    }
  }
}

}  // namespace
