// The meld search (chows, pungs, kongs, pairs, quints of one tile) and the win search.
#include <algorithm>
#include <initializer_list>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"

namespace {

// The concealed tiles a search looks at.
struct tTiles {
  tMJLogicTile* const* fAt;
  size_t fCount;
  tMJLogicTile* const* begin() const { return fAt; }
  tMJLogicTile* const* end() const { return fAt + fCount; }
};

void gEmit(std::vector<tTileSet>& out, int32_t kind, std::initializer_list<tMJLogicTile*> tiles) {
  for (const tMJLogicTile* tile : tiles)
    if (tile == nullptr) return;
  tTileSet& set = out.emplace_back(kind, 1);
  for (tMJLogicTile* tile : tiles) set.mAddTile(tile);
}

void gFindChows(tTiles tiles, tMJLogicTile* t, bool redFives, std::vector<tTileSet>& out) {
  const int32_t k = t->fKind;
  tMJLogicTile *b2 = nullptr, *b1 = nullptr, *a1 = nullptr, *a2 = nullptr, *joker = nullptr, *red = nullptr;
  int32_t redOffset = 0;
  for (tMJLogicTile* c : tiles) {
    if (c == t) continue;
    const struct {
      tMJLogicTile** fSlot;
      int32_t fOffset;
    } slots[] = {{&a1, 1}, {&a2, 2}, {&b1, -1}, {&b2, -2}};
    for (const auto& slot : slots) {
      if (*slot.fSlot != nullptr || c->fKind != k + slot.fOffset) continue;
      // An active red five is offered in chows of its own, and a plain five can still take the slot.
      if (redFives && c->mIsRedFive()) {
        if (red == nullptr) {
          red = c;
          redOffset = slot.fOffset;
        }
      } else {
        *slot.fSlot = c;
      }
    }
    if (joker == nullptr && c->fKind == kMJJoker) joker = c;
  }
  if (!gIsSimpleTile(k) && !gIsTerminalKind(k)) return;
  constexpr int32_t chow = tTileSet::kChow;
  switch (gSuitRank(k)) {
    case 0:
      gEmit(out, chow, {t, a1, a2});
      gEmit(out, chow, {t, a1, joker});
      gEmit(out, chow, {t, a2, joker});
      return;
    case 1:
      gEmit(out, chow, {t, b1, a1});
      gEmit(out, chow, {t, a1, a2});
      gEmit(out, chow, {t, joker, b1});
      gEmit(out, chow, {t, a1, joker});
      gEmit(out, chow, {t, joker, a2});
      return;
    case 7:
      gEmit(out, chow, {t, b2, b1});
      gEmit(out, chow, {t, b1, a1});
      gEmit(out, chow, {t, joker, b2});
      gEmit(out, chow, {t, joker, b1});
      gEmit(out, chow, {t, a1, joker});
      return;
    case 8:
      gEmit(out, chow, {t, b1, b2});
      gEmit(out, chow, {t, b1, joker});
      gEmit(out, chow, {t, joker, b2});
      return;
    default:
      break;
  }
  if (red != nullptr) {
    switch (redOffset) {
      case -2: gEmit(out, chow, {t, red, b1}); break;
      case -1:
        gEmit(out, chow, {t, red, b2});
        gEmit(out, chow, {t, red, a1});
        break;
      case 1:
        gEmit(out, chow, {t, red, a2});
        gEmit(out, chow, {t, red, b1});
        break;
      default: gEmit(out, chow, {t, red, a1}); break;
    }
    gEmit(out, chow, {t, red, joker});
  }
  gEmit(out, chow, {t, b2, b1});
  gEmit(out, chow, {t, a1, b1});
  gEmit(out, chow, {t, a2, a1});
  gEmit(out, chow, {t, joker, b2});
  gEmit(out, chow, {t, joker, b1});
  gEmit(out, chow, {t, a1, joker});
  gEmit(out, chow, {t, a2, joker});
}

void gFindPungs(tTiles tiles, tMJLogicTile* t, std::vector<tTileSet>& out) {
  tMJLogicTile* pool[tHand::kCardGroups];
  size_t n = 0;
  for (tMJLogicTile* c : tiles)
    if (c != t && n < tHand::kCardGroups && (c->mIsSameKind(t->fKind) || c->fKind == kMJJoker)) pool[n++] = c;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) gEmit(out, tTileSet::kPung, {t, pool[i], pool[j]});
}

