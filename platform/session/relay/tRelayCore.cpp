/*
 * Keeps the relay's peers, sessions and players in memory and answers one message at a time
 * through the sink. mHandle checks peer and channel, then hands the operation to its case or
 * handler, which reads the whole message before it changes any state. A peer must be connected
 * first, is in at most one session, and owns players there by its peer number. A freeze only gives
 * the peer a token; its disconnection then holds its players until a resume brings that token or
 * mExpire removes them. The caller must therefore give mHandle, mDisconnect and mExpire the same
 * clock.
 */
#include "platform/session/relay/tRelayCore.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/core/tByteOrder.h"
#include "platform/tKavoLibrary.h"

using namespace dpwire;

namespace {

// Reads up to the first zero byte, so a descriptor from a message must pass gDescNameEnds first.
std::string gDescName(const tDesc& desc) { return reinterpret_cast<const char*>(desc.data() + kDpDescName); }

}  // namespace

// The sink must be callable, because mSend calls it without a test; the log may be empty, which
// mDrop checks.
tRelayCore::tRelayCore(std::string serverName, tSink sink, tLog log, tRelayLimits limits)
    : fName(std::move(serverName)), fSink(std::move(sink)), fLog(std::move(log)), fLimits(limits) {}

uint64_t tRelayCore::mNewToken() {
  // Each token straight from the system's entropy: a generator's output would let the holder of
  // one token work out the next, and take another machine's frozen players.
  std::random_device device;
  // Two 32-bit draws make the upper and lower halves.
  const uint64_t token = uint64_t(device()) << 32 | device();
  // Zero stands for "not frozen" in a peer's state and is refused by mResume, so it is never given
  // out.
  return token == 0 ? 1 : token;
}

// Counts the lobby's players and the frozen ones as well; the answer to a ping carries this
// number.
size_t tRelayCore::mPlayerCount() const {
  size_t count = 0;
  for (const auto& [id, session] : fSessions) count += session.fPlayers.size();
  return count;
}

// False when the table is full, and the peer's messages are then dropped as unknown. A number
// already connected must be disconnected first: the fresh state replaces the old one without
// taking the peer out of its session.
bool tRelayCore::mConnect(tPeer peer) {
  if (fPeers.size() >= fLimits.fMaxPeers) return false;
  fPeers[peer] = tPeerState();
  return true;
}

void tRelayCore::mDisconnect(tPeer peer, uint64_t nowMs) {
  auto found = fPeers.find(peer);
  if (found == fPeers.end()) return;
  // Must come before the erase, since mLeave finds the session and the token in the peer's state.
  // A token means the players are kept frozen; without one they are removed.
  mLeave(peer, found->second.fFreezeToken != 0, nowMs);
  fPeers.erase(peer);
}

// Gives false in every case, so that a handler can log, count and fail in one return.
bool tRelayCore::mDrop(tPeer peer, const char* why) {
  ++fDropped;
  if (fLog) fLog("relay: dropped a message from peer " + std::to_string(peer) + ": " + why);
  return false;
}

void tRelayCore::mSend(tPeer peer, const tWriter& message, uint8_t channel) { fSink(peer, channel, message.mBytes()); }

// The excepted peer counts only when exceptAny is set; with false the message goes to everyone in
// the session.
void tRelayCore::mTell(const tSession& session, const tWriter& message, tPeer except, bool exceptAny) {
  for (tPeer peer : session.fPeers)
    if (!exceptAny || peer != except) mSend(peer, message);
}

// Null when the peer is unknown, in no session, or its session is gone. The pointer leads into
// fSessions and is dead once that session is erased.
tRelayCore::tSession* tRelayCore::mSessionOf(tPeer peer) {
  auto state = fPeers.find(peer);
  if (state == fPeers.end() || state->second.fSession == 0) return nullptr;
  auto found = fSessions.find(state->second.fSession);
  return found == fSessions.end() ? nullptr : &found->second;
}

// The record depends on who looks: a player is local only to the peer that owns it, and a frozen
// one is local to nobody.
tPlayerRecord tRelayCore::mRecordFor(const tPlayer& player, tPeer viewer) const {
  tPlayerRecord record = player.fRecord;
  record.fLocal = !player.fFrozen && player.fOwner == viewer;
  if (fRtt) {
    const uint32_t rtt = (player.fFrozen ? 0 : fRtt(player.fOwner)) + fRtt(viewer);
    // Half of both round trips is the one-way time through the relay: 40 ms for the owner and 60
    // ms for the viewer give 50. The cap keeps a huge value from wrapping in 16 bits.
    record.fLatencyMs = uint16_t(std::min<uint32_t>(rtt / 2, 0xFFFF));
  }
  return record;
}

