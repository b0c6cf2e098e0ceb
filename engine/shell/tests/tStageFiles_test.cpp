// The stage's string tag tables and the fonts, read from files found through the search folders.
#include <gtest/gtest.h>

#include "engine/shell/tAppShell.h"
#include "engine/shell/tMainStage.h"
#include "engine/text/tUniFont.h"
#include "testsupport/tFontTestFiles.h"
#include "engine/foundation/tMessageBox.h"
#include "testsupport/tFileSystemFixture.h"
#include "engine/core/tByteOrder.h"

namespace {

// Puts the two bytes FF FE first, the little-endian mark of UTF-16, then each unit low byte first:
// u"A" becomes FF FE 41 00.
std::string gLittle(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) gAppendLE16(bytes, unit);
  return bytes;
}

using StageFiles = tFileSystemTest;

// Ids run on from one file to the next: the first table takes 1 and 2, the second 3 and 4, so the
// old title keeps id 2 while its tag now leads to 3.
TEST_F(StageFiles, StringTablesLoadThroughTheSearchFoldersInOrder) {
  mWrite("prog/J8/uj8.txt", gLittle(u"|tConfirmExit|Quit now?\r\n|tGameTitle|Old\r\n"));
  mWrite("home/USTRINGS.TXT", gLittle(u"|tGameTitle|Pairlock\r\n|tLong|" + std::u16string(3000, u'x')));
  mStart();
  // The flag is global; its old value is put back at the end, or later tests in the same process
  // would inherit this one.
  const int quiet = gDebugQuiet;
  gDebugQuiet = 1;
  {
    tMainStage stage;
    EXPECT_TRUE(stage.mLoadEngineStrings());
    EXPECT_TRUE(stage.mLoadGameStrings());  // names are matched without regard to case
    EXPECT_FALSE(stage.mLoadStringTags("umissing.txt"));
    EXPECT_EQ(stage.mGetStringTags().mGetTextCount(), 4u);

    EXPECT_EQ(gGetStringId("tConfirmExit"), 1u);
    EXPECT_EQ(gGetStringId("tGameTitle"), 3u);  // the newest entry of a tag wins
    EXPECT_EQ(stage.mGetStringByIndex(2), "Old");
    // A text of 3000 units is cut to 2047 and the load still succeeds.
    EXPECT_EQ(gTextForStringId(gGetStringId("tLong")).mGetLength(), 2047);
    // Four entries give the ids 1 to 4, so 5 is the first past the end and reads as the
    // placeholder.
    EXPECT_EQ(stage.mGetStringByIndex(5), "???");
    EXPECT_EQ(gTextForTag("tGameTitle"), "Pairlock");  // the stage installed its table
  }
  gDebugQuiet = quiet;
  EXPECT_EQ(gGetStringId("tConfirmExit"), 0u);  // gone with the stage
  EXPECT_EQ(gTextForStringId(1), "???");
}

TEST_F(StageFiles, TheTitleTableIsReadForTheClassNameAndAgainForTheTitle) {
  mWrite("prog/J8/utitle.txt", gLittle(u"|tGameTitle|Pairlock\r\n|tSubtitle|Tiles\r\n"));
  mStart();
  tMainStage stage;
  EXPECT_EQ(gGetGameTitle(), "Pairlock");
  EXPECT_EQ(stage.mGetStringTags().mGetTextCount(), 2u);
  EXPECT_EQ(gGetGameTitle2(), "Pairlock");
  EXPECT_EQ(stage.mGetStringTags().mGetTextCount(), 4u);  // every entry again, with new ids
  EXPECT_EQ(gGetStringId("tGameTitle"), 3u);
}

TEST_F(StageFiles, WithoutATitleTableTheTitleIsEmpty) {
  mStart();
  tMainStage stage;
  EXPECT_EQ(gGetGameTitle(), "");
  EXPECT_EQ(gGetGameTitle2(), "");
}

TEST_F(StageFiles, DamagedTableThrowsAndAddsNothing) {
  // The first entry is well formed and the second is a tag of 2100 characters with no closing bar.
  // The good entry must vanish too, which shows that a table is added whole or not at all.
  mWrite("prog/J8/uj8.txt", gLittle(u"|tGood|kept\r\n|" + std::u16string(2100, u't')));
  mStart();
  tMainStage stage;
  EXPECT_THROW(stage.mLoadEngineStrings(), tJ8EngineErr);
  EXPECT_EQ(stage.mGetStringTags().mGetTextCount(), 0u);
  EXPECT_EQ(gGetStringId("tGood"), 0u);
}

TEST_F(StageFiles, FontsLoadThroughTheSearchFolders) {
  // The glyphs follow on from 'A', so 'B' is the second one: width 6 and bytes of 0xFC, with six
  // high bits set. 'C' has none.
  const std::vector<tTestGlyph> glyphs = {{4, std::string(4 * 3, '\xF0')}, {6, std::string(4 * 3, '\xFC')}};
  mWrite("prog/J8/FONTID.NDX", "; fonts\r\nplain12.fnt\r\nmissing.fnt\r\n");
  mWrite("prog/J8/plain12.fnt", gMakeFontFile(1, 0x1010C, u'A', 3, glyphs));
  mStart();
  const int quiet = gDebugQuiet;
  gDebugQuiet = 1;
  // The font manager is shared by the whole process, so it is emptied before the load, for a true
  // record count, and again afterwards.
  gFontManager().mUnload();
  gFontManager().mSetFileAccess(nullptr);
  // The result is a status and not a count: 1 here, though one listed font is missing, and 2 in
  // the next test, where nothing loads.
  EXPECT_EQ(gLoadFontIndex(), 1u);
  EXPECT_EQ(gFontManager().mGetRecordCount(), 1u);
  const tUniFont font(1, 1, 12);
  ASSERT_NE(font.mGetGlyph(u'B'), nullptr);
  EXPECT_EQ(font.mGetCharWidth(u'B'), 6u);
  EXPECT_EQ(font.mGetGlyph(u'B')->fBits[0], 0xFC);
  EXPECT_EQ(font.mGetFontMetric(u'A'), 3u);
  EXPECT_EQ(font.mGetGlyph(u'C'), nullptr);
  gFontManager().mUnload();
  gDebugQuiet = quiet;
}

TEST_F(StageFiles, NoIndexMeansNoFonts) {
  mStart();
  gFontManager().mUnload();
  gFontManager().mSetFileAccess(nullptr);
  EXPECT_EQ(gLoadFontIndex(), 2u);
  EXPECT_EQ(tUniFont(1, 1, 12).mGetGlyph(u'A'), nullptr);
  gFontManager().mUnload();
}

}  // namespace
