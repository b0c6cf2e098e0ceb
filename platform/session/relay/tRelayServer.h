// The relay server on its ENet host: accepts the session library's connections on one address
// and port (port 0: any free port, read back with mPort) and feeds their messages to the relay's
// core, which answers through this host. mPoll serves for a bounded time and a bounded number of
// events, so the caller's loop (the program's, a test's) stays in charge. One thread.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/session/relay/tRelayCore.h"

class tRelayServer {
 public:
  explicit tRelayServer(tRelayCore::tLog log = {}, tRelayLimits limits = {});
  ~tRelayServer();
  tRelayServer(const tRelayServer&) = delete;
  tRelayServer& operator=(const tRelayServer&) = delete;

  // Binds the address (dotted IPv4 or a host name) and port; false when it cannot.
  bool mStart(const std::string& address, uint16_t port, const std::string& serverName);
  uint16_t mPort() const { return fPort; }
  // Waits up to waitMs for traffic, then handles at most maxEvents events; returns how many.
  int mPoll(uint32_t waitMs, int maxEvents = 1024);
  const tRelayCore& mCore() const { return *fCore; }

 private:
  ENetHost* fHost = nullptr;
  uint16_t fPort = 0;
  std::unique_ptr<tRelayCore> fCore;
  tRelayCore::tLog fLog;
  tRelayLimits fLimits;
  std::map<tRelayCore::tPeer, ENetPeer*> fPeers;
  tRelayCore::tPeer fNextPeer = 1;
};
