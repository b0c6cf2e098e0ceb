// tKavoConnection: the lobby's one connection to the session library. It holds the library
// instance, the players of the current session with their status bytes, and a plain FIFO of the
// lobby messages that arrived; the library's leave and lost-connection notices become connection
// event messages of its own, and it tracks the lowest player id it has seen as the host.
//
// Lobby message buffer: a u16 sender id (set on receipt, never sent), a u16 code, the payload;
// 204 bytes. The bytes from the code onward go on the wire, their number chosen by the code. What
// arrives is clamped to the buffer and ends in a zero byte, so a text in it is always terminated;
// a leave notice for an id the connection does not know is ignored with a debug line. Messages
// that arrive while an operation waits for the library's answer are queued too, not dropped. No
// operation throws: the last library result is kept as the status. Every wait ends within 15 s of
// wall clock. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tKavoLibrary.h"

class tKavoConnection {
 public:
  static constexpr size_t kMessageSize = 204;
  static constexpr size_t kWireMax = 204;
  static constexpr size_t kReceiveSize = 255;
  static constexpr uint16_t kNoPlayer = 64001;
  static constexpr uint16_t kCodeStatus = 0x4552;
  static constexpr uint16_t kCodeRemove = 0x504B;
  static constexpr uint16_t kCodeOptions = 0x504F;
  static constexpr uint16_t kCodeEvent = 0x5645;
  static constexpr size_t kMaxSessionName = 55;  // bytes, on whole characters
  static constexpr double kWaitSeconds = 15;
  enum eEventKind : uint16_t { kEventPlayerLeft = 1, kEventConnectionLost = 2, kEventNewHost = 3 };

  struct tMessage {
    uint8_t fBytes[kMessageSize] = {};
    uint16_t mSender() const;
    uint16_t mCode() const;
    void mSetCode(uint16_t code);
    // A connection event: its player id and kind.
    uint16_t mEventPlayer() const;
    uint16_t mEventKind() const;
  };
  struct tPlayer {
    uint16_t fId = kNoPlayer;
    std::string fName;
    uint8_t fStatus = 0;
    float fLatency = 0;
  };
  // A game server the library reports: its name, ping (ms) and players.
  struct tServer {
    std::string fName;
    uint32_t fPing = 0;
    uint32_t fPlayers = 0;
  };
  // The four texts a player shows the others (library player data keys 0 to 3), each capped.
  static constexpr size_t kCardTexts = 4;
  static constexpr size_t kCardLimits[kCardTexts] = {28, 18, 23, 38};
  struct tCard {
    std::string fTexts[kCardTexts];
  };

  tKavoConnection();
  ~tKavoConnection();
  tKavoConnection(const tKavoConnection&) = delete;
  tKavoConnection& operator=(const tKavoConnection&) = delete;

  // The library instance on the relay of `configFile` ("dp.ini"); the status.
  int32_t mOpenTransport(const std::string& configFile);
  // Destroys the instance (with `destroy`), or leaves it to whoever borrowed it.
  int32_t mClose(bool destroy);
  // Leaves the session to the game about to start: the relay keeps it for the frozen-session
  // file; true once the file is written (within the wait's limit).
  bool mFreeze(const std::string& frozenFile);
  dp_t mGetHandle() const { return fDp; }
  int32_t mGetStatus() const { return fStatus; }
  // Runs on every round of a wait for the library's answer (a test serves its relay there).
  void mSetWaitIdle(std::function<void()> idle) { fWaitIdle = std::move(idle); }

  bool mCreateLocalPlayer(const std::string& name);
  // The local player's name and card given to the library; false without a local player.
  bool mUpdateLocalPlayer(const std::string& name, const tCard& card);
  bool mSetLocalCard(const tCard& card);
  // The card of a player of the current session; false when he is not in it.
  bool mGetPlayerData(uint16_t id, tCard& card);
  // The player's name in the library, "" when unknown.
  std::string mGetPlayerName(uint16_t id) const;

  // The server table: deltas from the library while updates run, listed by ping, lowest first.
  void mStartServerUpdates();
  void mStopServerUpdates();
  std::vector<tServer> mGetServerList() const;
  // Selects the game server by name (none: clears it) and enters its lobby, the session of the
  // players between games (waits for the relay's answer); the status.
  int32_t mSelectGameServer(const std::string& name);

  // The low byte of the current session's user flags (the game kind); 255 without a session.
  uint8_t mGetSessionGameByte();
  void mSetSessionGameByte(uint8_t value);
  void mSetMaxPlayers(uint16_t count);
  uint16_t mGetSessionId() const { return fSessionId; }

