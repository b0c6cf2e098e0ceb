/*
 * Keeps the tile pointers of one meld in order, and reorders, marks, hides, counts and serialises
 * them. mAddTile sets the order and mSort rebuilds it by passing the tiles through mAddTile again,
 * while mReplaceTile, mSetTileAt and mRead write slots directly and sort nothing. The tile records
 * are shared, so hiding, revealing or marking a tile shows in other copies of the meld that point
 * at it. For a claimed tile, mMarkClaimedTile finds it by its fClaimer and mPlaceClaimedTile moves
 * it to a slot that depends on the seat distance.
 */
#include "mahjong/engine/tTileSet.h"

#include <climits>
#include <utility>

#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"

bool tMJTileRow::push_back(tMJLogicTile* tile) {
  if (fSize >= kCapacity) return false;
  fTiles[fSize++] = tile;
  return true;
}

// Closes the gap and keeps the order of the rest. The index must be below size(), as it is not
// checked here.
void tMJTileRow::erase(size_t i) {
  for (size_t j = i; j + 1 < fSize; ++j) fTiles[j] = fTiles[j + 1];
  --fSize;
}

tTileSet::tTileSet(const tMJPlannerGroup& group) : fKind(group.fMeldKind), fExposed(0) {
  for (int32_t i = 0; i < group.fCount && i < 5; ++i) {
    // A null entry is refused by mAddTile and leaves no gap. One tile with a claimer is enough to
    // make the whole meld exposed.
    tMJLogicTile* tile = group.fTiles[i];
    mAddTile(tile);
    if (tile != nullptr && tile->fClaimer != nullptr) fExposed = 1;
  }
}

bool tTileSet::mContainsAll(const tMJPlannerGroup& group) const {
  for (int32_t i = 0; i < group.fCount && i < 5; ++i)
    if (!mContains(group.fTiles[i])) return false;
  return true;
}

bool tTileSet::mAddTile(tMJLogicTile* tile) {
  // Tested before any reordering, so a refused tile leaves the row as it was.
  if (tile == nullptr || fTiles.size() >= tMJTileRow::kCapacity) return false;
  // The meld is of the game of the tile it takes.
  const bool american = tile->fGame != nullptr && tile->fGame->mGetRuleSet() == kMJAmerican;
  if (american) {
    // Undoes the closing natural tile of an earlier call, since the insertion below needs a sorted
    // row: 5, joker, 5 goes back to 5, 5, joker in one backward pass.
    for (int32_t i = mGetCount() - 2; i >= 0; --i)
      if (tMJLogicTile::mCompare(fTiles[i + 1], fTiles[i])) std::swap(fTiles[i], fTiles[i + 1]);
  }
  fTiles.push_back(tile);
  // Walks the new tile forward until the tile before it sorts ahead of it, so it lands in front of
  // tiles that compare equal.
  for (size_t j = fTiles.size() - 1; j > 0 && !tMJLogicTile::mCompare(fTiles[j - 1], tile); --j)
    std::swap(fTiles[j - 1], fTiles[j]);
  // A natural tile closes an American meld: 5, 5, joker is held as 5, joker, 5.
  if (american && fTiles.size() > 2 && fTiles.back()->fKind == kMJJoker && fTiles.front()->fKind != kMJJoker) {
    int32_t joker = 0;
    while (fTiles[joker]->fKind != kMJJoker) ++joker;
    // The last natural tile sits just before the first joker. With 5, 5, joker the first joker is
    // at 2, so the tile at 1 moves to 2. A row of jokers only has no such tile and is skipped
    // above.
    mMoveTile(joker - 1, mGetCount() - 1);
  }
  return true;
}

void tTileSet::mMoveTile(int32_t from, int32_t to) {
  for (; from < to; ++from) std::swap(fTiles[from], fTiles[from + 1]);
  for (; from > to; --from) std::swap(fTiles[from], fTiles[from - 1]);
}

void tTileSet::mSort() {
  // The copy is needed because clear() empties the row that mAddTile then refills.
  const tMJTileRow tiles = fTiles;
  fTiles.clear();
  for (tMJLogicTile* tile : tiles) mAddTile(tile);
}

void tTileSet::mRemoveTile(const tMJLogicTile* tile) {
  for (size_t i = 0; i < fTiles.size(); ++i) {
    if (fTiles[i] == tile) {
      fTiles.erase(i);
      return;
    }
  }
}

bool tTileSet::mReplaceTile(const tMJLogicTile* old, tMJLogicTile* replacement) {
  if (old == nullptr || replacement == nullptr) return false;
  for (tMJLogicTile*& tile : fTiles) {
    // Matches by serial, not by pointer as mContains does. The new tile takes the same slot,
    // unsorted, and goes to whoever held the old one.
    if (tile->fSerial != old->fSerial) continue;
    tile = replacement;
    replacement->fClaimer = nullptr;
    replacement->fOwner = old->mGetHolder();
    return true;
  }
  return false;
}

void tTileSet::mSetTileAt(int32_t index, tMJLogicTile* tile) {
  if (tile != nullptr && index >= 0 && index < mGetCount()) fTiles[static_cast<size_t>(index)] = tile;
}

bool tTileSet::mContains(const tMJLogicTile* tile) const {
  if (tile == nullptr) return false;
  for (const tMJLogicTile* held : fTiles)
    if (held == tile) return true;
  return false;
}

int32_t tTileSet::mIndexOf(const tMJLogicTile* tile) const {
  for (size_t i = 0; i < fTiles.size(); ++i)
    if (tile != nullptr && fTiles[i]->fSerial == tile->fSerial) return static_cast<int32_t>(i);
  return -1;
}

