/*
 * Counts tiles by kind in one byte array with two layouts. The sparse one has a mark in byte 0,
 * then pairs of kind and count closed by kMJNoKind, with fTileList kept in step beside it; the
 * dense one has a count at the index of each kind and does not use the list. mInit starts sparse
 * and mCompact switches to dense. mFirst and mNext walk the kinds with a cursor held in the
 * object, so a set supports one walk at a time.
 */
#include "mahjong/engine/tMJTileCounts.h"

#include <algorithm>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tMJTileKinds.h"

namespace {

// Sparse counts are signed, so a byte of 254 means -2; dense counts use the full 0 to 255.
int32_t gSignedCount(uint8_t byte) { return static_cast<int8_t>(byte); }

}  // namespace

// A sparse and a dense set are never equal, even with the same counts. The cursor and fIndex play
// no part.
bool tMJTileCounts::operator==(const tMJTileCounts& other) const {
  if (fMeldIndices != other.fMeldIndices || mIsSparse() != other.mIsSparse()) return false;
  if (mIsSparse()) return fTileList == other.fTileList;
  return std::equal(fCounts, fCounts + kBytes, other.fCounts);
}

void tMJTileCounts::mInit() {
  std::fill(fCounts, fCounts + kBytes, uint8_t{0});
  fCounts[0] = kSparseMark;
  fCounts[1] = kMJNoKind;
  fCursor = -1;
  fMeldIndices.clear();
  fTileList.mReset();
  fIndex = kNoIndex;
}

// Unlike mInit, keeps the layout and fIndex.
void tMJTileCounts::mClear() {
  const bool sparse = mIsSparse();
  std::fill(fCounts, fCounts + kBytes, uint8_t{0});
  if (sparse) {
    fCounts[0] = kSparseMark;
    fCounts[1] = kMJNoKind;
  }
  fCursor = -1;
  fMeldIndices.clear();
  fTileList.mReset();
}

// Gives the offset of the kind byte, with its count in the next byte, or -1. The search stops at
// the closing kMJNoKind.
int32_t tMJTileCounts::mFindPair(int32_t kind) const {
  for (int32_t i = 1; i + 1 < kBytes; i += 2) {
    if (fCounts[i] == kMJNoKind) return -1;
    if (fCounts[i] == kind) return i;
  }
  return -1;
}

// A full array has no closing kind, and kBytes is returned instead; callers test for that before
// they append.
int32_t tMJTileCounts::mEndOfPairs() const {
  for (int32_t i = 1; i + 1 < kBytes; i += 2)
    if (fCounts[i] == kMJNoKind) return i;
  return kBytes;
}

// Moves the kept pairs down in place: (3,1) (5,0) (9,2) becomes (3,1) (9,2). The bytes freed are
// zeroed, including the one after the new closing kind, which mIsWellFormed checks.
void tMJTileCounts::mDropZeroPairs() {
  const int32_t end = mEndOfPairs();
  int32_t to = 1;
  for (int32_t from = 1; from < end; from += 2) {
    if (fCounts[from + 1] == 0) continue;
    fCounts[to] = fCounts[from];
    fCounts[to + 1] = fCounts[from + 1];
    to += 2;
  }
  if (to + 1 < kBytes) {
    std::fill(fCounts + to, fCounts + std::min(end + 2, kBytes), uint8_t{0});
    fCounts[to] = kMJNoKind;
  }
}

void tMJTileCounts::mAdd(int32_t kind, int32_t n) {
  kind = tMJTileList::mFold(kind);
  // kMJNoKind must not get in as a kind, since it would end the pairs early.
  if (n <= 0 || kind < 0 || kind >= kMJKindCount || kind == kMJNoKind) return;
  if (!mIsSparse()) {
    fCounts[kind] = static_cast<uint8_t>(std::min(255, fCounts[kind] + n));
    return;
  }
  const int32_t pair = mFindPair(kind);
  if (pair >= 0) {
    fCounts[pair + 1] = static_cast<uint8_t>(fCounts[pair + 1] + n);
  } else {
    const int32_t end = mEndOfPairs();
    if (end >= kBytes) {
      if (!gDebugQuiet) gDebugPrintf("tMJTileCounts: no room for kind %d\n", static_cast<int>(kind));
      return;
    }
    fCounts[end] = static_cast<uint8_t>(kind);
    fCounts[end + 1] = static_cast<uint8_t>(n);
    // The closing kind moves on only if a whole pair still fits; otherwise the array is full and
    // mEndOfPairs gives kBytes.
    if (end + 3 < kBytes) {
      fCounts[end + 2] = kMJNoKind;
      fCounts[end + 3] = 0;
    }
  }
  for (int32_t i = 0; i < n; ++i) fTileList.mAdd(kind, 0, false);
}

