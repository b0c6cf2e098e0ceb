/*
 * Wraps the dp library for the lobby: servers, sessions, players and messages. Everything that
 * arrives passes through mReceiveStep into mTake, which either updates the player and server lists
 * or queues a message for mReceive. Library questions are answered through callbacks into an
 * answer object; the blocking calls wait for it in mWait, while the mPoll functions ask once and
 * look again at each call. mOpenTransport comes first, since nearly everything else gives up while
 * fDp is null. fStatus keeps the result of many of the library calls, and reliable messages that
 * find the library full wait in fSendQueue.
 */
#include "game/net/tKavoConnection.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/tByteOrder.h"
#include "engine/foundation/tFile.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tWholeFile.h"
#include "game/net/tNetReport.h"
#include "platform/tSystemClock.h"
#include "platform/tThreadSystem.h"

namespace {

constexpr uint32_t kDefaultSessionType = 778;
constexpr size_t kMaxWord = 255;
constexpr uint32_t kLobbyFlag = 1u << 12;
constexpr long kListMs = 1750;
constexpr size_t kPlayerNameLimit = 30;

// The bytes need no terminating zero: the text ends at the first zero, at the limit or at the end
// of the data, whichever comes first.
std::string gBoundedText(const uint8_t* bytes, size_t size, size_t limit) {
  const size_t count = std::min(size, limit);
  const char* text = reinterpret_cast<const char*>(bytes);
  return std::string(text, strnlen(text, count));
}

// At most `limit` bytes of UTF-8, never cutting a character.
std::string gCapOnCharacters(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  // text[cut] is the first byte left out. If it continues a character, the cut moves back to that
  // character's start: with limit 29 and a two-byte letter at bytes 28 and 29, 28 bytes remain.
  size_t cut = limit;
  while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

}  // namespace

// A message holds the sender in bytes 0 and 1 and the code in 2 and 3; an event adds the player in
// 4 and 5 and its kind in 6 and 7.
uint16_t tKavoConnection::tMessage::mSender() const { return gReadLE16(fBytes); }
uint16_t tKavoConnection::tMessage::mCode() const { return gReadLE16(fBytes + 2); }
void tKavoConnection::tMessage::mSetCode(uint16_t code) { gWriteLE16(fBytes + 2, code); }
uint16_t tKavoConnection::tMessage::mEventPlayer() const { return gReadLE16(fBytes + 4); }
uint16_t tKavoConnection::tMessage::mEventKind() const { return gReadLE16(fBytes + 6); }

tKavoConnection::tKavoConnection() = default;

tKavoConnection::~tKavoConnection() { mClose(true); }

// The number of bytes mSendTo puts on the wire for a code; a code without a case of its own goes
// out at the full kWireMax.
size_t tKavoConnection::mWireLength(uint16_t code) {
  switch (code) {
    case kCodeStatus:
    case kCodeEvent: return 7;
    case kCodeRemove: return 6;
    case kCodeOptions: return 36;
    default: return kWireMax;
  }
}

int32_t tKavoConnection::mOpenTransport(const std::string& configFile) {
  // A second open keeps the running library object, and its configuration file is not looked at.
  if (fDp != nullptr) return fStatus = kDpOk;
  dpini_SetFile(configFile.empty() ? nullptr : configFile.c_str());
  fStatus = dpCreate(&fDp, nullptr, nullptr, nullptr);
  if (fStatus != kDpOk) fDp = nullptr;
  return fStatus;
}

// Polls until `done` answers true or kWaitSeconds pass, receiving all the while because the
// answers come in through the library's callbacks. `done` can run twice in a round, so it has to
// bear repeated calls.
template <typename F>
bool tKavoConnection::mWait(F done) {
  const int64_t deadline = gSystemClock().mWallMicroseconds() + int64_t(kWaitSeconds * 1e6);
  while (!done()) {
    if (fWaitIdle) fWaitIdle();
    // What arrives meanwhile is kept for mReceive.
    while (mReceiveStep()) {}
    if (done()) return true;
    if (gSystemClock().mWallMicroseconds() > deadline) {
      gNetReport("tKavoConnection - no answer from the library in time\n");
      return false;
    }
    // Only without an idle function does the wait give up the processor itself.
    if (!fWaitIdle) gThreadSystem().mSleep(1);
  }
  return true;
}

int32_t tKavoConnection::mClose(bool destroy) {
  if (fDp == nullptr) return 0;
  // Each receive step flushes fSendQueue first, so waiting reliable messages get a last try before
  // the queue is cleared.
  if (destroy) mPump();
  fQueue.clear();
  fSendQueue.clear();
  fLocal = tPlayer();
  fPlayers.clear();
  if (destroy) {
    // A frozen session stays the relay's for the game that resumes it.
    if (!fFrozen) mWait([&] { return dpShutdown(fDp, 0, 0, 0) != kDpBusy; });
    fStatus = dpDestroy(fDp, 0);
    // The library that held the questions is gone with them.
    fSessionsAsked.reset();
    fPlayersAsked.reset();
  }
  fDp = nullptr;
  return fStatus;
}

// Starts the freeze and polls until the library is no longer busy; the lambda leaves its last
// answer in fStatus. Success sets fFrozen, which makes mClose skip the shutdown.
bool tKavoConnection::mFreeze(const std::string& frozenFile) {
  if (fDp == nullptr) return false;
  fStatus = dpFreeze(fDp, frozenFile.c_str());
  if (fStatus != kDpOk) return false;
  fFrozen = mWait([&] { return (fStatus = dpReadyToFreeze(fDp)) != kDpBusy; }) && fStatus == kDpOk;
  return fFrozen;
}

// The host is taken to be the lowest id seen, and 0 does not count. With host 9, a message from 5
// makes it 5 and a later one from 8 changes nothing.
void tKavoConnection::mNoteSource(uint16_t id) {
  if (id != 0 && id < fHost) fHost = id;
}

// Asks the library itself and does not use fHost, the value worked out by mNoteSource.
uint16_t tKavoConnection::mGetHostID() const {
  dpid_t id = kNoPlayer;
  return fDp != nullptr && dpGetCurrentHostId(fDp, &id) == kDpOk ? id : kNoPlayer;
}

tKavoConnection::tPlayer* tKavoConnection::mFindPlayer(uint16_t id) {
  for (tPlayer& player : fPlayers)
    if (player.fId == id) return &player;
  return nullptr;
}

// Builds a message as if it had been received, so the reader gets local events in order with the
// peers' messages from the one queue.
void tKavoConnection::mQueueEvent(uint16_t player, uint16_t kind) {
  auto event = std::make_unique<tMessage>();
  event->mSetCode(kCodeEvent);
  gWriteLE16(event->fBytes + 4, player);
  gWriteLE16(event->fBytes + 6, kind);
  fQueue.push_back(std::move(event));
}

// Sorts one received buffer. Notices (sent from kDpIdAll and starting with 'd') change the lists
// or become events, a status message updates its player, and the rest is queued for mReceive. Two
// bytes are the least that the tests below read.
void tKavoConnection::mTake(uint16_t source, const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size < 2) {
    gNetReport("tKavoConnection - a message of %u bytes dropped\n", unsigned(size));
    return;
  }
  size = std::min(size, kReceiveSize);
  mNoteSource(fLocal.fId);
  mNoteSource(source);
  // A departure can be reported by notice '2' and by a '+' delta. The first report erases the
  // player, so a second one finds nobody and queues no second event.
  const auto leave = [&](uint16_t id) {
    const auto it = std::find_if(fPlayers.begin(), fPlayers.end(), [&](const tPlayer& p) { return p.fId == id; });
    if (it == fPlayers.end()) {
      gNetReport("tKavoConnection - a leave of unknown player %u ignored\n", unsigned(id));
      return;
    }
    fPlayers.erase(it);
    if (id == fHost) {
      // Forgotten here, the host is worked out again from the ids that mNoteSource sees next. The
      // new-host event is queued ahead of the departure.
      fHost = kNoPlayer;
      mQueueEvent(kNoPlayer, kEventNewHost);
    }
    mQueueEvent(id, kEventPlayerLeft);
  };
  if (source == kDpIdAll && bytes[0] == 'd') {
    switch (bytes[1]) {
      case '1': {
        if (size < 4) return;
        const uint16_t id = gReadLE16(bytes + 2);
        // The name starts at byte 16, so a shorter notice gives an empty one. A known id is
        // renamed in place, keeping its status and latency and avoiding a duplicate entry.
        const std::string name = size > 16 ? gBoundedText(bytes + 16, size - 16, kPlayerNameLimit) : std::string();
        if (tPlayer* known = mFindPlayer(id))
          known->fName = name;
        else
          fPlayers.push_back(tPlayer{id, name, 0, 0});
        return;
      }
      case '2':
        if (size >= 4) leave(gReadLE16(bytes + 2));
        return;
      case '3': {
        if (size < 4 || fDp == nullptr) return;
        tPlayer* known = mFindPlayer(gReadLE16(bytes + 2));
        // The notice supplies only the id and the new name is asked of the library. The zeroed
        // spare byte ends the text even at full length.
        char name[kDpMaxName + 1] = {};
        if (known != nullptr && dpGetPlayerName(fDp, known->fId, name, sizeof name) == kDpOk)
          known->fName = gBoundedText(reinterpret_cast<const uint8_t*>(name), sizeof name, kPlayerNameLimit);
        return;
      }
      case '9': mQueueEvent(0, kEventConnectionLost); return;
      case '+': {
        if (size >= 120 && bytes[16] == 10) {
          // The name field is bytes 52 to 117, so its 66 bytes bound the text before the limit of
          // 99 does. The player count in bytes 118 and 119 is why 120 bytes are required.
          mTakeServer(gBoundedText(bytes + 52, 118 - 52, 99), gReadLE16(bytes + 44), int16_t(gReadLE16(bytes + 118)));
          return;
        }
        if (size < 17 || bytes[16] != 3) return;  // the players' deltas and the servers' only
        // The player id lies in bytes 42 and 43.
        if (size < 44) return;
        const uint16_t id = gReadLE16(bytes + 42);
        // Both conditions together mark a departure; any other player delta only refreshes the
        // latency of a player already listed.
        if ((bytes[6] & 2) != 0 && gReadLE32(bytes + 10) == 21) {
          leave(id);
        } else if (tPlayer* known = mFindPlayer(id)) {
          known->fLatency = float(int16_t(gReadLE16(bytes + 4)));
        }
        return;
      }
      default: return;  // the other notices change nothing the lobby shows
    }
  }
  // The layout is the one mSendStatusByte writes: code, player id, status. It is used up here and
  // does not reach mReceive.
  if (gReadLE16(bytes) == kCodeStatus) {
    if (size >= 5)
      if (tPlayer* known = mFindPlayer(gReadLE16(bytes + 2))) known->fStatus = bytes[4];
    return;
  }
  // The lengths count the sender's slot: the last two bytes sent are padding.
  auto message = std::make_unique<tMessage>();
  // The sender's slot is filled from the id the library reports, and the received bytes follow it,
  // starting with the code.
  gWriteLE16(message->fBytes, source);
  // A 36-byte message keeps 34 bytes. The 3 taken off the buffer's size are the sender's slot and
  // the closing zero; the copy takes at least 2 bytes, so the code survives in the shortest
  // message.
  const size_t kept = std::min(size - std::min<size_t>(size, 2), kMessageSize - 3);
  std::memcpy(message->fBytes + 2, bytes, std::max<size_t>(kept, 2));
  message->fBytes[kMessageSize - 1] = 0;  // every text in it ends inside the buffer
  fQueue.push_back(std::move(message));
}

