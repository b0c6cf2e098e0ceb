/*
 * Checks the run-length encoders against exact bytes, then the drawing, hit-testing and validation
 * that read such images, and finally the fill, block-allocation and rectangle-list helpers. The
 * encoder tests fix the format by hand-written codes; the drawing test instead compares a
 * run-length image with its raw twin under pseudo-random clips. Images are built by the shared
 * fixtures and drawn into plain byte vectors, so a wrong pixel shows up as a vector mismatch.
 */
#include "engine/gfx/tEngineImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/gfx/tRectList.h"
#include "testsupport/tImageFixtures.h"

namespace {

// The codes of a one-row image (the row table's single entry is 0 and is checked too).
std::vector<uint8_t> gEncodeRow(const std::vector<uint8_t>& row, bool literalOnly) {
  std::vector<uint8_t> out(gRLE8Capacity(int32_t(row.size()), 1));
  const size_t size = gEncodeRLE8(out.data(), out.size(), row.data(), int32_t(row.size()), 1, literalOnly, nullptr);
  EXPECT_GE(size, 4u);
  // The row table entry is four bytes wide, and or-ing them together is zero only if each of them
  // is zero. The codes proper start after it.
  EXPECT_EQ(0, out[0] | out[1] | out[2] | out[3]);
  return std::vector<uint8_t>(out.begin() + 4, out.begin() + ptrdiff_t(size));
}

struct tRowCase {
  const char* fName;
  std::vector<uint8_t> fRow;
  bool fLiteralOnly;
  std::vector<uint8_t> fCodes;
};

TEST(tEngineImageTest, EncodesRowsToTheGoldenBytes) {
  // The top two bits of a code choose the kind and the low six hold the count: 0x00 literal, 0x40
  // repeat, 0xC0 transparent. The count stops at 63, so 64 equal pixels become 0x7F (repeat 63)
  // and 0x41 (repeat 1), each followed by the value 5. A pair between literals stays literal,
  // since {1, 2, 2, 3} takes five bytes that way, while three equal pixels earn a repeat.
  const std::vector<tRowCase> cases = {
      {"64 equal opaque", std::vector<uint8_t>(64, 5), false, {0x7F, 0x05, 0x41, 0x05}},
      {"all transparent", {0, 0, 0}, false, {0xC3}},
      {"repeat before transparency", {7, 0, 7}, false, {0x41, 0x07, 0xC1, 0x01, 0x07}},
      {"pair inside a literal", {1, 2, 2, 3}, false, {0x04, 0x01, 0x02, 0x02, 0x03}},
      {"literal then repeat", {1, 2, 2, 2}, false, {0x01, 0x01, 0x43, 0x02}},
      {"literal only", {5, 5, 5}, true, {0x03, 0x05, 0x05, 0x05}},
      {"literal only keeps transparent runs", {5, 0, 0, 0, 5}, true, {0x01, 0x05, 0xC3, 0x01, 0x05}},
  };
  for (const tRowCase& c : cases) EXPECT_EQ(c.fCodes, gEncodeRow(c.fRow, c.fLiteralOnly)) << c.fName;
}

TEST(tEngineImageTest, RowTableOffsetsAndColourCount) {
  const std::vector<uint8_t> pixels = {0, 0, 3, 3, 3, 3, 9, 9};  // rows {0,0,3,3} and {3,3,9,9}
  std::vector<uint8_t> out(gRLE8Capacity(4, 2));
  int32_t colours = 1;
  const size_t size = gEncodeRLE8(out.data(), out.size(), pixels.data(), 4, 2, false, &colours);
  EXPECT_EQ(3, colours);
  // Two little-endian row offsets come first, counted from the end of the table. Row 0 takes three
  // bytes (C2 42 03: two transparent, two of value 3), so row 1 starts at offset 3.
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 3, 0, 0, 0, 0xC2, 0x42, 0x03, 0x02, 0x03, 0x03, 0x42, 0x09};
  EXPECT_EQ(expected, std::vector<uint8_t>(out.begin(), out.begin() + ptrdiff_t(size)));
  // The colour count is also an input: starting at 1 it comes back as 3 (values 0, 3 and 9),
  // starting at 0 it is left alone.
  int32_t none = 0;
  gEncodeRLE8(out.data(), out.size(), pixels.data(), 4, 2, false, &none);
  EXPECT_EQ(0, none);
}

