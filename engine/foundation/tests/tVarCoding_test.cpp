#include "engine/foundation/tVarCoding.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

std::vector<uint8_t> gSignedBytes(int32_t value) {
  std::vector<uint8_t> out;
  tVarWriter(out).mSigned(value);
  return out;
}

std::vector<uint8_t> gUnsignedBytes(uint32_t value) {
  std::vector<uint8_t> out;
  tVarWriter(out).mUnsigned(value);
  return out;
}

struct tSignedCase {
  int32_t fValue;
  std::vector<uint8_t> fBytes;
};

TEST(tVarCoding, SignedGoldenBytesRoundTrip) {
  const tSignedCase cases[] = {
      {0, {0x00}},          {63, {0x3F}},          {-5, {0x45}},
      {64, {0x80, 0x01}},   {200, {0x88, 0x03}},   {-100, {0xE4, 0x01}},
      {-64, {0xC0, 0x01}},  {INT32_MIN, {0xC0, 0x80, 0x80, 0x80, 0x10}},
      {INT32_MAX, {0xBF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gSignedBytes(c.fValue), c.fBytes) << c.fValue;
    int32_t back = 7;
    EXPECT_EQ(gTextDecodeVarSigned(back, c.fBytes.data(), c.fBytes.data() + c.fBytes.size()), c.fBytes.size());
    EXPECT_EQ(back, c.fValue);
  }
}

TEST(tVarCoding, UnsignedGoldenBytesRoundTrip) {
  const std::pair<uint32_t, std::vector<uint8_t>> cases[] = {
      {0, {0x00}}, {127, {0x7F}}, {200, {0xC8, 0x01}}, {300, {0xAC, 0x02}}, {65535, {0xFF, 0xFF, 0x03}},
      {UINT32_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const auto& [value, bytes] : cases) {
    EXPECT_EQ(gUnsignedBytes(value), bytes) << value;
    uint32_t back = 7;
    EXPECT_EQ(gDecodeVarU32(back, bytes.data(), bytes.data() + bytes.size()), bytes.size());
    EXPECT_EQ(back, value);
  }
}

TEST(tVarCoding, DamagedNumbersAreRefusedAndLeaveTheOutputAlone) {
  const std::vector<std::vector<uint8_t>> damaged = {
      {},                                  // nothing
      {0x80},                              // continuation past the end
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},  // six bytes
      {0xFF, 0xFF, 0xFF, 0xFF, 0x1F},      // beyond 32 bits
  };
  for (const auto& bytes : damaged) {
    uint32_t u = 7;
    int32_t s = 7;
    EXPECT_EQ(gDecodeVarU32(u, bytes.data(), bytes.data() + bytes.size()), 0u);
    EXPECT_EQ(gTextDecodeVarSigned(s, bytes.data(), bytes.data() + bytes.size()), 0u);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(s, 7);
  }
  // Magnitude 2^31 is only allowed for a negative value.
  const uint8_t plus[] = {0x80, 0x80, 0x80, 0x80, 0x10};
  int32_t s = 7;
  EXPECT_EQ(gTextDecodeVarSigned(s, plus, plus + sizeof plus), 0u);
}

TEST(tVarCoding, ListsAndTheBoundedReader) {
  std::vector<uint8_t> bytes;
  tVarWriter writer(bytes);
  writer.mList(tString("abc"));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x03, 0x61, 0x62, 0x63}));
  writer.mList(tString());
  writer.mSigned(5);
  writer.mUnsigned(300);
  EXPECT_EQ(writer.mWritten(), 8u);

  tVarReader reader(bytes.data(), bytes.size());
  tString text, empty("x");
  int32_t five = 0;
  uint32_t three = 0;
  EXPECT_TRUE(reader.mList(text));
  EXPECT_TRUE(reader.mList(empty));
  EXPECT_TRUE(reader.mSignedIn(five, 0, 5));
  EXPECT_TRUE(reader.mUnsignedBelow(three, 301));
  EXPECT_EQ(text, "abc");
  EXPECT_TRUE(empty.mIsEmpty());
  EXPECT_EQ(reader.mRemaining(), 0u);
  int32_t more = 9;
  EXPECT_FALSE(reader.mSigned(more));
  EXPECT_EQ(more, 9);
  EXPECT_FALSE(reader.mOk());

  // A count larger than the bytes that follow, and a value out of its range.
  const uint8_t longList[] = {0x05, 0x61};
  tVarReader shortReader(longList, sizeof longList);
  EXPECT_FALSE(shortReader.mList(text));
  EXPECT_EQ(text, "abc");
  const uint8_t two[] = {0x02, 0x00};
  tVarReader flagReader(two, sizeof two);
  uint8_t flag = 9;
  EXPECT_FALSE(flagReader.mFlag(flag));
  EXPECT_EQ(flag, 9);
  EXPECT_FALSE(flagReader.mFlag(flag));  // failed readers stay failed
}

}  // namespace
