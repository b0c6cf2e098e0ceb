// tNetClient: what the engine net layer (tNetPart) asks of a concrete network, and the records it
// keeps of what a client finds: sessions and players, and engine packets in transit.
//
// The net part owns every record a client hands it and every packet on its lists; a client reports
// its players with tNetPart::mAddPlayerRecord, its sessions with mAddSession, every received engine
// packet with mAddPacket, a player who left with mDestroyPlayer and a lost connection through the
// part's callback. Records refer to each other by player number, never by pointer, so a record
// that leaves cannot leave a packet pointing at it. A client reports failure by throwing
// tNetLayerError (message, file, line). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

class tNetPart;

struct tNetEntity {
  virtual ~tNetEntity() = default;
  uint8_t fLocal = 0;  // a player created here; for a session: this machine hosts it
  tString fName;
  double fLastHeard = 0;  // microseconds of the net part's clock
};

struct tNetPlayer : tNetEntity {
  static constexpr uint32_t kAll = 0xFFFFFFFF;
  double fNextPing = -1;
  uint32_t fNumber = 0;  // given by the net part; kAll only for the all-players record
  double fRoundTrip = -1;
  uint16_t fLibraryId = 0;  // the session library's id of the player
  // The session's host record, whose clock is the session clock. Marked by this flag, not by name:
  // only the net part's own creation and a peer's record of the reserved name carry it.
  bool fHostRecord = false;
};

struct tNetSession : tNetEntity {
  uint8_t fHostRecordKnown = 0;
  double fClockOffset = 0;  // session time = clock - offset
};

struct tPacket {
  std::vector<uint8_t> fData;  // outgoing: the 9-byte header and body; received: the body
  uint32_t fSource = 0;        // player numbers
  uint32_t fDestination = 0;
  bool fGuaranteed = true;
  double fReceiveTime = 0;
  double fSendTime = 0;
};

class tNetClient {
 public:
  explicit tNetClient(const tString& name) : fName(name) {}
  virtual ~tNetClient() = default;
  const tString& mGetName() const { return fName; }
  // The part that adopted the client; the client reports to it.
  void mAttach(tNetPart* part) { fPart = part; }

  virtual void mConnectServer() = 0;
  virtual void mDisconnectServer() = 0;
  virtual void mEnumerateServers() = 0;
  virtual void mCreatePlayer(const tString& name) = 0;
  virtual void mDestroyPlayer(const tNetPlayer& player) = 0;
  virtual void mEnumeratePlayers() = 0;
  virtual void mCreateSession(const tString& name) = 0;
  virtual void mDestroySession(const tString& name) = 0;
  virtual void mEnumerateSessions() = 0;
  virtual bool mJoinSession(const tNetSession& session) = 0;  // true when joining failed
  virtual void mSetSessionName(const tString& text) = 0;
  virtual void mDisableTransport(int32_t transport) = 0;
  // Opens the transport; a non-empty option names a frozen session to resume.
  virtual void mEnableTransport(int32_t transport, const tString& option) = 0;
  virtual int32_t mGetTransportCount() = 0;
  virtual tString mGetTransportName(int32_t index) = 0;
  // Receives everything waiting and reports it to the part.
  virtual void mIdle() = 0;
  // Sends the packet's data from its source to its destination; true when it must stay queued.
  virtual bool mTransmit(const tPacket& packet) = 0;
  virtual bool mCanBroadcast() = 0;

 protected:
  tNetPart* fPart = nullptr;

 private:
  tString fName;
};
