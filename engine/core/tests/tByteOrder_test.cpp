/*
 * Checks the byte-order helpers on small fixed inputs. The readers are compared with values
 * written out by hand, and the write test then uses those readers to get each number back. Appends
 * are compared with the whole expected contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tByteOrder.h"

namespace {

// The bytes 0x81 0x02 0xF3 0x04 seen in either order; high bits set so sign extension would show.
const uint8_t kBytes[] = {0x81, 0x02, 0xF3, 0x04};

TEST(ByteOrder, ReadsEachOrder) {
  EXPECT_EQ(gReadLE16(kBytes), 0x0281u);
  EXPECT_EQ(gReadBE16(kBytes), 0x8102u);
  EXPECT_EQ(gReadLE32(kBytes), 0x04F30281u);
  EXPECT_EQ(gReadBE32(kBytes), 0x8102F304u);
  EXPECT_EQ(gReadLE16(kBytes + 1), 0xF302u);  // no alignment needed
}

TEST(ByteOrder, WritesWhatItReadsAndKeepsTheLow16Bits) {
  struct tCase {
    void (*fWrite)(void*, uint32_t);
    uint32_t (*fRead)(const void*);
    size_t fSize;
  };
  // The 16-bit readers return uint16_t, so a lambda widens each result to fit fRead.
  const tCase cases[] = {
      {gWriteLE16, [](const void* at) -> uint32_t { return gReadLE16(at); }, 2},
      {gWriteBE16, [](const void* at) -> uint32_t { return gReadBE16(at); }, 2},
      {gWriteLE32, gReadLE32, 4},
      {gWriteBE32, gReadBE32, 4},
  };
  for (const tCase& c : cases) {
    // A guard byte stands on each side of the number: a 4-byte one fills bytes 1 to 4 and a 2-byte
    // one bytes 1 and 2, so the far guard is byte 5 or byte 3.
    uint8_t buffer[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    c.fWrite(buffer + 1, 0x12345678u);
    EXPECT_EQ(c.fRead(buffer + 1), c.fSize == 2 ? 0x5678u : 0x12345678u);
    EXPECT_EQ(buffer[0], 0xAA);  // nothing written around the number
    EXPECT_EQ(buffer[1 + c.fSize], 0xAA);
  }
}

TEST(ByteOrder, AppendsToVectorsAndStrings) {
  std::vector<uint8_t> bytes;
  gAppendLE16(bytes, 0x0281);
  gAppendLE32(bytes, 0x04F30281);
  gAppendBE16(bytes, 0x8102);
  gAppendBE32(bytes, 0x8102F304);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x81, 0x02, 0x81, 0x02, 0xF3, 0x04, 0x81, 0x02, 0x81, 0x02, 0xF3, 0x04}));

  std::string text;
  gAppendLE16(text, u'\u00E9');
  gAppendBE16(text, u'\u00E9');
  // The length is given because the first zero byte would otherwise end the string.
  EXPECT_EQ(text, std::string("\xE9\x00\x00\xE9", 4));
}

TEST(ByteOrder, SwapsBytes) {
  static_assert(gByteSwap16(0x1234) == 0x3412);
  static_assert(gByteSwap32(0x12345678u) == 0x78563412u);
  EXPECT_EQ(gByteSwap32(gReadLE32(kBytes)), gReadBE32(kBytes));
}

}  // namespace