// The player count and the new-players flag are derived, so this must run after a change to the
// players or to fNewPlayers. With a maximum of 4, the fourth player clears the flag, and it
// returns when one leaves if fNewPlayers is still on.
void tRelayCore::mRefreshDesc(tSession& session) {
  uint8_t* desc = session.fDesc.data();
  const size_t max = gReadLE16(desc + kDpDescMaxPlayers);
  gWriteLE16(desc + kDpDescPlayers, uint32_t(session.fPlayers.size()));
  uint16_t flags = gReadLE16(desc + kDpDescFlags) & ~kDpFlagNewPlayers;
  if (session.fNewPlayers && session.fPlayers.size() < max) flags |= kDpFlagNewPlayers;
  gWriteLE16(desc + kDpDescFlags, flags);
}

// The host is a peer, but clients are told a player: the first in fPlayers that the host peer
// owns, frozen or not. A host without players gives kDpIdNone. Callers compare the value before
// and after a change to decide whether to send kHostChanged.
uint16_t tRelayCore::mHostId(const tSession& session) const {
  if (!session.fHasHost) return kDpIdNone;
  for (const auto& [id, player] : session.fPlayers)
    if (player.fOwner == session.fHostPeer) return id;
  return kDpIdNone;
}

// Prefers the owner of the first player that is not frozen, then the peer that has been in the
// session longest. With neither, the session has no host until mOpen elects one. Telling the peers
// is left to the caller.
void tRelayCore::mElectHost(tSession& session) {
  session.fHasHost = false;
  for (const auto& [id, player] : session.fPlayers)
    if (!player.fFrozen) {
      session.fHostPeer = player.fOwner;
      session.fHasHost = true;
      return;
    }
  if (!session.fPeers.empty()) {
    session.fHostPeer = session.fPeers.front();
    session.fHasHost = true;
  }
}

// Callers looping over fPlayers collect the ids first and call this afterwards, because the erase
// would break their iteration. A possible change of host is theirs to announce.
void tRelayCore::mRemovePlayer(uint16_t, tSession& session, uint16_t id) {
  session.fPlayers.erase(id);
  mRefreshDesc(session);
  mTell(session, tWriter(kPlayerLeft).mU16(id), 0, false);
}

// The peer is listed once even if it opens the same session again, else mTell would send it
// everything twice. It must have left any other session before, as fSession is simply overwritten.
void tRelayCore::mJoin(tPeer peer, uint16_t sessionId, tSession& session) {
  if (std::find(session.fPeers.begin(), session.fPeers.end(), peer) == session.fPeers.end())
    session.fPeers.push_back(peer);
  fPeers[peer].fSession = sessionId;
}

// Can erase the session, so references to it must not be used afterwards unless something is known
// to keep it alive. The time matters only when players are kept frozen.
void tRelayCore::mLeave(tPeer peer, bool keepFrozen, uint64_t nowMs) {
  auto state = fPeers.find(peer);
  if (state == fPeers.end() || state->second.fSession == 0) return;
  const uint16_t sessionId = state->second.fSession;
  const uint64_t token = state->second.fFreezeToken;
  state->second.fSession = 0;
  state->second.fFreezeToken = 0;
  auto found = fSessions.find(sessionId);
  if (found == fSessions.end()) return;
  tSession& session = found->second;
  // Taken before anything is removed, to be compared at the end.
  const uint16_t hostBefore = mHostId(session);
  // The peer goes first, so that it is not sent the departures of its own players.
  session.fPeers.erase(std::remove(session.fPeers.begin(), session.fPeers.end(), peer), session.fPeers.end());
  std::vector<uint16_t> leaving;
  for (auto& [id, player] : session.fPlayers) {
    // Players frozen at an earlier departure still carry the old peer number; skipping them leaves
    // their token and time limit alone.
    if (player.fOwner != peer || player.fFrozen) continue;
    if (keepFrozen) {
      player.fFrozen = true;
      player.fToken = token;
      // Leaving at 5000 with a hold of 1000 gives 6000, and mExpire removes the player once its
      // clock reaches 6000.
      player.fExpires = nowMs + fLimits.fFrozenHoldMs;
    } else {
      leaving.push_back(id);
    }
  }
  for (uint16_t id : leaving) mRemovePlayer(sessionId, session, id);
  // A host that froze its game stays host, so that its resume can take the role back.
  const bool hostFrozen = keepFrozen && session.fHostPeer == peer;
  if (session.fHostPeer == peer && !hostFrozen) mElectHost(session);
  bool anyFrozen = false;
  for (const auto& [id, player] : session.fPlayers) anyFrozen |= player.fFrozen;
  // A session lives as long as a peer is in it or a frozen player waits for its owner. The lobby
  // goes the same way, and mOpen makes it anew.
  if (session.fPeers.empty() && !anyFrozen) {
    fSessions.erase(found);
    return;
  }
  const uint16_t hostAfter = mHostId(session);
  if (hostAfter != hostBefore) mTell(session, tWriter(kHostChanged).mU16(hostAfter), 0, false);
}

