// What the turn engine's files share among themselves (not for callers outside the engine).
#pragma once

#include <cstdint>
#include <vector>

class tHand;
class tPlayer;
class tTileSet;
class tMJLogicTile;

// The source name and line the turn engine's state requests carry (the Japanese rules' own: 443).
inline constexpr const char* kSource = "MJGame";
inline constexpr int32_t kLine = 226;
inline constexpr int32_t kJapaneseLine = 443;

// Every joker of the set stands for its first natural tile's kind (27 when all are jokers).
void gGiveJokersKind(tTileSet& set);
// The first exposed pung of the hand the tile can make a kong, none when there is none.
tTileSet* gPungForKong(tHand& hand, const tMJLogicTile* tile);
// The winner's hand becomes its best winning arrangement, unless a special hand won.
void gTakeBestArrangement(tPlayer& player);
// The kinds a joker of the set may stand for: a pung's, kong's or quint's natural kind; for a
// chow every kind that completes a run with its natural tiles.
std::vector<int32_t> gOpenJokerKinds(const tTileSet& set);
