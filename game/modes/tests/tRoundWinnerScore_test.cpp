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

TEST(RoundWinnerScore, TheGameIsDecidedByTheSecondWinNeverByTheFirstRound) {
  struct tRound {
    const char* fName;
    uint32_t fScore;
    int32_t fWinner;
    bool fDecided;
  };
  // A, B, then A again decides for A with rounds 1 and 3.
  tRoundWinnerScore record;
  const tRound rounds[] = {{"A", 10, 0, false}, {"B", 20, 1, false}, {"A", 30, 0, true}};
  for (const tRound& round : rounds) {
    record.mAddRound(tString(round.fName), round.fScore, round.fWinner);
    EXPECT_EQ(record.mIsGameOver(), round.fDecided) << record.mRounds();
  }
  EXPECT_EQ(record.mWinnerName().mToUTF8(), "A");
  EXPECT_EQ(record.mWinnerTotal(), 40u);
  // A decided record takes no more rounds.
  record.mAddRound(tString("B"), 50, 1);
  EXPECT_EQ(record.mRounds(), 3);

  // Rounds without a winner never decide; one round alone neither.
  tRoundWinnerScore none;
  none.mAddRound(tString("A"), 10, 0);
  EXPECT_FALSE(none.mIsGameOver());
  for (int32_t i = 0; i < 3; ++i) none.mAddRound(tString("-"), 0, -1);
  EXPECT_FALSE(none.mIsGameOver());
  none.mAddRound(tString("A"), 5, 0);
  EXPECT_TRUE(none.mIsGameOver());
  EXPECT_EQ(none.mWinnerTotal(), 15u);
}

}  // namespace
