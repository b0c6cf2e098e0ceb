// Tile positions: the places of a layout, on a grid of half-tile units (x 0..29, y 0..15, layer z),
// with their six neighbour lists and the free tests the game rules and the searches use.
//
// Positions live by value in the layout's array; neighbour lists and the tile link are
// non-owning. Copying a position carries its tile's back link to the copy. The wind steers the
// side tests: 0 the horizontal sides, 1 the vertical sides, any other value both.
#pragma once

#include <cstdint>
#include <vector>

class tTileObj;
class tTilePos;

// At most fMax entries; entries appear in the order of the layout's positions.
struct tNeighbourList {
  explicit tNeighbourList(uint32_t max) : fMax(max) { fEntries.reserve(1); }
  uint32_t fMax;
  std::vector<tTilePos*> fEntries;
};

class tTilePos {
 public:
  tTilePos();
  tTilePos(const tTilePos& other);
  tTilePos& operator=(const tTilePos& other);
  virtual ~tTilePos() = default;

  tTileObj* mGetTileObj() const;  // throws when no tile is linked
  static void mAddNeighbour(tNeighbourList& list, tTilePos* position);
  static void mRemoveNeighbour(tNeighbourList& list, tTilePos* position);

  // No tile, or its tile is being removed or removed.
  bool mIsEmpty() const;
  bool mIsFree(int32_t wind) const;
  bool mHasFreeSide(int32_t wind) const;
  int32_t mCountNeighbours(int32_t wind) const;
  int32_t mCountFreeSides(int32_t wind) const;
  tTilePos* mFreeSideNeighbour(int32_t wind) const;
  int32_t mBlockingCount(int32_t wind) const;
  // The free test in which only faced tiles count; every neighbour in play must hold a tile.
  bool mIsOpenForShuffle(int32_t wind) const;

  // A position holds a live tile: linked, in play and not yet shown removed.
  bool mHoldsLiveTile() const;

  int32_t fIndex = -1;
  int32_t x = -1;
  int32_t y = -1;
  int32_t z = -1;
  tNeighbourList fLeft{2};
  tNeighbourList fRight{2};
  tNeighbourList fCovering{4};
  tNeighbourList fSupporting{4};
  tNeighbourList fUpper{2};
  tNeighbourList fLower{2};
  tTileObj* fTileObj = nullptr;
  tTileObj* fSpaceTileObj = nullptr;  // carried for the Ravelstone mode
  uint8_t fRemoved = 0;
  uint8_t fEditMark = 0;
  uint8_t fSearchMark = 0;
};

// Relations between two positions a and b (see the grid rules).
bool gIsLeftNeighbour(const tTilePos& a, const tTilePos& b);  // b is a left neighbour of a
bool gIsRightNeighbour(const tTilePos& a, const tTilePos& b);
bool gIsUpperNeighbour(const tTilePos& a, const tTilePos& b);
bool gIsLowerNeighbour(const tTilePos& a, const tTilePos& b);
bool gCovers(const tTilePos& a, const tTilePos& b);    // b covers a
bool gSupports(const tTilePos& a, const tTilePos& b);  // b supports a
bool gOverlaps(int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by, int32_t bz);
// Cell support of a position (ax, ay) by a position b of the layer below: cell 0 top-left,
// 1 top-right, 2 bottom-left, 3 bottom-right.
bool gSupportsCell(int32_t ax, int32_t ay, const tTilePos& b, int32_t cell);

void gCoordsClear(tTilePos& position);
void gCoordsSet(tTilePos& position, int32_t x, int32_t y, int32_t z);
void gCoordsCopy(tTilePos& to, const tTilePos& from);
// The same position: index and x, y, z all agree.
bool gCoordsEqual(const tTilePos& a, const tTilePos& b);
