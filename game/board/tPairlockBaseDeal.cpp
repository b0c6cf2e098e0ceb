// The board's new game, tile creation and the two deals. A deal builds the board backwards: each
// pair goes on two positions the layout chooses among those still empty, so that taking the pairs
// off in the reverse order clears the board; the order is the build list.
#include <algorithm>
#include <numeric>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tRandom.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBoardStage.h"
#include "game/board/tPairlockBase.h"

namespace {

constexpr int32_t kNoPowerTiles = 0xFFFF;
// A layout that passes the validity rule may still defeat every attempt; past this many the
// deal places the pairs unchecked rather than loop for ever.
constexpr int32_t kMaxDealAttempts = 1000;

}  // namespace

void tPairlockBase::mNewGame() {
  mSetRetraces(3);
  fLayout.mUnlinkTiles();
  fLayout.mMarkAllRemoved();
  mClearTiles();
  if (fGameType == kGameKids) {
    mDeal();
  } else {
    mDealNonRepeating(false);
  }
  mRenumberTiles();
  mUpdateMoveList();
  mClearPlayerValues();
}

bool tPairlockBase::mLoadPattern() { return mLoadPattern(fLayout.fName); }

bool tPairlockBase::mLoadPattern(const tString& fileName) {
  mAttachGlobalManager();
  const bool loaded = fLayout.mLoadPatternFile(fileName);
  mDeal();
  return loaded;
}

void tPairlockBase::mCreateTiles() {
  mClearTiles();
  fTiles.reserve(tTileLayout::kReservedPositions);
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
    tTilePos* position = fLayout.mPositionAt(i);
    tTileObj& tile = fTiles.emplace_back();
    tile.mSetTilePos(position);
    position->fRemoved = 0;
    tile.fTileface = i;
  }
  mRenumberTiles();
}

tTileObj* tPairlockBase::mCreateTileAt(tTilePos* position) {
  const auto count = static_cast<int32_t>(fTiles.size());
  if (fTiles.capacity() < tTileLayout::kReservedPositions) {
    fTiles.reserve(tTileLayout::kReservedPositions);
    for (tTileObj& tile : fTiles)
      if (tile.fPos != nullptr) tile.fPos->fTileObj = &tile;
  }
  J8_ASSERT(fTiles.size() < fTiles.capacity(), "the tiles never move: their links point into them");
  tTileObj& tile = fTiles.emplace_back();
  tile.mSetTilePos(position);
  position->fRemoved = 0;
  tile.fTileface = count;
  tile.fTileIndex = count;
  return &tile;
}

void tPairlockBase::mResetBoard() {
  for (int32_t p = 0; p < kMaxPlayers; ++p) {
    fSelected[p] = nullptr;
    fPending[p] = nullptr;
  }
  fUndoList.clear();
  fBuildList.clear();
  fLayout.mUnlinkTiles();
  mCreateTiles();
}

void tPairlockBase::mPrepareLayout() {
  fLayout.mUnlinkTiles();
  fLayout.mMarkAllRemoved();
  mClearTiles();
  // Marked positions go top-down: one is erased only once nothing rests on it.
  for (;;) {
    bool anyMarked = false;
    bool erased = false;
    for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
      const tTilePos& position = *fLayout.mPositionAt(i);
      if (position.fEditMark == 0) continue;
      anyMarked = true;
      if (!position.fCovering.fEntries.empty()) continue;
      const tTilePos record = position;
      erased = fLayout.mRemovePosition(record);  // a refused erase ends the passes
      break;
    }
    if (!erased || !anyMarked) break;
  }
  // The marked boxes go through the editor's deletion, with no position marked any more.
  std::vector<uint8_t> marks;
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i) {
    marks.push_back(fLayout.mPositionAt(i)->fEditMark);
    fLayout.mPositionAt(i)->fEditMark = 0;
  }
  fLayout.mDeleteMarked();
  for (int32_t i = 0; i < fLayout.mNumPositions(); ++i)
    fLayout.mPositionAt(i)->fEditMark = marks[static_cast<size_t>(i)];
  mCreateTiles();
}

