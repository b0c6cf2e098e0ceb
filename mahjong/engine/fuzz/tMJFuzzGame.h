// The game the mah-jongg fuzz targets read records into: a Western game with jokers and bonus
// tiles (all 152 serials), made once, its tiles shuffled with a fixed seed and some of them held.
#pragma once

#include <vector>

#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

inline tGame& gFuzzGame() {
  static tGame* game = [] {
    auto* made = new tWesternGame();
    made->mCreatePlayersAndWall({tPlayer::kHuman, 3, 2, 1});
    gRandomSeed = 17;
    made->fWall->mShuffle();
    // Player 1 holds a few tiles, a meld and a discard, so seeds have something to name.
    tPlayer& player = *made->fPlayers[1];
    for (int32_t i = 0; i < 8; ++i) {
      tMJLogicTile* tile = made->fWall->mDrawFront();
      tile->fOwner = &player;
      player.fHand->mAddTile(tile);
    }
    tTileSet meld(tTileSet::kChow, 1);
    for (int32_t i = 0; i < 3; ++i) meld.mAddTile(player.fHand->fConcealed[static_cast<size_t>(i)]);
    player.fHand->mExposeSet(meld);
    player.fHand->mDiscardTile(player.fHand->fConcealed.front());
    player.fHand->fLastDrawn = player.fHand->fConcealed.back();
    return made;
  }();
  gMJGame = game;
  return *game;
}

inline std::vector<uint8_t> gFuzzBytes(const tHand& hand) {
  std::vector<uint8_t> bytes;
  hand.mWrite(bytes);
  return bytes;
}
