// Lock-step on one machine: the counters and Ready packets, the start of a game once everybody
// has caught up, the resend of a lost Ready, the net clock, and the host's click rule over the
// board's click queue with a fake frame clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/foundation/tRandom.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tPairlockBase.h"
#include "game/net/tPairlockBoardLink.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "tNetTestSupport.h"

namespace {

class LockStepTest : public testing::Test {
 protected:
  void SetUp() override { gDrainEventRing(); }
  void TearDown() override { gDrainEventRing(); }

  void mStart(const tPairlockStartupInfo& info) {
    fNet.mStartGame(0, info);
    for (int32_t frame = 0; frame < 3; ++frame) gRunFrame(fNet);
  }
  void mReady(uint8_t player, uint32_t counter) {
    tPairlockReadyPacket ready(player, counter);
    gInject(fNet, ready, player);
    gRunFrame(fNet);
  }
  // Two people; this machine reaches point 2 and announces it, and the Ready is lost.
  void mLoseTheReadyOfPointTwo() {
    mStart(gSeats("PP---", {"Ann", "Bo"}));
    fNet.mNextFrame();
    fNet.mSendReady();
    fNet.mGetInternalNetwork().mIncoming().clear();
  }

  tFakeNetStage fStage;
  tPairlockNetworkObj fNet{fStage};
};

TEST_F(LockStepTest, Table) {
  // After the start-up (counters at 1 for the seats run here) this machine reaches point 2; then
  // the other machines announce their points.
  const struct {
    const char* fKinds;
    std::vector<std::pair<uint8_t, uint32_t>> fOthers;
    uint32_t fCounters[5];
    bool fCaughtUp;
  } cases[] = {
      // Alone with computers: the looped-back Ready raises every seat.
      {"PCC--", {}, {2, 2, 2, 2, 2}, true},
      // A second person lags until its Ready comes.
      {"PP---", {}, {2, 0, 2, 2, 2}, false},
      {"PP---", {{1, 2}}, {2, 2, 2, 2, 2}, true},
      // Its computer seat and the empty seats follow it; a point further on is kept.
      {"PPC-C", {{1, 3}}, {2, 3, 2, 3, 3}, true},
      {"PPCC-", {}, {2, 0, 2, 0, 2}, false},
  };
  for (const auto& c : cases) {
    fNet.mReset(false);
    gDrainEventRing();
    mStart(gSeats(c.fKinds, {"Ann", "Bo"}));
    fNet.mNextFrame();
    EXPECT_FALSE(fNet.mIsBehind()) << c.fKinds << ": point 2 not yet announced";
    fNet.mSendReady();
    gRunFrame(fNet);
    for (auto [player, counter] : c.fOthers) mReady(player, counter);
    for (int32_t seat = 0; seat < 5; ++seat)
      EXPECT_EQ(fNet.mGetSeatCounter(seat), c.fCounters[seat]) << c.fKinds << seat;
    EXPECT_EQ(fNet.mAllCaughtUp(), c.fCaughtUp) << c.fKinds;
    EXPECT_TRUE(fNet.mIsBehind()) << c.fKinds << ": its seat has reached the local point";
  }
}

TEST_F(LockStepTest, AJumpOfMoreThanOneIsKeptWithTheWarning) {
  tNetReportCapture reports;
  mStart(gSeats("PPCCC", {"Ann", "Bo"}));  // Bo's machine runs seats 1 and 3
  mReady(1, 5);
  mReady(1, 6);
  mReady(1, 4);
  EXPECT_EQ(reports.mCount("SEVERE NETWORK WARNING"), 2) << "from 0 and from 1 to 5";
  mReady(1, 8);
  EXPECT_EQ(fNet.mGetSeatCounter(1), 8u);
  EXPECT_EQ(fNet.mGetSeatCounter(3), 8u);
  EXPECT_EQ(fNet.mGetSeatCounter(2), 1u);
  EXPECT_EQ(reports.mCount("Network level has increased from 6 to 8!"), 2);
}

TEST_F(LockStepTest, BeforeTheStartupNothingRunsAndEverythingIsCaughtUp) {
  EXPECT_TRUE(fNet.mAllCaughtUp());
  EXPECT_FALSE(fNet.mHasPlayerNames());
  for (int32_t seat = 0; seat < 5; ++seat) EXPECT_TRUE(fNet.mGetPlayerName(seat).mIsEmpty());
  fNet.mGetWaitingFlag() = 1;
  EXPECT_TRUE(gRunFrame(fNet).size() == 1u) << "a waiting start goes at once";
  EXPECT_EQ(fStage.fTearDowns, 1);
}

TEST_F(LockStepTest, ALostReadyIsSentAgainEverySecondOnceTheCounterMovedOn) {
  mLoseTheReadyOfPointTwo();
  EXPECT_EQ(fNet.mGetLastReadySent(), 2u);
  auto readiesSent = [&] {
    return std::count_if(fNet.mGetInternalNetwork().mIncoming().begin(), fNet.mGetInternalNetwork().mIncoming().end(),
                         [](const tQueuedPacket& q) { return gPacketType(q.fBytes.data()) == kPacketReady; });
  };
  fStage.fNow += 2000000;
  fNet.mIdle();
  EXPECT_EQ(fNet.mGetInternalNetwork().mIncoming().size(), 0u) << "the counter has not moved past it";
  fNet.mNextFrame();
  fNet.mIdle();  // sent again, then decoded in the same think
  std::vector<tSeenEvent> seen = gDispatchEvents(fNet);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fArgument, kPacketReady);
  EXPECT_EQ(fNet.mGetSeatCounter(0), 2u);
  EXPECT_EQ(fNet.mGetLastReadySent(), 0u);
  fStage.fNow += 2000000;
  fNet.mIdle();
  EXPECT_EQ(readiesSent(), 0) << "answered: no more resends";
}

