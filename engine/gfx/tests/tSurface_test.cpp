/*
 * Checks tSurface's clipping, lines, frames, row order and errors by drawing into a small 8-bit
 * pixel buffer and reading single bytes back. The fixture supplies that buffer and a borrowed
 * surface over it, so its tests look at pixels directly through mAt and mCount. Counts after
 * clipping accumulate within a test, because the buffer is not cleared between draws. The error
 * test swaps process-wide hooks for memory and tag texts and puts them back before it compares
 * anything.
 */
#include "engine/gfx/tSurface.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/tImageObject.h"
#include "testsupport/tImageFixtures.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMessageBox.h"
#include "platform/tSystemMemory.h"

namespace {

class tSurfaceTest : public ::testing::Test {
 protected:
  // The surface is 30 pixels wide while its rows are 32 bytes apart, so columns 30 and 31 are
  // padding where a missed clip would show. fPixels must be declared before fSurface, which takes
  // its data pointer.
  tSurfaceTest() : fPixels(32 * 24, 0), fSurface(fPixels.data(), 0, 0, 30, 24, 32, false, false) {}
  uint8_t mAt(int32_t x, int32_t y) const { return fPixels[size_t(y) * 32 + size_t(x)]; }
  int32_t mCount(uint8_t colour) const {
    int32_t n = 0;
    for (uint8_t p : fPixels) n += p == colour ? 1 : 0;
    return n;
  }
  std::vector<uint8_t> fPixels;
  tSurface fSurface;
};

TEST_F(tSurfaceTest, SurfaceWithoutPixelsDrawsNothingAndRefusesToDrawItself) {
  tSurface empty;
  const std::vector<uint8_t> image = gMakeImage8({1}, 1, 1, kImageRaw);
  EXPECT_FALSE(empty.mDrawImage(gAsImage(image), 0, 0, nullptr));
  EXPECT_FALSE(empty.mFillRect(1, nullptr, false, 0, 0));
  EXPECT_FALSE(empty.mFillRectClipped(1, nullptr, nullptr, false, 0, 0));
  EXPECT_FALSE(empty.mDrawLine(1, 0, 0, 5, 5, 1, nullptr));
  EXPECT_THROW(empty.mDraw(nullptr), tJ8EngineErr);
}

// Refuses every new block; frees go to the system.
class tRefusingMemory : public tSystemMemory {
 public:
  // Returning null makes the surface constructor take its allocation failure path.
  void* mAllocate(size_t, bool) override { return nullptr; }
  void* mReallocate(void*, size_t) override { return nullptr; }
  // Blocks handed out before this object was installed may be freed while it is in place, so frees
  // must still reach the real memory.
  void mFree(void* block) override { fSystem.mFree(block); }
  int64_t mAvailablePhysicalBytes() override { return 0; }
  std::string mLastErrorText() override { return "refused"; }
  // Bound while the object is being built, before the test installs it, so it refers to the memory
  // in use until then.
  tSystemMemory& fSystem = gSystemMemory();
};

TEST(tSurfaceErrors, CarryTheTextsOfTheirTags) {
  gSetTagTextSource([](const char* tag) { return tString("text of ") + tag; });
  tSurface empty;
  std::string invalid;
  try {
    empty.mDraw(nullptr);
  } catch (const tJ8EngineErr& error) {
    invalid = error.what();
    EXPECT_EQ(error.mGetCode(), 1);
  }
  tRefusingMemory refusing;
  gSetSystemMemory(&refusing);
  std::string alloc;
  try {
    tSurface surface(0, 0, 8, 8, 8, false, false);
  } catch (const tJ8EngineErr& error) {
    alloc = error.what();
  }
  gSetSystemMemory(nullptr);
  gSetTagTextSource(nullptr);
  EXPECT_EQ(invalid, "text of tJ8Error_J8SURFACE_InvalidBits");
  EXPECT_EQ(alloc, "text of tJ8Error_J8SURFACE_Alloc");
}

TEST_F(tSurfaceTest, ImagesAreCutToTheClip) {
  const std::vector<uint8_t> image = gMakeImage8(std::vector<uint8_t>(16, 9), 4, 4, kImageRLE, 2, 2);
  EXPECT_FALSE(fSurface.mDrawImage(gAsImage(image), 40, 40, nullptr));
  EXPECT_EQ(0, mCount(9));
  EXPECT_TRUE(fSurface.mDrawImage(gAsImage(image), 1, 1, nullptr));  // top-left at (-1, -1)
  // The 4 by 4 image loses one row and one column at the top left, which leaves 3 * 3 = 9 pixels.
  EXPECT_EQ(9, mCount(9));
  const tRect clip(10, 10, 12, 11);
  EXPECT_TRUE(fSurface.mDrawImage(gAsImage(image), 11, 11, &clip));
  // The image covers columns and rows 9 to 12, but the clip lets through only columns 10 and 11 of
  // row 10: 9 + 2 = 11.
  EXPECT_EQ(11, mCount(9));
  EXPECT_EQ(9, mAt(11, 10));
  // The origin offset translates stage coordinates.
  fSurface.mSetOrigin(100, 0);
  // 122 less the surface origin 100 and the image origin 2 gives column 20; 22 less 2 gives row
  // 20.
  EXPECT_TRUE(fSurface.mDrawImage(gAsImage(image), 122, 22, nullptr));
  EXPECT_EQ(9, mAt(20, 20));
}

TEST_F(tSurfaceTest, ThickLinesGrowDownOrRight) {
  EXPECT_TRUE(fSurface.mDrawLine(3, 10, 10, 20, 10, 3, nullptr));
  for (int32_t y : {10, 11, 12}) EXPECT_EQ(3, mAt(15, y));
  EXPECT_EQ(0, mAt(15, 13));
  // Both end points are drawn: columns 10 to 20 are 11 pixels, times 3 rows.
  EXPECT_EQ(33, mCount(3));
  EXPECT_TRUE(fSurface.mDrawLine(4, 5, 0, 5, 10, 3, nullptr));
  for (int32_t x : {5, 6, 7}) EXPECT_EQ(4, mAt(x, 3));
  EXPECT_EQ(0, mAt(8, 3));
  EXPECT_FALSE(fSurface.mDrawLine(4, 0, 0, 9, 9, 0, nullptr));
  EXPECT_TRUE(fSurface.mDrawLine(6, 0, 0, 9, 9, 1, nullptr));
  EXPECT_EQ(6, mAt(9, 9));
}

TEST_F(tSurfaceTest, FilledFrameLiesOnTheExclusiveEdges) {
  const tRect rect(0, 0, 10, 10);
  EXPECT_TRUE(fSurface.mFillRect(1, &rect, true, 1, 2));
  EXPECT_EQ(1, mAt(5, 5));
  EXPECT_EQ(2, mAt(5, 10));
  EXPECT_EQ(2, mAt(10, 5));
  EXPECT_EQ(2, mAt(10, 10));
  EXPECT_EQ(0, mAt(11, 5));
  // The clipped fill keeps its frame inside the rectangle and under the extra clip.
  const tRect area(12, 0, 20, 8), clip(12, 0, 16, 8);
  EXPECT_TRUE(fSurface.mFillRectClipped(5, &area, &clip, true, 1, 6));
  EXPECT_EQ(6, mAt(12, 4));
  EXPECT_EQ(5, mAt(13, 4));
  EXPECT_EQ(0, mAt(16, 4));
  EXPECT_EQ(6, mAt(14, 7));
}

TEST_F(tSurfaceTest, BottomUpRowsAndOwnedPixels) {
  tSurface owned(0, 0, 5, 3, 8, false, true);
  ASSERT_NE(nullptr, owned.mGetPixels());
  EXPECT_TRUE(owned.mOwnsPixels());
  const tRect top(0, 0, 5, 1);
  owned.mFillRect(7, &top, false, 0, 0);
  // With 3 rows of 8 bytes, row 0 starts at byte (3 - 1) * 8 = 16.
  EXPECT_EQ(7, owned.mGetPixels()[2 * 8]);  // row 0 is stored last
  EXPECT_EQ(0, owned.mGetPixels()[0]);
}

TEST_F(tSurfaceTest, ImageObjectCopiesOnlyTheVisibleRegion) {
  class tCheckers : public tImageObject {
   public:
    int32_t mGetWidth() const override { return 6; }
    int32_t mGetHeight() const override { return 6; }
    int32_t mGetDepth() const override { return 8; }
    void mCopyRegion(const tRect& region, uint8_t* row, intptr_t step) const override {
      fRegion = region;
      for (int32_t y = region.fTop; y < region.fBottom; ++y, row += step)
        for (int32_t x = region.fLeft; x < region.fRight; ++x) row[x - region.fLeft] = uint8_t(10 + y * 6 + x);
    }
    mutable tRect fRegion;
  } image;
  EXPECT_TRUE(fSurface.mDrawImageObject(image, 27, -2, nullptr));
  // The object would cover columns 27 to 32 and rows -2 to 3, so 30 - 27 = 3 columns remain and
  // the first 2 rows are cut.
  EXPECT_EQ(tRect(0, 2, 3, 6), image.fRegion);
  EXPECT_EQ(10 + 2 * 6 + 0, mAt(27, 0));
  EXPECT_EQ(0, mAt(30, 0));  // column 30 is outside the 30-pixel surface
}

}  // namespace
