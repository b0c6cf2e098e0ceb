/*
 * Keeps the tiles of a game and deals them out. fAllTiles owns the tiles, each at the index given
 * by its serial, while fLive and fDead only point to those not yet drawn, and fKindCounts tallies
 * these two lists together. After mCreateTiles has made the set, mReset or mShuffle returns it to
 * the live wall, mBuildDeadWall may move tiles from its back to the dead wall, and the draw
 * methods then take tiles out. mWrite and mRead store and restore all of this.
 */
#include "mahjong/engine/tWall.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/tRandom.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tVarCoding.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tMJHooks.h"

namespace {

// These are sizes reserved in advance, not limits.
constexpr size_t kTileCapacity = 164;
constexpr size_t kDeadCapacity = 20;

void gSetStacking(tMJLogicTile* tile, int32_t value) {
  if (tile->fSprite != nullptr) tile->fSprite->mSetStacking(value);
}

}  // namespace

// The result lies between 3001 and 52150 in steps of 3: the mask leaves at most 16383, and 16383 *
// 3 + 3001 is 52150. A seed of 0 gives 3001 and a seed of 1 gives 28258. The unsigned product
// wraps, which is well defined.
uint32_t gWallReseed(uint32_t seed) { return (((seed * 1103515245u + 12345u) >> 17) & 0x3FFFu) * 3u + 3001u; }

tWall::tWall(tGame* game) : fGame(game) {
  fAllTiles.reserve(kTileCapacity);
  fLive.reserve(kTileCapacity);
  fDead.reserve(kDeadCapacity);
  fKindCounts.mCompact();
}

// The delegated constructor has finished by the time of the throw, so the destructor still runs
// and frees any tiles.
tWall::tWall(tGame* game, tVarReader& saved) : tWall(game) {
  if (!mRead(saved)) throw tDataError("a saved wall is damaged");
}

tWall::~tWall() { mDeleteTiles(); }

// The lists of pointers are emptied before the tiles are freed. Pointers kept elsewhere, in a hand
// for instance, are invalid afterwards.
void tWall::mDeleteTiles() {
  fLive.clear();
  fDead.clear();
  fKindCounts.mClear();
  for (tMJLogicTile* tile : fAllTiles) delete tile;
  fAllTiles.clear();
}

void tWall::mCreateTiles() {
  const bool jokers = fGame != nullptr && fGame->mUsesJokers();
  const bool bonus = fGame != nullptr && fGame->mUsesBonusTiles();
  mCreateTiles(jokers, bonus);
}

// The order of creation fixes the serials: copy 1 of kind 2 is tile 2 * 4 + 1 = 9. mRead builds
// the set again and compares serials and kinds, so a change of order makes saved walls unreadable.
void tWall::mCreateTiles(bool jokers, bool bonusTiles) {
  mDeleteTiles();
  for (int32_t kind = 0; kind <= kMJRed; ++kind)
    for (int32_t copy = 0; copy < 4; ++copy) fAllTiles.push_back(new tMJLogicTile(kind, fGame));
  if (jokers)
    for (int32_t i = 0; i < 8; ++i) fAllTiles.push_back(new tMJLogicTile(kMJJoker, fGame));
  if (bonusTiles)
    for (int32_t kind = kMJFirstFlower; kind <= kMJLastBonus; ++kind)
      fAllTiles.push_back(new tMJLogicTile(kind, fGame));
  for (size_t serial = 0; serial < fAllTiles.size(); ++serial)
    fAllTiles[serial]->fSerial = static_cast<uint32_t>(serial);
  fBaseTiles = fAllTiles.size();
}

// The tile enters neither wall list nor the kind counts. Lying beyond fBaseTiles, it is deleted by
// the next mReset.
tMJLogicTile* tWall::mAddExtraTile(int32_t kind) {
  auto* tile = new tMJLogicTile(kind, fGame);
  tile->fSerial = static_cast<uint32_t>(fAllTiles.size());
  tile->mSetState(tMJLogicTile::kDrawn);
  fAllTiles.push_back(tile);
  return tile;
}

// Puts each tile back in the live wall in serial order, so no hand may still hold one.
void tWall::mReset() {
  // An extra winning tile lives for its hand only.
  while (fAllTiles.size() > fBaseTiles && fBaseTiles > 0) {
    delete fAllTiles.back();
    fAllTiles.pop_back();
  }
  fLive.clear();
  fDead.clear();
  fKindCounts.mClear();
  if (fGame != nullptr) fGame->mSetDiscard(nullptr);
  for (tMJLogicTile* tile : fAllTiles) {
    tile->mReset();
    fLive.push_back(tile);
    fKindCounts.mAdd(tile->mGetKind(), 1);
  }
  // The seed is reworked on each reset, before mShuffle draws from it.
  uint32_t& seed = mRandomState();
  seed = gWallReseed(seed);
}

