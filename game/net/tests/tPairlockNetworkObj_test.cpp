// The network object alone: the loopback, decoding into events with the sender's seat, the
// received list and packet ids, the full event ring, the start-up, the seat table, the handlers'
// sender checks and the saved record.
#include "game/net/tPairlockNetworkObj.h"

#include <gtest/gtest.h>

#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockGamePackets.h"
#include "tNetTestSupport.h"

namespace {

class NetworkObjTest : public testing::Test {
 protected:
  void SetUp() override { gDrainEventRing(); }
  void TearDown() override { gDrainEventRing(); }

  // A game started here with these seats, three frames on (caught up when this machine plays
  // every person).
  void mStartAlone(const tPairlockStartupInfo& info, uint32_t kind = 0) {
    fNet.mStartGame(kind, info);
    for (int32_t frame = 0; frame < 3; ++frame) gRunFrame(fNet);
    ASSERT_TRUE(fNet.mHasPlayerNames());
  }

  tFakeNetStage fStage;
  tPairlockNetworkObj fNet{fStage};
};

TEST_F(NetworkObjTest, AClickPlayedAloneIsAnEventAtTheNextThink) {
  fStage.fNow = 2345678.9;
  tPairlockTileClickedPacket click(0, 17);
  gSendPacket(fNet, click);
  EXPECT_EQ(gGetEvtMgr().mGetCount(), 0);
  fStage.fNow = 2400000;
  fNet.mIdle();
  tEvtRecord event;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(event));
  EXPECT_EQ(event.fType, kEvtApplication);
  ASSERT_TRUE(tPacketEvent::mIs(event));
  EXPECT_EQ(tPacketEvent::mFrom(event).fPacketType, kPacketTileClicked);
  EXPECT_EQ(tPairlockNetworkObj::mEventSender(event), 0);
  EXPECT_TRUE(fNet.mIsFromHost(event));
  const auto* received = fNet.mGetPacket<tPairlockTileClickedPacket>(event);
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->mGetTile(), 17);
  EXPECT_EQ(received->mGetTimeStamp(), 2345u);  // the frame time when it was sent
  EXPECT_EQ(fNet.mGetPacket<tPairlockReadyPacket>(event), nullptr);
  fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
  EXPECT_EQ(fNet.mCountReceived(), 0u);
  EXPECT_EQ(fNet.mFindPacket(tPacketEvent::mFrom(event).fPacketId), nullptr);
}

TEST_F(NetworkObjTest, AStartAloneKnowsTheNamesThenStartsOnceCaughtUp) {
  fNet.mStartGame(2, gSeats("PC---", {"Ann", "Duvizevozir"}));
  EXPECT_EQ(fStage.fDeletes, 1);
  EXPECT_TRUE(fNet.mGetPlayerName(0).mIsEmpty());

  std::vector<tSeenEvent> seen = gRunFrame(fNet);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fArgument, kPacketStartup);
  EXPECT_TRUE(fNet.mHasPlayerNames());
  EXPECT_TRUE(fNet.mGetPlayerName(0) == "Ann");
  EXPECT_TRUE(fNet.mGetPlayerName(1) == "Duvizevozir");
  EXPECT_EQ(fNet.mGetPlayerId(0), 0u);
  EXPECT_EQ(fNet.mGetPlayerId(1), 0u);
  EXPECT_EQ(fNet.mGetPlayerId(2), tPairlockNetworkObj::kEmptySeat);
  EXPECT_EQ(fNet.mGetLocalCounter(), 1u);
  EXPECT_EQ(fNet.mGetLastReadySent(), 1u);
  EXPECT_EQ(fNet.mGetInternalNetwork().mIncoming().size(), 1u);  // one Ready
  EXPECT_FALSE(fNet.mAllCaughtUp());

  seen = gRunFrame(fNet);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fArgument, kPacketReady);
  for (int32_t seat = 0; seat < 5; ++seat) EXPECT_EQ(fNet.mGetSeatCounter(seat), 1u) << seat;
  EXPECT_EQ(fNet.mGetLastReadySent(), 0u);
  EXPECT_TRUE(fNet.mAllCaughtUp());
  EXPECT_EQ(fStage.fTearDowns, 0);

  seen = gRunFrame(fNet);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fKind, kGameEventNetStart);
  EXPECT_EQ(seen[0].fArgument, 2);
  EXPECT_EQ(fStage.fTearDowns, 1);
  EXPECT_EQ(fNet.mGetWaitingFlag(), 0);
  EXPECT_TRUE(gRunFrame(fNet).empty());
}

