/*
 * Each think runs the start-up work, then drains the queue of received buffers: a buffer is
 * decoded, its packet listed under a fresh id and an event carrying that id posted. Handlers come
 * back with the id, so mPostPacket keeps the list and the event ring in step. The sender checks
 * compare an event's seat with fHostSeat and fSeatTable, where each entry holds the seat number of
 * the machine that plays that seat. mReset returns all this to lone play; the names record saves
 * and restores the seating.
 */
#include "game/net/tPairlockNetworkObj.h"

#include <algorithm>

#include "engine/foundation/tEvtMgr.h"
#include "game/net/tNetGameStage.h"
#include "game/net/tNetReport.h"
#include "game/net/tPacketFactory.h"
#include "game/net/tPairlockControlPackets.h"
#include "engine/foundation/tVarCoding.h"

tPairlockNetworkObj::tPairlockNetworkObj(tNetGameStage& stage) : fStage(stage), fInternal(stage) {
  mSetWantsIdle(true);
}

tPairlockNetworkObj::tPairlockNetworkObj() : tPairlockNetworkObj(gNullNetGameStage()) {}

tPairlockNetworkObj::~tPairlockNetworkObj() { mReset(true); }

// --- The think.

void tPairlockNetworkObj::mIdle() {
  tObjBase::mIdle();
  // Packets are meant to live for one think only. Once the list is cleared, a late event finds no
  // packet: mGetPacket gives null and mDeletePacket only reports it.
  if (!fReceived.empty()) {
    gNetReport("NETWORK WARNING: EXTANT PACKET LIST NOT EMPTY AT START OF NEXT FRAME!\n");
    fReceived.clear();
  }
  fSplices.mAge(fStage.mFrameTime());
  if (mIsStarting()) mPump();
  mResendStartup();
  mResendReady();
  mStartWhenCaughtUp();
  mStepStartup();
  // The state is read again because the steps above may have changed it. Decoding follows the last
  // pump, so what arrived there is posted in this same think.
  if (mIsStarting()) {
    mPump();
    mWatchHost();
  }
  mDecodeIncoming();
}

void tPairlockNetworkObj::mDecodeIncoming() {
  std::deque<tQueuedPacket>& incoming = fInternal.mIncoming();
  // With start-up, piece, piece, Ready in the queue, the first three are posted now and Ready
  // waits for the next think.
  bool piecesPosted = false;
  while (!incoming.empty()) {
    tQueuedPacket& front = incoming.front();
    // The size is tested first, so the type of a buffer shorter than a header is not read.
    const bool piece =
        front.fBytes.size() >= tPairlockNetPacket::kHeaderSize && gPacketType(front.fBytes.data()) == kPacketSplice;
    // A spliced packet is rebuilt in this frame's drain, behind every event posted so far: what
    // came after its pieces waits for the next think, so no later packet overtakes it.
    if (piecesPosted && !piece) return;
    const int32_t sender = front.fFromSelf ? static_cast<int32_t>(fLocalSeat) : front.fSender;
    // On a full ring the front buffer stays queued and is decoded again in the next think. A
    // dropped buffer goes on to the pop, so a damaged one cannot block those behind it.
    if (gCreatePacketOfType(*this, front.fBytes.data(), front.fBytes.size(), sender, front.fFromSelf) ==
        eDecodeResult::kRingFull)
      return;  // the rest waits for the next think
    incoming.pop_front();
    piecesPosted = piecesPosted || piece;
  }
}

eDecodeResult gCreatePacketOfType(tPairlockNetworkObj& net, const uint8_t* buffer, size_t size, int32_t sender,
                                  bool fromSelf) {
  std::unique_ptr<tPairlockNetPacket> packet = gDecodePacket(buffer, size);
  if (packet == nullptr) return eDecodeResult::kDropped;
  return net.mPostPacket(std::move(packet), sender, fromSelf) ? eDecodeResult::kPosted : eDecodeResult::kRingFull;
}

bool tPairlockNetworkObj::mPostPacket(std::unique_ptr<tPairlockNetPacket> packet, int32_t sender, bool fromSelf) {
  // An id is used up even when the post fails. After 0xFFFFFFFF the count goes on at 1, so 0 is
  // not given out.
  const uint32_t id = fNextPacketId++;
  if (fNextPacketId == 0) fNextPacketId = 1;
  // Posting before listing means a full ring leaves no entry to take back. The type has to be read
  // here, before the packet is moved into the list.
  if (!gPostEvent(tPacketEvent{packet->mGetType(), id, sender, fromSelf}.mRecord())) return false;
  fReceived.push_back({id, std::move(packet)});
  return true;
}

