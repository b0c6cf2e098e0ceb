// The layout's pair searches for the deal and the shuffles, and their build and take tests.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "engine/foundation/tRandom.h"
#include "game/board/tBoardDraws.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tTileGameManager.h"
#include "game/board/tTileLayout.h"
#include "game/board/tTileObj.h"

bool tTileLayout::mWinnableWanted() const { return gWantsWinnable(fScreen); }

uint8_t tTileLayout::mWindstormByte() const {
  if (fScreen == nullptr) return 0;
  tTileGameManager* board = fScreen->mGetBoard();
  return board != nullptr ? board->mGetModeFlag() : 0;
}

double gShuffleDistance(double x, double y, double cx, double cy, int32_t wind) {
  const double a = std::abs(std::trunc(cx - x));
  const double b = std::abs(std::trunc(cy - y));
  if (wind == 1) return std::sqrt(a * a + b * b * b * b);
  return std::sqrt(a * a * a * a + b * b);
}

void tTileLayout::mResetSearchState() {
  fReserved.assign(fPositions.size(), 0);
  fAbsent.assign(fPositions.size(), 0);
}

bool tTileLayout::mIsOccupied(const tTilePos& position) const {
  const auto index = static_cast<size_t>(&position - fPositions.data());
  const bool reserved = index < fReserved.size() && fReserved[index] != 0;
  const bool absent = index < fAbsent.size() && fAbsent[index] != 0;
  return (position.fTileObj != nullptr && !absent) || reserved;
}

namespace {

using tMask = tTileLayout::tPositionMask;

bool gMeets(const tMask& a, const tMask& b, const tMask& c) {
  return ((a[0] & b[0] & c[0]) | (a[1] & b[1] & c[1]) | (a[2] & b[2] & c[2])) != 0;
}
bool gMeetsOutside(const tMask& a, const tMask& b, const tMask& notC) {
  return ((a[0] & b[0] & ~notC[0]) | (a[1] & b[1] & ~notC[1]) | (a[2] & b[2] & ~notC[2])) != 0;
}
bool gHas(const tMask& mask, size_t i) { return tTileLayout::mHas(mask, i); }

// The sides a wind frees; none for a wind the rules do not know.
struct tSides {
  const int32_t* fBegin;
  const int32_t* fEnd;
  const int32_t* begin() const { return fBegin; }
  const int32_t* end() const { return fEnd; }
  bool empty() const { return fBegin == fEnd; }
};
tSides gSidesOf(int32_t wind) {
  static constexpr int32_t kAll[4] = {0, 1, 2, 3};
  if (wind == 0) return {kAll, kAll + 2};
  if (wind == 1) return {kAll + 2, kAll + 4};
  if (wind == 2) return {kAll, kAll + 4};
  return {kAll, kAll};
}

// The free test on neighbour masks (left, right, covering, supporting, upper, lower), with the
// positions of `held` holding a tile.
bool gFreeIn(const std::array<tMask, 6>& masks, const tMask& held, int32_t wind) {
  auto clear = [&held](const tMask& list) {
    return ((list[0] & held[0]) | (list[1] & held[1]) | (list[2] & held[2])) == 0;
  };
  if (!clear(masks[2])) return false;
  const bool sideways = clear(masks[0]) || clear(masks[1]);
  if (wind == 0) return sideways;
  const bool upDown = clear(masks[4]) || clear(masks[5]);
  return wind == 1 ? upDown : sideways || upDown;
}

// Calls f with the number of every bit set in the mask, lowest first; stops when f answers false.
template <class tF>
bool gEachBit(const tMask& mask, tF f) {
  for (size_t w = 0; w < mask.size(); ++w)
    for (uint64_t bits = mask[w]; bits != 0; bits &= bits - 1)
      if (!f(w * 64 + static_cast<size_t>(__builtin_ctzll(bits)))) return false;
  return true;
}

// The free test of 64 positions at once, with byte shuffles as table look-ups: slot s of
// position i is links[s][i], the live bytes a table of 192. Link slots 0 to 3 hold what covers a
// position; then two each on the left, right, upper and lower side.
#define J8_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
J8_VBMI inline uint64_t gLiveAt(const uint8_t* links, __mmask64 in, __m512i t0, __m512i t1, __m512i t2) {
  const __m512i at = _mm512_maskz_loadu_epi8(in, links);
  const __m512i low = _mm512_permutex2var_epi8(t0, at, t1);                   // numbers 0 to 127
  const __m512i high = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, at, t2);  // 128 on
  const __m512i live = _mm512_mask_blend_epi8(_mm512_movepi8_mask(at), low, high);
  return _mm512_test_epi8_mask(live, live);
}

// Whether each of the 64 positions from `at` holds a tile in one link slot.
J8_VBMI inline uint64_t gHeldAt(const std::array<uint8_t, tTileLayout::kLinkTable>& slot, size_t at, __m512i t0,
                                __m512i t1, __m512i t2) {
  return gLiveAt(slot.data() + at, ~__mmask64{0}, t0, t1, t2);
}