TEST_F(NetworkObjTest, SeatTable) {
  const struct {
    const char* fKinds;
    std::vector<const char*> fNames;
    uint32_t fTable[5];
    int32_t fSeated, fHumans;
  } cases[] = {
      {"P----", {"Ann"}, {0, ~0u, ~0u, ~0u, ~0u}, 1, 1},
      {"PPCCC", {"Ann", "Bo", "c1", "c2", "c3"}, {0, 1, 0, 1, 0}, 2, 5},
      {"PCCCC", {"Ann"}, {0, 0, 0, 0, 0}, 1, 5},
      {"CP-PC", {"c", "Bo", "", "Cy", "d"}, {1, 1, ~0u, 3, 3}, 2, 4},
      // No person has a name: the computers go to the persons all the same.
      {"PCP-C", {"", "c", ""}, {0, 0, 2, ~0u, 2}, 2, 4},
  };
  for (const auto& c : cases) {
    fNet.mReset(false);
    gDrainEventRing();
    mStartAlone(gSeats(c.fKinds, c.fNames));
    for (int32_t seat = 0; seat < 5; ++seat) EXPECT_EQ(fNet.mGetPlayerId(seat), c.fTable[seat]) << c.fKinds << seat;
    EXPECT_EQ(fNet.mCountSeatedPlayers(), c.fSeated) << c.fKinds;
    EXPECT_EQ(fNet.mCountHumans(), c.fHumans) << c.fKinds;
  }
}

// A reset goes back to playing alone: this machine plays seat 0 and its own clicks count for it,
// whatever seats the game before had.
TEST_F(NetworkObjTest, AfterAResetThisMachinePlaysSeatZeroAlone) {
  mStartAlone(gSeats("CP-PC", {"c", "Bo", "", "Cy", "d"}));
  fNet.mReset(true);
  gDrainEventRing();
  EXPECT_FALSE(fNet.mIsStarting());
  for (int32_t seat = 0; seat < 5; ++seat) EXPECT_EQ(fNet.mIsLocalPlayer(seat), seat == 0) << seat;
  tPairlockTileClickedPacket click(0, 3);
  gSendPacket(fNet, click);
  fNet.mIdle();
  tEvtRecord event;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(event));
  EXPECT_TRUE(fNet.mSenderPlaysSeat(event, 0));
  EXPECT_FALSE(fNet.mSenderPlaysSeat(event, 1));
  fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
}

TEST_F(NetworkObjTest, TheLocalSeatIsTheFirstPersonUnderTheStartingName) {
  // Seat 0 names the starter; a computer of the same name and empty seats do not take it.
  tPairlockStartupInfo info = gSeats("CPP--", {"Bo", "Ann", "Bo"});
  info.mGetName(0) = "Bo";
  fNet.mStartGame(0, gSeats("P----", {"Bo"}));  // a first game under the name Bo
  gRunFrame(fNet);
  EXPECT_EQ(fNet.mGetLocalPlayer(), 0u);
  fNet.mStartGame(0, info);
  gRunFrame(fNet);
  EXPECT_EQ(fNet.mGetLocalPlayer(), 2u);
  EXPECT_TRUE(fNet.mIsLocalPlayer(2));
  EXPECT_FALSE(fNet.mIsLocalPlayer(1));
  // An empty name is not matched by the empty seats.
  fNet.mReset(false);
  fNet.mStartGame(0, gSeats("P----", {""}));
  gRunFrame(fNet);
  EXPECT_EQ(fNet.mGetLocalPlayer(), 0u);
}

