// Whole games through the table: four computer players, the loopback, a fixed seed, the
// invariant after every frame.
#include <gtest/gtest.h>

#include "game/net/tMahJonggPackets.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "tMJTableHarness.h"

namespace {

// The Western Charleston's passes, which the computer players do not make yet: each seat passes
// its first three tiles that are not jokers (none in the third, blind pass), as a packet.
class tCharlestonPlayers : public tAI {
 public:
  explicit tCharlestonPlayers(tMJManager& table) : fTable(table) {}
  void mPassCharleston(tPlayer* player) override {
    std::array<int32_t, 14> tiles;
    tiles.fill(-1);
    int32_t n = 0;
    if (player->fGame->fState != tGame::kCharleston3)
      for (const tMJLogicTile* tile : player->fHand->fConcealed)
        if (n < 3 && tile->fKind != kMJJoker) tiles[static_cast<size_t>(n++)] = static_cast<int32_t>(tile->fSerial);
    tMahJonggCharlestonPacket packet(player->fSeat, tiles.data(), 14);
    fTable.fNetwork.mSend(packet);
  }
  tMJManager& fTable;
};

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
  tCharlestonPlayers players(*table.fTable);
  gInstallComputerPlayers(table.mGame(), players);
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
