/*
 * Lays text out into a small 8-bit pixel buffer and compares its rows with pictures written as
 * strings. The fixture puts a font of solid boxes into the global font manager, fills the buffer
 * with '.' and removes the font afterwards. Tests draw with a letter as the pixel value, so mRow
 * can hand back a row as readable text. Line breaks are checked as plain numbers first; wrapping,
 * alignment, clipping and bounds then go through the drawing functions, and a separate buffer
 * serves the deeper pixel formats.
 */
#include "engine/text/tTextLayout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "testsupport/tFontTestFiles.h"
#include "engine/foundation/tDebug.h"

namespace {

// Has to name the same font as fFont{1, 1, 12}: the low byte 0x0C is 12 and the two bytes above it
// are 1.
constexpr uint32_t kWord = 0x1010C;
constexpr int32_t kRows = 3;

// Every glyph of the test font is a solid box: 'i' 1 wide, space 2, '-' 0 ink of width 3, the
// rest 3 wide; rows of 4 bytes.
tTestGlyph gBox(uint32_t width, bool ink) {
  std::string bits(size_t(4 * kRows), '\0');
  if (ink) {
    // Sets the leftmost bits of the row's first byte, so a box may be at most 8 wide. Width 3
    // gives 0xFF << 5 = 0x1FE0, which the cast cuts to 0xE0.
    for (int32_t row = 0; row < kRows; ++row) bits[size_t(4 * row)] = char(uint8_t(0xFF << (8 - width)));
  }
  return tTestGlyph{width, bits};
}

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    auto files = std::make_shared<std::map<std::string, std::string>>();
    std::vector<tTestGlyph> glyphs;
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
      glyphs.push_back(c == u' ' ? gBox(2, false) : c == u'i' ? gBox(1, true) : gBox(3, c != u'-'));
    }
    (*files)["test.fnt"] = gMakeFontFile(1, kWord, 0x20, kRows, glyphs);
    (*files)["FONTID.NDX"] = "test.fnt\n";
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(std::make_unique<tMemoryFontFiles>(files));
    std::fill(std::begin(fPixels), std::end(fPixels), uint8_t('.'));
  }
  void TearDown() override {
    gFontManager().mUnload();
    gFontManager().mSetFileAccess(nullptr);
  }

  std::string mRow(int32_t row, int32_t width = kWidth) const {
    return std::string(reinterpret_cast<const char*>(fPixels + row * kWidth), size_t(width));
  }

  static constexpr int32_t kWidth = 24;
  static constexpr int32_t kHeight = 12;
  uint8_t fPixels[kWidth * kHeight];
  // Built before SetUp installs the font files, so its glyphs can only be found once a test uses
  // it.
  tUniFont fFont{1, 1, 12};
  const tTextClip fAll{0, 0, kWidth, kHeight};
};

TEST_F(TextLayout, BreaksAtSpacesInsideWordsAndAtLineFeeds) {
  struct Case {
    const char16_t* text;
    int32_t wrap;
    tLineBreak expected;
  };
  // Each expected triple is the characters on the line, their width, and the index where the next
  // line starts, or -1 at the end of the text. For "A B" at 5, 'A' and the space take 3 + 2 = 5
  // and 'B' overflows, so the line is 1 character, 3 wide, and the next starts at 2.
  const Case cases[] = {
      {u"A B", 5, {1, 3, 2}},                                  // "A " fits, "B" does not: the space is not counted
      {u"AB CD", 6, {2, 6, 3}},                                // the space that overflows still breaks the line
      {u"ABCD", 7, {2, 6, 2}},                                 // no space: inside the word
      {u"\nAB", 7, {0, 0, 1}},                                 // an empty line ended by a line feed
      {u"AB\nCD", 99, {2, 6, 3}},   {u"A B", 99, {3, 8, -1}},  // the text runs out
      {u"AB", 1, {1, 3, 1}},                                   // a line keeps at least one character
      {u"A\u0100B", 6, {3, 6, -1}},                            // no glyph: adds nothing
  };
  for (const Case& c : cases) {
    const int32_t length = int32_t(std::u16string(c.text).size());
    const tLineBreak line = gBreakTextLine(fFont, c.text, length, c.wrap, u' ');
    EXPECT_EQ(line.fCount, c.expected.fCount) << tString(c.text).mToUTF8();
    EXPECT_EQ(line.fWidth, c.expected.fWidth) << tString(c.text).mToUTF8();
    EXPECT_EQ(line.fNext, c.expected.fNext) << tString(c.text).mToUTF8();
  }
}

