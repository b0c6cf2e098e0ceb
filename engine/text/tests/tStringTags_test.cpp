/*
 * Feeds string-tag tables hand-made UTF-16 bytes and checks which ids and texts come back. gLittle
 * and gBig encode a literal behind its byte-order mark, gLoad hands the bytes to a table, and the
 * tests then look up ids by tag and texts by id. Ids start at 1 and keep counting when one table
 * loads several inputs; 0 stands for an unknown tag. The global lookups read the table last given
 * to gSetMainStringTags, so the test that sets one clears it again before its local table is
 * destroyed. The last test needs the real data tables beside the program.
 */
#include "engine/text/tStringTags.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMessageBox.h"
#include "platform/tUserFolders.h"
#include "engine/core/tByteOrder.h"

namespace {

std::string gLittle(const std::u16string& text, bool mark = true) {
  std::string bytes = mark ? "\xFF\xFE" : "";
  for (const char16_t unit : text) gAppendLE16(bytes, unit);
  return bytes;
}

std::string gBig(const std::u16string& text) {
  std::string bytes = "\xFE\xFF";
  for (const char16_t unit : text) gAppendBE16(bytes, unit);
  return bytes;
}

void gLoad(tStringTagTable& table, const std::string& bytes) { table.mLoadFromBytes(bytes.data(), bytes.size()); }

TEST(StringTags, ReadsEntriesInEitherOrderWithIdsAcrossFiles) {
  tStringTagTable table;
  gLoad(table, gLittle(u"|tHello|Hi there\r\n|tA|x|y\r\n"));
  EXPECT_EQ(table.mGetStringId("tHello"), 1u);
  EXPECT_EQ(table.mGetStringByIndex(1), "Hi there");
  // Only the second bar of an entry ends the tag, so later bars belong to the text.
  EXPECT_EQ(table.mGetStringByIndex(table.mGetStringId("tA")), "x|y");
  // Text before the first bar is skipped, and a lone line feed ends an entry as CR LF does. The
  // first load used ids 1 and 2, so tNext gets 3, the empty tag 4 and tLast 5.
  gLoad(table, gBig(u"junk before\n|tNext|\u00E9t\u00E9\n||no tag\n|tLast|end"));
  EXPECT_EQ(table.mGetStringId("tNext"), 3u);
  EXPECT_EQ(table.mGetStringByIndex(3), tString(u"\u00E9t\u00E9"));
  EXPECT_EQ(table.mGetStringByIndex(4), "no tag");  // an empty tag takes an id and no name
  EXPECT_EQ(table.mGetStringId(""), 0u);
  EXPECT_EQ(table.mGetStringByIndex(table.mGetStringId("tLast")), "end");
  EXPECT_EQ(table.mGetTextCount(), 5u);
}

TEST(StringTags, UnknownTagsAndIdsReadQuestionMarks) {
  tStringTagTable table;
  gLoad(table, gLittle(u"|tOne|1"));
  EXPECT_EQ(table.mGetStringId("tMissing"), 0u);
  EXPECT_EQ(table.mGetStringByIndex(0), "???");
  EXPECT_EQ(table.mGetStringByIndex(2), "???");
  EXPECT_EQ(table.mGetStringId("tone"), 0u);  // tags are case-sensitive
}

TEST(StringTags, MissingMarkLosesFirstCharacterAndReadsBigEndian) {
  tStringTagTable table;
  // The later bars, bytes 7C 00, read as U+7C00, so no entry ever opens.
  gLoad(table, gLittle(u"|tHello|Hi there\r\n", false));
  // "|\0" is taken as the mark; the rest reads as big-endian units, none of them a bar.
  EXPECT_EQ(table.mGetTextCount(), 0u);
  EXPECT_EQ(table.mGetStringId("tHello"), 0u);
}

TEST(StringTags, TagSeenAgainMapsToNewestId) {
  tStringTagTable table;
  const std::string title = gLittle(u"|tGameTitle|Pairlock\r\n");
  gLoad(table, title);
  gLoad(table, title);
  EXPECT_EQ(table.mGetStringId("tGameTitle"), 2u);
  EXPECT_EQ(table.mGetStringByIndex(1), "Pairlock");
}

TEST(StringTags, LongTextsAreCutAtTheLimit) {
  // The flag is global, so its old value is put back right after the load, before the checks run.
  const uint8_t quiet = gDebugQuiet;
  gDebugQuiet = 1;
  tStringTagTable table;
  // 2047 units is the longest text kept: tFull fits exactly, while tOver has 2048 and loses its
  // last one.
  const std::u16string kept(2047, u'k');
  gLoad(table, gLittle(u"|tFull|" + kept + u"\r\n|tOver|" + kept + u"Z\r\n|tAfter|a"));
  gDebugQuiet = quiet;
  EXPECT_EQ(table.mGetStringByIndex(table.mGetStringId("tFull")).mGetLength(), 2047);
  EXPECT_EQ(table.mGetStringByIndex(table.mGetStringId("tOver")).mGetLength(), 2047);
  EXPECT_EQ(table.mGetStringId("tAfter"), 3u);  // the cut-off "Z" is dropped, not an entry
  EXPECT_EQ(table.mGetTextCount(), 3u);
}

TEST(StringTags, OversizedOrOpenTagThrowsAndKeepsTable) {
  tStringTagTable table;
  gLoad(table, gLittle(u"|tKeep|kept"));
  // A tag has the same limit: 2047 units load as entry 2, and one more unit throws.
  const std::u16string longest(2047, u't');
  gLoad(table, gLittle(u"|" + longest + u"|ok"));
  EXPECT_EQ(table.mGetTextCount(), 2u);
  // Both inputs open with a good tNew entry, so a load that stored entries before it failed would
  // show up as a third text and a known tag.
  const std::string bad[] = {
      gLittle(u"|tNew|new\r\n|" + std::u16string(2048, u't') + u"|x"),
      gLittle(u"|tNew|new\r\n|tUnclosed"),
  };
  for (const std::string& bytes : bad) {
    try {
      gLoad(table, bytes);
      ADD_FAILURE() << "no error";
    } catch (const tJ8EngineErr& error) {
      EXPECT_EQ(error.mGetMessage(), "String tag entry too big.  Possible buffer overrun.");
      EXPECT_EQ(error.mGetCode(), 1);
    }
    EXPECT_EQ(table.mGetTextCount(), 2u);
    EXPECT_EQ(table.mGetStringId("tNew"), 0u);
  }
}

TEST(StringTags, TinyFilesReadNothing) {
  tStringTagTable table;
  // The last input is a mark and a single byte, which is only half a UTF-16 unit.
  for (const std::string& bytes :
       {std::string(), std::string("\xFF"), std::string("\xFF\xFE"), std::string("\xFF\xFE|", 3)}) {
    gLoad(table, bytes);
  }
  EXPECT_EQ(table.mGetTextCount(), 0u);
}

TEST(StringTags, MainTableFeedsTheGlobalLookups) {
  // These two checks hold only while no main table is set, so a test that sets one must clear it.
  EXPECT_EQ(gGetStringId("tHello"), 0u);
  EXPECT_EQ(gTextForStringId(1), "???");
  tStringTagTable table;
  gLoad(table, gLittle(u"|tHello|Hi"));
  gSetMainStringTags(&table);
  EXPECT_EQ(gGetStringId(tString("tHello")), 1u);
  EXPECT_EQ(gTextForStringId(gGetStringId("tHello")), "Hi");
  EXPECT_EQ(gTextForTag("tHello"), "Hi");
  EXPECT_EQ(gTextForTag("tNope"), "???");
  gSetMainStringTags(nullptr);
  EXPECT_EQ(gGetStringId("tHello"), 0u);
  EXPECT_EQ(gTextForTag("tHello"), "???");
}

// A file that cannot be opened gives an empty string, which the caller has to check. Binary mode
// keeps the UTF-16 bytes from being altered as line ends.
std::string gReadDataFile(const std::string& relative) {
  std::ifstream in(gProgramFolder() + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(StringTags, CompiledTablesLoad) {
  tStringTagTable table;
  const std::string engine = gReadDataFile("J8/uj8.txt");
  const std::string title = gReadDataFile("J8/utitle.txt");
  const std::string game = gReadDataFile("Strings/ustrings.txt");
  ASSERT_FALSE(engine.empty()) << "the data tree beside " << gProgramFolder() << " lacks J8/uj8.txt";
  ASSERT_FALSE(title.empty());
  ASSERT_FALSE(game.empty());
  gLoad(table, engine);
  gLoad(table, title);
  gLoad(table, game);
  EXPECT_EQ(table.mGetStringByIndex(table.mGetStringId("tGameTitle")), "Pairlock");
  EXPECT_EQ(table.mGetStringByIndex(table.mGetStringId("tJ8Error_Error")), "Error");
  EXPECT_NE(table.mGetStringId("tConfirmExit"), 0u);
  EXPECT_NE(table.mGetStringId("tCouldNotFindDir"), 0u);
}

}  // namespace
