// Mah-jongg tile kinds and rule sets: the codes every mah-jongg record, packet and saved game uses.
//
//   0-8 characters, 9-17 bamboos, 18-26 dots (rank = kind minus 0, 9 or 18), 27-30 east, south,
//   west, north, 31-33 white, green, red dragon, 34-37 flowers, 38-41 seasons, 43 joker, 45 no
//   kind, 46 any flower, 47 any season, 48 any flower or season (the card engine's folded kind).
#pragma once

#include <cstdint>

inline constexpr int32_t kMJFirstBamboo = 9;
inline constexpr int32_t kMJFirstDot = 18;
inline constexpr int32_t kMJEast = 27;
inline constexpr int32_t kMJSouth = 28;
inline constexpr int32_t kMJWest = 29;
inline constexpr int32_t kMJNorth = 30;
inline constexpr int32_t kMJWhite = 31;
inline constexpr int32_t kMJGreen = 32;
inline constexpr int32_t kMJRed = 33;
inline constexpr int32_t kMJFirstFlower = 34;
inline constexpr int32_t kMJFirstSeason = 38;
inline constexpr int32_t kMJLastBonus = 41;
inline constexpr int32_t kMJJoker = 43;
inline constexpr int32_t kMJNoKind = 45;
inline constexpr int32_t kMJAnyFlower = 46;
inline constexpr int32_t kMJAnySeason = 47;
inline constexpr int32_t kMJAnyBonus = 48;
inline constexpr int32_t kMJKindCount = 49;

// The base tiles (four of each kind 0-33), and the most any rule set plays with.
inline constexpr int32_t kMJBaseTiles = 136;
inline constexpr int32_t kMJMaxTiles = 152;

enum eMJRuleSet : int32_t { kMJAmerican = 1, kMJChinese = 2, kMJJapanese = 3, kMJWestern = 4 };

constexpr bool gIsSuitKind(int32_t kind) { return kind >= 0 && kind <= 26; }
constexpr bool gIsTerminalKind(int32_t kind) {
  return kind == 0 || kind == 8 || kind == 9 || kind == 17 || kind == 18 || kind == 26;
}
constexpr bool gIsSimpleTile(int32_t kind) { return gIsSuitKind(kind) && !gIsTerminalKind(kind); }
constexpr bool gIsHonourKind(int32_t kind) { return kind >= kMJEast && kind <= kMJRed; }
constexpr bool gIsWindKind(int32_t kind) { return kind >= kMJEast && kind <= kMJNorth; }
constexpr bool gIsDragonKind(int32_t kind) { return kind >= kMJWhite && kind <= kMJRed; }
constexpr bool gIsFlowerKind(int32_t kind) { return kind >= kMJFirstFlower && kind < kMJFirstSeason; }
constexpr bool gIsSeasonKind(int32_t kind) { return kind >= kMJFirstSeason && kind <= kMJLastBonus; }
constexpr bool gIsBonusKind(int32_t kind) { return kind >= kMJFirstFlower && kind <= kMJLastBonus; }
// A kind a tile record can have.
constexpr bool gIsTileKind(int32_t kind) { return (kind >= 0 && kind <= kMJLastBonus) || kind == kMJJoker; }
// 0-8 for suit kinds, 100 for every other kind.
constexpr int32_t gSuitRank(int32_t kind) { return gIsSuitKind(kind) ? kind % 9 : 100; }
constexpr int32_t gSuitOf(int32_t kind) { return gIsSuitKind(kind) ? kind / 9 : -1; }

// Equal kinds, or both bonus kinds (34-41, 46, 47, 48).
constexpr bool gTileTypesMatch(int32_t a, int32_t b) {
  const auto bonus = [](int32_t k) {
    return gIsBonusKind(k) || k == kMJAnyFlower || k == kMJAnySeason || k == kMJAnyBonus;
  };
  return a == b || (bonus(a) && bonus(b));
}

// The dora successor: 9 to 1 in each suit, north to east, red to white; other kinds plus one.
constexpr int32_t gNextDoraKind(int32_t kind) {
  switch (kind) {
    case 8: return 0;
    case 17: return 9;
    case 26: return 18;
    case kMJNorth: return kMJEast;
    case kMJRed: return kMJWhite;
    default: return kind + 1;
  }
}
