/*
 * Turns SIGTERM and SIGINT into a flag for the program to poll: the handler only sets it,
 * gTakeTerminationRequest reads and clears it, and gTerminationRequestPending looks without
 * clearing.
 */
#include "platform/tTerminationSignals.h"

#include <signal.h>

namespace {

volatile sig_atomic_t gTerminationRequested = 0;

extern "C" void gNoteTerminationRequest(int) { gTerminationRequested = 1; }

}  // namespace

void gCatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = gNoteTerminationRequest;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool gTakeTerminationRequest() {
  if (gTerminationRequested == 0) return false;
  gTerminationRequested = 0;
  return true;
}

bool gTerminationRequestPending() { return gTerminationRequested != 0; }
