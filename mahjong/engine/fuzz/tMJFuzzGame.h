// The game the mah-jongg fuzz targets read records into: a Western game with jokers and bonus
// tiles (all 152 serials), made once, its tiles shuffled with a fixed seed and some of them held.
#pragma once

#include <vector>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tRandom.h"
#include "engine/foundation/tVarCoding.h"
#include "fuzz/tFuzzSupport.h"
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
  return *game;
}

template <class T>
std::vector<uint8_t> gFuzzBytes(const T& record) {
  std::vector<uint8_t> bytes;
  record.mWrite(bytes);
  return bytes;
}

// Reads the input over the record. Refused: the record is as it was, and the answer is false.
// Read: what the record writes reads entirely into `again`, which writes the same; true.
template <class T>
bool gFuzzRead(T& record, T& again, const uint8_t* data, size_t size) {
  const std::vector<uint8_t> before = gFuzzBytes(record);
  tVarReader in(data, size);
  if (!record.mRead(in)) {
    J8_FUZZ_CHECK(gFuzzBytes(record) == before);
    return false;
  }
  const std::vector<uint8_t> first = gFuzzBytes(record);
  tVarReader back(first.data(), first.size());
  J8_FUZZ_CHECK(again.mRead(back) && back.mRemaining() == 0);
  J8_FUZZ_CHECK(gFuzzBytes(again) == first);
  return true;
}

// The restore road of a saved game: the record constructed from the input, or the data error and
// nothing else. A restored record writes bytes that restore entirely to the same.
template <class T>
void gFuzzRestore(tGame* game, const uint8_t* data, size_t size) {
  std::vector<uint8_t> first;
  try {
    tVarReader in(data, size);
    const T restored(game, in);
    first = gFuzzBytes(restored);
  } catch (const tDataError&) {
    return;
  }
  tVarReader back(first.data(), first.size());
  const T again(game, back);
  J8_FUZZ_CHECK(back.mRemaining() == 0 && gFuzzBytes(again) == first);
}