J8_VBMI void gFreeByShuffles(const uint8_t* live, const std::array<uint8_t, tTileLayout::kLinkTable>* links, size_t n,
                             bool sideways, bool upDown, tMask& free) {
  const __m512i t0 = _mm512_loadu_si512(live), t1 = _mm512_loadu_si512(live + 64), t2 = _mm512_loadu_si512(live + 128);
  for (size_t w = 0; w * 64 < n; ++w) {
    const size_t at = w * 64;
    // Plain calls, not a lambda: a lambda would not take the function's target.
    const uint64_t covered = gHeldAt(links[0], at, t0, t1, t2) | gHeldAt(links[1], at, t0, t1, t2) |
                             gHeldAt(links[2], at, t0, t1, t2) | gHeldAt(links[3], at, t0, t1, t2);
    uint64_t open = 0;
    if (sideways)
      open |= ~(gHeldAt(links[4], at, t0, t1, t2) | gHeldAt(links[5], at, t0, t1, t2)) |
              ~(gHeldAt(links[6], at, t0, t1, t2) | gHeldAt(links[7], at, t0, t1, t2));
    if (upDown)
      open |= ~(gHeldAt(links[8], at, t0, t1, t2) | gHeldAt(links[9], at, t0, t1, t2)) |
              ~(gHeldAt(links[10], at, t0, t1, t2) | gHeldAt(links[11], at, t0, t1, t2));
    const uint64_t inLayout = n - at >= 64 ? ~uint64_t{0} : (uint64_t{1} << (n - at)) - 1;
    free[w] = open & ~covered & inLayout;
  }
}

// Bit t of word w for entry 64 w + t of the order when its position is not in `taken`.
J8_VBMI void gEmptyByShuffles(const uint8_t* order, int32_t count, const tMask& taken, uint64_t* empty) {
  const __m512i t0 = _mm512_movm_epi8(~taken[0]), t1 = _mm512_movm_epi8(~taken[1]), t2 = _mm512_movm_epi8(~taken[2]);
  for (int32_t start = 0; start < count; start += 64) {
    const int32_t length = std::min(64, count - start);
    const __mmask64 in = length == 64 ? ~__mmask64{0} : (__mmask64{1} << length) - 1;
    empty[start / 64] = gLiveAt(order + start, in, t0, t1, t2) & in;
  }
}
#undef J8_VBMI

void gEmptyEntries(const uint8_t* order, int32_t count, const tMask& taken, bool byteShuffles, uint64_t* empty) {
  if (byteShuffles) {
    gEmptyByShuffles(order, count, taken, empty);
    return;
  }
  for (int32_t start = 0; start < count; start += 64) {
    const int32_t length = std::min(64, count - start);
    uint64_t bits = 0;
    for (int32_t t = 0; t < length; ++t) bits |= static_cast<uint64_t>(!gHas(taken, order[start + t])) << t;
    empty[start / 64] = bits;
  }
}

bool gHasByteShuffles() { return gHasWideVectors() && __builtin_cpu_supports("avx512vbmi"); }

}  // namespace

tTileLayout::tSearchMasks tTileLayout::mSearchMasks() const {
  tSearchMasks masks;
  const size_t n = fPositions.size();
  const size_t reserved = std::min(n, fReserved.size());
  const size_t absent = std::min(n, fAbsent.size());
  for (size_t i = 0; i < n; ++i) {
    const tTilePos& position = fPositions[i];
    const uint64_t bit = uint64_t{1} << (i % 64);
    const bool linked = position.fTileObj != nullptr && !(i < absent && fAbsent[i] != 0);
    if (position.fSearchMark == 1) masks.fMarked[i / 64] |= bit;
    if (linked || (i < reserved && fReserved[i] != 0)) masks.fOccupied[i / 64] |= bit;
  }
  return masks;
}

// A chain along a side is clear for building when no marked position of it is occupied.
bool tTileLayout::mChainClearIn(size_t i, int32_t side, const tSearchMasks& m) const {
  return !gMeets(fChains[i][static_cast<size_t>(side)], m.fMarked, m.fOccupied);
}

const tTileLayout::tPositionMask& tTileLayout::mSideMask(size_t i, int32_t side) const {
  static constexpr size_t kList[4] = {0, 1, 4, 5};  // left, right, upper, lower
  return fNeighbourMasks[i][kList[side]];
}

bool tTileLayout::mBuildBaseIn(size_t i, const tSearchMasks& m) const {
  if (!gHas(m.fMarked, i) || gHas(m.fOccupied, i)) return false;
  if (gMeetsOutside(fNeighbourMasks[i][3], m.fMarked, m.fOccupied)) return false;  // an empty one below
  return !gMeets(fNeighbourMasks[i][2], m.fMarked, m.fOccupied);                   // nothing on it
}

bool tTileLayout::mCanBuildAtStrictIn(size_t i, int32_t wind, const tSearchMasks& m) const {
  if (fSideLinksFit) return mCanBuildLinkedIn(i, wind, true, m);
  if (!mBuildBaseIn(i, m)) return false;
  const tSides sides = gSidesOf(wind);
  if (sides.empty()) return true;
  bool someSide = false;
  for (int32_t side : sides) someSide = someSide || mChainClearIn(i, side, m);
  if (!someSide) return false;
  for (int32_t side = kLeftSide; side <= kLowerSide; ++side) {
    const bool clear = gEachBit(mSideMask(i, side), [&](size_t next) {
      return !gHas(m.fMarked, next) || gHas(m.fOccupied, next) || mChainClearIn(next, side, m);
    });
    if (!clear) return false;
  }
  return true;
}