// The first `size` other tiles of t's kind and the other jokers (a same-kind tile beyond those
// places counts with the jokers).
template <size_t N>
void gCollect(tTiles tiles, const tMJLogicTile* t, tMJLogicTile* (&same)[N], tMJLogicTile* (&jokers)[N]) {
  size_t m = 0;
  size_t j = 0;
  for (tMJLogicTile* c : tiles) {
    if (c == t) continue;
    const bool isSame = c->mIsSameKind(t->fKind);
    if (isSame && m < N) {
      same[m++] = c;
    } else if ((isSame || c->fKind == kMJJoker) && j < N) {
      jokers[j++] = c;
    }
  }
}

void gFindKongs(tTiles tiles, tMJLogicTile* t, std::vector<tTileSet>& out) {
  tMJLogicTile *m[3] = {}, *j[3] = {};
  gCollect(tiles, t, m, j);
  constexpr int32_t kong = tTileSet::kKong;
  gEmit(out, kong, {t, m[0], m[1], m[2]});
  if (j[0] == nullptr) return;
  gEmit(out, kong, {t, m[0], m[1], j[0]});
  gEmit(out, kong, {t, m[0], j[0], j[1]});
  gEmit(out, kong, {t, j[0], j[1], j[2]});
}

void gFindQuints(tTiles tiles, tMJLogicTile* t, std::vector<tTileSet>& out) {
  tMJLogicTile *m[4] = {}, *j[4] = {};
  gCollect(tiles, t, m, j);
  constexpr int32_t quint = tTileSet::kQuint;
  if (m[3] != nullptr) {
    gEmit(out, quint, {t, m[0], m[1], m[2], m[3]});
    return;
  }
  if (j[0] == nullptr) return;
  gEmit(out, quint, {t, m[0], m[1], m[2], j[0]});
  gEmit(out, quint, {t, m[0], m[1], j[0], j[1]});
  gEmit(out, quint, {t, m[0], j[0], j[1], j[2]});
  gEmit(out, quint, {t, j[0], j[1], j[2], j[3]});
}

void gFindPairs(tTiles tiles, tMJLogicTile* t, std::vector<tTileSet>& out) {
  if (t->fKind == kMJJoker) return;
  for (tMJLogicTile* c : tiles)
    if (c != t && c->mIsSameKind(t->fKind)) gEmit(out, tTileSet::kPair, {t, c});
}

tTiles gConcealedOf(const tHand& hand) { return {hand.fConcealed.data(), hand.fConcealed.size()}; }

}  // namespace

bool tHand::mFindMelds(tMJLogicTile* tile, int32_t mode, std::vector<tTileSet>& out) const {
  switch (mode) {
    case kFindChows: return mFindChows(tile, out);
    case kFindPungs: return mFindPungs(tile, out);
    case kFindKongs: return mFindKongs(tile, out);
    case kFindPairs: return mFindPairs(tile, out);
    case kFindQuints: return mFindQuints(tile, out);
    default: return false;
  }
}

bool tHand::mFindChows(tMJLogicTile* tile, std::vector<tTileSet>& out) const {
  if (tile != nullptr) {
    const bool redFives = gMJGame != nullptr && gMJGame->mGetRuleSet() == kMJJapanese && gMJGame->mUsesRedFives();
    gFindChows(gConcealedOf(*this), tile, redFives, out);
  }
  return !out.empty();
}

bool tHand::mFindPungs(tMJLogicTile* tile, std::vector<tTileSet>& out) const {
  if (tile != nullptr) gFindPungs(gConcealedOf(*this), tile, out);
  return !out.empty();
}

bool tHand::mFindKongs(tMJLogicTile* tile, std::vector<tTileSet>& out) const {
  if (tile != nullptr) gFindKongs(gConcealedOf(*this), tile, out);
  return !out.empty();
}

bool tHand::mFindPairs(tMJLogicTile* tile, std::vector<tTileSet>& out) const {
  if (tile != nullptr) gFindPairs(gConcealedOf(*this), tile, out);
  return !out.empty();
}

bool tHand::mFindQuints(tMJLogicTile* tile, std::vector<tTileSet>& out) const {
  if (tile != nullptr) gFindQuints(gConcealedOf(*this), tile, out);
  return !out.empty();
}

