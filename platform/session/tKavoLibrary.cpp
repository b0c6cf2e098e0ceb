// The session library over ENet: one client host with one peer, the relay. Requests wait in an
// outbox until the connection stands and the injected delay has passed; answers are dispatched
// by the pump that every call runs, which also ends requests whose time is up.
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/session/tDpFeed.h"
#include "platform/session/tDpWire.h"
#include "engine/core/tByteOrder.h"
#include "platform/tKavoLibrary.h"

namespace {

using namespace dpwire;

std::string gIniFile = "dp.ini";
bool gDebugPrint = false;
uint16_t gAppMajor = 206, gAppMinor = 0;

// Bounds one pump, so a steady stream of packets cannot keep a caller inside a library call; the
// rest waits for the next call.
constexpr int kMaxEventsPerPump = 256;
// Checked by dpSend alone; requests and other messages are queued whatever the length of the
// outbox.
constexpr size_t kMaxQueued = 1024;  // messages waiting in the outbox
constexpr uint64_t kConnectMs = 5000;
constexpr uint64_t kOpenMs = 15000;
constexpr uint64_t kShutdownMs = 2000;
constexpr size_t kMaxPacket = 2048;  // far above any message of ours
constexpr size_t kDeltaSize = 120;
constexpr size_t kMaxListedLatencies = 256;
constexpr uint8_t kDeltaServer = 10, kDeltaPlayer = 3;
// Eight raw bytes without a terminator, so it is copied and compared by length, not as a string.
const char kFrozenMagic[8] = {'P', 'L', 'K', 'F', 'R', 'Z', '1', '\n'};

void gDebug(const char* format, ...) {
  if (!gDebugPrint) return;
  va_list args;
  va_start(args, format);
  std::fputs("dp: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
}

bool gEnetReady() {
  // The static makes ENet start once per process and remembers the outcome; a failed start is not
  // tried again.
  static const bool ready = enet_initialize() == 0;
  return ready;
}

// A steady clock does not jump when the system time is set, which deadlines rely on. The unused
// parameter matches dpClockFn.
uint64_t gSteadyMs(void*) {
  return uint64_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

void gTrim(std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  const size_t last = text.find_last_not_of(" \t\r");
  // Text of blanks alone has no first character to find and becomes empty. For " a b " first is 1
  // and last is 3, so three characters stay and the inner blank survives.
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// A session callback's answer: the description, or none (the end, or a failure).
template <class tCallback>
void gAnswer(tCallback callback, const tDesc* desc, void* context) {
  if (callback == nullptr) return;  // the lobby's open: nobody waits on a callback
  int32_t timeout = 0;
  // Lives on the stack, so a callback must copy the description if it needs it after returning.
  tDpSessionDesc out;
  if (desc != nullptr) std::memcpy(out.fBytes, desc->data(), kDpDescSize);
  callback(desc != nullptr ? &out : nullptr, &timeout, 0, context);
}

// A message in the outbox: fDue is the clock time in milliseconds before which it must not leave.
struct tOut {
  uint64_t fDue;
  uint8_t fChannel;
  std::vector<uint8_t> fBytes;
};

// A message for dpReceive. Notices and deltas made here leave both ids at 0, while data from
// players carries the ids the relay sent.
struct tIn {
  dpid_t fFrom = 0, fTo = 0;
  std::vector<uint8_t> fBytes;
};

enum ePendingKind { kServers, kSessions, kPlayers, kCreate, kOpenReq };

// A request awaiting its answer. fKind decides which one of the callbacks is set, and mEnd and
// mDispatch call that one without a null test, so the two must agree. fRequest is the number the
// relay echoes.
struct tPending {
  uint32_t fRequest = 0;
  ePendingKind fKind = kServers;
  uint64_t fSent = 0;
  uint64_t fDeadline = 0;
  void* fContext = nullptr;
  dpEnumServersCallback fServers = nullptr;
  dpEnumSessionsCallback fSessions = nullptr;
  dpEnumPlayersCallback fPlayers = nullptr;
  dpOpenCallback fOpen = nullptr;
  std::string fName;
  bool fCurrent = false;  // a player list of the current session
};

}  // namespace

// Ready-made callback that stores the outcome for a caller who pumps until fDone is set. The
// answer object is reached through the raw context pointer, so it must live until then.
int gDpOnOpen(const tDpSessionDesc* desc, int32_t*, int32_t, void* context) {
  auto* answer = static_cast<tDpOpenAnswer*>(context);
  answer->fDone = true;
  answer->fOk = desc != nullptr;
  if (desc != nullptr) answer->fDesc = *desc;
  return 1;
}

void gDpOnPlayer(dpid_t id, const char* name, int32_t flags, void* context) {
  auto* answer = static_cast<tDpPlayersAnswer*>(context);
  if (id == kDpIdNone) {
    answer->fDone = true;
    return;
  }
  tDpListedPlayer player;
  player.fId = id;
  // Reads at most kDpMaxName bytes, so a name without a terminator cannot run on.
  if (name != nullptr) player.fName.assign(name, strnlen(name, kDpMaxName));
  player.fFlags = flags;
  answer->fPlayers.push_back(std::move(player));
}

int gDpOnSession(const tDpSessionDesc* desc, int32_t*, int32_t, void* context) {
  auto* answer = static_cast<tDpSessionsAnswer*>(context);
  // A null description ends the list, whether the relay finished it, the time ran out or the
  // connection fell.
  if (desc == nullptr)
    answer->fDone = true;
  else
    answer->fSessions.push_back(*desc);
  return 1;
}

bool gDpSessionJoinable(const tDpSessionDesc& desc) {
  const uint16_t flags = gReadLE16(desc.fBytes + kDpDescFlags);
  // Read as signed, so 0xFFFF counts as -1 and not as 65535 players; such a session passes only
  // with the list-empty flag.
  const int16_t players = int16_t(gReadLE16(desc.fBytes + kDpDescPlayers));
  return (flags & kDpFlagNewPlayers) != 0 && (players > 0 || (flags & kDpFlagListEmpty) != 0);
}

// One connection with all its state. A public function typically registers a tPending, queues the
// message carrying its number and pumps; the answer comes back through mDispatch, which finds the
// tPending and runs its callback. Callbacks therefore run inside library calls, possibly before
// the call that made the request returns, and may call the library again. No lock guards any of
// this, so one instance must not be used by two threads at once.
struct tDpInstance {
  ENetHost* fHost = nullptr;
  ENetPeer* fPeer = nullptr;
  bool fConnected = false;
  // Once set it stays set: requests are then refused, and a new instance is needed to connect
  // again.
  bool fLost = false;
  bool fShutdown = false;
  uint64_t fShutdownDeadline = 0;
  uint64_t fConnectDeadline = 0;
  dpClockFn fClock = gSteadyMs;
  void* fClockContext = nullptr;
  tDpNetSim fSim;
  uint32_t fUnreliableCount = 0;
  std::deque<tOut> fOutbox;
  std::deque<tIn> fInbox;
  std::vector<tPending> fPending;
  uint32_t fNextRequest = 1;
  // The current session as the relay last told it.
  bool fInSession = false;
  // True from dpCreate with a frozen file until the relay answers. Meanwhile players may already
  // be created and listed, though fInSession is still false.
  bool fResuming = false;
  bool fResumeFailed = false;
  tDesc fDesc{};
  std::map<dpid_t, tPlayerRecord> fPlayers;
  // The latencies of the players of other sessions, as their last list gave them (bounded).
  std::map<dpid_t, uint16_t> fListedLatency;
  dpid_t fHostId = kDpIdNone;
  std::string fServerName;
  std::string fFreezeFile;
  bool fFreezePending = false;
  int32_t fFreezeResult = kDpOk;
  bool fServerDeltas = false;
  bool fPlayerDeltas = false;
  uint32_t fPingMs = 1000;
  uint64_t fDeltaPingSent = 0;
  uint64_t fNextDeltaPing = 0;

  uint64_t mNow() const { return fClock(fClockContext); }

  // The due time is fixed here, with the delay of the moment: at clock 5000 and a delay of 100 the
  // message may leave at 5100, and a later dpSetNetSim does not move it.
  void mQueue(const tWriter& message, uint8_t channel = kReliable) {
    fOutbox.push_back({mNow() + fSim.fDelayMs, channel, message.mBytes()});
  }

  void mFlush() {
    if (!fConnected || fPeer == nullptr) return;
    const uint64_t now = mNow();
    // Stops at the first message not yet due, even if one behind it is. This keeps the order of
    // the queue when the delay is lowered between two messages.
    while (!fOutbox.empty() && fOutbox.front().fDue <= now) {
      const tOut& out = fOutbox.front();
      // ENet copies the bytes with these flags, so the outbox entry can go right after the send.
      ENetPacket* packet = enet_packet_create(out.fBytes.data(), out.fBytes.size(),
                                              out.fChannel == kReliable ? ENET_PACKET_FLAG_RELIABLE : 0);
      // A successful send passes the packet to ENet, which frees it; after a failure it is still
      // ours to destroy.
      if (enet_peer_send(fPeer, out.fChannel, packet) != 0) enet_packet_destroy(packet);
      fOutbox.pop_front();
    }
    enet_host_flush(fHost);
  }

  // Builds a system message in the inbox: two kind letters, the id at 2, the session id at 4, the
  // local flag at 6, the name from 16 and a final zero. A join of "Ann" takes 16 + 3 + 1 = 20
  // bytes; a notice without a player takes 17.
  void mNotice(const char kind[2], dpid_t id, const tPlayerRecord* player = nullptr) {
    tIn in;
    in.fBytes.assign(16, 0);
    in.fBytes[0] = uint8_t(kind[0]);
    in.fBytes[1] = uint8_t(kind[1]);
    gWriteLE16(&in.fBytes[2], id);
    gWriteLE16(&in.fBytes[4], gReadLE16(fDesc.data() + kDpDescId));
    if (player != nullptr) {
      gWriteLE16(&in.fBytes[6], player->fLocal ? 1 : 0);
      in.fBytes.insert(in.fBytes.end(), player->fName.begin(), player->fName.end());
    }
    in.fBytes.push_back(0);
    fInbox.push_back(std::move(in));
  }

  // Leaves fDesc as it is, so readers must test fInSession before they use the description.
  void mLeaveSession() {
    fInSession = false;
    fPlayers.clear();
    fHostId = kDpIdNone;
  }

  // Every request still waiting gets its end marker; the caller learns of the loss once.
  void mLose() {
    // The flag is set before any callback runs, so a callback that pumps again cannot start a
    // second round, and new requests it makes are refused.
    if (fLost) return;
    fLost = true;
    fConnected = false;
    gDebug("connection to the relay lost");
    // Taken now because the next lines clear both flags, and the closing notice depends on them.
    const bool wasInSession = fInSession || fResuming;
    mLeaveSession();
    fResuming = false;
    fResumeFailed = true;
    fFreezePending = false;
    fOutbox.clear();
    std::vector<tPending> pending;
    // The list is emptied before the callbacks run, since they may reach fPending through further
    // calls.
    pending.swap(fPending);
    for (tPending& request : pending) mEnd(request);
    if (wasInSession) mNotice("d9", 0);
  }

  // Gives the end marker that fits the kind. A failed create looks like the end of a player list:
  // id kDpIdNone and no name.
  static void mEnd(tPending& request) {
    switch (request.fKind) {
      case kServers: request.fServers(nullptr, 0, 0, 0, request.fContext); break;
      case kSessions: gAnswer(request.fSessions, nullptr, request.fContext); break;
      case kPlayers:
      case kCreate: request.fPlayers(kDpIdNone, nullptr, 0, request.fContext); break;
      case kOpenReq: gAnswer(request.fOpen, nullptr, request.fContext); break;
    }
  }

  uint32_t mAdd(tPending request, uint64_t timeoutMs) {
    request.fRequest = fNextRequest++;
    // Number 0 is kept out of use when the counter wraps: it marks the delta pings in kPong and
    // the roster in kPlayerItem, so a real request must not carry it.
    if (fNextRequest == 0) fNextRequest = 1;
    request.fSent = mNow();
    request.fDeadline = request.fSent + timeoutMs;
    fPending.push_back(std::move(request));
    return fPending.back().fRequest;
  }

  // The request answered by `request`, taken out of the list (kept when `keep`).
  bool mTake(uint32_t request, ePendingKind kind, tPending& out, bool keep = false) {
    // The kind must match as well as the number. Otherwise an answer of the wrong type would pick
    // a request whose callback of that type is null.
    for (auto it = fPending.begin(); it != fPending.end(); ++it)
      if (it->fRequest == request && it->fKind == kind) {
        // Handing out a copy lets the caller run the callback after the entry is gone, so changes
        // the callback makes to the list do no harm.
        out = *it;
        if (!keep) fPending.erase(it);
        return true;
      }
    return false;
  }

  // Sends what is due, handles arrivals, then checks the connect deadline, the delta ping and the
  // request deadlines. Arrivals come before deadlines so that an answer already waiting on the
  // socket still wins over a timeout in the same pump.
  void mPump() {
    if (fHost == nullptr) return;
    mFlush();
    ENetEvent event;
    for (int i = 0; i < kMaxEventsPerPump && enet_host_service(fHost, &event, 0) > 0; ++i) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          fConnected = true;
          gDebug("connected to the relay");
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          // ENet has reset the peer by now; without a pointer mFlush stops sending to it.
          fPeer = nullptr;
          // During shutdown a disconnect is the expected end, so it just sets flags and skips the
          // end markers and the notice of mLose.
          if (fShutdown) {
            fConnected = false;
            fLost = true;
          } else {
            mLose();
          }
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          mDispatch(event.packet->data, event.packet->dataLength);
          // mDispatch copies what it keeps, so nothing points into the packet once it is
          // destroyed.
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_NONE: break;
      }
      // Sends at once what the event made possible: the outbox after a connect, or messages that
      // callbacks queued.
      mFlush();
    }
    const uint64_t now = mNow();
    // Covers the first connection alone. Once connected, a silent relay is noticed by ENet's own
    // timeout and arrives as a disconnect event.
    if (!fConnected && !fLost && !fShutdown && now >= fConnectDeadline) mLose();
    if (fServerDeltas && !fLost && now >= fNextDeltaPing) {
      fDeltaPingSent = now;
      fNextDeltaPing = now + fPingMs;
      // Stamp 0 belongs to no request, so the answer is told apart from an answer to
      // dpEnumServers. The round trip is measured from fDeltaPingSent.
      mQueue(tWriter(kPing).mU32(0));
    }
    // Late requests leave the list before any callback runs, as a callback that adds a request
    // would invalidate the iterator. A timeout of 0 gives a deadline equal to the sending time, so
    // such a request ends in the pump of the call that made it.
    std::vector<tPending> late;
    for (auto it = fPending.begin(); it != fPending.end();)
      if (now >= it->fDeadline) {
        late.push_back(*it);
        it = fPending.erase(it);
      } else {
        ++it;
      }
    for (tPending& request : late) mEnd(request);
    mFlush();
  }

  void mUpsert(const tPlayerRecord& player) { fPlayers[player.fId] = player; }

  // Handles one message from the relay. In the outer switch, "break" leads to the
  // malformed-message line at the end, while "return" means handled or ignored on purpose; a new
  // case must keep to this. An empty message reads as operation 0 and falls to the default, as do
  // operations meant for the relay.
  void mDispatch(const uint8_t* bytes, size_t size) {
    tReader in(bytes, size);
    const uint8_t op = in.mU8();
    tPending request;
    switch (op) {
      case kPong: {
        const uint32_t stamp = in.mU32();
        const uint16_t players = in.mU16();
        fServerName = in.mText();
        if (!in.mDone()) break;
        if (mTake(stamp, kServers, request)) {
          // Counted from the request and not from the actual send, so connecting and the injected
          // delay are included. The callback takes 16 bits: 70000 ms is reported as 65535.
          const uint64_t rtt = mNow() - request.fSent;
          request.fServers(fServerName.c_str(), uint16_t(std::min<uint64_t>(rtt, 0xFFFF)), players, 0,
                           request.fContext);
          // One relay is one server, so its single item is followed by the end marker at once.
          request.fServers(nullptr, 0, 0, 0, request.fContext);
        } else if (stamp == 0 && fServerDeltas) {
          mServerDelta(uint16_t(std::min<uint64_t>(mNow() - fDeltaPingSent, 0xFFFF)), players);
        }
        return;
      }
      case kOpened:
      case kResumed: {
        const uint32_t req = in.mU32();
        const int32_t result = int32_t(in.mU32());
        const tDesc desc = in.mDesc();
        if (!in.mDone()) break;
        // A resume has no tPending: dpCreate sends it under number 0, and callers learn the
        // outcome from dpGetSessionDesc.
        if (op == kResumed) {
          fResuming = false;
          fResumeFailed = result != kDpOk;
          if (result == kDpOk) {
            fInSession = true;
            fDesc = desc;
          }
          return;
        }
        // The request may have timed out and been told so; its late answer then changes nothing
        // here.
        if (!mTake(req, kOpenReq, request)) return;
        if (result == kDpOk) {
          // The session is in place before the callback runs, so the callback can already create
          // players. Clearing first drops a roster and host of an earlier session.
          mLeaveSession();
          fInSession = true;
          fDesc = desc;
        }
        gAnswer(request.fOpen, result == kDpOk ? &desc : nullptr, request.fContext);
        return;
      }
      case kSessionItem:
      case kSessionEnd: {
        const uint32_t req = in.mU32();
        const tDesc desc = op == kSessionItem ? in.mDesc() : tDesc{};
        if (!in.mDone()) break;
        // An item leaves the request in the list for those that follow; the end takes it out.
        if (!mTake(req, kSessions, request, op == kSessionItem)) return;
        gAnswer(request.fSessions, op == kSessionItem ? &desc : nullptr, request.fContext);
        return;
      }
      case kPlayerCreated: {
        const uint32_t req = in.mU32();
        const uint16_t id = in.mU16();
        if (!in.mDone()) break;
        if (!mTake(req, kCreate, request)) return;
        // kDpIdNone means the relay refused. No record is made then, and the callback gets the
        // same values as after a timeout.
        if (id != kDpIdNone) {
          tPlayerRecord player;
          player.fId = id;
          player.fLocal = true;
          // The answer carries just the id, so the name comes from what the request saved.
          player.fName = request.fName;
          mUpsert(player);
        }
        request.fPlayers(id, id == kDpIdNone ? nullptr : request.fName.c_str(), id == kDpIdNone ? 0 : 1,
                         request.fContext);
        return;
      }
      case kPlayerItem: {
        const uint32_t req = in.mU32();
        const tPlayerRecord player = in.mPlayer();
        if (!in.mDone()) break;
        // Roster entries fill the player table silently, with neither callback nor notice.
        if (req == 0) {
          if (fInSession) mUpsert(player);
          return;
        }
        if (!mTake(req, kPlayers, request, true)) return;
        // Players of other sessions must stay out of fPlayers, which dpSend and the ownership
        // checks consult; their latency alone is kept, for dpGetPlayerCaps.
        if (request.fCurrent) {
          mUpsert(player);
        } else {
          // The whole table is dropped at 256 entries, even for an id already in it; the latencies
          // return as players are listed again.
          if (fListedLatency.size() >= kMaxListedLatencies) fListedLatency.clear();
          fListedLatency[player.fId] = player.fLatencyMs;
        }
        request.fPlayers(player.fId, player.fName.c_str(), player.fLocal ? 1 : 0, request.fContext);
        return;
      }
      case kPlayerEnd: {
        const uint32_t req = in.mU32();
        if (!in.mDone()) break;
        if (mTake(req, kPlayers, request)) request.fPlayers(kDpIdNone, nullptr, 0, request.fContext);
        return;
      }
      case kData: {
        tIn message;
        message.fFrom = in.mU16();
        message.fTo = in.mU16();
        message.fBytes = in.mBlob(kMaxPayload);
        if (!in.mDone()) break;
        // Data that arrives outside a session, such as after dpClose, is decoded and dropped.
        if (fInSession) fInbox.push_back(std::move(message));
        return;
      }
      case kPlayerJoined:
      case kPlayerChanged: {
        const tPlayerRecord player = in.mPlayer();
        if (!in.mDone()) break;
        if (!fInSession) return;
        mUpsert(player);
        mNotice(op == kPlayerJoined ? "d1" : "d3", player.fId, &player);
        // The delta comes on top of the notice, so a caller with player deltas on gets two
        // messages for a join or a change.
        if (fPlayerDeltas) mPlayerDelta(player.fId, player.fLatencyMs, false);
        return;
      }
      case kPlayerLeft:
      case kHostChanged: {
        const uint16_t id = in.mU16();
        if (!in.mDone()) break;
        if (!fInSession) return;
        if (op == kPlayerLeft) {
          fPlayers.erase(id);
          // With player deltas on, the delta alone tells of the leave (a leave is told once).
          if (fPlayerDeltas)
            mPlayerDelta(id, 0, true);
          else
            mNotice("d2", id);
        } else {
          fHostId = id;
          mNotice("d6", id);
        }
        return;
      }
      case kSessionChanged: {
        const tDesc desc = in.mDesc();
        if (!in.mDone()) break;
        if (!fInSession) return;
        fDesc = desc;
        mNotice("d7", 0);
        return;
      }
      case kFrozen: {
        // Read to step over the request number, which dpFreeze sends as 0; the flag below does the
        // matching.
        in.mU32();
        const uint16_t session = in.mU16();
        const uint64_t token = in.mU64();
        if (!in.mDone()) break;
        // The file is written only while dpFreeze waits for it, so a repeated answer cannot
        // overwrite it.
        if (!fFreezePending) return;
        fFreezePending = false;
        fFreezeResult = mWriteFrozen(session, token);
        return;
      }
      default: break;
    }
    gDebug("dropped a malformed message from the relay (operation %u, %zu bytes)", unsigned(op), size);
  }

  int32_t mWriteFrozen(uint16_t session, uint64_t token) {
    std::FILE* file = std::fopen(fFreezeFile.c_str(), "wb");
    if (file == nullptr) return kDpBadFile;
    // Eight bytes of magic, two of session id and eight of token, low half first. dpCreate reads
    // this same layout, so both must change together.
    uint8_t record[18];
    std::memcpy(record, kFrozenMagic, 8);
    gWriteLE16(record + 8, session);
    gWriteLE32(record + 10, uint32_t(token));
    gWriteLE32(record + 14, uint32_t(token >> 32));
    const bool written = std::fwrite(record, 1, sizeof record, file) == sizeof record;
    // Closing can fail too, when buffered bytes reach the disk, so it counts for the result. It
    // stands first so that the file is closed even after a short write.
    return std::fclose(file) == 0 && written ? kDpOk : kDpBadFile;
  }

  // Object deltas, "d+": kind byte at 16; a server (10): ping u16 at 44, name from 52, players
  // i16 at 118; a player (3): latency i16 at 4, id u16 at 42, and when deleted bit 1 of byte 6
  // and 21 in the u32 at 10.
  static tIn mDelta(uint8_t kind) {
    tIn in;
    in.fBytes.assign(kDeltaSize, 0);
    in.fBytes[0] = 'd';
    in.fBytes[1] = '+';
    in.fBytes[16] = kind;
    return in;
  }

  void mServerDelta(uint16_t pingMs, uint16_t players) {
    tIn in = mDelta(kDeltaServer);
    gWriteLE16(&in.fBytes[44], pingMs);
    // At most 63 bytes from offset 52 reach offset 114, so a zero remains behind the name and the
    // player count at 118 is untouched.
    std::memcpy(&in.fBytes[52], fServerName.c_str(), std::min<size_t>(fServerName.size(), kMaxName));
    gWriteLE16(&in.fBytes[118], players);
    fInbox.push_back(std::move(in));
  }

  void mPlayerDelta(dpid_t id, uint16_t latencyMs, bool deleted) {
    tIn in = mDelta(kDeltaPlayer);
    // The deleted form passes latency 0 here, as the player's record is already erased.
    gWriteLE16(&in.fBytes[4], latencyMs);
    if (deleted) {
      in.fBytes[6] = 2;
      gWriteLE32(&in.fBytes[10], 21);
    }
    gWriteLE16(&in.fBytes[42], id);
    fInbox.push_back(std::move(in));
  }

  const tPlayerRecord* mPlayer(dpid_t id) const {
    auto found = fPlayers.find(id);
    return found == fPlayers.end() ? nullptr : &found->second;
  }

  // False too when no host is known or the host is not in the table, so host-only calls are
  // refused until the relay has named one.
  bool mHostsHere() const {
    const tPlayerRecord* host = mPlayer(fHostId);
    return host != nullptr && host->fLocal;
  }
};

void dpini_SetFile(const char* path) { gIniFile = path == nullptr ? "dp.ini" : path; }

void dp_enableDebugPrint(int on) { gDebugPrint = on != 0; }

void dpSetAppVersion(uint16_t major, uint16_t minor) {
  gAppMajor = major;
  gAppMinor = minor;
}

int32_t dpReadConfig(tDpConfig& out, const char* path) {
  // Starting from the defaults makes a missing file, a missing key or a refused value harmless:
  // each leaves its default standing.
  out = tDpConfig();
  std::FILE* file = std::fopen(path != nullptr ? path : gIniFile.c_str(), "rb");
  if (file == nullptr) return kDpOk;
  char line[256];
  int32_t result = kDpOk;
  // Reads at most 256 pieces of up to 255 characters; a longer line comes in several pieces, each
  // parsed as a line of its own.
  for (int count = 0; count < 256 && std::fgets(line, sizeof line, file) != nullptr; ++count) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t eq = text.find('=');
    if (text.empty() || text[0] == ';' || text[0] == '#' || text[0] == '[' || eq == std::string::npos) continue;
    std::string key = text.substr(0, eq), value = text.substr(eq + 1);
    gTrim(key);
    gTrim(value);
    char* end = nullptr;
    const unsigned long number = std::strtoul(value.c_str(), &end, 10);
    // The whole value must be digits that strtoul accepts: "20ms" stops at the m and is refused.
    // "-1" parses but wraps to a huge number, which the range tests below reject.
    const bool isNumber = !value.empty() && end != nullptr && *end == 0;
    // The strict comparison leaves room for the terminator, which is copied along.
    if (key == "RelayAddress" && !value.empty() && value.size() < sizeof out.fAddress) {
      std::memcpy(out.fAddress, value.c_str(), value.size() + 1);
    } else if (key == "ServerName" && gNameValid(value)) {
      std::memcpy(out.fServerName, value.c_str(), value.size() + 1);
    } else if (key == "RelayPort" && isNumber && number <= 0xFFFF) {
      out.fPort = uint16_t(number);
    } else if (key == "DelayMs" && isNumber && number <= 10000) {
      out.fSim.fDelayMs = uint32_t(number);
    } else if (key == "LossEveryNth" && isNumber && number <= 1000000) {
      out.fSim.fLossEveryNth = uint32_t(number);
    } else if (key == "PingMs" && isNumber && number >= 50 && number <= 60000) {
      out.fPingMs = uint32_t(number);
    } else {
      // Reached by unknown keys and also by known keys whose value failed its test.
      gDebug("dp.ini: ignored the line \"%s\"", text.c_str());
      result = kDpOk;
    }
  }
  std::fclose(file);
  return result;
}