void tMJTileCounts::mRemoveFolded(int32_t kind, int32_t n) {
  kind = tMJTileList::mFold(kind);
  if (n <= 0 || kind < 0 || kind >= kMJKindCount || kind == kMJNoKind) return;
  if (!mIsSparse()) {
    fCounts[kind] = static_cast<uint8_t>(std::max(0, fCounts[kind] - n));
    return;
  }
  const int32_t pair = mFindPair(kind);
  if (pair >= 0) {
    fCounts[pair + 1] = static_cast<uint8_t>(fCounts[pair + 1] - n);
    // Closing the gap shifts later pairs under the cursor, so do not remove the last tile of a
    // kind from a sparse set while walking it.
    if (fCounts[pair + 1] == 0) mDropZeroPairs();
  } else {
    // A kind the set lacks leaves a negative pair, which callers who count first never see.
    const int32_t end = mEndOfPairs();
    if (end >= kBytes) return;
    fCounts[end] = static_cast<uint8_t>(kind);
    fCounts[end + 1] = static_cast<uint8_t>(-n);
    if (end + 3 < kBytes) {
      fCounts[end + 2] = kMJNoKind;
      fCounts[end + 3] = 0;
    }
  }
  for (int32_t i = 0; i < n; ++i) fTileList.mRemove(kind, 0);
}

int32_t tMJTileCounts::mGetCount(int32_t kind) const {
  if (kind < 0 || kind >= kMJKindCount) {
    gDebugReport("ERROR: tileType was bad %ld\n", static_cast<long>(kind));
    return 0;
  }
  kind = tMJTileList::mFold(kind);
  if (!mIsSparse()) return fCounts[kind];
  const int32_t pair = mFindPair(kind);
  if (pair >= 0) return gSignedCount(fCounts[pair + 1]);
  if (mEndOfPairs() >= kBytes)
    gDebugReport("ERROR: index was too big! index is %ld, tileType is %ld\n", static_cast<long>(kBytes),
                 static_cast<long>(kind));
  return 0;
}

int32_t tMJTileCounts::mFirst() {
  fCursor = -1;
  return mNext();
}

// The cursor is the kind itself when dense and the offset of its pair when sparse. Negative pairs
// are returned too. At the end the cursor goes back to -1, so another call starts over.
int32_t tMJTileCounts::mNext() {
  if (!mIsSparse()) {
    for (int32_t k = fCursor + 1; k < kBytes; ++k) {
      if (fCounts[k] > 0) {
        fCursor = static_cast<int16_t>(k);
        return k;
      }
    }
  } else {
    const int32_t from = fCursor < 0 ? 1 : fCursor + 2;
    const int32_t end = mEndOfPairs();
    for (int32_t i = from; i < end; i += 2) {
      if (fCounts[i + 1] == 0) continue;
      fCursor = static_cast<int16_t>(i);
      return fCounts[i];
    }
    // Empty pairs are dropped only once the walk is over, because moving pairs earlier would upset
    // the cursor.
    mDropZeroPairs();
  }
  fCursor = -1;
  return kMJNoKind;
}

// The count of the kind mNext gave last, read afresh on each call; 0 when no walk is under way.
int32_t tMJTileCounts::mCurrentCount() const {
  if (fCursor < 0) return 0;
  return mIsSparse() ? gSignedCount(fCounts[fCursor + 1]) : fCounts[fCursor];
}

int32_t tMJTileCounts::mTotal() const {
  if (mIsSparse()) return fTileList.mGetCount();
  int32_t total = 0;
  for (int32_t k = 0; k < kBytes; ++k) total += fCounts[k];
  return total;
}

// Returns the sum of the other set's counts, negative ones included (3 and -1 give 2), even where
// mAdd found no room or stopped at 255.
int32_t tMJTileCounts::mAddFrom(const tMJTileCounts& other) {
  int32_t added = 0;
  const auto add = [&](int32_t kind, int32_t count) {
    if (count > 0) mAdd(kind, count);
    if (count < 0) mRemove(kind, -count);
    added += count;
  };
  if (other.mIsSparse()) {
    const int32_t end = other.mEndOfPairs();
    for (int32_t i = 1; i < end; i += 2) add(other.fCounts[i], gSignedCount(other.fCounts[i + 1]));
  } else {
    for (int32_t k = 0; k < kBytes; ++k) add(k, other.fCounts[k]);
  }
  return added;
}

// Adds up the reference's counts for the kinds held here; this set's own counts only say whether a
// kind is held. One tile of a kind the reference has three times adds 3.
int32_t tMJTileCounts::mCountPresent(const tMJTileCounts& reference) const {
  int32_t total = 0;
  if (mIsSparse()) {
    const int32_t end = mEndOfPairs();
    for (int32_t i = 1; i < end; i += 2)
      if (fCounts[i + 1] != 0) total += reference.mGetCount(fCounts[i]);
  } else {
    for (int32_t k = 0; k < kBytes; ++k)
      if (fCounts[k] > 0) total += reference.mGetCount(k);
  }
  return total;
}

