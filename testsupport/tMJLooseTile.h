// The tile a simple scripted mah-jongg player throws: a kind held once with no neighbour in its
// suit, else one held once, else the last; never the kind the Japanese rules forbid right after a
// claim (the hand's fKuikaeKind). Fixture of the tests whose scripted people play a seat.
#pragma once

#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"

inline tMJLogicTile* gMJLooseTile(tHand& hand) {
  tMJLogicTile* single = nullptr;
  for (tMJLogicTile* tile : hand.fConcealed) {
    const int32_t kind = tile->mGetKind();
    int32_t n = 0;
    hand.mHasTile(kind, n);
    if (n != 1 || kind == hand.fKuikaeKind) continue;
    single = tile;
    int32_t left = 0, right = 0;
    const bool suit = kind < 27;
    if (suit && kind % 9 > 0) hand.mHasTile(kind - 1, left);
    if (suit && kind % 9 < 8) hand.mHasTile(kind + 1, right);
    if (left == 0 && right == 0) return tile;
  }
  if (single != nullptr) return single;
  for (auto at = hand.fConcealed.rbegin(); at != hand.fConcealed.rend(); ++at)
    if ((*at)->mGetKind() != hand.fKuikaeKind) return *at;
  return hand.fConcealed.back();
}
