// The arcade's records: the difficulty and timer tables, the helps and their stage-start copies,
// the stage counter's end and the match clock before the first match.
#include "game/modes/tArcadeStatus.h"

#include <gtest/gtest.h>

namespace {

// Exercises the status record alone: no board or real clock is involved, and times are plain
// numbers handed in. A game starts from a set-up record, which sets the timer and helps and clears
// the score. mSaveCounts then marks the point that mRestoreSaved goes back to.
TEST(ArcadeStatusTest, DifficultyAndTimerTables) {
  // Levels 0 to 3 give 5 minus the level; outside that range the bonus is 0, though mGetLevel
  // still returns the level as set.
  const int32_t seconds[][2] = {{0, 5}, {1, 4}, {2, 3}, {3, 2}, {-1, 0}, {4, 0}};
  for (const auto& row : seconds) {
    tArcadeStatus status;
    status.mSetLevel(row[0]);
    EXPECT_EQ(status.mGetMatchBonusSeconds(), row[1]) << "level " << row[0];
    EXPECT_EQ(status.mGetLevel(), row[0]);
  }
  const int32_t timers[][2] = {{0, 0}, {1, 60}, {3, 180}, {6, 360}, {7, 0}, {-1, 0}};
  for (const auto& row : timers) {
    tArcadeSetupInfo setup;
    setup.fTimerChoice = row[0];
    setup.mSetTimerSeconds();
    EXPECT_EQ(setup.fTimerSeconds, row[1]) << "choice " << row[0];
  }
}

TEST(ArcadeStatusTest, HelpsCarryOverAndARestartGivesBackThoseOfTheStageStart) {
  tArcadeSetupInfo setup;
  setup.fDifficulty = 1;
  setup.fTimerSeconds = 120;
  setup.fHelpsOn = 1;
  tArcadeStatus status;
  // Points left from before the start must not survive mStartGame.
  status.mAddScore(999);
  status.mStartGame(setup);
  EXPECT_EQ(status.mGetScore(), 0);
  EXPECT_EQ(status.mGetTimerSetting(), 120);
  EXPECT_EQ(status.mGetMovesLeft(), 3);
  EXPECT_EQ(status.mGetBacksLeft(), 3);
  EXPECT_EQ(status.mUseMove(), 2);
  status.mAddScore(300);
  status.mSaveCounts();  // the next stage starts with what the last one left
  EXPECT_EQ(status.mGetSavedMoves(), 2);
  status.mUseMove();
  status.mUseBack();
  status.mAddScore(210);
  // The save held 2 moves, 3 backs and 300 points; play since then left 1, 2 and 510, and the
  // restore undoes all three.
  status.mRestoreSaved();
  EXPECT_EQ(status.mGetMovesLeft(), 2);
  EXPECT_EQ(status.mGetBacksLeft(), 3);
  EXPECT_EQ(status.mGetScore(), 300);

  // Five uses of three backs: the last two must hold the count at 0, not take it to -2.
  for (int32_t i = 0; i < 5; ++i) status.mUseBack();
  EXPECT_EQ(status.mGetBacksLeft(), 0);
  EXPECT_EQ(status.mUseBack(), 0) << "nothing left stays nothing";
  status.mResetHelps();
  EXPECT_EQ(status.mGetBacksLeft(), 3);

  setup.fHelpsOn = 0;
  status.mStartGame(setup);
  // With helps off, a reset must not hand out any either.
  status.mResetHelps();
  EXPECT_EQ(status.mGetMovesLeft(), 0);
  EXPECT_EQ(status.mUseMove(), 0);
  EXPECT_FALSE(status.mAreHelpsOn());
}

TEST(ArcadeStatusTest, TheLastStageAndTheMatchClockBeforeTheFirstMatch) {
  tArcadeStatus status;
  // The stage counter starts at zero, so 24 is still in play and only 25 counts as the last.
  status.mSetStage(24);
  EXPECT_FALSE(status.mIsLastStage()) << "the 25th stage is being played";
  EXPECT_EQ(status.mNextStage(), 25);
  EXPECT_TRUE(status.mIsLastStage());

  status.mSetClock(5e9);
  EXPECT_EQ(status.mSinceLastMatch(), tArcadeStatus::kNoMatchYet);
  // The clock alone is not enough: with the match timer on, 5e9 - 4e9 gives 1e9, and clearing the
  // counters brings kNoMatchYet back.
  status.mSetMatchTimerOn(1);
  status.mSetLastMatchTime(4e9);
  EXPECT_EQ(status.mSinceLastMatch(), 1e9);
  status.mClearCounters();
  EXPECT_EQ(status.mSinceLastMatch(), tArcadeStatus::kNoMatchYet);

  status.mSetScore(1000);
  status.mSetTries(3);
  // 1000 / 3 drops the fraction, and zero tries yields 0 instead of a division by zero.
  EXPECT_EQ(status.mResultPerTry(), 333);
  status.mSetTries(0);
  EXPECT_EQ(status.mResultPerTry(), 0);
}

}  // namespace
