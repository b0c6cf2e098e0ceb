// Whole games through the table: four computer players, the loopback, a fixed seed, the
// invariant after every frame.
#include <gtest/gtest.h>

#include "tMJTableHarness.h"

namespace {

TEST(MJTablePlay, AChineseGamePlaysToItsEnd) {
  tTableHarness table(kMJChinese, 12345);
  EXPECT_FALSE(table.fNet.mIsStarting());
  ASSERT_TRUE(table.mRunUntil([&] { return table.mGame().fState == tGame::kGameOver; }, 200000))
      << table.fFault << " state " << table.mGame().fState << " results " << table.fResults;
  EXPECT_EQ(table.fPackets[30], 1);
  EXPECT_GE(table.fPackets[31], 4);
  EXPECT_EQ(table.fPackets[31], table.fPackets[33]);
  // Every hand's scores readied the next start; the last start found the game over.
  EXPECT_EQ(table.fNextHands, table.fScorings);
  EXPECT_GE(table.fScorings, 16);
}

}  // namespace

// One hand of a rule set to its scores, and the next hand started through the ready hook.
class MJTableHand : public testing::TestWithParam<int32_t> {};

TEST_P(MJTableHand, PlaysToItsScoresAndStartsTheNext) {
  tTableHarness table(GetParam(), 777);
  ASSERT_TRUE(
      table.mRunUntil([&] { return table.fNextHands == 1 && table.mGame().fState == tGame::kPlayerTurn; }, 20000))
      << table.fFault << " state " << table.mGame().fState << " results " << table.fResults;
  EXPECT_EQ(table.fScorings, 1);
  EXPECT_NE(table.mGame().fScoreList, nullptr);
  EXPECT_EQ(table.fPackets[30], 1);
  EXPECT_EQ(table.fPackets[31], 2);
  EXPECT_EQ(table.fPackets[33], 2);
  EXPECT_EQ(table.fTable->mPeerFaults(), 0);
  EXPECT_GT(table.fMovesAtScoring, 8) << table.fResults;
}

INSTANTIATE_TEST_SUITE_P(RuleSets, MJTableHand, testing::Values(kMJJapanese, kMJWestern, kMJChinese));
