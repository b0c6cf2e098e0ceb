// The meld search (chows, pungs, kongs, pairs, quints of one tile) and the win search.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <initializer_list>
#include <memory>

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

// A tile and its chow neighbours, as pointers or as indexes.
template <class T>
struct tChowSlots {
  T fTile, fB2, fB1, fA1, fA2, fJoker, fRed;
};

// The chow candidates of the tile t, of that suit rank, from its neighbours (the first tile of each
// kind k - 2, k - 1, k + 1, k + 2 and the first joker; an active red five met before any plain
// tile of its kind apart, with its offset), in the meld search's order; a missing tile is none,
// and emit drops the candidates that lack one.
template <class T, class tEmit>
void gChowCandidates(int32_t rank, const tChowSlots<T>& slots, int32_t redOffset, T none, tEmit emit) {
  const auto [t, b2, b1, a1, a2, joker, red] = slots;
  switch (rank) {
    case 0:
      emit({t, a1, a2});
      emit({t, a1, joker});
      emit({t, a2, joker});
      return;
    case 1:
      emit({t, b1, a1});
      emit({t, a1, a2});
      emit({t, joker, b1});
      emit({t, a1, joker});
      emit({t, joker, a2});
      return;
    case 7:
      emit({t, b2, b1});
      emit({t, b1, a1});
      emit({t, joker, b2});
      emit({t, joker, b1});
      emit({t, a1, joker});
      return;
    case 8:
      emit({t, b1, b2});
      emit({t, b1, joker});
      emit({t, joker, b2});
      return;
    default: break;
  }
  if (red != none) {
    switch (redOffset) {
      case -2: emit({t, red, b1}); break;
      case -1:
        emit({t, red, b2});
        emit({t, red, a1});
        break;
      case 1:
        emit({t, red, a2});
        emit({t, red, b1});
        break;
      default: emit({t, red, a1}); break;
    }
    emit({t, red, joker});
  }
  emit({t, b2, b1});
  emit({t, a1, b1});
  emit({t, a2, a1});
  emit({t, joker, b2});
  emit({t, joker, b1});
  emit({t, a1, joker});
  emit({t, a2, joker});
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
  gChowCandidates<tMJLogicTile*>(
      gSuitRank(k), {t, b2, b1, a1, a2, joker, red}, redOffset, nullptr,
      [&out](std::initializer_list<tMJLogicTile*> tiles) { gEmit(out, tTileSet::kChow, tiles); });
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

// What tells two tiles apart for an arrangement: two tiles alike here give equal arrangements. A
// marked tile may be the winning tile: the current discard, or of the latest move.
bool gLookAlike(const tMJLogicTile* a, bool aMarked, const tMJLogicTile* b, bool bMarked) {
  return a->fKind == b->fKind && a->fJokerKind == b->fJokerKind && a->fOwner == b->fOwner &&
         a->fClaimer == b->fClaimer && a->mIsRedFive() == b->mIsRedFive() && aMarked == bMarked;
}

// tMJLogicTile::mCompare outside the American rules, as one number: the kind (a joker's by what
// it stands for), then the serial.
int64_t gMeldOrder(const tMJLogicTile* tile) {
  const int32_t counted = tile->fKind == kMJJoker ? tile->fJokerKind : tile->fKind;
  return static_cast<int64_t>(counted) * (int64_t{1} << 32) + tile->fSerial;
}

constexpr int32_t kSearchMelds = 5;
constexpr size_t kSearchTiles = 64;
constexpr size_t kMostChows = 12;  // gChowCandidates offers fewer at any rank
constexpr size_t kLocalCandidates = 320;

// The most candidates the levels can hold at once: a level of r tiles offers at most a pung of
// each two others of the pool, the chows and a pair with each other tile, and each level
// below holds at least two tiles fewer.
constexpr size_t gCandidateBound(size_t count) {
  size_t bound = 0;
  for (size_t level = 0, r = count; level < kSearchMelds && r > 0; ++level, r = r > 2 ? r - 2 : 0) {
    const size_t pool = std::min(r - 1, static_cast<size_t>(tHand::kCardGroups));
    bound += (pool > 1 ? pool * (pool - 1) / 2 : 0) + kMostChows + (r - 1);
  }
  return bound;
}
// The most tiles whose candidates fit the local buffer (the bound grows with the tiles).
constexpr size_t gLocalTiles() {
  size_t count = 0;
  while (count < kSearchTiles && gCandidateBound(count + 1) <= kLocalCandidates) ++count;
  return count;
}
constexpr size_t kLocalTiles = gLocalTiles();
static_assert(kLocalTiles >= 14, "a concealed hand of fourteen searches on the stack");

// The search over the sorted tiles, each known by its index there: its kind, its place in meld
// order and its look number are worked out once, the remaining tiles are a bit set and each
// candidate meld is a handful of indexes, so no tile set is built until an arrangement is
// complete. At each level the first remaining tile goes into every pung, chow and (while there is
// none) pair the meld search would offer it, in that order, and of candidates alike only the
// first is followed. The buffers live on the stack for the hands that are played (a hand of
// unusual size takes its candidates from the heap).
class tWinSearch {
 public:
  // Without out, the arrangements are only counted: neither built nor tested.
  tWinSearch(tHand& hand, std::vector<tHand*>* out)
      : fHand(hand), fOut(out), fDiscard(hand.fGame != nullptr ? hand.fGame->fCurrentDiscard : nullptr) {}

  // The complete arrangements reached, before the rule set's test.
  size_t mRun() {
    fCount = fHand.fConcealed.size();
    if (fCount > kMaxTiles) return 0;
    // Tiles of one move are alike as the latest tile (the hand's latest tile is the last of the
    // highest move stamp): which of them counts as latest depends on where an arrangement puts
    // them, never on which of them it is.
    int32_t latestStamp = INT32_MIN;
    const auto consider = [&latestStamp](const tMJLogicTile* tile) {
      latestStamp = std::max(latestStamp, tile->mGetMoveStamp());
    };
    for (const tTileSet& set : fHand.fSets)
      for (const tMJLogicTile* tile : set.fTiles) consider(tile);
    for (size_t i = 0; i < fCount; ++i) {
      tMJLogicTile* tile = fHand.fConcealed[i];
      fSorted[i] = tile;
      consider(tile);
      fOrder[i] = gMeldOrder(tile);
    }
    if (latestStamp == INT32_MIN) latestStamp = 0;  // no tile at all
    // Sorted by kind, the tiles are in meld order (for the kinds past the kind check that sort
    // compares just that); a hand is mostly kept so, and a tile taken in comes last.
    const int32_t mode = fHand.fSortMode;
    if (mode != tHand::kSortAsArranged && mode != tHand::kSortByDisplayKey) {
      const size_t sorted = fHand.mSortedCount(fCount);
      for (size_t i = 1; i < sorted; ++i) {
        tMJLogicTile* tile = fSorted[i];
        const int64_t order = fOrder[i];
        size_t j = i;
        for (; j > 0 && order < fOrder[j - 1]; --j) {
          fSorted[j] = fSorted[j - 1];
          fOrder[j] = fOrder[j - 1];
        }
        fSorted[j] = tile;
        fOrder[j] = order;
        if (j > 0 && fOrder[j - 1] == order) fInOrder = false;
      }
      if (sorted < fCount && sorted > 0 && !(fOrder[sorted - 1] < fOrder[sorted])) fInOrder = false;
    } else {
      fHand.mSortTiles(fSorted, fCount);
      for (size_t i = 0; i < fCount; ++i) {
        fOrder[i] = gMeldOrder(fSorted[i]);
        if (i > 0 && !(fOrder[i - 1] < fOrder[i])) fInOrder = false;
      }
    }
    const bool redFives = fHand.mUsesRedFives();
    uint64_t marked = 0;
    for (size_t i = 0; i < fCount; ++i) {
      const tMJLogicTile* tile = fSorted[i];
      const uint64_t bit = uint64_t{1} << i;
      fKinds[i] = tile->fKind;
      // A tile of no kind of the melds makes no arrangement (the kind check refuses it first).
      if (tile->fKind < 0 || tile->fKind >= kKindMasks) return 0;
      const uint64_t kind = uint64_t{1} << tile->fKind;
      const uint64_t earlier = (fKindsHeld & kind) != 0 ? fOfKind[tile->fKind] : 0;  // of its kind, before it
      fOfKind[tile->fKind] = earlier | bit;
      fKindsHeld |= kind;
      if (redFives && tile->mIsRedFive()) fRedFives |= bit;
      const bool mark = tile->mGetMoveStamp() == latestStamp || tile == fDiscard;
      if (mark) marked |= bit;
      // Tiles alike share a look number: equal candidates are told apart by numbers, not fields.
      fLooks[i] = static_cast<uint8_t>(i);
      for (uint64_t bits = earlier; bits != 0; bits &= bits - 1) {
        const auto j = static_cast<size_t>(std::countr_zero(bits));
        if (fLooks[j] == j && gLookAlike(fSorted[j], (marked >> j & 1) != 0, tile, mark)) {
          fLooks[i] = static_cast<uint8_t>(j);
          break;
        }
      }
    }
    fJokers = mOfKind(~uint64_t{0}, kMJJoker);
    fFirstMeld = static_cast<int32_t>(fHand.fSets.size());
    bool pair = false;
    for (const tTileSet& set : fHand.fSets) pair = pair || set.fKind == tTileSet::kPair;
    if (fCount > kLocalTiles) {
      fHeap.resize(gCandidateBound(fCount));
      fCandidates = fHeap.data();
    }
    const uint64_t all = fCount == 64 ? ~uint64_t{0} : (uint64_t{1} << fCount) - 1;
    mSearch(all, fFirstMeld, pair);
    return fComplete;
  }

 private:
  static constexpr int32_t kMelds = kSearchMelds;
  static constexpr size_t kMaxTiles = kSearchTiles;
  static constexpr uint8_t kNone = 0xFF;
  static constexpr int32_t kKindMasks = kMJJoker + 1;
  static_assert(kKindMasks <= 64, "the kinds held are bits of one word");

  struct tCandidate {
    uint64_t fTaken;
    uint64_t fLike;  // the kind, the size and the look numbers in meld order: equal for candidates alike
    std::array<uint8_t, tMJTileRow::kCapacity> fAt;  // indexes into fSorted, in meld order
    uint8_t fCount;
    int32_t fKind;
  };

  // The meld of the tiles at these indexes (none when one is missing), placed as
  // tTileSet::mAddTile places them.
  void mEmit(int32_t kind, std::initializer_list<uint8_t> at) {
    for (const uint8_t i : at)
      if (i == kNone) return;
    tCandidate& c = fCandidates[fTop++];
    c.fKind = kind;
    c.fCount = 0;
    c.fTaken = 0;
    for (const uint8_t i : at) c.fTaken |= uint64_t{1} << i;
    uint64_t like = static_cast<uint64_t>(kind) << 3 | at.size();
    if (fInOrder) {
      // The indexes are in meld order.
      for (uint64_t bits = c.fTaken; bits != 0; bits &= bits - 1) {
        const auto i = static_cast<uint8_t>(std::countr_zero(bits));
        c.fAt[c.fCount++] = i;
        like = like << 6 | fLooks[i];
      }
    } else {
      for (const uint8_t i : at) {
        size_t j = c.fCount++;
        c.fAt[j] = i;
        for (; j > 0 && !(fOrder[c.fAt[j - 1]] < fOrder[i]); --j) std::swap(c.fAt[j - 1], c.fAt[j]);
      }
      for (uint8_t i = 0; i < c.fCount; ++i) like = like << 6 | fLooks[c.fAt[i]];
    }
    c.fLike = like;
  }

  // The tiles of a kind among these bits (none for a kind no tile has).
  uint64_t mOfKind(uint64_t bits, int32_t kind) const {
    const auto at = static_cast<uint32_t>(kind);
    return at < kKindMasks && (fKindsHeld >> at & 1) != 0 ? bits & fOfKind[at] : 0;
  }
  // The tiles of the kind of the tile at t (every tile's kind has its bits).
  uint64_t mSame(uint8_t t) const { return fOfKind[fKinds[t]]; }
  static uint8_t mFirst(uint64_t bits) { return bits != 0 ? static_cast<uint8_t>(std::countr_zero(bits)) : kNone; }

  void mPungs(uint8_t t, uint64_t others) {
    uint8_t pool[tHand::kCardGroups];
    size_t n = 0;
    for (uint64_t bits = others & (mSame(t) | fJokers); bits != 0 && n < tHand::kCardGroups; bits &= bits - 1)
      pool[n++] = static_cast<uint8_t>(std::countr_zero(bits));
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) mEmit(tTileSet::kPung, {t, pool[i], pool[j]});
  }

  // As the meld search finds the chows of a tile: the first plain tile of each neighbour kind
  // takes its place, and an active red five met before any plain tile of its kind is kept apart.
  void mChows(uint8_t t, uint64_t others) {
    const int32_t k = fKinds[t];
    if (!gIsSimpleTile(k) && !gIsTerminalKind(k)) return;
    if (fInOrder && fRedFives == 0 && fJokers == 0) {
      // No tile of a lower kind is left and none stands in: only the chow up from t is offered.
      if (gSuitRank(k) <= 6)
        mEmit(tTileSet::kChow, {t, mFirst(mOfKind(others, k + 1)), mFirst(mOfKind(others, k + 2))});
      return;
    }
    uint8_t slots[4] = {kNone, kNone, kNone, kNone};  // a1, a2, b1, b2
    const int32_t offsets[4] = {1, 2, -1, -2};
    uint8_t red = kNone;
    int32_t redOffset = 0;
    // In meld order the tiles of the lower kinds come before t, so none of them is left.
    const size_t sides = fInOrder ? 2 : 4;
    for (size_t i = 0; i < sides && fRedFives == 0; ++i) slots[i] = mFirst(mOfKind(others, k + offsets[i]));
    for (size_t i = 0; i < sides && fRedFives != 0; ++i) {
      const uint64_t near = mOfKind(others, k + offsets[i]);
      const uint64_t plain = near & ~fRedFives;
      slots[i] = mFirst(plain);
      // The red fives before the first plain tile of the kind.
      const uint64_t before = plain != 0 ? (uint64_t{1} << slots[i]) - 1 : ~uint64_t{0};
      const uint8_t r = mFirst(near & fRedFives & before);
      if (r < red) {
        red = r;
        redOffset = offsets[i];
      }
    }
    const uint8_t a1 = slots[0], a2 = slots[1], b1 = slots[2], b2 = slots[3];
    const uint8_t joker = mFirst(others & fJokers);
    gChowCandidates<uint8_t>(gSuitRank(k), {t, b2, b1, a1, a2, joker, red}, redOffset, kNone,
                             [this](std::initializer_list<uint8_t> at) { mEmit(tTileSet::kChow, at); });
  }

  void mPairs(uint8_t t, uint64_t others) {
    if (fKinds[t] == kMJJoker) return;
    for (uint64_t bits = others & mSame(t); bits != 0; bits &= bits - 1)
      mEmit(tTileSet::kPair, {t, static_cast<uint8_t>(std::countr_zero(bits))});
  }

  // Each level's candidates go on the top of fCandidates and come off again after it.
  void mSearch(uint64_t remaining, int32_t melds, bool pair) {
    if (melds == kMelds) {
      mComplete(remaining);
      return;
    }
    if (melds > kMelds || remaining == 0) return;
    const auto t = static_cast<uint8_t>(std::countr_zero(remaining));
    const uint64_t others = remaining & (remaining - 1);
    const size_t from = fTop;
    mPungs(t, others);
    mChows(t, others);
    if (!pair) mPairs(t, others);
    const size_t to = fTop;
    for (size_t i = from; i < to; ++i) {
      // Equal candidates leave equal tiles behind, so only the first is followed.
      const tCandidate& c = fCandidates[i];
      bool seen = false;
      for (size_t j = from; j < i && !seen; ++j) seen = fCandidates[j].fLike == c.fLike;
      if (seen) continue;
      fChosen[static_cast<size_t>(melds)] = i;
      mSearch(remaining & ~c.fTaken, melds + 1, pair || c.fKind == tTileSet::kPair);
    }
    fTop = from;
  }

  // The arrangement holds the chosen melds as sets, exposed when they hold the discard, and the
  // tiles left (the bits of remaining) concealed. The tiles themselves stay as they are: a hand
  // tested for a win shows nothing. One hand serves every arrangement the test refuses; only a
  // kept one leaves the search, and the next is built afresh.
  void mComplete(uint64_t remaining) {
    ++fComplete;
    if (fOut == nullptr) return;
    if (fScratch == nullptr)
      fScratch = std::make_unique<tHand>(fHand, std::vector<tMJLogicTile*>(), static_cast<size_t>(kMelds - fFirstMeld));
    else
      fScratch->mCopyFrom(fHand);
    tHand& arrangement = *fScratch;
    arrangement.fConcealed.clear();
    for (uint64_t bits = remaining; bits != 0; bits &= bits - 1)
      arrangement.fConcealed.push_back(fSorted[static_cast<size_t>(std::countr_zero(bits))]);
    for (int32_t m = fFirstMeld; m < kMelds; ++m) {
      const tCandidate& c = fCandidates[fChosen[static_cast<size_t>(m)]];
      tTileSet& set = arrangement.fSets.emplace_back(c.fKind, 0);
      for (uint8_t i = 0; i < c.fCount; ++i) {
        tMJLogicTile* tile = fSorted[c.fAt[i]];
        arrangement.fConcealedCounts.mRemove(fKinds[c.fAt[i]], 1);  // tMJLogicTile::mGetKind here
        set.fTiles.push_back(tile);
        if (tile == fDiscard) set.fExposed = 1;
      }
    }
    if (fHand.mPassesWinTest(arrangement)) {
      fOut->push_back(fScratch.get());
      fScratch.release();
    }
  }

  tHand& fHand;
  std::vector<tHand*>* fOut;
  std::unique_ptr<tHand> fScratch;  // the arrangement under test
  size_t fComplete = 0;
  const tMJLogicTile* fDiscard;
  tMJLogicTile* fSorted[kMaxTiles];
  size_t fCount = 0;
  bool fInOrder = true;  // meld order is index order
  int32_t fFirstMeld = 0;
  int32_t fKinds[kMaxTiles];
  int64_t fOrder[kMaxTiles];
  uint8_t fLooks[kMaxTiles];
  uint64_t fOfKind[kKindMasks];  // the tiles of each kind held, as bits
  uint64_t fKindsHeld = 0;       // the kinds of fOfKind set, as bits
  uint64_t fRedFives = 0;        // the active red fives, as bits
  uint64_t fJokers = 0;          // the jokers, as bits
  tCandidate fLocal[kLocalCandidates];
  std::vector<tCandidate> fHeap;
  tCandidate* fCandidates = fLocal;
  size_t fTop = 0;
  std::array<size_t, kMelds> fChosen{};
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
    return fJokers == 0 ? mPlain(0, melds, pair) : mSearch(0, melds, pair);
  }

 private:
  static constexpr int32_t kKinds = 34;
  static constexpr int32_t kMelds = 5;

  // Without jokers: the lowest kind left (never below the level above's) in a pung, a chow or
  // the pair.
  bool mPlain(int32_t k, int32_t melds, bool pair) {
    if (melds >= kMelds) return true;
    while (k < kKinds && fCounts[k] == 0) ++k;
    if (k == kKinds) return false;
    int16_t& n = fCounts[k];
    if (n >= 3) {
      n -= 3;
      const bool found = mPlain(k, melds + 1, pair);
      n += 3;
      if (found) return true;
    }
    if (k < 27 && k % 9 <= 6 && fCounts[k + 1] > 0 && fCounts[k + 2] > 0) {
      --n;
      --fCounts[k + 1];
      --fCounts[k + 2];
      const bool found = mPlain(k, melds + 1, pair);
      ++n;
      ++fCounts[k + 1];
      ++fCounts[k + 2];
      if (found) return true;
    }
    if (!pair && n >= 2) {
      n -= 2;
      const bool found = mPlain(k, melds + 1, true);
      n += 2;
      if (found) return true;
    }
    return false;
  }

  bool mSearch(int32_t k, int32_t melds, bool pair) {
    if (melds >= kMelds) return true;
    while (k < kKinds && fCounts[k] == 0) ++k;
    if (k == kKinds) return fJokers >= 3 * (kMelds - melds);
    --fCounts[k];
    bool found = false;
    // Pungs, then chows, each with a joker allowed in each other place.
    const bool chow = k < 27;
    for (int32_t family = 0; family < (chow ? 2 : 1) && !found; ++family) {
      for (int32_t mask = 0; mask < (fJokers > 0 ? 4 : 1) && !found; ++mask) {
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
        if (ok) found = mSearch(k, melds + 1, pair);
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
      found = mSearch(k, melds + 1, true);
      ++fCounts[k];
    }
    ++fCounts[k];
    return found;
  }

  int16_t fCounts[kKinds] = {};
  int32_t fJokers = 0;
  bool fStray = false;
};

