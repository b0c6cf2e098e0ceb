/*
 * Edits, combines and compares short grouped tile lists in fixed arrays. The groups' tiles lie end
 * to end, and a group's start is summed from the sizes before it, so an edit must keep the tiles,
 * the sizes and both counts in step. Merging and intersecting build a local result and assign it
 * last, so an input may be the target itself. Iteration covers one group, from mFirstOfGroup
 * through mNext.
 */
#include "mahjong/engine/tMJTileList.h"

#include <algorithm>

#include "mahjong/engine/tMJTileKinds.h"

int32_t tMJTileList::mFold(int32_t kind) {
  return kind != kMJAnyBonus && gTileTypesMatch(kind, kMJAnyBonus) ? kMJAnyBonus : kind;
}

// Compares just the slots in use, in order: the same tiles in another order make unequal lists,
// and the iteration cursor does not count.
bool tMJTileList::operator==(const tMJTileList& other) const {
  return fCount == other.fCount && fGroupCount == other.fGroupCount &&
         std::equal(fTiles, fTiles + fCount, other.fTiles) &&
         std::equal(fGroupSizes, fGroupSizes + fGroupCount, other.fGroupSizes) &&
         std::equal(fGroupFlags, fGroupFlags + fGroupCount, other.fGroupFlags);
}

// When g equals the group count the sum is the total tile count, which mInsertGroup relies on to
// append a group at the end.
int32_t tMJTileList::mGroupStart(int32_t g) const {
  int32_t start = 0;
  for (int32_t i = 0; i < g && i < fGroupCount; ++i) start += fGroupSizes[i];
  return start;
}

bool tMJTileList::mAdd(int32_t kind, int32_t flag, bool newGroup) {
  kind = mFold(kind);
  // Checked before a group is opened, so a refused kind or a full list leaves no empty group
  // behind.
  if (kind < 0 || kind >= kMJKindCount || kind == kMJNoKind || fCount >= kMaxTiles) return false;
  if (fGroupCount == 0 || newGroup) {
    if (fGroupCount >= kMaxGroups) return false;
    fGroupSizes[fGroupCount] = 0;
    fGroupFlags[fGroupCount] = static_cast<uint8_t>(flag);
    ++fGroupCount;
  }
  // The tiles of the last group end the list, so the new tile goes at the end.
  fTiles[fCount++] = static_cast<uint8_t>(kind);
  ++fGroupSizes[fGroupCount - 1];
  return true;
}

bool tMJTileList::mRemove(int32_t kind, int32_t group) {
  if (!mHasGroup(group)) return false;
  kind = mFold(kind);
  const int32_t start = mGroupStart(group);
  for (int32_t i = start; i < start + fGroupSizes[group]; ++i) {
    if (fTiles[i] != kind) continue;
    // Closes the gap across the later groups too. The group itself stays, even at size 0, so group
    // numbers hold.
    std::copy(fTiles + i + 1, fTiles + fCount, fTiles + i);
    fTiles[--fCount] = 45;
    --fGroupSizes[group];
    return true;
  }
  return false;
}

int32_t tMJTileList::mFirstOfGroup(int32_t group) {
  fCursor = fCursorEnd = -1;
  if (!mHasGroup(group) || fGroupSizes[group] == 0) return kMJNoKind;
  fCursor = static_cast<int8_t>(mGroupStart(group));
  fCursorEnd = static_cast<int8_t>(fCursor + fGroupSizes[group]);
  return fTiles[fCursor];
}

int32_t tMJTileList::mNext() {
  // After the group's last tile the cursor falls back to -1, so further calls return 45 until
  // mFirstOfGroup starts again.
  if (fCursor < 0 || fCursor + 1 >= fCursorEnd) {
    fCursor = fCursorEnd = -1;
    return kMJNoKind;
  }
  return fTiles[++fCursor];
}

int32_t tMJTileList::mTileBack(int32_t back) const {
  const int32_t at = fCount - 1 - back;
  return back >= 0 && at >= 0 ? fTiles[at] : kMJNoKind;
}

void tMJTileList::mStart(int32_t kind, int32_t flag) {
  mReset();
  mAdd(kind, flag, true);
}

bool tMJTileList::mAddEmptyGroup() {
  if (fGroupCount >= kMaxGroups) return false;
  fGroupSizes[fGroupCount] = 0;
  fGroupFlags[fGroupCount] = 0;
  ++fGroupCount;
  return true;
}

void tMJTileList::mResetGroups(int32_t n) {
  mReset();
  for (int32_t i = 0; i < n && mAddEmptyGroup(); ++i) {}
}

