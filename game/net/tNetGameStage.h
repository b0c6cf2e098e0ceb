// What the network object needs of the application stage: the frame time and the steps of a game
// start and of a fatal network error. The stage installs its own; the null stage here (frame time
// 0, nothing to tear down) serves a network object without a stage, such as the fuzz targets.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

class tNetGameStage {
 public:
  virtual ~tNetGameStage() = default;
  // The frame time in microseconds, set once at the start of each frame.
  virtual double mFrameTime() { return 0; }
  // Removes and deletes the current game's objects (a new start-up begins).
  virtual void mDeleteGameObjects() {}
  // Stops the music and deletes the game, its pointers, dialogs and chat (every machine caught up).
  virtual void mTearDownGame() {}
  // The hourglass pointer while the session closes.
  virtual void mShowBusyCursor() {}
  // A failure of the net layer: the fatal network error box, then the program ends.
  virtual void mFatalNetworkError(const char* /*file*/, int32_t /*line*/, const tString& /*message*/) {}
  // No seat holds the session's host: the host-migration box, then the program ends.
  virtual void mHostMigrationFailed() {}
  // The host's machine went silent (`lost`) or was heard again: a chat line for the host seat.
  virtual void mHostSilence(int32_t /*hostSeat*/, bool /*lost*/) {}
  // The session is gone: the network object has been reset; a dialog leads back to the title.
  virtual void mConnectionLost() {}
};

// The stage of a network object made without one.
tNetGameStage& gNullNetGameStage();
