// The layout's pair searches for the deal and the shuffles, and their build and take tests.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/foundation/tRandom.h"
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

int32_t gDraw(int32_t range) { return gRandomNext() % range; }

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
}

bool tTileLayout::mIsOccupied(const tTilePos& position) const {
  const auto index = static_cast<size_t>(&position - fPositions.data());
  const bool reserved = index < fReserved.size() && fReserved[index] != 0;
  const bool absent = index < fAbsent.size() && fAbsent[index] != 0;
  return (position.fTileObj != nullptr && !absent) || reserved;
}

const tNeighbourList& tTileLayout::mSide(const tTilePos& position, int32_t side) {
  switch (side) {
    case kLeftSide: return position.fLeft;
    case kRightSide: return position.fRight;
    case kUpperSide: return position.fUpper;
    default: return position.fLower;
  }
}

bool tTileLayout::mBuildChainClear(const tTilePos& position, int32_t side) const {
  for (const tTilePos* next : mSide(position, side).fEntries) {
    if (mMarked(*next) && mIsOccupied(*next)) return false;
    if (!mBuildChainClear(*next, side)) return false;
  }
  return true;
}

bool tTileLayout::mNeighboursChainsClear(const tTilePos& position, int32_t side) const {
  for (const tTilePos* next : mSide(position, side).fEntries)
    if (mMarked(*next) && !mIsOccupied(*next) && !mBuildChainClear(*next, side)) return false;
  return true;
}

bool tTileLayout::mTakenChain(const tTilePos& position, int32_t side) const {
  for (const tTilePos* next : mSide(position, side).fEntries) {
    if (mMarked(*next) && !mIsOccupied(*next)) return false;
    if (!mTakenChain(*next, side)) return false;
  }
  return true;
}

namespace {

// The sides a wind frees; empty for a wind the rules do not know.
std::vector<int32_t> gSidesOf(int32_t wind) {
  if (wind == 0) return {0, 1};
  if (wind == 1) return {2, 3};
  if (wind == 2) return {0, 1, 2, 3};
  return {};
}

}  // namespace

bool tTileLayout::mCanBuildAtStrict(const tTilePos& position, int32_t wind) const {
  if (!mMarked(position) || mIsOccupied(position)) return false;
  for (const tTilePos* below : position.fSupporting.fEntries)
    if (mMarked(*below) && !mIsOccupied(*below)) return false;
  for (const tTilePos* above : position.fCovering.fEntries)
    if (mMarked(*above) && mIsOccupied(*above)) return false;
  const std::vector<int32_t> sides = gSidesOf(wind);
  if (sides.empty()) return true;
  bool someSide = false;
  for (int32_t side : sides) someSide = someSide || mBuildChainClear(position, side);
  if (!someSide) return false;
  for (int32_t side = kLeftSide; side <= kLowerSide; ++side)
    if (!mNeighboursChainsClear(position, side)) return false;
  return true;
}

bool tTileLayout::mCanBuildAt(const tTilePos& position, int32_t wind) const {
  if (wind == 2 || gWindstormByte() == 1 || (wind != 0 && wind != 1)) return mCanBuildAtStrict(position, wind);
  if (!mMarked(position) || mIsOccupied(position)) return false;
  for (const tTilePos* below : position.fSupporting.fEntries)
    if (mMarked(*below) && !mIsOccupied(*below)) return false;
  for (const tTilePos* above : position.fCovering.fEntries)
    if (mMarked(*above) && mIsOccupied(*above)) return false;
  bool sideWithoutTaken = false;
  for (int32_t side : gSidesOf(wind)) {
    bool taken = false;
    for (const tTilePos* next : mSide(position, side).fEntries) {
      if (!mMarked(*next)) continue;
      if (mIsOccupied(*next)) {
        taken = true;
      } else if (!mBuildChainClear(*next, side)) {
        return false;
      }
    }
    sideWithoutTaken = sideWithoutTaken || !taken;
  }
  return sideWithoutTaken;
}

bool tTileLayout::mCanTakeAt(const tTilePos& position, int32_t wind) const {
  if (!mMarked(position) || mIsOccupied(position)) return false;
  for (const tTilePos* below : position.fSupporting.fEntries)
    if (mMarked(*below) && mIsOccupied(*below)) return false;
  for (const tTilePos* above : position.fCovering.fEntries)
    if (mMarked(*above) && !mIsOccupied(*above)) return false;
  if ((wind == 0 || wind == 2) && (mTakenChain(position, kLeftSide) || mTakenChain(position, kRightSide))) return true;
  if ((wind == 1 || wind == 2) && (mTakenChain(position, kUpperSide) || mTakenChain(position, kLowerSide))) return true;
  return false;
}

bool tTileLayout::mPasses(const tTilePos& position, int32_t rule, int32_t wind) const {
  switch (rule) {
    case kBuild: return mCanBuildAt(position, wind);
    case kBuildStrict: return mCanBuildAtStrict(position, wind);
    case kTake: return mCanTakeAt(position, wind);
    default: return true;
  }
}

int32_t tTileLayout::mBuildDraw(int32_t m, int32_t layer) {
  int32_t r = gDraw(m);
  const int32_t wide = (m * 3) / 4;
  if (layer >= 2 && wide > 0) {
    for (int32_t extra = 0; extra < layer / 2; ++extra) {
      const int32_t r2 = gDraw(wide);
      if (r2 > r) r = r2;
    }
  }
  return r;
}

