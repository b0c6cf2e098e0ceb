// The meld search (chows, pungs, kongs, pairs, quints of one tile) and the win search.
#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"

namespace {

// The concealed tiles a search looks at.
struct tTiles {
  tMJLogicTile* const* fAt;
  size_t fCount;
  tMJLogicTile* const* begin() const { return fAt; }
  tMJLogicTile* const* end() const { return fAt + fCount; }
};

// tMJLogicTile::mIsSameKind for the tiles of one game, with the rule set looked up once.
struct tSameKind {
  explicit tSameKind(const tMJLogicTile* lead)
      : fAmerican(lead->fGame != nullptr && lead->fGame->mGetRuleSet() == kMJAmerican) {}
  bool operator()(const tMJLogicTile* tile, int32_t kind) const {
    return fAmerican ? gTileTypesMatch(kind, tile->fKind) : kind == tile->fKind;
  }
  bool fAmerican;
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
    default: break;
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
  const tSameKind same(t);
  for (tMJLogicTile* c : tiles)
    if (c != t && n < tHand::kCardGroups && (same(c, t->fKind) || c->fKind == kMJJoker)) pool[n++] = c;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) gEmit(out, tTileSet::kPung, {t, pool[i], pool[j]});
}

// The first `size` other tiles of t's kind and the other jokers (a same-kind tile beyond those
// places counts with the jokers).
template <size_t N>
void gCollect(tTiles tiles, const tMJLogicTile* t, tMJLogicTile* (&same)[N], tMJLogicTile* (&jokers)[N]) {
  size_t m = 0;
  size_t j = 0;
  const tSameKind sameKind(t);
  for (tMJLogicTile* c : tiles) {
    if (c == t) continue;
    const bool isSame = sameKind(c, t->fKind);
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
  const tSameKind same(t);
  for (tMJLogicTile* c : tiles)
    if (c != t && same(c, t->fKind)) gEmit(out, tTileSet::kPair, {t, c});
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
    gFindChows(gConcealedOf(*this), tile, mUsesRedFives(), out);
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
  if (fGame != nullptr && fGame->fCurrentPlayer != nullptr) fGame->fCurrentPlayer->fPendingAction = tPlayer::kNoAction;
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
  tWinSearch(tHand& hand, std::vector<tHand*>& out)
      : fHand(hand),
        fOut(out),
        fDiscard(hand.fGame != nullptr ? hand.fGame->fCurrentDiscard : nullptr),
        fRedFives(hand.mUsesRedFives()) {
    // Tiles of one move are alike as the latest tile: which of them counts as latest depends on
    // where an arrangement puts them, never on which of them it is.
    const tMJLogicTile* latest = hand.mGetLatestTile();
    fLatestStamp = latest != nullptr ? latest->mGetMoveStamp() : 0;
  }

  void mRun() {
    // The search takes the tiles in the hand's sort order.
    fSorted = fHand.fConcealed;
    fHand.mSortTiles(fSorted);
    if (fSorted.size() > kMaxTiles) return;
    // Tiles alike share a look number: equal candidates are told apart by numbers, not fields.
    tTileLook looks[kMaxTiles];
    fLookIds.assign(fSorted.size(), 0);
    for (size_t i = 0; i < fSorted.size(); ++i) {
      looks[i] = mLook(fSorted[i]);
      fLookIds[i] = static_cast<uint8_t>(i);
      for (size_t j = 0; j < i; ++j)
        if (fLookIds[j] == j && looks[j] == looks[i]) {
          fLookIds[i] = static_cast<uint8_t>(j);
          break;
        }
    }
    fCandidates.reserve(64);
    fShapes.reserve(64);
    bool pair = false;
    for (const tTileSet& set : fHand.fSets) pair = pair || set.fKind == tTileSet::kPair;
    const uint64_t all = fSorted.size() == 64 ? ~uint64_t{0} : (uint64_t{1} << fSorted.size()) - 1;
    mSearch(all, static_cast<int32_t>(fHand.fSets.size()), pair);
  }

 private:
  static constexpr int32_t kMelds = 5;
  static constexpr size_t kMaxTiles = 64;

  // A candidate as the search compares it: its kind, its tiles' look numbers and the tiles it takes.
  struct tShape {
    int32_t fKind;
    uint8_t fCount;
    std::array<uint8_t, tMJTileRow::kCapacity> fLooks;
    uint64_t fTaken;
    bool operator==(const tShape& other) const {
      if (fKind != other.fKind || fCount != other.fCount) return false;
      for (uint8_t i = 0; i < fCount; ++i)
        if (fLooks[i] != other.fLooks[i]) return false;
      return true;
    }
  };

  tTileLook mLook(const tMJLogicTile* tile) const {
    return {tile->fKind,    tile->fJokerKind,   tile->fOwner,
            tile->fClaimer, tile->mIsRedFive(), tile->mGetMoveStamp() == fLatestStamp || tile == fDiscard};
  }

  tShape mShapeOf(const tTileSet& set) const {
    tShape shape{set.fKind, static_cast<uint8_t>(set.fTiles.size()), {}, 0};
    for (size_t i = 0; i < set.fTiles.size(); ++i) {
      size_t at = 0;
      while (at < fSorted.size() && fSorted[at] != set.fTiles[i]) ++at;
      shape.fLooks[i] = fLookIds[at];
      shape.fTaken |= uint64_t{1} << at;
    }
    return shape;
  }

  // The remaining tiles of this level are the bits of remaining (indexes into fSorted); each
  // level's candidates go on the ends of fCandidates and fShapes and come off again after it.
  void mSearch(uint64_t remaining, int32_t melds, bool pair) {
    if (melds == kMelds) {
      mComplete(remaining);
      return;
    }
    if (melds > kMelds || remaining == 0) return;
    tMJLogicTile* view[kMaxTiles];
    size_t count = 0;
    for (uint64_t bits = remaining; bits != 0; bits &= bits - 1)
      view[count++] = fSorted[static_cast<size_t>(std::countr_zero(bits))];
    tMJLogicTile* t = view[0];
    const tTiles tiles{view, count};
    const size_t from = fCandidates.size();
    gFindPungs(tiles, t, fCandidates);
    gFindChows(tiles, t, fRedFives, fCandidates);
    if (!pair) gFindPairs(tiles, t, fCandidates);
    const size_t to = fCandidates.size();
    for (size_t i = from; i < to; ++i) fShapes.push_back(mShapeOf(fCandidates[i]));
    for (size_t i = from; i < to; ++i) {
      // Equal candidates leave equal tiles behind, so only the first is followed.
      bool seen = false;
      for (size_t j = from; j < i && !seen; ++j) seen = fShapes[j] == fShapes[i];
      if (seen) continue;
      fChosen.push_back(i);
      mSearch(remaining & ~fShapes[i].fTaken, melds + 1, pair || fCandidates[i].fKind == tTileSet::kPair);
      fChosen.pop_back();
    }
    fCandidates.resize(from);
    fShapes.resize(from);
  }

  // The arrangement holds the chosen melds as sets, exposed when they hold the discard, and the
  // tiles left (the bits of remaining) concealed. The tiles themselves stay as they are: a hand
  // tested for a win shows nothing.
  void mComplete(uint64_t remaining) {
    auto* arrangement = new tHand(fHand);
    arrangement->fConcealed.clear();
    for (uint64_t bits = remaining; bits != 0; bits &= bits - 1)
      arrangement->fConcealed.push_back(fSorted[static_cast<size_t>(std::countr_zero(bits))]);
    arrangement->fSets.reserve(arrangement->fSets.size() + kMelds);
    for (const size_t chosen : fChosen) {
      const tTileSet& meld = fCandidates[chosen];
      for (const tMJLogicTile* tile : meld.fTiles) arrangement->fConcealedCounts.mRemove(tile->mGetKind(), 1);
      arrangement->fSets.push_back(meld);
      arrangement->fSets.back().fExposed = meld.mContains(fDiscard) ? 1 : 0;
    }
    if (fHand.mPassesWinTest(*arrangement))
      fOut.push_back(arrangement);
    else
      delete arrangement;
  }

  tHand& fHand;
  std::vector<tHand*>& fOut;
  const tMJLogicTile* fDiscard;
  bool fRedFives;
  int32_t fLatestStamp;
  std::vector<tMJLogicTile*> fSorted;
  std::vector<uint8_t> fLookIds;
  std::vector<tTileSet> fCandidates;
  std::vector<tShape> fShapes;
  std::vector<size_t> fChosen;
};

// Whether the tiles could form the melds at all, by their kinds alone: the lowest kind left goes
// into a pung or a chow (jokers standing in for any of its other places) or the one pair, and
// jokers left over make pungs of their own. Every arrangement the tile search finds is one of
// these, so a hand this refuses has none; most hands the computer players test end here.
class tKindCheck {
 public:
  explicit tKindCheck(const tHand& hand) {
    for (const tMJLogicTile* tile : hand.fConcealed) {
      if (tile->fKind == kMJJoker)
        ++fJokers;
      else if (tile->fKind >= 0 && tile->fKind < kKinds)
        ++fCounts[tile->fKind];
      else
        fStray = true;
    }
  }
  bool mMayArrange(int32_t melds, bool pair) {
    if (fStray) return false;
    return mSearch(melds, pair);
  }

 private:
  static constexpr int32_t kKinds = 34;
  static constexpr int32_t kMelds = 5;

  bool mSearch(int32_t melds, bool pair) {
    if (melds >= kMelds) return true;
    int32_t k = 0;
    while (k < kKinds && fCounts[k] == 0) ++k;
    if (k == kKinds) return fJokers >= 3 * (kMelds - melds);
    --fCounts[k];
    bool found = false;
    // Pungs, then chows, each with a joker allowed in each other place.
    const bool chow = k < 27;
    for (int32_t family = 0; family < (chow ? 2 : 1) && !found; ++family) {
      for (int32_t mask = 0; mask < 4 && !found; ++mask) {
        int32_t kinds[2] = {family == 0 ? k : k + 1, family == 0 ? k : k + 2};
        bool ok = true;
        int32_t taken[2] = {-1, -1};
        for (int32_t i = 0; i < 2 && ok; ++i) {
          const bool inSuit = family == 0 || kinds[i] / 9 == k / 9;
          if ((mask >> i & 1) == 0 && inSuit && fCounts[kinds[i]] > 0) {
            --fCounts[kinds[i]];
            taken[i] = kinds[i];
          } else if ((mask >> i & 1) != 0 && fJokers > 0) {
            --fJokers;
            taken[i] = kMJJoker;
          } else {
            ok = false;
          }
        }
        if (ok) found = mSearch(melds + 1, pair);
        for (const int32_t t : taken) {
          if (t == kMJJoker)
            ++fJokers;
          else if (t >= 0)
            ++fCounts[t];
        }
      }
    }
    if (!found && !pair && fCounts[k] > 0) {
      --fCounts[k];
      found = mSearch(melds + 1, true);
      ++fCounts[k];
    }
    ++fCounts[k];
    return found;
  }

  int32_t fCounts[kKinds] = {};
  int32_t fJokers = 0;
  bool fStray = false;
};

bool gEveryMeld(const tHand& hand, bool (*test)(const tTileSet&)) {
  return std::all_of(hand.fSets.begin(), hand.fSets.end(), test);
}

bool gIsTerminalOrHonour(int32_t kind) { return gIsTerminalKind(kind) || gIsHonourKind(kind); }

}  // namespace

