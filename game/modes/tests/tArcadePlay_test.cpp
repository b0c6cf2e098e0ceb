// An arcade stage on a real play manager and board, on the stage's fake clock: scripted pair
// removals score by the chit's formula and feed the timer bar; the bar counts down, warns at a
// fifth of its setting and loops and stops the alarm; the helps; and a second stage's first
// match timed from that stage's own first frame.
#include "game/modes/tArcadePlay.h"

#include <gtest/gtest.h>

#include <utility>

#include "game/board/tTileGameTypes.h"
#include "game/common/tSoundIds.h"
#include "game/modes/tArcadeStatus.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "game/play/tPlayTile.h"
#include "tModesTestSupport.h"

namespace {

constexpr double kSecond = 1000000.0;

class tArcadePlayTest : public testing::Test {
 protected:
  void SetUp() override {
    fStage.fNow = 1000 * kSecond;
    gDealBuiltInBoard(mBoard(), kShowcaseSeed);
    mBoard().mSetGameType(kGameArcade);
    fManager.mBuildPlayScreen();
    fManager.mAttachScreenToBoard();
    tArcadeSetupInfo setup;
    setup.fDifficulty = 0;  // Easy: 5 seconds a match
    setup.fTimerChoice = 1;
    setup.mSetTimerSeconds();
    setup.fHelpsOn = 1;
    fStatus.mStartGame(setup);
    fStatus.mSetPlaying(1);
    fPlay.mBuildTimerBar(false);
  }
  tPairlockBase& mBoard() { return fManager.mGetBoard2(); }
  tArcadeTimerBar& mBar() { return fPlay.mTimerBar(); }
  // One frame at `seconds` after the fixture's start: the stage's arcade step, then the bar's.
  bool mFrame(double seconds) {
    fStage.fNow = 1000 * kSecond + seconds * kSecond;
    const bool timeUp = fPlay.mStageStep();
    mBar().mIdle();
    return timeUp;
  }
  // A free pair whose kind differs from `avoidKind` (so no four-of-a-kind bonus).
  std::pair<int32_t, int32_t> mFreePair(int32_t avoidKind = -1) {
    mBoard().mUpdateMoveList();
    for (const tPositionPair& pair : mBoard().mMoveList()) {
      const tTileObj& a = *pair.fFirst->mGetTileObj();
      const tTileObj& b = *pair.fSecond->mGetTileObj();
      if (a.fTileface / 4 != avoidKind) return {a.fTileIndex, b.fTileIndex};
    }
    ADD_FAILURE() << "no free pair";
    return {0, 0};
  }
  // Removes a pair and answers the points it scored.
  int32_t mRemove(std::pair<int32_t, int32_t> pair) {
    const int32_t before = fStatus.mGetScore();
    EXPECT_TRUE(mBoard().mRemovePair(0, 0, pair.first, pair.second));
    mBoard().mFinishRemovals();
    return fStatus.mGetScore() - before;
  }
  int32_t mFaceBonus(int32_t tile) { return mBoard().mGetTile(tile)->fTileface > 107 ? 100 : 0; }

