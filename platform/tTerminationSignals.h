// The requests to end the program that come from outside it: SIGTERM, and SIGINT (Ctrl+C in the
// terminal).
//
// The handler only notes the request (it is async-signal-safe); the message loop takes it and
// runs the orderly shut-down, without asking and without starting any other process. Installing
// is idempotent, and happens before the window library starts so that it keeps our handler.
#pragma once

void gCatchTerminationSignals();
// True once for each request noted since the last call.
bool gTakeTerminationRequest();
// Whether a request waits, leaving it for the message loop (an open menu's loop closes on it).
bool gTerminationRequestPending();