TEST_F(TextLayout, ByteStringsLayOutAsTheirUnicodeCharacters) {
  const tLineBreak line = gBreakTextLine(fFont, "A B", 3, 5, ' ');
  EXPECT_EQ((std::vector<int32_t>{line.fCount, line.fWidth, line.fNext}), (std::vector<int32_t>{1, 3, 2}));
  // Length -1 reads up to the terminator. The byte without a glyph still counts as a character,
  // giving 3 characters but a width of only 3 + 3.
  const tLineBreak high = gBreakTextLine(fFont,
                                         "A\xE9"
                                         "B",
                                         -1, 99, ' ');  // U+00E9 has no glyph here
  EXPECT_EQ((std::vector<int32_t>{high.fCount, high.fWidth, high.fNext}), (std::vector<int32_t>{3, 6, -1}));

  struct tCase {
    const char* fBytes;
    const char16_t* fWide;
  };
  for (const tCase& c : {tCase{"A B C\nA B", u"A B C\nA B"}, tCase{"ii\xE9-A", u"ii\u00E9-A"}}) {
    uint8_t wide[kWidth * kHeight];
    tTextClip wideBounds, byteBounds;
    std::fill(std::begin(fPixels), std::end(fPixels), uint8_t('.'));
    gDrawUniTextWrapped(8, kWidth, fPixels, fAll, 1, 1, 'x', c.fWide, fFont, 14, kAlignJustify, &wideBounds, true, -1);
    gDrawUniTextLine(8, kWidth, fPixels, fAll, 2, 8, 'y', c.fWide, fFont, nullptr, true, -1);
    // The wide text's picture is kept here and the buffer wiped, so the byte text is drawn from
    // the same blank start before the two are compared.
    std::copy(std::begin(fPixels), std::end(fPixels), wide);
    std::fill(std::begin(fPixels), std::end(fPixels), uint8_t('.'));
    gDrawUniTextWrapped(8, kWidth, fPixels, fAll, 1, 1, 'x', c.fBytes, fFont, 14, kAlignJustify, &byteBounds, true, -1);
    gDrawUniTextLine(8, kWidth, fPixels, fAll, 2, 8, 'y', c.fBytes, fFont, nullptr, true, -1);
    EXPECT_TRUE(std::equal(std::begin(fPixels), std::end(fPixels), wide)) << c.fBytes;
    EXPECT_EQ(byteBounds, wideBounds);
    // Two blank buffers would also be equal, so this makes sure that something was drawn.
    EXPECT_NE(mRow(1).find('x'), std::string::npos);
  }
}

TEST_F(TextLayout, WrappedAlignments) {
  struct Case {
    int32_t alignment;
    const char16_t* text;
    std::vector<std::string> rows;  // the top row of each line; its length is the wrap width
  };
  // Centring "AA" in 10 leaves (10 - 6) / 2 = 2 columns in front, and "B" gets 7 / 2 = 3.
  // Justifying "A B C", 13 wide, in 14 has one spare column, which goes to the last gap. "A B" is
  // 8 wide, so its single gap grows from 2 to 8.
  const Case cases[] = {
      {kAlignLeft, u"AA B", {"xxxxxx....", "xxx......."}},
      {kAlignCentre, u"AA B", {"..xxxxxx..", "...xxx...."}},
      {kAlignRight, u"AA B", {"....xxxxxx", ".......xxx"}},
      // the line ended by a line feed is stretched, the last line is not
      {kAlignJustify, u"A B C\nA B", {"xxx..xxx...xxx", "xxx..xxx......"}},
      {kAlignJustify, u"A B CC", {"xxx........xxx", "xxxxxx........"}},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(fPixels), std::end(fPixels), uint8_t('.'));
    tTextClip bounds;
    const int32_t wrap = int32_t(c.rows[0].size());
    gDrawUniTextWrapped(8, kWidth, fPixels, fAll, 0, 0, 'x', c.text, fFont, wrap, c.alignment, &bounds, true, -1);
    for (size_t line = 0; line < c.rows.size(); ++line) {
      EXPECT_EQ(mRow(int32_t(line) * kRows, wrap), c.rows[line]) << "alignment " << c.alignment << " line " << line;
    }
    EXPECT_EQ(bounds.fTop, 0);
    EXPECT_EQ(bounds.fBottom, int32_t(c.rows.size()) * kRows);
  }
}

