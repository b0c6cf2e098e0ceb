/*
 * Positions, info boxes and group indices are edited here, and the layout rule is enforced on
 * them. A checked change first alters fPositions, then asks mValidate about the whole result and
 * puts the old entries back on refusal. Erasing shifts later entries, so the removing methods
 * renumber fIndex and rebuild the neighbour lists, which point into the same array. After
 * unchecked adds through mAddPosition or mAddGroupPosition, the caller must run mLinkNeighbours
 * before using those lists.
 */
#include "engine/foundation/tJ8EngineErr.h"
#include "game/board/tTileLayout.h"

#include "game/board/tTileObj.h"

namespace {

// Looks at the given coordinates alone: x from 0 to 29 and y from 0 to 15 pass, whatever the
// layer.
bool gOnGrid(int32_t x, int32_t y) {
  return x >= 0 && x < tTileLayout::kGridWidth && y >= 0 && y < tTileLayout::kGridHeight;
}

}  // namespace

tTileLayout::tTileLayout() { fPositions.reserve(kReservedPositions); }

tTilePos* tTileLayout::mFindPosition(int32_t x, int32_t y, int32_t z) {
  for (tTilePos& position : fPositions)
    if (position.x == x && position.y == y && position.z == z) return &position;
  return nullptr;
}

// Judges the count alone, not the arrangement: 28 and 32 pass, 24 is too few and 30 is not a
// multiple of four.
bool tTileLayout::mIsPlayable() const { return mNumPositions() >= 28 && mNumPositions() % 4 == 0; }

// The four cells are settled separately, so different positions one layer down may carry different
// cells, but one bare cell fails the whole. With needTile, a position below counts only while it
// holds a tile.
bool tTileLayout::mCellsSupported(int32_t x, int32_t y, int32_t z, bool needTile) const {
  for (int32_t cell = 0; cell < 4; ++cell) {
    bool supported = false;
    for (const tTilePos& below : fPositions) {
      if (below.z != z - 1 || (needTile && below.fTileObj == nullptr)) continue;
      if (gSupportsCell(x, y, below, cell)) {
        supported = true;
        break;
      }
    }
    if (!supported) return false;
  }
  return true;
}

bool tTileLayout::mValidate() const {
  // The answer stands while the places stay the same, compared in place.
  const size_t n = fPositions.size();
  // The key is the count followed by three coordinates per position, so two positions make seven
  // numbers. Even an empty layout needs one, so the initially empty key never matches and the
  // first call does the real check. Tiles are left out because mCheckValid ignores them.
  bool same = fValidatedCoords.size() == 3 * n + 1 && fValidatedCoords[0] == static_cast<int32_t>(n);
  for (size_t i = 0; same && i < n; ++i) {
    const tTilePos& position = fPositions[i];
    same = fValidatedCoords[3 * i + 1] == position.x && fValidatedCoords[3 * i + 2] == position.y &&
           fValidatedCoords[3 * i + 3] == position.z;
  }
  if (same) return fValidatedAnswer;
  fValidatedCoords.clear();
  fValidatedCoords.push_back(static_cast<int32_t>(n));
  for (const tTilePos& position : fPositions)
    fValidatedCoords.insert(fValidatedCoords.end(), {position.x, position.y, position.z});
  fValidatedAnswer = mCheckValid();
  return fValidatedAnswer;
}

// Compares every position with every other, which is why mValidate keeps the answer. Boxes are not
// consulted, and an empty layout is valid.
bool tTileLayout::mCheckValid() const {
  for (size_t a = 0; a < fPositions.size(); ++a) {
    const tTilePos& pos = fPositions[a];
    if (!gOnGrid(pos.x, pos.y)) return false;
    for (size_t b = 0; b < fPositions.size(); ++b) {
      const tTilePos& other = fPositions[b];
      if (a != b && gOverlaps(pos.x, pos.y, pos.z, other.x, other.y, other.z)) return false;
    }
    if (pos.z != 0 && !mCellsSupported(pos.x, pos.y, pos.z, false)) return false;
  }
  return true;
}

// A box blocks twelve places, four across and three down: one at (5, 2) tests x 5 to 8 and y 2 to
// 4. Both sides are compared on layer 0, so a box also blocks places above it.
bool tTileLayout::mConflictsWithBox(int32_t x, int32_t y, int32_t /*z*/) const {
  for (const tInfoBoxRecord& box : fBoxes)
    for (int32_t i = 0; i < 4; ++i)
      for (int32_t j = 0; j < 3; ++j)
        if (gOverlaps(x, y, 0, box.x + i, box.y + j, 0)) return true;
  return false;
}

// Support may come from positions without tiles. The limit on the number of positions is not
// tested here; the adding methods do that.
bool tTileLayout::mCanPlaceTile(int32_t x, int32_t y, int32_t z) const {
  if (!gOnGrid(x, y)) return false;
  for (const tTilePos& other : fPositions)
    if (gOverlaps(x, y, z, other.x, other.y, other.z)) return false;
  if (mConflictsWithBox(x, y, z)) return false;
  return z == 0 || mCellsSupported(x, y, z, false);
}