void tPairlockBase::mRemoveDeadTiles() {
  std::vector<tTileObj> kept;
  kept.reserve(tTileLayout::kReservedPositions);
  for (const tTileObj& tile : fTiles)
    if (tile.fPos != nullptr && tile.fPos->fTileObj == &tile) kept.push_back(tile);  // the copy relinks
  fTiles.clear();
  fTiles.reserve(tTileLayout::kReservedPositions);
  for (const tTileObj& tile : kept) fTiles.push_back(tile);
}

void tPairlockBase::mRenumberTiles() {
  for (size_t i = 0; i < fTiles.size(); ++i) fTiles[i].fTileIndex = static_cast<int32_t>(i);
}

void tPairlockBase::mClearBuildList() {
  tPositionPair pair;
  while (mPopBuildPair(pair)) mReplayWind();
}

std::vector<int32_t> tPairlockBase::mPairWinds(const std::vector<int32_t>& firstFaces) {
  // The wind each pair is taken off with: the last placed goes first, under the wind of now.
  const size_t n = firstFaces.size();
  std::vector<int32_t> winds(n, mGetWind());
  if (n == 0 || mGetModeFlag() == 0) return winds;
  for (size_t k = n - 1; k >= 1; --k) winds[k - 1] = mWindForFace(firstFaces[k], winds[k]);
  return winds;
}

bool tPairlockBase::mArePairTilesFree(const tTileObj& first, const tTileObj& second, bool gated, int32_t wind) {
  if (gated && !gWantsWinnable(mScreens().fPlay)) return true;
  return first.fPos != nullptr && second.fPos != nullptr && first.fPos->mIsFree(wind) && second.fPos->mIsFree(wind);
}

bool tPairlockBase::mPlaceDealPair(const tPositionPair& pair, int32_t face, int32_t wind) {
  const size_t first = fLayout.mIndexOf(pair.fFirst);
  const size_t second = fLayout.mIndexOf(pair.fSecond);
  tTileObj& a = fTiles.emplace_back();
  a.mSetTilePos(pair.fFirst);
  a.fTileface = face;
  tTileObj& b = fTiles.emplace_back();
  b.mSetTilePos(pair.fSecond);
  b.fTileface = face + 1;
  pair.fFirst->fRemoved = pair.fSecond->fRemoved = 0;
  fLayout.mSet(fDealOccupied, first, true);
  fLayout.mSet(fDealOccupied, second, true);
  // The deal's tiles are all new and in play, so the live ones are the occupied positions.
  if (!gWantsWinnable(mScreens().fPlay) ||
      (fLayout.mIsFreeIn(first, wind, fDealOccupied) && fLayout.mIsFreeIn(second, wind, fDealOccupied)))
    return true;
  for (int32_t t = 0; t < 2; ++t) {
    fTiles.back().fPos->fRemoved = 1;
    fTiles.back().fPos->fTileObj = nullptr;
    fLayout.mSet(fDealOccupied, fLayout.mIndexOf(fTiles.back().fPos), false);
    fTiles.pop_back();
  }
  return false;
}

int32_t tPairlockBase::mDealChoosePair(int32_t q, tPositionPair& pair, int32_t step, int32_t& counter, int32_t wind) {
  if (fLayout.mDealChoosePairIn(pair, wind, fDealOccupied)) return q;
  if (!mPrepareRetry()) return kChooseFailed;
  ++counter;
  if (!fLayout.mDealChoosePairIn(pair, wind, fDealOccupied)) return kChooseFailed;
  const int32_t back = q - step;
  return back <= 0 ? kChooseFailed : back;
}