TEST_F(NetworkObjTest, PacketsOfTypesWithoutAClassAndShortBuffersAreDropped) {
  tNetReportCapture reports;
  for (uint8_t type : {11, 12, 39, 43}) {
    tPairlockNetPacket odd(type);
    gInject(fNet, odd, 0);
  }
  std::vector<uint8_t> cut = {0, 0, 0, 0, 9, 0, kPacketTileClicked, 1, 2};
  fNet.mGetInternalNetwork().mIncoming().push_back(tQueuedPacket{cut, 0, false});
  EXPECT_TRUE(gRunFrame(fNet).empty());
  EXPECT_TRUE(fNet.mGetInternalNetwork().mIncoming().empty());
  EXPECT_EQ(reports.mCount("NOT YET PROPERLY HANDLEABLE"), 4);
  EXPECT_EQ(reports.mCount("SHORTER THAN ITS LENGTH"), 1);
}

TEST_F(NetworkObjTest, AFullEventRingLeavesTheRestQueuedForTheNextThink) {
  tEvtRecord filler;
  filler.fType = kEvtTimer;
  for (int32_t i = 0; i < 253; ++i) ASSERT_TRUE(gPostEvent(filler));
  for (uint8_t tile = 0; tile < 5; ++tile) {
    tPairlockTileClickedPacket click(0, tile);
    gSendPacket(fNet, click);
  }
  fNet.mIdle();
  EXPECT_EQ(fNet.mCountReceived(), 2u);
  EXPECT_EQ(fNet.mGetInternalNetwork().mIncoming().size(), 3u);
  std::vector<int32_t> tiles;
  auto collect = [&] {
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      if (const auto* click = fNet.mGetPacket<tPairlockTileClickedPacket>(event)) tiles.push_back(click->mGetTile());
      if (event.fType == kEvtApplication) fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
  };
  collect();
  fNet.mIdle();
  collect();
  EXPECT_EQ(tiles, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(NetworkObjTest, NoEventOutlivesItsPacket) {
  tNetReportCapture reports;
  tPairlockTileClickedPacket click(0, 3);
  gSendPacket(fNet, click);
  fNet.mIdle();
  tEvtRecord event;
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(event));
  // Nobody deleted it: the next think does, with the warning, and the event finds nothing.
  fNet.mIdle();
  EXPECT_EQ(reports.mCount("EXTANT PACKET LIST NOT EMPTY"), 1);
  EXPECT_EQ(fNet.mGetPacket<tPairlockTileClickedPacket>(event), nullptr);
  fNet.mHandleEvent(event);
  // A reset drops the listed packets the same way.
  gSendPacket(fNet, click);
  fNet.mIdle();
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(event));
  fNet.mReset(false);
  EXPECT_EQ(fNet.mFindPacket(tPacketEvent::mFrom(event).fPacketId), nullptr);
  fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
  EXPECT_EQ(reports.mCount("COULD NOT BE FOUND IN THE LIST"), 1);
}

TEST_F(NetworkObjTest, TheStartupRecordIsTakenOnlyFromTheHost) {
  tNetReportCapture reports;
  mStartAlone(gSeats("P----", {"Ann"}));
  tPairlockBasicStartupPacket forged(gSeats("PP---", {"Eve", "Ann"}));
  gInject(fNet, forged, 1);
  gRunFrame(fNet);
  EXPECT_TRUE(fNet.mGetPlayerName(0) == "Ann");
  EXPECT_EQ(fNet.mGetLocalCounter(), 1u);
  EXPECT_EQ(reports.mCount("which is not the host"), 1);
}

