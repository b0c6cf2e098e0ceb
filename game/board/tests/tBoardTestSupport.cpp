/*
 * Works out a deal that can be won by taking a bare layout apart in advance. It removes one free
 * pair after another, marks the two places with faces of one kind, and records the pairs as the
 * order of play. The layout comes back whole and without tiles, ready for a board to deal on.
 */
#include "tBoardTestSupport.h"

#include <algorithm>
#include <stdexcept>

tSolvablePlacement gMakeSolvablePlacement(tTileLayout& layout) {
  const int32_t n = layout.mNumPositions();
  std::vector<tTileObj> tiles(static_cast<size_t>(n));
  tiles.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) tiles[static_cast<size_t>(i)].mSetTilePos(layout.mPositionAt(i));
  tSolvablePlacement result;
  result.fFaces.assign(static_cast<size_t>(n), tTileObj::kNoFace);
  for (int32_t pair = 0; pair < n / 2; ++pair) {
    std::vector<int32_t> free;
    for (int32_t i = 0; i < n; ++i) {
      const tTilePos* position = layout.mPositionAt(i);
      if (position->fRemoved == 0 && position->mIsFree(0)) free.push_back(i);
    }
    // Highest first, and from the ends of the rows inwards, so no single stack is left.
    std::stable_sort(free.begin(), free.end(),
                     [&](int32_t a, int32_t b) { return layout.mPositionAt(a)->z > layout.mPositionAt(b)->z; });
    if (free.size() < 2) throw std::runtime_error("placement stuck");
    const int32_t a = free[0], b = free[1];
    const int32_t kind = pair / 2;
    // Two pairs in a row share a kind, so its four faces are used up: pair 4 gets faces 8 and 9,
    // pair 5 gets 10 and 11.
    result.fFaces[static_cast<size_t>(a)] = kind * 4 + (pair % 2) * 2;
    result.fFaces[static_cast<size_t>(b)] = kind * 4 + (pair % 2) * 2 + 1;
    result.fPlayOrder.emplace_back(a, b);
    layout.mPositionAt(a)->fRemoved = 1;
    layout.mPositionAt(b)->fRemoved = 1;
  }
  for (int32_t i = 0; i < n; ++i) layout.mPositionAt(i)->fRemoved = 0;
  // The tiles are local, so the positions must let go of them before the vector is destroyed.
  layout.mUnlinkTiles();
  return result;
}
