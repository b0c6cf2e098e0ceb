// The pictures that announce a winner: centred over the stage, closed by a press or by their own
// timer, the round's first, each leading to its scores.
#include <gtest/gtest.h>

#include "game/play/tPlayManager.h"
#include "game/play/tWinnerGraphics.h"
#include "tPlayTestSupport.h"

namespace {

class tWinnerGraphicsTest : public testing::Test {
 protected:
  tWinnerGraphics& mGraphics() { return fManager.mWinnerGraphics(); }
  // The timer event the slot's timer posts.
  tEvtRecord mTimerEvent(const tJ8Timer& timer) {
    const_cast<tJ8Timer&>(timer).mPostEvent(uint16_t(tJ8Timer::kCodeOneShot));
    tEvtRecord event;
    EXPECT_TRUE(gGetEvtMgr().mPopEvent(event));
    return event;
  }

  tTestPlayStage fStage;
  tScreenEnvironment fScreen;
  tPlayManager fManager;
};

TEST_F(tWinnerGraphicsTest, APictureStandsCentredUntilAPressOpensItsScoresTheRoundsFirst) {
  mGraphics().mShow(tWinnerGraphics::kRace, 2);
  mGraphics().mShow(tWinnerGraphics::kRound, 0);
  mGraphics().mShow(tWinnerGraphics::kRound, 1);  // in place of the first
  ASSERT_TRUE(mGraphics().mIsShown(tWinnerGraphics::kRound));
  const tObjBase* round = mGraphics().mGraphic(tWinnerGraphics::kRound);
  EXPECT_EQ(round->mGetParent(), &fScreen.mStage());
  EXPECT_EQ(round->mGetX(), 160);
  EXPECT_EQ(round->mGetY(), 120);
  fScreen.mStage().mEmptyTrash();  // the replaced picture goes at the end of the frame
  EXPECT_EQ(fScreen.mStage().mGetChildCount(), 2);
  mGraphics().mShow(tWinnerGraphics::kRound, 5);  // no such player: the picture stays
  EXPECT_TRUE(mGraphics().mIsShown(tWinnerGraphics::kRound));

  tEvtRecord press;
  press.fType = kEvtLeftDown;
  EXPECT_TRUE(fManager.mHandleWinnerGraphicEvent(press));
  EXPECT_FALSE(mGraphics().mIsShown(tWinnerGraphics::kRound));
  EXPECT_TRUE(mGraphics().mIsShown(tWinnerGraphics::kRace));
  EXPECT_TRUE(fManager.mHandleWinnerGraphicEvent(press));
  EXPECT_EQ(fStage.fScoresShown, (std::vector<std::string>{"round", "race"}));
  EXPECT_FALSE(fManager.mHandleWinnerGraphicEvent(press)) << "no picture, nothing consumed";
  fScreen.mStage().mEmptyTrash();
  EXPECT_EQ(fScreen.mStage().mGetChildCount(), 0);
}

TEST_F(tWinnerGraphicsTest, OnlyTheSlotsOwnTimerClosesItsPicture) {
  mGraphics().mShow(tWinnerGraphics::kRace, 0);
  mGraphics().mCreateTimer(tWinnerGraphics::kRace);
  mGraphics().mHoldBackRaceTimer(true);
  mGraphics().mStartTimer(tWinnerGraphics::kRace);
  EXPECT_FALSE(mGraphics().mTimer(tWinnerGraphics::kRace)->mIsOneShotArmed()) << "held back";
  mGraphics().mHoldBackRaceTimer(false);
  mGraphics().mStartTimer(tWinnerGraphics::kRace);
  EXPECT_TRUE(mGraphics().mTimer(tWinnerGraphics::kRace)->mIsOneShotArmed());

  tJ8Timer other;
  EXPECT_FALSE(fManager.mHandleWinnerGraphicEvent(mTimerEvent(other)));
  EXPECT_TRUE(mGraphics().mIsShown(tWinnerGraphics::kRace));

  // The round's picture without a timer of its own holds the race's back.
  mGraphics().mShow(tWinnerGraphics::kRound, 3);
  const tEvtRecord raceTimer = mTimerEvent(*mGraphics().mTimer(tWinnerGraphics::kRace));
  EXPECT_FALSE(fManager.mHandleWinnerGraphicEvent(raceTimer));
  mGraphics().mDispose(tWinnerGraphics::kRound);
  EXPECT_TRUE(fManager.mHandleWinnerGraphicEvent(raceTimer));
  EXPECT_EQ(mGraphics().mTimer(tWinnerGraphics::kRace), nullptr);
  EXPECT_EQ(fStage.fScoresShown, std::vector<std::string>{"race"});
  EXPECT_EQ(fManager.mGetChildCount(), 0) << "the timer left the manager";
}

}  // namespace