int32_t dpEnumTransports(const char*, dpEnumTransportsCallback callback, void* context) {
  if (callback == nullptr) return kDpBadParam;
  tDpTransport transport;
  // Six bytes: the word and its terminator. The callback runs before this function returns and
  // gets pointers to locals, so it must copy what it keeps.
  std::memcpy(transport.fBytes, "relay", 6);
  tDpTransportInfo info;
  dpGetTransportInfo(&transport, &info);
  callback(&transport, &info, context);
  return kDpOk;
}

int32_t dpGetTransportInfo(const tDpTransport* transport, tDpTransportInfo* info) {
  if (transport == nullptr || info == nullptr) return kDpBadParam;
  *info = tDpTransportInfo();
  static const char kName[] = "Internet (relay)";
  std::memcpy(info->fBytes + 12, kName, sizeof kName);
  return kDpOk;
}

// Starts a connection without waiting for it: success means that the attempt is under way, and
// later pumps complete it or give up after kConnectMs. The frozen file and the address are checked
// before anything is allocated, so those failures need no cleanup.
int32_t dpCreate(dp_t* out, const tDpTransport*, const tDpCommParams*, const char* frozenFile) {
  if (out == nullptr) return kDpBadParam;
  *out = nullptr;
  if (!gEnetReady()) return kDpNoResponse;
  tDpConfig config;
  dpReadConfig(config);
  uint16_t session = 0;
  uint64_t token = 0;
  if (frozenFile != nullptr) {
    std::FILE* file = std::fopen(frozenFile, "rb");
    if (file == nullptr) return kDpBadFile;
    // One byte more than a valid record, so a longer file shows as 19 bytes read and is refused
    // like a short one.
    uint8_t record[19];
    const size_t got = std::fread(record, 1, sizeof record, file);
    std::fclose(file);
    if (got != 18 || std::memcmp(record, kFrozenMagic, 8) != 0) return kDpBadFile;
    session = gReadLE16(record + 8);
    token = uint64_t(gReadLE32(record + 10)) | uint64_t(gReadLE32(record + 14)) << 32;
  }
  ENetAddress address;
  // A numeric address is tried first and needs no name lookup; the lookup of a host name can block
  // the caller.
  if (enet_address_set_host_ip(&address, config.fAddress) != 0 && enet_address_set_host(&address, config.fAddress) != 0)
    return kDpBadFile;
  address.port = config.fPort;
  auto* dp = new tDpInstance;
  // No address of its own makes this a client host: one peer, two channels for reliable and
  // unreliable traffic, no bandwidth limits.
  dp->fHost = enet_host_create(nullptr, 1, 2, 0, 0);
  if (dp->fHost != nullptr) {
    dp->fHost->maximumPacketSize = kMaxPacket;
    dp->fPeer = enet_host_connect(dp->fHost, &address, 2, 0);
  }
  // Covers both failures, no host and no peer; the host goes before the instance that points to
  // it.
  if (dp->fPeer == nullptr) {
    if (dp->fHost != nullptr) enet_host_destroy(dp->fHost);
    delete dp;
    return kDpNoResponse;
  }
  // With 0 ENet keeps its default limit; the other two values are the least and the greatest time
  // in milliseconds that unanswered reliable data is tolerated before the peer counts as gone.
  enet_peer_timeout(dp->fPeer, 0, 2000, 5000);
  enet_peer_ping_interval(dp->fPeer, config.fPingMs);
  dp->fSim = config.fSim;
  dp->fPingMs = config.fPingMs;
  dp->fConnectDeadline = dp->mNow() + kConnectMs;
  if (frozenFile != nullptr) {
    dp->fResuming = true;
    // First in the outbox, so it reaches the relay ahead of any player requests made while
    // fResuming is set.
    dp->mQueue(tWriter(kResume).mU32(0).mU16(session).mU64(token));
  }
  *out = dp;
  return kDpOk;
}

