// The network object's start-up: the two ways a game starts, the state machine and rendezvous of
// a lobby launch, the host election, the start-up record's handlers and the seat table.
#include <algorithm>

#include "game/net/tNetGameStage.h"
#include "game/net/tNetReport.h"
#include "game/net/tPairlockControlPackets.h"
#include "game/net/tPairlockNetworkObj.h"

void tPairlockNetworkObj::mClearCounters() {
  // The local counter and the seats' counters go back together: old seat counters would pass
  // mAllCaughtUp at once, and mSetSeatCounter would refuse the new, lower ones.
  fLocalCounter = 0;
  fLastReadySent = 0;
  std::fill_n(fCounters, kSeats, 0u);
  std::fill_n(fStartupSteps, kSeats, 0u);
}

void tPairlockNetworkObj::mStartGame(uint32_t gameKind, const tPairlockStartupInfo& info) {
  fSplices.mClear();
  // With this at 0, mHandleStartup finds the local seat by name.
  fLobbyLaunch = 0;
  fSpliceId = 0;
  fWaitingForPlayers = 0;
  fWaitingForStartup = 0;
  fGameKind = gameKind;
  fStage.mDeleteGameObjects();
  mClearCounters();
  fStartupInfo = info;
  // This machine takes the name of seat 0, the one mHandleStartup later looks for among the
  // persons of the record.
  fInternal.mGetLocalPlayerName() = fStartupInfo.mGetName(0);
  mSendStartupPacket();
}

void tPairlockNetworkObj::mStartFromLobby(uint32_t gameKind, const tPairlockStartupInfo& info, uint32_t localSeat) {
  fSplices.mClear();
  // No host until mElectHost has run; mWatchHost does nothing while this is negative.
  fHostSeat = -1;
  fGameKind = gameKind;
  fLobbyLaunch = 1;
  fHostLastHeard = 0;
  fSpliceId = 0;
  // The goal mStepStartup works towards, one state at a time.
  fTargetState = kStateNamesKnown;
  fWaitingForPlayers = 0;
  fWaitingForStartup = 0;
  fAmHost = 0;
  fHostLostSeconds = 0;
  if (localSeat >= kSeats) gNetReport("NETWORK ERROR: local seat %u out of range, seat 4 taken\n", localSeat);
  // fLocalSeat indexes the seat arrays throughout, so a number out of range is brought down to the
  // last seat.
  fLocalSeat = std::min<uint32_t>(localSeat, kSeats - 1);
  mClearCounters();
  fStartupInfo = info;
  fInternal.mGetLocalPlayerName() = fStartupInfo.mGetName(static_cast<int32_t>(fLocalSeat));
  fPlayerName = fInternal.mGetLocalPlayerName();
  // Incoming packets are matched to seats by these names in mSeatOfName.
  for (int32_t seat = 0; seat < kSeats; ++seat) fPlayerNames[seat] = fStartupInfo.mGetName(seat);
  // Comes last because the table is built from fStartupInfo and may fall back on fLocalSeat.
  mBuildSeatTable();
}

// Never spliced: splicing waits for this very record.
void tPairlockNetworkObj::mSendStartupPacket() {
  tPairlockBasicStartupPacket packet(fStartupInfo);
  fInternal.mTransmit(packet.mWrite());
}

void tPairlockNetworkObj::mSendReadyToGetStartup(uint32_t step) {
  tPairlockReadyToGetStartupPacket packet(static_cast<uint8_t>(fLocalSeat), step);
  gSendPacket(*this, packet);
}

// A person's seat maps to itself, an unused seat to none, the computer seats in turn to the
// persons with a name (to any person when none has a name, to the local seat when there is none).
void tPairlockNetworkObj::mBuildSeatTable() {
  std::vector<uint32_t> named, persons;
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    if (fStartupInfo.mSeat(seat).fKind == 0 || !fStartupInfo.mIsPerson(seat)) continue;
    persons.push_back(static_cast<uint32_t>(seat));
    if (!fStartupInfo.mSeat(seat).fName.mIsEmpty()) named.push_back(static_cast<uint32_t>(seat));
  }
  // Computer seats are dealt out in seat order, so machines with the same record get the same
  // table, apart from the local-seat fallback. With named persons at 0 and 1 and computers at 2
  // and 3, seat 2 goes to 0 and seat 3 to 1.
  const std::vector<uint32_t>& runners = named.empty() ? persons : named;
  size_t next = 0;
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    if (fStartupInfo.mSeat(seat).fKind == 0)
      fSeatTable[seat] = kEmptySeat;
    else if (fStartupInfo.mIsPerson(seat))
      fSeatTable[seat] = static_cast<uint32_t>(seat);
    else if (runners.empty())
      fSeatTable[seat] = fLocalSeat;
    else
      fSeatTable[seat] = runners[next++ % runners.size()];
  }
}