// All twelve places must be free ground, which also keeps boxes apart. On this grid x can be at
// most 26 and y at most 13.
bool tTileLayout::mBoxAllowed(int32_t x, int32_t y, int32_t z) const {
  if (z != 0) return false;
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 3; ++j)
      if (!mCanPlaceTile(x + i, y + j, 0)) return false;
  return true;
}

bool tTileLayout::mIsSupportedByTiles(const tTilePos& position) const {
  if (!gOnGrid(position.x, position.y)) return false;
  return position.z == 0 || mCellsSupported(position.x, position.y, position.z, true);
}

tInfoBoxRecord& tTileLayout::mFindBox(int32_t x, int32_t y, int32_t z) {
  for (tInfoBoxRecord& box : fBoxes)
    if (box.x == x && box.y == y && box.z == z) return box;
  J8_UNREACHABLE("Error, unable to find this info display box");
}

// Both the list index and the position number stored there are range checked, giving null when out
// of range; the group itself must be 0 to 4.
tTilePos* tTileLayout::mGroupPosition(int32_t group, int32_t i) {
  const std::vector<int32_t>& list = fGroups[group];
  if (i < 0 || i >= static_cast<int32_t>(list.size())) return nullptr;
  return mIndexedPosition(list[static_cast<size_t>(i)]);
}

// Compares coordinates rather than addresses, so a copy of a position is recognised too.
bool tTileLayout::mIsInGroup(int32_t group, const tTilePos& position) const {
  for (int32_t index : fGroups[group]) {
    if (index < 0 || index >= mNumPositions()) continue;
    if (gCoordsEqual(fPositions[static_cast<size_t>(index)], position)) return true;
  }
  return false;
}

tTilePos* tTileLayout::mIndexedPosition(int32_t index) {
  if (index < 0 || index >= mNumPositions()) return nullptr;
  return &fPositions[static_cast<size_t>(index)];
}

void tTileLayout::mClear() {
  fPositions.clear();
  // The orders' compact copies must be rebuilt. The validity answer needs no reset, since
  // mValidate compares the coordinates themselves.
  fPlacesStale = true;
  for (auto& group : fGroups) group.clear();
  fBoxes.clear();
  fMatchIndex = -1;
  fWallIndex = -1;
}

bool tTileLayout::mAddPosition(int32_t x, int32_t y, int32_t z, bool validate) {
  if (mNumPositions() >= kMaxPositions) return false;
  tTilePos position;
  position.fIndex = mNumPositions();
  gCoordsSet(position, x, y, z);
  fPositions.push_back(position);
  fPlacesStale = true;
  J8_ASSERT(gCoordsEqual(fPositions.back(), position), "Error!");
  if (!validate) return true;
  // The whole layout is judged, so a fault already present among the earlier positions refuses the
  // new one as well.
  bool ok = mValidate();
  if (ok) {
    mLinkNeighbours();
  } else {
    fPositions.pop_back();
  }
  mRenumberPositions();
  return ok;
}

// Adds without validation but links at once. The returned pointer goes into the array, so erasing
// an earlier entry makes it name a different position.
bool tTileLayout::mAddEditorPosition(int32_t x, int32_t y, int32_t z, tTilePos*& added) {
  added = nullptr;
  if (mNumPositions() >= kMaxPositions) return false;
  tTilePos position;
  position.fIndex = mNumPositions();
  gCoordsSet(position, x, y, z);
  fPositions.push_back(position);
  added = &fPositions.back();
  mLinkNeighbours();
  return true;
}

bool tTileLayout::mAddGroupPosition(int32_t group, int32_t x, int32_t y, int32_t z) {
  // Coordinates are narrowed to 16 bits first, so 65541 becomes 5.
  if (!mAddPosition(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), false)) return false;
  const int32_t index = mNumPositions() - 1;
  // Groups 0 to 4 have index lists. Match and wall hold one index each, so a later one replaces
  // the earlier. Another number still adds the position, in no group.
  if (group >= kHeart && group <= kSlayer) {
    fGroups[group].push_back(index);
  } else if (group == kMatch || group == kWall) {
    (group == kMatch ? fMatchIndex : fWallIndex) = index;
    fPositions.back().fRemoved = 1;
  }
  return true;
}

// Finds the position by coordinates. When there is none, the result is just the current layout's
// validity, so true does not prove that something was removed.
bool tTileLayout::mRemovePosition(const tTilePos& record) {
  bool ok;
  size_t found = fPositions.size();
  for (size_t i = 0; i < fPositions.size(); ++i)
    if (gCoordsEqual(fPositions[i], record)) {
      found = i;
      break;
    }
  if (found == fPositions.size()) {
    ok = mValidate();
  } else {
    tTilePos kept(fPositions[found]);
    fPositions.erase(fPositions.begin() + static_cast<std::ptrdiff_t>(found));
    ok = mValidate();
    if (!ok) {
      // The position returns at the end, not at its old place: refusing to remove number 2 of 0 to
      // 4 makes it number 4, and the old 3 and 4 become 2 and 3.
      fPositions.push_back(kept);
    } else if (kept.fTileObj != nullptr) {
      kept.fTileObj->fPos = nullptr;  // its place is gone for good
    }
  }
  mRenumberPositions();
  mLinkNeighbours();
  return ok;
}

