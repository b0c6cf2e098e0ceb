// The tile games' preference keys that the menus switch, each twice in the main preference file:
// once for the ordinary games and once under a "Kids" key for the kids' games. Which set is in
// force is the manager's: some keys follow the kids game flag alone, others also the two-player
// kids game flag. Every read and write of these keys by the menus goes through this table, so a
// default is written once ("Timer" and "KidsTimer" are off when never written).
#pragma once

#include <cstdint>

class tPlayManager;

struct tPlayPrefKey {
  int32_t fItem;          // the menu item that switches it
  const char* fOrdinary;  // the ordinary games' key
  const char* fKids;      // the kids' games' key
  int32_t fDefault;       // the value when the key was never written
  bool fTwoPlayerKids;    // the two-player kids game also uses the kids key
};

// The entry of a menu item, null for an item without one.
const tPlayPrefKey* gPlayPrefKey(int32_t item);
// Whether the manager works on the kids set of that entry.
bool gUsesKidsSet(const tPlayPrefKey& key, const tPlayManager& manager);
// The key of the set in force, its value (the entry's default when never written), and a write.
const char* gPrefKeyInForce(int32_t item, const tPlayManager& manager);
int32_t gReadPlayPref(int32_t item, const tPlayManager& manager);
void gWritePlayPref(int32_t item, const tPlayManager& manager, int32_t value);
// Writes the key of the other set (the set not in force).
void gWriteOtherSetPref(int32_t item, const tPlayManager& manager, int32_t value);

// The tile set a Tiles item chooses (8 the custom set), 0 for a group header and other items.
int32_t gTileSetOfMenuItem(int32_t item);
// Whether a path can be stored in the preference file as it stands: not empty, and without "=",
// line breaks or the characters 0xFE and 0xFF, which the file's syntax uses.
class tString;
bool gPathFitsPreferences(const tString& path);
