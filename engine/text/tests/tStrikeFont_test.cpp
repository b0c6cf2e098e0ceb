// Strike fonts read through the search folders, their text drawing and line breaking, and the
// 8-bit line drawer.
#include "engine/text/tStrikeFont.h"

#include <gtest/gtest.h>

#include "engine/gfx/tSurface.h"
#include "testsupport/tFileSystemFixture.h"
#include "engine/core/tByteOrder.h"

namespace {

// Two rows of strike bytes, three rows tall: 'A' a solid 3 x 3 block, 'B' a 3 x 3 cross; 'A' and
// 'B' advance 4, the space 2, 'W' 20 (with no image), every other byte 1.
std::string gStrikeFile(uint32_t lastBitOffset = 6) {
  std::string file(1058 + 2 * 3, '\0');
  gWriteLE32(&file[4], 256);
  gWriteLE32(&file[16], 2);
  gWriteLE32(&file[20], 3);
  gWriteLE32(&file[24], 3);
  gWriteLE32(&file[28], 4);
  for (int c = 0; c < 256; ++c) file[32 + size_t(c)] = 1;
  file[32 + 'A'] = 4;
  file[32 + 'B'] = 4;
  file[32 + ' '] = 2;
  file[32 + 'W'] = 20;
  for (int c = 0; c <= 256; ++c) {
    const uint32_t offset = c <= 'A' ? 0 : c == 'B' ? 3 : lastBitOffset;
    gWriteLE16(&file[544 + 2 * size_t(c)], offset);
  }
  const unsigned char strike[] = {0xF4, 0, 0xE8, 0, 0xF4, 0};
  for (size_t i = 0; i < sizeof strike; ++i) file[1058 + i] = char(strike[i]);
  return file;
}

class StrikeFont : public tFileSystemTest {
 protected:
  void SetUp() override {
    tFileSystemTest::SetUp();
    gUnloadStrikeFontsForTests();
    mWrite("prog/J8/fntB.art", gStrikeFile());
  }
  void TearDown() override {
    gUnloadStrikeFontsForTests();
    tFileSystemTest::TearDown();
  }

  tStrikeTextBlock mBlock(const char* text, uint32_t styleWord, int32_t wrap) {
    tStrikeTextBlock block;
    block.fX = 1;
    block.fColour = 7;
    block.fWrapWidth = wrap;
    block.fStyleWord = styleWord;
    block.fText = text;
    block.fPixels = fPixels.data();
    block.fRowBytes = kWidth;
    block.fHeight = kHeight;
    return block;
  }
  std::string mPicture(bool bottomUp = false) const {
    std::string picture;
    for (int32_t y = 0; y < kHeight; ++y) {
      const int32_t row = bottomUp ? kHeight - 1 - y : y;
      for (int32_t x = 0; x < kWidth; ++x) picture.push_back(fPixels[size_t(row * kWidth + x)] == 0 ? '.' : '#');
      picture.push_back('\n');
    }
    return picture;
  }