bool tHand::mFindKongOptions(int32_t kind, std::vector<tTileSet>& out) const {
  tMJLogicTile* t = nullptr;
  for (tMJLogicTile* tile : fConcealed)
    if (tile->mIsSameKind(kind)) t = tile;
  if (t != nullptr) {
    if (t->fKind != kMJJoker) {
      const size_t first = out.size();
      mFindKongs(t, out);
      for (size_t i = first; i < out.size(); ++i) out[i].mSetConcealed();
    }
    // A tile of the kind added to a pung already shown.
    for (const tTileSet& set : fSets) {
      if (set.fKind != tTileSet::kPung || set.fTiles.empty()) continue;
      const tMJLogicTile* first = set.fTiles.front();
      if (!first->mIsSameKind(kind) && first->fKind != kMJJoker) continue;
      tTileSet& added = out.emplace_back(tTileSet::kKong, 0);
      added.fTiles.push_back(t);
    }
  }
  if (gMJGame != nullptr && gMJGame->fCurrentPlayer != nullptr) gMJGame->fCurrentPlayer->fPendingAction = tPlayer::kNoAction;
  return !out.empty();
}

// The win search.

namespace {

// What tells two tiles apart for an arrangement: two tiles alike here give equal arrangements.
struct tTileLook {
  int32_t fKind;
  int32_t fJokerKind;
  const tPlayer* fOwner;
  const tPlayer* fClaimer;
  bool fRedFive;
  bool fMarked;  // may be the winning tile: the current discard, or of the latest move
  bool operator==(const tTileLook&) const = default;
};

class tWinSearch {
 public:
  tWinSearch(tHand& hand, const tHand& start, std::vector<tHand*>& out)
      : fHand(hand), fStart(start), fOut(out), fDiscard(gMJGame != nullptr ? gMJGame->fCurrentDiscard : nullptr) {
    // Tiles of one move are alike as the latest tile: which of them counts as latest depends on
    // where an arrangement puts them, never on which of them it is.
    const tMJLogicTile* latest = start.mGetLatestTile();
    fLatestStamp = latest != nullptr ? latest->mGetMoveStamp() : 0;
  }

  void mRun() {
    std::vector<tMJLogicTile*> remaining = fStart.fConcealed;
    bool pair = false;
    for (const tTileSet& set : fStart.fSets) pair = pair || set.fKind == tTileSet::kPair;
    mSearch(remaining, static_cast<int32_t>(fStart.fSets.size()), pair);
  }

 private:
  static constexpr int32_t kMelds = 5;

  tTileLook mLook(const tMJLogicTile* tile) const {
    return {tile->fKind, tile->fJokerKind, tile->fOwner, tile->fClaimer, tile->mIsRedFive(),
            tile->mGetMoveStamp() == fLatestStamp || tile == fDiscard};
  }

  bool mAlike(const tTileSet& a, const tTileSet& b) const {
    if (a.fKind != b.fKind || a.fTiles.size() != b.fTiles.size()) return false;
    for (size_t i = 0; i < a.fTiles.size(); ++i)
      if (!(mLook(a.fTiles[i]) == mLook(b.fTiles[i]))) return false;
    return true;
  }

  void mSearch(const std::vector<tMJLogicTile*>& remaining, int32_t melds, bool pair) {
    if (melds == kMelds) {
      mComplete();
      return;
    }
    if (melds > kMelds || remaining.empty()) return;
    tMJLogicTile* t = remaining.front();
    const tTiles tiles{remaining.data(), remaining.size()};
    std::vector<tTileSet> candidates;
    gFindPungs(tiles, t, candidates);
    const bool redFives = gMJGame != nullptr && gMJGame->mGetRuleSet() == kMJJapanese && gMJGame->mUsesRedFives();
    gFindChows(tiles, t, redFives, candidates);
    if (!pair) gFindPairs(tiles, t, candidates);
    for (size_t i = 0; i < candidates.size(); ++i) {
      const tTileSet& candidate = candidates[i];
      // Equal candidates leave equal tiles behind, so only the first is followed.
      bool seen = false;
      for (size_t j = 0; j < i && !seen; ++j) seen = mAlike(candidates[j], candidate);
      if (seen) continue;
      std::vector<tMJLogicTile*> rest;
      rest.reserve(remaining.size());
      for (tMJLogicTile* tile : remaining)
        if (!candidate.mContains(tile)) rest.push_back(tile);
      fChosen.push_back(&candidate);
      mSearch(rest, melds + 1, pair || candidate.fKind == tTileSet::kPair);
      fChosen.pop_back();
    }
  }

