// The board's move list, hints, undo list, wind replay and solution step.
#include <algorithm>
#include <iterator>

#include "game/board/tPairlockBase.h"

// Gathers the free tiles as candidates first, then pairs them by one of two routes that list the
// same pairs in the same order for plain faces. Rebuilding also puts the hint cursor back to the
// start and hides the hint.
int32_t tPairlockBase::mUpdateMoveList() {
  fMoveList.clear();
  fMovesStale = 0;
  // The free test of every place at once; then every later free tile that matches, in tile order.
  tTileLayout::tPositionMask free;
  fLayout.mFreePositions(mGetWind(), free);
  const auto positions = static_cast<size_t>(fLayout.mNumPositions());
  fHintCandidates.resize(fTiles.size());
  size_t count = 0;
  bool plainFaces = mScreens().fRavelstone == nullptr;
  for (const tTileObj& tile : fTiles) {
    if (tile.fPos == nullptr || tile.fPos->fRemoved != 0 || tile.fState == tTileObj::kStateRemovingFirst) continue;
    const size_t index = fLayout.mIndexOf(tile.fPos);
    const bool candidate = index < positions && tTileLayout::mHas(free, index);
    // The slot is written for each tile that gets this far, but count moves on only for a
    // candidate, so the next tile overwrites a rejected one. The resize to fTiles.size() above
    // leaves room for this.
    fHintCandidates[count] = &tile;
    count += candidate ? 1 : 0;
    // Faces 0 to 143 divided by 4 give kinds 0 to 35, which is the range of last[36]. One
    // candidate outside it sends the whole list through gTilesMatch.
    plainFaces = plainFaces && (!candidate || (tile.fTileface >= 0 && tile.fTileface < 144));
  }
  fHintCandidates.resize(count);
  // The quick route keeps its links in fixed arrays, so more candidates than they hold must take
  // the slow one.
  plainFaces = plainFaces && count <= static_cast<size_t>(tTileLayout::kReservedPositions);
  if (!plainFaces) {
    for (size_t a = 0; a < count; ++a)
      for (size_t b = a + 1; b < count; ++b)
        if (gTilesMatch(*fHintCandidates[a], *fHintCandidates[b]))
          fMoveList.push_back({fHintCandidates[a]->fPos, fHintCandidates[b]->fPos});
  } else {
    // Plain faces match by kind: each candidate links to the next one of its kind, so the pairs
    // come out in the same order without testing every two.
    int32_t face[tTileLayout::kReservedPositions];
    int32_t next[tTileLayout::kReservedPositions];
    int32_t last[36];
    std::fill(std::begin(last), std::end(last), -1);
    // Running backwards makes next[a] point to a later candidate of the same kind. Faces 4, 9, 5,
    // 6 have kinds 1, 2, 1, 1 and give next 2, -1, 3, -1, so the pairs are (0,2), (0,3) and (2,3).
    for (size_t a = count; a-- > 0;) {
      face[a] = fHintCandidates[a]->fTileface;
      const int32_t kind = face[a] / 4;
      next[a] = last[kind];
      last[kind] = static_cast<int32_t>(a);
    }
    for (size_t a = 0; a < count; ++a)
      for (int32_t b = next[a]; b >= 0; b = next[b])
        if (face[a] != face[b])
          fMoveList.push_back({fHintCandidates[a]->fPos, fHintCandidates[static_cast<size_t>(b)]->fPos});
  }
  fHintCursor = 0;
  // An index equal to the list's size means that no hint is shown; mGetHint and mEndHint rely on
  // this.
  fShownHint = fMoveList.size();
  return static_cast<int32_t>(fMoveList.size());
}

void tPairlockBase::mResetMoveIterator() {
  fMoveList.clear();
  fMovesStale = 1;
  fHintCursor = fShownHint = 0;
}

// A stale list counts as having moves, since its emptiness says nothing yet. Only a list that
// mUpdateMoveList has rebuilt and left empty answers false.
bool tPairlockBase::mHasMoves() { return !fMoveList.empty() || fMovesStale != 0; }

// Rebuilds the list, so a hint on show is lost. It counts pairs, not tiles: three free tiles that
// all match each other make three pairs. No pair at all gives false.
bool tPairlockBase::mFewMovesLeft() {
  const int32_t count = mUpdateMoveList();
  return count >= 1 && count <= 3;
}

bool tPairlockBase::mNextHint() {
  if (fMoveList.empty()) return false;
  tTileObj* selected = fSelected[0];
  // A selected tile of player 0 steers the hint to the first pair that holds it, and the selection
  // is then dropped. If no pair holds it, the selection stays and the cursor steps on as usual.
  if (selected != nullptr && selected->fPos != nullptr) {
    for (size_t i = 0; i < fMoveList.size(); ++i) {
      if (fMoveList[i].fFirst != selected->fPos && fMoveList[i].fSecond != selected->fPos) continue;
      fHintCursor = fShownHint = i;
      selected->mResetState();
      fSelected[0] = nullptr;
      return true;
    }
  }
  // Steps round the list: with three pairs the cursor goes 0, 1, 2, 0.
  fHintCursor = fHintCursor + 1 >= fMoveList.size() ? 0 : fHintCursor + 1;
  fShownHint = fHintCursor;
  return true;
}

void tPairlockBase::mEndHint() { fShownHint = fMoveList.size(); }

