// A mah-jongg table in the middle of a hand, written as players write it, for the tests of the
// computer players' decisions: each seat's hand (tMJTestHands.h: concealed tiles, exposed sets),
// each seat's discards, the wall cut to a number of tiles, and the discard on the table.
//
//   tMJTableSpec spec;
//   spec.fSeats[1].fHand = "? 1k 1k 1k 2b 3b 4b N N Wh | +E E E";
//   spec.fSeats[2].fDiscards = "Wh 9d";
//   spec.fDiscard = "N";  spec.fDiscarder = 0;   // seat 0 has just discarded a north wind
//   spec.fWallLeft = 20;
//   gSetTable(game, spec);
//
// Seats are player numbers (0 the dealer). Tiles come out of the live wall as gTakeTile takes
// them; the answer is false when one is missing. The tiles the cut takes from the wall leave the
// game's accounting, so a table set this way is for decisions, not for the invariant checks.
#pragma once

#include <array>
#include <sstream>
#include <string>

#include "testsupport/tMJTestHands.h"

struct tMJSeatSpec {
  std::string fHand;      // gBuildHand's groups; empty: no tiles
  std::string fDiscards;  // blank-separated tile names, oldest first
};

struct tMJTableSpec {
  std::array<tMJSeatSpec, 4> fSeats;
  std::string fDiscard;    // the tile just discarded (the game's current discard); empty: none
  int32_t fDiscarder = 0;  // whose discard it is
  int32_t fWallLeft = -1;  // tiles left in the live wall; -1: as dealt
  int32_t fMoveNumber = 40;
};

inline bool gSetTable(tGame& game, const tMJTableSpec& spec) {
  int32_t move = 1;
  for (size_t seat = 0; seat < 4; ++seat) {
    tPlayer& player = *game.fPlayers[seat];
    std::istringstream names(spec.fSeats[seat].fDiscards);
    for (std::string name; names >> name;) {
      tMJLogicTile* tile = gTakeTile(*game.fWall, name);
      if (tile == nullptr) return false;
      tile->fOwner = &player;
      tile->fDrawnMove = move;
      tile->fDiscardedMove = ++move;
      player.fHand->fDiscards.push_back(tile);
    }
  }
  for (size_t seat = 0; seat < 4; ++seat) {
    if (spec.fSeats[seat].fHand.empty()) continue;
    tMJHandBuild build;
    build.fFirstMove = move;
    build.fWinningMove = spec.fMoveNumber;
    if (!gBuildHand(game, *game.fPlayers[seat], spec.fSeats[seat].fHand, build)) return false;
  }
  if (!spec.fDiscard.empty()) {
    tMJLogicTile* tile = gTakeTile(*game.fWall, spec.fDiscard);
    if (tile == nullptr) return false;
    tPlayer& discarder = *game.fPlayers[static_cast<size_t>(spec.fDiscarder)];
    tile->fOwner = &discarder;
    tile->fDiscardedMove = spec.fMoveNumber;
    discarder.fHand->fDiscards.push_back(tile);
    game.fCurrentDiscard = tile;
    game.fCurrentPlayer = &discarder;
  }
  if (spec.fWallLeft >= 0) {
    tWall& wall = *game.fWall;
    while (static_cast<int32_t>(wall.fLive.size()) > spec.fWallLeft) {
      wall.fKindCounts.mRemove(wall.fLive.back()->mGetKind(), 1);
      wall.fLive.pop_back();
    }
  }
  game.fMoveNumber = spec.fMoveNumber;
  return true;
}
