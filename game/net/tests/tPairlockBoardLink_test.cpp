// The carriage of the board's moves: each record goes out as its packet and comes back, looped to
// this machine, as the same record; and who may send which move.
#include "game/net/tPairlockBoardLink.h"

#include <gtest/gtest.h>

#include "engine/foundation/tEvtMgr.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "tNetTestSupport.h"

namespace {

class BoardLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    gDrainEventRing();
    fNet.mStartGame(0, gSeats("PP---", {"Ann", "Bo"}));  // this machine hosts and plays seat 0
    for (int32_t frame = 0; frame < 3; ++frame) gRunFrame(fNet);
  }
  void TearDown() override { gDrainEventRing(); }
  // The next move the network object hands out at its think, with its sender's right to send it.
  bool mNextMove(tBoardCommand& move, bool& allowed) {
    fNet.mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      if (!gCommandOfEvent(fNet, event, move)) continue;
      allowed = gSenderMaySend(fNet, event, move);
      fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
      return true;
    }
    return false;
  }

  tFakeNetStage fStage;
  tPairlockNetworkObj fNet{fStage};
};

TEST_F(BoardLinkTest, EveryMoveComesBackAsTheSameRecord) {
  fStage.fNow = 7000000;
  const tBoardCommand moves[] = {
      tClickCommand{0, 17, 7000},  // the click's time is the stamp its transport gave: alone, the frame time
      tClickAckCommand{5, 143, false, 0}, tClickAckCommand{2, 9, true, 4000000000u},
      tPairRemovalCommand{1, 4, 0, 151},  tWindChangeCommand{0, 2},
  };
  for (const tBoardCommand& move : moves) {
    gSendCommand(fNet, move);
    tBoardCommand back;
    bool allowed = false;
    ASSERT_TRUE(mNextMove(back, allowed)) << move.index();
    EXPECT_EQ(back, move) << move.index();
    EXPECT_TRUE(allowed) << move.index();
  }
}

TEST_F(BoardLinkTest, AClickCountsFromItsSeatsMachineAndTheAnswersFromTheHostOnly) {
  struct tCase {
    tBoardCommand fMove;
    int32_t fSender;  // -1: this machine
    bool fAllowed;
  };
  const tCase cases[] = {
      {tClickCommand{0, 3, 0}, -1, true},          {tClickCommand{1, 3, 0}, -1, false},
      {tClickCommand{1, 3, 0}, 1, true},           {tClickCommand{0, 3, 0}, 1, false},
      {tClickAckCommand{1, 3, true, 0}, 1, false}, {tPairRemovalCommand{1, 1, 2, 3}, 1, false},
      {tWindChangeCommand{1, 0}, 1, false},        {tWindChangeCommand{1, 0}, -1, true},
  };
  for (const tCase& c : cases) {
    if (c.fSender < 0) {
      gSendCommand(fNet, c.fMove);
    } else {
      gInject(fNet, *gPacketOfCommand(c.fMove), c.fSender);
    }
    tBoardCommand back;
    bool allowed = !c.fAllowed;
    ASSERT_TRUE(mNextMove(back, allowed)) << c.fMove.index() << " from " << c.fSender;
    EXPECT_EQ(allowed, c.fAllowed) << c.fMove.index() << " from " << c.fSender;
  }
}

}  // namespace
