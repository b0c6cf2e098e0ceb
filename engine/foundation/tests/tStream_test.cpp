/*
 * Writes values into fixed memory blocks through a buffer stream and reads them back, then feeds
 * it damaged or oversized data. Strings and byte runs are stored as a four-byte length, low byte
 * first, followed by their bytes. Reads must happen in the order of the writes, since both move
 * one position through the block. Failures arrive as tDataError, and gThrown turns them into their
 * message, or into an empty string when nothing was thrown.
 */
#include "engine/foundation/tStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/foundation/tJ8EngineErr.h"

namespace {

template <class tCall>
std::string gThrown(tCall call) {
  try {
    call();
  } catch (const tDataError& error) {
    return error.what();
  }
  return "";
}

TEST(tBufferStreamTest, StringsAndNumbersRoundTrip) {
  uint8_t block[64] = {};
  tBufferStream out(block, sizeof block);
  tString wide;
  wide.mAppendChar(u'A');
  wide.mAppendChar(u'\u0142');  // above U+00FF: only its low byte is kept
  out.mWriteString("abc").mWriteString(wide).mWriteString("").mWriteBytes(std::string("\0z", 2));
  out.mWriteRect(tStreamRect{-1, 2, 300, -400});
  EXPECT_EQ(std::memcmp(block,
                        "\x03\x00\x00\x00"
                        "abc",
                        7),
            0);
  // The reader is given just the bytes written, not the whole block, so a read after the last
  // value fails instead of returning leftover zeros.
  tBufferStream in(block, out.mTell());
  // Starts non-empty to show that reading a zero length clears the target.
  tString a, b, empty("x");
  std::string bytes;
  tStreamRect rect;
  in.mReadString(a).mReadString(b).mReadString(empty).mReadBytes(bytes).mReadRect(rect);
  EXPECT_EQ(a, "abc");
  ASSERT_EQ(b.mGetLength(), 2);
  EXPECT_EQ(b[1], char16_t(0x42));
  EXPECT_TRUE(empty.mIsEmpty());
  EXPECT_EQ(bytes, std::string("\0z", 2));
  EXPECT_EQ(rect.fRight, 300);
  EXPECT_EQ(rect.fBottom, -400);
  EXPECT_EQ(gThrown([&] {
              uint8_t x;
              in.mRead(&x, 1);
            }),
            "file read error");  // the end of the block
}

TEST(tBufferStreamTest, LengthsBeyondTheDataAreRefused) {
  struct tCase {
    std::string fData;
    int fReader;  // 0 string, 1 bytes, 2 new C string, 3 C string
  };
  const std::string huge("\xFF\xFF\xFF\xFF", 4);
  // Claims nine bytes while three follow.
  const std::string tooLong(
      "\x09\x00\x00\x00"
      "abc",
      7);
  for (const tCase& test :
       {tCase{huge, 0}, tCase{huge, 1}, tCase{huge, 2}, tCase{huge, 3}, tCase{tooLong, 0}, tCase{tooLong, 2}}) {
    std::string data = test.fData;
    tBufferStream in(data.data(), data.size());
    // Each target starts with a known value, so the checks below show that a refused length leaves
    // it unchanged.
    tString text("kept");
    std::string bytes = "kept";
    char* cText = nullptr;
    char buffer[4];
    const std::string thrown = gThrown([&] {
      if (test.fReader == 0) in.mReadString(text);
      if (test.fReader == 1) in.mReadBytes(bytes);
      if (test.fReader == 2) in.mReadNewCString(cText);
      if (test.fReader == 3) in.mReadCString(buffer, sizeof buffer);
    });
    EXPECT_EQ(thrown, "file read error") << test.fReader;
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(cText, nullptr);
  }
}

TEST(tBufferStreamTest, CStringsKeepWhatFits) {
  std::string data(
      "\x05\x00\x00\x00"
      "hello"
      "\x02\x00\x00\x00"
      "hi",
      15);
  tBufferStream in(data.data(), data.size());
  // Room for three characters and the terminator. The "lo" that doesn't fit is still consumed,
  // otherwise the next read would take it for part of a length.
  char buffer[4];
  in.mReadCString(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "hel");
  char* text = new char[1]{};
  in.mReadNewCString(text);
  EXPECT_STREQ(text, "hi");
  // The array returned by mReadNewCString is the caller's to release with delete[].
  delete[] text;
  in.mSeek(0);
  in.fSwap = true;  // C-string lengths are never swapped
  in.mReadCString(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "hel");
  // The data is 15 bytes long, so position 16 is refused.
  EXPECT_EQ(gThrown([&] { in.mSeek(data.size() + 1); }), "file seek error");
  uint8_t small[2];
  tBufferStream out(small, sizeof small);
  EXPECT_EQ(gThrown([&] { out.mWriteU32(1); }), "file write error");
}

}  // namespace
