// The mah-jongg table's saved games on the stage: Save a Game and Load a Game through the game's
// file chooser (the folder and name of the last mah-jongg save of this run proposed, else "Saved
// Games" and the text of "tMJFileName"), and the title's road for a ".mjs" file. A save is built
// whole and written to a temporary file renamed over the target, so a failed write is told and
// the old save stays. A load reads the whole file under a size cap and checks all of it
// (tMJSaveGame.h) before anything changes: a refused file is told with its message and leaves the
// running game and the preferences as they were. An accepted one stores its preferences (its card
// name only when it leads to a card), keeps the game's record pending and restarts the game
// through the network object with the saved seats; the table's start then reads the pending
// record into the new game instead of dealing. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class tFile;
class tGame;
class tMJManager;

// False when nothing was saved (cancelled, no game, or the write failed and was told).
bool gSaveMahJonggGame();
// False when nothing was loaded (cancelled, or the file was refused and told).
bool gLoadMahJonggGame();
// A whole file, magic first: checked, then applied; false (the message shown) when refused.
bool gApplyMahJonggSave(const std::vector<uint8_t>& bytes);
// The game record a load left for the next table start, taken (empty when none).
std::vector<uint8_t> gTakePendingMahJonggRecord();
bool gHasPendingMahJonggRecord();
