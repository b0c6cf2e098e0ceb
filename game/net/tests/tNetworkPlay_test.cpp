// Two machines in one process over the in-process session: a lobby launch through the start-up
// states, the host election, the rendezvous and the first lock-step round; every packet carries
// its sender's seat as the service stamped it, so forged host packets and seat actions are refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "platform/session/tInProcessSession.h"
#include "tNetTestSupport.h"
#include "tSessionNetLayer.h"

namespace {

struct tMachine {
  tMachine(tInProcessSessionHub& hub, const char* name) {
    auto library = hub.mConnect();
    if (library->mJoinSession("Pairlock") != kSessionOk) library->mCreateSession("Pairlock");
    uint16_t id = 0;
    library->mCreatePlayer(name, id);
    fLayer = std::make_unique<tSessionNetLayer>(std::move(library), fStage.fNow);
    fNet.mGetInternalNetwork().mSetNetLayer(fLayer.get());
  }
  ~tMachine() { fNet.mReset(true); }

  // One frame of this machine: the think, then its events.
  void mFrame() {
    fStage.fNow += 100000;
    for (const tSeenEvent& event : gRunFrame(fNet)) fSeen.push_back(event);
  }
  int32_t mCount(intptr_t kind, intptr_t argument) const {
    return static_cast<int32_t>(std::count_if(
        fSeen.begin(), fSeen.end(), [&](const tSeenEvent& e) { return e.fKind == kind && e.fArgument == argument; }));
  }

  tFakeNetStage fStage;
  tPairlockNetworkObj fNet{fStage};
  std::unique_ptr<tSessionNetLayer> fLayer;
  std::vector<tSeenEvent> fSeen;
};

class NetworkPlayTest : public testing::Test {
 protected:
  void SetUp() override {
    gDrainEventRing();
    fSeats = gSeats("PPC--", {"Ann", "Bo", "Corvane"});
  }
  void TearDown() override { gDrainEventRing(); }

  void mLaunch() {
    fAnn.fNet.mStartFromLobby(6, fSeats, 0);
    fBo.fNet.mStartFromLobby(6, fSeats, 1);
  }
  // Frames on both machines until both have started the game (at most `limit`).
  int32_t mRunUntilStarted(int32_t limit) {
    for (int32_t frame = 1; frame <= limit; ++frame) {
      fAnn.mFrame();
      fBo.mFrame();
      if (fAnn.mCount(kGameEventNetStart, 6) > 0 && fBo.mCount(kGameEventNetStart, 6) > 0) return frame;
    }
    return -1;
  }