bool tPairlockBase::mPrepareRetry() {
  if (fRetraces == 0 || fTiles.size() < 8) return false;
  for (int32_t k = 0; k < 4; ++k) {
    for (int32_t t = 0; t < 2; ++t) {
      tTileObj& tile = fTiles.back();
      if (tile.fPos != nullptr) {
        tile.fPos->fRemoved = 1;
        tile.fPos->fTileObj = nullptr;
        fLayout.mSet(fDealOccupied, fLayout.mIndexOf(tile.fPos), false);
      }
      fTiles.pop_back();
    }
    if (!fBuildList.empty()) fBuildList.pop_back();
  }
  fLayout.mResetSearchState();
  return true;
}

namespace {

// One attempt's clean start: no tiles, no build pairs, every position empty, removed and marked
// for the searches.
void gStartAttempt(std::vector<tTileObj>& tiles, std::vector<tPositionPair>& buildList, tTileLayout& layout,
                   tTileLayout::tPositionMask& occupied) {
  tiles.clear();
  tiles.reserve(tTileLayout::kReservedPositions);
  buildList.clear();
  layout.mUnlinkTiles();
  layout.mMarkAllRemoved();
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) layout.mPositionAt(i)->fSearchMark = 1;
  layout.mResetSearchState();
  occupied = {};
}

}  // namespace

void tPairlockBase::mDeal() {
  const int32_t quads = fLayout.mNumPositions() / 4;
  if (quads < 1) return;
  J8_ASSERT(quads <= 36, "a layout of at most 36 quads");
  for (int32_t p = 0; p < kMaxPlayers; ++p) fSelected[p] = fPending[p] = nullptr;
  int32_t kinds[36];
  std::iota(kinds, kinds + 36, 0);
  for (int32_t i = 0; i < 36; ++i) std::swap(kinds[i], kinds[gRandomNext() % quads]);
  // Emptied before the winds are worked out: the replay may turn the wind the board starts with.
  fUndoList.clear();
  mClearBuildList();
  // wind[q + 1] is the wind quad q's second pair is taken off with; its first pair follows it.
  std::vector<int32_t> wind(static_cast<size_t>(quads) + 1, mGetWind());
  for (int32_t k = quads - 1; k >= 1; --k) wind[k] = mWindForFace(kinds[k] * 4, wind[k + 1]);

  auto place = [this](const tPositionPair& pair, int32_t face, int32_t wind) {
    if (mPlaceDealPair(pair, face, wind)) {
      mPushBuildPair(pair);
      return true;
    }
    return false;
  };

  for (int32_t attempt = 0; attempt < kMaxDealAttempts; ++attempt) {
    gStartAttempt(fTiles, fBuildList, fLayout, fDealOccupied);
    int32_t counter = 0;
    bool ok = true;
    for (int32_t q = 0; ok && q < quads;) {
      tPositionPair pair;
      const int32_t q1 = mDealChoosePair(q, pair, 2, counter, wind[static_cast<size_t>(q) + 1]);
      if (q1 == kChooseFailed || counter > 10) {
        ok = false;
        break;
      }
      // The quad's first pair is taken off after its second one, under the wind that one left.
      const int32_t w2 = wind[static_cast<size_t>(q1) + 1];
      const int32_t w1 = mWindForFace(kinds[q1] * 4, w2);
      if (!place(pair, kinds[q1] * 4, w1)) {
        ok = false;
        break;
      }
      const int32_t q2 = mDealChoosePair(q1, pair, 2, counter, w2);
      if (q2 == kChooseFailed || counter > 10 || !place(pair, kinds[q2] * 4 + 2, wind[static_cast<size_t>(q2) + 1])) {
        ok = false;
        break;
      }
      q = q2 + 1;
    }
    if (ok) return;
  }
  gDebugReport("mDeal: no attempt succeeded, dealing unchecked\n");
  gStartAttempt(fTiles, fBuildList, fLayout, fDealOccupied);
  for (int32_t q = 0; q < quads * 2; ++q) {
    const tPositionPair pair{fLayout.mPositionAt(2 * q), fLayout.mPositionAt(2 * q + 1)};
    const int32_t face = kinds[q / 2] * 4 + (q % 2) * 2;
    for (int32_t t = 0; t < 2; ++t) {
      tTileObj& tile = fTiles.emplace_back();
      tile.mSetTilePos(t == 0 ? pair.fFirst : pair.fSecond);
      tile.fTileface = face + t;
      tile.fPos->fRemoved = 0;
    }
    mPushBuildPair(pair);
  }
}

