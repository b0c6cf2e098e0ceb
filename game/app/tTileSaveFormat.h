// The tile-game save file, byte for byte, without the stage: the magic number (little-endian),
// then the blob: its length L and the undo list's offset (both big-endian 16-bit), the board's
// arrangement block and removed flags, the undo list, and the 305-byte option snapshot at its end.
// Reserved areas are written as zeros and never read.
//
// gEncodeTileSave writes a board and a snapshot, refusing (with a reason) a game whose counts do
// not fit the format rather than wrapping them. gDecodeTileSave is the bounded reader: it checks
// the whole file on a scratch board first (lengths, offsets, counts, positions, faces, every
// snapshot field's range) and touches the board only when all of it holds. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/foundation/tString.h"

class tPairlockBase;

inline constexpr uint32_t kTileSaveMagic = 0xFADBEA13u;
inline constexpr uint32_t kRavelstoneSaveMagic = 0xC002BEE2u;
inline constexpr uint32_t kMahJonggSaveMagic = 0xDA1BBAD1u;
inline constexpr size_t kOptionSnapshotSize = 305;
inline constexpr size_t kMinTileSaveBlob = 315;
inline constexpr size_t kMaxTileSaveBlob = 65535;
inline constexpr int32_t kSnapshotNameUnits = 30;

// The value 0 to 255 of a byte.
constexpr int32_t gUnsignedByte(int8_t byte) { return static_cast<uint8_t>(byte); }

// The arcade status as the snapshot carries it.
struct tArcadeSaveFields {
  int32_t fStage = 0, fLevel = 0, fHelpsOn = 0, fShowMovesLeft = 0, fTakeBacksLeft = 0;
  uint32_t fScore = 0;
  int32_t fTries = 0, fTimerSetting = 0, fSecondsLeft = 0;
  uint32_t fSinceTickMicroseconds = 0;
  int32_t fSinceMatchSeconds = 0, fPhase = 0;
  uint32_t fSavedScore = 0;
  int32_t fSavedShowMoves = 0, fSavedTakeBacks = 0;
  bool operator==(const tArcadeSaveFields&) const = default;
};

// The option snapshot's fields; times in whole seconds.
struct tOptionSnapshot {
  int32_t fGameType = 0;
  int32_t fModeByte = 0;
  int32_t fWind = 0;
  tString fPlayerName;
  // "KidsMusic", "KidsSounds", "KidsVoices", "Music", "Music Title Screen", "Music End of Game".
  int32_t fMusicSwitches[6] = {};
  int32_t fTune = -2;
  int32_t fSounds = 1, fVoices = 1;
  int32_t fKidsGame = 0, fTwoPlayerKids = 0;
  // Animations, Background, Cursor, GuaranteedWinnable, HiliteFreeTiles, Prompts, TileCount,
  // ArabicNumerals (the kids' keys in a kids' game).
  int32_t fOptions[8] = {};
  int32_t fTileSet = 9;
  int32_t fLayoutId = 0;
  tString fLayoutName;
  int32_t fSpriteStyle = 0;
  int32_t fGameName = 0;
  // The game type's part.
  int32_t fTimePlayed = 0;  // timer and tournament games
  int32_t fTournamentGame = 0, fSinceTournament = 0;
  tArcadeSaveFields fArcade;
  int32_t fCurrentPlayer = 0;
  int32_t fCurrentTotal = 0, fOtherTurn = 0;  // best time and competition
  int32_t fDifficulty[2] = {1, 1};            // most tiles
  int32_t fTurnTime = 0;                      // most tiles
  tString fPlayerNames[2];
  int32_t f2PlayerKids = 0;
  int32_t fCounters[2] = {};  // competition
};

// The snapshot into its 305 bytes (names cut at 30 units; the rest zeros).
void gEncodeOptionSnapshot(const tOptionSnapshot& snapshot, uint8_t* out);
// The snapshot from its 305 bytes: false, with `out` unchanged, when a field is out of range
// (game type above 10, a two-player current player not 0 or 1, a tournament game of 40 or more,
// an arcade stage of 25 or more or a level above 3).
bool gDecodeOptionSnapshot(const uint8_t* in, tOptionSnapshot& out);

// Why a save was refused: a string tag for the player.
struct tTileSaveRefusal {
  const char* fTag = nullptr;
};

// The whole file (magic included) of the board and snapshot; false with the reason's tag when
// the game does not fit the format.
bool gEncodeTileSave(tPairlockBase& board, const tOptionSnapshot& snapshot, std::vector<uint8_t>& file,
                     tTileSaveRefusal& refusal);
// The blob after the magic number: on success the board holds the saved arrangement, removed
// flags and undo list, and `snapshot` the options; on failure neither changed. `beforeCommit`
// runs once everything checked, just before the board is replaced (a play screen lets go of the
// board's tiles there).
bool gDecodeTileSaveBlob(const uint8_t* blob, size_t size, tPairlockBase& board, tOptionSnapshot& snapshot,
                         const std::function<void()>& beforeCommit = {});
// The magic number of a file's first four bytes (0 when shorter).
uint32_t gSaveMagicOf(const uint8_t* bytes, size_t size);
