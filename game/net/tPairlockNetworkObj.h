// tPairlockNetworkObj: the game's one network object. Every packet game code sends goes through it
// (gSendPacket) and every packet that arrives leaves it as an application event.
//
// Made by the stage and kept as a child of its tree for the life of the program. Its think pumps
// the net layer during a network phase, resends start-up and Ready packets, starts a game once
// every machine has caught up, steps the start-up state machine and decodes every queued buffer
// into a packet event {0x1000, 4, type, packet id, sender seat, from this machine}. The packet
// stays in the received list until the stage's handler calls mDeletePacket with its id (or the
// next think drops it); handlers look the id up and keep no pointer. When the event ring is full,
// decoding stops and the rest waits for the next think.
//
// Who sent what: each event carries the seat of the machine that sent it. Host-only packets are
// accepted only from the host (alone: from this machine), a packet that acts for a seat only from
// the machine that plays that seat. It handles the splice pieces, the start-up record, Ready and
// ready-to-get-start-up itself, never marking an event handled. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/gfx/tObjBase.h"
#include "game/net/tGameEvents.h"
#include "game/net/tInternalNetwork.h"
#include "game/net/tNetGameStage.h"
#include "game/net/tPairlockStartupInfo.h"
#include "game/net/tSpliceTable.h"

class tPairlockNetPacket;

class tPairlockNetworkObj : public tObjBase, private tNetLayerCallback {
 public:
  static constexpr int32_t kSeats = 5;
  static constexpr uint32_t kEmptySeat = 0xFFFFFFFF;
  static constexpr double kResendInterval = 1000000;  // microseconds of frame time
  static constexpr uint32_t kStepsDone = 6;           // the start-up step every seat reaches
  enum eStartupState : uint32_t {
    kStateOpen = 0,
    kStateStarted = 1,
    kStateConnected = 2,
    kStateOthersFound = 5,
    kStateEveryoneHere = 6,
    kStateNamesKnown = 7
  };

  explicit tPairlockNetworkObj(tNetGameStage& stage);
  tPairlockNetworkObj();
  ~tPairlockNetworkObj() override;

  void mIdle() override;
  bool mHandleEvent(tEvtRecord& event) override;

  tInternalNetwork& mGetInternalNetwork() { return fInternal; }
  tNetGameStage& mGetStage() { return fStage; }

  // --- Received packets.
  tPairlockNetPacket* mFindPacket(uint32_t id) const;
  // The packet of a packet event, when it is still listed and of class T.
  template <typename T>
  T* mGetPacket(const tEvtRecord& event) const;
  void mDeletePacket(uint32_t id);
  size_t mCountReceived() const { return fReceived.size(); }
  // Lists a decoded packet and posts its event; false (the packet destroyed) when the ring is full.
  bool mPostPacket(std::unique_ptr<tPairlockNetPacket> packet, int32_t sender, bool fromSelf);

  // --- Senders.
  static int32_t mEventSender(const tEvtRecord& event);
  // The packet of the event comes from the host (alone, or when this machine hosts: from itself).
  bool mIsFromHost(const tEvtRecord& event) const;
  // The machine that sent the event's packet plays `seat`.
  bool mSenderPlaysSeat(const tEvtRecord& event, int32_t seat) const;

  // --- State.
  bool mIsStarting() const { return fState != 0 || fNextState != 0 || fTargetState != 0; }
  bool mIsIdle() const { return fAmHost != 0 || !mIsStarting(); }
  bool mIsHost() const { return fAmHost != 0; }
  int32_t mGetHostSeat() const { return fHostSeat; }
  uint32_t mGetLocalPlayer() const { return fLocalSeat; }
  bool mIsLocalPlayer(int32_t seat) const;
  uint32_t mGetPlayerId(int32_t seat) const;
  int32_t mCountSeatedPlayers() const;
  int32_t mCountHumans() const;
  tString mGetPlayerName(int32_t seat) const;
  bool mHasPlayerNames() const { return fNamesKnown != 0; }
  uint32_t mGetGameKind() const { return fGameKind; }
  const tPairlockStartupInfo& mGetStartupInfo() const { return fStartupInfo; }
  uint8_t& mGetWaitingFlag() { return fWaitingForPlayers; }
  bool mIsWaitingForStartup() const { return fWaitingForStartup != 0; }
  bool mIsFrozen() const { return fLobbyLaunch != 0; }
  uint32_t mGetState() const { return fState; }

  // --- Start-up.
  void mStartGame(uint32_t gameKind, const tPairlockStartupInfo& info);
  void mStartFromLobby(uint32_t gameKind, const tPairlockStartupInfo& info, uint32_t localSeat);
  uint32_t mGetStartupStep(int32_t seat) const { return seat >= 0 && seat < kSeats ? fStartupSteps[seat] : 0; }
  void mReset(bool close);