void tWall::mShuffle() {
  mReset();
  const auto n = static_cast<int32_t>(fLive.size());
  // Each pass swaps every position with one drawn from the whole wall. On an empty wall the inner
  // loop does not run, so no number is asked for with a modulus of 0.
  for (int32_t pass = 0; pass < 3; ++pass) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = gRandomModulo(mRandomState(), n);
      if (i != j) std::swap(fLive[static_cast<size_t>(i)], fLive[static_cast<size_t>(j)]);
    }
  }
}

// Refuses an unknown serial or a tile that is already in either wall, so that no tile can be drawn
// twice.
bool tWall::mAppendTile(uint32_t serial) {
  tMJLogicTile* tile = mGetTile(serial);
  if (tile == nullptr || std::find(fLive.begin(), fLive.end(), tile) != fLive.end() ||
      std::find(fDead.begin(), fDead.end(), tile) != fDead.end())
    return false;
  fLive.push_back(tile);
  fKindCounts.mAdd(tile->mGetKind(), 1);
  tile->mReset();
  return true;
}

// Shared end of mDrawFront and mDrawKind, which have already removed the tile from fLive. During
// the deal the tile is not revealed.
void tWall::mTakeOut(tMJLogicTile* tile) {
  fKindCounts.mRemove(tile->mGetKind(), 1);
  tile->mSetState(tMJLogicTile::kDrawn);
  if (fGame == nullptr || fGame->mGetState() != tGame::kDealing) tile->mReveal();
  if (fGame != nullptr) {
    // Remembered because mSetDiscard clears the field, and the old discard's sprite has to be
    // updated after it has stopped being the current one.
    tMJLogicTile* previous = fGame->fCurrentDiscard;
    fGame->mSetDiscard(nullptr);
    if (previous != nullptr && previous->fSprite != nullptr) previous->fSprite->mUpdateFromLogicTile();
  }
}

tMJLogicTile* tWall::mDrawFront() {
  if (fLive.empty()) return nullptr;
  tMJLogicTile* tile = fLive.front();
  fLive.erase(fLive.begin());
  mTakeOut(tile);
  return tile;
}

tMJLogicTile* tWall::mDrawKind(int32_t kind) {
  const auto at = std::find_if(fLive.begin(), fLive.end(), [kind](const tMJLogicTile* t) { return t->fKind == kind; });
  if (at == fLive.end()) return nullptr;
  tMJLogicTile* tile = *at;
  fLive.erase(at);
  mTakeOut(tile);
  return tile;
}

tMJLogicTile* tWall::mDrawReplacement() {
  // Outside the Japanese game a replacement comes from the back of the live wall. In either case
  // mTakeOut is not used, so the current discard stays and the tile is not revealed here.
  if (mRuleSet() != kMJJapanese) {
    if (fLive.empty()) return nullptr;
    tMJLogicTile* tile = fLive.back();
    fLive.pop_back();
    fKindCounts.mRemove(tile->mGetKind(), 1);
    tile->mSetState(tMJLogicTile::kReplacement);
    gSetStacking(tile, 0);
    return tile;
  }
  if (fDead.empty()) return nullptr;
  tMJLogicTile* tile = fDead.front();
  fDead.erase(fDead.begin());
  fKindCounts.mRemove(tile->mGetKind(), 1);
  tile->mSetState(tMJLogicTile::kReplacement);
  gSetStacking(tile, 0);
  if (fGame->mUsesKanDora()) {
    const int32_t n = mGetDeadWallCount();
    tMJLogicTile* revealed = nullptr;
    // Counting from the end keeps the indicators in place while tiles leave the front: with 14
    // tiles these are indices 6, 8, 10 and 12, and after one draw the same tiles are at 5, 7, 9
    // and 11. The first one still face down is turned.
    for (const int32_t at : {n - 8, n - 6, n - 4, n - 2}) {
      tMJLogicTile* indicator = mGetDeadWallTile(at);
      if (indicator != nullptr && !indicator->fFaceUp) {
        revealed = indicator;
        break;
      }
    }
    // With all of them face up, the one at n - 2 is used again and the kind after it is counted
    // once more.
    if (revealed == nullptr) revealed = mGetDeadWallTile(n - 2);
    if (revealed != nullptr) {
      revealed->mReveal();
      mCountKanDora(revealed->mGetNextKind());
    }
  }
  mRedisplayDeadWall();
  return tile;
}

bool tWall::mHasKind(int32_t kind) const {
  return std::any_of(fLive.begin(), fLive.end(), [kind](const tMJLogicTile* t) { return t->fKind == kind; });
}