  modes_test::tModesStage fStage;
  tPlayManager fManager;
  tArcadeStatus fStatus;
  tArcadePlay fPlay{fManager, fStatus};
};

TEST_F(tArcadePlayTest, MatchesScoreByTheirSpeedAndShowTheirPointsOnTheSecondTile) {
  EXPECT_EQ(mBar().mGetSecondsShown(), 62) << "full for the first two seconds";
  mFrame(0);
  for (double t = 0.5; t <= 3.5; t += 0.5) mFrame(t);
  EXPECT_EQ(mBar().mGetSecondsShown(), 59);

  // 3.5 s after the stage's first frame: 3 whole seconds once the 50 ms grace is taken off.
  const auto first = mFreePair();
  const int32_t kind = mBoard().mGetTile(first.first)->fTileface / 4;
  EXPECT_EQ(mRemove(first), 100 + 10 * (11 - 3) + mFaceBonus(first.first));
  EXPECT_EQ(mBar().mGetSecondsShown(), 60) << "59 + 5 is held at the setting";
  const tArcadeChit& chit = fManager.mFindTileSprite(first.second)->mChit();
  EXPECT_TRUE(chit.mIsChitShown());
  EXPECT_EQ(chit.mGetChitText().mToUTF8(), std::to_string(fStatus.mGetScore()));
  EXPECT_FALSE(fManager.mFindTileSprite(first.first)->mChit().mIsChitShown());

  // Within the grace: the fastest match. Then one after more than ten seconds.
  mFrame(3.54);
  const auto second = mFreePair(kind);
  EXPECT_EQ(mRemove(second), 210 + mFaceBonus(second.first));
  mFrame(20);
  const auto third = mFreePair(mBoard().mGetTile(second.first)->fTileface / 4);
  EXPECT_EQ(mRemove(third), 110 + mFaceBonus(third.first));
  EXPECT_EQ(tArcadeChit::mBonusText(710, true).mToUTF8(), "210+500");
  EXPECT_EQ(tArcadeChit::mBonusText(310, false).mToUTF8(), "310");
}

TEST_F(tArcadePlayTest, TheBarCountsDownWarnsAtAFifthAndLoopsTheAlarm) {
  mFrame(0);
  mFrame(3.5);  // a gap of 3.5 seconds counts one second only
  EXPECT_EQ(mBar().mGetSecondsShown(), 61);
  double t = 3.5;
  while (mBar().mGetSecondsShown() > 13) mFrame(t += 1.0);
  EXPECT_FALSE(mBar().mIsWarning());
  EXPECT_TRUE(fStage.fLoops.empty());
  mFrame(t += 1.0);
  EXPECT_EQ(mBar().mGetSecondsShown(), 12);
  EXPECT_TRUE(mBar().mIsWarning()) << "12 of 60 is a fifth";
  ASSERT_EQ(fStage.fLoops, std::vector<int32_t>{kSoundArcadeAlarm});
  EXPECT_NE(fStage.fPlaying, 0u);

  // The blink: bright in the middle third of each second, dark otherwise.
  mFrame(t + 0.5);
  EXPECT_EQ(mBar().mGetFillColour(), tArcadeTimerBar::kWarnBrightColour);
  mFrame(t + 0.9);
  EXPECT_EQ(mBar().mGetFillColour(), tArcadeTimerBar::kWarnDarkColour);

  // A pause stops the alarm, the end of it starts it again; a dialog's ticking off stops it too.
  fManager.fPaused = 1;
  mFrame(t + 0.95);
  EXPECT_EQ(fStage.fPlaying, 0u);
  fManager.fPaused = 0;
  mFrame(t += 1.0);
  EXPECT_EQ(fStage.fLoops.size(), 2u);
  mBar().mSetTicking(0);
  EXPECT_EQ(fStage.fPlaying, 0u);
  mFrame(t + 0.5);
  EXPECT_EQ(fStage.fLoops.size(), 2u) << "no alarm while ticking is off";
  mBar().mSetTicking(1);
  EXPECT_EQ(fStage.fLoops.size(), 3u);

  // A match lifts the bar out of the warning: the alarm stops.
  mRemove(mFreePair());
  mFrame(t + 0.6);
  EXPECT_FALSE(mBar().mIsWarning());
  EXPECT_EQ(fStage.fPlaying, 0u);

  // Down to nothing: time is up and the bar stays at 0.
  bool timeUp = false;
  for (int32_t i = 0; i < 40 && !timeUp; ++i) timeUp = mFrame(t += 1.0);
  EXPECT_TRUE(timeUp);
  EXPECT_EQ(fStatus.mGetSecondsLeft(), 0);
  mFrame(t += 1.0);
  EXPECT_EQ(mBar().mGetSecondsShown(), 0);
}

TEST_F(tArcadePlayTest, NoTimerNeverCountsOrFills) {
  fStatus.mSetTimerSetting(0);
  mBar().mReset();
  for (double t = 0; t < 30; t += 1.0) mFrame(t);
  EXPECT_EQ(mBar().mGetSecondsShown(), 2);
  EXPECT_FALSE(mBar().mIsWarning());
  EXPECT_EQ(mBar().mFillEdge(tRect(10, 0, 110, 10)), 10);
  mBar().mAddSeconds(5);
  EXPECT_EQ(mBar().mGetSecondsShown(), 2);
}

TEST_F(tArcadePlayTest, ATakeBackUndoesExactlyOnePairAndAShowMoveSpendsAMove) {
  mFrame(0);
  EXPECT_FALSE(fPlay.mArcadeTakeBack()) << "no pair removed yet in this stage";
  EXPECT_EQ(fStatus.mGetBacksLeft(), 3);

  const auto first = mFreePair();
  mRemove(first);
  mRemove(mFreePair(mBoard().mGetTile(first.first)->fTileface / 4));
  const int32_t tiles = mBoard().mNumTiles();
  ASSERT_TRUE(fPlay.mArcadeTakeBack());
  EXPECT_EQ(mBoard().mNumTiles(), tiles + 2);
  EXPECT_EQ(fStatus.mGetBacksLeft(), 2);
  EXPECT_EQ(fStage.fSounds.back(), kSoundTakeBack);

  EXPECT_TRUE(fPlay.mBacksEnabled());
  EXPECT_TRUE(fPlay.mMovesEnabled());
  ASSERT_TRUE(fPlay.mArcadeShowMove());
  EXPECT_EQ(fStatus.mGetMovesLeft(), 2);
  EXPECT_EQ(fStage.fSounds.back(), kSoundShowMove);
  fStatus.mSetMovesLeft(0);
  fStatus.mSetBacksLeft(0);
  EXPECT_FALSE(fPlay.mArcadeShowMove());
  EXPECT_FALSE(fPlay.mArcadeTakeBack());
  EXPECT_FALSE(fPlay.mBacksEnabled());
  EXPECT_FALSE(fPlay.mMovesEnabled());
  fStatus.mSetBacksLeft(1);
  EXPECT_TRUE(fPlay.mBacksEnabled());
  fStatus.mSetPlaying(0);
  EXPECT_FALSE(fPlay.mBacksEnabled()) << "no arcade game runs";
  EXPECT_EQ(mBoard().mNumTiles(), tiles + 2);
}

TEST_F(tArcadePlayTest, EachStagesFirstMatchIsTimedFromThatStagesFirstFrame) {
  mFrame(0);
  mRemove(mFreePair());
  mFrame(1);
  // The next stage starts long after: its first match, 1.2 s into it, is a fast one.
  fStatus.mNextStage();
  fStage.fNow = 1500 * kSecond;
  fPlay.mStartArcadeStage();
  EXPECT_EQ(mBar().mGetSecondsShown(), 62);
  mFrame(500);
  mFrame(501.2);
  const auto pair = mFreePair();
  EXPECT_EQ(mRemove(pair), 200 + mFaceBonus(pair.first));

  // A continue restarts the clock as well, and renews the helps with one more try.
  fStatus.mSetBacksLeft(0);
  mFrame(600);
  fPlay.mContinueStage();
  mFrame(700);
  mFrame(700.5);
  const auto next = mFreePair(mBoard().mGetTile(pair.first)->fTileface / 4);
  EXPECT_EQ(mRemove(next), 210 + mFaceBonus(next.first));
  EXPECT_EQ(fStatus.mGetBacksLeft(), 3);
  EXPECT_EQ(fStatus.mGetTries(), 2);
}

TEST_F(tArcadePlayTest, ARestartGivesBackTheStageStartsDealScoreAndHelps) {
  mFrame(0);
  fStatus.mSaveCounts();
  const int32_t tiles = mBoard().mNumTiles();
  mRemove(mFreePair());
  fPlay.mArcadeShowMove();
  fPlay.mRestartStage(false);
  EXPECT_EQ(mBoard().mNumTiles(), tiles);
  EXPECT_EQ(fStatus.mGetScore(), 0);
  EXPECT_EQ(fStatus.mGetMovesLeft(), 3);
  EXPECT_EQ(mBar().mGetSecondsShown(), 62);
  EXPECT_FALSE(fStatus.mIsStageClockStarted());
}

}  // namespace

namespace {

TEST(ArcadePlayLifeTest, TheManagerOutlivesItsArcadeWithoutTheBar) {
  modes_test::tModesStage stage;
  tPlayManager manager;
  gDealBuiltInBoard(manager.mGetBoard2(), kShowcaseSeed);
  manager.mBuildPlayScreen();
  const size_t parts = manager.mGetParts().size();
  {
    tArcadeStatus status;
    tArcadePlay play(manager, status);
    play.mBuildTimerBar(false);
    EXPECT_EQ(manager.mGetArcade(), &play);
    EXPECT_EQ(manager.mGetParts().size(), parts + 1);
  }
  EXPECT_EQ(manager.mGetArcade(), nullptr);
  EXPECT_EQ(manager.mGetParts().size(), parts);
}

}  // namespace
