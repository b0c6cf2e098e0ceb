// The layout's pair searches for the deal and the shuffles, and their build and take tests.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/foundation/tRandom.h"
#include "game/board/tBoardDraws.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tTileGameManager.h"
#include "game/board/tTileLayout.h"
#include "game/board/tTileObj.h"

namespace {

constexpr int32_t kGuaranteedWinnableOption = 7;

bool gGuaranteedWinnable() {
  return gCurrentPlayManager != nullptr && gCurrentPlayManager->mGetOption(kGuaranteedWinnableOption);
}

uint8_t gWindstormByte() {
  if (gCurrentPlayManager == nullptr) return 0;
  tTileGameManager* board = gCurrentPlayManager->mGetBoard();
  return board != nullptr ? board->mGetModeFlag() : 0;
}

}  // namespace

double gShuffleDistance(double x, double y, double cx, double cy, int32_t wind) {
  const double a = std::abs(std::trunc(cx - x));
  const double b = std::abs(std::trunc(cy - y));
  if (wind == 1) return std::sqrt(a * a + b * b * b * b);
  return std::sqrt(a * a * a * a + b * b);
}

void tTileLayout::mResetSearchState() {
  fReserved.assign(fPositions.size(), 0);
  fAbsent.assign(fPositions.size(), 0);
  fPickMasksReady = false;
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

// Calls f with the number of every bit set in the mask, lowest first; stops when f answers false.
template <class tF>
bool gEachBit(const tMask& mask, tF f) {
  for (size_t w = 0; w < mask.size(); ++w)
    for (uint64_t bits = mask[w]; bits != 0; bits &= bits - 1)
      if (!f(w * 64 + static_cast<size_t>(__builtin_ctzll(bits)))) return false;
  return true;
}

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

// A chain along a side is clear for building when no marked position of it is occupied, and
// taken when every marked position of it is.
bool tTileLayout::mChainClearIn(size_t i, int32_t side, const tSearchMasks& m) const {
  return !gMeets(fChains[i][static_cast<size_t>(side)], m.fMarked, m.fOccupied);
}

bool tTileLayout::mChainTakenIn(size_t i, int32_t side, const tSearchMasks& m) const {
  return !gMeetsOutside(fChains[i][static_cast<size_t>(side)], m.fMarked, m.fOccupied);
}

const tTileLayout::tPositionMask& tTileLayout::mSideMask(size_t i, int32_t side) const {
  static constexpr size_t kList[4] = {0, 1, 4, 5};  // left, right, upper, lower
  return fNeighbourMasks[i][kList[side]];
}

bool tTileLayout::mBuildBaseIn(size_t i, const tSearchMasks& m) const {
  if (!gHas(m.fMarked, i) || gHas(m.fOccupied, i)) return false;
  if (gMeetsOutside(fNeighbourMasks[i][3], m.fMarked, m.fOccupied)) return false;  // an empty one below
  return !gMeets(fNeighbourMasks[i][2], m.fMarked, m.fOccupied);                     // nothing on it
}

bool tTileLayout::mCanBuildAtStrictIn(size_t i, int32_t wind, const tSearchMasks& m) const {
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

bool tTileLayout::mCanBuildAtIn(size_t i, int32_t wind, uint8_t windstorm, const tSearchMasks& m) const {
  if (wind == 2 || windstorm == 1 || (wind != 0 && wind != 1)) return mCanBuildAtStrictIn(i, wind, m);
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
  if (!gHas(m.fMarked, i) || gHas(m.fOccupied, i)) return false;
  if (gMeets(fNeighbourMasks[i][3], m.fMarked, m.fOccupied)) return false;         // a tile below
  if (gMeetsOutside(fNeighbourMasks[i][2], m.fMarked, m.fOccupied)) return false;  // an empty one on it
  if ((wind == 0 || wind == 2) && (mChainTakenIn(i, kLeftSide, m) || mChainTakenIn(i, kRightSide, m))) return true;
  if ((wind == 1 || wind == 2) && (mChainTakenIn(i, kUpperSide, m) || mChainTakenIn(i, kLowerSide, m))) return true;
  return false;
}

bool tTileLayout::mCanBuildAtStrict(const tTilePos& position, int32_t wind) const {
  mRefreshPlaces();
  return mCanBuildAtStrictIn(mIndexOf(&position), wind, mSearchMasks());
}

bool tTileLayout::mCanBuildAt(const tTilePos& position, int32_t wind) const {
  mRefreshPlaces();
  return mCanBuildAtIn(mIndexOf(&position), wind, gWindstormByte(), mSearchMasks());
}

bool tTileLayout::mCanTakeAt(const tTilePos& position, int32_t wind) const {
  mRefreshPlaces();
  return mCanTakeAtIn(mIndexOf(&position), wind, mSearchMasks());
}

bool tTileLayout::mPasses(size_t i, int32_t rule, int32_t wind, uint8_t windstorm) const {
  switch (rule) {
    case kBuild: return mCanBuildAtIn(i, wind, windstorm, fPickMasks);
    case kBuildStrict: return mCanBuildAtStrictIn(i, wind, fPickMasks);
    case kTake: return mCanTakeAtIn(i, wind, fPickMasks);
    default: return true;
  }
}

void tTileLayout::mBuildOrder(std::vector<int32_t>& order) {
  const auto m = static_cast<int32_t>(order.size());
  if (m == 0) return;
  mRefreshPlaces();
  const tPlace* places = fPlaces.data();
  const tDrawRange all(static_cast<uint32_t>(m));
  const int32_t wideCount = (m * 3) / 4;
  const tDrawRange wide(static_cast<uint32_t>(wideCount));
  tBoardDraws draws;
  // A place on layer 2 or up takes the largest of one draw over all and one more over the first
  // three quarters per two layers: higher places tend to come later.
  auto draw = [&](int32_t layer) {
    auto r = static_cast<int32_t>(all.mOf(draws.mNext()));
    if (layer >= 2 && wideCount > 0)
      for (int32_t extra = 0; extra < layer / 2; ++extra) r = std::max(r, static_cast<int32_t>(wide.mOf(draws.mNext())));
    return r;
  };
  int32_t* __restrict o = order.data();
  for (int32_t k = 0; k < m; ++k) std::swap(o[k], o[draw(places[o[k]].z)]);
  for (int32_t k = 1; k < m; ++k) {
    const tPlace& a = places[o[k - 1]];
    const tPlace& b = places[o[k]];
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 4) std::swap(o[k], o[draw(b.z)]);
  }
}

void tTileLayout::mRefreshPlaces() const {
  if (fPlaces.size() == fPositions.size() && !fPlacesStale) return;
  fPlaces.clear();
  fNeighbourMasks.assign(fPositions.size(), {});
  for (size_t i = 0; i < fPositions.size(); ++i) {
    const tTilePos& position = fPositions[i];
    fPlaces.push_back({position.x, position.y, position.z});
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
  fChains.assign(fPositions.size(), {});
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
  fPlacesStale = false;
  ++fPlacesGeneration;
}

void tTileLayout::mFreePositions(int32_t wind, tPositionMask& free) {
  mRefreshPlaces();
  tPositionMask live{};
  for (size_t i = 0; i < fPositions.size(); ++i)
    if (fPositions[i].mHoldsLiveTile()) live[i / 64] |= uint64_t{1} << (i % 64);
  auto clear = [&live](const tPositionMask& list) {
    return ((list[0] & live[0]) | (list[1] & live[1]) | (list[2] & live[2])) == 0;
  };
  free = {};
  for (size_t i = 0; i < fPositions.size(); ++i) {
    const std::array<tPositionMask, 6>& masks = fNeighbourMasks[i];
    bool isFree = false;
    if (clear(masks[2])) {
      const bool sideways = clear(masks[0]) || clear(masks[1]);
      const bool upDown = clear(masks[4]) || clear(masks[5]);
      isFree = wind == 0 ? sideways : wind == 1 ? upDown : sideways || upDown;
    }
    if (isFree) free[i / 64] |= uint64_t{1} << (i % 64);
  }
}

bool tTileLayout::mPickPair(const std::vector<int32_t>& order, int32_t rule, int32_t wind, tPositionPair& pair,
                            bool winnableCheck, bool takeBoth) {
  pair = tPositionPair();
  const uint8_t windstorm = rule == kBuild ? gWindstormByte() : 0;
  mRefreshPlaces();
  if (!fPickMasksReady) fPickMasks = mSearchMasks();  // mReserve keeps it up to date from here
  fPickMasksReady = false;
  int32_t first = -1;
  for (int32_t entry : order) {
    tTilePos& candidate = fPositions[static_cast<size_t>(entry)];
    if (gHas(fPickMasks.fOccupied, static_cast<size_t>(entry)) || !mPasses(static_cast<size_t>(entry), rule, wind, windstorm)) continue;
    if (first < 0) {
      first = entry;
      mReserve(first, true);
      continue;
    }
    tTilePos& firstPos = fPositions[static_cast<size_t>(first)];
    mReserve(entry, true);
    mReserve(first, false);
    if (mPasses(static_cast<size_t>(first), rule, wind, windstorm)) {
      if (takeBoth) {
        mReserve(entry, false);
        if (mPasses(static_cast<size_t>(entry), rule, wind, windstorm)) {
          pair = {&firstPos, &candidate};
          return true;
        }
        mReserve(first, true);
        continue;
      }
      if (!winnableCheck) {
        pair = {&firstPos, &candidate};
        return true;
      }
      // Try the pair with provisional faces: both must stay open once the rest is faced.
      std::vector<uint8_t> absent = fAbsent;
      std::fill(fAbsent.begin(), fAbsent.end(), 0);
      firstPos.mGetTileObj()->fTileface = 143;
      candidate.mGetTileObj()->fTileface = 142;
      if (firstPos.mIsOpenForShuffle(wind) && candidate.mIsOpenForShuffle(wind)) {
        pair = {&firstPos, &candidate};
        return true;
      }
      firstPos.mGetTileObj()->fTileface = tTileObj::kNoFace;
      candidate.mGetTileObj()->fTileface = tTileObj::kNoFace;
      fAbsent = absent;
    }
    mReserve(first, true);
    mReserve(entry, false);
  }
  if (first >= 0) mReserve(first, false);
  return false;
}

bool tTileLayout::mDealChoosePair(tPositionPair& pair, int32_t wind) {
  pair = tPositionPair();
  fReserved.resize(fPositions.size(), 0);  // the last pair's reservations stay: the caller linked them
  fAbsent.assign(fPositions.size(), 0);
  std::vector<int32_t>& order = fOrderScratch;
  order.resize(fPositions.size());
  // Every position is marked and none absent: a linked or reserved one is occupied.
  tSearchMasks masks;
  for (size_t i = 0; i < fPositions.size(); ++i) {
    fPositions[i].fSearchMark = 1;
    order[i] = static_cast<int32_t>(i);
    const uint64_t bit = uint64_t{1} << (i % 64);
    masks.fMarked[i / 64] |= bit;
    if (fPositions[i].fTileObj != nullptr || fReserved[i] != 0) masks.fOccupied[i / 64] |= bit;
  }
  mBuildOrder(order);
  if (!gGuaranteedWinnable()) {
    for (int32_t entry : order) {
      tTilePos& position = fPositions[static_cast<size_t>(entry)];
      if (position.fTileObj != nullptr) continue;
      (pair.fFirst == nullptr ? pair.fFirst : pair.fSecond) = &position;
      if (pair.fSecond != nullptr) break;
    }
    if (pair.fSecond == nullptr) {
      pair = tPositionPair();
      return false;
    }
  } else {
    fPickMasks = masks;
    fPickMasksReady = true;
    if (!mPickPair(order, kBuild, wind, pair, false, false)) return false;
  }
  mReserve(static_cast<int32_t>(pair.fFirst - fPositions.data()), true);
  mReserve(static_cast<int32_t>(pair.fSecond - fPositions.data()), true);
  return true;
}

bool tTileLayout::mShuffleChoosePair(tPositionPair& pair, bool winnable, int32_t wind) {
  if (winnable && gGuaranteedWinnable()) return mShuffleWinnablePair(pair, wind);
  pair = tPositionPair();
  mResetSearchState();
  std::vector<int32_t>& order = fOrderScratch;
  order.clear();
  for (size_t i = 0; i < fPositions.size(); ++i) {
    tTilePos& position = fPositions[i];
    if (position.fTileObj == nullptr) return false;  // every position must hold its tile
    const bool faceless = position.fTileObj->fTileface == tTileObj::kNoFace;
    position.fSearchMark = faceless ? 1 : 0;
    if (faceless) {
      fAbsent[i] = 1;
      order.push_back(static_cast<int32_t>(i));
    }
  }
  mBuildOrder(order);
  bool found;
  if (!gGuaranteedWinnable()) {
    found = order.size() >= 2;
    if (found) pair = {&fPositions[static_cast<size_t>(order[0])], &fPositions[static_cast<size_t>(order[1])]};
  } else {
    found = mPickPair(order, kBuild, wind, pair, false, false);
  }
  mResetSearchState();
  return found;
}

void tTileLayout::mCandidatesByLayer(std::vector<int32_t>& order, bool highestFirst, int32_t wind) {
  mResetSearchState();
  mRefreshPlaces();
  order.clear();
  tOrderKey key;
  key.fHighestFirst = highestFirst;
  key.fWind = wind;
  key.fPlaces = fPlacesGeneration;
  // The search state comes out of the same pass: blank tiles are marked and absent, and every
  // other linked one occupies its place.
  fPickMasks = tSearchMasks();
  fAnyFaced = false;
  for (size_t i = 0; i < fPositions.size(); ++i) {
    tTilePos& position = fPositions[i];
    position.fSearchMark = 0;
    if (position.fTileObj == nullptr) continue;
    const uint64_t bit = uint64_t{1} << (i % 64);
    if (position.fTileObj->fTileface == tTileObj::kNoFace) {
      position.fSearchMark = 1;
      fAbsent[i] = 1;
      fPickMasks.fMarked[i / 64] |= bit;
    } else {
      fPickMasks.fOccupied[i / 64] |= bit;
      if (position.fRemoved != 0) continue;
      fAnyFaced = true;
    }
    order.push_back(static_cast<int32_t>(i));
    key.fMembers[i / 64] |= bit;
  }
  fPickMasksReady = true;
  // The order depends only on the candidates, their places and the wind, which stay the same
  // through a shuffle's many searches: it is worked out once for each.
  for (const tOrderCacheEntry& entry : fOrderCache)
    if (entry.fKey == key) {
      order = entry.fOrder;
      return;
    }
  auto at = [this](int32_t i) -> const tTilePos& { return fPositions[static_cast<size_t>(i)]; };
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return at(a).y < at(b).y; });
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return highestFirst ? at(a).z > at(b).z : at(a).z < at(b).z;
  });
  // Each run of equal layers by the distance to the run's centre: the highest-first order puts the
  // farthest first, the other the nearest.
  std::vector<std::pair<double, int32_t>> keyed;
  keyed.reserve(order.size());
  size_t start = 0;
  while (start < order.size()) {
    size_t end = start;
    double sx = 0, sy = 0;
    while (end < order.size() && at(order[end]).z == at(order[start]).z) {
      sx += at(order[end]).x;
      sy += at(order[end]).y;
      ++end;
    }
    const double n = static_cast<double>(end - start);
    const double cx = sx / n, cy = sy / n;
    keyed.clear();
    for (size_t k = start; k < end; ++k)
      keyed.emplace_back(gShuffleDistance(at(order[k]).x, at(order[k]).y, cx, cy, wind), order[k]);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
      return highestFirst ? a.first > b.first : a.first < b.first;
    });
    for (size_t k = start; k < end; ++k) order[k] = keyed[k - start].second;
    start = end;
  }
  tOrderCacheEntry& slot = fOrderCache[fNextOrderSlot];
  fNextOrderSlot = (fNextOrderSlot + 1) % fOrderCache.size();
  slot.fKey = std::move(key);
  slot.fOrder = order;
}