// Servers are told apart by name: a known one is updated in place, a new one is added while there
// are fewer than 20. A negative player count becomes 0, and updates arriving after the stop are
// dropped.
void tKavoConnection::mTakeServer(const std::string& name, uint16_t ping, int16_t players) {
  if (!fServerUpdates || name.empty()) return;
  const uint32_t count = uint32_t(std::max<int16_t>(players, 0));
  for (tServer& server : fServers)
    if (server.fName == name) {
      server.fPing = ping;
      server.fPlayers = count;
      return;
    }
  if (fServers.size() < 20) fServers.push_back(tServer{name, ping, count});
}

void tKavoConnection::mStartServerUpdates() {
  fServers.clear();
  fServerUpdates = true;
  if (fDp == nullptr) return;
  const uint32_t type = gGetSessionType();
  // The key is 10 and then the session type, low byte first: type 778 (0x030A) gives 10, 10, 3.
  const uint8_t key[3] = {10, uint8_t(type & 0xFF), uint8_t(type >> 8)};
  fStatus = dpRequestObjectDeltas(fDp, 1, key, sizeof key);
}

void tKavoConnection::mStopServerUpdates() {
  fServerUpdates = false;
  if (fDp == nullptr) return;
  const uint8_t key[1] = {10};
  fStatus = dpRequestObjectDeltas(fDp, 0, key, sizeof key);
}

