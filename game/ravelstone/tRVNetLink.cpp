/*
 * Joins the Ravelstone game to the network object in both directions. Questions about the session
 * go straight through to it, outgoing records leave as packets, and a packet event comes back as a
 * record with its sender.
 */
#include "game/ravelstone/tRVNetLink.h"

#include "game/net/tPairlockNetPacket.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/ravelstone/tRVPacketRoad.h"

bool tRVNetLink::mIsHost() { return fNet.mIsIdle(); }
bool tRVNetLink::mHasPlayerNames() { return fNet.mHasPlayerNames(); }
double tRVNetLink::mGetNetTime() { return fNet.mGetNetTime(); }
uint32_t tRVNetLink::mGetMaxLatency() { return fNet.mGetMaxLatency(); }
bool tRVNetLink::mAllCaughtUp() { return fNet.mAllCaughtUp(); }

void tRVNetLink::mSend(const tRVCommand& command) {
  const std::unique_ptr<tPairlockNetPacket> packet = gRVPacketOfCommand(command);
  gSendPacket(fNet, *packet);
}

void tRVNetLink::mSendReady() { fNet.mSendReady(); }

// On false, both outputs keep what they held: the sender is filled only after a record was made.
bool gRVCommandOfEvent(const tPairlockNetworkObj& net, const tEvtRecord& event, tRVCommand& command,
                       tRVSender& sender) {
  if (!tPacketEvent::mIs(event)) return false;
  const tPairlockNetPacket* packet = net.mFindPacket(tPacketEvent::mFrom(event).fPacketId);
  if (packet == nullptr || !gRVCommandOfPacket(*packet, command)) return false;
  sender.fFromHost = net.mIsFromHost(event);
  sender.fAlone = !net.mIsStarting();
  sender.fSeat = -1;
  // The first seat that matches wins, so a sender that plays every seat gets 0; without a match
  // fSeat stays -1.
  for (int32_t seat = 0; seat < tPairlockNetworkObj::kSeats && sender.fSeat < 0; ++seat)
    if (net.mSenderPlaysSeat(event, seat)) sender.fSeat = seat;
  return true;
}
