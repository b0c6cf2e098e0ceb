// tWall: every tile record of a mah-jongg game, the live wall in drawing order, the Japanese dead
// wall with its dora indicators, and a count per kind of the tiles still in the wall.
//
// The wall owns the tile records (index in fAllTiles = serial). Invariants: every record is in
// the live wall, in the dead wall, or out of the wall (in a hand, a meld, the discards); the kind
// counts count exactly the live and dead walls. The host shuffles (or builds the test deal) at
// every hand and sends the order; the other machines rebuild it with mAppendTile. Dead-wall
// positions are counted from its end, so replacement draws from its front do not move them; an
// indicator outside the dead wall is none. Serial form: var-s order-received flag, var-s tile
// count, the tile records, the live and the dead wall as a var-s count and var-u serials, then the
// kind counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tMJTileCounts.h"

class tGame;
class tVarReader;

// The texts of the test-deal file "uchtdeal.txt": the texts filed under a tag, in file order.
class tMJTestDeals {
 public:
  virtual ~tMJTestDeals() = default;
  virtual int32_t mGetCount(const char* tag) = 0;
  virtual tString mGetText(const char* tag, int32_t i) = 0;
  // The next deal number, counting 1, 2, 3 ... over the life of this source.
  int32_t mNextDealNumber() { return ++fDealNumber; }

 private:
  int32_t fDealNumber = 0;
};

class tWall {
 public:
  static constexpr int32_t kDeadWallSize = 14;

  // The wall of the game (none: a wall alone, with no rule set and no table).
  explicit tWall(tGame* game = nullptr);
  // The wall of a saved game, read from its serial form; a form mRead refuses throws tDataError.
  tWall(tGame* game, tVarReader& saved);
  virtual ~tWall();
  tWall(const tWall&) = delete;
  tWall& operator=(const tWall&) = delete;

  void mDeleteTiles();
  // The tile set of the game's rule set and options (136 base tiles without a game).
  void mCreateTiles();
  void mCreateTiles(bool jokers, bool bonusTiles);
  void mReset();
  void mShuffle();
  // The test deal of "uchtdeal.txt", loaded once for the run; with the given source in tests.
  void mBuildRiggedDeal();
  void mBuildRiggedDeal(tMJTestDeals& deals);
  // "krak", "bams", "dots" + rank 1-9, "wind" + e s w n, "drag" + w g r, "flow" and "seas" +
  // 1-4, "joke"; anything else is 45.
  static int32_t mParseTileName(const tString& name);
  bool mAppendTile(uint32_t serial);
  // A tile record beyond the tile set (the Japanese double win's copy of the winning tile),
  // owned by the wall like every other; the next reset deletes it.
  tMJLogicTile* mAddExtraTile(int32_t kind);

  tMJLogicTile* mDrawFront();
  tMJLogicTile* mDrawKind(int32_t kind);
  tMJLogicTile* mDrawReplacement();
  bool mHasKind(int32_t kind) const;
  int32_t mGetTilesLeft() const;
  bool mIsExhausted() const;
  int32_t mGetTileCount() const { return static_cast<int32_t>(fAllTiles.size()); }
  tMJLogicTile* mGetTile(uint32_t serial) const { return serial < fAllTiles.size() ? fAllTiles[serial] : nullptr; }

  void mBuildDeadWall(int32_t n);
  int32_t mGetDeadWallCount() const { return static_cast<int32_t>(fDead.size()); }
  tMJLogicTile* mGetDeadWallTile(int32_t i) const;
  tMJLogicTile* mGetDoraIndicator() const { return mGetDeadWallTile(mGetDeadWallCount() - 10); }
  tMJLogicTile* mGetUraDoraIndicator() const { return mGetDeadWallTile(mGetDeadWallCount() - 9); }
  tMJLogicTile* mGetKanDoraIndicator() const { return mGetDeadWallTile(mGetDeadWallCount() - 8); }
  tMJLogicTile* mGetKanUraDoraIndicator() const { return mGetDeadWallTile(mGetDeadWallCount() - 7); }
  void mCountDora(int32_t kind);
  void mCountKanDora(int32_t kind);
  void mCountUraDora();

  size_t mWrite(std::vector<uint8_t>& out) const;
  // Reads a stored wall over this one (the tile set of the game's rule set is created when the
  // record holds tiles). Refused, with the wall unchanged: a tile count other than that tile
  // set's, a record whose serial or kind is not its position's, a serial out of range or placed
  // twice, kind counts that do not match the walls read.
  bool mRead(tVarReader& in);

  tGame* fGame;
  tMJTileCounts fKindCounts;
  std::vector<tMJLogicTile*> fAllTiles;
  std::vector<tMJLogicTile*> fLive;
  std::vector<tMJLogicTile*> fDead;
  uint8_t fOrderReceived = 0;
  size_t fBaseTiles = 0;  // the records of the tile set, before any extra tile

 private:
  int32_t mRuleSet() const;        // 0 without a game
  uint32_t& mRandomState() const;  // the game's, the shared one without a game
  void mTakeOut(tMJLogicTile* tile);
  void mCountKind(int32_t kind, int32_t tMJLogicTile::*field);
  void mRedisplayDeadWall() const;
};

// The shared generator's reseed at every reset of the wall: the next seed from the previous one.
uint32_t gWallReseed(uint32_t seed);