TEST_F(NetworkObjTest, ReadyCountsOnlyFromTheMachineThatPlaysTheSeat) {
  mStartAlone(gSeats("PP---", {"Ann", "Bo"}));
  fNet.mNextFrame();
  fNet.mSendReady();
  // Bo's Ready sent from another machine (seat 0 claims to be seat 1), and from no seat.
  tPairlockReadyPacket forged(1, 2);
  gInject(fNet, forged, 0);
  gInject(fNet, forged, -1);
  gRunFrame(fNet);
  EXPECT_EQ(fNet.mGetSeatCounter(1), 0u);
  EXPECT_FALSE(fNet.mAllCaughtUp());
  gInject(fNet, forged, 1);
  gRunFrame(fNet);
  EXPECT_EQ(fNet.mGetSeatCounter(1), 2u);
  EXPECT_TRUE(fNet.mAllCaughtUp());
}

TEST_F(NetworkObjTest, ReadyToGetStartupCountsTheSlowestSeatsOnTheHost) {
  mStartAlone(gSeats("PP---", {"Ann", "Bo"}));
  auto step = [&](uint8_t player, uint32_t value) {
    tPairlockReadyToGetStartupPacket packet(player, value);
    gInject(fNet, packet, player);
    gRunFrame(fNet);
  };
  // Both seats at 0: seat 0 is among the slowest, so it and the empty seats advance.
  step(0, 0);
  EXPECT_EQ(fNet.mGetStartupStep(0), 1u);
  EXPECT_EQ(fNet.mGetStartupStep(1), 0u);
  EXPECT_EQ(fNet.mGetStartupStep(2), 1u);
  // Seat 0 is now ahead of seat 1: nothing advances.
  step(0, 1);
  EXPECT_EQ(fNet.mGetStartupStep(0), 1u);
  step(1, 0);
  EXPECT_EQ(fNet.mGetStartupStep(1), 1u);
  // Step 6 moves every counter to 6.
  step(1, 6);
  for (int32_t seat = 0; seat < 5; ++seat) EXPECT_EQ(fNet.mGetStartupStep(seat), 6u);
}

TEST_F(NetworkObjTest, TheSavedRecordRoundTripsAndADamagedOneChangesNothing) {
  mStartAlone(gSeats("PPC--", {"Ann", tString(u"B\u00F6").mToUTF8().c_str(), "c"}), 3);
  std::vector<uint8_t> saved;
  const size_t written = fNet.mEncodeNames(saved);
  EXPECT_EQ(written, saved.size());
  tPairlockNetworkObj back;
  size_t cursor = 0;
  ASSERT_TRUE(back.mDecodeNames(saved.data(), saved.size(), cursor));
  EXPECT_EQ(cursor, saved.size());
  EXPECT_EQ(back.mGetGameKind(), 3u);
  EXPECT_TRUE(back.mGetStartupInfo() == fNet.mGetStartupInfo());
  for (int32_t seat = 0; seat < 5; ++seat) EXPECT_EQ(back.mGetPlayerId(seat), fNet.mGetPlayerId(seat));
  std::vector<uint8_t> again;
  back.mEncodeNames(again);
  EXPECT_EQ(again, saved);

  tPairlockNetworkObj untouched;
  for (size_t cut = 0; cut < saved.size(); ++cut) {
    cursor = 0;
    EXPECT_FALSE(untouched.mDecodeNames(saved.data(), cut, cursor)) << cut;
  }
  std::vector<uint8_t> badSeat = saved;
  badSeat[0] = 0x07;  // local seat 7
  cursor = 0;
  EXPECT_FALSE(untouched.mDecodeNames(badSeat.data(), badSeat.size(), cursor));
  EXPECT_EQ(cursor, 0u);
  EXPECT_EQ(untouched.mGetGameKind(), 0u);
  EXPECT_EQ(untouched.mGetPlayerId(0), tPairlockNetworkObj::kEmptySeat);
}

}  // namespace
