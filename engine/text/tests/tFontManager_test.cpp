/*
 * Tests the font manager on font files built in memory, from reading the index to finding glyphs,
 * and then the style words of tUniFont. Each manager test fills a shared file map, names the files
 * in the index and asks for glyphs. The first request loads the index if mLoadIndex has not been
 * called, so the files must be in place before it.
 */
#include "engine/text/tFontManager.h"

#include <gtest/gtest.h>

#include "engine/text/tUniFont.h"
#include "testsupport/tFontTestFiles.h"
#include "engine/foundation/tDebug.h"

namespace {

// A glyph of width w and 2 rows, all ink.
tTestGlyph gInked(uint32_t w) { return tTestGlyph{w, std::string(size_t(((w + 31) / 32) * 4 * 2), '\xFF')}; }

class FontManager : public ::testing::Test {
 protected:
  void SetUp() override {
    fQuiet = gDebugQuiet;
    gDebugQuiet = 1;
    fFiles = std::make_shared<std::map<std::string, std::string>>();
    auto access = std::make_unique<tMemoryFontFiles>(fFiles);
    // The plain pointer is taken before the move empties `access`; the manager owns the object
    // from then on, and the tests read its list of opened files through this pointer.
    fAccess = access.get();
    fManager.mSetFileAccess(std::move(access));
  }
  void TearDown() override { gDebugQuiet = fQuiet; }

  void mIndex(const std::string& text) { (*fFiles)["FONTID.NDX"] = text; }

  std::shared_ptr<std::map<std::string, std::string>> fFiles;
  tMemoryFontFiles* fAccess = nullptr;
  tFontManager fManager;
  uint8_t fQuiet = 0;
};

TEST_F(FontManager, MissingIndexLeavesNoFontsForGood) {
  EXPECT_EQ(fManager.mLoadIndex(), 2u);
  // The index appears after the failed load, yet neither a glyph request nor a second load picks
  // it up: the first result, 2, is kept.
  mIndex("a.fnt\n");
  EXPECT_EQ(fManager.mGetGlyph(u'A', 0x1010C), nullptr);
  EXPECT_EQ(fManager.mLoadIndex(), 2u);
}

TEST_F(FontManager, IndexLinesCommentsAndLongLines) {
  // The 600 characters come out as two names, 511 and 89 long, so an overlong line is split rather
  // than dropped. A lone carriage return, the 0xFF byte and the end of the text each end a name as
  // well.
  mIndex("; comment\r\n\r\n" + std::string(600, 'x') +
         "\rb.fnt\xFF"
         "c.fnt");
  EXPECT_EQ(fManager.mLoadIndex(), 1u);
  const std::vector<std::string> expected = {"FONTID.NDX", std::string(511, 'x'), std::string(89, 'x'), "b.fnt",
                                             "c.fnt"};
  EXPECT_EQ(fAccess->fOpened, expected);
  // None of the listed files exists, which leaves no records but does not make the load fail.
  EXPECT_EQ(fManager.mGetRecordCount(), 0u);
}

TEST_F(FontManager, FindsExactStyleAndRangeLaterLinesFirst) {
  std::vector<tTestGlyph> ascii;
  for (char16_t c = 0x20; c <= 0x7E; ++c) ascii.push_back(gInked(c == u' ' ? 3 : 5));
  (*fFiles)["old.fnt"] = gMakeFontFile(1, 0x1010C, 0x20, 2, ascii, u"", 7);
  (*fFiles)["new.fnt"] = gMakeFontFile(1, 0x1010C, 0x41, 2, {gInked(9)});
  mIndex("old.fnt\nnew.fnt\n");
  // Both files hold 'A', at widths 5 and 9. 'B' is in old.fnt alone, because new.fnt has a single
  // glyph, so that search must go on to the earlier line.
  const tGlyph* a = fManager.mGetGlyph(u'A', 0x1010C);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->fWidth, 9u);  // the later line wins
  const tGlyph* b = fManager.mGetGlyph(u'B', 0x1010C);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->fWidth, 5u);
  EXPECT_EQ(b->fRows, 2u);
  EXPECT_EQ(b->fMetricB, 7u);
  EXPECT_EQ(b->fBits[0], 0xFF);
  EXPECT_EQ(fManager.mGetGlyph(u'B', 0x1010C), b);  // cached
  EXPECT_EQ(fManager.mGetGlyph(0x7F, 0x1010C), nullptr);
  EXPECT_EQ(fManager.mGetGlyph(u'B', 0x101010C), nullptr);  // all four bytes must match
  EXPECT_EQ(fManager.mGetGlyph(u'B', 0x1010B), nullptr);
  EXPECT_EQ(fManager.mGetFontMetric(0x1010C, u'B'), 2u);
  EXPECT_EQ(fManager.mGetFontMetric(0x1010C, 0x7F), 0u);
}

TEST_F(FontManager, NamedFacesShareIdsFrom201) {
  (*fFiles)["two.fnt"] = gMakeFontFile(2, 0x1C90A, 0x41, 2, {gInked(4)}, u"Dingbats");
  (*fFiles)["three.fnt"] = gMakeFontFile(3, 0x4C90A, 0x41, 2, {gInked(4)}, u"Dingbats");
  (*fFiles)["other.fnt"] = gMakeFontFile(3, 0x1C90C, 0x41, 2, {gInked(4)}, u"Symbols");
  (*fFiles)["notnamed.fnt"] = gMakeFontFile(2, 0x1050A, 0x41, 2, {gInked(4)}, u"Bad");
  mIndex("two.fnt\nthree.fnt\nother.fnt\nnotnamed.fnt\n");
  EXPECT_EQ(fManager.mLoadIndex(), 1u);
  EXPECT_EQ(fManager.mGetRecordCount(), 3u);  // face byte not 201: refused
  EXPECT_EQ(fManager.mGetFaceId(tString("Dingbats")), 201u);
  EXPECT_EQ(fManager.mGetFaceId(tString("Symbols")), 202u);
  EXPECT_EQ(fManager.mGetFaceId(tString("Bad")), 0u);
  // This name is known although no file in the index carries it.
  EXPECT_EQ(fManager.mGetFaceId(tString("Courier New")), 2u);
  EXPECT_NE(fManager.mGetGlyph(u'A', 0x1C90A), nullptr);
  EXPECT_NE(fManager.mGetGlyph(u'A', 0x4C90A), nullptr);
  // other.fnt was written with face byte 0xC9 (201) but is found under 0xCA (202), the id its name
  // was given on loading.
  EXPECT_NE(fManager.mGetGlyph(u'A', 0x1CA0C), nullptr);
}