TEST(tEngineImageTest, SixteenBitCodesUseWordsAndTopBitTransparency) {
  // Three equal words give the repeat 0x4003. 0x8000 and 0x8001 differ but both have the top bit
  // set, so they merge into the transparent run 0xC002 and their values are not stored.
  const std::vector<uint16_t> row = {0x1234, 0x1234, 0x1234, 0x8000, 0x8001, 0x0042};
  std::vector<uint8_t> out(gRLE16Capacity(6, 1));
  const size_t size = gEncodeRLE16(out.data(), out.size(), row.data(), 6, 1, false, nullptr);
  std::vector<uint16_t> words((size - 4) / 2);
  std::memcpy(words.data(), out.data() + 4, size - 4);
  EXPECT_EQ((std::vector<uint16_t>{0x4003, 0x1234, 0xC002, 0x0001, 0x0042}), words);
}

TEST(tEngineImageTest, EncoderRefusesTooSmallARoom) {
  const std::vector<uint8_t> row = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<uint8_t> out(8, 0xEE);
  EXPECT_EQ(0u, gEncodeRLE8(out.data(), 8, row.data(), 8, 1, false, nullptr));
  // Exactly enough room: 4 bytes of row table, 1 literal code and 8 pixels make 13.
  std::vector<uint8_t> exact(13);
  EXPECT_EQ(13u, gEncodeRLE8(exact.data(), 13, row.data(), 8, 1, false, nullptr));
}

// Drawing a run-length image under every clip gives what drawing its raw pixels gives.
TEST(tEngineImageTest, RunLengthDrawingMatchesRawUnderClips) {
  // A fixed seed and a hand-written generator repeat the same pixels and clips on each run, so the
  // trial number in a failure message is enough to reproduce it.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  const int32_t width = 150, height = 9;
  std::vector<uint8_t> pixels(size_t(width) * height);
  // About three pixels in ten are transparent and three share the value 40, which mixes short runs
  // of each kind with literals.
  for (uint8_t& p : pixels) {
    const uint32_t r = next() % 10;
    p = r < 3 ? 0 : (r < 6 ? uint8_t(40) : uint8_t(next() % 256));
  }
  // Long runs too, over the 63-pixel limit.
  for (int32_t x = 10; x < 120; ++x) pixels[size_t(2 * width + x)] = 77;
  for (int32_t x = 0; x < 100; ++x) pixels[size_t(4 * width + x)] = 0;
  const std::vector<uint8_t> rle = gMakeImage8(pixels, width, height, kImageRLE);
  const std::vector<uint8_t> raw = gMakeImage8(pixels, width, height, kImageRawTransparent);
  ASSERT_TRUE(gCheckImage(rle.data(), rle.size(), nullptr));

  const int32_t destW = 170, destH = 12, left = 7, top = 2;
  for (int32_t trial = 0; trial < 200; ++trial) {
    // Keeps the clip non-empty and inside the image: cl lies in 7 to 156 and cr in cl + 1 to 157,
    // the image's right edge. The vertical pair follows the same pattern.
    const int32_t cl = left + int32_t(next() % width), cr = cl + 1 + int32_t(next() % (left + width - cl));
    const int32_t ct = top + int32_t(next() % height), cb = ct + 1 + int32_t(next() % (top + height - ct));
    const bool bottomUp = trial % 2 == 1;
    std::vector<uint8_t> a(size_t(destW) * destH, 0xAB), b(a);
    gDrawImage(gAsImage(rle), left, top, cl, ct, cr, cb, a.data(), destW, destH, bottomUp);
    gDrawImage(gAsImage(raw), left, top, cl, ct, cr, cb, b.data(), destW, destH, bottomUp);
    ASSERT_EQ(a, b) << "clip " << cl << "," << ct << "-" << cr << "," << cb << " seed trial " << trial;
  }
}