int32_t tWall::mRuleSet() const { return fGame != nullptr ? fGame->mGetRuleSet() : 0; }

uint32_t& tWall::mRandomState() const { return fGame != nullptr ? fGame->mRandomState() : gRandomSeed; }

int32_t tWall::mGetTilesLeft() const {
  const auto live = static_cast<int32_t>(fLive.size());
  return mRuleSet() == kMJJapanese ? live + mGetDeadWallCount() : live;
}

bool tWall::mIsExhausted() const {
  const int32_t ruleSet = mRuleSet();
  // The Japanese count includes the dead wall. With 14 tiles there, the wall is exhausted when the
  // live part is empty. After one replacement leaves 13, it is exhausted with one live tile
  // remaining. The Chinese game stops with 14 live tiles undrawn, the others at none.
  return mGetTilesLeft() < (ruleSet == kMJChinese || ruleSet == kMJJapanese ? 15 : 1);
}

// Takes tiles from the back of the live wall and stops early if it runs out. fKindCounts does not
// change, because it covers both walls.
void tWall::mBuildDeadWall(int32_t n) {
  fDead.clear();
  for (int32_t i = 0; i < n && !fLive.empty(); ++i) {
    tMJLogicTile* tile = fLive.back();
    fLive.pop_back();
    tile->mSetState(tMJLogicTile::kInDeadWall);
    fDead.push_back(tile);
    // Even indices are the upper tiles of the stacks, and the tile below each one follows it in
    // fDead.
    if (i % 2 == 0) gSetStacking(tile, 2000);
  }
  if (tMJLogicTile* indicator = mGetDoraIndicator()) {
    indicator->mReveal();
    mCountDora(indicator->mGetNextKind());
  }
}

// An index out of range gives null, which lets callers pass n - 8 for a short wall.
tMJLogicTile* tWall::mGetDeadWallTile(int32_t i) const {
  return i >= 0 && i < mGetDeadWallCount() ? fDead[static_cast<size_t>(i)] : nullptr;
}

// Raises the chosen counter on every tile of the kind, wherever it is. Two indicators pointing to
// the same kind therefore add up to 2.
void tWall::mCountKind(int32_t kind, int32_t tMJLogicTile::*field) {
  for (tMJLogicTile* tile : fAllTiles)
    if (tile->fKind == kind) ++(tile->*field);
}

void tWall::mRedisplayDeadWall() const {
  if (fGame != nullptr && fGame->fTable != nullptr) fGame->fTable->mDisplayDeadWall();
}

void tWall::mCountDora(int32_t kind) {
  mCountKind(kind, &tMJLogicTile::fDoraCount);
  mRedisplayDeadWall();
}

void tWall::mCountKanDora(int32_t kind) {
  mCountKind(kind, &tMJLogicTile::fKanDoraCount);
  mRedisplayDeadWall();
}

void tWall::mCountUraDora() {
  const int32_t n = mGetDeadWallCount();
  if (const tMJLogicTile* ura = mGetUraDoraIndicator()) mCountKind(ura->mGetNextKind(), &tMJLogicTile::fUraDoraCount);
  for (const int32_t at : {n - 2, n - 4, n - 6, n - 8}) {
    const tMJLogicTile* upper = mGetDeadWallTile(at);
    const tMJLogicTile* below = mGetDeadWallTile(at + 1);
    // Only stacks whose upper tile has been turned count, each through the tile beneath it.
    if (upper != nullptr && upper->fFaceUp && below != nullptr)
      mCountKind(below->mGetNextKind(), &tMJLogicTile::fKanUraDoraCount);
  }
  mRedisplayDeadWall();
}

// Matches the first four letters exactly, then reads a letter or a rank. For example, "bams7"
// gives kMJFirstBamboo + 6, and anything unrecognised gives kMJNoKind.
int32_t tWall::mParseTileName(const tString& name) {
  const int32_t length = name.mGetLength();
  if (length < 4) return kMJNoKind;
  const tString key = name.mSubString(0, 4);
  if (key == "joke") return kMJJoker;
  if (length < 5) return kMJNoKind;
  const char16_t fifth = name[4];
  if (key == "wind" || key == "drag") {
    const char* letters = key == "wind" ? "eswn" : "wgr";
    const int32_t first = key == "wind" ? kMJEast : kMJWhite;
    for (int32_t i = 0; letters[i] != 0; ++i)
      if (fifth == static_cast<char16_t>(letters[i])) return first + i;
    return kMJNoKind;
  }
  // The rank: decimal digits to the end of the name, 1-9 (1-4 for flowers and seasons).
  int32_t rank = 0;
  for (int32_t i = 4; i < length; ++i) {
    // Testing rank before it grows keeps it from overflowing on long names: "krak123" stops at the
    // 3, when rank is already 12.
    if (name[i] < u'0' || name[i] > u'9' || rank > 9) return kMJNoKind;
    rank = rank * 10 + (name[i] - u'0');
  }
  const struct {
    const char* fKey;
    int32_t fFirst;
    int32_t fRanks;
  } suits[] = {{"krak", 0, 9},
               {"bams", kMJFirstBamboo, 9},
               {"dots", kMJFirstDot, 9},
               {"flow", kMJFirstFlower, 4},
               {"seas", kMJFirstSeason, 4}};
  for (const auto& suit : suits)
    if (key == suit.fKey) return rank >= 1 && rank <= suit.fRanks ? suit.fFirst + rank - 1 : kMJNoKind;
  return kMJNoKind;
}

