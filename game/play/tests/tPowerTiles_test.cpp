// The power tiles shown and their expiry, the order in which timed effects end, the pause and
// its clocks, and whether a result enters the wall of fame.
#include <gtest/gtest.h>

#include <string>

#include "game/net/tPairlockGamePackets.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "game/play/tPowerTiles.h"
#include "game/play/tWallOfFameCheck.h"
#include "tPlayTestSupport.h"

namespace {

// Runs the play manager and its power tiles on a stage with a hand-set clock, then checks what is
// displayed, which effects still run and how far the game clocks have moved. Applying a power tile
// starts both a display and, for some, a timed effect; they expire separately, because a pause
// extends the effect and not the display. Effects end in mExpireTimedEffect(), one at most per
// call in these tests. The last tests compare results with the tenth wall of fame entry held in
// the stage.
constexpr double kSecond = 1000000.0;

class tPowerTilesTest : public testing::Test {
 protected:
  // The stage gets its current manager first, and the board is dealt before the play screen is
  // built from it.
  void SetUp() override {
    fStage.fCurrent = &fManager;
    gDealBuiltInBoard(fManager.mGetBoard2(), 4);
    fManager.mBuildPlayScreen();
  }
  tPowerTiles& mPower() { return fManager.mPowerTiles(); }
  tPairlockBase& mBoard() { return fManager.mGetBoard2(); }
  // Sets the time as an offset from fStart and does not add to the last one: mAt(10) and then
  // mAt(20) are ten seconds apart, and mAt(0) goes back to the start.
  void mAt(double seconds) { fStage.fNow = fStart + seconds * kSecond; }

