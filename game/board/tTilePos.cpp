/*
 * Works out from a position's six neighbour lists whether its tile can be taken, how many of its
 * sides are open and how heavily it is blocked. A position whose lists are not linked yet reads as
 * free, so linking comes before these tests. The relation functions at the end work from bare
 * coordinates and do not read the lists. Position and tile point at each other, and copying a
 * position turns the tile's link to the copy.
 */
#include "game/board/tTilePos.h"

#include <algorithm>
#include <cstdlib>

#include "engine/foundation/tJ8EngineErr.h"
#include "game/board/tTileObj.h"

namespace {

// An empty list is clear too, which is why a tile at the edge of the layout has an open side.
bool gListClear(const tNeighbourList& list) {
  for (const tTilePos* entry : list.fEntries)
    if (entry->mHoldsLiveTile()) return false;
  return true;
}

// For the shuffle test an entry counts as taken when it is in play and its tile has a face.
bool gHoldsFacedTile(const tTilePos* entry) {
  return entry->fRemoved == 0 && entry->mGetTileObj()->fTileface != tTileObj::kNoFace;
}

bool gListOpenForShuffle(const tNeighbourList& list) {
  for (const tTilePos* entry : list.fEntries)
    if (gHoldsFacedTile(entry)) return false;
  return true;
}

bool gAnyLive(const tNeighbourList& list) { return !gListClear(list); }

// Each live neighbour on the side adds 1, and 1 more if anything live lies beyond it in the
// direction `further` selects. One live left neighbour with a live tile to its own left gives 2;
// two half-offset neighbours with nothing live beyond them also give 2.
int32_t gSideBlocking(const tNeighbourList& side, tNeighbourList tTilePos::*further) {
  int32_t count = 0;
  for (const tTilePos* entry : side.fEntries) {
    if (!entry->mHoldsLiveTile()) continue;
    ++count;
    if (gAnyLive(entry->*further)) ++count;
  }
  return count;
}

}  // namespace

tTilePos::tTilePos() = default;

// fSearchMark is not carried: a new copy starts at 0, and assignment leaves the target's own mark.
// The lists are copied as pointers and go on naming the same positions.
tTilePos::tTilePos(const tTilePos& other)
    : fIndex(other.fIndex),
      x(other.x),
      y(other.y),
      z(other.z),
      fLeft(other.fLeft),
      fRight(other.fRight),
      fCovering(other.fCovering),
      fSupporting(other.fSupporting),
      fUpper(other.fUpper),
      fLower(other.fLower),
      fTileObj(other.fTileObj),
      fSpaceTileObj(other.fSpaceTileObj),
      fRemoved(other.fRemoved),
      fEditMark(other.fEditMark) {
  // The source still points at this tile, but the tile knows only one position, so the last copy
  // made holds the link.
  if (fTileObj != nullptr) fTileObj->fPos = this;
}

tTilePos& tTilePos::operator=(const tTilePos& other) {
  if (this == &other) return *this;
  fIndex = other.fIndex;
  x = other.x;
  y = other.y;
  z = other.z;
  fLeft = other.fLeft;
  fRight = other.fRight;
  fCovering = other.fCovering;
  fSupporting = other.fSupporting;
  fUpper = other.fUpper;
  fLower = other.fLower;
  fTileObj = other.fTileObj;
  fSpaceTileObj = other.fSpaceTileObj;
  fRemoved = other.fRemoved;
  fEditMark = other.fEditMark;
  if (fTileObj != nullptr) fTileObj->fPos = this;
  return *this;
}

tTileObj* tTilePos::mGetTileObj() const {
  J8_ASSERT(fTileObj != nullptr, "Naughty!  There's no tTileObj assigned");
  return fTileObj;
}

void tTilePos::mAddNeighbour(tNeighbourList& list, tTilePos* position) {
  J8_ASSERT(list.fEntries.size() <= list.fMax, "You can't have THAT many neighbors!");
  list.fEntries.push_back(position);
}

void tTilePos::mRemoveNeighbour(tNeighbourList& list, tTilePos* position) {
  auto found = std::find(list.fEntries.begin(), list.fEntries.end(), position);
  J8_ASSERT(found != list.fEntries.end(), "You can't remove a tile that's not there!");
  list.fEntries.erase(found);
}

// A tile in a removing state, 12 or 13, still blocks its neighbours while fRemoved is 0, though
// mIsEmpty already calls its place empty.
bool tTilePos::mHoldsLiveTile() const {
  return fTileObj != nullptr && fRemoved == 0 && fTileObj->fState != tTileObj::kStateRemoved;
}

bool tTilePos::mIsEmpty() const {
  if (fTileObj == nullptr) return true;
  const int32_t state = fTileObj->fState;
  return tTileObj::mIsRemovingState(state) || state == tTileObj::kStateRemoved;
}

// Any live cover settles it; otherwise one wholly clear side is enough. With wind 2, a tile hemmed
// in left and right is still free if its upper list is clear.
bool tTilePos::mIsFree(int32_t wind) const {
  if (gAnyLive(fCovering)) return false;
  if (wind != 1) {
    if (gListClear(fLeft) || gListClear(fRight)) return true;
    if (wind == 0) return false;
  }
  return gListClear(fUpper) || gListClear(fLower);
}

bool tTilePos::mIsOpenForShuffle(int32_t wind) const {
  for (const tTilePos* entry : fCovering.fEntries)
    if (gHoldsFacedTile(entry)) return false;
  if (wind != 1) {
    if (gListOpenForShuffle(fLeft) || gListOpenForShuffle(fRight)) return true;
    if (wind == 0) return false;
  }
  return gListOpenForShuffle(fUpper) || gListOpenForShuffle(fLower);
}

