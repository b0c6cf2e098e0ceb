/*
 * Maps menu items to their stored preference keys and picks the ordinary or the kids key from the
 * manager's flags. Reads and writes look up the entry, choose the key and go to the installed
 * stage, so no value is kept here.
 */
#include "game/play/tPlayPrefKeys.h"

#include "game/play/tMenuTagTable.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

// Power Tiles has the same key in both columns, so the kids flags make no difference to it.
constexpr tPlayPrefKey kKeys[] = {
    {kCmdTimer, "Timer", "KidsTimer", 0, false},
    {kCmdMusic, "Music", "KidsMusic", 1, false},
    {kCmdSounds, "Sounds", "KidsSounds", 1, false},
    {kCmdVoices, "Voices", "KidsVoices", 1, false},
    {kCmdTileAnimation, "Animations", "KidsAnimations", 1, true},
    {kCmdBackgroundPicture, "Background", "KidsBackground", 1, true},
    {kCmdCursorEffects, "Cursor", "KidsCursor", 1, true},
    {kCmdGuaranteedWinnable, "GuaranteedWinnable", "KidsGuaranteedWinnable", 1, true},
    {kCmdHiliteFreeTiles, "HiliteFreeTilesPref", "KidsHiliteFreeTiles", 1, false},
    {kCmdPrompts, "Prompts", "KidsPrompts", 1, false},
    {kCmdTileCount, "TileCount", "KidsTileCount", 1, true},
    {kCmdArabicNumerals, "ArabicNumerals", "KidsArabicNumerals", 1, true},
    {kCmdPowerTiles, "Power Tiles", "Power Tiles", 1, false},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid and must not be freed.
const tPlayPrefKey* gPlayPrefKey(int32_t item) {
  for (const tPlayPrefKey& key : kKeys)
    if (key.fItem == item) return &key;
  return nullptr;
}

bool gUsesKidsSet(const tPlayPrefKey& key, const tPlayManager& manager) {
  // In a two-player kids game with fKidsGame 0, "KidsTileCount" is used but "Prompts" stays
  // ordinary.
  return manager.fKidsGame != 0 || (key.fTwoPlayerKids && manager.fKidsTwoPlayer != 0);
}

const char* gPrefKeyInForce(int32_t item, const tPlayManager& manager) {
  const tPlayPrefKey* key = gPlayPrefKey(item);
  if (key == nullptr) return nullptr;
  return gUsesKidsSet(*key, manager) ? key->fKids : key->fOrdinary;
}

int32_t gReadPlayPref(int32_t item, const tPlayManager& manager) {
  const tPlayPrefKey* key = gPlayPrefKey(item);
  if (key == nullptr) return 0;
  // An item without an entry has already answered 0, the same as a switch that is off.
  return gPlayStage().mGetPref(gUsesKidsSet(*key, manager) ? key->fKids : key->fOrdinary, key->fDefault);
}

void gWritePlayPref(int32_t item, const tPlayManager& manager, int32_t value) {
  // Without an entry the write is dropped silently.
  if (const char* name = gPrefKeyInForce(item, manager)) gPlayStage().mSetPref(name, value);
}

void gWriteOtherSetPref(int32_t item, const tPlayManager& manager, int32_t value) {
  const tPlayPrefKey* key = gPlayPrefKey(item);
  if (key != nullptr) gPlayStage().mSetPref(gUsesKidsSet(*key, manager) ? key->fOrdinary : key->fKids, value);
}