void tRelayCore::mExpire(uint64_t nowMs) {
  for (auto it = fSessions.begin(); it != fSessions.end();) {
    tSession& session = it->second;
    const uint16_t hostBefore = mHostId(session);
    std::vector<uint16_t> expired;
    // Noted before the removal, because the frozen players that show the host is away may be the
    // very ones that go.
    bool frozenHost = false;
    for (const auto& [id, player] : session.fPlayers) {
      if (player.fFrozen && player.fExpires <= nowMs) expired.push_back(id);
      if (player.fFrozen && player.fOwner == session.fHostPeer) frozenHost = true;
    }
    for (uint16_t id : expired) mRemovePlayer(it->first, session, id);
    if (!expired.empty() && frozenHost) mElectHost(session);
    if (session.fPeers.empty() && session.fPlayers.empty()) {
      // The erase gives the next session, so the step at the end of the loop must be skipped.
      it = fSessions.erase(it);
      continue;
    }
    const uint16_t hostAfter = mHostId(session);
    if (hostAfter != hostBefore) mTell(session, tWriter(kHostChanged).mU16(hostAfter), 0, false);
    ++it;
  }
}

// False means the message was dropped and logged. True does not mean the request was granted: an
// open of an unknown session is answered with an error and still gives true.
bool tRelayCore::mHandle(tPeer peer, uint8_t channel, const uint8_t* bytes, size_t size, uint64_t nowMs) {
  if (fPeers.count(peer) == 0) return mDrop(peer, "unknown peer");
  if (channel > kUnreliable) return mDrop(peer, "unknown channel");
  tReader in(bytes, size);
  const uint8_t op = in.mU8();
  if (!in.mOk()) return mDrop(peer, "empty");
  // Only player data may use the unreliable channel; the other operations are taken on the
  // reliable one alone.
  if (channel == kUnreliable && op != kSend) return mDrop(peer, "a request on the unreliable channel");
  // A case whose fields do not read cleanly breaks out to the shared drop at the end, before it
  // has touched any state.
  switch (op) {
    case kPing: {
      const uint32_t stamp = in.mU32();
      if (!in.mDone()) break;
      mSend(peer, tWriter(kPong).mU32(stamp).mU16(uint16_t(std::min<size_t>(mPlayerCount(), 0xFFFF))).mText(fName));
      return true;
    }
    case kOpen: return mOpen(peer, in);
    case kClose:
      if (!in.mDone()) break;
      mLeave(peer, false, nowMs);
      return true;
    case kEnumSessions: {
      const uint32_t req = in.mU32();
      const uint16_t type = in.mU16();
      if (!in.mDone()) break;
      // Type 0 matches every session, and the lobby is never listed. The end message follows even
      // when nothing matched, so the asker knows the listing is over.
      for (auto& [id, session] : fSessions)
        if (id != kLobbySessionId && (type == 0 || gReadLE16(session.fDesc.data() + kDpDescType) == type)) {
          mRefreshDesc(session);
          mSend(peer, tWriter(kSessionItem).mU32(req).mDesc(session.fDesc));
        }
      mSend(peer, tWriter(kSessionEnd).mU32(req));
      return true;
    }
    case kCreatePlayer: return mCreatePlayer(peer, in);
    case kDestroyPlayer: {
      const uint16_t id = in.mU16();
      if (!in.mDone()) break;
      tSession* session = mSessionOf(peer);
      if (session == nullptr) return mDrop(peer, "destroy outside a session");
      auto player = session->fPlayers.find(id);
      // The owner's number alone is not enough, since a frozen player keeps that of the peer that
      // left.
      if (player == session->fPlayers.end() || player->second.fOwner != peer || player->second.fFrozen)
        return mDrop(peer, "destroy of a player not its own");
      // Removing the host's first player moves the host's id to its next one, or to kDpIdNone,
      // although the host peer is the same.
      const uint16_t hostBefore = mHostId(*session);
      mRemovePlayer(fPeers[peer].fSession, *session, id);
      const uint16_t hostAfter = mHostId(*session);
      if (hostAfter != hostBefore) mTell(*session, tWriter(kHostChanged).mU16(hostAfter), 0, false);
      return true;
    }
    case kEnumPlayers: {
      const uint32_t req = in.mU32();
      uint16_t sessionId = in.mU16();
      if (!in.mDone()) break;
      // Zero asks for the peer's own session. Another session can be listed without joining it.
      if (sessionId == 0) sessionId = fPeers[peer].fSession;
      auto found = fSessions.find(sessionId);
      if (found != fSessions.end())
        for (const auto& [id, player] : found->second.fPlayers)
          mSend(peer, tWriter(kPlayerItem).mU32(req).mPlayer(mRecordFor(player, peer)));
      mSend(peer, tWriter(kPlayerEnd).mU32(req));
      return true;
    }
    case kSend: return mForward(peer, channel, in);
    case kSetPlayerName:
    case kSetPlayerData: return mPlayerChange(peer, op, in);
    case kEnableNewPlayers:
    case kSetSessionDesc: {
      // Just the field this operation carries is read, so that mDone can judge the message as a
      // whole.
      const bool on = op == kEnableNewPlayers ? in.mU8() != 0 : false;
      const tDesc desc = op == kSetSessionDesc ? in.mDesc() : tDesc{};
      if (!in.mDone()) break;
      tSession* session = mSessionOf(peer);
      if (session == nullptr || !session->fHasHost || session->fHostPeer != peer)
        return mDrop(peer, "a session change not from the host");
      if (op == kEnableNewPlayers) {
        session->fNewPlayers = on;
      } else {
        if (!gDescNameEnds(desc)) return mDrop(peer, "a session name without its end");
        uint8_t* to = session->fDesc.data();
        const uint16_t max = gReadLE16(desc.data() + kDpDescMaxPlayers);
        gWriteLE16(to + kDpDescType, gReadLE16(desc.data() + kDpDescType));
        // The maximum can neither fall below the players already seated nor pass the relay's
        // limit: with five players and a limit of eight, 3 becomes 5 and 20 becomes 8.
        gWriteLE16(to + kDpDescMaxPlayers,
                   uint32_t(std::clamp<size_t>(max, std::max<size_t>(1, session->fPlayers.size()),
                                               fLimits.fMaxPlayersPerSession)));
        const uint16_t flags = gReadLE16(desc.data() + kDpDescFlags);
        gWriteLE16(to + kDpDescFlags, flags);
        // Keeps the host's wish apart from the flag, which mRefreshDesc clears while the session
        // is full.
        session->fNewPlayers = (flags & kDpFlagNewPlayers) != 0;
        // The field is cleared first, so that nothing of a longer old name remains and the copied
        // name has its ending zero. The id and the player count are not taken from the message.
        std::memset(to + kDpDescName, 0, kDpDescUserFlags - kDpDescName);
        std::memcpy(to + kDpDescName, desc.data() + kDpDescName, gDescName(desc).size());
        std::memcpy(to + kDpDescUserFlags, desc.data() + kDpDescUserFlags, 4);
      }
      mRefreshDesc(*session);
      mTell(*session, tWriter(kSessionChanged).mDesc(session->fDesc), 0, false);
      return true;
    }
    case kFreeze: {
      const uint32_t req = in.mU32();
      if (!in.mDone()) break;
      tPeerState& state = fPeers[peer];
      if (state.fSession == 0 || state.fSession == kLobbySessionId) return mDrop(peer, "a freeze outside a game");
      // The players stay live until the peer disconnects; only then does the token freeze them. A
      // close, or an open of another session, clears it, and a second freeze replaces it.
      state.fFreezeToken = mNewToken();
      mSend(peer, tWriter(kFrozen).mU32(req).mU16(state.fSession).mU64(state.fFreezeToken));
      return true;
    }
    case kResume: return mResume(peer, in, nowMs);
    default: return mDrop(peer, "unknown operation");
  }
  return mDrop(peer, "malformed fields");
}

