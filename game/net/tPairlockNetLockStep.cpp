// The network object's lock-step: the counters, the Ready packets, the start of a game once every
// machine has caught up, and the net clock.
#include <algorithm>

#include "engine/foundation/tEvtMgr.h"
#include "game/net/tNetGameStage.h"
#include "game/net/tNetReport.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockNetworkObj.h"

// This seat's entry in fCounters stays as it is here; it rises in mHandleReady when a Ready with
// the new counter is handled. With the entry at 4 the packet carries 5, and fLastReadySent keeps 5
// so that mResendReady can repeat it.
void tPairlockNetworkObj::mSendReady() {
  const uint32_t counter = fCounters[fLocalSeat] + 1;
  tPairlockReadyPacket packet(static_cast<uint8_t>(fLocalSeat), counter);
  gSendPacket(*this, packet);
  fLastReadySent = counter;
  fLastReadyTime = fStage.mFrameTime();
}

bool tPairlockNetworkObj::mAllCaughtUp() const {
  // With none of the three flags set there is no lock-step to wait for, so the counters are not
  // consulted.
  if (fNamesKnown == 0 && fWaitingForPlayers == 0 && fWaitingForStartup == 0) return true;
  const uint32_t local = fLocalCounter;
  return std::all_of(fCounters, fCounters + kSeats, [local](uint32_t c) { return c >= local; });
}

// Compares the counter the next mSendReady would carry: with fLocalCounter at 5, an entry of 4
// gives false and an entry of 5 gives true.
bool tPairlockNetworkObj::mIsBehind() const { return fCounters[fLocalSeat] + 1 > fLocalCounter; }

void tPairlockNetworkObj::mSetSeatCounter(int32_t seat, uint32_t value) {
  // A seat's counter never falls here, so a repeated or late Ready changes nothing. A jump such as
  // 3 to 5 is reported below but still stored.
  if (seat < 0 || seat >= kSeats || value <= fCounters[seat]) return;
  if (value > fCounters[seat] + 1)
    gNetReport("SEVERE NETWORK WARNING!!!!!\nNetwork level has increased from %u to %u!\n", fCounters[seat], value);
  fCounters[seat] = value;
}

void tPairlockNetworkObj::mHandleReady(const tEvtRecord& event) {
  const auto* packet = mGetPacket<tPairlockReadyPacket>(event);
  if (packet == nullptr) return;
  const int32_t player = packet->mGetPlayer();
  if (!mSenderPlaysSeat(event, player)) {
    gNetReport("NETWORK WARNING: Ready for seat %d from seat %d ignored\n", player, mEventSender(event));
    return;
  }
  const uint32_t counter = packet->mGetCounter();
  // One Ready counts for each seat its player runs, computer seats included. Empty seats rise with
  // any player's Ready, or they would hold mAllCaughtUp back for good.
  for (int32_t seat = 0; seat < kSeats; ++seat)
    if (fSeatTable[seat] == static_cast<uint32_t>(player) || fSeatTable[seat] == kEmptySeat)
      mSetSeatCounter(seat, counter);
  // Zero tells mResendReady that nothing is left to repeat.
  if (fLastReadySent == counter) fLastReadySent = 0;
}

void tPairlockNetworkObj::mResendReady() {
  // Repeats only a Ready the local counter has already passed: 4 sent with fLocalCounter at 5 goes
  // out again, 5 sent does not.
  if (fLastReadySent == 0 || fLastReadySent >= fLocalCounter) return;
  const double now = fStage.mFrameTime();
  if (now - fLastReadyTime <= kResendInterval) return;
  tPairlockReadyPacket packet(static_cast<uint8_t>(fLocalSeat), fLastReadySent);
  gSendPacket(*this, packet);
  fLastReadyTime = now;
}

void tPairlockNetworkObj::mStartWhenCaughtUp() {
  if (fWaitingForPlayers == 0 || !mAllCaughtUp()) return;
  // With the ring full the start waits for the next think.
  if (!gPostEvent(tNetStartEvent{static_cast<int32_t>(fGameKind)}.mRecord())) return;
  // Reached only once the start event is in the ring; until then fWaitingForPlayers stays set and
  // the next call tries again.
  fStage.mTearDownGame();
  fWaitingForPlayers = 0;
}

double tPairlockNetworkObj::mGetNetTime() {
  double now = fStage.mFrameTime();
  tNetLayer* layer = fInternal.mGetNetLayer();
  // The session's clock replaces the frame time only during a networked start; if the guarded call
  // assigns nothing, the frame time stands.
  if (mIsStarting() && fInternal.mIsNetworked() && layer != nullptr) mGuarded([&] { now = layer->mGetSessionTime(); });
  return now;
}

uint32_t tPairlockNetworkObj::mGetMaxLatency() {
  uint32_t latency = tInternalNetwork::kLoneLatency;
  mGuarded([&] { latency = fInternal.mQueryMaxLatency(); });
  return latency;
}