  tInProcessSessionHub fHub;
  tMachine fAnn{fHub, "Ann"};
  tMachine fBo{fHub, "Bo"};
  tPairlockStartupInfo fSeats;
};

TEST_F(NetworkPlayTest, ALobbyLaunchRunsTheStartupOnBothMachines) {
  mLaunch();
  EXPECT_TRUE(fAnn.fNet.mIsStarting());
  EXPECT_TRUE(fAnn.fNet.mIsFrozen());
  const int32_t frames = mRunUntilStarted(200);
  ASSERT_GT(frames, 0);
  for (tMachine* machine : {&fAnn, &fBo}) {
    tPairlockNetworkObj& net = machine->fNet;
    EXPECT_TRUE(machine->fStage.fFatal.empty());
    EXPECT_EQ(machine->fLayer->fEnabled, "Kavolink/freeze.dat");
    EXPECT_EQ(machine->fLayer->fSessionName, "Pairlock");
    EXPECT_TRUE(net.mHasPlayerNames());
    EXPECT_EQ(net.mGetState(), tPairlockNetworkObj::kStateNamesKnown);
    EXPECT_EQ(net.mGetHostSeat(), 0);
    EXPECT_EQ(net.mGetPlayerId(2), 0u) << "the computer is run by the first person";
    EXPECT_EQ(machine->mCount(kGameEventPacket, kPacketStartup), 1) << "from the host only";
    EXPECT_EQ(machine->fStage.fTearDowns, 1);
    EXPECT_TRUE(net.mAllCaughtUp());
    for (int32_t seat = 0; seat < 5; ++seat) EXPECT_EQ(net.mGetStartupStep(seat), 6u);
  }
  EXPECT_TRUE(fAnn.fNet.mIsHost()) << "the lowest library id";
  EXPECT_FALSE(fBo.fNet.mIsHost());
  EXPECT_EQ(fAnn.fNet.mGetLocalPlayer(), 0u);
  EXPECT_EQ(fBo.fNet.mGetLocalPlayer(), 1u);
  EXPECT_EQ(fBo.fNet.mGetMaxLatency(), 40u);
  EXPECT_EQ(fBo.fNet.mGetNetTime(), fBo.fStage.fNow);
}

TEST_F(NetworkPlayTest, PacketsCarryTheSeatTheServiceStamped) {
  mLaunch();
  ASSERT_GT(mRunUntilStarted(200), 0);
  fAnn.fSeen.clear();
  fBo.fSeen.clear();
  tPairlockTileClickedPacket click(1, 40);
  gSendPacket(fBo.fNet, click);
  fBo.mFrame();  // sent, and looped back to Bo itself
  fAnn.mFrame();
  ASSERT_EQ(fAnn.fSeen.size(), 1u);
  EXPECT_EQ(fAnn.fSeen[0].fArgument, kPacketTileClicked);
  EXPECT_EQ(fAnn.fSeen[0].fSender, 1);
  EXPECT_FALSE(fAnn.fSeen[0].fFromSelf);
  ASSERT_EQ(fBo.fSeen.size(), 1u);
  EXPECT_EQ(fBo.fSeen[0].fSender, 1);
  EXPECT_TRUE(fBo.fSeen[0].fFromSelf);
  // Pointer packets go without guaranteed delivery.
  const int32_t before = fBo.fLayer->fUnguaranteed;
  tPairlockMousePacket mouse;
  gSendPacket(fBo.fNet, mouse);
  fBo.mFrame();
  EXPECT_EQ(fBo.fLayer->fUnguaranteed, before + 1);
}

TEST_F(NetworkPlayTest, AStartupRecordOrAReadyForAnotherSeatFromBoIsRefused) {
  tNetReportCapture reports;
  mLaunch();
  ASSERT_GT(mRunUntilStarted(200), 0);
  const uint32_t annCounter = fAnn.fNet.mGetSeatCounter(0);
  tPairlockBasicStartupPacket forged(gSeats("PP---", {"Bo", "Ann"}));
  gSendPacket(fBo.fNet, forged);
  tPairlockReadyPacket ready(0, annCounter + 5);
  gSendPacket(fBo.fNet, ready);
  fBo.mFrame();
  fAnn.mFrame();
  EXPECT_TRUE(fAnn.fNet.mGetPlayerName(0) == "Ann");
  EXPECT_EQ(fAnn.fNet.mGetSeatCounter(0), annCounter);
  EXPECT_EQ(fBo.fNet.mGetLocalPlayer(), 1u);
  EXPECT_GE(reports.mCount("which is not the host"), 2) << "on both machines";
  EXPECT_GE(reports.mCount("Ready for seat 0 from seat 1 ignored"), 1);
}

TEST_F(NetworkPlayTest, ALostConnectionResetsTheNetworkObject) {
  mLaunch();
  ASSERT_GT(mRunUntilStarted(200), 0);
  fHub.mCutConnection(fBo.fLayer->mLibrary());
  fBo.mFrame();
  EXPECT_EQ(fBo.fStage.fConnectionsLost, 1);
  EXPECT_FALSE(fBo.fNet.mIsStarting());
  EXPECT_FALSE(fBo.fNet.mGetInternalNetwork().mIsNetworked());
  EXPECT_EQ(fBo.fLayer->fDisabled, 1);
  // Ann hears that Bo's seat left.
  fAnn.mFrame();
  EXPECT_EQ(fAnn.mCount(kGameEventPlayerDropped, 1), 1);
}

// The host is the seated person named as the player of the lowest library id (Ann's): a record
// where no person's seat carries that name elects nobody, and the game ends with the host message.
TEST_F(NetworkPlayTest, AnElectionThatFindsNoSeatEndsWithTheHostMessage) {
  const tPairlockStartupInfo records[] = {
      gSeats("PP---", {"Cy", "Bo"}),   // nobody seated under Ann's name
      gSeats("CP---", {"Ann", "Bo"}),  // Ann's name on a computer player's seat
      gSeats("-P---", {"Ann", "Bo"}),  // Ann's name on an empty seat
  };
  for (const tPairlockStartupInfo& record : records) {
    tNetReportCapture reports;
    tInProcessSessionHub hub;
    tMachine ann{hub, "Ann"};
    tMachine bo{hub, "Bo"};
    ann.fNet.mStartFromLobby(6, record, 0);
    bo.fNet.mStartFromLobby(6, record, 1);
    for (int32_t frame = 0; frame < 3 && bo.fStage.fFatal.empty(); ++frame) {
      ann.mFrame();
      bo.mFrame();
    }
    ASSERT_FALSE(bo.fStage.fFatal.empty());
    EXPECT_EQ(bo.fStage.fFatal[0], "host migration");
    EXPECT_EQ(bo.fNet.mGetHostSeat(), -1);
    EXPECT_FALSE(bo.fNet.mIsHost());
    EXPECT_EQ(bo.mCount(kGameEventNetStart, 6), 0);
    EXPECT_GE(reports.mCount("whoIsHost=-1"), 1);
  }
}

TEST_F(NetworkPlayTest, WithoutANetLayerALobbyLaunchIsAFatalNetworkError) {
  tFakeNetStage stage;
  tPairlockNetworkObj net(stage);
  net.mStartFromLobby(0, fSeats, 0);
  gRunFrame(net);
  ASSERT_EQ(stage.fFatal.size(), 1u);
  EXPECT_EQ(stage.fFatal[0], "mOpenNetwork - no net layer");
  EXPECT_FALSE(net.mIsStarting());
}

}  // namespace
