// The Ravelstone screen's saved games: Save a Game and Load a Game through the game's file
// chooser (the folder and name of the last Ravelstone save of this run proposed), and the restore
// of a save chosen at the title. A save is written to a temporary file renamed over the target; a
// load reads the whole file, checks it and only then replaces the running game. Failures are told
// with a message and change nothing. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class tFile;
class tRVPlayScreen;
struct tRVSaveData;

// The save of the running game, in bytes (the screen's names, announcements and preferences too).
std::vector<uint8_t> gRVSaveBytes(tRVPlayScreen& screen);
bool gSaveRVGameCommand(tRVPlayScreen& screen);
bool gLoadRVGameCommand(tRVPlayScreen& screen);
// A parsed save into the running screen: the board, the panel's names and announcements, the
// display preferences and the view; false with the game unchanged.
bool gApplyRVSave(tRVPlayScreen& screen, const tRVSaveData& data);
