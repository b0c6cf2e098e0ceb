/*
 * Carries packet buffers between the game and the net layer through two queues. Without a network,
 * mTransmit stamps a copy and hands it straight to the incoming queue; after mOpenNetwork the copy
 * waits unstamped until mSendQueuedPackets sends it out and loops it back. The latency query and
 * the sending share one cached list of player names, which mGetPlayerNames refills. A net layer
 * has to be set before mOpenNetwork, and mReset takes the object back to the lone state.
 */
#include "game/net/tInternalNetwork.h"

#include <algorithm>
#include <cstring>

#include "game/net/tNetGameStage.h"
#include "game/net/tNetReport.h"
#include "game/net/tPairlockNetPacket.h"

namespace {

// A copy of a whole buffer as it is sent: header, payload and the zeroed slack.
std::vector<uint8_t> gSentCopy(const uint8_t* buffer) {
  // The length is read from the packet's own header, so the buffer has to hold a finished header
  // and the whole payload it announces.
  const size_t whole = tPairlockNetPacket::kHeaderSize + gPacketPayloadLength(buffer);
  std::vector<uint8_t> copy(whole + tPairlockNetPacket::kSendSlack, 0);
  std::memcpy(copy.data(), buffer, whole);
  return copy;
}

}  // namespace

uint32_t gMilliseconds(double microseconds) {
  const double ms = microseconds * 0.001;
  // Written as a negated test so that a NaN ends here too: casting it, or a value past 32 bits,
  // would be undefined. 1999.0 microseconds give 1.
  if (!(ms > 0)) return 0;
  if (ms >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(ms);
}

tInternalNetwork::tInternalNetwork(tNetGameStage& stage) : fStage(stage) {}

tInternalNetwork::~tInternalNetwork() = default;

void tInternalNetwork::mTransmit(const uint8_t* buffer) {
  tQueuedPacket entry{gSentCopy(buffer), tQueuedPacket::kNoSeat, true};
  if (fNetworked) {
    fOutgoing.push_back(std::move(entry));
    return;
  }
  gSetPacketTimeStamp(entry.fBytes.data(), gMilliseconds(fStage.mFrameTime()));
  fIncoming.push_back(std::move(entry));
}

void tInternalNetwork::mReset(bool close) {
  fIncoming.clear();
  fOutgoing.clear();
  if (!fNetworked) return;
  fStage.mShowBusyCursor();
  fNetworked = false;
  // The record belongs to the session being left; kept, it could stand in as the sender in the
  // next one.
  fCachedSender.reset();
  if (close && fLayer != nullptr) fLayer->mDisableActiveTransport();
}

void tInternalNetwork::mOpenNetwork(tNetLayerCallback* callback) {
  if (fLayer == nullptr) throw tNetLayerError("mOpenNetwork - no net layer", __FILE__, __LINE__);
  fLayer->mEnableTransport("Kavolink", "freeze.dat");
  fLayer->mSetSessionName("Pairlock");
  fLayer->mSetCallback(callback);
  fNetworked = true;
}

const std::vector<tString>& tInternalNetwork::mGetPlayerNames() {
  fPlayerNames.clear();
  if (fLayer != nullptr) fPlayerNames = fLayer->mRefreshPlayers();
  if (fPlayerNames.empty()) gNetReport("mGetPlayerNames Failed.\n");
  return fPlayerNames;
}

uint32_t tInternalNetwork::mQueryMaxLatency() {
  if (!fNetworked || fLayer == nullptr) return kLoneLatency;
  const uint32_t now = gMilliseconds(fStage.mFrameTime());
  // The second test notices a clock that went back. Measured at 1000, the stored value answers
  // from 1000 to 1200; 1201 or 900 measure again.
  if (now <= fLatencyTime + 200u && now >= fLatencyTime) return fMaxLatency;
  fMaxLatency = 0;
  fLatencyTime = now;
  if (fPlayerNames.empty()) mGetPlayerNames();
  if (fPlayerNames.empty()) return kLoneLatency;
  for (const tString& name : fPlayerNames) {
    tNetLayer::tPlayer player;
    if (!fLayer->mFindPlayerByName(name, player)) continue;
    fMaxLatency = std::max(fMaxLatency, player.fRoundTrip > 0 ? gMilliseconds(player.fRoundTrip) : 0u);
  }
  if (fLatencyQueries++ % 5000 == 0) gNetReport("Current Max Latency: %u milliseconds.\n", fMaxLatency);
  return fMaxLatency;
}

bool tInternalNetwork::mSendQueuedPackets(int32_t seatsRunByTheirPerson) {
  if (!fNetworked || fLayer == nullptr || fOutgoing.empty()) return true;
  if (fPlayerNames.empty() || static_cast<int32_t>(fPlayerNames.size()) < seatsRunByTheirPerson) mGetPlayerNames();
  // Still true: a missing list is not a lost connection, and the buffers stay queued for the next
  // call.
  if (fPlayerNames.empty()) return true;

  std::vector<tNetLayer::tPlayer> players;
  for (const tString& name : fPlayerNames) {
    tNetLayer::tPlayer player;
    if (fLayer->mFindPlayerByName(name, player))
      players.push_back(player);
    else
      gNetReport("NETWORK ERROR: UNABLE TO FIND AN ENUMERATED PLAYER!! %s %d\n", __FILE__, __LINE__);
  }
  std::optional<tNetLayer::tPlayer> sender;
  for (const tNetLayer::tPlayer& player : players)
    if (player.fLocal) {
      sender = player;
      break;
    }
  if (!sender) {
    tNetLayer::tPlayer found;
    if (fLayer->mFindLocalPlayer(found)) {
      sender = found;
    } else {
      gNetReport("mfindlocal player failed trying mfindplayer\n");
      if (fLayer->mFindPlayerByName(fLocalPlayer, found))
        sender = found;
      else
        gNetReport("couldn't find local player using fLocalPlayer %s %d\n", __FILE__, __LINE__);
    }
  }
  if (!sender) sender = fCachedSender;
  if (!sender) return false;
  fCachedSender = sender;

  // fNetworked is tested each round, so a reset made while mProcess runs ends the loop.
  while (!fOutgoing.empty() && fNetworked) {
    tQueuedPacket entry = std::move(fOutgoing.front());
    fOutgoing.pop_front();
    // Stamped here and not in mTransmit, so the time is that of the sending, and the looped-back
    // copy carries the same stamp as the sent ones.
    gSetPacketTimeStamp(entry.fBytes.data(), gMilliseconds(fLayer->mGetSessionTime()));
    // Mouse packets may get lost; the rest ask for delivery.
    const bool guaranteed = gPacketType(entry.fBytes.data()) != kPacketMouse;
    for (const tNetLayer::tPlayer& player : players)
      if (player.fId != sender->fId)
        fLayer->mSendPacket(*sender, player, entry.fBytes.data(), entry.fBytes.size(), guaranteed);
    entry.fSender = tQueuedPacket::kNoSeat;
    entry.fFromSelf = true;
    fIncoming.push_back(std::move(entry));
    fLayer->mProcess();
  }
  return true;
}