  static constexpr int32_t kWidth = 24, kHeight = 8;
  std::vector<uint8_t> fPixels = std::vector<uint8_t>(size_t(kWidth * kHeight), 0);
};

TEST_F(StrikeFont, DrawsLinesAlignedAndJustified) {
  mStart();
  for (const bool bottomUp : {false, true}) {
    std::fill(fPixels.begin(), fPixels.end(), 0);
    // Justified: the first line's 5 free pixels go 3 then 2 to its gaps; the last line stays left.
    tStrikeTextBlock block = mBlock("A A A\nBA", 0x04000100, 21);
    block.fBottomUp = bottomUp;
    gDrawStrikeText(true, block);
    EXPECT_EQ(mPicture(bottomUp),
              ".###......###.....###...\n"
              ".###......###.....###...\n"
              ".###......###.....###...\n"
              "........................\n"
              ".#.#.###................\n"
              "..#..###................\n"
              ".#.#.###................\n"
              "........................\n");
    EXPECT_EQ(block.fResult, tRect(1, 0, 22, 8));
  }
  // Centred and right-aligned measuring draws nothing and still fills the result.
  std::fill(fPixels.begin(), fPixels.end(), 0);
  tStrikeTextBlock centre = mBlock("AB", 0x02000100, 20);
  gDrawStrikeText(false, centre);
  EXPECT_EQ(centre.fResult, tRect(1, 0, 15, 4));  // the result starts at the block's x
  tStrikeTextBlock right = mBlock("AB", 0x03000100, 20);
  const tRect clip(0, 0, 18, 2);
  right.fClip = &clip;
  gDrawStrikeText(true, right);
  EXPECT_EQ(right.fResult, tRect(1, 0, 18, 2));
  EXPECT_EQ(mPicture().substr(0, 75), ".............###.#......\n.............###........\n........................\n");
  EXPECT_EQ(gStrikeTextWidth("AB ", 0x100), 10);
  EXPECT_EQ(gStrikeTextWidth("", 0x100), 0);
}

TEST_F(StrikeFont, LineBreaks) {
  mStart();
  const tStrikeFont& font = gGetStrikeFont(0x100);
  struct tCase {
    const char* fText;
    int32_t fWidth;
    int32_t fNext;
  };
  const tCase cases[] = {
      {"AB", 8, -1},     // fits
      {"AA BB", 10, 3},  // after the space
      {"AAAAA", 9, 2},   // inside a word
      {"W", 9, 1},       // one byte wider than the line keeps its line
      {"A\nB", 100, 2},  // a line feed ends the line
      {"\nB", 100, 1},   // even an empty one
  };
  for (const tCase& test : cases)
    EXPECT_EQ(gFindStrikeLineBreak(test.fText, test.fWidth, font), test.fNext) << test.fText;
}

TEST_F(StrikeFont, MissingDamagedAndOutOfRangeFontsThrowTheFontError) {
  mWrite("prog/J8/fntC.art", gStrikeFile(17));  // a glyph past the strike's 16 bits
  mWrite("prog/J8/fntD.art", gStrikeFile().substr(0, 1060));
  mStart();
  for (const uint32_t word : {0x200u, 0x300u, 0x400u, 0xB00u, 0xFF00u}) {
    try {
      gGetStrikeFont(word);
      ADD_FAILURE() << std::hex << word << " loaded";
    } catch (const tJ8EngineErr& error) {
      EXPECT_EQ(error.mGetCode(), 1);
    }
  }
  EXPECT_NO_THROW(gGetStrikeFont(0x100));
}

TEST_F(StrikeFont, LinesAreOrderedAndClipped) {
  struct tCase {
    tLineBlock fLine;
    const char* fPicture;  // the first four rows
  };
  static const tRect clip(2, 0, 8, 3);
  const tCase cases[] = {
      {{10, 1, 5, 1, nullptr}, "........................\n.....######.............\n"},  // drawn 5 to 10
      {{0, 0, 12, 4, &clip}, "..##....................\n....###.................\n.......#................\n"},
      {{3, 5, 3, 0, &clip}, "...#....................\n...#....................\n...#....................\n"},
      {{20, 0, 30, 5, &clip}, ""},  // wholly outside
  };
  for (const tCase& test : cases) {
    std::fill(fPixels.begin(), fPixels.end(), 0);
    tLineBlock line = test.fLine;
    line.fPixels = fPixels.data();
    line.fRowBytes = kWidth;
    line.fHeight = kHeight;
    gDrawLine8(7, line);
    const std::string picture = mPicture();
    const std::string expected = test.fPicture;
    EXPECT_EQ(picture.substr(0, expected.size()), expected);
    EXPECT_EQ(std::count(picture.begin() + long(expected.size()), picture.end(), '#'), 0) << expected;
  }
}

// The surface's strike text: stage coordinates through the origin offset, the surface's clip and
// row order, one line at a point, aligned in a rectangle, and measured from an offset.
TEST_F(StrikeFont, SurfaceStrikeTextAtAPointInARectangleAndMeasured) {
  mStart();
  auto blank = [&] {
    std::string picture;
    for (int32_t y = 0; y < kHeight; ++y) picture += std::string(kWidth, '.') + "\n";
    return picture;
  };
  for (const bool bottomUp : {false, true}) {
    tSurface surface(fPixels.data(), 0, 0, kWidth, kHeight, kWidth, false, bottomUp);
    surface.mSetOrigin(10, 20);

    // At a point: one line, the alignment byte and any wrapping ignored.
    std::fill(fPixels.begin(), fPixels.end(), 0);
    EXPECT_TRUE(surface.mDrawStrikeText(11, 21, 7, 0x03000100, "AB AB", nullptr));
    std::string expected = blank();
    expected.replace(25 * 1, 24, ".###.#.#...###.#.#......");
    expected.replace(25 * 2, 24, ".###..#....###..#.......");
    expected.replace(25 * 3, 24, ".###.#.#...###.#.#......");
    EXPECT_EQ(mPicture(bottomUp), expected);
    std::fill(fPixels.begin(), fPixels.end(), 0);
    const tRect clip(10, 20, 14, 30);  // only the first 'A'
    EXPECT_TRUE(surface.mDrawStrikeText(11, 21, 7, 0x100, "AB", &clip));
    expected = blank();
    for (int32_t row = 1; row <= 3; ++row) expected.replace(size_t(25 * row), 4, ".###");
    EXPECT_EQ(mPicture(bottomUp), expected);

    // In a rectangle: centred in its 20 pixels from its top-left corner.
    std::fill(fPixels.begin(), fPixels.end(), 0);
    const tRect rect(12, 24, 32, 28);
    EXPECT_TRUE(surface.mDrawStrikeTextInRect(&rect, 7, 0x02000100, "AB", nullptr));
    expected = blank();
    expected.replace(25 * 4, 24, "........###.#.#.........");
    expected.replace(25 * 5, 24, "........###..#..........");
    expected.replace(25 * 6, 24, "........###.#.#.........");
    EXPECT_EQ(mPicture(bottomUp), expected);
  }

  // Measured from an offset: the bounds are in stage coordinates, cut by the surface only when
  // asked; nothing is drawn.
  std::fill(fPixels.begin(), fPixels.end(), 0);
  tSurface surface(fPixels.data(), 0, 0, kWidth, kHeight, kWidth, false, false);
  surface.mSetOrigin(10, 20);
  const tRect area(10, 20, 30, 40);
  const tRect wide(0, 0, 100, 100);
  tRect bounds;
  EXPECT_TRUE(surface.mDrawStrikeTextOffset(&area, 2, 6, 7, 0x01000100, "AB AB", &wide, &bounds, false, false));
  EXPECT_EQ(bounds, tRect(12, 26, 30, 30));
  EXPECT_TRUE(surface.mDrawStrikeTextOffset(&area, 2, 6, 7, 0x01000100, "AB AB", &wide, &bounds, false, true));
  EXPECT_EQ(bounds, tRect(12, 26, 30, 28));
  EXPECT_EQ(mPicture(), blank());
  // Wrapped to (right - left) - dx: 18 pixels hold both words, 10 only the first.
  EXPECT_TRUE(surface.mDrawStrikeTextOffset(&area, 2, 0, 7, 0x01000100, "AB AB", &wide, &bounds, false, false));
  EXPECT_EQ(bounds, tRect(12, 20, 30, 24));
  const tRect narrow(10, 20, 22, 40);
  EXPECT_TRUE(surface.mDrawStrikeTextOffset(&narrow, 2, 0, 7, 0x01000100, "AB AB", &wide, &bounds, false, false));
  EXPECT_EQ(bounds, tRect(12, 20, 20, 28));

  // No pixels, or a clip that leaves nothing: false, nothing drawn, no bounds.
  tSurface none;
  EXPECT_FALSE(none.mDrawStrikeText(0, 0, 7, 0x100, "AB", nullptr));
  EXPECT_FALSE(none.mDrawStrikeTextInRect(nullptr, 7, 0x100, "AB", nullptr));
  const tRect outside(100, 100, 110, 110);
  EXPECT_FALSE(surface.mDrawStrikeText(11, 21, 7, 0x100, "AB", &outside));
  EXPECT_FALSE(surface.mDrawStrikeTextOffset(&area, 0, 0, 7, 0x100, "AB", &outside, &bounds, true, true));
  EXPECT_EQ(bounds, tRect());
  EXPECT_EQ(mPicture(), blank());
}

}  // namespace
