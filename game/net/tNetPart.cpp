/*
 * Carries game buffers between the players of one session and keeps their records, round trips and
 * the session clock. mProcess is the pump: it sends the queue, pings, settles who holds the host
 * record and lets the active client receive. The client reports back through the mAdd methods,
 * which file records and queue data until mPopIncoming takes it, while pings are handled on
 * arrival. Operations that need an answer pump until it shows in the records. A client has to be
 * adopted and its transport enabled before sessions or players can be created.
 */
#include "game/net/tNetPart.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/net/tNetReport.h"

// The name travels between machines and is how a peer's host record is recognised, so all machines
// of a session must agree on it.
const char* const tNetPart::kHostRecordName = "NetPartSessionHost";

namespace {

// Copied through an integer because the target may be unaligned: in a header the time starts at
// byte 1. Without bigEndian the bytes keep the machine's own order.
void gPutF64(uint8_t* at, double value, bool bigEndian) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if (bigEndian) bits = __builtin_bswap64(bits);
  std::memcpy(at, &bits, sizeof bits);
}

double gGetF64(const uint8_t* at, bool bigEndian) {
  uint64_t bits = 0;
  std::memcpy(&bits, at, sizeof bits);
  if (bigEndian) bits = __builtin_bswap64(bits);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The line comes in as an argument, because __LINE__ written here would name this helper and not
// the place that failed.
[[noreturn]] void gThrow(const std::string& message, int32_t line) { throw tNetLayerError(message, __FILE__, line); }

}  // namespace

tNetPart::tNetPart(tClock clock) : fClock(std::move(clock)) {}

tNetPart::~tNetPart() = default;

// The pointer is kept for the part's whole life and never removed, so the client must outlive its
// last use here.
void tNetPart::mAdoptClient(tNetClient* client) {
  if (fClients.size() >= kMaxClients) gThrow("mAdoptClient - the client table is full", __LINE__);
  client->mAttach(this);
  fClients.push_back(client);
}

