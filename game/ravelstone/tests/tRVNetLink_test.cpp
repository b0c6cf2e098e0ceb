// The game's moves through the real network object at one machine: each comes back, looped to
// this machine, as the same record, sent by the host that plays every seat.
#include "game/ravelstone/tRVNetLink.h"

#include <gtest/gtest.h>

#include "engine/foundation/tEvtMgr.h"
#include "game/net/tPairlockNetworkObj.h"

namespace {

TEST(RVNetLink, EveryMoveComesBackFromTheLoopbackAsTheSameRecord) {
  tEvtRecord stale;
  while (gGetEvtMgr().mPopEvent(stale)) {}
  tNetGameStage stage;
  tPairlockNetworkObj net(stage);
  tRVNetLink link(net);
  EXPECT_TRUE(link.mIsHost());
  const tRVCommand moves[] = {
      tRVSpaceAckCommand{5, 40, false, 0},
      tRVArrangementCommand{0xFF, std::vector<uint8_t>(700, 7)},
      tRVPowerCommand{0, 3, std::vector<uint8_t>(100, 9)},
      tRVPowerCommand{1, 0, {1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF}},
      tRVMoveCommand{1, 150, 6, 6, 1},
      tRVDoneCommand{0},
      tRVDrawCommand{1},
  };
  for (const tRVCommand& move : moves) {
    link.mSend(move);
    net.mIdle();
    tEvtRecord event;
    bool found = false;
    while (gGetEvtMgr().mPopEvent(event)) {
      tRVCommand back;
      tRVSender sender;
      if (!gRVCommandOfEvent(net, event, back, sender)) continue;
      found = true;
      EXPECT_EQ(back, move) << move.index();
      EXPECT_TRUE(sender.fFromHost);
      EXPECT_TRUE(sender.mPlays(0) && sender.mPlays(1));
      net.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
    EXPECT_TRUE(found) << move.index();
  }
}

}  // namespace
