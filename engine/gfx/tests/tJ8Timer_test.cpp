// The engine timer on a fake clock, polled through its parent's idle pass as frames do.
#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/tClock.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tJ8Timer.h"
#include "platform/headless/tFakeSystemClock.h"

namespace {

class tTimerTest : public testing::Test {
 protected:
  void SetUp() override {
    gSetSystemClock(&fClock);
    gGetEvtMgr().mInit();
    fRoot.mAddChild(&fTimer);
  }
  void TearDown() override {
    fRoot.mRemoveChild(&fTimer, false);
    gGetEvtMgr().mInit();
    gSetSystemClock(nullptr);
  }
  // One frame `ms` after the last: the idle pass, then the codes of the timer events posted.
  std::vector<intptr_t> mFrame(uint32_t ms) {
    fClock.mAdvanceMilliseconds(ms);
    fRoot.mIdle();
    std::vector<intptr_t> codes;
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      EXPECT_EQ(event.fType, kEvtTimer);
      EXPECT_EQ(tTimerEvent::mFrom(event).fTimerId, fTimer.mGetTimerId());
      EXPECT_EQ(event.fWord[3], 0);  // a word the timer's events leave unused
      codes.push_back(tTimerEvent::mFrom(event).fCode);
    }
    return codes;
  }

  tFakeSystemClock fClock;
  tObjBase fRoot;
  tJ8Timer fTimer;
};

using tCodes = std::vector<intptr_t>;

TEST_F(tTimerTest, AOneShotFiresOnceAfterItsIntervalHasPassed) {
  EXPECT_TRUE(fTimer.mWantsIdle());
  EXPECT_TRUE(fRoot.mWantsIdle());
  fTimer.mStartOnce(0);
  EXPECT_EQ(mFrame(0), tCodes{});  // the same millisecond: not yet passed
  EXPECT_EQ(mFrame(1), tCodes{tJ8Timer::kCodeOneShot});
  EXPECT_FALSE(fTimer.mIsOneShotArmed());
  EXPECT_EQ(mFrame(1000), tCodes{});

  fTimer.mStartOnce(100);
  EXPECT_EQ(mFrame(100), tCodes{});
  fTimer.mStartOnce(100);  // arming again restarts the interval
  EXPECT_EQ(mFrame(60), tCodes{});
  EXPECT_EQ(mFrame(41), tCodes{tJ8Timer::kCodeOneShot});
}

TEST_F(tTimerTest, ARepeatFiresAtMostOnceAFrameAndStopsAlone) {
  fTimer.mSetRepeat(100);
  fTimer.mStartOnce(150);
  EXPECT_EQ(mFrame(100), tCodes{});
  // Both in one frame, the one-shot first; frames 250 ms apart give one repeat each.
  EXPECT_EQ(mFrame(250), (tCodes{tJ8Timer::kCodeOneShot, tJ8Timer::kCodeRepeat}));
  EXPECT_EQ(mFrame(250), tCodes{tJ8Timer::kCodeRepeat});
  // Each repeat starts the next interval at the frame that posted it.
  EXPECT_EQ(mFrame(100), tCodes{});
  EXPECT_EQ(mFrame(1), tCodes{tJ8Timer::kCodeRepeat});

  // Stopping the repeat leaves an armed one-shot alone.
  fTimer.mStartOnce(10);
  fTimer.mSetRepeat(0);
  EXPECT_FALSE(fTimer.mIsRepeating());
  EXPECT_EQ(mFrame(500), tCodes{tJ8Timer::kCodeOneShot});
  EXPECT_EQ(mFrame(500), tCodes{});
}

TEST_F(tTimerTest, TimeStandsStillWhileTheTicksAreFrozenAndAFullQueueDropsTheEvent) {
  fTimer.mStartOnce(50);
  gFreezeTicks();
  EXPECT_EQ(mFrame(1000), tCodes{});
  gUnfreezeTicks();
  EXPECT_EQ(mFrame(51), tCodes{tJ8Timer::kCodeOneShot});

  tEvtRecord filler;
  filler.fType = kEvtKey;
  while (gPostEvent(filler)) {}
  fTimer.mStartOnce(5);
  fClock.mAdvanceMilliseconds(10);
  fRoot.mIdle();
  EXPECT_FALSE(fTimer.mIsOneShotArmed());
  gGetEvtMgr().mInit();

  // An event on demand, with the code given; only this timer's events are its own.
  fTimer.mPostEvent(7);
  tEvtRecord event;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(event));
  EXPECT_TRUE(fTimer.mIsMyEvent(event, 7));
  EXPECT_FALSE(fTimer.mIsMyEvent(event, 1));
  tTimerEvent other = tTimerEvent::mFrom(event);
  ++other.fTimerId;
  EXPECT_FALSE(fTimer.mIsMyEvent(other.mRecord(), 7));
}

}  // namespace