void tPairlockBase::mDealNonRepeating(bool halfKinds) {
  const int32_t ids = halfKinds ? 36 : 72;
  const int32_t pairs = fLayout.mNumPositions() / 2;
  if (pairs < 1) return;
  for (int32_t p = 0; p < kMaxPlayers; ++p) fSelected[p] = fPending[p] = nullptr;
  J8_ASSERT(pairs <= ids, "You can't have more than 72 tiles in a nonRepeating deal!");
  std::vector<int32_t> id(static_cast<size_t>(ids));
  std::iota(id.begin(), id.end(), 0);
  for (int32_t i = 0; i < ids; ++i) std::swap(id[static_cast<size_t>(i)], id[static_cast<size_t>(gRandomNext() % ids)]);
  std::vector<int32_t> firstFaces(static_cast<size_t>(pairs));
  for (int32_t q = 0; q < pairs; ++q) firstFaces[static_cast<size_t>(q)] = id[static_cast<size_t>(q)] * 2;
  // Emptied before the winds are worked out: the replay may turn the wind the board starts with.
  fUndoList.clear();
  mClearBuildList();
  const std::vector<int32_t> wind = mPairWinds(firstFaces);

  bool dealt = false;
  for (int32_t attempt = 0; attempt < kMaxDealAttempts && !dealt; ++attempt) {
    gStartAttempt(fTiles, fBuildList, fLayout, fDealOccupied);
    int32_t counter = 0;
    bool ok = true;
    for (int32_t q = 0; ok && q < pairs;) {
      tPositionPair pair;
      const int32_t q1 = mDealChoosePair(q, pair, 4, counter, wind[static_cast<size_t>(q)]);
      if (q1 == kChooseFailed || counter > 10) {
        ok = false;
        break;
      }
      if (mPlaceDealPair(pair, id[static_cast<size_t>(q1)] * 2, wind[static_cast<size_t>(q1)])) {
        mPushBuildPair(pair);
        q = q1 + 1;
        continue;
      }
      ++counter;
      q = q1;
      if (counter == 5 && (q1 > 4 || q1 == pairs - 1)) {
        if (!mPrepareRetry()) {
          ok = false;
          break;
        }
        q = std::max(0, q1 - 4);
      }
      if (counter > 10) ok = false;
    }
    dealt = ok;
  }
  if (!dealt) {
    gDebugReport("mDealNonRepeating: no attempt succeeded, dealing unchecked\n");
    gStartAttempt(fTiles, fBuildList, fLayout, fDealOccupied);
    for (int32_t q = 0; q < pairs; ++q) {
      const tPositionPair pair{fLayout.mPositionAt(2 * q), fLayout.mPositionAt(2 * q + 1)};
      for (int32_t t = 0; t < 2; ++t) {
        tTileObj& tile = fTiles.emplace_back();
        tile.mSetTilePos(t == 0 ? pair.fFirst : pair.fSecond);
        tile.fTileface = id[static_cast<size_t>(q)] * 2 + t;
        tile.fPos->fRemoved = 0;
      }
      mPushBuildPair(pair);
    }
  }
  if (mStage().mGetPref("Power Tiles", 1) == 0) {
    fPowerKind = kNoPowerTiles;
  } else {
    const int32_t r = gRandomNext() % pairs;
    fPowerKind = static_cast<uint16_t>(fTiles[static_cast<size_t>(2 * r)].fTileface / 4);
  }
}