// The id in the descriptor picks the path: the lobby's id enters the lobby, 0 makes a new session,
// and any other joins an existing one.
bool tRelayCore::mOpen(tPeer peer, tReader& in) {
  const uint32_t req = in.mU32();
  tDesc desc = in.mDesc();
  if (!in.mDone()) return mDrop(peer, "malformed open");
  if (!gDescNameEnds(desc)) return mDrop(peer, "a session name without its end");
  const uint16_t wanted = gReadLE16(desc.data() + kDpDescId);
  const uint16_t current = fPeers[peer].fSession;
  // The old session is left before the new one is settled, so an open refused below leaves the
  // peer in none. Time 0 will do because nothing is frozen here.
  if (current != 0 && current != wanted) mLeave(peer, false, 0);
  if (wanted == kLobbySessionId) {
    // Must be tested before the lookup below, which creates the lobby when it is missing.
    const bool fresh = fSessions.count(kLobbySessionId) == 0;
    tSession& lobby = fSessions[kLobbySessionId];
    if (fresh) {
      uint8_t* bytes = lobby.fDesc.data();
      gWriteLE16(bytes + kDpDescId, kLobbySessionId);
      gWriteLE16(bytes + kDpDescMaxPlayers,
                 uint32_t(std::min<size_t>(fLimits.fMaxPeers * fLimits.fMaxPlayersPerPeer, 0xFFFF)));
      gWriteLE16(bytes + kDpDescFlags, kDpFlagNewPlayers);
    }
    mJoin(peer, kLobbySessionId, lobby);
    mRefreshDesc(lobby);
    mSend(peer, tWriter(kOpened).mU32(req).mU32(kDpOk).mDesc(lobby.fDesc));
    // These items answer no listing, so they carry request number 0.
    for (const auto& [id, player] : lobby.fPlayers)
      mSend(peer, tWriter(kPlayerItem).mU32(0).mPlayer(mRecordFor(player, peer)));
    return true;
  }
  if (wanted == 0) {
    const std::string name = gDescName(desc);
    // The lobby, when it exists, counts towards the limit of sessions.
    if (!gNameValid(name) || name.size() > kDpMaxSessionName || fSessions.size() >= fLimits.fMaxSessions) {
      mSend(peer, tWriter(kOpened).mU32(req).mU32(uint32_t(kDpRefused)).mDesc(tDesc{}));
      return mDrop(peer, "a session refused (name or count)");
    }
    // The search goes on from the last id given, passing over 0, the lobby's id and ids in use;
    // 65535 wraps to 0, which is skipped.
    uint16_t id = fNextSession;
    for (size_t tries = 0; tries < 0x10000 && (id == 0 || id == kLobbySessionId || fSessions.count(id) != 0); ++tries)
      id = uint16_t(id + 1);
    fNextSession = uint16_t(id + 1);
    tSession& session = fSessions[id];
    session.fDesc = desc;
    uint8_t* bytes = session.fDesc.data();
    gWriteLE16(bytes + kDpDescId, id);
    const uint16_t max = gReadLE16(bytes + kDpDescMaxPlayers);
    // No maximum, or one above the limit, becomes the limit: with a limit of 8, 0 and 20 give 8,
    // while 4 stays 4.
    gWriteLE16(bytes + kDpDescMaxPlayers,
               uint32_t(max == 0 || max > fLimits.fMaxPlayersPerSession ? fLimits.fMaxPlayersPerSession : max));
    session.fHostPeer = peer;
    session.fHasHost = true;
    mJoin(peer, id, session);
    mRefreshDesc(session);
    mSend(peer, tWriter(kOpened).mU32(req).mU32(kDpOk).mDesc(session.fDesc));
    return true;
  }
  auto found = fSessions.find(wanted);
  if (found == fSessions.end()) {
    mSend(peer, tWriter(kOpened).mU32(req).mU32(uint32_t(kDpNoSuchSession)).mDesc(tDesc{}));
    return true;
  }
  tSession& session = found->second;
  mRefreshDesc(session);
  // A peer already in the session may open it again even when it is full or closed to new players.
  const bool member = current == wanted;
  if (!member && (gReadLE16(session.fDesc.data() + kDpDescFlags) & kDpFlagNewPlayers) == 0) {
    mSend(peer, tWriter(kOpened).mU32(req).mU32(uint32_t(kDpRefused)).mDesc(tDesc{}));
    return true;
  }
  mJoin(peer, wanted, session);
  // After the join, so that the newcomer itself can be chosen when no live player is left.
  if (!session.fHasHost) mElectHost(session);
  mSend(peer, tWriter(kOpened).mU32(req).mU32(kDpOk).mDesc(session.fDesc));
  for (const auto& [id, player] : session.fPlayers)
    mSend(peer, tWriter(kPlayerItem).mU32(0).mPlayer(mRecordFor(player, peer)));
  mSend(peer, tWriter(kHostChanged).mU16(mHostId(session)));
  return true;
}