bool tTileLayout::mDeleteMarked() {
  std::vector<tTilePos> kept;
  // The index advances only past unmarked entries, because an erase brings the next entry to the
  // same index.
  for (size_t i = 0; i < fPositions.size();) {
    if (fPositions[i].fEditMark == 0) {
      ++i;
      continue;
    }
    if (fPositions[i].fTileObj != nullptr) fPositions[i].fTileObj->fPos = nullptr;
    kept.push_back(fPositions[i]);
    fPositions.erase(fPositions.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Checked once after all marked positions are out, so a stack can go in one call although
  // removing its bottom first would be refused.
  const bool ok = mValidate();
  if (!ok) {
    for (const tTilePos& position : kept) fPositions.push_back(position);
  } else {
    for (tTilePos& position : kept)
      if (position.fTileObj != nullptr) position.fTileObj->fPos = nullptr;
    // Marked boxes go only when the positions' removal is accepted.
    std::erase_if(fBoxes, [](const tInfoBoxRecord& box) { return box.fFlag != 0; });
  }
  mRenumberPositions();
  mLinkNeighbours();
  return ok;
}

void tTileLayout::mMarkAll() {
  for (tTilePos& position : fPositions) position.fEditMark = 1;
  for (tInfoBoxRecord& box : fBoxes) box.fFlag = 1;
}

void tTileLayout::mClearMarks() {
  for (tTilePos& position : fPositions) position.fEditMark = 0;
  for (tInfoBoxRecord& box : fBoxes) box.fFlag = 0;
}

// An empty layout validates, so marking everything makes the deletion succeed.
bool tTileLayout::mClearAll() {
  mMarkAll();
  return mDeleteMarked();
}

void tTileLayout::mRenumberPositions() {
  for (size_t i = 0; i < fPositions.size(); ++i) fPositions[i].fIndex = static_cast<int32_t>(i);
}

void tTileLayout::mUnlinkTiles() {
  for (tTilePos& position : fPositions) position.fTileObj = nullptr;
}

void tTileLayout::mMarkAllRemoved() {
  for (tTilePos& position : fPositions) position.fRemoved = 1;
}

namespace {

// The six neighbour relations and the list each fills.
struct tRelation {
  // Called with (a, b); when true, b goes on a's list.
  bool (*fHolds)(const tTilePos&, const tTilePos&);
  tNeighbourList tTilePos::*fList;
};
constexpr tRelation kRelations[] = {
    {gIsLeftNeighbour, &tTilePos::fLeft},   {gIsRightNeighbour, &tTilePos::fRight}, {gCovers, &tTilePos::fCovering},
    {gIsUpperNeighbour, &tTilePos::fUpper}, {gIsLowerNeighbour, &tTilePos::fLower}, {gSupports, &tTilePos::fSupporting},
};

}  // namespace

void tTileLayout::mLinkNeighbours() {
  fPlacesStale = true;
  // Every list is emptied before any is filled, so relinking adds no entry twice.
  for (tTilePos& position : fPositions)
    for (const tRelation& relation : kRelations) (position.*relation.fList).fEntries.clear();
  // Ordered pairs are tried, so each direction of a relation is found on its own. A full board
  // takes 144 * 144 * 6 = 124416 tests.
  for (tTilePos& a : fPositions)
    for (tTilePos& b : fPositions)
      for (const tRelation& relation : kRelations)
        if (relation.fHolds(a, b)) tTilePos::mAddNeighbour(a.*relation.fList, &b);
}

// Counts with the same relations as the linking but reads only each list's capacity, so it can run
// before mLinkNeighbours.
bool tTileLayout::mNeighboursFit() const {
  for (const tTilePos& a : fPositions) {
    for (const tRelation& relation : kRelations) {
      uint32_t count = 0;
      for (const tTilePos& b : fPositions)
        if (relation.fHolds(a, b)) ++count;
      if (count > (a.*relation.fList).fMax) return false;
    }
  }
  return true;
}

bool tTileLayout::mAddBox(int32_t x, int32_t y, int32_t z) {
  tInfoBoxRecord* added = nullptr;
  return mAddBoxChecked(x, y, z, added);
}

bool tTileLayout::mAddBoxChecked(int32_t x, int32_t y, int32_t z, tInfoBoxRecord*& added) {
  added = nullptr;
  if (!mBoxAllowed(x, y, z)) return false;
  fBoxes.push_back(tInfoBoxRecord{x, y, z, 0});
  // Points into fBoxes, so a later add that makes the vector grow invalidates it.
  added = &fBoxes.back();
  return true;
}