// "AI #12" is reserved, while "AI #" with no digits and "AI #1a" are free.
bool tNetPart::mIsReservedName(const tString& name) {
  const std::string text = name.mToUTF8();
  if (text == "all" || text == kHostRecordName) return true;
  if (text.rfind("AI #", 0) != 0 || text.size() == 4) return false;
  return std::all_of(text.begin() + 4, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void tNetPart::mRequireClient(const char* operation) const {
  if (fActive == nullptr) gThrow(std::string(operation) + " - No Active Client Available", __LINE__);
}

// The condition is tested before the first pump, so an answer the client gave at once costs no
// round. Don't start a wait from inside mProcess: the nested call returns without receiving, so
// nothing new can arrive and the wait runs into its limit.
void tNetPart::mPumpUntil(const std::function<bool()>& done, const char* operation) {
  const double start = mNow();
  double last = start;
  // Bounded in rounds as well, for a clock that stands still: only rounds on which the clock did
  // not move count, so a wait on another machine (a guest that launched before its host) has the
  // whole time limit however fast the rounds go.
  for (int32_t still = 0; !done();) {
    const double now = mNow();
    still = now == last ? still + 1 : 0;
    last = now;
    if (now - start > kWaitLimit || still > kWaitRounds)
      gThrow(std::string(operation) + " - no answer in time", __LINE__);
    mProcess();
  }
}

// --- Transports and sessions.

void tNetPart::mEnableTransport(const tString& client, const tString& option) {
  // The loop doesn't stop at a match, so of two clients with the same name the one adopted last is
  // taken.
  tNetClient* found = nullptr;
  for (tNetClient* candidate : fClients)
    if (candidate->mGetName() == client) found = candidate;
  if (found == nullptr) gThrow("mEnableTransport - Client Index out of range", __LINE__);
  // Set before the transport opens, so that reports the client makes during the call already find
  // an active client.
  fActive = found;
  found->mEnableTransport(option.mIsEmpty() ? 0 : -1, option);
  if (option.mIsEmpty()) return;
  // The host of a resumed session holds the host record at once, as a session's creator does,
  // so the others' wait for it ends as soon as they hear of it.
  if (fSession != nullptr && fSession->fLocal != 0) {
    // Session time is the clock minus this offset, so it starts at 0 here.
    fSession->fClockOffset = mNow();
    if (mFindPlayerRecord(tString::mFromUTF8(kHostRecordName)) == nullptr) {
      mCreatePlayer(tString::mFromUTF8(kHostRecordName));
      fSession->fHostRecordKnown = 1;
    }
  }
  // A guest gets the record from the client's report of a peer with the reserved name. On the
  // resuming host the condition already holds and no round is pumped.
  mPumpUntil(
      [&] { return std::any_of(fPlayers.begin(), fPlayers.end(), [](const auto& p) { return p->fHostRecord; }); },
      "mEnableTransport");
}

void tNetPart::mDisableActiveTransport() {
  if (fActive == nullptr) return;
  // The session goes first, while fActive can still pass its end on to the client.
  mDestroySession();
  fActive->mDisableTransport(0);
  fActive = nullptr;
}

void tNetPart::mSetSessionName(const tString& name) {
  if (fActive != nullptr) fActive->mSetSessionName(name);
}

void tNetPart::mCreateSession(const tString& name) {
  mRequireClient("mCreateSession");
  fActive->mCreateSession(name);
  // The client answers through mAddSession, possibly only while it is being pumped.
  mPumpUntil([&] { return fSession != nullptr; }, "mCreateSession");
  mCreatePlayer(tString::mFromUTF8(kHostRecordName));
  // Tells mElectHostRecord that the record exists, so it doesn't create a second one.
  fSession->fHostRecordKnown = 1;
}

bool tNetPart::mJoinSession(const tString& name) {
  // True means failure, so having no active client counts as a failed join.
  if (fActive == nullptr) return true;
  tNetSession wanted;
  wanted.fName = name;
  return fActive->mJoinSession(wanted);
}

// Packets still queued in either direction are dropped, and no mPlayerDropped notices are given.
// The player counter runs on, so a late packet with a number from this session can't match a
// player of the next one.
void tNetPart::mDestroySession() {
  if (fSession == nullptr) return;
  if (fActive != nullptr) fActive->mDestroySession(fSession->fName);
  fPlayers.clear();
  fPending.clear();
  fIncoming.clear();
  fOutgoing.clear();
  fSession.reset();
}

void tNetPart::mAddSession(std::unique_ptr<tNetSession> session, bool local) {
  session->fLocal = local ? 1 : session->fLocal;
  // On the hosting machine session time starts at 0. A guest's stays equal to its own clock until
  // the host record answers a ping and mTakePingResponse sets the offset.
  session->fClockOffset = session->fLocal != 0 ? mNow() : 0;
  session->fLastHeard = mNow();
  fSession = std::move(session);
}

// --- Players.

uint32_t tNetPart::mCreatePlayer(const tString& name) {
  mRequireClient("mCreatePlayer");
  // Receives first, so that a name a peer has just taken is found by the check below.
  mProcess();
  if (mFindPlayerRecord(name) != nullptr) gThrow("mCreatePlayer - Player Already Exists", __LINE__);
  const bool hostRecord = name.mToUTF8() == kHostRecordName;
  if (!hostRecord && mIsReservedName(name))
    gThrow("mCreatePlayer - the name " + name.mToUTF8() + " is reserved", __LINE__);
  fActive->mCreatePlayer(name);
  mPumpUntil([&] { return mFindPlayerRecord(name) != nullptr; }, "mCreatePlayer - Could not create player");
  tNetPlayer* record = mFindPlayerRecord(name);
  // Set here as well, whatever the client reported, because a record left non-local would be
  // pinged like a peer.
  record->fLocal = 1;
  record->fHostRecord = hostRecord;
  return record->fNumber;
}

void tNetPart::mDestroyPlayer(uint32_t number) {
  if (fActive == nullptr) gThrow("mDestroyPlayer - No active client", __LINE__);
  const auto it = std::find_if(fPlayers.begin(), fPlayers.end(), [&](const auto& p) { return p->fNumber == number; });
  if (it == fPlayers.end()) return;
  // The record leaves the list before the client and the callback hear of it, so a nested call for
  // the same number finds nothing and returns.
  std::unique_ptr<tNetPlayer> record = std::move(*it);
  fPlayers.erase(it);
  // Lets mElectHostRecord provide a new host record if this machine hosts the session.
  if (record->fHostRecord && fSession != nullptr) fSession->fHostRecordKnown = 0;
  // Nothing waits for or comes from a record that is gone.
  const auto touches = [&](const tPacket& p) { return p.fSource == number || p.fDestination == number; };
  // Only the outgoing list is purged; mPopIncoming skips received packets whose sender is gone.
  fOutgoing.erase(std::remove_if(fOutgoing.begin(), fOutgoing.end(), touches), fOutgoing.end());
  if (record->fLocal != 0) fActive->mDestroyPlayer(*record);
  if (fCallback != nullptr && !record->fHostRecord) fCallback->mPlayerDropped(record->fName);
}

void tNetPart::mAddPlayerRecord(std::unique_ptr<tNetPlayer> player, bool local) {
  player->fLocal = local ? 1 : 0;
  player->fLastHeard = mNow();
  // Below any clock value, so the first mSendPings finds the player due.
  player->fNextPing = -1;
  player->fRoundTrip = -1;
  // Counts from 1, so a packet whose numbers were left at 0 matches no player.
  player->fNumber = ++fPlayerCounter;
  // A peer's record of the reserved name is the host record; it stays non-local, so it is pinged.
  player->fHostRecord = player->fName.mToUTF8() == kHostRecordName;
  fPending.push_back(std::move(player));
  mMergePlayers();
}

// Names are the key. If a name held as number 3 is reported again and given 4, the record keeps
// its number 3, library id and round trip, and the new one is discarded. The local flag is only
// ever raised, never cleared.
void tNetPart::mMergePlayers() {
  for (auto& pending : fPending) {
    tNetPlayer* same = mFindPlayerRecord(pending->fName);
    if (same != nullptr) {
      same->fLastHeard = pending->fLastHeard;
      if (pending->fLocal != 0) same->fLocal = 1;
      continue;
    }
    fPlayers.push_back(std::move(pending));
  }
  // Deletes the duplicates; the entries moved above are already null.
  fPending.clear();
}

std::vector<tString> tNetPart::mRefreshPlayers() {
  if (fActive == nullptr) return {};
  try {
    fActive->mEnumeratePlayers();
  } catch (const tNetLayerError& error) {
    // A failed enumeration is not fatal here: the names already known are still returned.
    gNetReport("mRefreshPlayers - %s\n", error.what());
  }
  mMergePlayers();
  std::vector<tString> names;
  for (const auto& player : fPlayers)
    if (!player->fHostRecord) names.push_back(player->fName);
  return names;
}

tNetPlayer* tNetPart::mFindPlayerByNumber(uint32_t number) const {
  for (const auto& player : fPlayers)
    if (player->fNumber == number) return player.get();
  return nullptr;
}

tNetPlayer* tNetPart::mFindPlayerRecord(const tString& name) const {
  for (const auto& player : fPlayers)
    if (player->fName == name) return player.get();
  return nullptr;
}

tNetPlayer* tNetPart::mFindPlayerByLibraryId(uint16_t id) const {
  for (const auto& player : fPlayers)
    if (player->fLibraryId == id) return player.get();
  // A pointer found here lasts only until the next merge if the name is already recorded, because
  // the merge then deletes the pending copy.
  for (const auto& player : fPending)
    if (player->fLibraryId == id) return player.get();
  return nullptr;
}

// Copies the values, so a tPlayer stays usable after its record is gone, though its number may
// then match nobody.
void tNetPart::mFill(const tNetPlayer& record, tPlayer& out) {
  out.fId = record.fNumber;
  out.fLibraryId = record.fLibraryId;
  out.fName = record.fName;
  out.fLocal = record.fLocal != 0;
  out.fRoundTrip = record.fRoundTrip;
}

bool tNetPart::mFindPlayerByName(const tString& name, tPlayer& out) {
  mMergePlayers();
  const tNetPlayer* record = mFindPlayerRecord(name);
  // The host record is hidden from the game, which would otherwise treat it as a person.
  if (record == nullptr || record->fHostRecord) return false;
  mFill(*record, out);
  return true;
}

bool tNetPart::mFindLocalPlayer(tPlayer& out) {
  mMergePlayers();
  for (const auto& player : fPlayers)
    if (player->fLocal != 0 && !player->fHostRecord) {
      mFill(*player, out);
      return true;
    }
  return false;
}

// --- Packets and time.

double tNetPart::mGetSessionTime() { return mNow() - (fSession != nullptr ? fSession->fClockOffset : 0); }

// The caller fills in source and destination. The 16-byte body of a ping answer, for example,
// makes 25 bytes; an empty body may come with a null pointer.
tPacket tNetPart::mMakePacket(uint8_t opcode, double time, bool bigEndian, const uint8_t* body, size_t size) const {
  tPacket packet;
  packet.fData.resize(kHeaderSize + size);
  packet.fData[0] = opcode;
  gPutF64(packet.fData.data() + 1, time, bigEndian);
  if (size != 0) std::memcpy(packet.fData.data() + kHeaderSize, body, size);
  return packet;
}

void tNetPart::mSendPacket(const tPlayer& sender, const tPlayer& target, const uint8_t* bytes, size_t size,
                           bool guaranteed) {
  mRequireClient("mSendPacket");
  // Read once, so that all copies of a broadcast carry the same time.
  const double time = mGetSessionTime();
  const auto queue = [&](uint32_t destination) {
    tPacket packet = mMakePacket(kOpData, time, true, bytes, size);
    packet.fSource = sender.fId;
    packet.fDestination = destination;
    packet.fGuaranteed = guaranteed;
    packet.fSendTime = time;
    fOutgoing.push_back(std::move(packet));
  };
  if (target.fId == tNetPlayer::kAll) {
    // A broadcast becomes one packet per player, leaving out the sender and the host record, so
    // each can be purged on its own if its receiver leaves.
    for (const auto& player : fPlayers)
      if (!player->fHostRecord && player->fNumber != sender.fId) queue(player->fNumber);
  } else {
    queue(target.fId);
  }
  // Tries to send at once. Inside a running pump this call does nothing, and the packet waits in
  // the queue.
  mProcess();
}

bool tNetPart::mPopIncoming(tString& sender, std::vector<uint8_t>& bytes) {
  while (!fIncoming.empty()) {
    tPacket packet = std::move(fIncoming.front());
    fIncoming.pop_front();
    const tNetPlayer* source = mFindPlayerByNumber(packet.fSource);
    if (source == nullptr) continue;  // its sender left before it was taken
    // The name comes from the record found by number, not from the packet's bytes. When nothing is
    // left, both outputs stay untouched.
    sender = source->fName;
    bytes = std::move(packet.fData);
    return true;
  }
  return false;
}

void tNetPart::mAddPacket(uint32_t sender, uint32_t receiver, const uint8_t* data, size_t size) {
  if (fSession == nullptr) return;
  tNetPlayer* from = mFindPlayerByNumber(sender);
  tNetPlayer* to = mFindPlayerByNumber(receiver);
  if (from == nullptr || to == nullptr) {
    gNetReport("mAddPacket - invalid player pointer\n");
    return;
  }
  // Done before the checks below, so even a malformed packet shows that its sender is alive.
  from->fLastHeard = mNow();
  if (size < kHeaderSize) {
    gNetReport("mAddPacket - packet too small (%u bytes) from %s\n", unsigned(size), from->fName.mToUTF8().c_str());
    return;
  }
  const uint8_t* body = data + kHeaderSize;
  const size_t bodySize = size - kHeaderSize;
  switch (data[0]) {
    case kOpData: {
      tPacket packet;
      packet.fSource = sender;
      packet.fDestination = receiver;
      packet.fData.assign(body, body + bodySize);
      packet.fSendTime = gGetF64(data + 1, true);
      // Both times are session times, so they compare directly once this machine's offset has been
      // set.
      packet.fReceiveTime = mGetSessionTime();
      fIncoming.push_back(std::move(packet));
      break;
    }
    case kOpPingRequest: mAnswerPing(*from, *to, body, bodySize); break;
    case kOpPingResponse: mTakePingResponse(*from, body, bodySize); break;
    default: gNetReport("mAddPacket - invalid packet opcode %u\n", unsigned(data[0])); break;
  }
}

void tNetPart::mAnswerPing(tNetPlayer& requester, tNetPlayer& responder, const uint8_t* body, size_t size) {
  if (size != 8) {
    gNetReport("mHandleControlPingRequest - invalid packet size\n");
    return;
  }
  uint8_t answer[16];
  std::memcpy(answer, body, 8);
  // The first 8 bytes go back exactly as they came, so the requester can read its own time again.
  // The host record adds session time, which sets the requester's clock; other players add their
  // plain clock.
  gPutF64(answer + 8, responder.fHostRecord ? mGetSessionTime() : mNow(), true);
  tPacket packet = mMakePacket(kOpPingResponse, mNow(), false, answer, sizeof answer);
  packet.fSource = responder.fNumber;
  packet.fDestination = requester.fNumber;
  packet.fGuaranteed = false;
  // Goes past the queue, so it isn't held up behind data. The result is ignored: a lost answer is
  // made good by the next ping.
  if (fActive != nullptr) fActive->mTransmit(packet);
}

void tNetPart::mTakePingResponse(tNetPlayer& responder, const uint8_t* body, size_t size) {
  if (size != 16) {
    gNetReport("mHandleControlPingResponse - invalid packet size\n");
    return;
  }
  const double now = mNow();
  const double sent = gGetF64(body, true);
  const double host = gGetF64(body + 8, true);
  // Both times come from this machine's clock, so the two clocks need not agree.
  const double roundTrip = now - sent;
  if (roundTrip < 0 || sent <= 0) {
    gNetReport("mHandleControlPingResponse - a response to no request of ours\n");
    return;
  }
  // Takes the answer as stamped halfway through the trip. Sent at 1000000, back at 1040000 with
  // host time 500000: the round trip is 40000, the session time now is 520000, and the offset
  // becomes 1040000 - 520000 = 520000.
  if (responder.fHostRecord && fSession != nullptr) fSession->fClockOffset = now - (roundTrip * 0.5 + host);
  responder.fRoundTrip = roundTrip;
  responder.fNextPing = now + kPingAnswered;
}

void tNetPart::mSendPings() {
  const tNetPlayer* local = nullptr;
  // Pings need a real local player as their source, so none go out before this machine has one.
  // With several, the last in the list is used.
  for (const auto& player : fPlayers)
    if (player->fLocal != 0 && !player->fHostRecord) local = player.get();
  if (local == nullptr) return;
  const double now = mNow();
  for (const auto& player : fPlayers) {
    // Local records are skipped, which also keeps the hosting machine's own host record from
    // moving its clock.
    if (player->fLocal != 0 || player->fNextPing > now) continue;
    uint8_t body[8];
    gPutF64(body, now, true);
    tPacket packet = mMakePacket(kOpPingRequest, now, false, body, sizeof body);
    packet.fSource = local->fNumber;
    packet.fDestination = player->fNumber;
    packet.fGuaranteed = false;
    // mProcess has already emptied its queue by now, so the ping leaves on the next call and the
    // measured round trip includes that wait.
    fOutgoing.push_back(std::move(packet));
    // Asks again after a second; an answer moves the next ping ten seconds ahead.
    player->fNextPing = now + kPingAgain;
  }
}

// Runs on every pump, but only the hosting machine without a known host record gets past the first
// line.
void tNetPart::mElectHostRecord() {
  if (fSession == nullptr || fSession->fLocal == 0 || fSession->fHostRecordKnown != 0) return;
  for (const auto& player : fPlayers) {
    if (player->fHostRecord) {
      // Another machine holds it: it stays theirs.
      fSession->fHostRecordKnown = 1;
      return;
    }
    // A player not yet measured puts the decision off to a later pump.
    if (player->fLocal == 0 && player->fRoundTrip < 0) return;
  }
  fSession->fHostRecordKnown = 1;
  const tString name = tString::mFromUTF8(kHostRecordName);
  // Asks the client directly, because the part's own mCreatePlayer waits by pumping and a pump is
  // already running here.
  fActive->mCreatePlayer(name);
  mMergePlayers();
  if (tNetPlayer* record = mFindPlayerRecord(name)) {
    record->fLocal = 1;
    record->fHostRecord = true;  // the session clock goes on from where this machine's stood
  } else {
    // The client has not reported the record yet. Clearing the flag makes the next pump look
    // again, and create it if it is still absent.
    fSession->fHostRecordKnown = 0;
  }
}

void tNetPart::mProcess() {
  if (fSession != nullptr) fSession->fLastHeard = mNow();
  // The client's receive can lead back here, for example through mSendPacket; the depth check
  // stops it from sending and receiving again inside itself.
  if (fActive == nullptr || fDepth > 0) return;
  ++fDepth;
  // Lowers the depth on a throw as well. Otherwise it would stay at 1 and every later call would
  // return at the check above.
  struct tLeave {
    int32_t& fDepth;
    ~tLeave() { --fDepth; }
  } leave{fDepth};
  while (!fOutgoing.empty()) {
    // Stops at the first packet that must wait, so later ones don't overtake it.
    if (fActive->mTransmit(fOutgoing.front())) break;
    fOutgoing.pop_front();
  }
  if (fSession != nullptr && !fPlayers.empty()) {
    mSendPings();
    mElectHostRecord();
  }
  fActive->mIdle();
  mMergePlayers();
}

// Only passes the notice on; the session and its records stay until mDestroySession.
void tNetPart::mConnectionLost() {
  if (fCallback != nullptr) fCallback->mConnectionLost();
}