bool gEveryMeld(const tHand& hand, bool (*test)(const tTileSet&)) {
  return std::all_of(hand.fSets.begin(), hand.fSets.end(), test);
}

bool gIsTerminalOrHonour(int32_t kind) { return gIsTerminalKind(kind) || gIsHonourKind(kind); }

// American wins are judged against the card; the others go to the tile search past the kinds.
bool gMayArrange(const tHand& hand, int32_t ruleSet) {
  if (ruleSet == kMJAmerican) return false;
  bool pair = false;
  for (const tTileSet& set : hand.fSets) pair = pair || set.fKind == tTileSet::kPair;
  return tKindCheck(hand).mMayArrange(static_cast<int32_t>(hand.fSets.size()), pair);
}

}  // namespace

bool tHand::mFindWinningArrangements(std::vector<tHand*>& out) {
  fNoYaku = 0;
  const int32_t ruleSet = mRuleSet();
  if (ruleSet == kMJJapanese) {
    fFuriten = 0;
    const tMJLogicTile* discard = fGame->fCurrentDiscard;
    if (discard != nullptr && mHasDiscardedKind(discard->fKind, true)) fFuriten = 1;
  }
  if (gMayArrange(*this, ruleSet)) tWinSearch(*this, &out).mRun();
  return !out.empty();
}

size_t tHand::mCountArrangements() { return gMayArrange(*this, mRuleSet()) ? tWinSearch(*this, nullptr).mRun() : 0; }

bool tHand::mPassesWinTest(tHand& arrangement) {
  if (fGame == nullptr) return true;
  tGame& game = *fGame;
  // The arrangement's facts are worked out once, and again after a move of its winning tile.
  tFactsPin pin(arrangement);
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
    // Any arrangement meets a minimum of one, which most tables play: no score is set up for it.
    case kMJChinese: return game.mGetMinimumScore() == 1 || tScore(game).mMeetsMinimum(arrangement, false);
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
          pin.mForget();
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
