/*
 * Checks JPEG decoding, JPEG writing and the conversion of masked sprites against streams built in
 * memory. The decoding tests compress known RGB rows, decode them onto the game palette and
 * inspect the header words and pixel indices. The file test writes a picture to disk and reads it
 * back through the decoder. The sprite tests draw the converted image over a known background, so
 * that transparent pixels can be told from painted ones, and then feed in damaged blobs that must
 * give an empty result.
 */
#include "engine/cast/tJpegGlue.h"

#include <gtest/gtest.h>

#include "engine/castformat/tGamePalette.h"
#include "testsupport/tFileSystemFixture.h"
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/gfx/tEngineImage.h"
#include "engine/cast/tJpegSprite.h"
#include "engine/castformat/tTexBmp.h"
#include "testsupport/tJpegFixture.h"
#include "engine/core/tByteOrder.h"

namespace {

std::vector<uint8_t> gSolid(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
  return rgb;
}

uint16_t gHeader16(const std::vector<uint8_t>& image, int offset) { return gReadLE16(&image[size_t(offset)]); }

}  // namespace

TEST(tJpegGlue, DecodesOntoThePalette) {
  const tPalette& palette = gGameCubePalette();
  const std::vector<uint8_t> jpeg = gWriteJpeg(16, 8, 3, gSolid(16, 8, 0xEE, 0x10, 0x10));
  const std::vector<uint8_t> image =
      gDecodeJPEGToImage(jpeg.data(), static_cast<uint32_t>(jpeg.size()), palette.data());
  // 20 header bytes, 128 pixels and the spare byte make 149.
  ASSERT_EQ(image.size(), 20u + 16 * 8 + 1);
  EXPECT_EQ(gHeader16(image, 0), 16);
  EXPECT_EQ(gHeader16(image, 2), 8);
  EXPECT_EQ(gHeader16(image, 10), 8);
  EXPECT_EQ(gHeader16(image, 12), 0xFF);
  EXPECT_EQ(gHeader16(image, 14), 0);
  // gHeader16 reads just the low half of the 32-bit size at offset 16, which is enough for 128.
  EXPECT_EQ(gHeader16(image, 16), 128);
  for (size_t i = 20; i < 20 + 128; ++i) {
    const tPaletteEntry& colour = palette[image[i]];
    // Bounds rather than exact values, because JPEG is lossy and the palette need not hold 0xEE,
    // 0x10, 0x10 itself.
    EXPECT_GT(colour.fRed, 0xA0) << i;
    EXPECT_LT(colour.fGreen, 0x60) << i;
  }
  EXPECT_EQ(image.back(), 0);

  // Another palette on screen gives other indices for the same stream.
  tPalette shifted{};
  // Each colour moves up one index, the last is dropped and entry 0 stays zeroed, so a colour
  // found at index n before now sits at n + 1.
  std::copy(palette.begin(), palette.end() - 1, shifted.begin() + 1);
  const std::vector<uint8_t> other =
      gDecodeJPEGToImage(jpeg.data(), static_cast<uint32_t>(jpeg.size()), shifted.data());
  ASSERT_EQ(other.size(), image.size());
  EXPECT_NE(std::vector<uint8_t>(other.begin() + 20, other.end()),
            std::vector<uint8_t>(image.begin() + 20, image.end()));
}

TEST(tJpegGlue, OnePixelPictureIsTwentyTwoBytes) {
  const tPalette& palette = gGameCubePalette();
  const std::vector<uint8_t> jpeg = gWriteJpeg(1, 1, 3, {0xFF, 0xFF, 0xFF});
  EXPECT_EQ(gDecodeJPEGToImage(jpeg.data(), static_cast<uint32_t>(jpeg.size()), palette.data()).size(), 22u);
}

TEST(tJpegGlue, GreyscaleUsesThePalette) {
  const tPalette& palette = gGameCubePalette();
  // One component a pixel here, so 8 x 8 needs 64 samples instead of 192.
  const std::vector<uint8_t> jpeg = gWriteJpeg(8, 8, 1, std::vector<uint8_t>(64, 0xFF));
  const std::vector<uint8_t> image =
      gDecodeJPEGToImage(jpeg.data(), static_cast<uint32_t>(jpeg.size()), palette.data());
  ASSERT_EQ(image.size(), 20u + 64 + 1);
  for (size_t i = 20; i < 84; ++i) EXPECT_EQ(image[i], 10) << i;  // the near-white fixed entry
}