bool tTileLayout::mCanBuildLinkedIn(size_t i, int32_t wind, bool strict, const tSearchMasks& m) const {
  // Marked and occupied, marked and empty.
  tMask mo, me;
  for (size_t w = 0; w < mo.size(); ++w) {
    mo[w] = m.fMarked[w] & m.fOccupied[w];
    me[w] = m.fMarked[w] & ~m.fOccupied[w];
  }
  // Every part is worked out and the answers, as 0 or 1, combined without branches: which way a
  // test goes is hard to guess, and each part costs a few instructions.
  auto meets = [](const tMask& a, const tMask& b) {
    return static_cast<uint32_t>(((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2])) != 0);
  };
  auto has = [](const tMask& mask, size_t at) { return static_cast<uint32_t>(mask[at / 64] >> (at % 64)) & 1u; };
  const std::array<tMask, 6>& lists = fNeighbourMasks[i];
  // Marked and empty itself, nothing empty below, nothing on it.
  const uint32_t base = has(me, i) & (meets(lists[3], me) ^ 1u) & (meets(lists[2], mo) ^ 1u);
  // A neighbour along the side that is marked and empty while its chain holds a tile.
  const std::array<std::array<uint8_t, 2>, 4>& links = fSideLinks[i];
  auto blocked = [&](int32_t side) {
    uint32_t any = 0;
    for (uint8_t next : links[static_cast<size_t>(side)])
      any |= has(me, next) & meets(fChains[next][static_cast<size_t>(side)], mo);
    return any;
  };
  if (strict) {
    const tSides sides = gSidesOf(wind);
    if (sides.empty()) return base != 0;
    uint32_t someSide = 0;
    for (int32_t side : sides) someSide |= meets(fChains[i][static_cast<size_t>(side)], mo) ^ 1u;
    const uint32_t anyBlocked = blocked(kLeftSide) | blocked(kRightSide) | blocked(kUpperSide) | blocked(kLowerSide);
    return (base & someSide & (anyBlocked ^ 1u)) != 0;
  }
  const int32_t first = wind == 0 ? kLeftSide : kUpperSide;
  const uint32_t bothTaken = meets(mSideMask(i, first), mo) & meets(mSideMask(i, first + 1), mo);
  return (base & ((blocked(first) | blocked(first + 1)) ^ 1u) & (bothTaken ^ 1u)) != 0;
}

bool tTileLayout::mCanBuildAtIn(size_t i, int32_t wind, uint8_t windstorm, const tSearchMasks& m) const {
  const bool strict = wind == 2 || windstorm == 1 || (wind != 0 && wind != 1);
  if (fSideLinksFit) return mCanBuildLinkedIn(i, wind, strict, m);
  if (strict) return mCanBuildAtStrictIn(i, wind, m);
  if (!mBuildBaseIn(i, m)) return false;
  bool sideWithoutTaken = false;
  for (int32_t side : gSidesOf(wind)) {
    bool taken = false;
    const bool clear = gEachBit(mSideMask(i, side), [&](size_t next) {
      if (!gHas(m.fMarked, next)) return true;
      if (gHas(m.fOccupied, next)) {
        taken = true;
        return true;
      }
      return mChainClearIn(next, side, m);
    });
    if (!clear) return false;
    sideWithoutTaken = sideWithoutTaken || !taken;
  }
  return sideWithoutTaken;
}

bool tTileLayout::mCanTakeAtIn(size_t i, int32_t wind, const tSearchMasks& m) const {
  const tMask open = {m.fMarked[0] & ~m.fOccupied[0], m.fMarked[1] & ~m.fOccupied[1], m.fMarked[2] & ~m.fOccupied[2]};
  const tMask held = {m.fMarked[0] & m.fOccupied[0], m.fMarked[1] & m.fOccupied[1], m.fMarked[2] & m.fOccupied[2]};
  return mTakeableIn(i, wind, open, held);
}

bool tTileLayout::mCanBuildAtStrict(const tTilePos& position, int32_t wind) const {
  mRefreshPlaces();
  return mCanBuildAtStrictIn(mIndexOf(&position), wind, mSearchMasks());
}

bool tTileLayout::mCanBuildAt(const tTilePos& position, int32_t wind) const {
  mRefreshPlaces();
  return mCanBuildAtIn(mIndexOf(&position), wind, mWindstormByte(), mSearchMasks());
}

bool tTileLayout::mCanTakeAt(const tTilePos& position, int32_t wind) const {
  mRefreshPlaces();
  return mCanTakeAtIn(mIndexOf(&position), wind, mSearchMasks());
}

bool tTileLayout::mPasses(size_t i, int32_t rule, int32_t wind, uint8_t windstorm) const {
  switch (rule) {
    case kBuild: return mCanBuildAtIn(i, wind, windstorm, fPickMasks);
    case kBuildStrict: return mCanBuildAtStrictIn(i, wind, fPickMasks);
    default: return true;
  }
}