// A reset clears the counters and the outstanding Ready: nothing stale goes out at the next point.
TEST_F(LockStepTest, AResetForgetsTheCountersAndTheOutstandingReady) {
  mLoseTheReadyOfPointTwo();
  ASSERT_EQ(fNet.mGetLastReadySent(), 2u);
  fNet.mReset(false);
  EXPECT_EQ(fNet.mGetLocalCounter(), 0u);
  EXPECT_EQ(fNet.mGetLastReadySent(), 0u);
  for (int32_t seat = 0; seat < 5; ++seat) EXPECT_EQ(fNet.mGetSeatCounter(seat), 0u) << seat;
  fNet.mNextFrame();
  fStage.fNow += 2000000;
  fNet.mIdle();
  const std::vector<tSeenEvent> seen = gDispatchEvents(fNet);
  EXPECT_TRUE(fNet.mGetInternalNetwork().mIncoming().empty() && seen.empty())
      << "a Ready from before the reset was sent again";
}

TEST_F(LockStepTest, TheNetClockAloneIsTheFrameClockAndTheLatency30) {
  fStage.fNow = 7777777;
  EXPECT_EQ(fNet.mGetNetTime(), 7777777);
  EXPECT_EQ(fNet.mGetMaxLatency(), 30u);
}

// The host's click rule as the play screen applies it: a click packet is queued with its time
// stamp, and the host answers it once the net clock is past the stamp + latency + 100 ms.
class HostClickTest : public LockStepTest {
 protected:
  void SetUp() override {
    LockStepTest::SetUp();
    gBuildDefaultLayout(fBoard.mGetLayout());
    fBoard.mGetLayout().mRenumberPositions();
    fBoard.mGetLayout().mLinkNeighbours();
    gRandomSeed = 11;
    fBoard.mNewGame();
    fBoard.mAttachNetwork(&fLink);
    for (fTile = 0; fTile < fBoard.mNumTiles() && !fBoard.mIsTileFree(fTile); ++fTile) {}
    ASSERT_LT(fTile, fBoard.mNumTiles());
  }
  void TearDown() override {
    fBoard.mAttachNetwork(nullptr);
    LockStepTest::TearDown();
  }
  // Clicks the tile, decodes the click at the next think and queues it as the play screen does.
  uint32_t mClickAndQueue() {
    tPairlockTileClickedPacket click(0, static_cast<uint8_t>(fTile));
    gSendPacket(fNet, click);
    fNet.mIdle();
    tEvtRecord event;
    EXPECT_TRUE(gGetEvtMgr().mPopEvent(event));
    const auto* packet = fNet.mGetPacket<tPairlockTileClickedPacket>(event);
    EXPECT_NE(packet, nullptr);
    const uint32_t stamp = packet->mGetTimeStamp();
    EXPECT_TRUE(fBoard.mRequestClick(packet->mGetPlayer(), packet->mGetTile(), stamp));
    fBoard.mQueueClick({packet->mGetPlayer(), packet->mGetTile(), stamp});
    fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    return stamp;
  }
  size_t mAcksSent() {
    return std::count_if(fNet.mGetInternalNetwork().mIncoming().begin(), fNet.mGetInternalNetwork().mIncoming().end(),
                         [](const tQueuedPacket& q) { return gPacketType(q.fBytes.data()) == kPacketTileClickedAck; });
  }

  tPairlockBase fBoard;
  tPairlockBoardLink fLink{fNet};
  int32_t fTile = 0;
};

TEST_F(HostClickTest, BeforeTheStartupEveryClickIsDueAtOnce) {
  fStage.fNow = 5000000;
  mClickAndQueue();
  fBoard.mHostProcessClicks();
  EXPECT_EQ(mAcksSent(), 1u);
}

TEST_F(HostClickTest, AloneAClickIsAnswered130MillisecondsAfterItsStamp) {
  mStart(gSeats("P----", {"Ann"}));
  fStage.fNow = 9000000;
  const uint32_t stamp = mClickAndQueue();
  EXPECT_EQ(stamp, 9000u);
  for (double now : {9000000.0, 9100000.0, 9130999.0}) {
    fStage.fNow = now;
    fBoard.mHostProcessClicks();
    EXPECT_EQ(mAcksSent(), 0u) << now;
  }
  fStage.fNow = 9131000;
  fBoard.mHostProcessClicks();
  EXPECT_EQ(mAcksSent(), 1u);
  // The answer comes back as an accepted acknowledgement for the click's time.
  std::vector<tSeenEvent> seen = gRunFrame(fNet);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fArgument, kPacketTileClickedAck);
}

}  // namespace