void tTileLayout::mBuildOrder(std::vector<int32_t>& order) {
  const auto m = static_cast<int32_t>(order.size());
  if (m == 0) return;
  for (int32_t k = 0; k < m; ++k) {
    const int32_t layer = fPositions[static_cast<size_t>(order[static_cast<size_t>(k)])].z;
    std::swap(order[static_cast<size_t>(k)], order[static_cast<size_t>(mBuildDraw(m, layer))]);
  }
  for (int32_t k = 1; k < m; ++k) {
    const tTilePos& a = fPositions[static_cast<size_t>(order[static_cast<size_t>(k - 1)])];
    const tTilePos& b = fPositions[static_cast<size_t>(order[static_cast<size_t>(k)])];
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 4)
      std::swap(order[static_cast<size_t>(k)], order[static_cast<size_t>(mBuildDraw(m, b.z))]);
  }
}

bool tTileLayout::mPickPair(const std::vector<int32_t>& order, int32_t rule, int32_t wind, tPositionPair& pair,
                            bool winnableCheck, bool takeBoth) {
  pair = tPositionPair();
  int32_t first = -1;
  for (int32_t entry : order) {
    tTilePos& candidate = fPositions[static_cast<size_t>(entry)];
    if (mIsOccupied(candidate) || !mPasses(candidate, rule, wind)) continue;
    if (first < 0) {
      first = entry;
      mReserve(first, true);
      continue;
    }
    tTilePos& firstPos = fPositions[static_cast<size_t>(first)];
    mReserve(entry, true);
    mReserve(first, false);
    if (mPasses(firstPos, rule, wind)) {
      if (takeBoth) {
        mReserve(entry, false);
        if (mPasses(candidate, rule, wind)) {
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
  std::vector<int32_t> order;
  for (tTilePos& position : fPositions) {
    position.fSearchMark = 1;
    order.push_back(static_cast<int32_t>(&position - fPositions.data()));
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
  } else if (!mPickPair(order, kBuild, wind, pair, false, false)) {
    return false;
  }
  mReserve(static_cast<int32_t>(pair.fFirst - fPositions.data()), true);
  mReserve(static_cast<int32_t>(pair.fSecond - fPositions.data()), true);
  return true;
}

bool tTileLayout::mShuffleChoosePair(tPositionPair& pair, bool winnable, int32_t wind) {
  if (winnable && gGuaranteedWinnable()) return mShuffleWinnablePair(pair, wind);
  pair = tPositionPair();
  mResetSearchState();
  std::vector<int32_t> order;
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

void tTileLayout::mCandidatesByLayer(std::vector<int32_t>& order, bool highestFirst) {
  mResetSearchState();
  order.clear();
  for (size_t i = 0; i < fPositions.size(); ++i) {
    tTilePos& position = fPositions[i];
    position.fSearchMark = 0;
    if (position.fTileObj == nullptr) continue;
    if (position.fTileObj->fTileface == tTileObj::kNoFace) {
      position.fSearchMark = 1;
      fAbsent[i] = 1;
      order.push_back(static_cast<int32_t>(i));
    } else if (position.fRemoved == 0) {
      order.push_back(static_cast<int32_t>(i));
    }
  }
  auto at = [this](int32_t i) -> const tTilePos& { return fPositions[static_cast<size_t>(i)]; };
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return at(a).y < at(b).y; });
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return highestFirst ? at(a).z > at(b).z : at(a).z < at(b).z;
  });
}

namespace {

// Reorders each run of equal layers by the distance to the run's centre.
template <class tAt>
void gOrderRunsByDistance(std::vector<int32_t>& order, tAt at, int32_t wind, bool farthestFirst) {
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
    auto distance = [&](int32_t i) { return gShuffleDistance(at(i).x, at(i).y, cx, cy, wind); };
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(start), order.begin() + static_cast<std::ptrdiff_t>(end),
                     [&](int32_t a, int32_t b) {
                       return farthestFirst ? distance(a) > distance(b) : distance(a) < distance(b);
                     });
    start = end;
  }
}

}  // namespace

bool tTileLayout::mShuffleWinnablePair(tPositionPair& pair, int32_t wind) {
  pair = tPositionPair();
  std::vector<int32_t> order;
  mCandidatesByLayer(order, false);
  gOrderRunsByDistance(order, [this](int32_t i) -> const tTilePos& { return fPositions[static_cast<size_t>(i)]; },
                       wind, false);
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
  std::vector<int32_t> order;
  mCandidatesByLayer(order, true);
  bool anyFaced = false;
  for (const tTilePos& position : fPositions)
    if (position.fRemoved == 0 && position.fTileObj != nullptr && position.fTileObj->fTileface != tTileObj::kNoFace)
      anyFaced = true;
  auto at = [this](int32_t i) -> const tTilePos& { return fPositions[static_cast<size_t>(i)]; };
  gOrderRunsByDistance(order, at, wind, true);
  const auto m = static_cast<int32_t>(order.size());
  if (random && anyFaced && m > 0) {
    for (int32_t k = 0; k < m; ++k) {
      int32_t r = gDraw(m);
      for (int32_t extra = 0; extra < at(order[static_cast<size_t>(k)]).z; ++extra) {
        const int32_t r2 = gDraw(m);
        if (r2 < r) r = r2;
      }
      std::swap(order[static_cast<size_t>(k)], order[static_cast<size_t>(r)]);
    }
  }
  const bool found = mPickPair(order, kTake, wind, pair, false, true);
  mResetSearchState();
  return found;
}