TEST_F(FontManager, TooManyFaceNamesAreRefused) {
  std::string index;
  // Ids 201 to 255 serve 55 names. The 56th would need 256, which does not fit the style word's
  // face byte, so its file is refused and the counter stays at 256.
  for (int i = 0; i < 56; ++i) {
    std::string name = "n";
    name.append(std::to_string(i));
    name.append(".fnt");
    std::u16string face = u"Face";
    face += char16_t(u'A' + i);
    (*fFiles)[name] = gMakeFontFile(3, 0x1C90A, 0x41, 2, {gInked(4)}, face);
    index += name + "\n";
  }
  mIndex(index);
  fManager.mLoadIndex();
  EXPECT_EQ(fManager.mGetRecordCount(), 55u);
  EXPECT_EQ(fManager.mGetFaceCounter(), 256u);
}

TEST_F(FontManager, DamagedFilesAndGlyphsAreLeftOut) {
  // The magic, type and cut-table cases are made from this one valid file, so each differs from it
  // in a single way.
  const std::string good = gMakeFontFile(1, 0x1010C, 0x41, 2, {gInked(5)});
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string badType = good;
  badType[8] = 4;
  const std::string cutTable = good.substr(0, 34);
  std::string nameOutside = gMakeFontFile(2, 0x1C90A, 0x41, 2, {gInked(4)}, u"Far");
  // Dropping the last 20 bytes leaves the face name reaching past the end of the file.
  nameOutside = nameOutside.substr(0, nameOutside.size() - 20);
  const std::string hugeName = gMakeFontFile(3, 0x1C90C, 0x41, 2, {gInked(4)}, std::u16string(300, u'x'));
  (*fFiles)["magic.fnt"] = badMagic;
  (*fFiles)["type.fnt"] = badType;
  (*fFiles)["cut.fnt"] = cutTable;
  (*fFiles)["far.fnt"] = nameOutside;
  (*fFiles)["huge.fnt"] = hugeName;
  tTestGlyph small = gInked(40);  // 8 row bytes x 2 rows need 16 bytes
  small.fBits.resize(12);
  tTestGlyph cut = gInked(5);
  cut.fSizeOverride = 64;  // claims more than the file holds
  (*fFiles)["glyphs.fnt"] = gMakeFontFile(1, 0x1010A, 0x41, 2, {small, cut, gInked(6)});
  (*fFiles)["good.fnt"] = good;
  mIndex("magic.fnt\ntype.fnt\ncut.fnt\nfar.fnt\nhuge.fnt\nglyphs.fnt\ngood.fnt\nmissing.fnt\n");
  EXPECT_EQ(fManager.mLoadIndex(), 1u);
  // The two records are glyphs.fnt and good.fnt: damaged glyphs do not cost a font its place, they
  // are just not found.
  EXPECT_EQ(fManager.mGetRecordCount(), 2u);
  EXPECT_NE(fManager.mGetGlyph(u'A', 0x1010C), nullptr);
  EXPECT_EQ(fManager.mGetGlyph(u'A', 0x1010A), nullptr);
  EXPECT_EQ(fManager.mGetGlyph(u'B', 0x1010A), nullptr);
  // The third glyph is still 'C', so the two damaged ones before it keep their positions and do
  // not shift the characters after them.
  const tGlyph* c = fManager.mGetGlyph(u'C', 0x1010A);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->fWidth, 6u);
}

TEST_F(FontManager, UniFontStyleWordsAndOverrides) {
  // Size 300 does not fit a byte, so the whole default word is used, not a clipped size.
  EXPECT_EQ(tUniFont(1, 1, 300).mGetStyleWord(), 0x1010Cu);
  EXPECT_EQ(tUniFont(2, 4, 10).mGetStyleWord(), 0x4020Au);
  EXPECT_EQ(tUniFont(1, 0, 10).mGetStyleWord(), 0x1010Au);
  gSetFontStyleFilterA(true);
  // Style 6 is bits 4 and 2. Filter A removes the 4 and leaves 2; with filter B on as well nothing
  // is left, and the style becomes 1.
  EXPECT_EQ(tUniFont(1, 6, 10).mGetStyleWord(), 0x2010Au);
  gSetFontStyleFilterB(true);
  EXPECT_EQ(tUniFont(1, 6, 10).mGetStyleWord(), 0x1010Au);
  tUniFont font(1, 1, 12);
  font.mSetStyleWord(0x4010C);
  EXPECT_EQ(font.mGetStyleWord(), 0x1010Cu);
  // The filters are global, so they are switched off again before later tests build fonts; the
  // same font object then keeps both bits of a newly set word.
  gSetFontStyleFilterA(false);
  gSetFontStyleFilterB(false);
  font.mSetStyleWord(0x6010C);
  EXPECT_EQ(font.mGetStyleWord(), 0x6010Cu);
}

}  // namespace