bool tHand::mFindWinningArrangements(std::vector<tHand*>& out) {
  fNoYaku = 0;
  const int32_t ruleSet = mRuleSet();
  if (ruleSet == kMJJapanese) {
    fFuriten = 0;
    const tMJLogicTile* discard = fGame->fCurrentDiscard;
    if (discard != nullptr && mHasDiscardedKind(discard->fKind, true)) fFuriten = 1;
  }
  // American wins are judged against the card.
  if (ruleSet != kMJAmerican) {
    bool pair = false;
    for (const tTileSet& set : fSets) pair = pair || set.fKind == tTileSet::kPair;
    if (tKindCheck(*this).mMayArrange(static_cast<int32_t>(fSets.size()), pair)) tWinSearch(*this, out).mRun();
  }
  return !out.empty();
}

bool tHand::mPassesWinTest(tHand& arrangement) {
  if (fGame == nullptr) return true;
  tGame& game = *fGame;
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
      if ((arrangement.mIsOneSuitWithHonours() || arrangement.mIsPureOneSuit()) && arrangement.mCountChows() <= 1)
        return true;
      return fourKongs || gEveryMeld(arrangement, [](const tTileSet& set) {
               return set.fKind != tTileSet::kChow && !set.fTiles.empty() &&
                      gIsTerminalOrHonour(set.fTiles.front()->fKind);
             });
    }
    case kMJChinese: return tScore(game).mMeetsMinimum(arrangement, false);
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
      const bool minimum = tScore(game).mMeetsMinimum(arrangement, false);
      arrangement.mCheckFuriten();
      if (arrangement.fFuriten) fFuriten = 1;
      if (!minimum) {
        fNoYaku = 1;
        return false;
      }
      return fFuriten == 0;
    }
    default: return false;
  }
}