void tPairlockNetworkObj::mHandleStartup(const tEvtRecord& event) {
  const auto* packet = mGetPacket<tPairlockBasicStartupPacket>(event);
  if (packet == nullptr) return;
  // Tested before anything is stored, so a record from another seat cannot replace the seating.
  if (!mIsFromHost(event)) {
    gNetReport("NETWORK WARNING: start-up record from seat %d, which is not the host, ignored\n", mEventSender(event));
    return;
  }
  gNetReport("Receiving Network Startup Packet.\n");
  fStartupInfo = packet->mGetStartupInfo();
  bool seated = false;
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    fPlayerNames[seat] = fStartupInfo.mGetName(seat);
    // This machine sits at the first person's seat under its name.
    if (fLobbyLaunch == 0 && !seated && fStartupInfo.mIsPerson(seat) &&
        fPlayerNames[seat] == fInternal.mGetLocalPlayerName()) {
      fLocalSeat = static_cast<uint32_t>(seat);
      seated = true;
    }
  }
  // Needs the new record and the local seat found above.
  mBuildSeatTable();
  mNextFrame();
  // Arms mStartWhenCaughtUp, which starts the game once the Ready counters reach the frame just
  // opened.
  fWaitingForPlayers = 1;
  mSendReady();
  // Completes kStateNamesKnown, the last state a lobby launch waits for.
  fNamesKnown = 1;
}

void tPairlockNetworkObj::mHandleReadyToGetStartup(const tEvtRecord& event) {
  const auto* packet = mGetPacket<tPairlockReadyToGetStartupPacket>(event);
  if (packet == nullptr) return;
  const int32_t player = packet->mGetPlayer();
  // Must precede the use of `player` as an index into fStartupSteps.
  if (!mSenderPlaysSeat(event, player)) {
    gNetReport("NETWORK WARNING: ready-to-get-start-up for seat %d from seat %d ignored\n", player,
               mEventSender(event));
    return;
  }
  // During a start-up the host alone counts the steps; the other machines wait for the kStepsDone
  // handled at the end.
  if (fAmHost != 0 || !mIsStarting()) {
    const uint32_t step = fStartupSteps[player];
    // A player's packet counts only when no seat is at a lower step, so nobody runs ahead: with
    // steps 2, 1, 2, 2 a packet from seat 1 counts and one from seat 0 does not. Empty seats are
    // raised along with it, or they would hold the others back.
    if (std::none_of(fStartupSteps, fStartupSteps + kSeats, [step](uint32_t s) { return s < step; }))
      for (int32_t seat = 0; seat < kSeats; ++seat)
        if ((fSeatTable[seat] == static_cast<uint32_t>(player) || fSeatTable[seat] == kEmptySeat) &&
            fStartupSteps[seat] < 5)
          ++fStartupSteps[seat];
    // Once each seat has made five steps, this packet tells the machines that the rendezvous is
    // over; the flag limits it to the time spent waiting.
    if (fWaitingForStartup != 0 &&
        std::all_of(fStartupSteps, fStartupSteps + kSeats, [](uint32_t s) { return s >= 5; }))
      mSendReadyToGetStartup(kStepsDone);
  }
  // Ends the rendezvous whatever the local counts were, which lets mIsStateDone pass
  // kStateEveryoneHere.
  if (packet->mGetStep() == kStepsDone) std::fill_n(fStartupSteps, kSeats, kStepsDone);
}

// --- The state machine of a lobby launch.

void tPairlockNetworkObj::mStepStartup() {
  if (!mIsStarting()) return;
  // While the two differ the machine waits for fNextState to come true. A call either checks that
  // or runs an action, never both, so a new state's action runs on a later call.
  if (fState != fNextState) {
    if (mIsStateDone(fNextState)) fState = fNextState;
    return;
  }
  // An action that leaves fNextState alone, such as a failed open, is run again on the next call.
  // At the target state nothing runs.
  if (fState < fTargetState) mRunStateAction(fState);
}

