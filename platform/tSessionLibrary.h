// The session-networking service: sessions of several machines, the players each machine creates
// in them, and messages between players.
//
// One tSessionLibrary is this machine's connection to the service. It joins at most one session
// at a time; its players are local to it. The service stamps every message with the id of the
// player who sent it and accepts a send only from a player of the connection that sends, so a
// receiver never takes the sender from the message itself. Besides data, a connection receives
// the service's notices: a player joined or left, the connection to the session was lost.
// Results are codes: kSessionOk, or the reason. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum eSessionResult : int32_t {
  kSessionOk = 0,
  kSessionNothingWaiting = 2,
  kSessionNotOpen = 3,  // no session joined
  kSessionNoSuchSession = 4,
  kSessionExists = 5,        // a session of that name exists already
  kSessionNoSuchPlayer = 6,  // unknown, or not a player of this connection
  kSessionNameTaken = 7,
  kSessionLost = 8,      // the connection to the session is gone
  kSessionTimedOut = 9,  // the service did not answer within the wait's limit
};

class tSessionLibrary {
 public:
  static constexpr uint16_t kNoPlayer = 64001;
  static constexpr uint16_t kEveryone = 0;

  struct tPlayer {
    uint16_t fId = kNoPlayer;
    std::string fName;  // UTF-8
    bool fLocal = false;
  };

  struct tMessage {
    enum eKind { kData, kPlayerJoined, kPlayerLeft, kConnectionLost };
    eKind fKind = kData;
    uint16_t fFrom = kNoPlayer;  // stamped by the service
    uint16_t fTo = kNoPlayer;
    std::string fName;  // the player who joined
    std::vector<uint8_t> fBytes;
  };

  virtual ~tSessionLibrary() = default;

  virtual int32_t mCreateSession(const std::string& name) = 0;
  virtual int32_t mJoinSession(const std::string& name) = 0;
  // Leaves the session; the connection's players leave with it.
  virtual void mCloseSession() = 0;
  virtual std::vector<std::string> mListSessions() = 0;

  virtual int32_t mCreatePlayer(const std::string& name, uint16_t& id) = 0;
  virtual int32_t mDestroyPlayer(uint16_t id) = 0;
  virtual std::vector<tPlayer> mListPlayers() = 0;

  // From a player of this connection to one player, or to every other player (kEveryone).
  // Unreliable messages may be lost.
  virtual int32_t mSend(uint16_t from, uint16_t to, bool reliable, const uint8_t* bytes, size_t size) = 0;
  // The oldest message waiting; kSessionNothingWaiting when none.
  virtual int32_t mReceive(tMessage& out) = 0;
};

// This machine's connection to the relay server that `configFile` ("dp.ini") names. With a frozen
// session file, the session and players it holds are resumed. Every wait for the relay's answer
// ends within `waitSeconds` of wall clock; messages arriving meanwhile are kept, in order, for
// mReceive. Null, with the reason in `error`, when the relay cannot be reached or the resume fails.
std::unique_ptr<tSessionLibrary> gConnectSessionLibrary(const std::string& configFile, const std::string& frozenFile,
                                                        double waitSeconds, std::string& error);