void tTileLayout::mRebuildPlaces() const {
  fPlaces.clear();
  fPacked.assign(fPositions.size(), 0);
  fPackedOrders = true;
  fMaxLayer = 0;
  fNeighbourMasks.assign(fPositions.size(), {});
  for (size_t i = 0; i < fPositions.size(); ++i) {
    const tTilePos& position = fPositions[i];
    fPlaces.push_back({position.x, position.y, position.z});
    auto fits = [](int32_t v, int32_t most) { return v >= 0 && v <= most; };
    if (fits(position.x, 255) && fits(position.y, 255) && fits(position.z, kMaxPackedLayer)) {
      fPacked[i] = static_cast<uint32_t>(i) | static_cast<uint32_t>(position.x) << 8 |
                   static_cast<uint32_t>(position.y) << 16 | static_cast<uint32_t>(position.z) << 24;
      fMaxLayer = std::max(fMaxLayer, position.z);
    } else {
      fPackedOrders = false;
    }
    const tNeighbourList* lists[6] = {&position.fLeft,       &position.fRight, &position.fCovering,
                                      &position.fSupporting, &position.fUpper, &position.fLower};
    for (size_t l = 0; l < 6; ++l)
      for (const tTilePos* next : lists[l]->fEntries) {
        const size_t j = mIndexOf(next);
        if (j < fPositions.size()) fNeighbourMasks[i][l][j / 64] |= uint64_t{1} << (j % 64);
      }
  }
  // Everything reached along one side, step by step (each step moves two columns or rows on, so
  // the walk ends).
  fChains.assign(fPositions.size() + 1, {});
  for (size_t i = 0; i < fPositions.size(); ++i)
    for (int32_t side = kLeftSide; side <= kLowerSide; ++side) {
      tPositionMask& chain = fChains[i][static_cast<size_t>(side)];
      tPositionMask frontier = mSideMask(i, side);
      while (frontier != tPositionMask{}) {
        tPositionMask next{};
        gEachBit(frontier, [&](size_t j) {
          chain[j / 64] |= uint64_t{1} << (j % 64);
          const tPositionMask& further = mSideMask(j, side);
          for (size_t w = 0; w < next.size(); ++w) next[w] |= further[w];
          return true;
        });
        for (size_t w = 0; w < next.size(); ++w) next[w] &= ~chain[w];
        frontier = next;
      }
    }
  // What a position's build test on the side links reads: itself, what covers it and what it
  // rests on, and the chains along the sides the test looks at (which hold those of its side
  // neighbours): all four, left and right, or upper and lower.
  for (size_t v = 0; v < fReaches.size(); ++v) {
    fReaches[v].assign(fPositions.size(), {});
    for (size_t i = 0; i < fPositions.size(); ++i) {
      tPositionMask& reach = fReaches[v][i];
      mSet(reach, i, true);
      auto add = [&reach](const tPositionMask& part) {
        for (size_t w = 0; w < reach.size(); ++w) reach[w] |= part[w];
      };
      add(fNeighbourMasks[i][2]);
      add(fNeighbourMasks[i][3]);
      for (int32_t side = kLeftSide; side <= kLowerSide; ++side)
        if (v == kReachAll || (v == kReachSideways) == (side <= kRightSide)) add(fChains[i][static_cast<size_t>(side)]);
    }
  }
  fSideLinks.assign(fPositions.size(), {});
  fSideLinksFit = true;
  const auto spare = static_cast<uint8_t>(fPositions.size());
  for (size_t i = 0; i < fPositions.size(); ++i)
    for (int32_t side = kLeftSide; side <= kLowerSide; ++side) {
      std::array<uint8_t, 2>& links = fSideLinks[i][static_cast<size_t>(side)];
      links = {spare, spare};
      size_t count = 0;
      gEachBit(mSideMask(i, side), [&](size_t j) {
        if (count < links.size()) links[count] = static_cast<uint8_t>(j);
        ++count;
        return true;
      });
      fSideLinksFit = fSideLinksFit && count <= links.size();
    }
  fCoverLinks.assign(fPositions.size(), {});
  fCoverLinksFit = true;
  for (size_t i = 0; i < fPositions.size(); ++i) {
    std::array<uint8_t, 4>& links = fCoverLinks[i];
    links.fill(spare);
    size_t count = 0;
    gEachBit(fNeighbourMasks[i][2], [&](size_t j) {
      if (count < links.size()) links[count] = static_cast<uint8_t>(j);
      ++count;
      return true;
    });
    fCoverLinksFit = fCoverLinksFit && count <= links.size();
  }
  // The same links by slot, for the free test that reads 64 positions at once.
  fLinkTable.assign(fPositions.size() <= kLinkTable - 1 ? kLinkSlots : 0, {});
  for (auto& slot : fLinkTable) slot.fill(spare);
  for (size_t i = 0; i < fPositions.size() && !fLinkTable.empty(); ++i) {
    for (size_t k = 0; k < 4; ++k) fLinkTable[k][i] = fCoverLinks[i][k];
    for (size_t side = 0; side < 4; ++side)
      for (size_t k = 0; k < 2; ++k) fLinkTable[4 + 2 * side + k][i] = fSideLinks[i][side][k];
  }
  fCloseRows.assign(fPackedOrders ? fPositions.size() : 0, {});
  for (size_t i = 0; i < fCloseRows.size(); ++i)
    for (size_t j = 0; j < fCloseRows.size(); ++j) {
      const tPlace& a = fPlaces[i];
      const tPlace& b = fPlaces[j];
      if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 4) mSet(fCloseRows[i], j, true);
    }
  fPlacesStale = false;
  ++fPlacesGeneration;
}