  // What the lobby keeps for later screens: the local player's name and card, the server chosen.
  void mSetPlayerRecord(const std::string& name, const tCard& card) {
    fRecordName = name;
    fRecordCard = card;
    fHasRecord = true;
  }
  bool mHasPlayerRecord() const { return fHasRecord; }
  const std::string& mGetRecordName() const { return fRecordName; }
  const tCard& mGetRecordCard() const { return fRecordCard; }
  void mSetServerName(const std::string& name) { fServerName = name; }
  const std::string& mGetServerName() const { return fServerName; }
  uint16_t mGetLocalPlayerID() const { return fLocal.fId; }
  uint16_t mGetHostID() const;
  uint16_t mGetTrackedHost() const { return fHost; }
  bool mOpenSession(const std::string& name, uint16_t maxPlayers, uint32_t flags);
  bool mJoinSession(uint16_t sessionId);
  void mCloseSession();
  void mSetJoinLocked(bool lock);
  // The joinable sessions this lobby opened, the current one left out.
  std::vector<tDpSessionDesc> mGetSessionList();
  // The same list without waiting, for a screen that must not stop: the first call sends the
  // request, each later one only takes what arrived; true once the answer is in (or the library's
  // time for it is up, with an empty list), and the next call asks again.
  bool mPollSessionList(std::vector<tDpSessionDesc>& sessions);
  const std::vector<tPlayer>& mGetPlayers() const { return fPlayers; }
  // The players of a listed session (the match room's people of a game), with the latency the
  // relay reports; none when the list cannot be had in time.
  std::vector<tPlayer> mGetSessionPlayers(uint16_t sessionId);
  // The same without waiting, as mPollSessionList; an answer about another session than the one
  // asked for now is let go and the question sent again.
  bool mPollSessionPlayers(uint16_t sessionId, std::vector<tPlayer>& players);

  // The oldest message, after taking what the library holds; null when none.
  std::unique_ptr<tMessage> mReceive();
  int32_t mSend(const tMessage& message, bool reliable) { return mSendTo(message, kDpIdAll, reliable); }
  int32_t mSendTo(const tMessage& message, uint16_t target, bool reliable);
  int32_t mSendStatusByte(uint8_t status);
  // The bytes a message of that code sends, from its code onward.
  static size_t mWireLength(uint16_t code);
  size_t mQueued() const { return fQueue.size(); }
  size_t mWaitingToSend() const { return fSendQueue.size(); }

  // One message from the library, as the pump handles it (also for the fuzz target): notices
  // update the players or become events, lobby messages are queued.
  void mTake(uint16_t source, const uint8_t* bytes, size_t size);

 private:
  struct tOutgoing {
    std::vector<uint8_t> fBytes;
    uint16_t fTarget = 0;
  };
  void mPump();
  bool mReceiveStep();
  // Pumps (queueing what arrives) until `done` holds or the wait's limit.
  template <typename F>
  bool mWait(F done);
  void mFlushSendQueue();
  void mQueueEvent(uint16_t player, uint16_t kind);
  void mNoteSource(uint16_t id);
  tPlayer* mFindPlayer(uint16_t id);
  void mRefreshPlayers();
  void mTakeServer(const std::string& name, uint16_t ping, int16_t players);
  bool mReadDesc(tDpSessionDesc& desc);
  bool mAskSessionList(tDpSessionsAnswer& answer);
  std::vector<tDpSessionDesc> mTakeSessionList(const tDpSessionsAnswer& answer);
  bool mAskSessionPlayers(uint16_t sessionId, tDpPlayersAnswer& answer);
  std::vector<tPlayer> mTakeSessionPlayers(const tDpPlayersAnswer& answer);

  dp_t fDp = nullptr;
  int32_t fStatus = 0;
  std::deque<std::unique_ptr<tMessage>> fQueue;
  std::deque<tOutgoing> fSendQueue;
  std::vector<tPlayer> fPlayers;
  std::vector<tDpSessionDesc> fSessions;
  tPlayer fLocal;
  uint16_t fHost = kNoPlayer;
  uint16_t fSessionId = 0;
  std::function<void()> fWaitIdle;
  std::vector<tServer> fServers;
  bool fServerUpdates = false;
  std::string fRecordName;
  tCard fRecordCard;
  bool fHasRecord = false;
  std::string fServerName;
  bool fFrozen = false;
  // The questions mPollSessionList and mPollSessionPlayers have out (the library fills them).
  std::unique_ptr<tDpSessionsAnswer> fSessionsAsked;
  std::unique_ptr<tDpPlayersAnswer> fPlayersAsked;
  uint16_t fPlayersAskedFor = 0;
};

// The session type of the lobby's sessions: the first word "SessionType=<number>" of the library's
// information file "kavo.inf" (found through the search folders), cached once found; 778 when the
// file is missing or holds no such word. gParseSessionType reads the file's bytes (false: none).
uint32_t gGetSessionType();
bool gParseSessionType(const uint8_t* bytes, size_t size, uint32_t& type);