TEST_F(TextLayout, ClipsGlyphsAndMeasuresWithoutDrawing) {
  // The clip leaves only row 1 and starts at column 2. 'A' covers columns 0 to 2 and shows its
  // last one, 'B' follows in 3 to 5, and the bounds are cut to the same area.
  const tTextClip clip{2, 1, 20, 2};
  tTextClip bounds;
  gDrawUniTextLine(8, kWidth, fPixels, clip, 0, 0, 'x', u"AB", fFont, &bounds, true, -1);
  EXPECT_EQ(mRow(0), std::string(kWidth, '.'));
  EXPECT_EQ(mRow(1), "..xxxx..................");  // 'A' from its first visible column
  EXPECT_EQ(mRow(2), std::string(kWidth, '.'));
  EXPECT_EQ(bounds, (tTextClip{2, 1, 6, 2}));

  const tGlyph* a = fFont.mGetGlyph(u'A');
  ASSERT_NE(a, nullptr);
  // The result is the x for the next glyph: -2 + 3 = 1, although two of the columns were clipped
  // away.
  EXPECT_EQ(gDrawGlyphClipped(clip, -2, 0, 'y', 8, kWidth, fPixels, *a), 1);  // moves on by the whole width

  std::fill(std::begin(fPixels), std::end(fPixels), uint8_t('.'));
  // With drawing off the bounds are still worked out: "AB" is 6 wide from x = 1, so the right edge
  // is 7, and the wrap makes two lines.
  gDrawUniTextWrapped(8, kWidth, fPixels, fAll, 1, 1, 'x', u"AB CD", fFont, 7, kAlignLeft, &bounds, false, -1);
  EXPECT_EQ(std::count(std::begin(fPixels), std::end(fPixels), uint8_t('x')), 0);
  EXPECT_EQ(bounds, (tTextClip{1, 1, 7, 1 + 2 * kRows}));

  gDrawUniTextWrapped(8, kWidth, fPixels, fAll, 0, 0, 'x', u"", fFont, 7, kAlignLeft, &bounds, true, -1);
  EXPECT_EQ(std::count(std::begin(fPixels), std::end(fPixels), uint8_t('x')), 0);
}

TEST_F(TextLayout, StopsAtTheClipBottomAndSkipsLeadingGlyphs) {
  // The lines start at rows 0, 3 and 6 and the clip ends at 4, so the second is cut and the third
  // lies below it. The left edge 4 hides the 3-wide letters, yet their lines still count in the
  // bounds.
  const tTextClip clip{4, 0, kWidth, kRows + 1};
  tTextClip bounds;
  gDrawUniTextWrapped(8, kWidth, fPixels, clip, 0, 0, 'x', u"A\nB\nC\nD", fFont, 9, kAlignLeft, &bounds, true, -1);
  EXPECT_EQ(bounds.fBottom, kRows + 1);  // the third line is never laid out
  // Starting at -6, 'A' and 'B' end left of column 0, so only 'C' is visible and the bounds begin
  // with it.
  gDrawUniTextLine(8, kWidth, fPixels, fAll, -6, 6, 'z', u"ABC", fFont, &bounds, true, -1);
  EXPECT_EQ(mRow(6, 4), "zzz.");
  EXPECT_EQ(bounds, (tTextClip{0, 6, 3, 6 + kRows}));
}

TEST_F(TextLayout, WritesWholePixelsAtEveryDepth) {
  const tGlyph* i = fFont.mGetGlyph(u'i');
  ASSERT_NE(i, nullptr);
  for (const int32_t depth : {16, 24, 32}) {
    uint8_t buffer[4 * 4 * kRows] = {};
    const tTextClip clip{0, 0, 4, kRows};
    EXPECT_EQ(gDrawGlyphClipped(clip, 1, 0, 0x44332211u, depth, 16, buffer, *i), 2);
    const int32_t bytes = depth / 8;
    for (int32_t b = 0; b < 16; ++b) {
      const bool inPixel = b >= bytes && b < 2 * bytes;
      // The colour goes in low byte first, and only into the pixel at x = 1. At depth 24 that is
      // bytes 3 to 5, holding 0x11, 0x22 and 0x33; the bytes on both sides must stay 0.
      EXPECT_EQ(buffer[b], inPixel ? uint8_t(0x11 * (b - bytes + 1)) : 0) << "depth " << depth << " byte " << b;
    }
  }
}

}  // namespace
