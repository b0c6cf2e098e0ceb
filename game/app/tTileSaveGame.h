// The tile game's saved games as the play screen and the title use them: saving a board to a
// file chosen in the file chooser (or to the temporary "myTempGame.sav" in the writable folder),
// loading one back into a running play screen, and the option snapshot that carries the
// preferences, clocks and the game type's own values. The file's bytes are tTileSaveFormat.h.
//
// The play screen's Save a Game and Load a Game commands call gSaveTileGame and gLoadTileGame
// with temporary false; the screens that park the running game call them with temporary true.
// The title's loader (tLoadSavedGame.h) reads the blob of a file it opened with gReadTileGameBlob.
// Every failure is shown to the player on the game's dialog layer with its string tag and answers
// false: a game that does not fit the format ("tSaveGameTooLong"), a file that cannot be written
// ("tSaveGameFailed", the file that was there kept byte for byte) or read ("tLoadGameFailed"),
// another kind of save ("tMahJonggSaveGame", "tRavelstoneSaveGame") or a damaged one
// ("tNotASaveGame"), which changes nothing of the running game or the preferences. Main thread
// only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tFSHandles.h"
#include "game/app/tTileSaveFormat.h"

class tFile;
class tPlayManager;

inline constexpr const char* kTempSaveName = "myTempGame.sav";
inline constexpr const char* kDefaultSaveName = "Pairlock";
inline constexpr const char* kSaveExtension = "sav";
inline constexpr uint32_t kSaveFileType = 0x73617665u;  // 'save'

// The tile save chosen last in this run (invalid until one was): the chooser opens beside it.
extern tPath gLastTileSaveFile;

// Saves the manager's game: true when the file was written.
bool gSaveTileGame(tPlayManager& manager, bool temporary);
// Loads a game into the manager's board: true when a tile save was read.
bool gLoadTileGame(tPlayManager& manager, bool temporary);

// Reads the blob of an open file positioned after the magic number and rebuilds the game; the
// file is closed, and a temporary one deleted. With `queueSceneChange` a saved tile set other
// than the one in use fades out and queues the change; without it (the title's road, which
// queues its own) the tile set is only stored.
bool gReadTileGameBlob(tPlayManager& manager, tFile& file, bool temporary, bool queueSceneChange = true);
// The same for a blob already read; `snapshot` receives the options read.
bool gReadTileGameBytes(tPlayManager& manager, const std::vector<uint8_t>& blob, bool queueSceneChange,
                        tOptionSnapshot& snapshot);
// The rest of an open file from its position, bounded by the largest save; false when it cannot
// be read.
bool gReadSaveRest(tFile& file, std::vector<uint8_t>& bytes);

// The snapshot of the manager's game and the preferences now ("now" is the pause time of a
// paused game, else the frame time).
void gWriteOptionSnapshot(tPlayManager& manager, tOptionSnapshot& snapshot);
// Puts a checked snapshot into the preferences, the board and the screen; answers the tile set
// to change to, or -1 when it is the one in use (nothing then fades).
int32_t gReadOptionSnapshot(tPlayManager& manager, const tOptionSnapshot& snapshot, bool queueSceneChange);

// The "Saved Games" folder of the writable folder, made when missing.
tDir gSavedGamesFolder();
// The name the chooser suggests for a remembered file: its name less ".sav" when that occurs
// after its first character; "Pairlock" when none is remembered.
tString gSuggestedSaveName(const tPath& remembered);
// Shows a message on the game's dialog layer.
void gShowSaveMessage(const char* tag);
// Writes a save through the atomic replace (a temporary renamed over the file); a failure is
// logged under `kind` and told with "tSaveGameFailed", and the file that was there is kept.
bool gWriteSaveFile(const tPath& path, const std::vector<uint8_t>& bytes, uint32_t fileType, const char* kind);
// Reads a chosen save whole, at most `limit` bytes; false (logged under `kind`) when it is missing,
// unreadable or larger.
bool gReadSaveFile(const tPath& path, size_t limit, std::vector<uint8_t>& bytes, const char* kind);
