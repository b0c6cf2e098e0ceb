/*
 * Feeds gReadWhole from a scripted reader and checks both its answer and what it leaves in the
 * caller's vector. Each case pairs a text and a step size with a limit. Success must deliver the
 * whole text, while a failed read or a text over the limit must leave the vector as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/foundation/tWholeFile.h"

namespace {

// A reader over `text` that hands out at most `step` bytes a call, then `end` (0, or -1 for a failure).
struct tFakeReader {
  std::string fText;
  size_t fStep;
  int32_t fEnd = 0;
  size_t fAt = 0;
  int32_t operator()(void* buffer, int32_t count) {
    if (fAt == fText.size()) return fEnd;
    // With a step of 2 and a large enough request, "abcde" comes out as 2, 2 and 1 bytes.
    const size_t n = std::min({fStep, size_t(count), fText.size() - fAt});
    std::memcpy(buffer, fText.data() + fAt, n);
    fAt += n;
    return int32_t(n);
  }
};

TEST(tWholeFile, ReadsEveryChunkUpToTheBoundAndKeepsTheOldBytesOtherwise) {
  const std::string big(40000, 'x');  // more than one chunk
  struct tCase {
    const char* fWhat;
    tFakeReader fReader;
    size_t fLimit;
    bool fRead;
  };
  const tCase cases[] = {
      {"small pieces", {"abcdefghij", 3}, 100, true},      {"several chunks", {big, 100000}, big.size(), true},
      {"exactly at the bound", {"abcd", 1}, 4, true},      {"empty file", {"", 1}, 4, true},
      {"one byte over the bound", {"abcde", 2}, 4, false}, {"a failed read at the end", {"abc", 2, -1}, 100, false},
  };
  for (const tCase& c : cases) {
    std::vector<uint8_t> bytes = {9, 9};
    // Reading moves fAt, so each run needs its own copy of the const case.
    tFakeReader reader = c.fReader;
    EXPECT_EQ(gReadWhole(reader, c.fLimit, bytes), c.fRead) << c.fWhat;
    if (c.fRead) {
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.fReader.fText) << c.fWhat;
    } else {
      EXPECT_EQ(bytes, (std::vector<uint8_t>{9, 9})) << c.fWhat;  // untouched
    }
  }
}

}  // namespace
