// The passing options applied to a discard the user is being asked about: automatic passing
// sends the user's pass at once, timed passing starts the timer from the choice, and outside the
// claim window (or once the user answered) nothing is sent.
#include <gtest/gtest.h>

#include "mahjong/table/tMJPassingOptions.h"
#include "mahjong/table/tests/tMJTableHarness.h"

namespace {

// A Chinese table whose user seat is a person from another player's turn on, stopped in the claim
// window of that player's discard with the user not answered.
bool gRunToUsersClaim(tTableHarness& table) {
  const bool window = table.mRunUntil(
      [&] {
        tGame& game = table.mGame();
        return game.fState == tGame::kPlayerTurn && game.fCurrentPlayer != game.mGetPlayer(0);
      },
      20000);
  if (!window) return false;
  table.mGame().mGetPlayer(0)->fKind = tPlayer::kHuman;
  const bool collect = table.mRunUntil([&] { return table.mGame().fState == tGame::kCollectClaims; }, 200);
  return collect && table.mGame().fClaims[0] == tGame::kNoAnswer;
}

TEST(MJPassingOptions, AutomaticPassingChosenInTheClaimWindowPassesAtOnce) {
  tTableHarness table(kMJChinese, 31337);
  ASSERT_TRUE(gRunToUsersClaim(table)) << table.fFault;
  // Manual passing waits: many frames later the user still has not answered.
  table.mRunUntil([] { return false; }, 20);
  ASSERT_EQ(table.mGame().fState, tGame::kCollectClaims);
  EXPECT_EQ(table.mGame().fClaims[0], tGame::kNoAnswer);
  // Without the actions bar (the computer answers for the user) nothing is sent.
  EXPECT_FALSE(gMJApplyPassingChoice(*table.fTable, kMJPassAutomatic, 4, false));
  EXPECT_EQ(table.fTable->fUserActed, 0);
  const int32_t claimsBefore = table.fPackets[21];
  ASSERT_TRUE(gMJApplyPassingChoice(*table.fTable, kMJPassAutomatic, 4, true));
  EXPECT_EQ(table.fTable->fUserActed, 1);
  EXPECT_EQ(table.fTable->fAwaitingPacket, 1);
  // Once answered, a second choice sends nothing more.
  EXPECT_FALSE(gMJApplyPassingChoice(*table.fTable, kMJPassAutomatic, 4, true));
  ASSERT_TRUE(table.mRunUntil([&] { return table.mGame().fState != tGame::kCollectClaims; }, 50)) << table.fFault;
  EXPECT_EQ(table.fPackets[21], claimsBefore + 1);
}

TEST(MJPassingOptions, TimedPassingStartsItsTimerFromTheChoice) {
  tTableHarness table(kMJChinese, 31337);
  ASSERT_TRUE(gRunToUsersClaim(table)) << table.fFault;
  const double now = table.fStage.fNow;
  EXPECT_FALSE(gMJApplyPassingChoice(*table.fTable, kMJPassTimed, 6, true));
  EXPECT_DOUBLE_EQ(table.fTable->fAutoPassDeadline, now + 30e6);
  EXPECT_EQ(table.fTable->fUserActed, 0);
  // Manual passing changes nothing.
  EXPECT_FALSE(gMJApplyPassingChoice(*table.fTable, kMJPassManual, 0, true));
  EXPECT_DOUBLE_EQ(table.fTable->fAutoPassDeadline, now + 30e6);
  EXPECT_DOUBLE_EQ(gMJPassTime(0), 1e6);
  EXPECT_DOUBLE_EQ(gMJPassTime(7), 60e6);
  EXPECT_DOUBLE_EQ(gMJPassTime(9), 5e6);
}

}  // namespace
