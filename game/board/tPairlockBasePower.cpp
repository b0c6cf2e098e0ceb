// The board's side of the Corvane power tiles: back up three moves, take three build pairs off,
// bring removed pairs back, and scramble the remaining tiles onto new places.
#include <numeric>

#include "engine/foundation/tRandom.h"
#include "game/board/tPairlockBase.h"

namespace {

// Ten passes, each swapping every entry with a random one: the scramble's own mix.
void gMixTenTimes(std::vector<int32_t>& list) {
  const auto n = static_cast<int32_t>(list.size());
  if (n == 0) return;
  for (int32_t pass = 0; pass < 10; ++pass)
    for (int32_t j = 0; j < n; ++j)
      std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(gRandomNext() % n)]);
}

}  // namespace

int32_t tPairlockBase::mBackUpThree() {
  for (int32_t k = 0; k < 3 && mUndo() != 0; ++k) {}
  mResetMoveIterator();
  return mUpdateMoveList();
}

bool tPairlockBase::mRemoveBuildPair() {
  tPositionPair pair;
  if (!mPopBuildPair(pair)) return false;
  // The tiles linked to the positions: after a local deal or a scramble a tile's index is not
  // its position's number.
  for (const tTilePos* position : {pair.fFirst, pair.fSecond})
    if (position != nullptr && position->fTileObj != nullptr)
      mRemoveTile(static_cast<int32_t>(position->fTileObj - fTiles.data()), false);
  return true;
}

bool tPairlockBase::mRemoveThreePairs() {
  bool result = false;
  for (int32_t k = 0; k < 3; ++k) {
    result = mRemoveBuildPair();
    if (!result) break;
  }
  return result;
}

bool tPairlockBase::mRestoreThreePairs() {
  mResetMoveIterator();
  bool result = false;
  for (int32_t k = 0; k < 3; ++k) {
    // One step brings back one removed pair: the first removed position in the mixed order and
    // the next removed one whose tile matches it by kind.
    std::vector<int32_t> removed;
    for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
      const tTilePos* position = fLayout.mPositionAt(i);
      if (position->fRemoved != 0 && position->fTileObj != nullptr && position->fTileObj->fTileface < 144)
        removed.push_back(i);
    }
    gMixTenTimes(removed);
    result = false;
    for (size_t a = 0; a < removed.size() && !result; ++a) {
      tTilePos* first = fLayout.mPositionAt(removed[a]);
      for (size_t b = a + 1; b < removed.size(); ++b) {
        tTilePos* second = fLayout.mPositionAt(removed[b]);
        if (first->fTileObj->fTileface / 4 != second->fTileObj->fTileface / 4) continue;
        for (tTilePos* position : {first, second}) {
          position->fRemoved = 0;
          position->fTileObj->mResetState();
        }
        result = true;
        break;
      }
    }
    if (!result) break;
  }
  mUpdateMoveList();
  return result;
}

void tPairlockBase::mScrambleRemaining() {
  std::vector<int32_t> faces;
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
    const tTilePos* position = fLayout.mPositionAt(i);
    if (position->fRemoved == 0 && position->fTileObj != nullptr) faces.push_back(position->fTileObj->fTileface);
  }
  if (faces.empty()) return;
  fLayout.mUnlinkTiles();
  fLayout.mMarkAllRemoved();
  mClearTiles();
  mResetMoveIterator();
  mClearBuildList();  // replays the wind from the undo list, still whole here
  mClearUndoList();
  fTiles.reserve(tTileLayout::kReservedPositions);

  const int32_t n = fLayout.mNumPositions();
  std::vector<int32_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  gMixTenTimes(order);
  auto attach = [this](tTilePos* position, int32_t face) {
    tTileObj& tile = fTiles.emplace_back();
    tile.mSetTilePos(position);
    tile.fTileface = face;
  };
  while (!faces.empty()) {
    tTilePos* place = nullptr;
    for (int32_t index : order) {
      tTilePos* position = fLayout.mPositionAt(index);
      if (position->fRemoved != 0 && fLayout.mIsSupportedByTiles(*position)) {
        place = position;
        break;
      }
    }
    if (place == nullptr) break;  // only an invalid layout has no supported empty place
    attach(place, faces.back());
    faces.pop_back();
    place->fRemoved = 0;
  }
  for (int32_t i = 0; i < n; ++i) {
    tTilePos* position = fLayout.mPositionAt(i);
    if (position->fRemoved != 0) attach(position, tTileObj::kFillerFace);
  }
  mRenumberTiles();
  mShuffle();
  mUpdateMoveList();
}
