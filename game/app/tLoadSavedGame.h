// Loading a saved game from the title screen: the title menu's Load a Game asks for a file in the
// folder of the save remembered last (mah-jongg first, then the tile game, then Ravelstone, else
// "Saved Games"), reads its magic number and takes the road of its kind. The tile road rebuilds
// the stage around a new tile play screen; the Ravelstone and mah-jongg roads answer with their
// messages until their readers exist.
//
// A tile save is checked whole before anything changes: a damaged one, like a file of no known
// kind, shows "tNotASaveGame" over the title and leaves it as it was; a file that cannot be read
// shows "tLoadGameFailed". Main thread only.
#pragma once

#include "engine/foundation/tFSHandles.h"

class tFile;

// The Ravelstone and mah-jongg saves chosen last in this run (invalid until one was).
extern tPath gLastRVSaveFile;
extern tPath gLastMJSaveFile;

// The title's Load a Game: false when the chosen file is not a saved game or cannot be read,
// true otherwise (a cancelled chooser too).
bool gLoadGameFromTitle();
// Each takes a file positioned after the magic number: true when the game was rebuilt.
bool gRestoreTileGame(tFile& file);
bool gRestoreRVGame(tFile& file);
bool gRestoreMahJonggGame(tFile& file);