// Ends at once without waiting for delivery: messages still in the outbox are discarded, and
// waiting requests get no callback. The handle is invalid afterwards.
int32_t dpDestroy(dp_t dp, int) {
  if (dp == nullptr) return kDpBadParam;
  if (dp->fPeer != nullptr && dp->fConnected) {
    enet_peer_disconnect_now(dp->fPeer, 0);
    enet_host_flush(dp->fHost);
  }
  enet_host_destroy(dp->fHost);
  delete dp;
  return kDpOk;
}

// Meant to be called again until it stops returning kDpBusy. The first call starts the disconnect
// and sets the deadline, later ones just pump. It frees nothing; dpDestroy does that.
int32_t dpShutdown(dp_t dp, long, long, int) {
  if (dp == nullptr) return kDpBadParam;
  if (!dp->fShutdown) {
    dp->fShutdown = true;
    dp->fShutdownDeadline = dp->mNow() + kShutdownMs;
    if (dp->fPeer != nullptr && dp->fConnected) {
      dp->mFlush();
      // Lets ENet deliver what it already holds before it disconnects, which is why the due
      // messages are flushed into it first.
      enet_peer_disconnect_later(dp->fPeer, 0);
    } else {
      // Without a connection there is no farewell to wait for, so the test below succeeds in this
      // same call.
      dp->fPeer = nullptr;
    }
  }
  dp->mPump();
  if (dp->fPeer == nullptr || dp->mNow() >= dp->fShutdownDeadline) return kDpOk;
  return kDpBusy;
}

