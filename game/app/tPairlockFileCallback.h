// tPairlockFileCallback: the stage's answer when a data file the game needs cannot be found.
//
// The stage installs its one instance (gFileCallback) at the start of its start-up; from then on
// every failed open that is not quiet (tFile::mSetQuiet) comes here, by name or by path. There is
// no disc to ask for: the data lives beside the program, so a missing file is missing for good.
// The player is told which file it is (a box titled by "tFileOpenFailure" and the file's name,
// with the text of "tFatalError"), and the program then shuts down in order with status 1: the
// open throws tFatalShutdown, which the start-up step or the frame boundary turns into the
// shut-down once the work in hand has unwound. The preference files are closed and written as
// at every shut-down; nothing of the player's is deleted. Main thread only.
#pragma once

#include "engine/foundation/tFile.h"

class tPairlockFileCallback : public tFileCallback {
 public:
  bool mOnOpenFailed(const tString& name) override;
  bool mOnPathFailed(tPath path) override;

  // The box and the shut-down for a file of that name; does not return.
  [[noreturn]] static void mFatalError(const tString& name);
};

extern tPairlockFileCallback gFileCallback;
