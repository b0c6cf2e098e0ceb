// The Ravelstone saved game: magic 0xC002BEE2, then four blocks, every number a little-endian
// 16-bit word. Block 1, the options: 29 words (the game's flags and turn, the view direction and
// the display preferences, kRVOption*). Block 2, the power announcements: count n, n records of
// type, repeat count, shown flag and finished flag, then the shown index and the blink. Block 3:
// the Slayer's and the Master's names (a count of UTF-16 units, then the units) and the two
// scores. Block 4, the board: the layout id, the Match tiles (count, faces), the wall (count,
// faces from index 0), the Slayer's and the Master's hand (count, a face or -1 per position) and
// the Heart, Limb and board tiles (count, then x, y, layer and face each).
//
// gRVParseSave reads a whole file into a staging record and checks every field it can without a
// layout; tRVGame::mRestoreSave then rebuilds the board through the arrangement reader, which
// checks faces and coordinates against the layout, and changes the running game only when all of
// it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ravelstone/tRVPanelRules.h"

inline constexpr uint32_t kRVSaveMagic = 0xC002BEE2u;

enum eRVSaveOption : int32_t {
  kRVOptBothHuman = 0,
  kRVOptLocalPlayer,
  kRVOptSlayer,
  kRVOptMaster,
  kRVOptHandOver,
  kRVOptPowerTiles,
  kRVOptExtraSlayerTurns,
  kRVOptTwoMasterTurns,
  kRVOptUsedHandTile,
  kRVOptLastRemovedFace,
  kRVOptMode,
  kRVOptWind,
  kRVOptPowerType,
  kRVOptCurrentPlayer,
  kRVOptViewDirection,
  kRVOptFirstPref,  // 15 to 28: the display preferences of kRVSavePrefs, in order
  kRVOptCount = 29,
};

// The display preferences block 1 keeps, with their defaults.
struct tRVSavePref {
  const char* fKey;
  int32_t fDefault;
};
inline constexpr tRVSavePref kRVSavePrefs[kRVOptCount - kRVOptFirstPref] = {{"Music", 1},
                                                                            {"Sounds", 1},
                                                                            {"Voices", 1},
                                                                            {"KidsMusic", 1},
                                                                            {"KidsSounds", 1},
                                                                            {"KidsVoices", 1},
                                                                            {"Music Title Screen", 1},
                                                                            {"Music End of Game", 1},
                                                                            {"Tune", -2},
                                                                            {"Animations", 1},
                                                                            {"Background", 1},
                                                                            {"Cursor", 1},
                                                                            {"ArabicNumerals", 1},
                                                                            {"LastTileset", 9}};

inline constexpr size_t kRVMaxSaveName = 255;
inline constexpr size_t kRVMaxPowerTexts = 64;

struct tRVSaveData {
  int16_t fOptions[kRVOptCount] = {};
  std::vector<tRVPowerText> fPowers;
  uint16_t fPowerIndex = 0;
  uint16_t fPowerBlink = 0;
  std::u16string fSlayerName, fMasterName;
  int16_t fSlayerScore = 0, fMasterScore = 0;
  int32_t fLayoutId = 197;
  // Block 4 after the layout id, as the arrangement's tail: bytes, 0xFF for an empty hand place.
  std::vector<uint8_t> fBoard;
};

// Null when the bytes are a whole, sound save; else why not (nothing is changed).
const char* gRVParseSave(const uint8_t* bytes, size_t size, tRVSaveData& out);
// The file's bytes of a staging record.
std::vector<uint8_t> gRVEncodeSave(const tRVSaveData& data);