bool tRelayCore::mCreatePlayer(tPeer peer, tReader& in) {
  const uint32_t req = in.mU32();
  const std::string name = in.mText();
  if (!in.mDone()) return mDrop(peer, "malformed create-player");
  tSession* session = mSessionOf(peer);
  // The asker gets an answer with kDpIdNone, so its request does not stay open; a malformed
  // request above gets none.
  const auto refuse = [&](const char* why) {
    mSend(peer, tWriter(kPlayerCreated).mU32(req).mU16(kDpIdNone));
    return mDrop(peer, why);
  };
  if (session == nullptr) return refuse("a player outside a session");
  if (!gNameValid(name)) return refuse("a player name out of bounds");
  size_t own = 0;
  for (const auto& [id, player] : session->fPlayers) {
    // A frozen player's name stays taken, so that it cannot clash when its owner resumes.
    if (player.fRecord.fName == name) return refuse("a player name taken");
    own += player.fOwner == peer && !player.fFrozen ? 1 : 0;
  }
  const size_t max = gReadLE16(session->fDesc.data() + kDpDescMaxPlayers);
  if (!session->fNewPlayers || session->fPlayers.size() >= max || own >= fLimits.fMaxPlayersPerPeer)
    return refuse("the session takes no new players");
  // Ids run from 1 to one below kDpIdNone and then start again at 1. Going on from the last id
  // given keeps a freed id from being reused at once. They are unique only within a session.
  uint16_t id = fNextPlayer;
  size_t tries = 0;
  for (; tries < kDpIdNone && (id == 0 || id >= kDpIdNone || session->fPlayers.count(id) != 0); ++tries)
    id = uint16_t(id >= kDpIdNone - 1 ? 1 : id + 1);
  if (tries == kDpIdNone) return refuse("no player id left");
  fNextPlayer = uint16_t(id + 1 >= kDpIdNone ? 1 : id + 1);
  // The host's first player turns its id from kDpIdNone into a real one, which the comparison
  // below announces.
  const uint16_t hostBefore = mHostId(*session);
  tPlayer& player = session->fPlayers[id];
  player.fRecord.fId = id;
  player.fRecord.fName = name;
  player.fOwner = peer;
  mRefreshDesc(*session);
  mSend(peer, tWriter(kPlayerCreated).mU32(req).mU16(id));
  for (tPeer other : session->fPeers)
    if (other != peer) mSend(other, tWriter(kPlayerJoined).mPlayer(mRecordFor(player, other)));
  const uint16_t hostAfter = mHostId(*session);
  if (hostAfter != hostBefore) mTell(*session, tWriter(kHostChanged).mU16(hostAfter), 0, false);
  return true;
}