void tTileLayout::mFreePositions(int32_t wind, tPositionMask& free, bool byteShuffles) {
  mRefreshPlaces();
  const size_t n = fPositions.size();
  // The live positions as bytes, the spare link's one empty.
  alignas(64) uint8_t live[kLinkTable] = {};
  for (size_t i = 0; i < n; ++i) {
    const tTilePos& position = fPositions[i];
    const tTileObj* tile = position.fTileObj;
    live[i] = tile != nullptr && position.fRemoved == 0 && tile->fState != tTileObj::kStateRemoved;
  }
  free = {};
  if (byteShuffles && fVectorSearches && fSideLinksFit && fCoverLinksFit && !fLinkTable.empty() && gHasByteShuffles()) {
    gFreeByShuffles(live, fLinkTable.data(), n, wind != 1, wind != 0, free);
    return;
  }
  if (!fSideLinksFit || !fCoverLinksFit) {
    tPositionMask held{};
    for (size_t i = 0; i < n; ++i) mSet(held, i, live[i] != 0);
    for (size_t i = 0; i < n; ++i)
      if (gFreeIn(fNeighbourMasks[i], held, wind)) free[i / 64] |= uint64_t{1} << (i % 64);
    return;
  }
  // Which sides free a position under the wind: left or right (0), upper or lower (1), or any.
  auto each = [&](auto sideways, auto upDown) {
    for (size_t w = 0; w * 64 < n; ++w) {
      uint64_t word = 0;
      for (size_t i = w * 64; i < std::min(n, w * 64 + 64); ++i) {
        const std::array<uint8_t, 4>& on = fCoverLinks[i];
        const std::array<std::array<uint8_t, 2>, 4>& sides = fSideLinks[i];
        const uint32_t covered = live[on[0]] | live[on[1]] | live[on[2]] | live[on[3]];
        auto clear = [&](int32_t side) {
          return (live[sides[static_cast<size_t>(side)][0]] | live[sides[static_cast<size_t>(side)][1]]) ^ 1u;
        };
        uint32_t open = 0;
        if constexpr (decltype(sideways)::value) open |= clear(kLeftSide) | clear(kRightSide);
        if constexpr (decltype(upDown)::value) open |= clear(kUpperSide) | clear(kLowerSide);
        word |= static_cast<uint64_t>(open & (covered ^ 1u)) << (i % 64);
      }
      free[w] = word;
    }
  };
  if (wind == 0) {
    each(std::true_type{}, std::false_type{});
  } else if (wind == 1) {
    each(std::false_type{}, std::true_type{});
  } else {
    each(std::true_type{}, std::true_type{});
  }
}

bool tTileLayout::mIsFreeIn(size_t i, int32_t wind, const tPositionMask& held) const {
  mRefreshPlaces();
  return i < fPositions.size() && gFreeIn(fNeighbourMasks[i], held, wind);
}

bool tTileLayout::mPickPair(const uint8_t* order, int32_t count, int32_t rule, int32_t wind, tPositionPair& pair,
                            bool winnableCheck) {
  pair = tPositionPair();
  const uint8_t windstorm = rule == kBuild ? mWindstormByte() : 0;
  mRefreshPlaces();
  // The build rules on the side links straight away: the rule's choices stand for the whole pick.
  const bool linked = (rule == kBuild || rule == kBuildStrict) && fSideLinksFit;
  const bool strict = rule == kBuildStrict || wind == 2 || windstorm == 1 || (wind != 0 && wind != 1);
  const size_t reaches = strict ? kReachAll : wind == 0 ? kReachSideways : kReachUpDown;
  auto passes = [&](size_t i) {
    return linked ? mCanBuildLinkedIn(i, wind, strict, fPickMasks) : mPasses(i, rule, wind, windstorm);
  };
  // A reservation counts as occupied; taking it back leaves the position as it was.
  const tPositionMask base = fPickMasks.fOccupied;
  auto reserve = [&](size_t i, bool on) { mSet(fPickMasks.fOccupied, i, on || gHas(base, i)); };
  auto found = [&](tTilePos& a, tTilePos& b) {
    pair = {&a, &b};
    fPickMasks.fOccupied = base;
    return true;
  };
  size_t first = fPositions.size();
  // The entries on empty positions, all found before the walk (64 a time, without a branch on
  // each: most entries late in a deal are taken). Only the first and the current entry are ever
  // reserved, so the later ones stay as found.
  uint64_t emptyEntries[(kReservedPositions + 63) / 64];
  gEmptyEntries(order, count, base, fVectorSearches && gHasByteShuffles(), emptyEntries);
  for (int32_t start = 0; start < count; start += 64) {
    for (uint64_t empty = emptyEntries[start / 64]; empty != 0; empty &= empty - 1) {
      const size_t entry = order[start + __builtin_ctzll(empty)];
      if (!passes(entry)) continue;
      if (first == fPositions.size()) {
        first = entry;
        reserve(first, true);
        continue;
      }
      tTilePos& firstPos = fPositions[first];
      tTilePos& candidate = fPositions[entry];
      reserve(entry, true);
      reserve(first, false);
      // The first passed with nothing reserved; a candidate outside the positions its test reads
      // leaves that so.
      if ((linked && !gHas(fReaches[reaches][first], entry)) || passes(first)) {
        if (!winnableCheck) return found(firstPos, candidate);
        // Try the pair with provisional faces: both must stay open once the rest is faced.
        firstPos.mGetTileObj()->fTileface = 143;
        candidate.mGetTileObj()->fTileface = 142;
        if (firstPos.mIsOpenForShuffle(wind) && candidate.mIsOpenForShuffle(wind)) return found(firstPos, candidate);
        firstPos.mGetTileObj()->fTileface = tTileObj::kNoFace;
        candidate.mGetTileObj()->fTileface = tTileObj::kNoFace;
      }
      reserve(first, true);
      reserve(entry, false);
    }
  }
  fPickMasks.fOccupied = base;
  return false;
}

