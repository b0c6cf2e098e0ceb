// The searches' draw window: the generator's own numbers in its order, the generator left at the
// last one taken, a new window wherever something else drew, and reductions that equal x mod d,
// two ranges at once.
#include "game/board/tBoardDraws.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/tRandom.h"

namespace {

std::vector<uint32_t> gGeneratorNumbers(uint32_t seed, int32_t count) {
  const uint32_t saved = gRandomSeed;
  gRandomSeed = seed;
  std::vector<uint32_t> numbers;
  for (int32_t i = 0; i < count; ++i) numbers.push_back(static_cast<uint32_t>(gRandomNext()));
  gRandomSeed = saved;
  return numbers;
}

uint32_t gStateAfter(uint32_t seed, int32_t count) {
  for (int32_t i = 0; i < count; ++i) seed = seed * 1103515245u + 12345u;
  return seed;
}

TEST(DrawRangeTest, EqualsTheRemainderForEveryDraw) {
  std::vector<uint32_t> ranges;
  for (uint32_t d = 1; d <= 300; ++d) ranges.push_back(d);
  for (uint32_t d : {511u, 512u, 513u, 1000u, 4095u, 4096u, 4097u, 10007u, 16383u, 16384u, 16385u, 32749u, 32767u})
    ranges.push_back(d);
  for (uint32_t d : ranges) {
    const tDrawRange range(d);
    for (uint32_t x = 0; x < 32768; ++x) ASSERT_EQ(range.mOf(x), x % d) << "x " << x << " mod " << d;
  }
}

// The 512-bit loops where the processor has them, and the portable ones.
class BoardDrawsTest : public testing::TestWithParam<bool> {};

// Both reductions of a window against the remainder, for every range and every draw.
TEST_P(BoardDrawsTest, TheReductionIsTheRemainderForEveryRangeAndDraw) {
  std::vector<uint16_t> raw(32768 + tBoardDraws::kSlack);
  for (uint32_t x = 0; x < 32768; ++x) raw[x] = static_cast<uint16_t>(x);
  std::vector<uint8_t> out(raw.size());
  for (uint32_t d = 1; d <= 256; ++d) {
    tBoardDraws::mReduce(out.data(), raw.data(), 32768, tDrawRange(d), GetParam());
    for (uint32_t x = 0; x < 32768; ++x) ASSERT_EQ(out[x], x % d) << "x " << x << " mod " << d;
  }
}

TEST_P(BoardDrawsTest, NumbersAreTheGeneratorsAndTakingLeavesItAtTheLastOne) {
  tBoardDraws draws(GetParam());
  gRandomSeed = 4321;
  const std::vector<uint32_t> expected = gGeneratorNumbers(4321, 3 * tBoardDraws::kWindow);
  int32_t taken = 0;
  // Requests of many sizes, taking some of each: the window follows on and starts again when used up.
  for (int32_t step = 1; taken + 700 < static_cast<int32_t>(expected.size()); step = step * 7 % 640 + 1) {
    const int32_t asked = 60 + step;
    const uint16_t* raw = draws.mRaw(asked);
    const tDrawRange range(static_cast<uint32_t>(step % 256 + 1));
    const uint8_t* reduced = draws.mReduced(range, asked);
    // The second slot keeps another range beside the first, which it leaves as it was.
    const tDrawRange other(static_cast<uint32_t>(step % 97 + 100));
    const uint8_t* otherReduced = draws.mReduced(other, asked, 1);
    for (int32_t i = 0; i < asked; ++i) {
      const uint32_t number = expected[static_cast<size_t>(taken + i)];
      ASSERT_EQ(raw[i], number) << "number " << taken + i;
      ASSERT_EQ(reduced[i], number % range.mRange()) << "number " << taken + i;
      ASSERT_EQ(otherReduced[i], number % other.mRange()) << "number " << taken + i;
    }
    const int32_t used = step % 3 == 0 ? 0 : step;
    draws.mTake(used);
    taken += used;
    ASSERT_EQ(gRandomSeed, gStateAfter(4321, taken));
  }
  EXPECT_GT(taken, tBoardDraws::kWindow);
}

TEST_P(BoardDrawsTest, ANewWindowStartsWhereSomethingElseDrew) {
  tBoardDraws draws(GetParam());
  gRandomSeed = 99;
  draws.mRaw(100);
  draws.mTake(10);
  gRandomNext();  // another user of the shared generator
  const uint32_t at = gRandomSeed;
  const std::vector<uint32_t> expected = gGeneratorNumbers(at, 50);
  const uint16_t* raw = draws.mRaw(50);
  for (int32_t i = 0; i < 50; ++i) ASSERT_EQ(raw[i], expected[static_cast<size_t>(i)]);
  draws.mTake(50);
  EXPECT_EQ(gRandomSeed, gStateAfter(at, 50));
  // A seed set by hand is followed too, even one the window already passed.
  gRandomSeed = 99;
  EXPECT_EQ(draws.mRaw(1)[0], gGeneratorNumbers(99, 1)[0]);
  draws.mTake(0);
  EXPECT_EQ(gRandomSeed, 99u) << "taking nothing leaves the generator alone";
}

INSTANTIATE_TEST_SUITE_P(Vectors, BoardDrawsTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Portable"; });

}  // namespace