bool tTileLayout::mShuffleWinnablePair(tPositionPair& pair, int32_t wind) {
  pair = tPositionPair();
  std::vector<int32_t>& order = fOrderScratch;
  mCandidatesByLayer(order, false, wind);
  bool found = false;
  if (!gGuaranteedWinnable()) {
    for (int32_t entry : order) {
      tTilePos& position = fPositions[static_cast<size_t>(entry)];
      if (mIsOccupied(position)) continue;
      (pair.fFirst == nullptr ? pair.fFirst : pair.fSecond) = &position;
      if (pair.fSecond != nullptr) break;
    }
    found = pair.fSecond != nullptr;
    if (!found) pair = tPositionPair();
  } else {
    found = mPickPair(order, kBuildStrict, wind, pair, true, false);
  }
  mResetSearchState();
  if (found) return true;
  return mShuffleChoosePair(pair, false, wind);
}

bool tTileLayout::mRevGravChoosePair(tPositionPair& pair, int32_t wind, bool random) {
  pair = tPositionPair();
  std::vector<int32_t>& order = fOrderScratch;
  mCandidatesByLayer(order, true, wind);
  const bool anyFaced = fAnyFaced;
  const auto m = static_cast<int32_t>(order.size());
  if (random && anyFaced && m > 0) {
    // Each entry goes to the smallest of one draw plus one more per layer: higher places come early.
    mRefreshPlaces();
    const tDrawRange all(static_cast<uint32_t>(m));
    tBoardDraws draws;
    int32_t* __restrict o = order.data();
    for (int32_t k = 0; k < m; ++k) {
      auto r = static_cast<int32_t>(all.mOf(draws.mNext()));
      for (int32_t extra = 0; extra < fPlaces[static_cast<size_t>(o[k])].z; ++extra)
        r = std::min(r, static_cast<int32_t>(all.mOf(draws.mNext())));
      std::swap(o[k], o[r]);
    }
  }
  const bool found = mPickPair(order, kTake, wind, pair, false, true);
  mResetSearchState();
  return found;
}
