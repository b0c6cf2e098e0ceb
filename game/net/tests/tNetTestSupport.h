// Fixtures of the network tests: the debug lines the code reports, a stage with a fake frame
// clock that records what the network object asks of it, and an event pump that plays the
// stage's part of a frame.
#pragma once

#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "game/net/tNetGameStage.h"
#include "game/net/tPairlockNetworkObj.h"
#include "testsupport/tDebugCapture.h"

// Captures the debug output (the debugger channel, without the debug part) while it lives.
class tNetReportCapture {
 public:
  tNetReportCapture() : fQuiet(gDebugQuiet) {
    setenv("MLDEBUG", "DBWIN", 1);
    gDebugQuiet = 1;  // no greeting: it would need the debug part
    gParseDebugOptions();
    gDebugQuiet = 0;
  }
  ~tNetReportCapture() {
    unsetenv("MLDEBUG");
    gDebugQuiet = 1;
    gParseDebugOptions();
    gDebugQuiet = fQuiet;
    gCloseDebugOutputs();
  }
  int32_t mCount(const std::string& text) const {
    int32_t n = 0;
    for (size_t at = fDevices.fDebugger.find(text); at != std::string::npos; at = fDevices.fDebugger.find(text, at + 1))
      ++n;
    return n;
  }
  const std::string& mText() const { return fDevices.fDebugger; }

 private:
  uint8_t fQuiet;
  tCaptureDebugDevices fDevices;
};

// The stage as the network object sees it, with a frame clock the test moves.
class tFakeNetStage : public tNetGameStage {
 public:
  double mFrameTime() override { return fNow; }
  void mDeleteGameObjects() override { ++fDeletes; }
  void mTearDownGame() override { ++fTearDowns; }
  void mShowBusyCursor() override { ++fBusyCursors; }
  void mFatalNetworkError(const char*, int32_t, const tString& message) override {
    fFatal.push_back(message.mToUTF8());
  }
  void mHostMigrationFailed() override { fFatal.push_back("host migration"); }
  void mConnectionLost() override { ++fConnectionsLost; }
  void mHostSilence(int32_t, bool lost) override { fHostSilences.push_back(lost); }

  double fNow = 1000000;
  int32_t fDeletes = 0;
  int32_t fTearDowns = 0;
  int32_t fBusyCursors = 0;
  int32_t fConnectionsLost = 0;
  std::vector<bool> fHostSilences;  // true: the host went silent; false: heard again
  std::vector<std::string> fFatal;
};

// An event the stage saw, with the packet's type and sender read while it was alive.
struct tSeenEvent {
  intptr_t fKind = 0;
  intptr_t fArgument = 0;  // the packet type, the game kind
  intptr_t fSender = -1;
  bool fFromSelf = false;
};

// Empties the program's event ring.
inline void gDrainEventRing() {
  tEvtRecord event;
  while (gGetEvtMgr().mPopEvent(event)) {}
}

// The stage's part of a frame: every queued event goes to the network object, then, as the stage
// does, each packet event is recorded and its packet deleted.
inline std::vector<tSeenEvent> gDispatchEvents(tPairlockNetworkObj& net) {
  std::vector<tSeenEvent> seen;
  tEvtRecord event;
  while (gGetEvtMgr().mPopEvent(event)) {
    if (event.fType != kEvtApplication) continue;
    net.mHandleEvent(event);
    const tAppEvent app = tAppEvent::mFrom(event);  // a packet's sender and origin are words 4 and 5
    seen.push_back({app.fKind, app.fA, app.fC, app.fD != 0});
    if (tPacketEvent::mIs(event)) net.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
  }
  return seen;
}

// One frame: the think, then the events.
inline std::vector<tSeenEvent> gRunFrame(tPairlockNetworkObj& net) {
  net.mIdle();
  return gDispatchEvents(net);
}

// A packet that arrives from the machine at `sender` (no seat: -1).
inline void gInject(tPairlockNetworkObj& net, tPairlockNetPacket& packet, int32_t sender) {
  const uint8_t* buffer = packet.mWrite();
  std::vector<uint8_t> bytes(buffer, buffer + packet.mGetSize() + tPairlockNetPacket::kSendSlack);
  net.mGetInternalNetwork().mIncoming().push_back(tQueuedPacket{std::move(bytes), sender, false});
}

// Seat records: "P" a person, "C" a computer (skill 1), "-" empty, with the given names.
inline tPairlockStartupInfo gSeats(const char* kinds, std::vector<const char*> names) {
  tPairlockStartupInfo info;
  for (int32_t seat = 0; seat < 5 && kinds[seat] != 0; ++seat) {
    if (kinds[seat] == '-') continue;
    info.mGetKind(seat) = 1;
    info.mGetFlag(seat) = kinds[seat] == 'P' ? 4 : 2;
    if (static_cast<size_t>(seat) < names.size()) info.mGetName(seat) = names[static_cast<size_t>(seat)];
  }
  return info;
}
