// The relay on 127.0.0.1 with many sessions at once, each of two library instances: messages
// relayed per second (every session's host sends one reliable message to its guest per round,
// all at once), and the time one message takes through the relay against a round of the same
// pumping without it.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/session/relay/tRelayServer.h"
#include "engine/core/tByteOrder.h"
#include "platform/tKavoLibrary.h"

namespace {

struct tPair {
  dp_t fHost = nullptr, fGuest = nullptr;
  dpid_t fHostPlayer = kDpIdNone, fGuestPlayer = kDpIdNone;
};

// The relay and all library instances are driven from the calling thread: the constructor, mRound
// and mPump alternate between polling fRelay and draining the pairs.
class tBench {
 public:
  explicit tBench(int sessions) {
    // Port 0 lets the system pick a free port, so the relay must be started before mPort() is
    // written to the ini file.
    fRelay.mStart("127.0.0.1", 0, "Bench relay");
    const std::string ini = "/tmp/relay_bench_dp.ini";
    std::FILE* file = std::fopen(ini.c_str(), "w");
    std::fprintf(file, "RelayAddress=127.0.0.1\nRelayPort=%u\n", unsigned(fRelay.mPort()));
    std::fclose(file);
    dpini_SetFile(ini.c_str());
    // Sized once, before any join: mPump walks the whole vector while pairs are still being
    // filled, and the references handed to mJoin must stay valid.
    fPairs.resize(size_t(sessions));
    for (size_t i = 0; i < fPairs.size(); ++i) mJoin(fPairs[i], "Bench " + std::to_string(i));
  }
  ~tBench() {
    // This body runs before the members are destroyed, so the library instances go while fRelay
    // still exists.
    for (tPair& pair : fPairs) {
      dpDestroy(pair.fHost, 0);
      dpDestroy(pair.fGuest, 0);
    }
    dpini_SetFile(nullptr);
  }

  // One round: each host sends one message; returns when every guest has it.
  bool mRound() {
    const uint8_t bytes[32] = {'D'};
    for (tPair& pair : fPairs) dpSend(pair.fHost, pair.fHostPlayer, pair.fGuestPlayer, 1, bytes, sizeof bytes);
    // Counts messages still to come, across all sessions: with 16 pairs it starts at 16 and drops
    // by whatever each mDrain returns. The pass limit turns a lost message into a false result
    // instead of an endless loop.
    size_t waiting = fPairs.size();
    for (int i = 0; i < 100000 && waiting != 0; ++i) {
      fRelay.mPoll(0, 100000);
      for (tPair& pair : fPairs) waiting -= mDrain(pair.fGuest);
    }
    return waiting == 0;
  }

 private:
  // Empties one instance's queue and returns how many messages came from a player; those with
  // sender 0 are removed but not counted.
  static size_t mDrain(dp_t dp) {
    size_t data = 0;
    uint8_t buffer[514];
    for (;;) {
      // Reset on each pass because dpReceive gets it by pointer and may change it.
      size_t size = sizeof buffer;
      dpid_t from = 0, to = 0;
      if (dpReceive(dp, &from, &to, 0, buffer, &size) != kDpOk) return data;
      data += from != 0 ? 1 : 0;
    }
  }

  // Polls the relay and throws away what arrives until done() holds, at most 100,000 times. The
  // null checks skip pairs that mJoin has not reached yet.
  template <class tDone>
  void mPump(tDone done) {
    for (int i = 0; i < 100000 && !done(); ++i) {
      fRelay.mPoll(0);
      for (tPair& pair : fPairs) {
        if (pair.fHost != nullptr) mDrain(pair.fHost);
        if (pair.fGuest != nullptr) mDrain(pair.fGuest);
      }
    }
  }

