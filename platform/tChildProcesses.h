// Child processes the program did not wait for itself (the window library's message box runs in
// one) are reaped once they have ended, so none lingers as a zombie.
//
// Reaping never blocks and never takes a child that is still running; a caller that waits for its
// own child by id (the shell opener) does so before control comes back here, on the same thread.
#pragma once

// Reaps every child that has ended; returns how many were reaped.
int gReapEndedChildren();