std::vector<tKavoConnection::tServer> tKavoConnection::mGetServerList() const {
  std::vector<tServer> servers = fServers;
  // Sorts a copy, quickest first; servers with equal pings stay in the order they were first heard
  // of.
  std::stable_sort(servers.begin(), servers.end(),
                   [](const tServer& a, const tServer& b) { return a.fPing < b.fPing; });
  return servers;
}

// An empty name only clears the choice in the library. Otherwise the server's lobby is opened as
// well, and the call blocks until the library reports a state or the wait runs out.
int32_t tKavoConnection::mSelectGameServer(const std::string& name) {
  if (fDp == nullptr) return fStatus = kDpNotOpen;
  fStatus = dpSetGameServer(fDp, name.empty() ? nullptr : name.c_str());
  fServerName = name;
  if (fStatus != kDpOk || name.empty()) return fStatus;
  // The server's lobby, where the match room's chat goes: in it once the relay says so.
  fStatus = dpOpen(fDp, nullptr, nullptr, nullptr);
  if (fStatus != kDpOk) return fStatus;
  // Players and the local id belonged to the place just left. Session id 0 makes mReadDesc refuse,
  // so the session setters leave the lobby's description alone.
  fPlayers.clear();
  fLocal = tPlayer();
  fSessionId = 0;
  const auto inLobby = [&] {
    tDpSessionDesc desc;
    size_t size = sizeof desc.fBytes;
    const int32_t result = dpGetSessionDesc(fDp, &desc, &size);
    return result == kDpOk || result == kDpNotConnected;
  };
  if (!mWait(inLobby)) return fStatus = kDpNoResponse;
  return fStatus;
}