void dpSetNetSim(dp_t dp, const tDpNetSim& sim) {
  if (dp != nullptr) dp->fSim = sim;
}

void dpSetClock(dp_t dp, dpClockFn clock, void* context) {
  if (dp == nullptr) return;
  dp->fClock = clock != nullptr ? clock : gSteadyMs;
  dp->fClockContext = context;
  // What waits was timed on the old clock.
  const uint64_t now = dp->mNow();
  dp->fConnectDeadline = now + kConnectMs;
  for (tOut& out : dp->fOutbox) out.fDue = now;
  // Each request gets its full timeout anew: one sent at 1000 with deadline 6000 has 5000 ms, so
  // on a new clock reading 50 it ends at 5050.
  for (tPending& request : dp->fPending) request.fDeadline = now + (request.fDeadline - request.fSent);
}

// Sets both ENet's own keep-alive pings and the spacing of server deltas; a delta ping already
// scheduled keeps its time.
int32_t dpSetPingIntervals(dp_t dp, int32_t pingMs, int32_t) {
  if (dp == nullptr || pingMs <= 0) return kDpBadParam;
  if (dp->fPeer != nullptr) enet_peer_ping_interval(dp->fPeer, uint32_t(pingMs));
  dp->fPingMs = uint32_t(pingMs);
  return kDpOk;
}

