/*
 * Checks the picture reader against two sources: the dump of the headless display, which is an
 * 8-bit BMP, and files written by the tool's own writers. One small frame is decoded, written as
 * BMP and as PNG, and read back, and a comparison with zero tolerance must find no difference. One
 * byte is then changed to test the tolerance and the reported position. The second test feeds in
 * damaged files.
 */
#include "tools/framecmp/tBmpPicture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/tDisplayBackend.h"
#include "platform/headless/tHeadlessDisplay.h"

namespace {

// The headless display's 8-bit dump and a 24-bit picture of the same colours decode alike.
TEST(tBmpPicture, EightBitDumpAndTwentyFourBitPictureCompareEqual) {
  tHeadlessDisplay display;
  display.mSetFrameSize(5, 3);  // rows padded to 8 bytes
  tPaletteEntry colours[kPaletteSize];
  // Red, green and blue differ for the entries checked, so swapped channels would show: entry 30
  // is 30, 225, 15.
  for (int i = 0; i < kPaletteSize; ++i) colours[i] = gPaletteEntry(uint8_t(i), uint8_t(255 - i), uint8_t(i / 2));
  display.mSetPalette(colours);
  const uint8_t pixels[15] = {1, 2, 3, 4, 5, 10, 20, 30, 40, 50, 200, 201, 202, 203, 204};
  display.mBeginPresent();
  display.mPresent(pixels, 5, 5, 3, 0, 0, 5, 3, 0, 0);
  display.mEndPresent();

  tBmpPicture eight;
  std::string error;
  ASSERT_TRUE(gDecodeBmp(display.mEncodeBMP(), eight, error)) << error;
  ASSERT_EQ(5, eight.fWidth);
  ASSERT_EQ(3, eight.fHeight);
  EXPECT_EQ(30, eight.fRgb[(1 * 5 + 2) * 3 + 0]);  // (2, 1) is entry 30: red 30
  EXPECT_EQ(225, eight.fRgb[(1 * 5 + 2) * 3 + 1]);

  const std::string path = ::testing::TempDir() + "framecmp-24.bmp";
  ASSERT_TRUE(gWriteBmp24(path, eight));
  tBmpPicture twentyFour;
  ASSERT_TRUE(gReadBmp(path, twentyFour, error)) << error;
  EXPECT_EQ(0, gComparePictures(eight, twentyFour, 0).fPixels);

  // A PNG golden, told by its name, reads back the same colours.
  const std::string png = ::testing::TempDir() + "framecmp.png";
  ASSERT_TRUE(gWritePng24(png, eight));
  tBmpPicture fromPng;
  ASSERT_TRUE(gReadPicture(png, fromPng, error)) << error;
  EXPECT_EQ(0, gComparePictures(eight, fromPng, 0).fPixels);
  // The file at this path is a BMP, and the PNG reader must refuse it and not fall back.
  EXPECT_FALSE(gReadPng(path, fromPng, error));
  std::remove(png.c_str());
  std::remove(path.c_str());

  // This is the blue byte of the last pixel, entry 204, which goes from 102 to 105.
  twentyFour.fRgb[(2 * 5 + 4) * 3 + 2] += 3;
  // The tolerance is inclusive: a difference of 3 passes at 3 and fails at 2.
  EXPECT_EQ(0, gComparePictures(eight, twentyFour, 3).fPixels);
  const tPictureDifference difference = gComparePictures(eight, twentyFour, 2);
  EXPECT_EQ(1, difference.fPixels);
  EXPECT_EQ(4, difference.fFirstX);
  EXPECT_EQ(2, difference.fFirstY);
}

TEST(tBmpPicture, RefusesWhatIsNotAPicture) {
  tBmpPicture picture;
  std::string error;
  // The signature is right, but the headers are incomplete.
  EXPECT_FALSE(gDecodeBmp({'B', 'M', 0, 0}, picture, error));
  std::vector<uint8_t> cut = tHeadlessDisplay().mEncodeBMP();
  EXPECT_FALSE(gDecodeBmp(cut, picture, error));  // a frame of no size
  tHeadlessDisplay display;
  display.mSetFrameSize(4, 4);
  cut = display.mEncodeBMP();
  // The pixels run to the end of the file, so losing a single byte must be noticed. The message
  // proves that the header and table checks were passed first.
  cut.resize(cut.size() - 1);
  EXPECT_FALSE(gDecodeBmp(cut, picture, error));
  EXPECT_EQ("pixels cut short", error);
}

}  // namespace