// Stores each text under its index as the key, cut to that key's limit and sent with its closing
// zero. mGetPlayerData reads them back by the same keys. A local player has to exist first.
bool tKavoConnection::mSetLocalCard(const tCard& card) {
  if (fDp == nullptr || fLocal.fId == kNoPlayer) return false;
  for (size_t key = 0; key < kCardTexts; ++key) {
    const std::string text = card.fTexts[key].substr(0, kCardLimits[key]);
    fStatus = dpSetPlayerData(fDp, fLocal.fId, int(key), text.c_str(), text.size() + 1);
  }
  return fStatus == kDpOk;
}

bool tKavoConnection::mUpdateLocalPlayer(const std::string& name, const tCard& card) {
  if (fDp == nullptr || fLocal.fId == kNoPlayer) return false;
  // At most 29 bytes, cut on a whole character.
  const std::string capped = gCapOnCharacters(name, kPlayerNameLimit - 1);
  fStatus = dpSetPlayerName(fDp, fLocal.fId, capped.c_str());
  if (fStatus == kDpOk) {
    fLocal.fName = capped;
    // The list holds its own copy of the local player, so both names change, and only once the
    // library has accepted the new one.
    if (tPlayer* known = mFindPlayer(fLocal.fId)) known->fName = capped;
  }
  return mSetLocalCard(card);
}

// A text that cannot be read comes back empty and the call still succeeds; false means no
// connection or a player not in the list.
bool tKavoConnection::mGetPlayerData(uint16_t id, tCard& card) {
  if (fDp == nullptr || mFindPlayer(id) == nullptr) return false;
  for (size_t key = 0; key < kCardTexts; ++key) {
    uint8_t bytes[64] = {};
    size_t size = sizeof bytes;
    card.fTexts[key].clear();
    if (dpGetPlayerData(fDp, id, int(key), bytes, &size) == kDpOk)
      card.fTexts[key] = gBoundedText(bytes, size, kCardLimits[key]);
  }
  return true;
}

// Falls back to the library for an id that is not in the list, such as a player who has just left.
std::string tKavoConnection::mGetPlayerName(uint16_t id) const {
  for (const tPlayer& player : fPlayers)
    if (player.fId == id) return player.fName;
  if (fDp == nullptr) return std::string();
  char name[kDpMaxName + 1] = {};
  if (dpGetPlayerName(fDp, id, name, sizeof name) != kDpOk) return std::string();
  return gBoundedText(reinterpret_cast<const uint8_t*>(name), sizeof name, kPlayerNameLimit);
}

