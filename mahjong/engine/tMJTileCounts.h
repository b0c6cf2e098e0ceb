// tMJTileCounts: a multiset of tile kinds, in one of two forms.
//
//   dense:  49 counters, counts[k] the number of tiles of kind k;
//   sparse: byte 0 is 253, then (kind, count) pairs in order of first insertion, ended by the
//           pair (45, 0) unless all 24 pairs are used; the tiles are also kept as a tile list
//           (tMJTileList), with one card-database meld index per group.
//
// A new set is an empty sparse set; the rules engine compacts its sets to the dense form before
// counting into them. Every kind is folded as tMJTileList folds it (flowers and seasons count as
// 48). The serial form is the 49 bytes as they stand and the iteration cursor as a var-s; the
// meld indices and the tile list are not stored. Main thread only; a plain value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mahjong/engine/tMJTileKinds.h"
#include "mahjong/engine/tMJTileList.h"

class tVarReader;
class tMJTileCounts;

// What the tile counts ask of the card database: whether a meld allows jokers, and a new record
// holding a set (never reusing an equal one). The card engine answers (tMJCardEngine.h).
class tMJCountsStore {
 public:
  virtual ~tMJCountsStore() = default;
  virtual bool mMeldAllowsJokers(uint32_t meld) const = 0;
  virtual uint32_t mAddTileCounts(const tMJTileCounts& counts) = 0;
};

class tMJTileCounts {
 public:
  static constexpr int32_t kBytes = 49;
  static constexpr uint8_t kSparseMark = 253;
  static constexpr int32_t kMaxPairs = 24;
  static constexpr uint32_t kNoIndex = 0x0FFFFFFF;

  tMJTileCounts() { mInit(); }
  bool operator==(const tMJTileCounts& other) const;

  void mInit();
  void mClear();
  void mAdd(int32_t kind, int32_t n);
  // The dense form's tile kinds (below the flowers, which fold) are counted in place.
  void mRemove(int32_t kind, int32_t n) {
    if (kind >= 0 && kind < kDenseFast && n > 0 && !mIsSparse()) {
      fCounts[kind] = static_cast<uint8_t>(fCounts[kind] > n ? fCounts[kind] - n : 0);
      return;
    }
    mRemoveFolded(kind, n);
  }
  int32_t mGetCount(int32_t kind) const;
  int32_t mFirst();
  int32_t mNext();
  int32_t mCurrentCount() const;
  int32_t mTotal() const;
  bool mIsSparse() const { return fCounts[0] == kSparseMark; }
  int32_t mAddFrom(const tMJTileCounts& other);
  int32_t mCountPresent(const tMJTileCounts& reference) const;
  void mCompact();
  void mFromTileList(const std::vector<uint32_t>& meldIndices, const tMJTileList& list);
  // Group g's meld allows jokers; false without meld indices.
  bool mGroupAllowsJokers(int32_t g, const tMJCountsStore& store) const;
  // Takes from this set, group by group, the tiles of needs; in a group whose meld allows jokers
  // the missing tiles are taken as jokers while this set has them. The tiles of needs not taken.
  int32_t mRemoveCovering(const tMJTileCounts& needs, const tMJCountsStore& store);
  // This set becomes a copy of other, stored as a new record of the store; its index.
  uint32_t mStoreCopy(const tMJTileCounts& other, tMJCountsStore& store);

  const tMJTileList& mGetTileList() const { return fTileList; }
  const std::vector<uint32_t>& mGetMeldIndices() const { return fMeldIndices; }
  uint32_t mGetIndex() const { return fIndex; }
  void mSetIndex(uint32_t index) { fIndex = index; }

  size_t mWrite(std::vector<uint8_t>& out) const;
  // Refuses a malformed sparse form, a counter above the largest tile set or a cursor outside
  // the form, and then changes nothing.
  bool mRead(tVarReader& in);

 private:
  static constexpr int32_t kDenseFast = kMJFirstFlower;
  void mRemoveFolded(int32_t kind, int32_t n);
  int32_t mFindPair(int32_t kind) const;  // byte index of the kind's pair, or -1
  int32_t mEndOfPairs() const;            // byte index of the end pair (49 when full)
  void mDropZeroPairs();
  bool mIsWellFormed() const;

  uint8_t fCounts[kBytes];
  int16_t fCursor = -1;
  std::vector<uint32_t> fMeldIndices;  // empty: absent
  tMJTileList fTileList;
  uint32_t fIndex = kNoIndex;
};