void tMJTileCounts::mCompact() {
  if (!mIsSparse()) return;
  // Built aside, because the pairs are read from the same bytes the dense counts will fill.
  // Negative counts and kinds beyond the array are left out.
  uint8_t dense[kBytes] = {};
  const int32_t end = mEndOfPairs();
  for (int32_t i = 1; i < end; i += 2) {
    const int32_t count = gSignedCount(fCounts[i + 1]);
    if (fCounts[i] < kBytes && count > 0)
      dense[fCounts[i]] = static_cast<uint8_t>(std::min(255, dense[fCounts[i]] + count));
  }
  std::copy(dense, dense + kBytes, fCounts);
  fCursor = -1;
  fTileList.mReset();
}

void tMJTileCounts::mFromTileList(const std::vector<uint32_t>& meldIndices, const tMJTileList& list) {
  mInit();
  for (int32_t i = 0; i < list.mGetCount(); ++i) mAdd(list.mGetTile(i), 1);
  // mAdd has filled the list tile by tile; the given list replaces it so that its groups are kept.
  // Meld index g belongs to group g.
  fTileList = list;
  fMeldIndices = meldIndices;
}

bool tMJTileCounts::mGroupAllowsJokers(int32_t g, const tMJCountsStore& store) const {
  return g >= 0 && static_cast<size_t>(g) < fMeldIndices.size() && store.mMeldAllowsJokers(fMeldIndices[g]);
}

// Takes from this set what the needs ask for, group by group, and returns how many tiles are still
// lacking. Real tiles go first, then jokers where the group's meld allows them: for four of a kind
// against two real ones and a joker, 3 are taken and 1 is returned. The needs must still have
// their tile list, which mCompact resets.
int32_t tMJTileCounts::mRemoveCovering(const tMJTileCounts& needs, const tMJCountsStore& store) {
  const tMJTileList& list = needs.fTileList;
  int32_t taken = 0;
  for (int32_t g = 0; g < list.mGetGroupCount(); ++g) {
    // The group's kinds with their counts, in order of first appearance.
    tMJTileCounts group;
    const int32_t start = list.mGroupStart(g);
    for (int32_t i = start; i < start + list.mGetGroupSize(g); ++i) group.mAdd(list.mGetTile(i), 1);
    const bool jokers = needs.mGroupAllowsJokers(g, store);
    for (int32_t kind = group.mFirst(); kind != kMJNoKind; kind = group.mNext()) {
      const int32_t wanted = group.mCurrentCount();
      // A negative count means nothing to take, hence the floor of 0.
      const int32_t real = std::min(wanted, std::max(mGetCount(kind), 0));
      if (real > 0) mRemove(kind, real);
      int32_t stand = 0;
      if (jokers && wanted > real) stand = std::min(wanted - real, std::max(mGetCount(kMJJoker), 0));
      if (stand > 0) mRemove(kMJJoker, stand);
      taken += real + stand;
    }
  }
  return needs.mTotal() - taken;
}

uint32_t tMJTileCounts::mStoreCopy(const tMJTileCounts& other, tMJCountsStore& store) {
  *this = other;
  // The assignment also copied the other set's fIndex, so the store's new one replaces it.
  fIndex = store.mAddTileCounts(*this);
  return fIndex;
}

// Stores the bytes in whichever layout they have, then the cursor; the tile list, meld indices and
// fIndex are not written.
size_t tMJTileCounts::mWrite(std::vector<uint8_t>& out) const {
  tVarWriter writer(out);
  out.insert(out.end(), fCounts, fCounts + kBytes);
  writer.mSigned(fCursor);
  return writer.mWritten();
}

bool tMJTileCounts::mIsWellFormed() const {
  if (!mIsSparse()) {
    for (int32_t k = 0; k < kBytes; ++k)
      if (fCounts[k] > kMJMaxTiles) return false;
    return fCursor >= -1 && fCursor < kBytes;
  }
  const int32_t end = mEndOfPairs();
  if (end + 1 < kBytes && fCounts[end + 1] != 0) return false;
  bool seen[kMJKindCount] = {};
  for (int32_t i = 1; i < end; i += 2) {
    const int32_t kind = fCounts[i];
    if (kind >= kMJKindCount || seen[kind] || fCounts[i + 1] == 0) return false;
    seen[kind] = true;
  }
  // In a sparse set the cursor must stand on a kind byte: with two pairs, -1, 1 or 3.
  // mCurrentCount reads the byte after it without checking.
  return fCursor == -1 || (fCursor >= 1 && fCursor < end && fCursor % 2 == 1);
}

bool tMJTileCounts::mRead(tVarReader& in) {
  // Reads into a fresh object, so a refused record changes nothing here; of the old state only
  // fIndex is carried over.
  tMJTileCounts read;
  int32_t cursor = 0;
  if (!in.mBytes(read.fCounts, kBytes) || !in.mSignedIn(cursor, -1, kBytes - 1)) return false;
  read.fCursor = static_cast<int16_t>(cursor);
  if (!read.mIsWellFormed()) return in.mFail();
  read.fIndex = fIndex;
  *this = read;
  return true;
}