int32_t dpRequestObjectDeltas(dp_t dp, int on, const uint8_t* key, size_t keySize) {
  if (dp == nullptr || key == nullptr || keySize == 0) return kDpBadParam;
  // The first key byte alone selects the kind of object. Any other kind is accepted and changes
  // nothing.
  if (key[0] == kDeltaServer) {
    dp->fServerDeltas = on != 0;
    // Due now, so the pump below queues the first ping at once instead of after a full interval.
    dp->fNextDeltaPing = dp->mNow();
  } else if (key[0] == kDeltaPlayer) {
    dp->fPlayerDeltas = on != 0;
  }
  dp->mPump();
  return kDpOk;
}

int32_t dpEnumServers(dp_t dp, long timeoutMs, dpEnumServersCallback callback, void* context) {
  if (dp == nullptr || callback == nullptr || timeoutMs < 0) return kDpBadParam;
  if (dp->fLost) return kDpNotConnected;
  tPending request;
  request.fKind = kServers;
  request.fServers = callback;
  request.fContext = context;
  // Registered before the ping is built because the request number is its stamp. The timeout runs
  // from here, so it must also cover a connection still being made.
  const uint32_t stamp = dp->mAdd(request, uint64_t(timeoutMs));
  dp->mQueue(tWriter(kPing).mU32(stamp));
  dp->mPump();
  return kDpOk;
}