TEST(tEngineImageTest, ClipStartingInsideALiteralRunCopiesOnlyTheVisibleBytes) {
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 0, 0, 9, 9, 9};
  const std::vector<uint8_t> image = gMakeImage8(pixels, 10, 1, kImageRLE);
  std::vector<uint8_t> dest(10, 0xEE);
  // The clip covers columns 2 to 8. The literal run is entered two bytes in, the transparent
  // columns 5 and 6 keep the 0xEE background, and the repeat run is cut before column 9.
  gDrawImage(gAsImage(image), 0, 0, 2, 0, 9, 1, dest.data(), 10, 1, false);
  EXPECT_EQ((std::vector<uint8_t>{0xEE, 0xEE, 3, 4, 5, 0xEE, 0xEE, 9, 9, 0xEE}), dest);
}

TEST(tEngineImageTest, HitTestFindsOpaquePixelsRelativeToTheHotSpot) {
  const std::vector<uint8_t> pixels = {4, 4, 4, 0, 0, 6};
  // The hot spot is at column 1, so a tested x means column x + 1: 1 gives column 2, and -2 gives
  // column -1.
  const std::vector<uint8_t> rle = gMakeImage8(pixels, 6, 1, kImageRLE, 1, 0);
  const tImageHeader* image = gAsImage(rle);
  EXPECT_TRUE(gSpriteHitTest(image, 1, 0));    // column 2: the last column of the opaque run
  EXPECT_FALSE(gSpriteHitTest(image, 2, 0));   // column 3: the first of the transparent run
  EXPECT_TRUE(gSpriteHitTest(image, 4, 0));    // column 5
  EXPECT_FALSE(gSpriteHitTest(image, 5, 0));   // outside
  EXPECT_FALSE(gSpriteHitTest(image, -2, 0));  // outside
  const std::vector<uint8_t> raw = gMakeImage8(pixels, 6, 1, kImageRawTransparent);
  EXPECT_FALSE(gSpriteHitTest(gAsImage(raw), 3, 0));
  EXPECT_TRUE(gSpriteHitTest(gAsImage(raw), 0, 0));
  // In this encoding a zero pixel is opaque, so column 3 now counts as a hit.
  const std::vector<uint8_t> opaque = gMakeImage8(pixels, 6, 1, kImageRaw);
  EXPECT_TRUE(gSpriteHitTest(gAsImage(opaque), 3, 0));
}

TEST(tEngineImageTest, CheckRefusesDamagedImages) {
  const std::vector<uint8_t> good = gMakeImage8({1, 1, 0, 2}, 2, 2, kImageRLE);
  ASSERT_TRUE(gCheckImage(good.data(), good.size(), nullptr));
  struct tDamage {
    const char* fName;
    size_t fOffset;  // byte to change, from the start of the image
    uint8_t fValue;
  };
  // The offsets follow the layout of this 2 x 2 image: 20 bytes of header, two 4-byte row offsets
  // at 20 and 24, and the first code at 28. Offset 24 is therefore the second row's entry. 0x40 is
  // a repeat of no pixels, and 0x82 sets the top bit without the next one, which is none of the
  // three kinds.
  const std::vector<tDamage> damages = {
      {"zero width", 0, 0},
      {"depth 24", 10, 24},
      {"unknown encoding", 14, 3},
      {"data size too large", 16, 200},
      {"row offset past the data", 24, 90},
      {"zero-count code", 28, 0x40},
      {"reserved code", 28, 0x82},
  };
  for (const tDamage& d : damages) {
    // A fresh copy for each case, so that a refusal can come only from the one byte changed.
    std::vector<uint8_t> bad = good;
    bad[d.fOffset] = d.fValue;
    const char* reason = nullptr;
    EXPECT_FALSE(gCheckImage(bad.data(), bad.size(), &reason)) << d.fName;
    EXPECT_NE(nullptr, reason) << d.fName;
  }
  EXPECT_FALSE(gCheckImage(good.data(), 10, nullptr));
  EXPECT_FALSE(gCheckImage(good.data(), good.size() - 1, nullptr));
}

