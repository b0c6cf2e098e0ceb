// The tile-accounting invariant of a mah-jongg game, for the tests of every folder that plays one:
// every tile record of the wall sits in exactly one place (the live or the dead wall, a hand's
// concealed tiles, melds, flowers and seasons, a pass list, the discards), the holders and owners
// agree with the places, and the wall's and the hands' kind counters match their contents. The
// faults found, one a line; empty when there is none.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tMJTileCounts.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

inline std::string gCheckInvariants(const tGame& game) {
  std::ostringstream faults;
  const tWall& wall = *game.fWall;
  std::vector<int32_t> places(wall.fAllTiles.size(), 0);
  for (size_t serial = 0; serial < wall.fAllTiles.size(); ++serial)
    if (wall.fAllTiles[serial]->fSerial != serial)
      faults << "tile " << serial << " carries serial " << wall.fAllTiles[serial]->fSerial << "\n";
  const auto place = [&](const tMJLogicTile* tile, const char* where) {
    if (tile == nullptr) {
      faults << "an empty entry in " << where << "\n";
      return false;
    }
    if (tile->fSerial >= places.size() || wall.fAllTiles[tile->fSerial] != tile) {
      faults << "a tile not of the wall in " << where << "\n";
      return false;
    }
    ++places[tile->fSerial];
    return true;
  };
  tMJTileCounts inWall;
  inWall.mCompact();
  for (const auto* list : {&wall.fLive, &wall.fDead}) {
    for (const tMJLogicTile* tile : *list) {
      if (!place(tile, "the wall")) continue;
      inWall.mAdd(tile->mGetKind(), 1);
      if (tile->mGetHolder() != nullptr) faults << "tile " << tile->fSerial << " in the wall has a holder\n";
    }
  }
  for (int32_t kind = 0; kind < tMJTileCounts::kBytes; ++kind)
    if (inWall.mGetCount(kind) != wall.fKindCounts.mGetCount(kind))
      faults << "the wall counts " << wall.fKindCounts.mGetCount(kind) << " of kind " << kind << " and holds "
             << inWall.mGetCount(kind) << "\n";
  if (!(inWall == wall.fKindCounts)) faults << "the wall's counters differ from its contents\n";
  for (const tPlayer* player : game.fPlayers) {
    const tHand& hand = *player->fHand;
    const auto held = [&](const tMJLogicTile* tile, const char* where) {
      if (place(tile, where) && tile->mGetHolder() != player)
        faults << "tile " << tile->fSerial << " in " << where << " of player " << game.mGetPlayerNumber(player)
               << " is held by another\n";
    };
    tMJTileCounts concealed;
    concealed.mCompact();
    for (const tMJLogicTile* tile : hand.fConcealed) {
      held(tile, "the concealed tiles");
      if (tile != nullptr) concealed.mAdd(tile->mGetKind(), 1);
    }
    for (int32_t kind = 0; kind < tMJTileCounts::kBytes; ++kind)
      if (concealed.mGetCount(kind) != hand.fConcealedCounts.mGetCount(kind))
        faults << "player " << game.mGetPlayerNumber(player) << " counts " << hand.fConcealedCounts.mGetCount(kind)
               << " concealed of kind " << kind << "\n";
    if (!(concealed == hand.fConcealedCounts))
      faults << "player " << game.mGetPlayerNumber(player) << "'s counters differ\n";
    for (const tTileSet& set : hand.fSets) {
      int32_t claimed = 0;
      for (const tMJLogicTile* tile : set.fTiles) {
        held(tile, "a meld");
        claimed += tile != nullptr && tile->fClaimer != nullptr;
      }
      if (set.fExposed && claimed > 1) faults << "an exposed meld holds " << claimed << " claimed tiles\n";
    }
    for (const tMJLogicTile* tile : hand.fFlowers) held(tile, "the flowers");
    for (const tMJLogicTile* tile : hand.fSeasons) held(tile, "the seasons");
    for (const tMJLogicTile* tile : hand.fPassList) place(tile, "a pass list");
    for (const tMJLogicTile* tile : hand.fDiscards)
      if (place(tile, "the discards") && (tile->fOwner != player || tile->fClaimer != nullptr))
        faults << "discard " << tile->fSerial << " is not the discarder's\n";
  }
  for (size_t serial = 0; serial < places.size(); ++serial)
    if (places[serial] != 1) faults << "tile " << serial << " is in " << places[serial] << " places\n";
  return faults.str();
}
