// tRVNetLink: the Ravelstone game's view of the network object. The game reads the host role, the
// net clock, the largest latency and the lock-step state through it and hands it its moves, which
// go out as their packets (gSendPacket: to the other machines and back to this one). The play
// screen attaches one to its manager (tRVManager::mAttachServices).
//
// gRVCommandOfEvent turns a packet event back into its record with its sender, as the network
// object stamped it: at one machine the loopback plays every seat; in a network game the sender
// plays the seat its machine holds, and the host's packets are known as such.
#pragma once

#include "game/ravelstone/tRVServices.h"

class tPairlockNetworkObj;
struct tEvtRecord;

class tRVNetLink : public tRVNetwork {
 public:
  explicit tRVNetLink(tPairlockNetworkObj& net) : fNet(net) {}
  bool mIsHost() override;
  bool mHasPlayerNames() override;
  double mGetNetTime() override;
  uint32_t mGetMaxLatency() override;
  bool mAllCaughtUp() override;
  void mSend(const tRVCommand& command) override;
  void mSendReady() override;

 private:
  tPairlockNetworkObj& fNet;
};

// The record and sender of a packet event of a Ravelstone type; false for any other event.
bool gRVCommandOfEvent(const tPairlockNetworkObj& net, const tEvtRecord& event, tRVCommand& command, tRVSender& sender);
