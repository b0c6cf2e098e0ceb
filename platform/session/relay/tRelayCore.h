// The relay's state and its message reader, apart from the sockets: the game sessions of this
// server, their players and which connection (peer) owns each, and the frozen players kept for a
// resume. Every message a peer sends goes through mHandle, which checks every field before use and
// drops a malformed or unauthorised one with a debug line. Sources of relayed messages are
// stamped from the player table; a peer acts only for its own players. Answers and notices leave
// through the sink. All tables and loops are bounded (tRelayLimits). One thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/session/tDpWire.h"

struct tRelayLimits {
  size_t fMaxPeers = 512;
  size_t fMaxSessions = 1024;
  size_t fMaxPlayersPerSession = 16;
  size_t fMaxPlayersPerPeer = 8;
  uint64_t fFrozenHoldMs = 30000;
};

class tRelayCore {
 public:
  using tPeer = uint32_t;
  // (peer, channel, bytes): an answer or notice for one peer.
  using tSink = std::function<void(tPeer, uint8_t, const std::vector<uint8_t>&)>;
  using tLog = std::function<void(const std::string&)>;
  // The peer's round-trip time in milliseconds (0 when not known).
  using tRtt = std::function<uint32_t(tPeer)>;

  tRelayCore(std::string serverName, tSink sink, tLog log, tRelayLimits limits = {});

  void mSetRtt(tRtt rtt) { fRtt = std::move(rtt); }
  // false when the relay holds as many peers as it may.
  bool mConnect(tPeer peer);
  // The peer's players leave (or, frozen, wait for a resume until their time is up).
  void mDisconnect(tPeer peer, uint64_t nowMs);
  // One message from a peer; false when it was dropped.
  bool mHandle(tPeer peer, uint8_t channel, const uint8_t* bytes, size_t size, uint64_t nowMs);
  // Frozen players whose time is up leave.
  void mExpire(uint64_t nowMs);

  size_t mSessionCount() const { return fSessions.size(); }
  size_t mPlayerCount() const;
  size_t mPeerCount() const { return fPeers.size(); }
  uint64_t mDropped() const { return fDropped; }

 private:
  struct tPlayer {
    dpwire::tPlayerRecord fRecord;
    tPeer fOwner = 0;
    bool fFrozen = false;  // its peer froze the session and left
    uint64_t fToken = 0;
    uint64_t fExpires = 0;
  };
  struct tSession {
    dpwire::tDesc fDesc{};
    std::map<uint16_t, tPlayer> fPlayers;
    std::vector<tPeer> fPeers;  // connected members
    tPeer fHostPeer = 0;
    bool fHasHost = false;
    bool fNewPlayers = true;
  };
  struct tPeerState {
    uint16_t fSession = 0;  // 0: none
    uint64_t fFreezeToken = 0;
  };

  bool mDrop(tPeer peer, const char* why);
  void mSend(tPeer peer, const dpwire::tWriter& message, uint8_t channel = dpwire::kReliable);
  void mTell(const tSession& session, const dpwire::tWriter& message, tPeer except, bool exceptAny);
  tSession* mSessionOf(tPeer peer);
  dpwire::tPlayerRecord mRecordFor(const tPlayer& player, tPeer viewer) const;
  void mRefreshDesc(tSession& session);
  void mRemovePlayer(uint16_t sessionId, tSession& session, uint16_t id);
  void mLeave(tPeer peer, bool keepFrozen, uint64_t nowMs);
  void mElectHost(tSession& session);
  uint16_t mHostId(const tSession& session) const;
  void mJoin(tPeer peer, uint16_t sessionId, tSession& session);
  uint64_t mNewToken();

  bool mOpen(tPeer peer, dpwire::tReader& in);
  bool mCreatePlayer(tPeer peer, dpwire::tReader& in);
  bool mForward(tPeer peer, uint8_t channel, dpwire::tReader& in);
  bool mPlayerChange(tPeer peer, uint8_t op, dpwire::tReader& in);
  bool mResume(tPeer peer, dpwire::tReader& in, uint64_t nowMs);

  std::string fName;
  tSink fSink;
  tLog fLog;
  tRtt fRtt;
  tRelayLimits fLimits;
  std::map<tPeer, tPeerState> fPeers;
  std::map<uint16_t, tSession> fSessions;
  uint16_t fNextSession = 1;
  uint16_t fNextPlayer = 1;
  uint64_t fDropped = 0;
};