int32_t dpSetGameServer(dp_t dp, const char* name) {
  if (dp == nullptr) return kDpBadParam;
  // Selects nothing, since there is one relay: it passes without a name, before any server name is
  // known, or when the names match.
  return name == nullptr || dp->fServerName.empty() || dp->fServerName == name ? kDpOk : kDpNoSuchSession;
}

int32_t dpEnumSessions(dp_t dp, const tDpSessionDesc* filter, int32_t, long timeoutMs, dpEnumSessionsCallback callback,
                       void* context) {
  if (dp == nullptr || callback == nullptr || timeoutMs < 0) return kDpBadParam;
  if (dp->fLost) return kDpNotConnected;
  tPending request;
  request.fKind = kSessions;
  request.fSessions = callback;
  request.fContext = context;
  const uint32_t req = dp->mAdd(request, uint64_t(timeoutMs));
  // Just the type is taken from the filter; without a filter 0 is sent.
  dp->mQueue(tWriter(kEnumSessions).mU32(req).mU16(filter != nullptr ? gReadLE16(filter->fBytes + kDpDescType) : 0));
  dp->mPump();
  return kDpOk;
}

int32_t dpOpen(dp_t dp, const tDpSessionDesc* desc, dpOpenCallback callback, void* context) {
  if (dp == nullptr) return kDpBadParam;
  // Without a description: the server's own lobby, where players meet between games.
  if (desc == nullptr && callback != nullptr) return kDpBadParam;
  if (desc != nullptr && callback == nullptr) return kDpBadParam;
  tDesc bytes{};
  if (desc != nullptr)
    std::memcpy(bytes.data(), desc->fBytes, kDpDescSize);
  else
    gWriteLE16(bytes.data() + kDpDescId, kLobbySessionId);
  if (!gDescNameEnds(bytes)) return kDpBadParam;
  if (dp->fLost) return kDpNotConnected;
  // The close is queued ahead of the open, so the relay handles them in that order. Its pump can
  // also run callbacks before the open is registered.
  if (dp->fInSession) dpClose(dp);
  tPending request;
  request.fKind = kOpenReq;
  request.fOpen = callback;
  request.fContext = context;
  const uint32_t req = dp->mAdd(request, kOpenMs);
  dp->mQueue(tWriter(kOpen).mU32(req).mDesc(bytes));
  dp->mPump();
  return kDpOk;
}

int32_t dpClose(dp_t dp) {
  if (dp == nullptr) return kDpBadParam;
  if (!dp->fInSession) return kDpNotOpen;
  dp->mQueue(tWriter(kClose));
  // Left here at once, without an answer from the relay; session traffic still on its way is then
  // ignored by mDispatch.
  dp->mLeaveSession();
  dp->mPump();
  return kDpOk;
}

int32_t dpDeclareLobby(dp_t dp, int) { return dp == nullptr ? kDpBadParam : kDpOk; }

int32_t dpGetSessionDesc(dp_t dp, tDpSessionDesc* desc, size_t* size) {
  if (dp == nullptr || desc == nullptr || size == nullptr) return kDpBadParam;
  dp->mPump();
  // The outcome of a resume is still open, so a caller should ask again later. Afterwards the call
  // either succeeds or reports that no session is open.
  if (dp->fResuming) return kDpEmpty;
  if (!dp->fInSession) return dp->fLost ? kDpNotConnected : kDpNotOpen;
  // Nothing is copied into a short buffer; *size then tells how much is needed.
  if (*size < kDpDescSize) {
    *size = kDpDescSize;
    return kDpBufferTooSmall;
  }
  std::memcpy(desc->fBytes, dp->fDesc.data(), kDpDescSize);
  *size = kDpDescSize;
  return kDpOk;
}

int32_t dpSetSessionDesc(dp_t dp, const tDpSessionDesc* desc, int) {
  if (dp == nullptr || desc == nullptr) return kDpBadParam;
  if (!dp->fInSession) return kDpNotOpen;
  if (!dp->mHostsHere()) return kDpNotOwner;
  tDesc bytes;
  std::memcpy(bytes.data(), desc->fBytes, kDpDescSize);
  if (!gDescNameEnds(bytes)) return kDpBadParam;
  // What this instance reads back at once is what it wrote; the relay's fields stay its own.
  tDesc local = dp->fDesc;
  // Copies three ranges around the fields left to the relay: all before the id, the two bytes of
  // the player limit, and everything from the flags on. A field added to the layout must be placed
  // on one side of this split.
  std::memcpy(local.data(), bytes.data(), kDpDescId);
  std::memcpy(local.data() + kDpDescMaxPlayers, bytes.data() + kDpDescMaxPlayers, 2);
  std::memcpy(local.data() + kDpDescFlags, bytes.data() + kDpDescFlags, kDpDescSize - kDpDescFlags);
  dp->fDesc = local;
  dp->mQueue(tWriter(kSetSessionDesc).mDesc(bytes));
  dp->mPump();
  return kDpOk;
}

