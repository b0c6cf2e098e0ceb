// tTileSet: one meld (chow, pung, kong, pair, quint) as pointers at the wall's tile records.
//
// A plain value: hands keep melds in vectors and copy them, copying the kind, the exposed flag,
// the move stamp and the tile pointers. A meld holds at most five tiles (a quint); the tiles stay
// in the meld order of mAddTile. Serial form: var-s move, kind, exposed, count, then each tile's
// serial as var-u, resolved through the given wall on reading. The meld reaches its game through
// its tiles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mahjong/engine/tMJLogicTile.h"

class tVarReader;
class tWall;

// A group of the hand planner as a meld is made from it: its meld kind and its tiles in order.
struct tMJPlannerGroup {
  int32_t fMeldKind = 5;
  tMJLogicTile* fTiles[5] = {};
  int32_t fCount = 0;
};

// The tiles of a meld: up to five pointers kept in place.
class tMJTileRow {
 public:
  static constexpr int32_t kCapacity = 5;
  tMJLogicTile* const* begin() const { return fTiles; }
  tMJLogicTile* const* end() const { return fTiles + fSize; }
  tMJLogicTile** begin() { return fTiles; }
  tMJLogicTile** end() { return fTiles + fSize; }
  size_t size() const { return fSize; }
  bool empty() const { return fSize == 0; }
  tMJLogicTile* operator[](size_t i) const { return fTiles[i]; }
  tMJLogicTile*& operator[](size_t i) { return fTiles[i]; }
  tMJLogicTile* front() const { return fTiles[0]; }
  tMJLogicTile* back() const { return fTiles[fSize - 1]; }
  bool push_back(tMJLogicTile* tile);
  void erase(size_t i);
  void clear() { fSize = 0; }

 private:
  tMJLogicTile* fTiles[kCapacity] = {};
  uint8_t fSize = 0;
};

class tTileSet {
 public:
  enum eKind : int32_t { kChow = 0, kPung = 1, kKong = 2, kPair = 3, kQuint = 4, kNoMeld = 5 };

  tTileSet() = default;
  tTileSet(int32_t kind, uint8_t exposed) : fKind(kind), fExposed(exposed) {}
  explicit tTileSet(const tMJPlannerGroup& group);

  bool mContainsAll(const tMJPlannerGroup& group) const;
  int32_t mGetCount() const { return static_cast<int32_t>(fTiles.size()); }
  // Inserts in meld order; a sixth tile is refused.
  bool mAddTile(tMJLogicTile* tile);
  void mSort();
  void mRemoveTile(const tMJLogicTile* tile);
  bool mReplaceTile(const tMJLogicTile* old, tMJLogicTile* replacement);
  void mSetTileAt(int32_t index, tMJLogicTile* tile);
  bool mContains(const tMJLogicTile* tile) const;
  int32_t mIndexOf(const tMJLogicTile* tile) const;  // by serial
  int32_t mCountJokers() const;
  int32_t mCountResolvedJokers() const;
  void mExpose();
  void mSetConcealed() { fExposed = 0; }
  void mStampMove();  // the move counter of its tiles' game
  void mHideSecondTile();
  void mHideMiddleTiles();
  int32_t mMarkClaimedTile();
  void mPlaceClaimedTile();
  void mPlaceClaimedTileByOwner();
  bool mIsEdgeOrMiddleWait(const tMJLogicTile* tile) const;

  size_t mWrite(std::vector<uint8_t>& out) const;
  // Refused (nothing changed): a kind or flag out of range, more than five tiles, a serial the
  // wall lacks, a tile named twice.
  bool mRead(tVarReader& in, const tWall& wall);

  int32_t fKind = kNoMeld;
  tMJTileRow fTiles;
  int32_t fMove = 0;
  uint8_t fExposed = 1;

 private:
  const tGame* mGame() const;  // the game of its first tile, none when empty
  void mMoveTile(int32_t from, int32_t to);
};