bool tTileLayout::mTakeableIn(size_t i, int32_t wind, const tPositionMask& open, const tPositionMask& held) const {
  auto meets = [](const tMask& a, const tMask& b) { return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2])) != 0; };
  if (!gHas(open, i)) return false;
  const std::array<tMask, 6>& lists = fNeighbourMasks[i];
  if (meets(lists[3], held) || meets(lists[2], open)) return false;  // a tile below, an empty one on it
  const std::array<tMask, 4>& chains = fChains[i];
  if ((wind == 0 || wind == 2) && (!meets(chains[kLeftSide], open) || !meets(chains[kRightSide], open))) return true;
  return (wind == 1 || wind == 2) && (!meets(chains[kUpperSide], open) || !meets(chains[kLowerSide], open));
}

bool tTileLayout::mPickTakePair(const uint8_t* order, int32_t count, int32_t wind, tPositionPair& pair) {
  pair = tPositionPair();
  mRefreshPlaces();
  const tSearchMasks& m = fPickMasks;
  tMask open, held;
  for (size_t w = 0; w < open.size(); ++w) {
    open[w] = m.fMarked[w] & ~m.fOccupied[w];
    held[w] = m.fMarked[w] & m.fOccupied[w];
  }
  // mPickPair's tests with one of the two reserved, once each passes with none: a reservation only
  // makes the other's cover and sides emptier, so what is left is whether it rests on the other.
  auto restsOn = [&](size_t a, size_t b) { return gHas(fNeighbourMasks[a][3], b) && gHas(m.fMarked, b); };
  size_t first = fPositions.size();
  // The open entries found all at once: whether one is open is anyone's guess.
  const tMask notOpen = {~open[0], ~open[1], ~open[2]};
  uint64_t openEntries[(kReservedPositions + 63) / 64];
  gEmptyEntries(order, count, notOpen, fVectorSearches && gHasByteShuffles(), openEntries);
  for (int32_t start = 0; start < count; start += 64)
    for (uint64_t entries = openEntries[start / 64]; entries != 0; entries &= entries - 1) {
      const size_t entry = order[start + __builtin_ctzll(entries)];
      if (!mTakeableIn(entry, wind, open, held)) continue;
      if (first == fPositions.size()) {
        first = entry;
      } else if (!restsOn(entry, first) && !restsOn(first, entry)) {
        pair = {&fPositions[first], &fPositions[entry]};
        return true;
      }
    }
  return false;
}

namespace {

// The candidates' order from their keys, which differ in the low byte (the position's number):
// each key's place is the number of keys below it, eight compared at once. No branch depends on
// the keys, which a sort's comparisons would.
J8_WIDE_VECTORS void gRankSort(const uint64_t* keys, size_t n, int32_t* sorted) {
  constexpr size_t kMost = (tTileLayout::kReservedPositions + 7) / 8;
  __m512i all[kMost];
  const size_t vectors = (n + 7) / 8;
  for (size_t v = 0; v < vectors; ++v) {
    const size_t left = n - 8 * v;
    const auto in = static_cast<__mmask8>(left >= 8 ? 0xFFu : (1u << left) - 1);
    all[v] = _mm512_mask_loadu_epi64(_mm512_set1_epi64(-1), in, keys + 8 * v);  // the spare ones above all
  }
  for (size_t i = 0; i < n; ++i) {
    const __m512i key = _mm512_set1_epi64(static_cast<int64_t>(keys[i]));
    int32_t below = 0;
    for (size_t v = 0; v < vectors; ++v) below += __builtin_popcount(_mm512_cmplt_epu64_mask(all[v], key));
    sorted[below] = static_cast<int32_t>(keys[i] & 0xFF);
  }
}

tMask gFirstPositions(size_t n) {
  tMask mask{};
  for (size_t w = 0; w < mask.size(); ++w) {
    const size_t from = w * 64;
    mask[w] = n >= from + 64 ? ~uint64_t{0} : (n > from ? (uint64_t{1} << (n - from)) - 1 : 0);
  }
  return mask;
}

}  // namespace

bool tTileLayout::mDealChoosePairIn(tPositionPair& pair, int32_t wind, const tPositionMask& occupied) {
  pair = tPositionPair();
  mRefreshPlaces();
  const auto n = static_cast<int32_t>(fPositions.size());
  mBuildOrder(fOrder.data(), n, true);
  if (!mWinnableWanted()) {
    for (int32_t k = 0; k < n; ++k) {
      const size_t entry = fOrder[static_cast<size_t>(k)];
      if (gHas(occupied, entry)) continue;
      (pair.fFirst == nullptr ? pair.fFirst : pair.fSecond) = &fPositions[entry];
      if (pair.fSecond != nullptr) return true;
    }
    pair = tPositionPair();
    return false;
  }
  fPickMasks.fMarked = gFirstPositions(fPositions.size());
  fPickMasks.fOccupied = occupied;
  return mPickPair(fOrder.data(), n, kBuild, wind, pair, false);
}

bool tTileLayout::mDealChoosePair(tPositionPair& pair, int32_t wind) {
  pair = tPositionPair();
  fReserved.resize(fPositions.size(), 0);  // the last pair's reservations stay: the caller linked them
  fAbsent.assign(fPositions.size(), 0);
  // Every position is marked and none absent. Without the winnable rule only linked ones count as
  // taken, with it reserved ones too.
  tPositionMask linked{}, occupied{};
  for (size_t i = 0; i < fPositions.size(); ++i) {
    fPositions[i].fSearchMark = 1;
    mSet(linked, i, fPositions[i].fTileObj != nullptr);
    mSet(occupied, i, fPositions[i].fTileObj != nullptr || fReserved[i] != 0);
  }
  if (!mDealChoosePairIn(pair, wind, mWinnableWanted() ? occupied : linked)) return false;
  fReserved[mIndexOf(pair.fFirst)] = 1;
  fReserved[mIndexOf(pair.fSecond)] = 1;
  return true;
}