int32_t dpGetSessionId(dp_t dp, const tDpSessionDesc* desc, uint8_t* id, size_t* size) {
  if (dp == nullptr || desc == nullptr || id == nullptr || size == nullptr) return kDpBadParam;
  // Works on the given description alone, without asking the relay; the id is its two bytes as
  // they stand there.
  if (*size < 2) {
    *size = 2;
    return kDpBufferTooSmall;
  }
  std::memcpy(id, desc->fBytes + kDpDescId, 2);
  *size = 2;
  return kDpOk;
}

int32_t dpEnableNewPlayers(dp_t dp, int on) {
  if (dp == nullptr) return kDpBadParam;
  if (!dp->fInSession) return kDpNotOpen;
  if (!dp->mHostsHere()) return kDpNotOwner;
  // The local description is not touched here, so dpGetSessionDesc does not show the new setting
  // because of this call.
  dp->mQueue(tWriter(kEnableNewPlayers).mU8(on != 0 ? 1 : 0));
  dp->mPump();
  return kDpOk;
}

int32_t dpGetCurrentHostId(dp_t dp, dpid_t* id) {
  if (dp == nullptr || id == nullptr) return kDpBadParam;
  dp->mPump();
  *id = dp->fHostId;
  // Checked after *id is written, so outside a session the caller still receives kDpIdNone.
  if (!dp->fInSession) return kDpNotOpen;
  return dp->fHostId == kDpIdNone ? kDpNoSuchPlayer : kDpOk;
}

int32_t dpCreatePlayer(dp_t dp, dpEnumPlayersCallback callback, void* context, const char* name) {
  // The name check here also ensures that mText has nothing to cut, so the name saved for the
  // answer equals the one sent.
  if (dp == nullptr || callback == nullptr || name == nullptr || !gNameValid(name)) return kDpBadParam;
  if (dp->fLost) return kDpNotConnected;
  if (!dp->fInSession && !dp->fResuming) return kDpNotOpen;
  tPending request;
  request.fKind = kCreate;
  request.fPlayers = callback;
  request.fContext = context;
  request.fName = name;
  const uint32_t req = dp->mAdd(request, kOpenMs);
  dp->mQueue(tWriter(kCreatePlayer).mU32(req).mText(name));
  dp->mPump();
  return kDpOk;
}

int32_t dpDestroyPlayer(dp_t dp, dpid_t id) {
  if (dp == nullptr) return kDpBadParam;
  const tPlayerRecord* player = dp->mPlayer(id);
  if (player == nullptr) return kDpEmpty;
  if (!player->fLocal) return kDpNotOwner;
  // Gone from the table at once, so the id cannot be used to send while the relay still handles
  // the message. The player pointer dangles from here on.
  dp->fPlayers.erase(id);
  dp->mQueue(tWriter(kDestroyPlayer).mU16(id));
  dp->mPump();
  return kDpOk;
}

int32_t dpEnumPlayers(dp_t dp, uint16_t sessionId, dpEnumPlayersCallback callback, void* context, long timeoutMs) {
  if (dp == nullptr || callback == nullptr || timeoutMs < 0) return kDpBadParam;
  if (dp->fLost) return kDpNotConnected;
  if (sessionId == 0 && !dp->fInSession && !dp->fResuming) return kDpNotOpen;
  tPending request;
  request.fKind = kPlayers;
  request.fPlayers = callback;
  request.fContext = context;
  // Id 0 stands for the current session, and naming that session's own id counts as well. This
  // decides in mDispatch whether the listed players update the table or just the latency list.
  request.fCurrent = sessionId == 0 || (dp->fInSession && sessionId == gReadLE16(dp->fDesc.data() + kDpDescId));
  const uint32_t req = dp->mAdd(request, uint64_t(timeoutMs));
  dp->mQueue(tWriter(kEnumPlayers).mU32(req).mU16(sessionId));
  dp->mPump();
  return kDpOk;
}

int32_t dpGetPlayerName(dp_t dp, dpid_t id, char* name, size_t size) {
  if (dp == nullptr || name == nullptr || size == 0) return kDpBadParam;
  const tPlayerRecord* player = dp->mPlayer(id);
  if (player == nullptr) return kDpNoSuchPlayer;
  // The terminator counts: a name of 5 bytes needs a buffer of 6. The needed size is not reported
  // back.
  if (player->fName.size() + 1 > size) return kDpBufferTooSmall;
  std::memcpy(name, player->fName.c_str(), player->fName.size() + 1);
  return kDpOk;
}

int32_t dpSetPlayerName(dp_t dp, dpid_t id, const char* name) {
  if (dp == nullptr || name == nullptr || !gNameValid(name)) return kDpBadParam;
  auto found = dp->fPlayers.find(id);
  if (found == dp->fPlayers.end()) return kDpNoSuchPlayer;
  if (!found->second.fLocal) return kDpNotOwner;
  // Changed here before the relay hears of it, so dpGetPlayerName gives the new name at once.
  found->second.fName = name;
  dp->mQueue(tWriter(kSetPlayerName).mU16(id).mText(name));
  dp->mPump();
  return kDpOk;
}

int32_t dpGetPlayerData(dp_t dp, dpid_t id, int key, void* bytes, size_t* size) {
  if (dp == nullptr || size == nullptr || key < 0 || size_t(key) >= kMaxDataKeys) return kDpBadParam;
  const tPlayerRecord* player = dp->mPlayer(id);
  if (player == nullptr) return kDpNoSuchPlayer;
  const std::string& data = player->fData[size_t(key)];
  // A null buffer is a question for the size, answered through *size even when the data is empty.
  if (bytes == nullptr || *size < data.size()) {
    *size = data.size();
    return kDpBufferTooSmall;
  }
  if (!data.empty()) std::memcpy(bytes, data.data(), data.size());
  *size = data.size();
  return kDpOk;
}