tPairlockNetPacket* tPairlockNetworkObj::mFindPacket(uint32_t id) const {
  // The list keeps ownership: the pointer is good only until the entry is deleted or the list is
  // cleared.
  for (const tReceived& entry : fReceived)
    if (entry.fId == id) return entry.fPacket.get();
  return nullptr;
}

void tPairlockNetworkObj::mDeletePacket(uint32_t id) {
  auto found =
      std::find_if(fReceived.begin(), fReceived.end(), [id](const tReceived& entry) { return entry.fId == id; });
  if (found == fReceived.end()) {
    gNetReport("NETWORK WARNING: RECEIVED A PACKET TO DELETE THAT COULD NOT BE FOUND IN THE LIST!\n");
    return;
  }
  fReceived.erase(found);
}

void gSendPacket(tPairlockNetworkObj& net, tPairlockNetPacket& packet) {
  const uint8_t* buffer = packet.mWrite();
  if (!gSendSplicedPacket(net, buffer)) net.mGetInternalNetwork().mTransmit(buffer);
}

// --- Events.

bool tPairlockNetworkObj::mHandleEvent(tEvtRecord& event) {
  if (tSeatLostEvent::mIs(event) && tSeatLostEvent::mFrom(event).fKind == kGameEventPlayerDropped) {
    mMigrateHost(tSeatLostEvent::mFrom(event).fSeat);
    return false;
  }
  if (!tPacketEvent::mIs(event)) return false;
  switch (tPacketEvent::mFrom(event).fPacketType) {
    case kPacketSplice:
      if (const auto* piece = mGetPacket<tPairlockSplicePacket>(event))
        gReassembleSplice(*this, *piece, mEventSender(event), tPacketEvent::mFrom(event).fFromSelf);
      break;
    case kPacketStartup: mHandleStartup(event); break;
    case kPacketReady: mHandleReady(event); break;
    case kPacketReadyToGetStartup: mHandleReadyToGetStartup(event); break;
    default: break;
  }
  return false;
}

int32_t tPairlockNetworkObj::mEventSender(const tEvtRecord& event) {
  const intptr_t sender = tPacketEvent::mFrom(event).fSender;
  // Seats 0 to 4 pass; any other value, such as 5 or a negative one, becomes kNoSeat, so callers
  // can index with the rest.
  return sender >= 0 && sender < kSeats ? static_cast<int32_t>(sender) : tQueuedPacket::kNoSeat;
}

bool tPairlockNetworkObj::mIsFromHost(const tEvtRecord& event) const {
  // During a network phase this machine's own packets count as the host's only if it hosts;
  // outside one it is its own host.
  if (tPacketEvent::mFrom(event).fFromSelf) return !mIsStarting() || fAmHost != 0;
  const int32_t sender = mEventSender(event);
  // A sender without a seat is refused before the comparison, so it cannot match fHostSeat while
  // no host is set.
  return sender != tQueuedPacket::kNoSeat && sender == fHostSeat;
}

bool tPairlockNetworkObj::mSenderPlaysSeat(const tEvtRecord& event, int32_t seat) const {
  const int32_t sender = mEventSender(event);
  if (seat < 0 || seat >= kSeats || sender == tQueuedPacket::kNoSeat) return false;
  // One machine may play several seats: with a table of 0, 1, 0, empty, empty, sender 0 may act
  // for seats 0 and 2. An empty entry matches no sender.
  return fSeatTable[seat] == static_cast<uint32_t>(sender);
}

// --- Accessors.

bool tPairlockNetworkObj::mIsLocalPlayer(int32_t seat) const {
  return seat >= 0 && seat < kSeats && fSeatTable[seat] == fLocalSeat;
}

uint32_t tPairlockNetworkObj::mGetPlayerId(int32_t seat) const {
  return seat >= 0 && seat < kSeats ? fSeatTable[seat] : kEmptySeat;
}