// The setters below read the whole description, change one field and write it all back, which
// keeps the other fields as they were.
bool tKavoConnection::mReadDesc(tDpSessionDesc& desc) {
  if (fDp == nullptr || fSessionId == 0) return false;
  size_t size = sizeof desc.fBytes;
  fStatus = dpGetSessionDesc(fDp, &desc, &size);
  return fStatus == kDpOk;
}

uint8_t tKavoConnection::mGetSessionGameByte() {
  tDpSessionDesc desc;
  return mReadDesc(desc) ? desc.fBytes[kDpDescUserFlags] : 255;
}

void tKavoConnection::mSetSessionGameByte(uint8_t value) {
  tDpSessionDesc desc;
  if (!mReadDesc(desc)) return;
  // Only the lowest byte of the user flags changes. kLobbyFlag is bit 12, in the second byte, so
  // the session keeps its mark.
  desc.fBytes[kDpDescUserFlags] = value;
  fStatus = dpSetSessionDesc(fDp, &desc, 0);
}

void tKavoConnection::mSetMaxPlayers(uint16_t count) {
  tDpSessionDesc desc;
  if (!mReadDesc(desc)) return;
  gWriteLE16(desc.fBytes + kDpDescMaxPlayers, count);
  fStatus = dpSetSessionDesc(fDp, &desc, 0);
}

// Takes at most one message; true means another may be waiting, which is what the loops in mPump
// and mWait go on. Waiting reliable messages are tried first.
bool tKavoConnection::mReceiveStep() {
  if (fDp == nullptr) return false;
  mFlushSendQueue();
  uint8_t buffer[kReceiveSize];
  size_t size = sizeof buffer;
  dpid_t from = 0, to = 0;
  const int32_t result = dpReceive(fDp, &from, &to, 0, buffer, &size);
  if (result == kDpNotConnected || result == kDpNoResponse) {
    fStatus = result;
    // A lost connection is passed on as notice '9', so it reaches the reader as an ordinary
    // connection event.
    const uint8_t lost[2] = {'d', '9'};
    mTake(kDpIdAll, lost, sizeof lost);
    return false;
  }
  if (result == kDpBufferTooSmall) return true;  // the library dropped it
  if (result != kDpOk) return false;
  mTake(from, buffer, size);
  return true;
}

void tKavoConnection::mPump() {
  mNoteSource(fLocal.fId);
  // The bound lets the call return even while messages keep coming; the remainder waits for the
  // next call.
  for (int32_t i = 0; i < 512 && mReceiveStep(); ++i) {}
}

std::unique_ptr<tKavoConnection::tMessage> tKavoConnection::mReceive() {
  mPump();
  if (fQueue.empty()) return nullptr;
  std::unique_ptr<tMessage> message = std::move(fQueue.front());
  fQueue.pop_front();
  return message;
}

// Stops at the first message the library does not take and leaves it at the front, which keeps the
// reliable messages in order. The callers have checked fDp.
void tKavoConnection::mFlushSendQueue() {
  while (!fSendQueue.empty()) {
    const tOutgoing& next = fSendQueue.front();
    const int32_t result = dpSend(fDp, fLocal.fId, next.fTarget, 1, next.fBytes.data(), next.fBytes.size());
    if (result != kDpOk && result != kDpNotNeeded) return;
    fSendQueue.pop_front();
  }
}

// An unreliable message goes out at once, even past waiting ones. A reliable one is sent directly
// only when nothing waits before it. kDpFull for a reliable message means it was kept for later,
// while other errors are returned without keeping it.
int32_t tKavoConnection::mSendTo(const tMessage& message, uint16_t target, bool reliable) {
  if (fDp == nullptr) return fStatus = kDpNotOpen;
  const size_t length = mWireLength(message.mCode());
  // The sender's slot stays behind, since the receiving mTake fills in its own. If the wire length
  // exceeds the buffer, zeros make up the difference.
  std::vector<uint8_t> bytes(message.fBytes + 2, message.fBytes + 2 + std::min(length, kMessageSize - 2));
  bytes.resize(length, 0);
  mFlushSendQueue();
  if (fSendQueue.empty() || !reliable) {
    fStatus = dpSend(fDp, fLocal.fId, target, reliable ? 1 : 0, bytes.data(), bytes.size());
    if (!reliable || fStatus != kDpFull) return fStatus;
  }
  // Sent again, in order, before anything that follows.
  fSendQueue.push_back(tOutgoing{std::move(bytes), target});
  return fStatus = kDpFull;
}

