// tMJTileList: a short list of tile kinds in groups, each group with a small flag (its suit slot).
//
// It describes a concrete meld or arrangement for the card engine and the rules engine. At most
// 20 tiles in 14 groups; an add beyond either limit is refused, never written past. Every kind
// stored is folded: flowers and seasons (34-41, 46, 47) become 48. Kind 45 ends each iteration.
// A plain value, copied freely.
#pragma once

#include <cstdint>

class tMJTileList {
 public:
  static constexpr int32_t kMaxTiles = 20;
  static constexpr int32_t kMaxGroups = 14;

  tMJTileList() { mReset(); }
  tMJTileList(const tMJTileList& other) { *this = other; }
  tMJTileList& operator=(const tMJTileList& other) {
    for (int32_t i = 0; i < kMaxTiles; ++i) fTiles[i] = other.fTiles[i];
    for (int32_t i = 0; i < kMaxGroups; ++i) fGroupSizes[i] = other.fGroupSizes[i];
    for (int32_t i = 0; i < kMaxGroups; ++i) fGroupFlags[i] = other.fGroupFlags[i];
    fCount = other.fCount;
    fGroupCount = other.fGroupCount;
    fCursor = fCursorEnd = -1;
    return *this;
  }
  bool operator==(const tMJTileList& other) const;

  // In the header: every tile count and hand copy resets or copies lists, and the loops then fold
  // into a few stores.
  void mReset() {
    for (uint8_t& tile : fTiles) tile = 45;
    for (uint8_t& size : fGroupSizes) size = 0;
    for (uint8_t& flag : fGroupFlags) flag = 0;
    fCount = fGroupCount = 0;
    fCursor = fCursorEnd = -1;
  }
  // Opens a group (size 0, the flag) first when there is none yet or newGroup is set.
  bool mAdd(int32_t kind, int32_t flag, bool newGroup);
  bool mRemove(int32_t kind, int32_t group);
  int32_t mFirstOfGroup(int32_t group);
  int32_t mNext();
  int32_t mTileBack(int32_t back) const;  // tiles[count - 1 - back], or 45
  void mStart(int32_t kind, int32_t flag);
  bool mAddEmptyGroup();
  void mResetGroups(int32_t n);
  // Inserts group g of other, with its flag, as group pos + 1 of this list.
  bool mInsertGroup(int32_t pos, const tMJTileList& other, int32_t g);
  void mMergeGroups(const tMJTileList& a, const tMJTileList& b);
  void mIntersect(const tMJTileList& other);
  bool mGroupMatches(int32_t g, const tMJTileList& other, int32_t h) const;
  void mEmptyGroup(int32_t g);

  int32_t mGetCount() const { return fCount; }
  int32_t mGetGroupCount() const { return fGroupCount; }
  int32_t mGetGroupSize(int32_t g) const { return mHasGroup(g) ? fGroupSizes[g] : 0; }
  int32_t mGetGroupFlag(int32_t g) const { return mHasGroup(g) ? fGroupFlags[g] : 0; }
  int32_t mGetTile(int32_t i) const { return i >= 0 && i < fCount ? fTiles[i] : 45; }
  int32_t mGroupStart(int32_t g) const;

  static int32_t mFold(int32_t kind);

 private:
  bool mHasGroup(int32_t g) const { return g >= 0 && g < fGroupCount; }

  uint8_t fTiles[kMaxTiles];
  uint8_t fCount;
  uint8_t fGroupCount;
  uint8_t fGroupSizes[kMaxGroups];
  uint8_t fGroupFlags[kMaxGroups];
  int8_t fCursor;
  int8_t fCursorEnd;
};