int32_t tPairlockNetworkObj::mCountSeatedPlayers() const {
  int32_t count = 0;
  // Counts only seats still played by their own machine. A table of 0, 1, 0, empty, empty gives 2
  // here, while mCountHumans gives 3 because it counts every entry that is not empty.
  for (int32_t seat = 0; seat < kSeats; ++seat)
    if (fSeatTable[seat] == static_cast<uint32_t>(seat)) ++count;
  return count;
}

int32_t tPairlockNetworkObj::mCountHumans() const {
  return static_cast<int32_t>(
      std::count_if(fSeatTable, fSeatTable + kSeats, [](uint32_t e) { return e != kEmptySeat; }));
}

tString tPairlockNetworkObj::mGetPlayerName(int32_t seat) const {
  if (fNamesKnown == 0 || seat < 0 || seat >= kSeats) return tString();
  return fPlayerNames[seat];
}

// --- Reset and the saved record.

void tPairlockNetworkObj::mReset(bool close) {
  fInternal.mReset(close);
  // fNextPacketId is not restarted, so an event posted before the reset finds nothing instead of a
  // newer packet with the same id.
  fReceived.clear();
  fHostSeat = -1;
  fState = fNextState = fTargetState = 0;
  fHostLastHeard = 0;
  fAmHost = 0;
  fHostLostSeconds = 0;
  fNamesKnown = 0;
  fLocalSeat = 0;
  // Back to playing alone: this machine plays seat 0 (a start-up builds the table anew).
  std::fill_n(fSeatTable, kSeats, kEmptySeat);
  fSeatTable[0] = 0;
  fWaitingForPlayers = 0;
  fWaitingForStartup = 0;
  fLobbyLaunch = 0;
  for (tString& name : fPlayerNames) name.mTruncate(0);
  // The local counter and the outstanding Ready too, or a stale Ready would go out again.
  mClearCounters();
}

size_t tPairlockNetworkObj::mEncodeNames(std::vector<uint8_t>& out) const {
  const size_t before = out.size();
  gAppendVarSigned(out, static_cast<int32_t>(fLocalSeat));
  gAppendVarSigned(out, static_cast<int32_t>(fGameKind));
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    // The cast turns kEmptySeat into -1, the one negative entry mDecodeNames accepts.
    gAppendVarSigned(out, static_cast<int32_t>(fSeatTable[seat]));
    gAppendVarList(out, fPlayerNames[seat]);
  }
  gAppendVarList(out, fSessionName);
  gAppendVarList(out, fPlayerName);
  fStartupInfo.mEncodeSigned(out);
  return out.size() - before;
}

bool tPairlockNetworkObj::mDecodeNames(const uint8_t* bytes, size_t size, size_t& cursor) {
  size_t at = cursor;
  auto number = [&](int32_t& value) {
    // The test of the position keeps size - at from wrapping round to a huge length. A decoder
    // result of 0 means failure.
    const size_t n = at <= size ? gTextDecodeVarSigned(bytes + at, size - at, value) : 0;
    at += n;
    return n != 0;
  };
  auto text = [&](tString& value) {
    const size_t n = at <= size ? gDecodeVarList(bytes + at, size - at, value) : 0;
    at += n;
    return n != 0;
  };
  int32_t localSeat = 0, gameKind = 0, table[kSeats];
  tString names[kSeats], sessionName, playerName;
  if (!number(localSeat) || !number(gameKind) || localSeat < 0 || localSeat >= kSeats) return false;
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    if (!number(table[seat]) || !text(names[seat])) return false;
    if (table[seat] != -1 && (table[seat] < 0 || table[seat] >= kSeats)) return false;
  }
  tPairlockStartupInfo info;
  if (!text(sessionName) || !text(playerName) || !info.mDecodeSigned(bytes, size, at)) return false;
  // Everything has decoded and passed its range checks by now, so the members and the caller's
  // cursor change together or not at all.
  fLocalSeat = static_cast<uint32_t>(localSeat);
  fGameKind = static_cast<uint32_t>(gameKind);
  for (int32_t seat = 0; seat < kSeats; ++seat) {
    fSeatTable[seat] = static_cast<uint32_t>(table[seat]);
    fPlayerNames[seat] = names[seat];
  }
  fSessionName = sessionName;
  fPlayerName = playerName;
  fStartupInfo = info;
  cursor = at;
  return true;
}