int32_t tKavoConnection::mSendStatusByte(uint8_t status) {
  fLocal.fStatus = status;
  if (fDp == nullptr) return fStatus = kDpNotOpen;
  uint8_t bytes[5];
  gWriteLE16(bytes, kCodeStatus);
  gWriteLE16(bytes + 2, fLocal.fId);
  bytes[4] = status;
  return fStatus = dpSend(fDp, fLocal.fId, kDpIdAll, 1, bytes, sizeof bytes);
}

bool tKavoConnection::mCreateLocalPlayer(const std::string& name) {
  if (fDp == nullptr) return false;
  tDpPlayersAnswer answer;
  fStatus = dpCreatePlayer(fDp, gDpOnPlayer, &answer, gCapOnCharacters(name, kDpMaxName).c_str());
  if (fStatus != kDpOk || !mWait([&] { return answer.fDone || !answer.fPlayers.empty(); })) return false;
  if (answer.fPlayers.empty()) return false;
  fLocal = tPlayer{answer.fPlayers.front().fId, answer.fPlayers.front().fName.substr(0, kPlayerNameLimit), 0, 0};
  fHost = kNoPlayer;
  // The arrival notice may already have been taken during the wait, so the player is added only if
  // absent.
  if (mFindPlayer(fLocal.fId) == nullptr) fPlayers.push_back(fLocal);
  return true;
}

bool tKavoConnection::mOpenSession(const std::string& name, uint16_t maxPlayers, uint32_t flags) {
  if (fDp == nullptr) return false;
  tDpSessionDesc desc;
  gWriteLE16(desc.fBytes + kDpDescType, uint16_t(gGetSessionType()));
  gWriteLE16(desc.fBytes + kDpDescMaxPlayers, maxPlayers);
  gWriteLE16(desc.fBytes + kDpDescFlags, 0x41 | kDpFlagNewPlayers);
  const std::string capped = gCapOnCharacters(name, kMaxSessionName);
  std::memcpy(desc.fBytes + kDpDescName, capped.data(), capped.size());
  // The mark by which mTakeSessionList recognises the lobby's own sessions; one without it would
  // not be listed.
  gWriteLE32(desc.fBytes + kDpDescUserFlags, flags | kLobbyFlag);
  tDpOpenAnswer answer;
  fStatus = dpOpen(fDp, &desc, gDpOnOpen, &answer);
  if (fStatus != kDpOk || !mWait([&] { return answer.fDone; }) || !answer.fOk) return false;
  // The id is known only from the answer's description.
  fSessionId = gReadLE16(answer.fDesc.fBytes + kDpDescId);
  fHost = kNoPlayer;
  return true;
}

bool tKavoConnection::mAskSessionList(tDpSessionsAnswer& answer) {
  if (fDp == nullptr) return false;
  tDpSessionDesc filter;
  gWriteLE16(filter.fBytes + kDpDescType, uint16_t(gGetSessionType()));
  fStatus = dpEnumSessions(fDp, &filter, 0, kListMs, gDpOnSession, &answer);
  return fStatus == kDpOk;
}

std::vector<tDpSessionDesc> tKavoConnection::mGetSessionList() {
  tDpSessionsAnswer answer;
  if (!mAskSessionList(answer) || !mWait([&] { return answer.fDone; })) return {};
  return mTakeSessionList(answer);
}

// Call it until it returns true: the first call asks, the later ones pump and look. If the
// question cannot be asked, it also returns true, with an empty list. The answer lives on the heap
// because the library writes into it between calls.
bool tKavoConnection::mPollSessionList(std::vector<tDpSessionDesc>& sessions) {
  if (fSessionsAsked == nullptr) {
    auto answer = std::make_unique<tDpSessionsAnswer>();
    if (!mAskSessionList(*answer)) {
      sessions.clear();
      return true;
    }
    fSessionsAsked = std::move(answer);
  }
  mPump();
  if (!fSessionsAsked->fDone) return false;
  sessions = mTakeSessionList(*fSessionsAsked);
  fSessionsAsked.reset();
  return true;
}