int32_t dpSetPlayerData(dp_t dp, dpid_t id, int key, const void* bytes, size_t size) {
  if (dp == nullptr || key < 0 || size_t(key) >= kMaxDataKeys || size > kMaxDataBytes ||
      (bytes == nullptr && size != 0))
    return kDpBadParam;
  auto found = dp->fPlayers.find(id);
  if (found == dp->fPlayers.end()) return kDpNoSuchPlayer;
  if (!found->second.fLocal) return kDpNotOwner;
  const auto* data = static_cast<const uint8_t*>(bytes);
  // Size 0 empties the key, and empty keys are left out when a player record is written.
  found->second.fData[size_t(key)].assign(data, data + size);
  dp->mQueue(tWriter(kSetPlayerData).mU16(id).mU8(uint8_t(key)).mBlob(data, size));
  dp->mPump();
  return kDpOk;
}

int32_t dpGetPlayerCaps(dp_t dp, dpid_t id, tDpPlayerCaps* caps, int) {
  if (dp == nullptr || caps == nullptr) return kDpBadParam;
  const tPlayerRecord* player = dp->mPlayer(id);
  if (player == nullptr) {
    // Not in this session, but perhaps in the last list of another one; there the latency is known
    // and the local byte stays 0.
    const auto listed = dp->fListedLatency.find(id);
    if (listed == dp->fListedLatency.end()) return kDpNoSuchPlayer;
    *caps = tDpPlayerCaps();
    gWriteLE32(caps->fBytes, sizeof caps->fBytes);
    gWriteLE16(caps->fBytes + 8, listed->second);
    return kDpOk;
  }
  *caps = tDpPlayerCaps();
  gWriteLE32(caps->fBytes, sizeof caps->fBytes);
  caps->fBytes[4] = player->fLocal ? 1 : 0;
  gWriteLE16(caps->fBytes + 8, player->fLatencyMs);
  return kDpOk;
}

int32_t dpGetAppVersion(dp_t dp, tDpAppVersion* version) {
  if (dp == nullptr || version == nullptr) return kDpBadParam;
  *version = tDpAppVersion();
  gWriteLE32(version->fBytes, sizeof version->fBytes);
  // Nine bytes: eight letters and the terminator.
  std::memcpy(version->fBytes + 4, "Pairlock", 9);
  gWriteLE16(version->fBytes + 25, gAppMajor);
  gWriteLE16(version->fBytes + 27, gAppMinor);
  return kDpOk;
}

int32_t dpSend(dp_t dp, dpid_t from, dpid_t to, int flags, const void* bytes, size_t size) {
  if (dp == nullptr || (bytes == nullptr && size != 0) || size > kDpMaxMessage) return kDpBadParam;
  // Pumped before the checks, so they see the latest roster and connection state; callbacks may
  // run here.
  dp->mPump();
  if (dp->fLost) return kDpNotConnected;
  if (!dp->fInSession) return kDpNotOpen;
  const tPlayerRecord* source = dp->mPlayer(from);
  if (source == nullptr || !source->fLocal) return kDpNotOwner;
  if (to != kDpIdAll && dp->mPlayer(to) == nullptr) return kDpNoSuchPlayer;
  // A table of fewer than two holds nobody but the sender, so a broadcast would reach no one.
  if (to == kDpIdAll && dp->fPlayers.size() < 2) return kDpNotNeeded;
  const bool reliable = (flags & 1) != 0;
  // A full outbox is reported for reliable messages, which the caller may try again, while an
  // unreliable one counts as lost on the way and returns kDpOk.
  if (dp->fOutbox.size() >= kMaxQueued) return reliable ? kDpFull : kDpOk;
  // Reliable messages neither get lost nor move the counter. With a setting of 4, the fourth and
  // eighth unreliable ones vanish, and the caller is told kDpOk as with a real loss.
  if (!reliable && dp->fSim.fLossEveryNth != 0 && ++dp->fUnreliableCount % dp->fSim.fLossEveryNth == 0) return kDpOk;
  dp->mQueue(tWriter(kSend).mU16(from).mU16(to).mBlob(static_cast<const uint8_t*>(bytes), size),
             reliable ? kReliable : kUnreliable);
  // A flush rather than a pump: it sends but handles no arrivals, so no callback runs after the
  // message is queued.
  dp->mFlush();
  return kDpOk;
}

int32_t dpReceive(dp_t dp, dpid_t* from, dpid_t* to, int, void* buffer, size_t* size) {
  if (dp == nullptr || from == nullptr || to == nullptr || size == nullptr) return kDpBadParam;
  dp->mPump();
  if (dp->fInbox.empty()) return kDpEmpty;
  tIn& in = dp->fInbox.front();
  // A size query leaves the message at the front of the queue, so the next call with a buffer gets
  // it.
  if (buffer == nullptr) {
    *size = in.fBytes.size();
    return kDpBufferTooSmall;
  }
  // Too large for the caller's buffer: dropped, so no sender can stop this queue.
  if (*size < in.fBytes.size()) {
    gDebug("dropped a message of %zu bytes for a buffer of %zu", in.fBytes.size(), *size);
    *size = in.fBytes.size();
    dp->fInbox.pop_front();
    return kDpBufferTooSmall;
  }
  if (!in.fBytes.empty()) std::memcpy(buffer, in.fBytes.data(), in.fBytes.size());
  *size = in.fBytes.size();
  *from = in.fFrom;
  *to = in.fTo;
  dp->fInbox.pop_front();
  return kDpOk;
}

int32_t dpFeedForTests(dp_t dp, const uint8_t* bytes, size_t size) {
  if (dp == nullptr || (bytes == nullptr && size != 0)) return kDpBadParam;
  // Goes straight to the decoder, past socket and pump, so callbacks and inbox entries appear just
  // as for a received packet.
  dp->mDispatch(bytes, size);
  return kDpOk;
}

int32_t dpFreeze(dp_t dp, const char* frozenFile) {
  if (dp == nullptr || frozenFile == nullptr) return kDpBadParam;
  if (!dp->fInSession) return kDpNotOpen;
  dp->fFreezeFile = frozenFile;
  // Set before the pump, since the answer is ignored without it. The file is written later, when
  // the relay's token arrives, so the caller goes on with dpReadyToFreeze.
  dp->fFreezePending = true;
  dp->fFreezeResult = kDpOk;
  dp->mQueue(tWriter(kFreeze).mU32(0));
  dp->mPump();
  return kDpOk;
}

int32_t dpReadyToFreeze(dp_t dp) {
  if (dp == nullptr) return kDpBadParam;
  dp->mPump();
  if (dp->fFreezePending || !dp->fOutbox.empty()) return kDpBusy;
  // An empty outbox just means that ENet has the messages. This also waits until reliable data is
  // acknowledged and no command is left to send, so that exiting after the freeze does not lose
  // them.
  if (dp->fPeer != nullptr && dp->fConnected &&
      (dp->fPeer->reliableDataInTransit > 0 || !enet_list_empty(&dp->fPeer->outgoingCommands)))
    return kDpBusy;
  return dp->fFreezeResult;
}