TEST(tJpegGlue, BadAndHostileStreams) {
  const tPalette& palette = gGameCubePalette();
  const std::vector<uint8_t> junk(300, 0x42);
  EXPECT_TRUE(gDecodeJPEGToImage(junk.data(), static_cast<uint32_t>(junk.size()), palette.data()).empty());
  EXPECT_TRUE(gDecodeJPEGToImage(nullptr, 0, palette.data()).empty());

  // Truncated: the picture ends with the rows decoded so far.
  std::vector<uint8_t> rgb;
  // Red repeats every 256 pixels, which is four rows, and green steps once every 16 pixels,
  // reaching 255 at pixel 4095. The rows therefore differ, and a row decoded wrongly or out of
  // place would show in the comparison below.
  for (uint32_t i = 0; i < 64 * 64; ++i)
    rgb.insert(rgb.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 4), 0x80});
  const std::vector<uint8_t> jpeg = gWriteJpeg(64, 64, 3, rgb);
  const std::vector<uint8_t> whole =
      gDecodeJPEGToImage(jpeg.data(), static_cast<uint32_t>(jpeg.size()), palette.data());
  const std::vector<uint8_t> half =
      gDecodeJPEGToImage(jpeg.data(), static_cast<uint32_t>(jpeg.size() / 2), palette.data());
  // The image keeps its full size although half the stream is gone, because the dimensions come
  // from the frame header near the start.
  ASSERT_EQ(half.size(), 20u + 64 * 64 + 1);
  // Compares the 20 header bytes and the first eight rows of 64 pixels, 532 bytes in all. Later
  // rows are not compared, since the cut may have reached them.
  EXPECT_TRUE(std::equal(half.begin(), half.begin() + 20 + 64 * 8, whole.begin()));
  // Cut inside the header: no picture at all.
  EXPECT_TRUE(gDecodeJPEGToImage(jpeg.data(), 40, palette.data()).empty());

  // A frame header claiming 9000 x 9000 is refused before the pixels are allocated.
  std::vector<uint8_t> huge = jpeg;
  // The bound i + 8 keeps the furthest byte patched below inside the stream.
  for (size_t i = 0; i + 8 < huge.size(); ++i) {
    // FF C0 is the baseline frame marker. Two length bytes and one precision byte follow it, so
    // the height is at i + 5 and the width at i + 7, both high byte first: 9000 is 0x2328, stored
    // as 0x23, 0x28.
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = 9000 >> 8;
      huge[i + 6] = 9000 & 0xFF;
      huge[i + 7] = 9000 >> 8;
      huge[i + 8] = 9000 & 0xFF;
      break;
    }
  }
  EXPECT_TRUE(gDecodeJPEGToImage(huge.data(), static_cast<uint32_t>(huge.size()), palette.data()).empty());
}

using tJpegFiles = tFileSystemTest;