bool tPairlockNetworkObj::mIsStateDone(uint32_t state) {
  // Stays false when a guarded query does not get as far as assigning it, so the state is simply
  // asked again.
  bool done = false;
  switch (state) {
    case kStateOpen: return true;
    case kStateStarted: return fInternal.mIsNetworked();
    case kStateConnected: mGuarded([&] { done = !fInternal.mGetPlayerNames().empty(); }); return done;
    // The list counts this machine's own player too, as kStateConnected is done with one name; a
    // second name means someone else.
    case kStateOthersFound: mGuarded([&] { done = fInternal.mGetPlayerNames().size() > 1; }); return done;
    case kStateEveryoneHere:
      return std::all_of(fStartupSteps, fStartupSteps + kSeats, [](uint32_t s) { return s >= kStepsDone; });
    case kStateNamesKnown: return fNamesKnown != 0;
    default: gNetReport("tPairlockNetworkObj in unknown state!!\n"); return false;
  }
}

void tPairlockNetworkObj::mRunStateAction(uint32_t state) {
  switch (state) {
    case kStateOpen:
      if (!mGuarded([&] {
            fInternal.mOpenNetwork(this);
            // Follows the open because the election needs the net layer and its player list.
            mElectHost();
          }))
        return;
      fNextState = kStateStarted;
      break;
    case kStateStarted:
      gNetReport("Network Started. Proceed To Connected.\n");
      fNextState = kStateConnected;
      break;
    case kStateConnected:
      gNetReport("Network Connected. Proceed To WaitForOther.\n");
      fNextState = kStateOthersFound;
      break;
    case kStateOthersFound:
      gNetReport("Others Found. Waiting for everyone to log in...\n");
      mNextFrame();
      // Lets mResendStartup repeat the packets and mHandleReadyToGetStartup announce the end,
      // until kStateEveryoneHere clears it.
      fWaitingForStartup = 1;
      mSendReady();
      fNextState = kStateEveryoneHere;
      break;
    case kStateEveryoneHere:
      fWaitingForStartup = 0;
      gNetReport("Hurrah! Everyone is here!\n");
      mSendReadyToGetStartup(fStartupSteps[fLocalSeat]);
      // The host alone sends the record; each machine, the host included, then waits for
      // fNamesKnown, which mHandleStartup sets.
      if (fAmHost != 0) {
        gNetReport("Host is sending game startup packet.\n");
        mSendStartupPacket();
      }
      fNextState = kStateNamesKnown;
      break;
    default: break;
  }
}

// The host is the seated person whose player has the lowest library id.
void tPairlockNetworkObj::mElectHost() {
  tNetLayer* layer = fInternal.mGetNetLayer();
  std::vector<tString> names;
  // The list may still be empty right after the open, so it is asked for up to ten times.
  for (int32_t tries = 0; tries < 10 && names.empty(); ++tries) names = fInternal.mGetPlayerNames();
  bool found = false;
  tNetLayer::tPlayer lowest;
  for (const tString& name : names) {
    tNetLayer::tPlayer player;
    if (layer->mFindPlayerByName(name, player) && (!found || player.fLibraryId < lowest.fLibraryId)) {
      lowest = player;
      found = true;
    }
  }
  int32_t host = -1;
  // Runs through without stopping, so of several persons' seats with that name the last becomes
  // host.
  for (int32_t seat = 0; seat < kSeats; ++seat)
    if (found && fStartupInfo.mSeat(seat).fKind != 0 && fStartupInfo.mIsPerson(seat) &&
        fStartupInfo.mSeat(seat).fName == lowest.fName)
      host = seat;
  gNetReport("Lowest kAvoID = %u, player=%s, whoIsHost=%d, hostname=%s\n", lowest.fLibraryId,
             lowest.fName.mToUTF8().c_str(), host, host >= 0 ? fStartupInfo.mSeat(host).fName.mToUTF8().c_str() : "");
  if (host < 0) {
    fStage.mHostMigrationFailed();
    return;
  }
  // Only ever sets the flag; mStartFromLobby has cleared it beforehand.
  if (static_cast<uint32_t>(host) == fLocalSeat) fAmHost = 1;
  fHostSeat = host;
  fHostLostSeconds = 0;
  fHostLastHeard = fStage.mFrameTime();
}

