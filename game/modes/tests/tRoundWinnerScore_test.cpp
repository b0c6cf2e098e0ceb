// The rounds of a Corvane series: the first player with two won rounds wins it, with the sum of
// the scores of those rounds; nothing is added after that, rounds without a winner count for
// nobody, and the rows are bounded.
#include <gtest/gtest.h>

#include "game/modes/tRoundWinnerScore.h"

namespace {

TEST(tRoundWinnerScore, TheSeriesEndsAtTheSecondWinOfOnePlayer) {
  struct tCase {
    const char* fWhy;
    std::vector<int32_t> fWinners;  // the seat of each round, in order
    int32_t fRoundsKept;
    int32_t fWinner;  // -1: the series goes on
    uint32_t fTotal;
  };
  const tCase cases[] = {
      {"one round never ends it", {2}, 1, -1, 0},
      {"two different winners", {2, 3}, 2, -1, 0},
      {"the second win ends it", {2, 3, 2}, 3, 2, 10 + 30},
      {"five winners, then a second win", {0, 1, 2, 3, 4, 3}, 6, 3, 40 + 60},
      {"nothing after the end", {1, 1, 2, 2}, 2, 1, 10 + 20},
      {"a round without a winner counts for nobody", {-1, 5, -1, 4, 4}, 5, 4, 40 + 50},
      {"at most seven rows", {0, 1, 2, 3, 4, -1, -1, 0}, 7, -1, 0},
  };
  for (const tCase& c : cases) {
    tRoundWinnerScore record;
    uint32_t score = 0;
    for (int32_t seat : c.fWinners) {
      score += 10;
      record.mAddRound(tString("P") + tString(std::to_string(seat).c_str()), score, seat);
    }
    EXPECT_EQ(record.mRounds(), c.fRoundsKept) << c.fWhy;
    EXPECT_EQ(record.mIsGameOver(), c.fWinner >= 0) << c.fWhy;
    EXPECT_EQ(record.mWinnerSeat(), c.fWinner) << c.fWhy;
    EXPECT_EQ(record.mWinnerTotal(), c.fTotal) << c.fWhy;
    for (int32_t i = 0; i < record.mRounds(); ++i) {
      const int32_t seat = record.mRound(i).fSeat;
      EXPECT_TRUE(seat >= -1 && seat <= 4) << c.fWhy;
    }
  }
}

}  // namespace
