// Finished mah-jongg hands written as players write them, built straight into a player's hand for
// scoring: fixtures of the mah-jongg tests and benchmarks.
//
// A hand is a list of groups separated by "|", each a list of tile names (tMJTestTiles.h):
//   "1k 2k 3k"    a concealed meld (chow, pung, kong or pair by its tiles)
//   "+E E E"      an exposed meld, its first tile claimed from the player on the left
//   "? 1k 4k N"   loose concealed tiles, kept sorted as a hand keeps them
//   "* f1 s3"     flowers and seasons set aside
// A name ending in "!" is the winning tile, taken last: drawn by the player, or claimed from the
// given discarder, and then its meld counts as exposed, as the win search makes it. Tiles come out of the live wall as
// gTakeTile takes them; a missing one fails the build (the answer is false).
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "testsupport/tMJTestTiles.h"

struct tMJHandBuild {
  int32_t fFirstMove = 1;         // move stamp of the first tile placed; later groups count on
  int32_t fWinningMove = 40;      // move stamp of the winning tile
  tPlayer* fDiscarder = nullptr;  // the winning tile came from this player; none: self-drawn
};

inline int32_t gMeldKindOf(const std::vector<tMJLogicTile*>& tiles) {
  const auto kind = [](const tMJLogicTile* t) { return t->fKind == kMJJoker ? t->fJokerKind : t->fKind; };
  bool same = true;
  for (const tMJLogicTile* tile : tiles) same = same && (tile->fKind == kMJJoker || kind(tile) == kind(tiles.front()));
  if (tiles.size() == 2) return tTileSet::kPair;
  if (same && tiles.size() == 3) return tTileSet::kPung;
  if (same && tiles.size() == 4) return tTileSet::kKong;
  if (same && tiles.size() == 5) return tTileSet::kQuint;
  return tTileSet::kChow;
}

inline bool gBuildHand(tGame& game, tPlayer& player, const std::string& spec, const tMJHandBuild& build = {}) {
  tHand& hand = *player.fHand;
  tPlayer* left = player.mGetPreviousSeatPlayer();
  int32_t move = build.fFirstMove;
  std::istringstream groups(spec);
  for (std::string group; std::getline(groups, group, '|');) {
    std::istringstream names(group);
    std::vector<tMJLogicTile*> tiles;
    char mode = 0;
    bool claimedWin = false;
    for (std::string name; names >> name;) {
      if (name == "?" || name == "*") {
        mode = name[0];
        continue;
      }
      if (name[0] == '+') {
        mode = '+';
        name.erase(0, 1);
      }
      const bool winning = name.back() == '!';
      if (winning) name.pop_back();
      tMJLogicTile* tile = gTakeTile(*game.fWall, name);
      if (tile == nullptr) return false;
      tile->fOwner = &player;
      tile->fDrawnMove = move;
      if (mode == '+' && tiles.empty() && !winning && left != nullptr) {
        tile->fOwner = left;
        tile->fClaimer = &player;
        tile->fDrawnMove = 0;
        tile->fDiscardedMove = move;
      }
      if (winning) {
        claimedWin = build.fDiscarder != nullptr;
        tile->fDrawnMove = build.fDiscarder != nullptr ? 0 : build.fWinningMove;
        if (build.fDiscarder != nullptr) {
          tile->fOwner = build.fDiscarder;
          tile->fClaimer = &player;
          tile->fDiscardedMove = build.fWinningMove;
        }
      }
      tiles.push_back(tile);
    }
    ++move;
    if (tiles.empty()) continue;
    if (mode == '?') {
      for (tMJLogicTile* tile : tiles) hand.mAddTile(tile);
      hand.mSortTiles();
    } else if (mode == '*') {
      for (tMJLogicTile* tile : tiles) (gIsFlowerKind(tile->fKind) ? hand.fFlowers : hand.fSeasons).push_back(tile);
    } else {
      tTileSet set(gMeldKindOf(tiles), mode == '+' || claimedWin ? 1 : 0);
      for (tMJLogicTile* tile : tiles) set.mAddTile(tile);
      set.fMove = move;
      hand.fSets.push_back(set);
    }
  }
  game.fMoveNumber = build.fWinningMove;
  return true;
}