  void mJoin(tPair& pair, const std::string& name) {
    dpCreate(&pair.fHost, nullptr, nullptr, nullptr);
    dpCreate(&pair.fGuest, nullptr, nullptr, nullptr);
    tDpSessionDesc desc;
    std::memcpy(desc.fBytes + kDpDescName, name.c_str(), name.size() + 1);
    struct tOpened {
      bool fDone = false;
      tDpSessionDesc fDesc;
    } opened;
    auto onOpen = [](const tDpSessionDesc* desc, int32_t*, int32_t, void* context) {
      auto* out = static_cast<tOpened*>(context);
      out->fDone = true;
      // Copied because the guest opens with this description below, which leads it to the session
      // its host opened.
      if (desc != nullptr) out->fDesc = *desc;
      return 1;
    };
    auto onPlayer = [](dpid_t id, const char*, int32_t, void* context) { *static_cast<dpid_t*>(context) = id; };
    dpOpen(pair.fHost, &desc, onOpen, &opened);
    mPump([&] { return opened.fDone; });
    // Zero marks the id as pending; onPlayer overwrites it through the context pointer, which ends
    // the pump.
    pair.fHostPlayer = 0;
    dpCreatePlayer(pair.fHost, onPlayer, &pair.fHostPlayer, "Host");
    mPump([&] { return pair.fHostPlayer != 0; });
    // Without this reset the host's earlier answer would end the guest's wait at once.
    opened.fDone = false;
    dpOpen(pair.fGuest, &opened.fDesc, onOpen, &opened);
    mPump([&] { return opened.fDone; });
    pair.fGuestPlayer = 0;
    dpCreatePlayer(pair.fGuest, onPlayer, &pair.fGuestPlayer, "Guest");
    mPump([&] { return pair.fGuestPlayer != 0; });
    char name2[8];
    // Setup ends only when the host can look up the guest, so the first timed send has a known
    // target.
    mPump([&] { return dpGetPlayerName(pair.fHost, pair.fGuestPlayer, name2, sizeof name2) == kDpOk; });
  }

  tRelayServer fRelay;
  std::vector<tPair> fPairs;
};

void BM_RelayMessages(benchmark::State& state) {
  tBench bench(int(state.range(0)));
  for (auto _ : state)
    if (!bench.mRound()) state.SkipWithError("a message did not arrive");
  // One message per session and round: 10 rounds of 64 sessions count as 640 items.
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RelayMessages)->Arg(1)->Arg(16)->Arg(64)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same 32-byte reliable message from one ENet host straight to another on 127.0.0.1, pumped
// the same way: what BM_RelayMessages/1 costs beyond it is what the relay and the library add.
void BM_DirectHop(benchmark::State& state) {
  enet_initialize();
  ENetAddress address;
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* server = enet_host_create(&address, 1, 2, 0, 0);
  ENetAddress bound;
  // Port 0 was requested, so the client needs the port the system really assigned.
  enet_socket_get_address(server->socket, &bound);
  ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
  ENetPeer* peer = enet_host_connect(client, &bound, 2, 0);
  ENetEvent event;
  bool connected = false;
  for (int i = 0; i < 100000 && !connected; ++i) {
    // Both ends are serviced in turn because the connection handshake needs replies from each.
    enet_host_service(server, &event, 0);
    if (enet_host_service(client, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
  }
  const uint8_t bytes[33] = {};
  for (auto _ : state) {
    enet_peer_send(peer, 0, enet_packet_create(bytes, sizeof bytes, ENET_PACKET_FLAG_RELIABLE));
    // Sends the queued packet now instead of at the client's next service call.
    enet_host_flush(client);
    bool arrived = false;
    for (int i = 0; i < 100000 && !arrived; ++i) {
      if (enet_host_service(server, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(event.packet);
        arrived = true;
      }
      // Lets the client take in acknowledgements of its reliable packets.
      enet_host_service(client, &event, 0);
    }
    if (!arrived) state.SkipWithError("the packet did not arrive");
  }
  enet_host_destroy(client);
  enet_host_destroy(server);
}
BENCHMARK(BM_DirectHop)->Unit(benchmark::kMicrosecond);

}  // namespace