  void mComplete() {
    auto* arrangement = new tHand(fStart);
    for (const tTileSet* chosen : fChosen) {
      tTileSet meld = *chosen;
      arrangement->mExposeSet(meld);
      arrangement->fSets.back().fExposed = meld.mContains(fDiscard) ? 1 : 0;
    }
    if (fHand.mPassesWinTest(*arrangement))
      fOut.push_back(arrangement);
    else
      delete arrangement;
  }

  tHand& fHand;
  const tHand& fStart;
  std::vector<tHand*>& fOut;
  int32_t fLatestStamp;
  const tMJLogicTile* fDiscard;
  std::vector<const tTileSet*> fChosen;
};

bool gEveryMeld(const tHand& hand, bool (*test)(const tTileSet&)) {
  return std::all_of(hand.fSets.begin(), hand.fSets.end(), test);
}

bool gIsTerminalOrHonour(int32_t kind) { return gIsTerminalKind(kind) || gIsHonourKind(kind); }

}  // namespace

bool tHand::mFindWinningArrangements(std::vector<tHand*>& out) {
  fNoYaku = 0;
  const int32_t ruleSet = gMJGame != nullptr ? gMJGame->mGetRuleSet() : 0;
  if (ruleSet == kMJJapanese) {
    fFuriten = 0;
    const tMJLogicTile* discard = gMJGame->fCurrentDiscard;
    if (discard != nullptr && mHasDiscardedKind(discard->fKind, true)) fFuriten = 1;
  }
  // American wins are judged against the card.
  if (ruleSet != kMJAmerican) {
    tHand start(*this);
    start.mSortTiles();
    tWinSearch(*this, start, out).mRun();
  }
  return !out.empty();
}

bool tHand::mPassesWinTest(tHand& arrangement) {
  if (gMJGame == nullptr) return true;
  tGame& game = *gMJGame;
  switch (game.mGetRuleSet()) {
    case kMJWestern: {
      const bool fourKongs = arrangement.mGetKongCount() == 4;
      if (game.mGetSpecialHandsUsage() == 3) {
        return fourKongs || gEveryMeld(arrangement, [](const tTileSet& set) {
                 if (set.fKind == tTileSet::kChow) return false;
                 for (const tMJLogicTile* tile : set.fTiles)
                   if (tile->fKind != kMJJoker && !gIsTerminalOrHonour(tile->fKind)) return false;
                 return true;
               });
      }
      if (game.mGetWinRestrictions() == 1) return true;
      if ((arrangement.mIsOneSuitWithHonours() || arrangement.mIsPureOneSuit()) && arrangement.mCountChows() <= 1) return true;
      return fourKongs || gEveryMeld(arrangement, [](const tTileSet& set) {
               return set.fKind != tTileSet::kChow && !set.fTiles.empty() && gIsTerminalOrHonour(set.fTiles.front()->fKind);
             });
    }
    case kMJChinese:
      return game.fScoring->mMeetsMinimum(arrangement);
    case kMJJapanese: {
      // A win on an edge or middle wait counts on another meld where the same kind sits freely.
      tMJLogicTile* latest = arrangement.mGetLatestTile();
      tTileSet* waiting = nullptr;
      for (tTileSet& set : arrangement.fSets)
        if (set.mIsEdgeOrMiddleWait(latest)) waiting = &set;
      if (waiting != nullptr) {
        for (tTileSet& set : arrangement.fSets) {
          if (&set == waiting || set.fExposed) continue;
          tMJLogicTile* other = nullptr;
          for (tMJLogicTile* tile : set.fTiles)
            if (other == nullptr && tile != latest && tile->fKind == latest->fKind &&
                (set.fKind != tTileSet::kChow || !set.mIsEdgeOrMiddleWait(tile)))
              other = tile;
          if (other == nullptr) continue;
          waiting->mSetTileAt(waiting->mIndexOf(latest), other);
          set.mSetTileAt(set.mIndexOf(other), latest);
          break;
        }
      }
      const bool minimum = game.fScoring->mMeetsMinimum(arrangement);
      arrangement.mCheckFuriten();
      if (arrangement.fFuriten) fFuriten = 1;
      if (!minimum) {
        fNoYaku = 1;
        return false;
      }
      return fFuriten == 0;
    }
    default:
      return false;
  }
}
