// tInternalNetwork: the network object's link to the net layer and its two queues of packet
// buffers. Incoming buffers wait for the network object's think, which decodes them; outgoing ones
// wait for the next exchange with the net layer.
//
// Not networked (no net layer opened), a transmitted buffer is stamped with the frame time and put
// straight on the incoming queue: one person's game runs through the same packets as a networked
// one. Networked, every buffer is sent to the other machines and a copy goes to this machine's own
// incoming queue. Each queued buffer knows the seat of the machine that sent it (resolved to the
// local seat for this machine's own). A sent buffer is the header and payload and 11 zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/foundation/tString.h"
#include "game/net/tNetLayer.h"

class tNetGameStage;

struct tQueuedPacket {
  static constexpr int32_t kNoSeat = -1;
  std::vector<uint8_t> fBytes;
  int32_t fSender = kNoSeat;  // the sending machine's seat
  bool fFromSelf = false;     // sent by this machine (its seat is the local seat at decoding)
};

class tInternalNetwork {
 public:
  static constexpr uint32_t kLoneLatency = 30;  // milliseconds

  explicit tInternalNetwork(tNetGameStage& stage);
  tInternalNetwork(const tInternalNetwork&) = delete;
  tInternalNetwork& operator=(const tInternalNetwork&) = delete;
  virtual ~tInternalNetwork();

  // A copy of a whole packet buffer, on the incoming queue (stamped with the frame time) or,
  // networked, on the outgoing queue.
  void mTransmit(const uint8_t* buffer);
  // Empties both queues; networked: the busy pointer, not networked any more, and with `close` the
  // session is closed.
  void mReset(bool close);

  // The net layer that mOpenNetwork opens; null: none (a lobby launch then fails as a network error).
  void mSetNetLayer(tNetLayer* layer) { fLayer = layer; }
  tNetLayer* mGetNetLayer() const { return fLayer; }
  // Opens the transport of a lobby launch (the frozen session), names the session, sets networked.
  void mOpenNetwork(tNetLayerCallback* callback);
  bool mIsNetworked() const { return fNetworked; }

  std::deque<tQueuedPacket>& mIncoming() { return fIncoming; }
  std::deque<tQueuedPacket>& mOutgoing() { return fOutgoing; }

  // The player list, asked for again; "mGetPlayerNames Failed." when there is none.
  const std::vector<tString>& mGetPlayerNames();
  const std::vector<tString>& mListedNames() const { return fPlayerNames; }
  bool mHaveOtherPlayers() const { return fPlayerNames.size() > 1; }
  // The largest measured round trip in milliseconds, computed at most every 200 ms of frame time.
  uint32_t mQueryMaxLatency();

  // Sends the outgoing queue to every other listed player and loops each buffer back; false when
  // no sender record can be found (the connection is lost).
  bool mSendQueuedPackets(int32_t seatsRunByTheirPerson);

  tString& mGetLocalPlayerName() { return fLocalPlayer; }

 private:
  tNetGameStage& fStage;
  tNetLayer* fLayer = nullptr;
  std::deque<tQueuedPacket> fIncoming;
  std::deque<tQueuedPacket> fOutgoing;
  bool fNetworked = false;
  tString fLocalPlayer;
  std::vector<tString> fPlayerNames;
  std::optional<tNetLayer::tPlayer> fCachedSender;
  uint32_t fMaxLatency = 0;
  uint32_t fLatencyTime = 0;
  uint32_t fLatencyQueries = 0;
};

// Milliseconds of a microsecond time, truncated; 0 for a negative time.
uint32_t gMilliseconds(double microseconds);
