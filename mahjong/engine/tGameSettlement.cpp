// The end-of-hand settlement: every player's remaining concealed tiles become concealed melds
// before the hand is scored. Western rules search the choices of kongs and pungs for the best
// rated hand, then form the rest greedily; Chinese rules form all of it greedily in three passes.
#include <algorithm>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"

namespace {

// The most hand copies one Western search makes: every copy doubles the work of the ones after
// it, and jokers give many kongs and pungs.
constexpr int32_t kMaxSettleCopies = 1024;

// The meld joins the hand's melds as a concealed one.
void gFormMeld(tHand& hand, tTileSet& meld) {
  hand.mExposeSet(meld);
  hand.fSets.back().mSetConcealed();
}

bool gKindBefore(const tHand& hand, size_t index) {
  const int32_t kind = hand.fConcealed[index]->fKind;
  for (size_t i = 0; i < index; ++i)
    if (hand.fConcealed[i]->mIsSameKind(kind)) return true;
  return false;
}

// The first concealed tile after index of the kind, or none.
tMJLogicTile* gLaterOfKind(const tHand& hand, size_t index, int32_t kind) {
  for (size_t i = index + 1; i < hand.fConcealed.size(); ++i)
    if (hand.fConcealed[i]->mIsSameKind(kind)) return hand.fConcealed[i];
  return nullptr;
}

// One pass over the concealed tiles: form(tile) forms a meld from the tile, or answers false.
template <class F>
void gPass(tHand& hand, F&& form) {
  hand.fSettleStep = 0;
  while (hand.fSettleStep < hand.fConcealed.size())
    if (!form(hand.fSettleStep)) ++hand.fSettleStep;
}

bool gFormFirst(tHand& hand, tMJLogicTile* tile, int32_t mode, bool (*usable)(const tTileSet&)) {
  std::vector<tTileSet> found;
  if (!hand.mFindMelds(tile, mode, found) || !usable(found.front())) return false;
  gFormMeld(hand, found.front());
  return true;
}

bool gAny(const tTileSet&) { return true; }

}  // namespace

bool tGame::mStepSettlement(tPlayer* player) {
  if (player == nullptr || player->fHand == nullptr) return true;
  if (fRuleSet == kMJWestern) {
    mSettleWestern(*player);
  } else {
    mSettleChinese(*player);
  }
  return true;
}

void tGame::mSettleWestern(tPlayer& player) {
  const int32_t n0 = player.fHand->mGetSetCount();
  const bool winner = player.mGetSeatIndex() == fHandResult;
  if (fSettleArrangements.empty() && !winner) {
    player.fHand->fSettleStep = 0;
    fSettleArrangements.push_back(new tHand(*player.fHand));
  }
  // Each hand is examined in the order made; a finished one replaces the player's hand when it
  // rates at least as high.
  int32_t copies = 0;
  for (size_t head = 0; head < fSettleArrangements.size(); ++head) {
    tHand* a = fSettleArrangements[head];
    while (a->fSettleStep < a->fConcealed.size()) {
      tMJLogicTile* tile = a->fConcealed[a->fSettleStep];
      if (!gKindBefore(*a, a->fSettleStep)) {
        std::vector<tTileSet> melds;
        a->mFindMelds(tile, tHand::kFindKongs, melds);
        a->mFindMelds(tile, tHand::kFindPungs, melds);
        for (tTileSet& meld : melds) {
          if (copies >= kMaxSettleCopies) break;
          auto* copy = new tHand(*a);
          gFormMeld(*copy, meld);
          copy->fSettleStep = 0;
          fSettleArrangements.push_back(copy);
          ++copies;
        }
      }
      ++a->fSettleStep;
    }
    tScore scorer(*this);
    if (scorer.mRateArrangement(*a) < scorer.mRateArrangement(*player.fHand)) {
      delete a;
    } else {
      delete player.fHand;
      player.fHand = a;
    }
    fSettleArrangements[head] = nullptr;
  }
  fSettleArrangements.clear();
  if (winner) return;

  tHand& hand = *player.fHand;
  gPass(hand, [&hand](size_t at) { return gFormFirst(hand, hand.fConcealed[at], tHand::kFindPungs, gAny); });
  gPass(hand, [&hand](size_t at) {
    const int32_t kind = hand.fConcealed[at]->fKind;
    if ((!gIsTerminalKind(kind) && !gIsHonourKind(kind)) || gKindBefore(hand, at)) return false;
    return gFormFirst(hand, hand.fConcealed[at], tHand::kFindPairs, gAny);
  });
  gPass(hand, [&hand](size_t at) {
    tMJLogicTile* tile = hand.fConcealed[at];
    if (gFormFirst(hand, tile, tHand::kFindChows, [](const tTileSet& chow) { return chow.mCountJokers() == 0; }))
      return true;
    return gFormFirst(hand, tile, tHand::kFindPairs, gAny);
  });
  hand.mSortSets(n0);
}

void tGame::mSettleChinese(tPlayer& player) {
  tHand& hand = *player.fHand;
  const int32_t n0 = hand.mGetSetCount();
  const int32_t seat = player.mGetSeatIndex();
  const auto form = [&hand](tTileSet& meld, int32_t kind) {
    meld.fKind = kind;
    meld.mStampMove();
    gFormMeld(hand, meld);
    hand.fSettleStep = 0;
    return true;
  };
  // Groups of one kind: kongs, pungs and the pairs that score.
  gPass(hand, [&](size_t at) {
    tMJLogicTile* tile = hand.fConcealed[at];
    const int32_t kind = tile->mGetKind();
    tTileSet meld(tTileSet::kNoMeld, 1);
    meld.mAddTile(tile);
    for (size_t i = at + 1; i < hand.fConcealed.size(); ++i)
      if (hand.fConcealed[i]->mIsSameKind(kind)) meld.mAddTile(hand.fConcealed[i]);
    const bool valued =
        gIsDragonKind(kind) || (gIsWindKind(kind) && (kind - kMJEast == fRoundWind || kind - kMJEast == seat));
    switch (meld.mGetCount()) {
      case 2: return valued && form(meld, tTileSet::kPair);
      case 3: return form(meld, tTileSet::kPung);
      case 4: return form(meld, tTileSet::kKong);
      default: return false;
    }
  });
  // Chows, each begun at its lowest tile.
  gPass(hand, [&](size_t at) {
    tMJLogicTile* tile = hand.fConcealed[at];
    const int32_t kind = tile->mGetKind();
    if (!gIsSuitKind(kind) || gSuitRank(kind) > 6) return false;
    if (gSuitRank(kind) >= 1 && gLaterOfKind(hand, at, kind - 1) != nullptr) return false;
    tMJLogicTile* second = gLaterOfKind(hand, at, kind + 1);
    tMJLogicTile* third = second != nullptr ? gLaterOfKind(hand, at, kind + 2) : nullptr;
    if (third == nullptr) return false;
    tTileSet meld(tTileSet::kNoMeld, 1);
    for (tMJLogicTile* held : {tile, second, third}) meld.mAddTile(held);
    return form(meld, tTileSet::kChow);
  });
  // Any pairs left.
  gPass(hand, [&](size_t at) {
    tMJLogicTile* tile = hand.fConcealed[at];
    tMJLogicTile* other = gLaterOfKind(hand, at, tile->mGetKind());
    if (other == nullptr) return false;
    tTileSet meld(tTileSet::kNoMeld, 1);
    meld.mAddTile(tile);
    meld.mAddTile(other);
    return form(meld, tTileSet::kPair);
  });
  hand.mSortSets(n0);
}