tPositionPair tPairlockBase::mGetHint(tPositionPair& out) {
  out = fShownHint < fMoveList.size() ? fMoveList[fShownHint] : tPositionPair();
  return out;
}

// The board has changed, so the listed moves no longer hold; they are dropped here and rebuilt by
// the next mUpdateMoveList.
bool tPairlockBase::mPushUndo(const tUndoEntry& entry) {
  fUndoList.push_back(entry);
  mResetMoveIterator();
  return true;
}

// Takes back the newest entry and returns 1 for a pair removal, 2 for a restored snapshot and 0
// when nothing is left. Callers such as mUndoUntilEmpty use the 0 to stop.
int32_t tPairlockBase::mUndo() {
  if (fUndoList.empty()) return 0;
  const tUndoEntry entry = fUndoList.back();
  int32_t result;
  if (entry.fKind == tUndoEntry::kPairRemoval) {
    for (tTileObj& tile : fTiles) {
      if (tile.fPos == nullptr) continue;
      if ((entry.fFirst != nullptr && tile.fPos->fIndex == entry.fFirst->fIndex) ||
          (entry.fSecond != nullptr && tile.fPos->fIndex == entry.fSecond->fIndex))
        tile.fPos->fRemoved = 0;
    }
    // A pair still listed (a removal does not take it off) moves to the newest place, so the
    // list holds each pair once however often it is taken back.
    std::erase_if(fBuildList, [&](const tPositionPair& pair) {
      return (pair.fFirst == entry.fFirst && pair.fSecond == entry.fSecond) ||
             (pair.fFirst == entry.fSecond && pair.fSecond == entry.fFirst);
    });
    // The back of the list is where mPopBuildPair takes from, so the next solution step tries the
    // pair just taken back.
    fBuildList.push_back({entry.fFirst, entry.fSecond});
    fUndoList.pop_back();
    // Must come after pop_back, or the wind of the removal being undone would be counted again.
    mReplayWind();
    result = 1;
  } else {
    std::vector<int32_t> faces = entry.fSnapshot.fFaces;
    // Faces are read from the back: {7, 8, 9} puts 9 on position 0, 8 on position 1 and 7 on
    // position 2. A position without a tile still uses up its face, which keeps the rest in step.
    // If the faces run out, the remaining tiles keep theirs.
    for (int32_t i = 0; i < fLayout.mNumPositions() && !faces.empty(); ++i) {
      tTilePos* position = fLayout.mPositionAt(i);
      if (position->fTileObj != nullptr) position->fTileObj->fTileface = faces.back();
      faces.pop_back();
    }
    fBuildList = entry.fSnapshot.fBuildPairs;
    fUndoList.pop_back();
    result = 2;
  }
  mUpdateMoveList();
  return result;
}

void tPairlockBase::mUndoUntilEmpty() {
  while (mUndo() != 0) {}
}

bool tPairlockBase::mLastUndoIsPair() const {
  return !fUndoList.empty() && fUndoList.back().fKind == tUndoEntry::kPairRemoval;
}

// Works out the wind from the removals still in the undo list, oldest first, starting at 0. With
// the mode flag set, first tiles of faces 108, 5 and 113 give 0, 0 and 1; undoing the last brings
// the wind back to 0.
void tPairlockBase::mReplayWind() {
  if (mGetModeFlag() == 0) {
    mSetWind(0);
    return;
  }
  int32_t wind = 0;
  for (const tUndoEntry& entry : fUndoList) {
    if (entry.fKind != tUndoEntry::kPairRemoval || entry.fFirst == nullptr) continue;
    const tTileObj* tile = mTileOnPosition(entry.fFirst);
    if (tile != nullptr) wind = mWindForFace(tile->fTileface, wind);
  }
  mSetWind(wind);
}

bool tPairlockBase::mPopBuildPair(tPositionPair& pair) {
  pair = tPositionPair();
  if (fBuildList.empty()) return false;
  pair = fBuildList.back();
  fBuildList.pop_back();
  return true;
}

// Plays the newest pair of the build list as a move that can be undone. If that pair cannot be
// played now, the whole build list is emptied and the answer is false.
bool tPairlockBase::mRemoveNextBuildPair() {
  tPositionPair pair;
  if (!mPopBuildPair(pair)) return false;
  tTileObj* first = mTileOnPosition(pair.fFirst);
  tTileObj* second = mTileOnPosition(pair.fSecond);
  // Both tiles are tested under the wind from before the move, and before either is marked, so
  // removing the first cannot free the second.
  const int32_t wind = mGetWind();
  const auto freeNow = [wind](const tTileObj* tile) {
    return tile != nullptr && tile->fPos->fRemoved == 0 && !tile->fPos->mIsEmpty() && tile->fPos->mIsFree(wind);
  };
  if (first != nullptr && second != nullptr && first != second && freeNow(first) && freeNow(second)) {
    mRemoveTile(first->fTileIndex, false);
    mRemoveTile(second->fTileIndex, true);
    tUndoEntry entry;
    entry.fKind = tUndoEntry::kPairRemoval;
    entry.fFirst = first->fPos;
    entry.fSecond = second->fPos;
    // The wind follows the first tile's face, the same tile that mReplayWind looks up through
    // fFirst, so a later replay arrives at the same wind.
    mSetWind(mWindForFace(first->fTileface, mGetWind()));
    mPushUndo(entry);
    return true;
  }
  while (mPopBuildPair(pair)) mReplayWind();
  mReplayWind();
  return false;
}
