/*
 * Joins an ENet host to the relay's core. ENet's events go in as connects, messages and
 * disconnects; the core's answers come back through a sink that turns a peer key into its ENet
 * connection. The key is a counter value held both in the ENet peer's data pointer and in fPeers,
 * so each direction can find the other. mStart builds host and core, and until then mPoll returns
 * 0. Frozen players run out only while the caller keeps calling mPoll.
 */
#include "platform/session/relay/tRelayServer.h"

#include <chrono>

namespace {

constexpr size_t kMaxPacket = 2048;
constexpr size_t kMaxWaiting = 256 * 1024;

uint64_t gNowMs() {
  return uint64_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// The pointer's value is itself the key, not an address, so nothing is allocated for it or freed.
tRelayCore::tPeer gPeerKey(const ENetPeer* peer) { return tRelayCore::tPeer(reinterpret_cast<uintptr_t>(peer->data)); }

}  // namespace

tRelayServer::tRelayServer(tRelayCore::tLog log, tRelayLimits limits) : fLog(std::move(log)), fLimits(limits) {}

tRelayServer::~tRelayServer() {
  if (fHost == nullptr) return;
  // Peers hear at once that the relay is gone, instead of at their time-out.
  for (auto& [key, peer] : fPeers) enet_peer_disconnect_now(peer, 0);
  enet_host_flush(fHost);
  enet_host_destroy(fHost);
}

bool tRelayServer::mStart(const std::string& address, uint16_t port, const std::string& serverName) {
  // ENet is set up once per process, however many relays start.
  static const bool ready = enet_initialize() == 0;
  if (!ready || fHost != nullptr) return false;
  ENetAddress bind;
  if (enet_address_set_host_ip(&bind, address.c_str()) != 0 && enet_address_set_host(&bind, address.c_str()) != 0)
    return false;
  bind.port = port;
  fHost = enet_host_create(&bind, fLimits.fMaxPeers, 2, 0, 0);
  if (fHost == nullptr) return false;
  // No message of ours comes near these; a peer cannot make the relay hold more.
  fHost->maximumPacketSize = kMaxPacket;
  fHost->maximumWaitingData = kMaxWaiting;
  ENetAddress bound;
  // With port 0 the system picks the port, so it is read back from the socket.
  if (enet_socket_get_address(fHost->socket, &bound) != 0) return false;
  fPort = bound.port;
  fCore = std::make_unique<tRelayCore>(
      serverName,
      [this](tRelayCore::tPeer peer, uint8_t channel, const std::vector<uint8_t>& bytes) {
        // A disconnect erases the entry before the core hears of it, so a late answer to that peer
        // ends here.
        auto found = fPeers.find(peer);
        if (found == fPeers.end()) return;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                                channel == dpwire::kReliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // ENet owns a packet once it is queued; a refused one is still ours to free.
        if (enet_peer_send(found->second, channel, packet) != 0) enet_packet_destroy(packet);
      },
      fLog, fLimits);
  fCore->mSetRtt([this](tRelayCore::tPeer peer) {
    auto found = fPeers.find(peer);
    return found == fPeers.end() ? 0u : found->second->roundTripTime;
  });
  return true;
}

int tRelayServer::mPoll(uint32_t waitMs, int maxEvents) {
  if (fHost == nullptr) return 0;
  ENetEvent event;
  int handled = 0;
  const uint64_t until = gNowMs() + waitMs;
  while (handled < maxEvents) {
    const uint64_t now = gNowMs();
    // Only the first event is waited for; after it the wait is 0, so the loop takes what is there
    // and returns.
    const uint32_t wait = handled == 0 && now < until ? uint32_t(until - now) : 0;
    if (enet_host_service(fHost, &event, wait) <= 0) break;
    ++handled;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const tRelayCore::tPeer key = fNextPeer++;
        if (!fCore->mConnect(key)) {
          if (fLog) fLog("relay: refused a connection: too many peers");
          enet_peer_reset(event.peer);
          break;
        }
        event.peer->data = reinterpret_cast<void*>(uintptr_t(key));
        fPeers[key] = event.peer;
        enet_peer_timeout(event.peer, 0, 2000, 5000);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const tRelayCore::tPeer key = gPeerKey(event.peer);
        if (fPeers.erase(key) != 0) fCore->mDisconnect(key, gNowMs());
        event.peer->data = nullptr;
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE:
        fCore->mHandle(gPeerKey(event.peer), event.channelID, event.packet->data, event.packet->dataLength, gNowMs());
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  // Expiry comes after the events, so a resume received in this round still finds its players.
  fCore->mExpire(gNowMs());
  enet_host_flush(fHost);
  return handled;
}