void tPairlockNetworkObj::mResendStartup() {
  // Works only between kStateOthersFound and kStateEveryoneHere, where a single lost packet could
  // otherwise stall the rendezvous.
  if (!mIsStarting() || fWaitingForStartup == 0) return;
  if (std::all_of(fStartupSteps, fStartupSteps + kSeats, [](uint32_t s) { return s >= kStepsDone; })) return;
  const double now = fStage.mFrameTime();
  if (now - fLastStartupResend <= kResendInterval) return;
  // Built here and not through mSendReady, so it carries fLocalCounter itself and leaves
  // fLastReadySent and its timer alone.
  tPairlockReadyPacket ready(static_cast<uint8_t>(fLocalSeat), fLocalCounter);
  gSendPacket(*this, ready);
  mSendReadyToGetStartup(fStartupSteps[fLocalSeat]);
  fLastStartupResend = now;
}

// --- The net layer's notices and the exchanges of a network phase.

void tPairlockNetworkObj::mPlayerDropped(const tString& name) {
  mGuarded([&] { fInternal.mGetPlayerNames(); });
  gNetReport("Player %s Dropped! There are now %d players!\n", name.mToUTF8().c_str(),
             static_cast<int32_t>(fInternal.mListedNames().size()));
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    // Only a person's seat is lost with its player: a computer seat of the same name stays.
    if (!(fStartupInfo.mSeat(seat).fName == name) || !fStartupInfo.mIsPerson(seat)) continue;
    // The loss is only posted as an event; the seats themselves are not passed on here. A name
    // held by several persons' seats posts one event for each.
    if (!gPostEvent(tSeatLostEvent{kGameEventPlayerDropped, seat}.mRecord()))
      gNetReport("NETWORK ERROR: event ring full, the loss of seat %d is not told\n", seat);
  }
}

void tPairlockNetworkObj::mConnectionLost() {
  // The network object is reset before the stage hears of the loss, so the stage meets it already
  // cleared.
  mReset(true);
  fStage.mConnectionLost();
}

int32_t tPairlockNetworkObj::mSeatOfName(const tString& name) const {
  // The first seat with the name wins; a sender at no seat gets kNoSeat, and its packet is still
  // queued under that.
  for (int32_t seat = 0; seat < kSeats; ++seat)
    if (fPlayerNames[seat] == name) return seat;
  return tQueuedPacket::kNoSeat;
}

void tPairlockNetworkObj::mPump() {
  tNetLayer* layer = fInternal.mGetNetLayer();
  if (layer == nullptr) return;
  // The loss is noted inside the guarded block and acted on after it, so the reset does not run in
  // the middle of the layer's work.
  bool lost = false;
  mGuarded([&] {
    layer->mProcess();
    // The state is asked again before each step, since the step before may have ended the
    // connection.
    if (fInternal.mIsNetworked()) mReceivePackets();
    if (fInternal.mIsNetworked()) lost = !fInternal.mSendQueuedPackets(mCountSeatedPlayers());
  });
  if (lost) mConnectionLost();
}

void tPairlockNetworkObj::mReceivePackets() {
  tNetLayer* layer = fInternal.mGetNetLayer();
  // Empties the layer's queue in one call, and stops early if the network closes meanwhile.
  while (fInternal.mIsNetworked()) {
    tString name;
    std::vector<uint8_t> bytes;
    if (!layer->mPopIncoming(name, bytes)) {
      if (fAmHost != 0 || !mIsStarting()) fHostLastHeard = fStage.mFrameTime();
      return;
    }
    const int32_t seat = mSeatOfName(name);
    if (seat == fHostSeat) fHostLastHeard = fStage.mFrameTime();
    // Must come before the length field is used below; one bad packet is dropped and the rest are
    // still taken.
    if (!gPacketBufferIsWhole(bytes.data(), bytes.size())) {
      gNetReport("NETWORK ERROR: a packet from %s shorter than its length was dropped\n", name.mToUTF8().c_str());
      continue;
    }
    // Cuts off what came beyond the payload, then adds zero slack: 40 bytes with a payload of 10
    // become 17, then 28, the size mRead gives its own copy.
    bytes.resize(tPairlockNetPacket::kHeaderSize + gPacketPayloadLength(bytes.data()));
    bytes.resize(bytes.size() + tPairlockNetPacket::kSendSlack, 0);
    fInternal.mIncoming().push_back(tQueuedPacket{std::move(bytes), seat, false});
  }
}