// Reads the layout alone: a side is free only if it has no positions at all, whatever has been
// removed since, and covers are ignored.
bool tTilePos::mHasFreeSide(int32_t wind) const {
  const bool horizontal = fLeft.fEntries.empty() || fRight.fEntries.empty();
  const bool vertical = fUpper.fEntries.empty() || fLower.fEntries.empty();
  if (wind == 0) return horizontal;
  if (wind == 1) return vertical;
  return horizontal || vertical;
}

int32_t tTilePos::mCountNeighbours(int32_t wind) const {
  const auto horizontal = static_cast<int32_t>(fLeft.fEntries.size() + fRight.fEntries.size());
  const auto vertical = static_cast<int32_t>(fUpper.fEntries.size() + fLower.fEntries.size());
  if (wind == 0) return horizontal;
  if (wind == 1) return vertical;
  return horizontal + vertical;
}

int32_t tTilePos::mCountFreeSides(int32_t wind) const {
  if (gAnyLive(fCovering)) return 0;
  int32_t count = 0;
  if (wind != 1) count += int32_t(gListClear(fLeft)) + int32_t(gListClear(fRight));
  if (wind != 0) count += int32_t(gListClear(fUpper)) + int32_t(gListClear(fLower));
  return count;
}

// Exactly one side must be clear, so just one assignment below takes effect. The position returned
// holds no live tile; the answer is null where the layout ends on that side.
tTilePos* tTilePos::mFreeSideNeighbour(int32_t wind) const {
  if (mCountFreeSides(wind) != 1) return nullptr;
  const tNeighbourList* clear = nullptr;
  if (wind != 1) {
    if (gListClear(fLeft)) clear = &fLeft;
    if (gListClear(fRight)) clear = &fRight;
  }
  if (wind != 0) {
    if (gListClear(fUpper)) clear = &fUpper;
    if (gListClear(fLower)) clear = &fLower;
  }
  if (clear == nullptr || clear->fEntries.empty()) return nullptr;
  return clear->fEntries.back();
}

// Answers -1 above layer 0 when a supporting position is out of play, has no tile or is itself
// free.
int32_t tTilePos::mBlockingCount(int32_t wind) const {
  if (z > 0) {
    for (const tTilePos* below : fSupporting.fEntries)
      if (below->fRemoved != 0 || below->fTileObj == nullptr || below->mIsFree(wind)) return -1;
  }
  int32_t count = 0;
  if (wind != 1) count += gSideBlocking(fLeft, &tTilePos::fLeft) + gSideBlocking(fRight, &tTilePos::fRight);
  if (wind == 0) return count;
  return count + gSideBlocking(fUpper, &tTilePos::fUpper) + gSideBlocking(fLower, &tTilePos::fLower);
}

// Tiles are two units wide, so side by side means exactly 2 apart, with up to half a tile of shift
// on the other axis. For a at x 4, y 2, left neighbours sit at x 2, y 1 to 3.
bool gIsLeftNeighbour(const tTilePos& a, const tTilePos& b) {
  return a.z == b.z && a.x - b.x == 2 && std::abs(a.y - b.y) <= 1;
}
bool gIsRightNeighbour(const tTilePos& a, const tTilePos& b) {
  return a.z == b.z && a.x - b.x == -2 && std::abs(a.y - b.y) <= 1;
}
bool gIsUpperNeighbour(const tTilePos& a, const tTilePos& b) {
  return a.z == b.z && a.y - b.y == 2 && std::abs(a.x - b.x) <= 1;
}
bool gIsLowerNeighbour(const tTilePos& a, const tTilePos& b) {
  return a.z == b.z && a.y - b.y == -2 && std::abs(a.x - b.x) <= 1;
}
bool gCovers(const tTilePos& a, const tTilePos& b) {
  return b.z == a.z + 1 && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}
bool gSupports(const tTilePos& a, const tTilePos& b) {
  return b.z == a.z - 1 && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}
bool gOverlaps(int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by, int32_t bz) {
  return az == bz && std::abs(ax - bx) <= 1 && std::abs(ay - by) <= 1;
}

// Bit 0 of `cell` picks the right column, bit 1 the bottom row. With ax 5 and b.x 4, b spans
// columns 4 and 5, so it carries the left column, 5, but not the right one, 6. The layer is not
// checked here.
bool gSupportsCell(int32_t ax, int32_t ay, const tTilePos& b, int32_t cell) {
  const bool leftCell = (cell & 1) == 0;
  const bool topCell = (cell & 2) == 0;
  const bool xOk = leftCell ? (ax == b.x || ax == b.x + 1) : (ax == b.x - 1 || ax == b.x);
  const bool yOk = topCell ? (ay == b.y || ay == b.y + 1) : (ay == b.y - 1 || ay == b.y);
  return xOk && yOk;
}

void gCoordsClear(tTilePos& position) { gCoordsSet(position, -1, -1, -1); }

void gCoordsSet(tTilePos& position, int32_t x, int32_t y, int32_t z) {
  position.x = x;
  position.y = y;
  position.z = z;
}

void gCoordsCopy(tTilePos& to, const tTilePos& from) { gCoordsSet(to, from.x, from.y, from.z); }

// gCoordsCopy leaves fIndex alone, so a position can still differ here from the one its
// coordinates came from.
bool gCoordsEqual(const tTilePos& a, const tTilePos& b) {
  return a.fIndex == b.fIndex && a.x == b.x && a.y == b.y && a.z == b.z;
}