TEST(tEngineImageTest, FillAndRawDrawHonourBottomUpRows) {
  std::vector<uint8_t> dest(4 * 3, 0);
  // Row 0 is the last row in memory when rows run bottom-up, so columns 1 and 2 land at indices 9
  // and 10 of the 4 x 3 buffer.
  gFillRect8(7, 1, 0, 3, 1, dest.data(), 4, 3, true);
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 0}), dest);
  gFillRect8(9, 3, 0, 1, 1, dest.data(), 4, 3, false);  // right < left: nothing
  std::vector<uint8_t> rows(4 * 3, 0);
  gFillRect8(2, 0, 0, 4, 2, rows.data(), 4, 3, true);  // whole rows, the first two shown
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2}), rows);
  const uint8_t source[2] = {0, 5};
  // Drawn top-down at row 1, whose first byte is index 4, so the two source pixels belong to
  // dest[4] and dest[5].
  gDrawImageClipped(2, source, 0, 1, 0, 1, 2, 2, dest.data(), 4, 3, false, true);
  EXPECT_EQ(0, dest[4]);
  EXPECT_EQ(5, dest[5]);
}

// The second pair is the first under other names: zero-fill as asked, and a block from one pair
// is freed by the other (the sanitizer build catches a mismatched or double free).
TEST(tEngineImageTest, LockedBlocksFromEitherPairAreFreedByTheOther) {
  for (const bool forwardFirst : {false, true}) {
    const size_t size = 4096;
    auto* block = static_cast<uint8_t*>(forwardFirst ? gGlobalAllocPtr(1, size) : gGlobalAllocLock(1, size));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(std::vector<uint8_t>(size, 0), std::vector<uint8_t>(block, block + size));
    // Writing the full size makes a block shorter than requested show up in the sanitizer build.
    std::memset(block, 0xAB, size);
    EXPECT_TRUE(forwardFirst ? gGlobalUnlockFree(block) : gGlobalFreePtr(block));
  }
  void* empty = gGlobalAllocPtr(0, 0);  // a zero size still gives a block
  ASSERT_NE(nullptr, empty);
  EXPECT_TRUE(gGlobalFreePtr(empty));
  EXPECT_FALSE(gGlobalFreePtr(nullptr));
  EXPECT_FALSE(gGlobalUnlockFree(nullptr));
}

TEST(tRectListTest, MergesByContainment) {
  tRectList list;
  list.mAdd(tRect(0, 0, 10, 10));
  list.mAdd(tRect(20, 0, 30, 10));
  list.mAdd(tRect(2, 2, 5, 5));  // inside the first: unchanged
  ASSERT_EQ(2u, list.mCount());
  list.mAdd(tRect(40, 0, 50, 10));
  list.mAdd(tRect(-1, -1, 31, 11));  // covers the first two
  // Three entries and one new rectangle leave two: the covering one stands at index 0 and the
  // untouched one keeps its place after it.
  ASSERT_EQ(2u, list.mCount());
  EXPECT_EQ(tRect(-1, -1, 31, 11), list[0]);
  EXPECT_EQ(tRect(40, 0, 50, 10), list[1]);
  list.mAdd(tRect(45, 5, 60, 20));  // overlaps without containment: appended
  EXPECT_EQ(3u, list.mCount());
}

}  // namespace