TEST_F(tJpegFiles, EncodesRgbRowsToTheTempFile) {
  mStart();
  const std::filesystem::path folder = fHome;
  // An existing file shows that the encoder replaces the picture rather than failing or appending
  // to it.
  std::ofstream(folder / "jpegtemp.jpg") << "old picture";
  ASSERT_TRUE(gEncodeJPEGToTempFile(gSolid(10, 6, 0, 0xDD, 0), 10, 6, folder.string()));
  std::ifstream in(folder / "jpegtemp.jpg", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const tPalette& palette = gGameCubePalette();
  const std::vector<uint8_t> image =
      gDecodeJPEGToImage(bytes.data(), static_cast<uint32_t>(bytes.size()), palette.data());
  ASSERT_EQ(image.size(), 20u + 60 + 1);
  EXPECT_EQ(gHeader16(image, 0), 10);
  // A 10 x 6 picture needs 180 bytes of RGB, so an empty vector must be refused.
  EXPECT_FALSE(gEncodeJPEGToTempFile({}, 10, 6, folder.string()));
  EXPECT_FALSE(gEncodeJPEGToTempFile(gSolid(1, 1, 0, 0, 0), 1, 1, (folder / "missing").string()));
  // The failed write must not create the folder, and no temporary file may remain beside the
  // finished picture.
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  EXPECT_FALSE(std::filesystem::exists(folder / "jpegtemp.jpg.tmp"));
}

namespace {

std::vector<uint8_t> gDrawn(const std::vector<uint8_t>& image, int32_t width, int32_t height) {
  // 99 marks pixels the drawing leaves alone. The calling test checks that its painted colour is
  // not 99, or the two could not be told apart.
  std::vector<uint8_t> pixels(size_t(width * height), 99);
  gDrawImage(reinterpret_cast<const tImageHeader*>(image.data()), 0, 0, 0, 0, width, height, pixels.data(), width,
             height, false);
  return pixels;
}

TEST(tJpegSprite, MaskedPixelsBecomeTransparentRunLengthPixels) {
  const tPalette& palette = gGameCubePalette();
  // The stream is 10 pixels wide and the blob header below says 12, so columns 10 and 11 have no
  // source pixels.
  const std::vector<uint8_t> jpeg = gWriteJpeg(10, 6, 3, gSolid(10, 6, 0, 0, 0xFF));
  // Mask rows of two bytes: the first row's first four pixels transparent; a literal run, then a
  // repeated zero for the rest.
  const std::vector<uint8_t> blob = gJpegSpriteBlob(12, 6, {2, 0xF0, 0x00, 0x80 | 10, 0x00}, jpeg);
  // A 12-pixel row packs into two mask bytes, so six rows need 12: the literal run supplies 2 and
  // the repeat run the other 10.
  const std::vector<uint8_t> image = gConvertJpegSprite(blob.data(), uint32_t(blob.size()), palette.data());
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(gHeader16(image, 14), kImageRLE);
  EXPECT_EQ(gHeader16(image, 0), 12);  // the header's width, wider than the stream
  EXPECT_TRUE(gCheckImage(image.data(), image.size(), nullptr));
  const std::vector<uint8_t> pixels = gDrawn(image, 12, 6);
  // Column 4 is the first one in row 0 that the mask leaves visible, as 0xF0 covers columns 0 to
  // 3.
  const uint8_t blue = pixels[4];
  EXPECT_NE(blue, 0);
  EXPECT_NE(blue, 99);
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      const bool clear = (y == 0 && x < 4) || x >= 10;
      EXPECT_EQ(pixels[size_t(y * 12 + x)], clear ? 99 : blue) << x << "," << y;
    }
  }
}

TEST(tJpegSprite, DamagedBlobsGiveNoImage) {
  const tPalette& palette = gGameCubePalette();
  const std::vector<uint8_t> jpeg = gWriteJpeg(8, 2, 3, gSolid(8, 2, 0xFF, 0, 0));
  // An 8 x 2 mask unpacks to two bytes, so a repeat of 2 fills it and a repeat of 3 overruns it.
  // The blobs with width 0 or 9000 are refused on their header, before the mask is read, and the
  // last one is shorter than the 20-byte header.
  const std::vector<std::vector<uint8_t>> cases = {
      gJpegSpriteBlob(8, 2, {0x80 | 2, 0x00}, {0xFF, 0xD8, 0x00, 0x01}),  // a stream that does not decode
      gJpegSpriteBlob(8, 2, {0x80 | 3, 0x00}, jpeg),                      // a run past the mask
      gJpegSpriteBlob(8, 2, {0x80 | 1}, {}),                              // the mask ends inside a run
      gJpegSpriteBlob(8, 2, {3, 0x00}, {}),                               // ... inside a literal run
      gJpegSpriteBlob(0, 2, {}, jpeg),
      gJpegSpriteBlob(9000, 2, {}, jpeg),
      std::vector<uint8_t>(10, 0),
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_TRUE(gConvertJpegSprite(cases[i].data(), uint32_t(cases[i].size()), palette.data()).empty()) << i;
  // The same stream with a mask that fits converts, which shows that the refusals above come from
  // the damage and not from the picture.
  const std::vector<uint8_t> good = gJpegSpriteBlob(8, 2, {0x80 | 2, 0x00}, jpeg);
  EXPECT_FALSE(gConvertJpegSprite(good.data(), uint32_t(good.size()), palette.data()).empty());
}

}  // namespace
