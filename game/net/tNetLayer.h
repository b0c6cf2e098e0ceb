// tNetLayer: what the network object asks of the engine net layer, which carries game packet
// buffers between the machines of a session over the session-networking library and measures each
// player's round trip and the session clock.
//
// The network object reaches it only through its internal network, and only while networked (a
// lobby launch opened a transport). A game on one machine never touches it: its packets loop back.
// Every failure is thrown as tNetLayerError; the network object turns it into a fatal network error.
// The net layer stamps each received packet with the name of the player who sent it, never taking
// it from the packet. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tString.h"

// An engine error: what reaches the frame boundary unhandled is shown with its text.
class tNetLayerError : public tJ8EngineErr {
 public:
  tNetLayerError(const std::string& message, const char* file, int32_t line)
      : tJ8EngineErr(message.c_str(), 2), fFile(file), fLine(line) {}
  const char* fFile;
  int32_t fLine;
};

// The network object's answers to the net layer's notices.
class tNetLayerCallback {
 public:
  virtual ~tNetLayerCallback() = default;
  virtual void mPlayerDropped(const tString& name) = 0;
  virtual void mConnectionLost() = 0;
};

class tNetLayer {
 public:
  struct tPlayer {
    uint32_t fId = 0;         // the net layer's number of the record
    uint32_t fLibraryId = 0;  // the session library's id (the host is the lowest)
    tString fName;
    bool fLocal = false;     // a player of this machine
    double fRoundTrip = -1;  // microseconds; below 0 until measured
  };

  virtual ~tNetLayer() = default;
  // One exchange with the session: sends what is queued, pings, receives.
  virtual void mProcess() = 0;
  // The oldest received data packet: its sender's name and its bytes. False when none waits.
  virtual bool mPopIncoming(tString& sender, std::vector<uint8_t>& bytes) = 0;
  virtual void mSendPacket(const tPlayer& sender, const tPlayer& target, const uint8_t* bytes, size_t size,
                           bool guaranteed) = 0;
  // The names of the session's players; empty when there is no session.
  virtual std::vector<tString> mRefreshPlayers() = 0;
  virtual bool mFindPlayerByName(const tString& name, tPlayer& out) = 0;
  virtual bool mFindLocalPlayer(tPlayer& out) = 0;
  virtual double mGetSessionTime() = 0;  // microseconds
  // Opens the client's transport; `option` names a frozen session to resume (empty: none).
  virtual void mEnableTransport(const tString& client, const tString& option) = 0;
  virtual void mDisableActiveTransport() = 0;
  virtual void mSetSessionName(const tString& name) = 0;
  virtual void mSetCallback(tNetLayerCallback* callback) = 0;
};