// mRead takes the fields in this same order, so the two must change together.
size_t tWall::mWrite(std::vector<uint8_t>& out) const {
  tVarWriter writer(out);
  writer.mSigned(fOrderReceived);
  writer.mSigned(mGetTileCount());
  for (const tMJLogicTile* tile : fAllTiles) tile->mWrite(out);
  for (const auto* list : {&fLive, &fDead}) {
    writer.mSigned(static_cast<int32_t>(list->size()));
    for (const tMJLogicTile* tile : *list) writer.mUnsigned(tile->fSerial);
  }
  fKindCounts.mWrite(out);
  return writer.mWritten();
}

bool tWall::mRead(tVarReader& in) {
  uint8_t orderReceived = 0;
  int32_t count = 0;
  if (!in.mFlag(orderReceived) || !in.mSignedIn(count, 0, kMJMaxTiles)) return false;
  // Decoded into a scratch wall, which takes this wall's place only when everything checks.
  tWall read(fGame);
  // A count of 0 stands for a wall whose tiles were never created.
  if (count > 0) read.mCreateTiles();
  // A Japanese double win's extra winning tile follows the tile set.
  const bool extra = count == read.mGetTileCount() + 1 && mRuleSet() == kMJJapanese;
  if (count != read.mGetTileCount() && !extra) return in.mFail();
  for (tMJLogicTile* tile : read.fAllTiles) {
    // Decoded into a temporary so that the serial and kind can be compared before the real tile is
    // overwritten.
    tMJLogicTile stored(tile->fKind, fGame);
    if (!stored.mRead(in, static_cast<uint32_t>(count))) return false;
    if (stored.fSerial != tile->fSerial || stored.fKind != tile->fKind) return in.mFail();
    *tile = stored;
  }
  if (extra) {
    tMJLogicTile stored(kMJNoKind, fGame);
    if (!stored.mRead(in, static_cast<uint32_t>(count))) return false;
    if (stored.fSerial != static_cast<uint32_t>(count - 1) ||
        (!gIsSuitKind(stored.fKind) && !gIsHonourKind(stored.fKind)))
      return in.mFail();
    read.fAllTiles.push_back(new tMJLogicTile(stored));
  }
  std::vector<uint8_t> placed(static_cast<size_t>(count), 0);
  for (auto* list : {&read.fLive, &read.fDead}) {
    int32_t size = 0;
    if (!in.mSignedIn(size, 0, count)) return false;
    for (int32_t i = 0; i < size; ++i) {
      uint32_t serial = 0;
      if (!in.mUnsignedBelow(serial, static_cast<uint32_t>(count))) return false;
      // One table serves both lists, so a serial repeated within a wall or across the two is
      // refused.
      if (placed[serial]++ != 0) return in.mFail();
      list->push_back(read.fAllTiles[serial]);
    }
  }
  tMJTileCounts counts;
  if (!counts.mRead(in)) return false;
  tMJTileCounts expected;
  expected.mCompact();
  for (const auto* list : {&read.fLive, &read.fDead})
    for (const tMJLogicTile* tile : *list) expected.mAdd(tile->mGetKind(), 1);
  // Every counter, the unused ones included, must be what the walls hold.
  if (counts.mIsSparse() || !(counts == expected)) return in.mFail();
  read.fKindCounts = counts;
  read.fOrderReceived = orderReceived;
  // The old tiles pass to the scratch wall and are freed with it on return, so pointers to them
  // must not be used afterwards.
  std::swap(fAllTiles, read.fAllTiles);
  // The extra tile stays outside the base count so that the next mReset removes it.
  fBaseTiles = extra ? fAllTiles.size() - 1 : fAllTiles.size();
  std::swap(fLive, read.fLive);
  std::swap(fDead, read.fDead);
  std::swap(fKindCounts, read.fKindCounts);
  fOrderReceived = read.fOrderReceived;
  return true;
}
