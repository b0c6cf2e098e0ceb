#include "engine/foundation/tPrefsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/tJ8EngineErr.h"

namespace {

using tBytes = std::vector<uint8_t>;

tBytes gBytes(const std::string& text) { return tBytes(text.begin(), text.end()); }

tPrefsStore gDecoded(const tBytes& bytes, int32_t* dropped = nullptr) {
  tPrefsStore store;
  const int32_t n = store.mDecode(bytes.data(), bytes.size());
  if (dropped != nullptr) *dropped = n;
  return store;
}

std::string gValue(const tPrefsStore& store, const char* key) {
  auto found = store.mItems().find(tString(key));
  return found == store.mItems().end() ? "<none>" : found->second.fValue.mToUTF8();
}

TEST(tPrefsStoreTest, NarrowRecordsRoundTrip) {
  const tBytes file = gBytes("a=1\r\nb=2\r\n");
  tPrefsStore store = gDecoded(file);
  ASSERT_EQ(store.mItems().size(), 2u);
  EXPECT_EQ(gValue(store, "a"), "1");
  EXPECT_EQ(store.mItems().at(tString("b")).fIsUnicode, 0);
  EXPECT_EQ(store.mEncode(), file);
}

TEST(tPrefsStoreTest, WideRecordIsHighByteFirst) {
  const tBytes wide = {0x4E, 0x61, 0x6D, 0x65, 0xFE, 0x00, 0x41, 0x00, 0x42, 0x00, 0x0D, 0x0A};
  tPrefsStore store;
  store.mSetUnicodeString("Name", "AB");
  EXPECT_EQ(store.mEncode(), wide);
  tPrefsStore read = gDecoded(wide);
  EXPECT_EQ(gValue(read, "Name"), "AB");
  EXPECT_EQ(read.mItems().at(tString("Name")).fIsUnicode, 1);
  // Units above one byte keep both bytes.
  tPrefsStore unicode;
  unicode.mSetUnicodeString("n", tString(u"\u00e9\u4e2d"));
  const tBytes bytes = unicode.mEncode();
  EXPECT_EQ(bytes, (tBytes{'n', 0xFE, 0x00, 0xE9, 0x4E, 0x2D, 0x00, 0x0D, 0x0A}));
  EXPECT_EQ(gDecoded(bytes).mItems().at(tString("n")).fValue, tString(u"\u00e9\u4e2d"));
}

TEST(tPrefsStoreTest, WriterSortsByKey) {
  tPrefsStore store;
  store.mSetString("b", "2");
  store.mSetString("a", "1");
  EXPECT_EQ(store.mEncode(), gBytes("a=1\r\nb=2\r\n"));
}

TEST(tPrefsStoreTest, OddLinesReadAsTheFormatSays) {
  struct tCase {
    std::string fBytes;
    std::string fEncoded;  // the store written back
  };
  const tCase cases[] = {
      {"x=1=2\r\n", "x=12\r\n"},           // a second '=' only switches state again
      {"abc\r\nk=v\r\n", "k=v\r\n"},       // a line without '=' is dropped, not the next key's start
      {"a=1\r\nb=2", "a=1\r\n"},           // no final CR: dropped
      {"\r\n\r\na=1\r\n\r\n", "a=1\r\n"},  // empty lines store nothing
      {"a=1\r\na=2\r\n", "a=2\r\n"},       // the later record wins
      {"a=1\na=2\r", "a=1a2\r\n"},         // only CR ends a record
      {"", ""},
      {std::string("k\xFE\x00", 3) + "A", ""},  // ends inside a wide unit
      {std::string("a=1\r\nk\xFE\x00\x41\x00\x42\x00\r\n", 14) + "k=z\r\n", "a=1\r\nk=z\r\n"},  // kind replaced too
  };
  for (const tCase& c : cases) {
    EXPECT_EQ(gDecoded(gBytes(c.fBytes)).mEncode(), gBytes(c.fEncoded)) << c.fBytes;
  }
}

TEST(tPrefsStoreTest, DamagedRecordsAreDroppedAndTheRestKept) {
  int32_t dropped = 0;
  tPrefsStore store = gDecoded(gBytes("a=1\r\nbad=\xFF\r\nc=3\r\nk\xFFy=4\r\n"), &dropped);
  EXPECT_EQ(dropped, 2);
  EXPECT_EQ(store.mEncode(), gBytes("a=1\r\nc=3\r\n"));
  // A wide value with a unit the format reserves is dropped too.
  store = gDecoded(tBytes{'w', 0xFE, 0x00, 0xFF, 0x00, 0x0D, 0x0A, 'o', '=', 'k', 0x0D, 0x0A}, &dropped);
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(store.mEncode(), gBytes("o=k\r\n"));
}

// One damaged byte must cost its own record only: the reader goes on at the next record.
TEST(tPrefsStoreTest, ADamagedRecordIsDroppedAlone) {
  struct tCase {
    const char* fWhat;
    std::string fBytes;
    std::string fEncoded;  // the store written back
    int32_t fDropped;
  };
  const std::string wideV("v\xFE\x00\x43\x00\r\n", 7);
  const tCase cases[] = {
      {"a stray 0xFE in a narrow value", "a=1\xFE\x32\r\nb=2\r\nc=3\r\n", "b=2\r\nc=3\r\n", 1},
      {"a stray 0xFE before the CR", "a=1\xFE\r\nb=2\r\n", "b=2\r\n", 1},
      {"a wide record of an odd byte count", std::string("w\xFE\x00\x41\x42\r\nb=2\r\n", 12) + wideV, "b=2\r\n" + wideV,
       1},
      {"a wide value losing its last 0x00", std::string("w\xFE\x00\x41\x00\x42\r\nb=2\r\n", 13), "b=2\r\n", 1},
      {"a stray 0xFE in a key",
       "ab\xFE"
       "cd=1\r\nb=2\r\n",
       "b=2\r\n", 1},
      {"a narrow record cut short at the end", "a=1\r\nb=2", "a=1\r\n", 1},
      {"a wide record cut short at the end", std::string("a=1\r\nk\xFE\x00\x41\x00", 10), "a=1\r\n", 1},
      {"wide units meeting across a skipped LF as CR LF",
       std::string("w\xFE\x01\x0D\x00\x0A\x0A\x41\x00\r\nb=2\r\n", 16), "b=2\r\n", 1},
      {"a line without '='", "junk\r\nkey=value\r\n", "key=value\r\n", 1},
      {"a line without '=' at the end", "key=value\r\njunk\r\n", "key=value\r\n", 1},
      {"two damaged records", "a=1\xFE\x32\r\nb=2\r\nc=\xFE\r\nd=4\r\n", "b=2\r\nd=4\r\n", 2},
  };
  for (const tCase& c : cases) {
    int32_t dropped = -1;
    EXPECT_EQ(gDecoded(gBytes(c.fBytes), &dropped).mEncode(), gBytes(c.fEncoded)) << c.fWhat;
    EXPECT_EQ(dropped, c.fDropped) << c.fWhat;
  }
}

// Wide values whose units put the bytes CR LF on disk would read back as a damaged record, so the
// setters refuse them; the same units are fine in the narrow form's reach and apart.
TEST(tPrefsStoreTest, WideValuesThatWouldHoldCRLFAreRefused) {
  tPrefsStore store;
  const char16_t crlfUnit[] = {u'a', 0x0D0A, 0};
  const char16_t splitAcross[] = {0x010D, 0x0A05, 0};
  for (const char16_t* text : {crlfUnit, splitAcross}) {
    EXPECT_THROW(store.mSetUnicodeString("k", tString(text)), tDataError);
    EXPECT_THROW(store.mSetString("k", tString(text)), tDataError);  // goes out wide
    EXPECT_THROW(store.mGetUnicodeString("k", tString(text)), tDataError);
  }
  EXPECT_TRUE(store.mItems().empty());
  const char16_t apart[] = {0x010D, u'x', 0x0A05, 0x0A0D, 0};
  store.mSetUnicodeString("k", tString(apart));
  EXPECT_EQ(gDecoded(store.mEncode()).mItems().at(tString("k")).fValue, tString(apart));
}

// A narrow record that switches to wide units on the way is kept as the writer will send it.
TEST(tPrefsStoreTest, AValueWithWideUnitsReadsBackWide) {
  const tBytes mixed = {'k', 0xFE, 0x01, 0x02, 0x00, '=', 'x', 0x0D, 0x0A};
  const tPrefsStore store = gDecoded(mixed);
  ASSERT_EQ(store.mItems().size(), 1u);
  EXPECT_EQ(store.mItems().at(tString("k")).fIsUnicode, 1);
  EXPECT_EQ(gDecoded(store.mEncode()).mItems().at(tString("k")).fIsUnicode, 1);
}

TEST(tPrefsStoreTest, GettersStoreTheirDefaults) {
  tPrefsStore store;
  EXPECT_EQ(store.mGetLong("count", -12), -12);
  EXPECT_EQ(store.mGetString("name", "Ann"), tString("Ann"));
  EXPECT_EQ(store.mGetUnicodeString("player", "Bo"), tString("Bo"));
  EXPECT_EQ(store.mGetString("name", "other"), tString("Ann"));
  tBytes expected = gBytes("count=-12\r\nname=Ann\r\nplayer\xFE");
  expected.insert(expected.end(), {0x00, 'B', 0x00, 'o', 0x00, 0x0D, 0x0A});
  EXPECT_EQ(store.mEncode(), expected);
  EXPECT_EQ(store.mSetLong("zero", 0), 0);
  EXPECT_EQ(gValue(store, "zero"), "0");
}

TEST(tPrefsStoreTest, RemovedKeysAreAbsent) {
  tPrefsStore store;
  store.mSetString("a", "1");
  store.mSetString("b", "2");
  EXPECT_EQ(store.mRemove("a"), 0);
  EXPECT_EQ(store.mRemove("missing"), 0);
  EXPECT_EQ(store.mEncode(), gBytes("b=2\r\n"));
  EXPECT_EQ(store.mGetString("a", "d"), tString("d"));
  EXPECT_EQ(store.mEncode(), gBytes("a=d\r\nb=2\r\n"));
}

TEST(tPrefsStoreTest, ReservedCharactersAreRefused) {
  tPrefsStore store;
  store.mSetString("k", "v");
  const char* bad[] = {"a=b", "a\rb", "a\nb", "a\xFE", "a\xFF"};
  for (const char* text : bad) {
    EXPECT_THROW(store.mSetString(text, "v"), tDataError) << text;
    EXPECT_THROW(store.mSetUnicodeString("k", text), tDataError) << text;
    EXPECT_THROW(store.mGetString("k", text), tDataError) << text;
  }
  try {
    store.mSetString("k", "=");
  } catch (const tDataError& error) {
    EXPECT_STREQ(error.what(), "Invalid characters in passed data.  See tgprefs for more details");
  }
  EXPECT_EQ(store.mEncode(), gBytes("k=v\r\n"));
}

// Units above one byte whose low byte is CR, '=', 0xFE or 0xFF: the narrow form would write that
// byte and split the record, spilling into the next key.
TEST(tPrefsStoreTest, WideUnitsNeverBreakANarrowRecord) {
  const char16_t units[] = {0x010D, 0x013D, 0x01FE, 0x01FF, 0x010A};
  for (const char16_t unit : units) {
    const char16_t text[] = {u'x', unit, u'y', 0};
    tPrefsStore store;
    store.mSetString("a", tString(text));
    store.mSetString("b", "2");
    tPrefsStore read = gDecoded(store.mEncode());
    ASSERT_EQ(read.mItems().size(), 2u) << int(unit);
    EXPECT_EQ(read.mItems().at(tString("a")).fValue, tString(text)) << int(unit);
    EXPECT_EQ(gValue(read, "b"), "2") << int(unit);
    // A key is one byte per character on disk, so a wider one cannot be kept.
    EXPECT_THROW(store.mSetString(tString(text), "v"), tDataError) << int(unit);
    EXPECT_THROW(store.mGetString(tString(text), "v"), tDataError) << int(unit);
  }
}

TEST(tPrefsStoreTest, NumbersParseAsTheFormatSays) {
  const std::pair<const char*, int32_t> cases[] = {
      {"-12x", -12},
      {"x", 0},
      {"+5", 0},
      {"", 0},
      {"-", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"99999999999", 2147483647},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(gPrefsParseLong(text), value) << text;
  EXPECT_EQ(gPrefsDecimal(-2147483647 - 1), tString("-2147483648"));
}

}  // namespace