// Each receiving player gets its own copy with its own id as the target, so a peer with two
// players gets two messages. The sender's other players are included, and the channel is passed on
// as it came.
bool tRelayCore::mForward(tPeer peer, uint8_t channel, tReader& in) {
  const uint16_t from = in.mU16();
  const uint16_t to = in.mU16();
  const std::vector<uint8_t> body = in.mBlob(kMaxPayload);
  if (!in.mDone()) return mDrop(peer, "malformed send");
  tSession* session = mSessionOf(peer);
  if (session == nullptr) return mDrop(peer, "a send outside a session");
  auto source = session->fPlayers.find(from);
  if (source == session->fPlayers.end() || source->second.fOwner != peer || source->second.fFrozen)
    return mDrop(peer, "a send for a player not its own");
  bool sent = false;
  for (const auto& [id, player] : session->fPlayers) {
    if (id == from || player.fFrozen || (to != kDpIdAll && id != to)) continue;
    tWriter data(kData);
    data.mU16(from).mU16(id).mBlob(body.data(), body.size());
    mSend(player.fOwner, data, channel);
    sent = true;
  }
  // A broadcast that reaches nobody still succeeds; a message to one player that is absent, frozen
  // or the sender itself is dropped.
  return sent || to == kDpIdAll ? true : mDrop(peer, "a send to a player not in the session");
}