  tTestPlayStage fStage;
  tPlayManager fManager;
  // Read from fStage as the fixture is built, so it must stay declared after fStage.
  double fStart = fStage.fNow;
};

TEST_F(tPowerTilesTest, APowerTileIsShownUntilItExpires) {
  struct tCase {
    int32_t fId;
    double fSeconds;
    int32_t fShown;
  };
  // An fShown of 8 means that no power tile is displayed. The limit is inclusive: Shuffle is still
  // up at 8.0 s and gone at 8.001 s. Restore is still shown after 500 s.
  const tCase cases[] = {
      {tPowerTiles::kShuffle, 8.0, 0},  {tPowerTiles::kShuffle, 8.001, 8}, {tPowerTiles::kScramble, 7.0, 4},
      {tPowerTiles::kRemove, 9.0, 8},   {tPowerTiles::kRestore, 500.0, 3}, {tPowerTiles::kFacedown, 14.9, 6},
      {tPowerTiles::kReverse, 15.1, 8}, {tPowerTiles::kHelp, 29.0, 5},     {tPowerTiles::kHelp, 30.1, 8},
  };
  for (const tCase& c : cases) {
    mAt(0);
    mPower().mApply(c.fId);
    mAt(c.fSeconds);
    EXPECT_EQ(fManager.mCurrentPowerTile(), c.fShown) << "power tile " << c.fId << " after " << c.fSeconds << " s";
  }
  mAt(0);
  mPower().mApply(42);  // no such power tile
  EXPECT_EQ(fManager.mCurrentPowerTile(), 8);
}

TEST_F(tPowerTilesTest, ThePauseHoldsTheEffectsButNotTheirDisplay) {
  mBoard().mSetGameType(9);
  mAt(0);
  mPower().mApply(tPowerTiles::kHelp);
  EXPECT_EQ(fManager.fHelpActive, 1);
  mAt(10);
  fManager.mPauseGame(false);
  // The pause stamps a running effect with the current time; the resume turns the stamp into
  // paused time, 20 - 10 = 10 s.
  EXPECT_EQ(mPower().mEffect(tPowerTiles::kEffectHelp).fPauseMark, fStage.fNow);
  EXPECT_EQ(mPower().mEffect(tPowerTiles::kEffectReverse).fPauseMark, 0.0) << "an effect not running is left alone";
  mAt(20);
  fManager.mResumeGame(false);
  EXPECT_EQ(mPower().mEffect(tPowerTiles::kEffectHelp).fPausedTotal, 10 * kSecond);
  // At 31 s the display is past its 30 s, but the effect has played 31 - 10 = 21 s and has 9 s
  // left.
  mAt(31);
  EXPECT_EQ(fManager.mCurrentPowerTile(), 8) << "the display runs out on time";
  double left = 0, duration = 0;
  ASSERT_TRUE(fManager.mTimedEffectBar(left, duration));
  EXPECT_EQ(left, 9 * kSecond) << "the status panel's bar: 30 s less 21 s played";
  EXPECT_EQ(duration, 30 * kSecond);
  fManager.mExpireTimedEffect();
  EXPECT_TRUE(mPower().mIsActive(tPowerTiles::kEffectHelp)) << "the effect runs on for the paused time";
  // At 40 s exactly 30 s have been played, and the effect ends on the limit itself.
  mAt(40);
  fManager.mExpireTimedEffect();
  EXPECT_FALSE(mPower().mIsActive(tPowerTiles::kEffectHelp));
  EXPECT_EQ(fManager.fHelpActive, 0);
  EXPECT_FALSE(fManager.mTimedEffectBar(left, duration));
}

// Facedown and Reverse both last 15 s, so at 20 s both are overdue. One call ends one of them, and
// the order is fixed although Reverse was applied first.
TEST_F(tPowerTilesTest, EffectsDueTogetherEndInConsecutiveFramesFacedownFirst) {
  mBoard().mSetGameType(9);
  mAt(0);
  mPower().mApply(tPowerTiles::kReverse);
  mPower().mApply(tPowerTiles::kFacedown);
  mPower().mApply(tPowerTiles::kHelp);
  EXPECT_EQ(fManager.fFacedownActive, 1);
  mAt(14);
  fManager.mExpireTimedEffect();
  EXPECT_TRUE(mPower().mIsActive(tPowerTiles::kEffectFacedown));
  double left = 0, duration = 0;
  ASSERT_TRUE(fManager.mTimedEffectBar(left, duration));
  EXPECT_EQ(duration, 15 * kSecond) << "the bar shows Facedown first";
  EXPECT_EQ(left, 1 * kSecond);
  mAt(20);
  // Set directly and not through mPauseGame(), so no pause is stamped and both effects are still
  // due once the flag is cleared.
  fManager.fPaused = 1;
  fManager.mExpireTimedEffect();
  EXPECT_TRUE(mPower().mIsActive(tPowerTiles::kEffectFacedown)) << "nothing ends while paused";
  fManager.fPaused = 0;
  fManager.mExpireTimedEffect();
  EXPECT_FALSE(mPower().mIsActive(tPowerTiles::kEffectFacedown));
  EXPECT_TRUE(mPower().mIsActive(tPowerTiles::kEffectReverse));
  EXPECT_EQ(fManager.fFacedownActive, 0);
  EXPECT_EQ(fStage.fQueuedSounds, (std::vector<int32_t>{337, 337}));
  fManager.mExpireTimedEffect();
  EXPECT_FALSE(mPower().mIsActive(tPowerTiles::kEffectReverse));
  // The first two entries are from before; the end of Reverse adds 338 twice.
  EXPECT_EQ(fStage.fQueuedSounds, (std::vector<int32_t>{337, 337, 338, 338}));
  EXPECT_TRUE(mPower().mIsActive(tPowerTiles::kEffectHelp)) << "Help runs 30 seconds";
  // A start of 0 marks an effect that is not running.
  EXPECT_EQ(mPower().mEffect(tPowerTiles::kEffectReverse).fStart, 0.0);
}

// Pauses nest, and the start time moves when the outermost one ends. Pauses at 0 and 5 s with
// resumes at 7 and 10 s shift it by 10 s; adding the inner 2 s as well would give 12.
TEST_F(tPowerTilesTest, ThePauseMovesTheRunningClockOnceHoweverOftenItIsAsked) {
  struct tCase {
    int32_t fType;
    bool fKeepsTime;
  };
  for (const tCase c : {tCase{1, true}, tCase{4, true}, tCase{5, true}, tCase{9, true}, tCase{10, true}}) {
    SCOPED_TRACE("game type " + std::to_string(c.fType));
    mBoard().mSetGameType(c.fType);
    mAt(0);
    mBoard().mSetStartTime(fStage.fNow);
    fManager.mPauseGame(false);
    EXPECT_EQ(fManager.fPaused, 1);
    EXPECT_EQ(fManager.fFacedownActive, 1) << "the tiles are hidden";
    mAt(5);
    fManager.mPauseGame(false);  // a dialog over the paused game
    mAt(7);
    fManager.mResumeGame(false);  // the dialog closes: the outer pause goes on
    EXPECT_EQ(fManager.fPaused, 1);
    EXPECT_EQ(mBoard().mGetStartTime(), fStart);
    mAt(10);
    fManager.mResumeGame(false);
    EXPECT_EQ(mBoard().mGetStartTime(), fStart + 10 * kSecond) << "the whole pause, from its first start";
    EXPECT_EQ(fManager.fFacedownActive, 0);
    mAt(12);
    fManager.mResumeGame(false);
    EXPECT_EQ(mBoard().mGetStartTime(), fStart + 10 * kSecond) << "a further resume moves nothing";
    EXPECT_TRUE(fManager.mMenusEnabled());
  }

  // A two-player game moves the clock of the player whose turn it is, only.
  mBoard().mSetGameType(7);
  mBoard().mSetCurrentPlayer(1);
  // Both clocks start equal, so the 3 s that appear on player 1's clock alone can come from
  // nothing but the turn.
  mBoard().mGetPlayerClock(0) = mBoard().mGetPlayerClock(1) = fStart;
  mAt(0);
  fManager.mPauseGame(false);
  mAt(3);
  fManager.mResumeGame(false);
  EXPECT_EQ(mBoard().mGetPlayerClock(1), fStart + 3 * kSecond);
  EXPECT_EQ(mBoard().mGetPlayerClock(0), fStart);

  // The classic game suspends play but keeps no clock and shows its tiles.
  mBoard().mSetGameType(0);
  // Clears what the earlier pauses may have left, so that the 0 read below shows that this pause
  // recorded no time.
  mBoard().mSetPauseTime(0);
  mAt(0);
  fManager.mPauseGame(false);
  EXPECT_FALSE(fManager.mMenusEnabled());
  EXPECT_EQ(fManager.fFacedownActive, 0);
  EXPECT_EQ(mBoard().mGetPauseTime(), 0.0);
  fManager.mResumeGame(false);
  EXPECT_TRUE(fManager.mMenusEnabled());
}

// The pause and the Facedown effect share the flag fFacedownActive. At 4 s the effect still has
// time to run, so the resume must not clear the flag.
TEST_F(tPowerTilesTest, AResumeDuringFacedownKeepsTheFacesHidden) {
  mBoard().mSetGameType(9);
  mAt(0);
  mPower().mApply(tPowerTiles::kFacedown);
  fManager.mPauseGame(false);
  mAt(4);
  fManager.mResumeGame(false);
  EXPECT_EQ(fManager.fFacedownActive, 1);
}

TEST_F(tPowerTilesTest, ClockShiftsMoveTheTimerGameAndTheTwoPlayerTurn) {
  mBoard().mSetGameType(1);
  mBoard().mSetStartTime(fStart);
  // The shift is the new reading minus the old one: 4 - 10 moves the start by -6 s. In game type 6
  // it goes to the current player's clock, and in type 0 nothing moves.
  mPower().mShiftGameClocks(10 * kSecond, 4 * kSecond);
  EXPECT_EQ(mBoard().mGetStartTime(), fStart - 6 * kSecond) << "a reading that went back moves it back";
  mBoard().mSetGameType(6);
  mBoard().mSetCurrentPlayer(0);
  mBoard().mGetPlayerClock(0) = 0;
  mPower().mShiftGameClocks(0, 2 * kSecond);
  EXPECT_EQ(mBoard().mGetPlayerClock(0), 2 * kSecond);
  mBoard().mSetGameType(0);
  mPower().mShiftGameClocks(0, 2 * kSecond);
  EXPECT_EQ(mBoard().mGetStartTime(), fStart - 6 * kSecond);
}

TEST_F(tPowerTilesTest, TheToggleAppliesThePauseHereOrAsksEveryBoardThroughAPacket) {
  mBoard().mSetGameType(1);
  mAt(0);
  fManager.mTogglePause();
  EXPECT_EQ(fManager.fPaused, 1);
  EXPECT_EQ(mBoard().mGetPauseTime(), fStage.fNow);
  mAt(2);
  fManager.mTogglePause();
  EXPECT_EQ(fManager.fPaused, 0);
  EXPECT_TRUE(fManager.mMenusEnabled());

  tLoneNetwork net(fStage);
  fStage.fBoardIndex = 0;
  // Read again here, since the pause above has already moved the start time.
  const double started = mBoard().mGetStartTime();
  fManager.mTogglePause();
  EXPECT_EQ(fManager.fPaused, 1);
  // With a network the toggle sets fPaused at once, but menus and clock wait for the packet, so
  // that all boards apply the pause from the same message.
  EXPECT_TRUE(fManager.mMenusEnabled()) << "nothing is applied before the packet comes back";
  EXPECT_EQ(mBoard().mGetStartTime(), started);
  const std::vector<intptr_t> packets = net.mRunFrame();
  // The frame may carry other packets too, so the test looks for this type and does not compare
  // the whole list.
  EXPECT_NE(std::find(packets.begin(), packets.end(), intptr_t(tPairlockTurnPauseOnPacket::kType)), packets.end());
}

TEST(tWallOfFameCheck, AResultEntersWhenItBeatsTheTenthEntry) {
  tTestPlayStage stage;
  struct tCase {
    const char* fWhat;
    double fValue;
    uint32_t fCategory;
    const char* fTenth;  // null: no entry
    bool fEnters;
  };
  // Categories 0 and 1 take microseconds against an entry in seconds: 125.4e6 is 125.4 s, which
  // beats 126 but not 125. In 4 and 5 the lower value wins, in 6 and 8 the higher, and a tie does
  // not enter. A two-player 0 is refused even on a free place.
  const tCase cases[] = {
      {"classic 125.4 s against 126", 125.4e6, 0, "126", true},
      {"classic 125.4 s against 125", 125.4e6, 0, "125", false},
      {"windstorm on a free place", 999e6, 1, nullptr, true},
      {"race equal to the tenth", 40, 5, "40", false},
      {"race above the tenth", 41, 5, "40", false},
      {"race below the tenth", 39, 5, "40", true},
      {"two-player time of 0", 0.0, 2, nullptr, false},
      {"two-player tiles of 0", 0.0, 3, "5", false},
      {"two-player time below", 30, 4, "31", true},
      {"arcade below", 10, 6, "11", false},
      {"arcade above", 12, 6, "11", true},
      {"a damaged entry is a free place", 1, 7, "many", true},
      {"mah-jongg above", 300, 8, "250", true},
      {"no such category", 1, 9, nullptr, false},
  };
  for (const tCase& c : cases) {
    // Emptied for each row, so a null fTenth really means a free place. Entries count from 0,
    // which makes S09 the tenth.
    stage.fWallOfFame.clear();
    const char* prefix = gWallOfFamePrefix(c.fCategory);
    if (c.fTenth != nullptr) stage.fWallOfFame[std::string(prefix) + "S09"] = c.fTenth;
    EXPECT_EQ(gIsWallOfFameResult(c.fValue, c.fCategory), c.fEnters) << c.fWhat;
  }
}

TEST_F(tPowerTilesTest, TheWallOfFameValuesComeFromTheBoardAndTheCheckEndsWithTheGame) {
  fStage.fWallOfFame["PkTS09"] = "500";
  mBoard().mSetStartTime(fStart);
  mBoard().mSetCurrentTime(fStart + 90 * kSecond);
  EXPECT_EQ(fManager.mGetWallOfFameValue(0), 90 * kSecond);
  EXPECT_TRUE(fManager.mCheckWallOfFame(fManager.mGetWallOfFameValue(0), 0));
  mBoard().mGetTurnTime(0) = 50 * kSecond;
  mBoard().mGetTurnTime(1) = 20 * kSecond;
  // Turn times of 50 s and 20 s give 20.0, in seconds, whereas category 0 above returns
  // microseconds.
  EXPECT_EQ(fManager.mGetWallOfFameValue(2), 20.0);
  mBoard().mGetPlayerValue(0) = mBoard().mGetPlayerValue(1) = 12;
  // Equal values of 12 give 0, which the check refuses for the two-player categories.
  EXPECT_EQ(fManager.mGetWallOfFameValue(3), 0.0) << "a draw ranks nowhere";
  mBoard().mGetPlayerValue(3) = 30;
  EXPECT_EQ(fManager.mGetBestPlayerValue(), 30.0);
  EXPECT_EQ(fManager.mGetWallOfFameValue(6), 0.0) << "no try yet";
  EXPECT_EQ(fManager.mGetWallOfFameValue(7), 0.0);

  // Once the flag is set the check refuses all nine categories, even 1e12, which would take a free
  // place where the higher value wins.
  fManager.mSetWallOfFameDone(1);
  for (uint32_t category = 0; category < 9; ++category)
    EXPECT_FALSE(fManager.mCheckWallOfFame(1e12, category)) << category;
}

}  // namespace
