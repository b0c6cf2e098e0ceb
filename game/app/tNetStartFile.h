// The net-start file "PAIRLOCK.NET": the lobby's description of a launched game, written on every
// machine from its own point of view and read at start-up in the instance's writable folder.
//
// gReadNetStart turns its keys into the game to start: the game kind, the five seats (people
// sorted by name, so every machine deals the same seats, then the computer players) and this
// machine's seat. Everything from the file is checked: counts and levels are clamped, names lose
// the preference syntax's reserved characters and are capped, people's names must be pairwise
// distinct and none may be a reserved player name. A refused file gives its reason and no game.
// gNetStartKeysOf reads the keys from a decoded preference store; the stage reads them from its
// override bag. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/foundation/tString.h"
#include "game/net/tPairlockStartupInfo.h"

inline constexpr const char* kNetFrozenSessionFile = "freeze.dat";

// The game kinds the network object starts.
enum eNetGameKind : uint32_t { kNetCorvane = 0, kNetRavelstone = 1, kNetDuvizevozir = 2, kNetMahJongg = 3 };

struct tNetStartGame {
  static constexpr int32_t kMaxNameUnits = 31;
  tString fGameType;
  uint32_t fGameKind = kNetCorvane;
  // The board's game type for a shared-board game ("Shared Tiles": the classic game on one
  // board that every machine plays; "Duvizevozir": the race).
  int32_t fBoardGameType = -1;
  int32_t fPeople = 0;
  int32_t fComputers = 0;
  int32_t fLocalSeat = 0;
  int32_t fSlayerSeat = -1;      // Ravelstone
  int32_t fMahJonggVersion = 0;  // mah-jongg: 1 American, 2 Chinese, 3 Japanese, 4 Western
  tPairlockStartupInfo fSeats;
};

// How the reader finds a key: an integer, or a text, each with its default.
struct tNetStartKeys {
  std::function<int32_t(const char* key, int32_t fallback)> fInt;
  std::function<tString(const char* key, const tString& fallback)> fText;
  // The texts the reader falls back on ("tDefaultPlayerName", "tAI" + n).
  std::function<tString(const char* tag)> fTag;
};

// False, with the reason in `error`, when the file describes no game that can start.
bool gReadNetStart(const tNetStartKeys& keys, tNetStartGame& out, tString& error);

class tPrefsStore;
tNetStartKeys gNetStartKeysOf(tPrefsStore& store);

// A name from the file or a peer: without CR, LF, '=', 0xFE, 0xFF or other control characters,
// blanks trimmed, at most `maxUnits` UTF-16 units on whole characters.
tString gCleanPlayerName(const tString& name, int32_t maxUnits);
