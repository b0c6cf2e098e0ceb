// Player loss: a lost person's seats pass to the next person, the host role to the smallest name
// of the people left, and the host's silence is watched while the game runs.
#include <algorithm>

#include "engine/foundation/tEvtMgr.h"
#include "game/net/tNetReport.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"

namespace {

constexpr double kHostSilence = 2000000;       // microseconds
constexpr double kFirstHostSilence = 6000000;  // before the first lost-host line
constexpr double kHostSilenceStep = 5000000;
constexpr uint32_t kMahJonggKind = 3;

}  // namespace

// Returns false only when no successor or no host can be found. A seat number out of range or a
// seat without a person returns true, as there is nothing to hand over.
bool tPairlockNetworkObj::mMigrateHost(int32_t lost) {
  if (lost < 0 || lost >= kSeats) {
    gNetReport("NETWORK ERROR: the loss of seat %d, no seat\n", lost);
    return true;
  }
  if (!fStartupInfo.mIsPerson(lost) || fStartupInfo.mSeat(lost).fKind == 0) {
    gNetReport("The loss of seat %d, no person's seat, changes nothing\n", lost);
    return true;
  }
  int32_t successor = -1;
  // Goes round the table from the seat after the lost one, wrapping from the last seat to 0. The
  // step stays below kSeats, so the lost seat is never its own successor.
  for (int32_t step = 1; step < kSeats && successor < 0; ++step) {
    const int32_t seat = (lost + step) % kSeats;
    if (fStartupInfo.mSeat(seat).fKind != 0 && fStartupInfo.mIsPerson(seat)) successor = seat;
  }
  if (successor < 0) {
    fStage.mHostMigrationFailed();
    return false;
  }
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    // Takes in the computer seats the lost person was running as well as the person's own seat.
    if (fSeatTable[seat] != static_cast<uint32_t>(lost)) continue;
    fSeatTable[seat] = static_cast<uint32_t>(successor);
    // The inherited seat starts level with its new runner; with its old counter it could hold back
    // mAllCaughtUp.
    fCounters[seat] = fCounters[successor];
  }
  fStartupInfo.mGetFlag(lost) = 1;
  // The smallest name of the people left; the first seat wins a tie.
  int32_t host = -1;
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    if (fStartupInfo.mSeat(seat).fKind == 0 || !fStartupInfo.mIsPerson(seat)) continue;
    if (host < 0 || fStartupInfo.mSeat(seat).fName < fStartupInfo.mSeat(host).fName) host = seat;
  }
  if (host < 0) {
    fStage.mHostMigrationFailed();
    return false;
  }
  fAmHost = static_cast<uint32_t>(host) == fLocalSeat ? 1 : 0;
  fHostSeat = host;
  fHostLostSeconds = 0;
  // The new host starts with a fresh silence clock, so mWatchHost does not charge it with the old
  // host's silence.
  fHostLastHeard = fStage.mFrameTime();
  gNetReport("Seat %d lost: its seats pass to seat %d, the host is seat %d\n", lost, successor, host);
  // Outside kind 3 the takeover opens a new frame and announces it, so the game goes on once the
  // seats have caught up again.
  if (fGameKind != kMahJonggKind) {
    mNextFrame();
    mSendReady();
  }
  if (!gPostEvent(tSeatLostEvent{kGameEventPlayerLeft, lost}.mRecord()))
    gNetReport("NETWORK ERROR: event ring full, the takeover of seat %d is not told\n", lost);
  return true;
}

void tPairlockNetworkObj::mWatchHost() {
  if (!mAllCaughtUp() || (fGameKind != 0 && fGameKind != 2) || fHostSeat < 0) return;
  const double elapsed = fStage.mFrameTime() - fHostLastHeard;
  // After the first report the limit drops from 6 to 2 seconds, so the silence counts as ended
  // only when the host was heard within the last 2 seconds.
  const double limit = fHostLostSeconds == 0 ? kFirstHostSilence : kHostSilence;
  if (elapsed > limit) {
    // Numbers the reports in 5-second steps: 6.5 seconds of silence gives 1, 7 seconds gives 2, 12
    // seconds gives 3. The stage is told again only when the number changes, not on each call.
    const uint32_t n = static_cast<uint32_t>((elapsed - kHostSilence) / kHostSilenceStep) + 1;
    if (n != fHostLostSeconds) {
      fHostLostSeconds = n;
      fStage.mHostSilence(fHostSeat, true);
    }
  } else if (fHostLostSeconds != 0) {
    fStage.mHostSilence(fHostSeat, false);
    fHostLostSeconds = 0;
  }
}
