// The script record's stream form: byte-exact writing, reading back, and when the map is read.
#include <gtest/gtest.h>

#include <vector>

#include "engine/castformat/tCastRecords.h"
#include "engine/core/tByteOrder.h"

namespace {

// Bytecode travels in a tString with one byte per character, so 0xFF becomes the character 0x00FF
// and zero bytes are ordinary content.
tString gBytes(std::initializer_list<uint8_t> bytes) {
  tString text;
  for (uint8_t byte : bytes) text.mAppendChar(char16_t(byte));
  return text;
}

// Strings in the stream are a 32-bit little-endian byte count followed by the bytes, with no
// terminator.
void gPutString(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) {
  gAppendLE32(out, uint32_t(bytes.size()));
  out.insert(out.end(), bytes);
}

std::vector<uint8_t> gWritten(const tScriptData& record) {
  tCastMemStream stream;
  record.mWrite(stream);
  return stream.mBytes();
}

// The record comes in by value, so a test can start from a filled one and see what reading
// replaces without its own copy changing.
tScriptData gReadFrom(const std::vector<uint8_t>& bytes, tScriptData record = {}) {
  tCastMemStream stream(bytes);
  record.mRead(stream);
  return record;
}

// Little-endian record numbers, the bytecode's own numbers as they stand, the map in name order.
TEST(tScriptDataTest, WritesTheStreamLayoutByteForByte) {
  tScriptData record;
  record.fVariables = {{"hi", 7}, {"n", 1}};
  record.fHeaderWord = 0x01020304;
  // The first two big-endian words are 0x000C and 0x0002, which declare two connectors; without a
  // non-zero count the map would not be written.
  record.fBytecode = gBytes({0x00, 0x0C, 0x00, 0x02, 0xFF});
  // Names go in as zz, then ab, and must come out as ab, then zz. The refused duplicate must leave
  // ab at 0x0102.
  EXPECT_TRUE(record.mAddConnector("zz", 0x30));
  EXPECT_TRUE(record.mAddConnector("ab", 0x0102));
  EXPECT_FALSE(record.mAddConnector("ab", 9));

  std::vector<uint8_t> expected;
  gAppendLE32(expected, 2);
  gPutString(expected, {'h', 'i'});
  gAppendLE32(expected, 7);
  gPutString(expected, {'n'});
  gAppendLE32(expected, 1);
  gAppendLE32(expected, 0x01020304);
  gPutString(expected, {0x00, 0x0C, 0x00, 0x02, 0xFF});
  gAppendLE32(expected, 2);
  gPutString(expected, {'a', 'b'});
  gAppendLE32(expected, 0x0102);
  gPutString(expected, {'z', 'z'});
  gAppendLE32(expected, 0x30);
  EXPECT_EQ(gWritten(record), expected);

  const tScriptData back = gReadFrom(expected);
  EXPECT_EQ(back, record);
  // Guards against sign extension: the byte must come back as 0x00FF, not 0xFFFF.
  EXPECT_EQ(back.fBytecode[4], char16_t(0xFF));
  EXPECT_EQ(gWritten(back), expected);
}

TEST(tScriptDataTest, EmptyRecordWritesNoMap) {
  // Three zero words: no variables, a zero header word and empty bytecode. No fourth word follows,
  // since even the map's own count is left out.
  std::vector<uint8_t> expected;
  gAppendLE32(expected, 0);
  gAppendLE32(expected, 0);
  gAppendLE32(expected, 0);
  EXPECT_EQ(gWritten(tScriptData()), expected);
  const tScriptData back = gReadFrom(expected);
  EXPECT_TRUE(back.fVariables.empty());
  EXPECT_TRUE(back.fConnectors.empty());
  EXPECT_TRUE(back.fBytecode.mIsEmpty());
}

// Whether the map is written and read depends on the bytecode's first two big-endian words only.
TEST(tScriptDataTest, ConnectorCountDecidesWhetherTheMapIsRead) {
  struct tCase {
    tString fBytecode;
    uint16_t fCount;
  } cases[] = {
      {gBytes({}), 0},
      {gBytes({0x00, 0x0C, 0x00}), 0},        // too short for both words
      {gBytes({0x00, 0x08, 0x00, 0x05}), 0},  // a nine-entry table declares none
      {gBytes({0x00, 0x09, 0x00, 0x00}), 0},
      {gBytes({0x00, 0x0C, 0x00, 0x03}), 3},
      {gBytes({0x01, 0x00, 0x01, 0x02, 0x0F}), 0x0102},
  };
  for (const tCase& c : cases) {
    // A first word of 8 gives 0 although the second word is 5; a first word of 12 gives the second
    // word, 3.
    EXPECT_EQ(gScriptConnectorCount(c.fBytecode), c.fCount);
    tScriptData written;
    written.fBytecode = c.fBytecode;
    // The record holds a connector in every case, so it is the declared count that keeps the map
    // out of the stream. With a count of 3 and one connector held, the map still reads back, as it
    // carries its own entry count.
    written.mAddConnector("press", 12);
    tScriptData back;
    back.mAddConnector("kept", 1);
    const tScriptData into = back;
    tCastMemStream stream(gWritten(written));
    back.mRead(stream);
    EXPECT_EQ(stream.mRemaining(), 0u);  // the map is written only where it is read
    if (c.fCount != 0) {
      EXPECT_EQ(back.fConnectors, written.fConnectors);
    } else {
      EXPECT_EQ(back.fConnectors, into.fConnectors);  // the map it held stays
    }
  }
}

TEST(tScriptDataTest, ARepeatedConnectorNameKeepsItsFirstOffset) {
  // The stream is put together by hand because mAddConnector refuses a repeated name and so could
  // not produce it. The map count says 2, yet one entry remains, at offset 40.
  std::vector<uint8_t> bytes;
  gAppendLE32(bytes, 0);
  gAppendLE32(bytes, 0);
  gPutString(bytes, {0x00, 0x0C, 0x00, 0x01});
  gAppendLE32(bytes, 2);
  gPutString(bytes, {'g', 'o'});
  gAppendLE32(bytes, 40);
  gPutString(bytes, {'g', 'o'});
  gAppendLE32(bytes, 50);
  const tScriptData back = gReadFrom(bytes);
  ASSERT_EQ(back.fConnectors.size(), 1u);
  EXPECT_EQ(back.fConnectors.at("go"), 40u);
}

TEST(tScriptDataTest, ReadingReplacesDeclarationsWithUncachedOnes) {
  tScriptData old;
  old.fVariables = {{"a", 1}, {"b", 1}, {"c", 7}};
  // Any non-null address will do as a stale cache entry; it is compared with null here and not
  // dereferenced.
  auto* fake = reinterpret_cast<tScriptVariable*>(&old);
  for (auto& variable : old.fVariables) variable.fEntry = fake;
  tScriptData source;
  source.fVariables = {{"x", 5}};
  const tScriptData back = gReadFrom(gWritten(source), old);
  ASSERT_EQ(back.fVariables.size(), 1u);
  EXPECT_EQ(back.fVariables[0].fName, tString("x"));
  EXPECT_EQ(back.fVariables[0].fType, 5u);
  EXPECT_EQ(back.fVariables[0].fEntry, nullptr);
}

// A stream that ends inside the record fails and leaves the record as it was.
TEST(tScriptDataTest, ShortStreamChangesNothing) {
  tScriptData full;
  full.fVariables = {{"score", 1}};
  full.fBytecode = gBytes({0x00, 0x0C, 0x00, 0x01, 0x0F});
  full.mAddConnector("go", 4);
  const std::vector<uint8_t> bytes = gWritten(full);
  // Tries each proper prefix, from the empty stream to one byte short of the full record.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    tScriptData into;
    // The full stream carries a header word of 0, so 77 surviving shows that values already read
    // before the cut were not stored in the record.
    into.fHeaderWord = 77;
    tCastMemStream stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)));
    EXPECT_ANY_THROW(into.mRead(stream)) << cut;
    EXPECT_EQ(into.fHeaderWord, 77u);
    EXPECT_TRUE(into.fVariables.empty());
  }
}

}  // namespace