bool tRelayCore::mPlayerChange(tPeer peer, uint8_t op, tReader& in) {
  const uint16_t id = in.mU16();
  std::string name;
  uint8_t key = 0;
  std::vector<uint8_t> data;
  if (op == kSetPlayerName) {
    name = in.mText();
  } else {
    key = in.mU8();
    data = in.mBlob(kMaxDataBytes);
  }
  if (!in.mDone()) return mDrop(peer, "malformed player change");
  tSession* session = mSessionOf(peer);
  if (session == nullptr) return mDrop(peer, "a player change outside a session");
  auto found = session->fPlayers.find(id);
  if (found == session->fPlayers.end() || found->second.fOwner != peer || found->second.fFrozen)
    return mDrop(peer, "a change of a player not its own");
  if (op == kSetPlayerName) {
    if (!gNameValid(name)) return mDrop(peer, "a player name out of bounds");
    // The player itself is left out, so setting its present name again is accepted.
    for (const auto& [other, player] : session->fPlayers)
      if (other != id && player.fRecord.fName == name) return mDrop(peer, "a player name taken");
    found->second.fRecord.fName = name;
  } else {
    // Checked before the key is used as an index. The new bytes replace the old ones whole, and an
    // empty blob clears them.
    if (key >= kMaxDataKeys) return mDrop(peer, "a player data key out of bounds");
    found->second.fRecord.fData[key].assign(data.begin(), data.end());
  }
  for (tPeer other : session->fPeers)
    if (other != peer) mSend(other, tWriter(kPlayerChanged).mPlayer(mRecordFor(found->second, other)));
  return true;
}

bool tRelayCore::mResume(tPeer peer, tReader& in, uint64_t nowMs) {
  const uint32_t req = in.mU32();
  const uint16_t sessionId = in.mU16();
  const uint64_t token = in.mU64();
  if (!in.mDone()) return mDrop(peer, "malformed resume");
  auto found = fSessions.find(sessionId);
  bool any = false;
  // One frozen player with the token is enough to go on; nothing has changed yet if there is none.
  if (found != fSessions.end() && token != 0)
    for (const auto& [id, player] : found->second.fPlayers) any |= player.fFrozen && player.fToken == token;
  if (!any) {
    mSend(peer, tWriter(kResumed).mU32(req).mU32(uint32_t(kDpNoSuchSession)).mDesc(tDesc{}));
    return mDrop(peer, "a resume without its frozen players");
  }
  // The session found above survives this even if the peer is leaving that same one, because the
  // matching frozen player keeps it from being erased.
  if (fPeers[peer].fSession != 0) mLeave(peer, false, nowMs);
  tSession& session = found->second;
  for (auto& [id, player] : session.fPlayers) {
    if (!player.fFrozen || player.fToken != token) continue;
    // Must come before the owner is overwritten, since the old number is what shows that this
    // player's owner was the host.
    if (session.fHostPeer == player.fOwner) session.fHostPeer = peer;
    player.fOwner = peer;
    player.fFrozen = false;
    // The token works once: a second resume with it finds no frozen player. The old time limit may
    // stay, as mExpire reads it only for frozen players.
    player.fToken = 0;
  }
  mJoin(peer, sessionId, session);
  mRefreshDesc(session);
  mSend(peer, tWriter(kResumed).mU32(req).mU32(kDpOk).mDesc(session.fDesc));
  for (const auto& [id, player] : session.fPlayers)
    mSend(peer, tWriter(kPlayerItem).mU32(0).mPlayer(mRecordFor(player, peer)));
  mSend(peer, tWriter(kHostChanged).mU16(mHostId(session)));
  return true;
}
