/*
 * Exercises the font tool in three steps that need no game data: encoding a hand-made image to
 * bytes, listing the shipped fonts, and rasterising real DejaVu files. The encoding test pins byte
 * offsets in the file, so a change of format has to change it too. The rasterising test reads the
 * fonts from the folder the build names in J8_FONT_SOURCE_DIR. It checks proportions and relations
 * between styles instead of exact bitmaps.
 */
#include <gtest/gtest.h>

#include <set>

#include "tools/fontgen/tFontFileWriter.h"
#include "tools/fontgen/tFontRasterizer.h"
#include "engine/core/tByteOrder.h"

namespace {

// Two glyphs put the offset table at bytes 32 to 39, so the first record starts at 40. A record is
// 14 bytes followed by its bits. The first glyph has two rows of 4 bytes, hence 8 bytes of bits.
TEST(FontFileWriter, WritesHeaderOffsetsAndGlyphs) {
  tFontImage font;
  font.fStyleKey = 0x1010C;
  font.fFirst = 0x41;
  font.fLineHeight = 2;
  font.fBaseline = 1;
  font.fGlyphs.push_back(tGlyphImage{3, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}});
  font.fGlyphs.push_back(tGlyphImage{0, {}});
  const std::string file = gEncodeFontFile(font);
  EXPECT_EQ(file.substr(0, 4), "FONT");
  EXPECT_EQ(gReadLE32(file.data() + 8), 1u);
  EXPECT_EQ(gReadLE32(file.data() + 12), 0x1010Cu);
  EXPECT_EQ(gReadLE16(file.data() + 16), 0x41);
  // The last character is the first plus the glyph count less one: 0x41 + 2 - 1.
  EXPECT_EQ(gReadLE16(file.data() + 18), 0x42);
  EXPECT_EQ(gReadLE32(file.data() + 20), 2u);
  EXPECT_EQ(gReadLE32(file.data() + 24), 1u);
  const uint32_t first = gReadLE32(file.data() + 32);
  const uint32_t second = gReadLE32(file.data() + 36);
  EXPECT_EQ(first, 40u);
  EXPECT_EQ(gReadLE32(file.data() + first + 2), 3u);
  EXPECT_EQ(gReadLE32(file.data() + first + 6), 8u);
  EXPECT_EQ(uint8_t(file[first + 14]), 0xA0);
  // 40 + 14 + 8 = 62. The empty glyph still has its 14-byte record, so the file ends at 76.
  EXPECT_EQ(second, first + 14 + 8);
  EXPECT_EQ(gReadLE32(file.data() + second + 6), 0u);
  EXPECT_EQ(file.size(), second + 14);
}

TEST(FontSet, CoversEveryFaceStyleAndSizeOnce) {
  std::set<uint32_t> keys;
  std::set<std::string> names;
  for (const tFontSpec& spec : gGameFontSet()) {
    keys.insert(spec.mStyleKey());
    names.insert(spec.mFileName());
  }
  // Sizes 8 to 36 are 29, giving 348 distinct keys. As many names as keys means that no two fonts
  // share a file.
  EXPECT_EQ(keys.size(), 3u * 4u * 29u);
  EXPECT_EQ(names.size(), keys.size());
  // The low byte is the size, the next the face, the third the style: 0x60324 is size 36, face 3,
  // bold italic.
  for (const uint32_t word : {0x1010Au, 0x1010Cu, 0x4010Au, 0x4010Cu, 0x10308u, 0x60324u}) {
    EXPECT_TRUE(keys.count(word)) << std::hex << word;
  }
}

// Counts the set bits of one glyph. The character must lie within the font's range, since the
// index is not checked.
int32_t gInk(const tFontImage& font, char16_t c) {
  const tGlyphImage& glyph = font.fGlyphs[size_t(c - font.fFirst)];
  int32_t ink = 0;
  for (const uint8_t byte : glyph.fBits) ink += __builtin_popcount(byte);
  return ink;
}

TEST(FontRasterizer, RendersDejaVuIntoLineBoxes) {
  tFontImage plain, bold, italic;
  std::string error;
  ASSERT_TRUE(gRasterizeFont(J8_FONT_SOURCE_DIR, tFontSpec{1, 1, 12, "DejaVuSans.ttf"}, plain, error)) << error;
  ASSERT_TRUE(gRasterizeFont(J8_FONT_SOURCE_DIR, tFontSpec{1, 4, 12, "DejaVuSans-Bold.ttf"}, bold, error)) << error;
  ASSERT_TRUE(gRasterizeFont(J8_FONT_SOURCE_DIR, tFontSpec{1, 2, 12, "DejaVuSans.ttf"}, italic, error)) << error;
  // 0x17F - 0x20 + 1 = 352 glyphs.
  EXPECT_EQ(plain.fGlyphs.size(), size_t(kLastChar - kFirstChar + 1));
  EXPECT_GE(plain.fLineHeight, 12);
  EXPECT_LE(plain.fLineHeight, 18);
  EXPECT_GT(plain.fBaseline, 0);
  EXPECT_LT(plain.fBaseline, plain.fLineHeight);
  EXPECT_EQ(gInk(plain, u' '), 0);
  // A space draws nothing but must still move the pen.
  EXPECT_GT(plain.fGlyphs[' ' - kFirstChar].fWidth, 0);
  EXPECT_GT(gInk(plain, u'H'), 10);
  EXPECT_GT(gInk(bold, u'H'), gInk(plain, u'H'));
  // Both come from the same font file, so a difference can only come from the style.
  EXPECT_NE(italic.fGlyphs['H' - kFirstChar].fBits, plain.fGlyphs['H' - kFirstChar].fBits);
  for (const tGlyphImage& glyph : plain.fGlyphs) {
    EXPECT_EQ(glyph.fBits.size(), size_t(gRowBytes(glyph.fWidth) * plain.fLineHeight));
  }
  tFontImage missing;
  // The error must name the folder that was tried.
  EXPECT_FALSE(gRasterizeFont("/nonexistent", tFontSpec{}, missing, error));
  EXPECT_NE(error.find("/nonexistent"), std::string::npos);
}

}  // namespace