// Keeps the joinable sessions that carry the lobby's mark, except the one already open. The result
// also stays in fSessions, where mJoinSession looks the id up.
std::vector<tDpSessionDesc> tKavoConnection::mTakeSessionList(const tDpSessionsAnswer& answer) {
  fSessions.clear();
  for (const tDpSessionDesc& desc : answer.fSessions) {
    const bool joinable = gDpSessionJoinable(desc);
    const bool ours = (gReadLE32(desc.fBytes + kDpDescUserFlags) & kLobbyFlag) != 0;
    if (joinable && ours && gReadLE16(desc.fBytes + kDpDescId) != fSessionId) fSessions.push_back(desc);
  }
  return fSessions;
}

// Works only with an id from the last session list, whose full description is handed to the
// library.
bool tKavoConnection::mJoinSession(uint16_t sessionId) {
  if (fDp == nullptr) return false;
  const auto it = std::find_if(fSessions.begin(), fSessions.end(), [&](const tDpSessionDesc& desc) {
    return gReadLE16(desc.fBytes + kDpDescId) == sessionId;
  });
  if (it == fSessions.end()) return false;
  tDpOpenAnswer answer;
  fStatus = dpOpen(fDp, &*it, gDpOnOpen, &answer);
  if (fStatus != kDpOk || !mWait([&] { return answer.fDone; })) return false;
  if (!answer.fOk) {
    // The open call itself had succeeded, so the refusal has to be recorded here.
    fStatus = kDpRefused;
    return false;
  }
  fSessionId = sessionId;
  fHost = kNoPlayer;
  mRefreshPlayers();
  return true;
}

// Merges the library's players into the list: known ones are renamed, new ones added, none
// removed. Noting every id also gives mNoteSource the lowest for the host. Without an answer the
// list stays as it is.
void tKavoConnection::mRefreshPlayers() {
  tDpPlayersAnswer answer;
  if (dpEnumPlayers(fDp, 0, gDpOnPlayer, &answer, kListMs) != kDpOk || !mWait([&] { return answer.fDone; })) return;
  for (const tDpListedPlayer& listed : answer.fPlayers) {
    const std::string name = listed.fName.substr(0, kPlayerNameLimit);
    if (tPlayer* known = mFindPlayer(listed.fId))
      known->fName = name;
    else
      fPlayers.push_back(tPlayer{listed.fId, name, 0, 0});
    mNoteSource(listed.fId);
  }
}

bool tKavoConnection::mAskSessionPlayers(uint16_t sessionId, tDpPlayersAnswer& answer) {
  if (fDp == nullptr || sessionId == 0) return false;
  fStatus = dpEnumPlayers(fDp, sessionId, gDpOnPlayer, &answer, kListMs);
  return fStatus == kDpOk;
}

std::vector<tKavoConnection::tPlayer> tKavoConnection::mGetSessionPlayers(uint16_t sessionId) {
  tDpPlayersAnswer answer;
  if (!mAskSessionPlayers(sessionId, answer) || !mWait([&] { return answer.fDone; })) return {};
  return mTakeSessionPlayers(answer);
}

// Works like mPollSessionList, with one question open at a time. If the caller moves from session
// 5 to 7, the answer for 5 is awaited and dropped with false, and the next call asks about 7.
bool tKavoConnection::mPollSessionPlayers(uint16_t sessionId, std::vector<tPlayer>& players) {
  if (fPlayersAsked == nullptr) {
    auto answer = std::make_unique<tDpPlayersAnswer>();
    if (!mAskSessionPlayers(sessionId, *answer)) {
      players.clear();
      return true;
    }
    fPlayersAsked = std::move(answer);
    fPlayersAskedFor = sessionId;
  }
  mPump();
  if (!fPlayersAsked->fDone) return false;
  const bool current = fPlayersAskedFor == sessionId;
  if (current) players = mTakeSessionPlayers(*fPlayersAsked);
  fPlayersAsked.reset();
  return current;
}

