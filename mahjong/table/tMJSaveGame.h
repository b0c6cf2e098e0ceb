// The mah-jongg saved game (".mjs", file type 'svMJ'): the magic 0xDA1BBAD1 (the bytes D1 BA 1B
// DA), the network object's five-seat start-up record, the game-state record (the rule set, its
// options, the thirty-three shared values) and the game's own record to the end of the file.
// The writer builds the whole file in memory, for one atomic replace. The parser takes a whole
// file under a size cap and checks all of it before anything is kept: the magic (the tile game's
// and Ravelstone's answer with their own message), the start-up record, the state record with
// every value in its range, and the game's record read over a scratch game of the saved rule set.
// What it returns is staging only: the caller stores the preferences and starts the game when
// the whole file read cleanly. Main thread only (the scratch game).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "game/net/tPairlockStartupInfo.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJStateRecord.h"

inline constexpr uint32_t kMJSaveMagic = 0xDA1BBAD1u;
inline constexpr uint32_t kMJTileSaveMagic = 0xFADBEA13u;
inline constexpr uint32_t kMJRavelstoneSaveMagic = 0xC002BEE2u;
inline constexpr uint32_t kMJSaveFileType = 0x73764D4Au;  // 'svMJ'
inline constexpr const char* kMJSaveExtension = "mjs";
// Far above any game: a card text of 31000 bytes and every record of a long game fit many times.
inline constexpr size_t kMaxMJSaveBytes = size_t(1) << 20;
inline constexpr int32_t kMaxMJSaveNameUnits = 64;
// The largest card file a saved card path may name outside the card folder.
inline constexpr size_t kMaxMJCardFileBytes = 256 * 1024;

// A file read and checked whole, not yet applied.
struct tMJSaveData {
  tPairlockStartupInfo fStartup;
  tMJStateValues fState;
  std::vector<uint8_t> fGameRecord;  // the game's own record, from its first byte to the end
};

// The whole file of the running game: the start-up record, the state record from the preferences
// (`japaneseTexts`: the default of "JapaneseMJArt") and the game's record.
std::vector<uint8_t> gMJSaveBytes(const tPairlockStartupInfo& startup, const tGame& game, tMJPrefStore& prefs,
                                  bool japaneseTexts);

// Null when the file reads whole into `out`; else the string tag of the message to show:
// "tPairlockSaveGame" and "tRavelstoneSaveGame" for the other kinds of save, "tNotASaveGame" for
// anything else that is not a whole mah-jongg save. `out` is changed only on success. `stage`
// answers the scratch game's questions (it reads no preference that matters here).
const char* gMJParseSave(const uint8_t* bytes, size_t size, tMJStageHooks& stage, tMJSaveData& out);

// Where a saved American card name may lead.
class tMJCardFiles {
 public:
  virtual ~tMJCardFiles() = default;
  // A plain file name found in the "Cards" folder.
  virtual bool mInCardFolder(const tString& name) = 0;
  // An existing regular file at the path, no larger than `limit`.
  virtual bool mIsRegularFile(const tString& path, size_t limit) = 0;
};
// The card a saved game may name: a ".crd" found in "Cards", or an existing regular ".crd" file
// under the card size cap; anything else the default card "2000.crd".
tString gMJCheckedCardName(const tString& saved, tMJCardFiles& files);

// The game's 17-byte header: the move number (16 bits, high byte first), the hand number, the
// round wind, the kitty, the move number at the end of the deal (16 bits), the two dice, the
// dealer's repeats, the dealer's wins, the dealer's streak (the Japanese counter sticks), the
// hand result, the state, the seat of the first player of the turn order and of the seat order,
// and the selected tile's serial (255: none). The writer answers 17.
inline constexpr size_t kMJGameHeaderSize = 17;
size_t gMJWriteGameHeader(const tGame& game, uint8_t* out);
// Reads a header back over a game with its four players and wall: the turn and seat orders are
// rebuilt from the players by their seats, starting at the saved seat and wrapping at 4; the
// selected tile is looked up by serial and the current discard cleared. Answers 17, the bytes it
// always takes; 0 (nothing changed) for a header shorter than that or with a field out of range.
size_t gMJReadGameHeader(tGame& game, const uint8_t* bytes, size_t size);
