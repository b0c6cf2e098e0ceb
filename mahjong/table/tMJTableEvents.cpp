// The table's event handler: the keys and clicks it answers, the packet decision (at once or
// queued) and the queue, and a dropped player.
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tFileInit.h"
#include "game/net/tGameEvents.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJManager.h"

namespace {
// ASCII control characters number the letters from 1, so Y, the 25th, is 0x19 and Z is 0x1a. They
// are compared with the low byte of a key whose kControlBit is set.
constexpr int32_t kKeyCtrlY = 0x19;
constexpr int32_t kKeyCtrlZ = 0x1a;
constexpr int32_t kControlBit = 0x100000;
}  // namespace

// Looks for an entry named "cheaters" in the application's own directory, afresh on each call.
// Without a file system or a default session the answer is false.
bool gCheatFileExists() {
  if (!gIsFileSystemAvailable()) return false;
  const tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return false;
  const tPath path = session->mGetApplicationPath().mGetDir().mGetChildPath(tString("cheaters"));
  return path.mIsValid() && path.mExists();
}

// The base class has first refusal. True means the event is consumed; packets, lost seats and
// finished sounds are acted on here but still return false.
bool tMJManager::mHandleEvent(tEvtRecord& event) {
  if (tObjBase::mHandleEvent(event)) return true;
  tPairlockNetworkObj& net = fNetwork.fNet;
  // With no game the state reads as kWaitNextHand, so the switch below can run before the null
  // check on fGame.
  const int32_t state = fGame != nullptr ? fGame->mGetState() : tGame::kWaitNextHand;
  const bool inputEvent = event.fType == kEvtKey || event.fType == kEvtLeftDown;
  // Only keys and left presses stop here while the net is frozen and behind; packets and lost
  // seats still get through.
  if (net.mIsFrozen() && !net.mAllCaughtUp() && !mStateAcceptsInput() && inputEvent) return false;
  switch (event.fType) {
    case kEvtLeftDown: return state == tGame::kStartHand || state == tGame::kDealing || state == tGame::kGameOver;
    case kEvtMouseMove: return state == tGame::kDealing || state == tGame::kDealDone;
    case kEvtKey: {
      const tKeyEvent key = tKeyEvent::mFrom(event);
      const int32_t code = key.fKey & 0xFF;
      if ((key.fKey & kControlBit) == 0) return key.mCode() == kKeyLeft || key.mCode() == kKeyRight;
      if (code == kKeyCtrlY && gCheatFileExists()) gDebugPrintf("CTRL-Y pressed");
      if (code == kKeyCtrlZ) mTakeBack();
      return false;
    }
    case kEvtSequenceDone:
      fSequenceBusy = 0;
      // A hint pause is timed from the end of the sequence, not from its start.
      if (fHintPause) fHintPauseStart = mNow();
      return false;
    case kEvtStreamDone: fVoiceBusy = 0; return false;
    default: break;
  }
  // Everything below needs a game: mDecide and mPlayerDropped use fGame unchecked.
  if (fGame == nullptr) return false;
  if (tPacketEvent::mIs(event)) {
    tMJPacketCopy packet;
    const char* refused = nullptr;
    // A failed copy with no reason given is passed over silently; one with a reason is logged and,
    // in a network game, counted as a peer fault.
    if (gCopyMJPacket(net, event, packet, refused)) {
      mDecide(packet);
    } else if (refused != nullptr) {
      gDebugPrintf("mah-jongg table: packet %d dropped: %s\n", tPacketEvent::mFrom(event).fPacketType, refused);
      if (mIsNetworkGame()) ++fPeerFaults;
    }
    return false;
  }
  if (tSeatLostEvent::mIs(event)) {
    const tSeatLostEvent lost = tSeatLostEvent::mFrom(event);
    if (lost.fKind == kGameEventPlayerLeft) mPlayerDropped(lost.fSeat);
  }
  return false;
}

void tMJManager::mDecide(const tMJPacketCopy& packet) {
  const int32_t type = packet.fType;
  if (!mIsNetworkGame()) {
    // Alone every packet runs at once, but for an own-turn move that comes back while the game is
    // in limbo: it waits until the game is back at the player's turn.
    if ((type == 20 || type == 25) && fGame->mGetState() == tGame::kLimbo) {
      mQueuePacket(packet);
      return;
    }
    mProcessGameEvent(packet);
    return;
  }
  const int32_t s = fGame->mGetState();
  const int32_t r = fGame->fRequestedState;
  const bool caughtUp = fNetwork.fNet.mAllCaughtUp();
  if (gMJPacketWaits(type, s, r, caughtUp)) {
    gDebugPrintf(caughtUp ? "WARNING state has not yet changed got packet %d\n"
                          : "WARNING gPairlockNet not yet ready packet %d\n",
                 type);
    // A type the queue refuses falls through and is processed at once, leaving fAwaitingPacket as
    // it was.
    if (mQueuePacket(packet)) {
      fAwaitingPacket = 0;
      return;
    }
  }
  mProcessGameEvent(packet);
}

// Caught up with s = 3 and r = 4, type 25 waits but type 31 does not; with s = 2, type 25 runs at
// once. Type 20 waits outside kPlayerTurn whether or not the net has caught up.
bool gMJPacketWaits(int32_t type, int32_t s, int32_t r, bool caughtUp) {
  return (caughtUp && s != r && s != 0 && s != 1 && s != 2 && type != 31) || (s != tGame::kPlayerTurn && type == 20) ||
         (!caughtUp && (type == 22 || type == 27 || type == 28));
}

bool tMJManager::mQueuePacket(const tMJPacketCopy& packet) {
  if (packet.fType < 20 || packet.fType > 37 || packet.fType == 36) {
    gDebugPrintf("Unhandled packet type in %s %d\n", "mj_ui2", packet.fType);
    return false;
  }
  fPacketQueue.push_back(packet);
  return true;
}

// The state is read first, because fDroppedState must hold the one before the change to
// kPlayerDropped. Scoring and game over are left to stand.
void tMJManager::mPlayerDropped(int32_t number) {
  tPairlockNetworkObj& net = fNetwork.fNet;
  const int32_t s = fGame->mGetState();
  if (tPlayer* player = fGame->mGetPlayer(number)) {
    player->fKind = static_cast<int32_t>(net.mGetStartupInfo().mSeat(number).fFlag);
    fGame->fDroppedPlayer = player;
  }
  gDebugPrintf("player dropped, current state = %d\n", s);
  fGame->fDroppedState = s;
  if (net.mAllCaughtUp()) {
    gDebugPrintf("clearing read and calling mSetPlayerDroppedWhenReady\n");
    net.mNextFrame();
    fGame->mSetPlayerDroppedWhenReady();
  }
  if (s != tGame::kScoring && s != tGame::kGameOver) fGame->mSetState(tGame::kPlayerDropped, "mj_ui2", __LINE__);
}
