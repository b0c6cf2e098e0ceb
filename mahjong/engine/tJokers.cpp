// The jokers of a newly exposed set: a pung, kong or quint gives them its natural kind at once,
// a chow when its other two tiles leave one kind; otherwise the player chooses (the joker dialog
// for the local user, the computer player for a local seat, a packet from a peer).
#include <algorithm>
#include <vector>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tTurnHelpers.h"

namespace {

bool gIsOneKind(int32_t kind) { return gIsSuitKind(kind) && kind % 9 == 0; }
bool gIsEightKind(int32_t kind) { return gIsSuitKind(kind) && kind % 9 == 7; }

}  // namespace

std::vector<int32_t> gOpenJokerKinds(const tTileSet& set) {
  std::vector<int32_t> kinds;
  std::vector<int32_t> naturals;
  for (const tMJLogicTile* tile : set.fTiles)
    if (tile->fKind != kMJJoker) naturals.push_back(tile->mGetKind());
  if (set.fKind != tTileSet::kChow) {
    kinds.push_back(naturals.empty() ? kMJEast : naturals.front());
    return kinds;
  }
  // A chow's joker completes a run of three of the naturals' suit.
  if (naturals.empty() || !gIsSuitKind(naturals.front())) return kinds;
  const int32_t suit = gSuitOf(naturals.front());
  for (int32_t start = suit * 9; start <= suit * 9 + 6; ++start) {
    std::vector<int32_t> run = {start, start + 1, start + 2};
    bool fits = true;
    for (const int32_t kind : naturals) {
      const auto at = std::find(run.begin(), run.end(), kind);
      if (at == run.end()) {
        fits = false;
        break;
      }
      run.erase(at);
    }
    if (!fits) continue;
    for (const int32_t kind : run)
      if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
  }
  return kinds;
}

void tGame::mResolveJokers() {
  tPlayer* p = fCurrentPlayer;
  tHand& hand = *p->fHand;
  fSetList.clear();
  if (hand.fSets.empty()) return;
  tTileSet& s = hand.fSets.back();
  bool settled = false;
  bool choosing = false;
  const auto selectLast = [&] {
    if (mIsUser(p) && !hand.fConcealed.empty() && fSelectedTile != hand.fConcealed.back())
      mSelectTile(hand.fConcealed.back());
  };
  const auto next = [&](bool kongDraw) {
    if (kongDraw) {
      mSetState(kReplacementDraw, kSource, kLine);
    } else if (fRuleSet == kMJJapanese && !p->fCanWin) {
      mSetState(kPlayerJustDrew, kSource, kLine);
    } else {
      fStateAfterClaims = kPlayerJustDrew;
      mSetState(kWaitWinCheck, kSource, kLine);
    }
  };
  if (s.fKind == tTileSet::kPung || s.fKind == tTileSet::kKong || s.fKind == tTileSet::kQuint) {
    settled = s.mCountJokers() > 0;
    gGiveJokersKind(s);
    selectLast();
    next(s.fKind == tTileSet::kKong && fRuleSet != kMJAmerican);
  } else if (s.fKind == tTileSet::kChow) {
    s.mSort();
    const int32_t a = s.fTiles[0]->mGetKind();
    const int32_t b = s.fTiles[1]->mGetKind();
    tMJLogicTile* open = nullptr;
    for (size_t i = 0; i < s.fTiles.size(); ++i) {
      tMJLogicTile* tile = s.fTiles[i];
      if (tile->fKind != kMJJoker || tile->fJokerKind != kMJNoKind) continue;
      int32_t kind = kMJNoKind;
      if (i == 2 && a == b - 2) kind = a + 1;
      if (i == 2 && a == b - 1 && gIsOneKind(a)) kind = a + 2;
      if (i == 2 && a == b - 1 && gIsEightKind(a)) kind = a - 1;
      if (kind == kMJNoKind) {
        open = tile;
        break;
      }
      tile->fJokerKind = kind;
      s.mSort();
      if (fTable != nullptr) fTable->mDisplayHand(p);
    }
    if (open != nullptr) {
      choosing = true;
      // The dialog asks a person; a seat the computer plays answers through its player.
      if (mIsUser(p) && !mIsComputer(p) && fTable != nullptr) {
        fTable->mOpenJokerDialog(&s, open);
      } else if (mIsLocal(p)) {
        fAI->mAssignJokerValues(p, &s);
      }
    } else {
      if (mIsUser(p)) {
        selectLast();
        if (fTable != nullptr) fTable->mDisplayHand(p);
      }
      next(false);
    }
  }
  hand.mNarrowCardHands(s, false);
  if (!settled && !choosing) {
    s.mSort();
    mAnimateSet(s);
    if (fTable != nullptr) fTable->mDisplayHand(p);
  }
}