bool tTileLayout::mShuffleChoosePair(tPositionPair& pair, bool winnable, int32_t wind) {
  if (winnable && mWinnableWanted()) return mShuffleWinnablePair(pair, wind);
  pair = tPositionPair();
  mResetSearchState();
  mRefreshPlaces();
  tSearchMasks masks;
  int32_t count = 0;
  for (size_t i = 0; i < fPositions.size(); ++i) {
    tTilePos& position = fPositions[i];
    if (position.fTileObj == nullptr) return false;  // every position must hold its tile
    const bool faceless = position.fTileObj->fTileface == tTileObj::kNoFace;
    position.fSearchMark = faceless ? 1 : 0;
    if (faceless) {
      fAbsent[i] = 1;
      mSet(masks.fMarked, i, true);
      fOrder[static_cast<size_t>(count++)] = static_cast<uint8_t>(i);
    } else {
      mSet(masks.fOccupied, i, true);
    }
  }
  mBuildOrder(fOrder.data(), count);
  bool found;
  if (!mWinnableWanted()) {
    found = count >= 2;
    if (found) pair = {&fPositions[fOrder[0]], &fPositions[fOrder[1]]};
  } else {
    fPickMasks = masks;
    found = mPickPair(fOrder.data(), count, kBuild, wind, pair, false);
  }
  mResetSearchState();
  return found;
}

void tTileLayout::mViewForShuffle(tShuffleView& view) const {
  view = tShuffleView();
  for (size_t i = 0; i < fPositions.size(); ++i) {
    const tTilePos& position = fPositions[i];
    const bool inPlay = position.fRemoved == 0;
    mSet(view.fInPlay, i, inPlay);
    if (position.fTileObj == nullptr) {
      view.fComplete = view.fComplete && !inPlay;
      continue;
    }
    mSet(position.fTileObj->fTileface == tTileObj::kNoFace ? view.fBlank : view.fFaced, i, true);
  }
}

void tTileLayout::mMarkBlank(const tShuffleView& view) {
  for (size_t i = 0; i < fPositions.size(); ++i) fPositions[i].fSearchMark = gHas(view.fBlank, i) ? 1 : 0;
}

const uint8_t* tTileLayout::mCandidatesByLayer(const tShuffleView& view, bool highestFirst, int32_t wind,
                                               int32_t& count) {
  mRefreshPlaces();
  // Blank tiles are marked and absent, and every faced one occupies its place; the candidates are
  // the blank ones and the faced ones in play.
  fPickMasks.fMarked = view.fBlank;
  fPickMasks.fOccupied = view.fFaced;
  tOrderKey key;
  key.fHighestFirst = highestFirst;
  key.fWind = wind;
  key.fPlaces = fPlacesGeneration;
  const tPositionMask faced = view.mFacedInPlay();
  for (size_t w = 0; w < 3; ++w) key.fMembers[w] = view.fBlank[w] | faced[w];
  // The order depends only on the candidates, their places and the wind, which stay the same
  // through a shuffle's many searches: it is worked out once for each.
  for (const tOrderCacheEntry& entry : fOrderCache)
    if (entry.fKey == key) {
      count = static_cast<int32_t>(entry.fOrder.size());
      return entry.fOrder.data();
    }
  // By layer (highest or lowest first), then row, then number: the order the stable sorts by
  // row and then by layer give, in one sort of a local array.
  int32_t order[kReservedPositions];
  size_t members = 0;
  const tMask inLayout = gFirstPositions(fPositions.size());
  for (size_t w = 0; w < 3; ++w)
    for (uint64_t bits = key.fMembers[w] & inLayout[w]; bits != 0; bits &= bits - 1)
      order[members++] = static_cast<int32_t>(64 * w + static_cast<size_t>(__builtin_ctzll(bits)));
  auto at = [this](int32_t i) -> const tPlace& { return fPlaces[static_cast<size_t>(i)]; };
  int32_t sorted[kReservedPositions];
  if (fPackedOrders && fPositions.size() <= 256) {
    // Layer, distance, row and number in one plain number each, and one sort. The layers' sums are
    // of small whole numbers, exact in any order; the square of the distance is a whole number
    // below 2^34, in the same order as the distance.
    int64_t sx[kMaxPackedLayer + 1] = {}, sy[kMaxPackedLayer + 1] = {}, on[kMaxPackedLayer + 1] = {};
    for (size_t k = 0; k < members; ++k) {
      const tPlace& place = at(order[k]);
      sx[place.z] += place.x;
      sy[place.z] += place.y;
      ++on[place.z];
    }
    double cxs[kMaxPackedLayer + 1] = {}, cys[kMaxPackedLayer + 1] = {};
    for (int32_t z = 0; z <= fMaxLayer; ++z) {
      const auto n = static_cast<double>(std::max<int64_t>(on[z], 1));
      cxs[z] = static_cast<double>(sx[z]) / n;
      cys[z] = static_cast<double>(sy[z]) / n;
    }
    uint64_t keys[kReservedPositions];
    for (size_t k = 0; k < members; ++k) {
      const tPlace& place = at(order[k]);
      const double cx = cxs[place.z], cy = cys[place.z];
      // The conversion truncates as std::trunc does; the differences are below 256.
      const auto a = static_cast<uint64_t>(std::abs(static_cast<int64_t>(cx - place.x)));
      const auto b = static_cast<uint64_t>(std::abs(static_cast<int64_t>(cy - place.y)));
      const uint64_t square = wind == 1 ? a * a + b * b * b * b : a * a * a * a + b * b;
      const auto layer = static_cast<uint64_t>(highestFirst ? kMaxPackedLayer - place.z : place.z);
      const uint64_t distance = highestFirst ? (uint64_t{1} << 34) - 1 - square : square;
      keys[k] = layer << 50 | distance << 16 | static_cast<uint64_t>(place.y) << 8 | static_cast<uint64_t>(order[k]);
    }
    if (mWideVectors()) {
      gRankSort(keys, members, sorted);
    } else {
      std::sort(keys, keys + members);
      for (size_t k = 0; k < members; ++k) sorted[k] = static_cast<int32_t>(keys[k] & 0xFF);
    }
  } else {
    mSortCandidates(order, members, highestFirst, wind, sorted);
  }
  tOrderCacheEntry& slot = fOrderCache[fNextOrderSlot];
  fNextOrderSlot = (fNextOrderSlot + 1) % fOrderCache.size();
  slot.fKey = key;
  slot.fOrder.assign(sorted, sorted + members);
  count = static_cast<int32_t>(slot.fOrder.size());
  return slot.fOrder.data();
}