// With sizes 3 and 2, pos 0 and a group of 4, the new tiles start at index 3 and the old tiles 3-4
// move to 7-8. A pos of -1 inserts in front; the last group's index appends.
bool tMJTileList::mInsertGroup(int32_t pos, const tMJTileList& other, int32_t g) {
  if (!other.mHasGroup(g) || pos < -1 || pos >= fGroupCount || fGroupCount >= kMaxGroups) return false;
  const int32_t size = other.fGroupSizes[g];
  if (fCount + size > kMaxTiles) return false;
  const int32_t at = pos + 1;
  const int32_t tileAt = mGroupStart(at);
  // The ranges overlap to the right, so a forward copy would overwrite tiles not yet moved.
  std::copy_backward(fTiles + tileAt, fTiles + fCount, fTiles + fCount + size);
  std::copy(other.fTiles + other.mGroupStart(g), other.fTiles + other.mGroupStart(g) + size, fTiles + tileAt);
  std::copy_backward(fGroupSizes + at, fGroupSizes + fGroupCount, fGroupSizes + fGroupCount + 1);
  std::copy_backward(fGroupFlags + at, fGroupFlags + fGroupCount, fGroupFlags + fGroupCount + 1);
  fGroupSizes[at] = static_cast<uint8_t>(size);
  fGroupFlags[at] = other.fGroupFlags[g];
  fCount = static_cast<uint8_t>(fCount + size);
  ++fGroupCount;
  return true;
}

// The result has as many groups as a; further groups of b are dropped. A group holds a's tiles,
// then b's, under the greater flag, and tiles past the limit are left out.
void tMJTileList::mMergeGroups(const tMJTileList& a, const tMJTileList& b) {
  tMJTileList merged;
  for (int32_t g = 0; g < a.fGroupCount; ++g) {
    merged.mAddEmptyGroup();
    merged.fGroupFlags[g] = std::max(a.fGroupFlags[g], g < b.fGroupCount ? b.fGroupFlags[g] : uint8_t{0});
    for (const tMJTileList* from : {&a, &b}) {
      if (g >= from->fGroupCount) continue;
      const int32_t start = from->mGroupStart(g);
      for (int32_t i = start; i < start + from->fGroupSizes[g] && merged.fCount < kMaxTiles; ++i) {
        merged.fTiles[merged.fCount++] = from->fTiles[i];
        ++merged.fGroupSizes[g];
      }
    }
  }
  *this = merged;
}

void tMJTileList::mIntersect(const tMJTileList& other) {
  // An empty side clears the groups as well; otherwise this list's groups and flags survive even
  // when no tile does.
  if (fCount == 0 || other.fCount == 0) {
    mReset();
    return;
  }
  tMJTileList kept;
  for (int32_t g = 0; g < fGroupCount; ++g) {
    kept.mAddEmptyGroup();
    kept.fGroupFlags[g] = fGroupFlags[g];
    bool used[kMaxTiles] = {};
    const int32_t otherStart = other.mGroupStart(g);
    const int32_t otherSize = other.mGetGroupSize(g);
    const int32_t start = mGroupStart(g);
    for (int32_t i = start; i < start + fGroupSizes[g]; ++i) {
      for (int32_t j = 0; j < otherSize; ++j) {
        // A tile of other answers for one tile here: 5 5 7 against 5 7 7 keeps 5 7.
        if (used[j] || other.fTiles[otherStart + j] != fTiles[i]) continue;
        used[j] = true;
        kept.fTiles[kept.fCount++] = fTiles[i];
        ++kept.fGroupSizes[g];
        break;
      }
    }
  }
  *this = kept;
}

// Order and flags are ignored. With equal sizes, a separate partner for every tile of other also
// uses up this whole group.
bool tMJTileList::mGroupMatches(int32_t g, const tMJTileList& other, int32_t h) const {
  if (!mHasGroup(g) || !other.mHasGroup(h) || fGroupSizes[g] != other.fGroupSizes[h]) return false;
  bool used[kMaxTiles] = {};
  const int32_t start = mGroupStart(g);
  const int32_t otherStart = other.mGroupStart(h);
  for (int32_t j = 0; j < other.fGroupSizes[h]; ++j) {
    bool paired = false;
    for (int32_t i = 0; i < fGroupSizes[g] && !paired; ++i) {
      if (used[i] || !gTileTypesMatch(fTiles[start + i], other.fTiles[otherStart + j])) continue;
      used[i] = paired = true;
    }
    if (!paired) return false;
  }
  return true;
}

// The group remains with size and flag 0, so the numbers of later groups do not shift.
void tMJTileList::mEmptyGroup(int32_t g) {
  if (!mHasGroup(g)) return;
  const int32_t start = mGroupStart(g);
  const int32_t size = fGroupSizes[g];
  std::copy(fTiles + start + size, fTiles + fCount, fTiles + start);
  std::fill(fTiles + fCount - size, fTiles + fCount, uint8_t{45});
  fCount = static_cast<uint8_t>(fCount - size);
  fGroupSizes[g] = 0;
  fGroupFlags[g] = 0;
}
