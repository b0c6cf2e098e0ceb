/*
 * Checks the text style record: merging its style word with a default, choosing a colour by state,
 * finding the label's text by tag, and measuring in the font the word names. The label test sets a
 * local table as the main one, and the measuring test gives the global font manager its own files.
 * Each undoes this at its end, since other tests share both.
 */
#include "engine/text/tTextStyle.h"

#include <gtest/gtest.h>

#include "engine/text/tStringTags.h"
#include "testsupport/tFontTestFiles.h"

namespace {

TEST(TextStyle, NewRecordMergeAndStateColours) {
  tTextStyle style;
  EXPECT_TRUE(style.fLabelTag.mIsEmpty());
  EXPECT_EQ(style.fStyleWord, 0u);
  EXPECT_EQ(style.fColours[0], 0x40000000u);
  EXPECT_EQ(style.mColourForState(2), 0x40000000u);
  style.fColours[1] = 0x40000005;
  EXPECT_EQ(style.mColourForState(1), 0x40000005u);

  style.fStyleWord = 0x00040010;  // size 16, bold; face and alignment from the default
  // Bytes that are zero take the default's value and the others stay: size 0x10 and the 0x04 byte
  // are kept, while face 1 and alignment 2 are filled in.
  style.mMerge(0x0201010C);
  EXPECT_EQ(style.fStyleWord, 0x02040110u);
  EXPECT_EQ(tTextStyle::mAlignmentOf(style.fStyleWord), kAlignCentre);
  EXPECT_EQ(tTextStyle::mAlignmentOf(0x0401010C), kAlignJustify);
  // An alignment byte with no known meaning falls back to left.
  EXPECT_EQ(tTextStyle::mAlignmentOf(0x0901010C), kAlignLeft);
}

TEST(TextStyle, LabelTextLooksTheTagUpOnce) {
  tStringTagTable table;
  // The explicit length is needed because every second byte of the text is zero and would end the
  // string early.
  const std::string bytes("\xFF\xFE|\0t\0O\0K\0|\0O\0k\0", 16);
  table.mLoadFromBytes(bytes.data(), bytes.size());
  gSetMainStringTags(&table);
  tTextStyle style;
  style.fLabelTag = "tOK";
  EXPECT_EQ(style.mGetLabelText(), "Ok");
  EXPECT_EQ(style.fStringId, 1);
  tTextStyle unknown;
  unknown.fLabelTag = "tNone";
  EXPECT_EQ(unknown.mGetLabelText(), "???");
  gSetMainStringTags(nullptr);
}

TEST(TextStyle, MeasuresInTheStyleWordsFont) {
  auto files = std::make_shared<std::map<std::string, std::string>>();
  std::vector<tTestGlyph> glyphs;
  for (char16_t c = 0x20; c <= 0x7E; ++c) glyphs.push_back(tTestGlyph{c == u' ' ? 2u : 4u, std::string(20, '\0')});
  (*files)["f.fnt"] = gMakeFontFile(1, 0x1010A, 0x20, 5, glyphs);
  (*files)["FONTID.NDX"] = "f.fnt\n";
  gFontManager().mUnload();
  gFontManager().mSetFileAccess(std::make_unique<tMemoryFontFiles>(files));
  // The width is 4 + 4 + 2 + 4 = 14, the space being 2 wide.
  EXPECT_EQ(gMeasureTextWidth(tString("ab c"), 0x0201010A), 14);  // the alignment byte is not the font's
  EXPECT_EQ(gMeasureTextHeight(tString("ab"), 0x1010A), 5);
  // No font file is listed for this word, so the width is 0.
  EXPECT_EQ(gMeasureTextWidth(tString("ab"), 0x1010C), 0);
  EXPECT_EQ(gMeasureTextWidth(tString(""), 0x1010A), 0);
  gFontManager().mUnload();
  gFontManager().mSetFileAccess(nullptr);
}

TEST(tTextEditColours, DefaultsAreTheFourStatesOfGreys) {
  const tTextEditColors expected = {0x80003def, 0x80001ce7, 0x80005ad6, 0x80007fff, 0x80001ce7, 0x80005ad6,
                                    0x80001ce7, 0x80000000, 0x80003def, 0x80007fff, 0x80001ce7, 0x80005ad6};
  EXPECT_EQ(gTextEditDefaultColors, expected);
}

}  // namespace
