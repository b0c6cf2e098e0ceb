/*
 * Checks the variable-length integer coding at the limits of 32 bits, then a writer and a bounded
 * reader built on it. The decoders return the number of bytes used, or 0 for a refused value, in
 * which case the output keeps its old content. The reader goes through its values in the order
 * they were written and remembers a failure.
 */
#include "engine/foundation/tVarCoding.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(tVarCoding, ValuesBeyondTheirTypeAreRefused) {
  const std::vector<std::vector<uint8_t>> unsignedTooBig = {
      {0xFF, 0xFF, 0xFF, 0xFF, 0x1F},  // 2^32 and more
      {0x80, 0x80, 0x80, 0x80, 0x10},
  };
  for (const auto& bytes : unsignedTooBig) {
    uint32_t u = 7;
    EXPECT_EQ(gDecodeVarU32(bytes.data(), bytes.size(), u), 0u);
    EXPECT_EQ(u, 7u);
  }
  const std::vector<std::vector<uint8_t>> signedTooBig = {
      {0x80, 0x80, 0x80, 0x80, 0x10},  // +2^31
      {0xC1, 0x80, 0x80, 0x80, 0x10},  // -(2^31 + 1)
      {0xBF, 0xFF, 0xFF, 0xFF, 0x1F},
  };
  for (const auto& bytes : signedTooBig) {
    int32_t s = 7;
    EXPECT_EQ(gTextDecodeVarSigned(bytes.data(), bytes.size(), s), 0u);
    EXPECT_EQ(s, 7);
  }
  const uint8_t mostNegative[] = {0xC0, 0x80, 0x80, 0x80, 0x10};
  int32_t s = 0;
  EXPECT_EQ(gTextDecodeVarSigned(mostNegative, sizeof mostNegative, s), 5u);
  EXPECT_EQ(s, INT32_MIN);
  const uint8_t largest[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
  uint32_t u = 0;
  EXPECT_EQ(gDecodeVarU32(largest, sizeof largest, u), 5u);
  EXPECT_EQ(u, UINT32_MAX);
}

TEST(tVarCoding, TheWriterAppendsAndTheBoundedReaderStopsAtItsFirstFailure) {
  std::vector<uint8_t> bytes = {0xAA};
  tVarWriter writer(bytes);
  writer.mList(tString("abc"));
  writer.mList(tString());
  writer.mSigned(-100);
  writer.mUnsigned(300);
  // Counts what this writer added, 4 + 1 + 2 + 2, and not the 0xAA already there.
  EXPECT_EQ(writer.mWritten(), 9u);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xAA, 0x03, 0x61, 0x62, 0x63, 0x00, 0xE4, 0x01, 0xAC, 0x02}));

  tVarReader reader(bytes.data() + 1, bytes.size() - 1);
  tString text, empty("x");
  int32_t value = 0;
  uint32_t three = 0;
  EXPECT_TRUE(reader.mList(text, 3));
  EXPECT_TRUE(reader.mList(empty, 3));
  EXPECT_TRUE(reader.mSignedIn(value, -100, 0));
  // The upper limit is excluded, so 301 admits 300, while mSignedIn accepts a value equal to its
  // lower limit.
  EXPECT_TRUE(reader.mUnsignedBelow(three, 301));
  EXPECT_EQ(text, "abc");
  EXPECT_TRUE(empty.mIsEmpty());
  EXPECT_EQ(reader.mRemaining(), 0u);
  int32_t more = 9;
  EXPECT_FALSE(reader.mSigned(more));
  EXPECT_EQ(more, 9);
  EXPECT_FALSE(reader.mOk());

  const uint8_t longList[] = {0x03, 0x61, 0x62, 0x63};
  tVarReader tooLong(longList, sizeof longList);
  EXPECT_FALSE(tooLong.mList(text, 2));
  const uint8_t two[] = {0x02, 0x00};
  tVarReader flags(two, sizeof two);
  uint8_t flag = 9;
  // A flag must be 0 or 1, so 2 is refused.
  EXPECT_FALSE(flags.mFlag(flag));
  EXPECT_EQ(flag, 9);
  EXPECT_FALSE(flags.mFlag(flag));  // the first failure stays
  uint8_t raw[3] = {};
  tVarReader shortRaw(two, sizeof two);
  EXPECT_FALSE(shortRaw.mBytes(raw, 3));
}

}  // namespace
