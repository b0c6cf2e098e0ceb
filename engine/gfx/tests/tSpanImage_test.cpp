#include "engine/gfx/tSpanImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tSpanCache.h"
#include "testsupport/tImageFixtures.h"

namespace {

// Pixels with runs of every length from 1 to past the 63-pixel code limit, transparent gaps,
// literal noise and rows that end opaque or transparent.
std::vector<uint8_t> gMixedPixels(int32_t width, int32_t height, uint32_t seed) {
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  std::vector<uint8_t> pixels(size_t(width) * size_t(height));
  for (size_t at = 0; at < pixels.size();) {
    const size_t length = 1 + next() % 90;
    const uint32_t kind = next() % 3;
    const uint8_t colour = uint8_t(1 + next() % 255);
    for (size_t i = 0; i < length && at < pixels.size(); ++i, ++at)
      pixels[at] = kind == 0 ? 0 : (kind == 1 ? colour : uint8_t(1 + next() % 255));
  }
  return pixels;
}

// The span image draws exactly what the run-length drawer draws, under any clip, either way up.
TEST(tSpanImageTest, DrawsWhatTheRunLengthDrawerDrawsUnderEveryClip) {
  const int32_t width = 150, height = 11, destW = 170, destH = 14, left = 9, top = 2;
  const std::vector<uint8_t> rle = gMakeImage8(gMixedPixels(width, height, 777), width, height, kImageRLE);
  ASSERT_TRUE(gCheckImage(rle.data(), rle.size(), nullptr));
  const tSpanImage spans(gAsImage(rle));
  ASSERT_FALSE(spans.mIsEmpty());
  uint32_t seed = 4242;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (int32_t trial = 0; trial < 400; ++trial) {
    int32_t cl = left, ct = top, cr = left + width, cb = top + height;  // the first trials: whole
    if (trial >= 2) {
      cl = left + int32_t(next() % width);
      cr = cl + 1 + int32_t(next() % (left + width - cl));
      ct = top + int32_t(next() % height);
      cb = ct + 1 + int32_t(next() % (top + height - ct));
    }
    const bool bottomUp = trial % 2 == 1;
    std::vector<uint8_t> expected(size_t(destW) * destH, 0xAB), actual(expected);
    gDrawImage(gAsImage(rle), left, top, cl, ct, cr, cb, expected.data(), destW, destH, bottomUp);
    spans.mDraw(left, top, cl, ct, cr, cb, actual.data(), destW, destH, bottomUp);
    ASSERT_EQ(expected, actual) << "clip " << cl << "," << ct << "-" << cr << "," << cb << " trial " << trial;
  }
}

// Rows of data that never passed the image check: a zero count ends the row, a run past the
// width is cut at it; the span image keeps to the same pixels as the drawer.
TEST(tSpanImageTest, DamagedRowsEndWhereTheDrawerEndsThem) {
  // Row 0: 3 literal pixels, then a zero count. Row 1: a repeat of 6 on a 4-pixel-wide image.
  const std::vector<uint8_t> codes = {0x03, 5, 6, 7, 0x00, 0x46, 9};
  std::vector<uint8_t> data(8);
  const uint32_t second = 5;
  std::memcpy(data.data() + 4, &second, 4);
  data.insert(data.end(), codes.begin(), codes.end());
  tImageHeader header{};
  header.fWidth = 4;
  header.fHeight = 2;
  header.fDepth = 8;
  header.fEncoding = kImageRLE;
  header.fDataSize = uint32_t(data.size());
  std::vector<uint8_t> image(kImageHeaderSize);
  std::memcpy(image.data(), &header, kImageHeaderSize);
  image.insert(image.end(), data.begin(), data.end());

  const tSpanImage spans(gAsImage(image));
  std::vector<uint8_t> expected(6 * 2, 0xEE), actual(expected);
  gDrawImage(gAsImage(image), 1, 0, 1, 0, 5, 2, expected.data(), 6, 2, false);
  spans.mDraw(1, 0, 1, 0, 5, 2, actual.data(), 6, 2, false);
  EXPECT_EQ((std::vector<uint8_t>{0xEE, 5, 6, 7, 0xEE, 0xEE, 0xEE, 9, 9, 9, 9, 0xEE}), expected);
  EXPECT_EQ(expected, actual);
}

TEST(tSpanImageTest, OnlyEightBitRunLengthImagesUnpack) {
  const std::vector<uint8_t> pixels = {0, 3, 3, 0};
  EXPECT_TRUE(tSpanImage(gAsImage(gMakeImage8(pixels, 4, 1, kImageRaw))).mIsEmpty());
  EXPECT_TRUE(tSpanImage(gAsImage(gMakeImage8(pixels, 4, 1, kImageRawTransparent))).mIsEmpty());
  EXPECT_TRUE(tSpanImage(nullptr).mIsEmpty());
  const tSpanImage spans(gAsImage(gMakeImage8(pixels, 4, 1, kImageRLE, 2, 1)));
  EXPECT_EQ(1u, spans.mSpanCount());
  EXPECT_EQ(2, spans.mGetHotX());
  EXPECT_EQ(1, spans.mGetHotY());
}

TEST(tSpanCacheTest, SharesByPictureAndRemakesWhenTheBytesChange) {
  tSpanCache cache;
  std::vector<uint8_t> image = gMakeImage8(gDiscPixels(16, 16, 20), 16, 16, kImageRLE);
  const std::vector<uint8_t> copy = image;
  std::shared_ptr<const tSpanImage> first = cache.mGet(gAsImage(image));
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, cache.mGet(gAsImage(image)));
  // The same bytes elsewhere are another picture to the cache; another picture at the same
  // address is not taken for the old one.
  EXPECT_NE(first, cache.mGet(gAsImage(copy)));
  const std::vector<uint8_t> other = gMakeImage8(gDiscPixels(16, 16, 40), 16, 16, kImageRLE);
  ASSERT_EQ(other.size(), image.size());
  image = other;
  std::shared_ptr<const tSpanImage> remade = cache.mGet(gAsImage(image));
  EXPECT_NE(first, remade);
  std::vector<uint8_t> drawn(16 * 16, 0), expected(drawn);
  remade->mDraw(0, 0, 0, 0, 16, 16, drawn.data(), 16, 16, false);
  gDrawImage(gAsImage(other), 0, 0, 0, 0, 16, 16, expected.data(), 16, 16, false);
  EXPECT_EQ(expected, drawn);
  EXPECT_EQ(nullptr, cache.mGet(gAsImage(gMakeImage8(gDiscPixels(4, 4, 1), 4, 4, kImageRaw))));
}

TEST(tSpanCacheTest, EntriesGoWithTheirLastHolder) {
  tSpanCache cache;
  std::vector<std::vector<uint8_t>> images;
  for (int32_t i = 0; i < 200; ++i) images.push_back(gMakeImage8(gDiscPixels(8, 8, uint8_t(i + 1)), 8, 8, kImageRLE));
  std::shared_ptr<const tSpanImage> kept = cache.mGet(gAsImage(images[0]));
  for (const auto& image : images) cache.mGet(gAsImage(image));  // each dropped at once
  EXPECT_LT(cache.mEntryCount(), 100u);
  EXPECT_EQ(kept, cache.mGet(gAsImage(images[0])));
}

}  // namespace