std::vector<tKavoConnection::tPlayer> tKavoConnection::mTakeSessionPlayers(const tDpPlayersAnswer& answer) {
  std::vector<tPlayer> players;
  for (const tDpListedPlayer& listed : answer.fPlayers) {
    tDpPlayerCaps caps;
    // Bytes 8 and 9 of the capabilities hold the latency; a player whose capabilities cannot be
    // read gets 0.
    const float latency =
        dpGetPlayerCaps(fDp, listed.fId, &caps, 0) == kDpOk ? float(gReadLE16(caps.fBytes + 8)) : 0.0f;
    players.push_back(tPlayer{listed.fId, listed.fName.substr(0, kPlayerNameLimit), 0, latency});
  }
  return players;
}

// Unlike mClose, this keeps the library object, so another session can be opened or joined
// afterwards.
void tKavoConnection::mCloseSession() {
  if (fDp != nullptr) dpClose(fDp);
  fPlayers.clear();
  fLocal = tPlayer();
  fSessionId = 0;
  fHost = kNoPlayer;
}

// Sets the library's switch and the flag in the session's description together, so the two agree.
void tKavoConnection::mSetJoinLocked(bool lock) {
  if (fDp == nullptr) return;
  fStatus = dpEnableNewPlayers(fDp, lock ? 0 : 1);
  tDpSessionDesc desc;
  size_t size = sizeof desc.fBytes;
  if (dpGetSessionDesc(fDp, &desc, &size) != kDpOk) return;
  uint16_t flags = gReadLE16(desc.fBytes + kDpDescFlags);
  flags = lock ? uint16_t(flags & ~kDpFlagNewPlayers) : uint16_t(flags | kDpFlagNewPlayers);
  gWriteLE16(desc.fBytes + kDpDescFlags, flags);
  fStatus = dpSetSessionDesc(fDp, &desc, 0);
}

// Takes the first white-space separated word with a usable number. "SessionType=12ab" gives 12,
// while "SessionType=x" is passed over and the search goes on. On false, `type` is untouched.
bool gParseSessionType(const uint8_t* bytes, size_t size, uint32_t& type) {
  static constexpr char kKey[] = "SessionType=";
  size_t at = 0;
  while (at < size) {
    while (at < size && std::isspace(bytes[at]) != 0) ++at;
    const size_t start = at;
    while (at < size && std::isspace(bytes[at]) == 0) ++at;
    const std::string word(reinterpret_cast<const char*>(bytes) + start, at - start);
    if (word.size() > kMaxWord || word.compare(0, sizeof kKey - 1, kKey) != 0) continue;
    // "%d": an optional sign and at least one digit; what follows the digits does not count.
    size_t digit = sizeof kKey - 1;
    const bool negative = digit < word.size() && word[digit] == '-';
    if (digit < word.size() && (word[digit] == '-' || word[digit] == '+')) ++digit;
    if (digit >= word.size() || std::isdigit(uint8_t(word[digit])) == 0) continue;
    int64_t value = 0;
    // The bound on value ends the loop before a long row of digits can overflow 64 bits.
    for (; digit < word.size() && std::isdigit(uint8_t(word[digit])) != 0 && value < 0x7FFFFFFF; ++digit)
      value = value * 10 + (word[digit] - '0');
    // A negative number wraps: -5 becomes 4294967291.
    type = uint32_t(negative ? -value : value);
    return true;
  }
  return false;
}

uint32_t gGetSessionType() {
  // 0xFFFFFFFF stands for not yet read. Only a number found in the file is cached, so after a
  // default the file is looked for again at the next call.
  static uint32_t sCached = 0xFFFFFFFF;
  if (sCached != 0xFFFFFFFF) return sCached;
  std::vector<uint8_t> bytes;
  uint32_t type = kDefaultSessionType;
  try {
    // An optional file: looked up quietly, so its absence is no missing data file.
    tFile probe;
    if (!probe.mFindFile(tString("kavo.inf"), true).mIsValid()) return kDefaultSessionType;
    if (!gReadWholeFile("kavo.inf", 1 << 20, bytes)) return kDefaultSessionType;
  } catch (const tJ8EngineErr&) {
    return kDefaultSessionType;  // no file system to look in
  }
  if (!gParseSessionType(bytes.data(), bytes.size(), type)) return kDefaultSessionType;
  return sCached = type;
}