int32_t tTileSet::mCountJokers() const {
  int32_t n = 0;
  for (const tMJLogicTile* tile : fTiles) n += tile->fKind == kMJJoker;
  return n;
}

int32_t tTileSet::mCountResolvedJokers() const {
  int32_t n = 0;
  for (const tMJLogicTile* tile : fTiles) n += tile->fKind == kMJJoker && tile->fJokerKind != kMJNoKind;
  return n;
}

void tTileSet::mExpose() {
  fExposed = 1;
  for (tMJLogicTile* tile : fTiles) tile->mReveal();
}

const tGame* tTileSet::mGame() const { return fTiles.empty() ? nullptr : fTiles.front()->fGame; }

void tTileSet::mStampMove() {
  if (const tGame* game = mGame()) fMove = game->fMoveNumber;
}

void tTileSet::mHideSecondTile() {
  if (fTiles.size() > 1) fTiles[1]->mHide();
}

void tTileSet::mHideMiddleTiles() {
  if (fTiles.size() > 1) fTiles[1]->mHide();
  if (fTiles.size() > 2) fTiles[2]->mHide();
}

int32_t tTileSet::mMarkClaimedTile() {
  for (size_t i = 0; i < fTiles.size(); ++i) {
    // Stops at the first claimed tile; marks on tiles after it are left as they were.
    if (fTiles[i]->fClaimer != nullptr) {
      fTiles[i]->mSetClaimedMark(1);
      return static_cast<int32_t>(i);
    }
    fTiles[i]->mSetClaimedMark(0);
  }
  return -1;
}

void tTileSet::mPlaceClaimedTile() {
  if (fTiles.size() < 2) return;
  const int32_t claimed = mMarkClaimedTile();
  if (claimed < 0) return;
  // Another tile of the meld supplies the seat to measure the distance against.
  const tMJLogicTile* other = fTiles[claimed == 0 ? 1 : 0];
  const int32_t d = gSeatDistance(fTiles[static_cast<size_t>(claimed)]->fOwner, other->fOwner);
  const int32_t n = mGetCount();
  int32_t target = claimed;
  // Distance 1 puts the claimed tile last, 2 in the middle, others first. A kong uses slots 3, 2
  // and 0 instead.
  if ((fKind == kChow || fKind == kPung) && n >= 3) target = d == 1 ? 2 : d == 2 ? 1 : 0;
  if (fKind == kKong && n >= 4) target = d == 1 ? 3 : d == 2 ? 2 : 0;
  if (fKind == kPair || fKind == kQuint) target = 0;
  mMoveTile(claimed, target < n ? target : n - 1);
}

void tTileSet::mPlaceClaimedTileByOwner() {
  const int32_t n = mGetCount();
  const tGame* game = mGame();
  if ((n != 3 && n != 4) || game == nullptr || game->fSeatOrder.empty()) return;
  const tPlayer* dealer = game->fSeatOrder[0];
  for (int32_t i = 0; i < n; ++i) {
    tMJLogicTile* tile = fTiles[static_cast<size_t>(i)];
    // Looks only for the first seat's tile whose fDiscardedMove is 1.
    if (tile->fOwner != dealer || tile->fDiscardedMove != 1) continue;
    if (tile->fClaimer == nullptr) return;
    // Claimer seats 1, 2 and 3 give slots 0, 1 and 2; in a meld of four, slot 2 becomes 3.
    int32_t target = tile->fClaimer->mGetSeatIndex() - 1;
    if (n == 4 && target == 2) target = 3;
    if (target < 0) return;
    mMoveTile(i, target);
    tile->mSetClaimedMark(1);
    return;
  }
}

bool tTileSet::mIsEdgeOrMiddleWait(const tMJLogicTile* tile) const {
  if (!mContains(tile) || fKind != kChow || fTiles.size() != 3) return false;
  const int32_t r = tile->mGetSuitRank();
  int32_t lo = 0;
  int32_t hi = 0;
  for (const tMJLogicTile* held : fTiles) {
    lo += held->mGetSuitRank() < r;
    hi += held->mGetSuitRank() > r;
  }
  // In a run of ranks 0, 1, 2 the tile 2 has two lower tiles; in 6, 7, 8 the tile 6 has two
  // higher; in 3, 4, 5 the tile 4 has one on each side. Rank 2 in 2, 3, 4 matches none of these.
  return (r == 2 && lo == 2) || (r == 6 && hi == 2) || (lo == 1 && hi == 1);
}

size_t tTileSet::mWrite(std::vector<uint8_t>& out) const {
  tVarWriter writer(out);
  writer.mSigned(fMove);
  writer.mSigned(fKind);
  writer.mSigned(fExposed);
  writer.mSigned(mGetCount());
  for (const tMJLogicTile* tile : fTiles) writer.mUnsigned(tile->fSerial);
  return writer.mWritten();
}

bool tTileSet::mRead(tVarReader& in, const tWall& wall) {
  // Fills a local meld and copies it over only at the end, so failed input leaves this one
  // unchanged.
  tTileSet read;
  int32_t count = 0;
  in.mSignedIn(read.fMove, 0, INT32_MAX);
  in.mSignedIn(read.fKind, kChow, kNoMeld);
  in.mFlag(read.fExposed);
  in.mSignedIn(count, 0, tMJTileRow::kCapacity);
  for (int32_t i = 0; i < count && in.mOk(); ++i) {
    uint32_t serial = 0;
    if (!in.mUnsignedBelow(serial, static_cast<uint32_t>(wall.mGetTileCount()))) break;
    tMJLogicTile* tile = wall.mGetTile(serial);
    if (read.mContains(tile)) return in.mFail();
    // Appended as read, not through mAddTile, so the written order survives.
    read.fTiles.push_back(tile);
  }
  if (!in.mOk()) return false;
  *this = read;
  return true;
}
