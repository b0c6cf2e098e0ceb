// Mah-jongg tiles named as players write them, taken out of a game's live wall into a hand: the
// fixtures of the mah-jongg engine's tests and benchmarks.
//
// Names: "1k".."9k" (characters), "1b".."9b", "1d".."9d", "E" "S" "W" "N", "Wh" "Gr" "Rd",
// "f1".."f4", "s1".."s4", "J"; "5k*" the red five (a plain "5k" never takes it).
#pragma once

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

// The kind named, or 45.
inline int32_t gKindNamed(const std::string& name) {
  static const std::map<std::string, int32_t> kHonours = {{"E", kMJEast},  {"S", kMJSouth},  {"W", kMJWest},
                                                          {"N", kMJNorth}, {"Wh", kMJWhite}, {"Gr", kMJGreen},
                                                          {"Rd", kMJRed},  {"J", kMJJoker}};
  const std::string plain = !name.empty() && name.back() == '*' ? name.substr(0, name.size() - 1) : name;
  if (const auto at = kHonours.find(plain); at != kHonours.end()) return at->second;
  if (plain.size() != 2) return kMJNoKind;
  const int32_t rank = plain[0] - '0';
  const bool suitRank = rank >= 1 && rank <= 9;
  switch (plain[1]) {
    case 'k': return suitRank ? rank - 1 : kMJNoKind;
    case 'b': return suitRank ? kMJFirstBamboo + rank - 1 : kMJNoKind;
    case 'd': return suitRank ? kMJFirstDot + rank - 1 : kMJNoKind;
    default: break;
  }
  if ((plain[0] == 'f' || plain[0] == 's') && plain[1] >= '1' && plain[1] <= '4')
    return (plain[0] == 'f' ? kMJFirstFlower : kMJFirstSeason) + plain[1] - '1';
  return kMJNoKind;
}

// Takes the named tile out of the live wall, drawn: the live tile of that kind with the lowest
// serial. Null when there is none.
inline tMJLogicTile* gTakeTile(tWall& wall, const std::string& name) {
  const int32_t kind = gKindNamed(name);
  const bool red = !name.empty() && name.back() == '*';
  tMJLogicTile* best = nullptr;
  for (tMJLogicTile* tile : wall.fLive)
    if (tile->fKind == kind && tile->mIsRedFive() == red && (best == nullptr || tile->fSerial < best->fSerial))
      best = tile;
  if (best == nullptr) return nullptr;
  wall.fLive.erase(std::find(wall.fLive.begin(), wall.fLive.end(), best));
  wall.fKindCounts.mRemove(best->mGetKind(), 1);
  best->fState = tMJLogicTile::kDrawn;
  best->fFaceUp = 1;
  return best;
}

// Takes the blank-separated tiles out of the live wall into the player's concealed tiles, as
// drawn by that player at the game's current move; a name without a tile left gives a null entry.
inline std::vector<tMJLogicTile*> gDealTiles(tGame& game, tPlayer& player, const std::string& names) {
  std::vector<tMJLogicTile*> tiles;
  std::istringstream in(names);
  for (std::string name; in >> name;) {
    tMJLogicTile* tile = gTakeTile(*game.fWall, name);
    tiles.push_back(tile);
    if (tile == nullptr) continue;
    tile->fOwner = &player;
    tile->fDrawnMove = game.fMoveNumber;
    player.fHand->mAddTile(tile);
  }
  return tiles;
}