  // --- Player loss and the host.
  // The seat's player left: its seats pass to the next person, a new host is chosen by name, and
  // the stage hears the takeover (event 13). False when no person is left to take them.
  bool mMigrateHost(int32_t lostSeat);
  uint32_t mGetHostLostSeconds() const { return fHostLostSeconds; }

  // --- Lock-step and the net clock.
  void mNextFrame() { ++fLocalCounter; }
  void mSendReady();
  bool mAllCaughtUp() const;
  bool mIsBehind() const;
  void mSetSeatCounter(int32_t seat, uint32_t value);
  uint32_t mGetSeatCounter(int32_t seat) const { return seat >= 0 && seat < kSeats ? fCounters[seat] : 0; }
  uint32_t mGetLocalCounter() const { return fLocalCounter; }
  uint32_t mGetLastReadySent() const { return fLastReadySent; }
  double mGetNetTime();
  uint32_t mGetMaxLatency();

  // --- Splicing.
  tSpliceTable& mGetSpliceTable() { return fSplices; }
  uint16_t mTakeSpliceId() { return fSpliceId++; }

  // --- The saved record of the network state.
  size_t mEncodeNames(std::vector<uint8_t>& out) const;
  // False, and nothing changed, when the record is damaged.
  bool mDecodeNames(const uint8_t* bytes, size_t size, size_t& cursor);

 private:
  struct tReceived {
    uint32_t fId;
    std::unique_ptr<tPairlockNetPacket> fPacket;
  };

  void mClearCounters();
  void mBuildSeatTable();
  void mDecodeIncoming();
  void mStepStartup();
  bool mIsStateDone(uint32_t state);
  void mRunStateAction(uint32_t state);
  void mElectHost();
  void mResendStartup();
  void mResendReady();
  void mStartWhenCaughtUp();
  void mPump();
  void mReceivePackets();
  int32_t mSeatOfName(const tString& name) const;
  void mSendStartupPacket();
  void mSendReadyToGetStartup(uint32_t step);
  // Runs a call into the net layer; its failure is a fatal network error (false).
  template <typename F>
  bool mGuarded(F call);

  void mHandleStartup(const tEvtRecord& event);
  void mHandleReady(const tEvtRecord& event);
  void mHandleReadyToGetStartup(const tEvtRecord& event);
  void mWatchHost();

  void mPlayerDropped(const tString& name) override;
  void mConnectionLost() override;

  tNetGameStage& fStage;
  tInternalNetwork fInternal;
  uint32_t fState = 0;
  uint32_t fNextState = 0;
  uint32_t fTargetState = 0;
  std::deque<tReceived> fReceived;  // in the order posted, which is the order handlers delete them
  uint32_t fNextPacketId = 1;
  tSpliceTable fSplices;
  uint8_t fAmHost = 0;
  int32_t fHostSeat = -1;
  double fHostLastHeard = 0;
  uint32_t fHostLostSeconds = 0;
  uint8_t fNamesKnown = 0;
  uint32_t fLocalSeat = 0;
  uint32_t fGameKind = 0;
  uint32_t fSeatTable[kSeats] = {kEmptySeat, kEmptySeat, kEmptySeat, kEmptySeat, kEmptySeat};
  tString fPlayerNames[kSeats];
  uint8_t fWaitingForPlayers = 0;
  uint8_t fWaitingForStartup = 0;
  uint32_t fCounters[kSeats] = {};
  uint32_t fLocalCounter = 0;
  tPairlockStartupInfo fStartupInfo;
  uint16_t fSpliceId = 0;
  uint8_t fLobbyLaunch = 0;
  uint32_t fLastReadySent = 0;
  double fLastReadyTime = 0;
  uint32_t fStartupSteps[kSeats] = {};
  double fLastStartupResend = 0;
  tString fSessionName;
  tString fPlayerName;
};

template <typename T>
T* tPairlockNetworkObj::mGetPacket(const tEvtRecord& event) const {
  if (!tPacketEvent::mIs(event)) return nullptr;
  const tPacketEvent packet = tPacketEvent::mFrom(event);
  if (packet.fPacketType != T::kType) return nullptr;
  return static_cast<T*>(mFindPacket(packet.fPacketId));
}

template <typename F>
bool tPairlockNetworkObj::mGuarded(F call) {
  try {
    call();
    return true;
  } catch (const tNetLayerError& error) {
    fStage.mFatalNetworkError(error.fFile, error.fLine, tString::mFromUTF8(error.what()));
    mReset(false);
    return false;
  }
}

// Sends a packet the caller keeps: a large payload in splice pieces once names are known, else whole.
void gSendPacket(tPairlockNetworkObj& net, tPairlockNetPacket& packet);

enum class eDecodeResult { kPosted, kDropped, kRingFull };
// Decodes a received buffer into a packet of its type's class and posts its event.
eDecodeResult gCreatePacketOfType(tPairlockNetworkObj& net, const uint8_t* buffer, size_t size, int32_t sender,
                                  bool fromSelf);
