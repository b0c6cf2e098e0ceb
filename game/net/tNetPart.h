// tNetPart: the engine net layer. It owns its clients, the records of the current session and its
// players, the session clock and the lists of engine packets waiting to leave and received.
//
// Every engine packet is a 9-byte header (opcode; an f64 time, big-endian for data) and a body.
// Data carries the game's buffers; the part's own ping protocol measures each player's round trip
// and sets this machine's session clock to that of the session's host record ("NetPartSessionHost",
// created by the machine that hosts the session once every other player has answered a ping).
// A malformed engine packet is dropped with a debug line; local misuse and every wait that runs
// past its limit throw tNetLayerError. Player names "all", the host record's name and "AI #n" are
// reserved: no person is created under them. Main thread only; no thread of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "game/net/tNetClient.h"
#include "game/net/tNetLayer.h"

class tNetPart : public tNetLayer {
 public:
  static constexpr uint8_t kOpData = 0x00;
  static constexpr uint8_t kOpPingRequest = 0x10;
  static constexpr uint8_t kOpPingResponse = 0x11;
  static constexpr size_t kHeaderSize = 9;
  static constexpr size_t kMaxClients = 10;
  static constexpr double kPingAgain = 1000000;      // microseconds, until a player answers
  static constexpr double kPingAnswered = 10000000;  // then every ten seconds
  static constexpr double kWaitLimit = 30000000;     // every wait that pumps: 30 s
  static constexpr int32_t kWaitRounds = 200000;     // rounds in a row on which the clock stood still
  static const char* const kHostRecordName;

  using tClock = std::function<double()>;  // microseconds, monotonic
  explicit tNetPart(tClock clock);
  ~tNetPart() override;

  // --- Clients.
  void mAdoptClient(tNetClient* client);  // the part does not own it; throws beyond kMaxClients
  size_t mGetClientCount() const { return fClients.size(); }
  tNetClient* mGetActiveClient() const { return fActive; }

  // --- tNetLayer.
  void mProcess() override;
  bool mPopIncoming(tString& sender, std::vector<uint8_t>& bytes) override;
  void mSendPacket(const tPlayer& sender, const tPlayer& target, const uint8_t* bytes, size_t size,
                   bool guaranteed) override;
  std::vector<tString> mRefreshPlayers() override;
  bool mFindPlayerByName(const tString& name, tPlayer& out) override;
  bool mFindLocalPlayer(tPlayer& out) override;
  double mGetSessionTime() override;
  void mEnableTransport(const tString& client, const tString& option) override;
  void mDisableActiveTransport() override;
  void mSetSessionName(const tString& name) override;
  void mSetCallback(tNetLayerCallback* callback) override { fCallback = callback; }
  tNetLayerCallback* mGetCallback() const { return fCallback; }

  // --- Sessions and players.
  void mCreateSession(const tString& name);
  bool mJoinSession(const tString& name);  // true when joining failed
  void mDestroySession();
  uint32_t mCreatePlayer(const tString& name);
  void mDestroyPlayer(uint32_t number);
  static bool mIsReservedName(const tString& name);
  tNetSession* mGetCurrentSession() const { return fSession.get(); }
  tNetPlayer* mFindPlayerByNumber(uint32_t number) const;
  tNetPlayer* mFindPlayerRecord(const tString& name) const;
  // The merged record of this client's player with that library id.
  tNetPlayer* mFindPlayerByLibraryId(uint16_t id) const;
  const std::vector<std::unique_ptr<tNetPlayer>>& mPlayers() const { return fPlayers; }

  // --- What clients call.
  void mAddSession(std::unique_ptr<tNetSession> session, bool local);
  void mAddPlayerRecord(std::unique_ptr<tNetPlayer> player, bool local);
  // A received engine packet; malformed ones are dropped and logged.
  void mAddPacket(uint32_t sender, uint32_t receiver, const uint8_t* data, size_t size);
  void mConnectionLost();

  double mNow() const { return fClock(); }

 private:
  void mRequireClient(const char* operation) const;
  void mMergePlayers();
  void mSendPings();
  void mElectHostRecord();
  void mAnswerPing(tNetPlayer& requester, tNetPlayer& responder, const uint8_t* body, size_t size);
  void mTakePingResponse(tNetPlayer& responder, const uint8_t* body, size_t size);
  tPacket mMakePacket(uint8_t opcode, double time, bool bigEndian, const uint8_t* body, size_t size) const;
  // Pumps until `done` or the wait's limit, which throws with `operation`.
  void mPumpUntil(const std::function<bool()>& done, const char* operation);
  static void mFill(const tNetPlayer& record, tPlayer& out);

  tClock fClock;
  std::vector<tNetClient*> fClients;
  tNetClient* fActive = nullptr;
  tNetLayerCallback* fCallback = nullptr;
  std::unique_ptr<tNetSession> fSession;
  std::vector<std::unique_ptr<tNetPlayer>> fPlayers;
  std::vector<std::unique_ptr<tNetPlayer>> fPending;
  uint32_t fPlayerCounter = 0;
  std::deque<tPacket> fIncoming;
  std::deque<tPacket> fOutgoing;
  int32_t fDepth = 0;  // nested pumps (a client's receive runs inside one)
};