void tTileLayout::mSortCandidates(int32_t* order, size_t members, bool highestFirst, int32_t wind,
                                  int32_t* sorted) const {
  auto at = [this](int32_t i) -> const tPlace& { return fPlaces[static_cast<size_t>(i)]; };
  std::sort(order, order + members, [&](int32_t a, int32_t b) {
    const int64_t za = highestFirst ? -int64_t{at(a).z} : at(a).z, zb = highestFirst ? -int64_t{at(b).z} : at(b).z;
    if (za != zb) return za < zb;
    if (at(a).y != at(b).y) return at(a).y < at(b).y;
    return a < b;
  });
  // Each run of equal layers by the distance to the run's centre: the highest-first order puts the
  // farthest first, the other the nearest, ties in the order so far.
  struct tKeyed {
    double fKey;
    size_t fAt;
  };
  tKeyed keyed[kReservedPositions];
  size_t start = 0;
  while (start < members) {
    size_t end = start;
    double sx = 0, sy = 0;
    while (end < members && at(order[end]).z == at(order[start]).z) {
      sx += at(order[end]).x;
      sy += at(order[end]).y;
      ++end;
    }
    const double n = static_cast<double>(end - start);
    const double cx = sx / n, cy = sy / n;
    for (size_t k = start; k < end; ++k) {
      const double distance = gShuffleDistance(at(order[k]).x, at(order[k]).y, cx, cy, wind);
      keyed[k - start] = {highestFirst ? -distance : distance, k};
    }
    std::sort(keyed, keyed + (end - start),
              [](const tKeyed& a, const tKeyed& b) { return a.fKey != b.fKey ? a.fKey < b.fKey : a.fAt < b.fAt; });
    for (size_t k = start; k < end; ++k) sorted[k] = order[keyed[k - start].fAt];
    start = end;
  }
}

bool tTileLayout::mShuffleWinnablePair(tPositionPair& pair, int32_t wind) {
  pair = tPositionPair();
  mResetSearchState();
  tShuffleView view;
  mViewForShuffle(view);
  mMarkBlank(view);
  int32_t count = 0;
  const uint8_t* order = mCandidatesByLayer(view, false, wind, count);
  bool found = false;
  if (!mWinnableWanted()) {
    // The blank candidates are the free ones: a faced tile occupies its place.
    for (int32_t k = 0; k < count; ++k) {
      const size_t entry = order[k];
      if (gHas(view.fFaced, entry)) continue;
      (pair.fFirst == nullptr ? pair.fFirst : pair.fSecond) = &fPositions[entry];
      if (pair.fSecond != nullptr) break;
    }
    found = pair.fSecond != nullptr;
    if (!found) pair = tPositionPair();
  } else {
    found = mPickPair(order, count, kBuildStrict, wind, pair, true);
  }
  mResetSearchState();
  if (found) return true;
  return mShuffleChoosePair(pair, false, wind);
}

bool tTileLayout::mRevGravChoosePair(tPositionPair& pair, int32_t wind, bool random) {
  mResetSearchState();
  tShuffleView view;
  mViewForShuffle(view);
  mMarkBlank(view);
  const bool found = mRevGravChoosePairIn(pair, wind, random, view);
  mResetSearchState();
  return found;
}

bool tTileLayout::mRevGravChoosePairIn(tPositionPair& pair, int32_t wind, bool random, const tShuffleView& view) {
  pair = tPositionPair();
  int32_t count = 0;
  const uint8_t* order = mCandidatesByLayer(view, true, wind, count);
  const tPositionMask faced = view.mFacedInPlay();
  const bool anyFaced = (faced[0] | faced[1] | faced[2]) != 0;
  if (random && anyFaced && count > 0) {
    mRevGravOrder(fOrder.data(), order, count);
    order = fOrder.data();
  }
  return mPickTakePair(order, count, wind, pair);
}
