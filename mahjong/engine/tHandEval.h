// tHandEval: the hand planner of one seat under the Chinese and Japanese rules.
//
// It owns a fixed catalogue of 424 candidate melds over the 136 numbered tiles (the meld slots),
// enters the player's hand into them, lets each target-hand description (tHandDesc) search for
// the arrangements that need the fewest further tiles, ranks the descriptions and turns the best
// of them into a keep weight per concealed tile and a wanted weight per kind. The computer player
// reads the results once fPhase is kDone. Planning runs on the main thread in slices of 15 ms of
// the stage's clock (a clock that stands still, or fForce, lets a slice run to the end), so the
// results never depend on the machine's speed when the clock is a fake one. A description whose
// search the slice's deadline reaches stops there and goes on in the next slice, with the results
// it would have had in one go. The planner keeps
// its scratch marks by tile serial, so it writes nothing into the game's tile records.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "mahjong/engine/tMJTileKinds.h"
#include "mahjong/engine/tTileSet.h"

class tGame;
class tHand;
class tHandDesc;
class tMJLogicTile;
class tPlayer;

inline constexpr uint32_t kMeldSlotCount = 424;
inline constexpr uint32_t kFirstPungSlot = 204;
inline constexpr uint32_t kFirstChowSlot = 340;
inline constexpr int32_t kMaxHandDescs = 36;
inline constexpr int32_t kKeepRecords = 14;
inline constexpr double kPlannerSlice = 15000.0;  // microseconds

// One candidate meld: a pair (type 3), a pung (1) or a chow (0) of the catalogue.
struct tMeldSlot {
  enum eType : int32_t { kChow = 0, kPung = 1, kPair = 3, kNone = 5 };
  struct tPlace {
    tMJLogicTile* fTile = nullptr;
    int32_t fKey = kMJNoKind;  // the serial a pair or pung place takes, the kind a chow place takes
  };

  // No tile placed; the keys stay.
  void mEmpty();
  void mPlace(int32_t position, tMJLogicTile* tile);
  int32_t mShortfall() const { return fNeeded - fHeld; }
  // The slot as a meld of its placed tiles (its first fNeeded places).
  tMJPlannerGroup mGroup() const;

  int32_t fIndex = -1;
  int32_t fType = kNone;
  std::array<tPlace, 4> fTiles{};
  int32_t fKind = kMJNoKind;
  int32_t fHeld = 0;
  int32_t fNeeded = 0;
  uint8_t fInUse = 0;
  uint8_t fEmpty = 1;
  uint8_t fComplete = 0;
};

// One arrangement found by a description: the slot of each position (kMeldSlotCount open).
struct tHandConfiguration {
  std::array<uint32_t, 7> fSlots{kMeldSlotCount, kMeldSlotCount, kMeldSlotCount, kMeldSlotCount,
                                 kMeldSlotCount, kMeldSlotCount, kMeldSlotCount};
  int32_t fDescIndex = kMaxHandDescs;
  int32_t fNeed = 14;
  int32_t fOpenUsed = 10;
  double fValue = 0.0;
  const class tHandEval* fPlanner = nullptr;
};

class tHandEval {
 public:
  enum ePhase : int32_t { kMapHand = 0, kRank = 1, kEvaluate = 2, kDone = 3 };
  struct tKeepRecord {
    tMJLogicTile* fTile = nullptr;
    double fWeight = 0.0;
  };

  tHandEval();
  virtual ~tHandEval();
  tHandEval(const tHandEval&) = delete;
  tHandEval& operator=(const tHandEval&) = delete;

  // Binds the planner to its seat's player and makes its descriptions; the first planning is
  // forced (it completes in one step).
  virtual void mBindPlayer(tPlayer* player);
  // The 36 descriptions of the Japanese planner.
  virtual void mCreateDescs();

  // One slice of planning (the whole planning while fForce is set).
  void mStep();
  // The same, until the clock reaches the deadline (microseconds): planners share a frame's slice.
  void mStep(double deadline);
  // Plans to the end now, whatever the slice.
  void mFinish();
  void mRestart() { fPhase = kMapHand; }
  void mDeleteDescs();

  // The catalogue.
  static uint32_t mFindPairSlot(int32_t kind, uint32_t a, uint32_t b);
  static uint32_t mFindPungSlot(int32_t kind, uint32_t a, uint32_t b, uint32_t c);
  static uint32_t mFirstChowSlotOf(int32_t startKind) {
    return kFirstChowSlot + 4 * static_cast<uint32_t>(startKind / 9 * 7 + startKind % 9);
  }
  void mBuildMeldSlots();
  void mMapHandToSlots();

  // The scratch marks of the tiles, by serial.
  uint32_t mMark(const tMJLogicTile* tile) const;
  void mSetMark(const tMJLogicTile* tile, uint32_t mark);
  bool mIsSlotMarked(const tMeldSlot& slot) const;
  void mMarkSlot(const tMeldSlot& slot, uint32_t mark = 1);
  void mClearSlotMarks(const tMeldSlot& slot) { mMarkSlot(slot, 0); }
  void mClearAllMarks() { fMarks.fill(0); }

  tGame* mGame() const;
  tHand* mHand() const;
  double mClock() const;  // the stage's clock, microseconds
  int32_t mDescCount() const { return fDescCount; }
  // The ranked descriptions whose weights count: at most the first five, down to the threshold
  // of desirability and the need limit, never both Tanyao and Chanta.
  std::vector<tHandDesc*> mFollowedDescs() const;
  const tHandDesc* mBest() const { return fRanked.empty() ? nullptr : fRanked.front(); }

  int32_t fPhase = kMapHand;
  tPlayer* fPlayer = nullptr;
  std::array<tMeldSlot, kMeldSlotCount> fMeldSlots{};
  std::array<std::unique_ptr<tHandDesc>, kMaxHandDescs> fDescs;
  int32_t fOpenBudget = 1;
  int32_t fDescCursor = 0;
  std::array<tKeepRecord, kKeepRecords> fKeepWeights{};
  std::vector<tHandDesc*> fRanked;
  std::array<double, 34> fWantedWeights{};
  uint8_t fForce = 0;

 protected:
  // The descriptions made by the last mCreateDescs (the planner's own count of them).
  int32_t fDescCount = kMaxHandDescs;

 public:
  // Gives the description its index and planner and appends it (mCreateDescs).
  void mAddDesc(std::unique_ptr<tHandDesc> desc);

 private:
  void mRankAndWeigh();
  std::array<uint32_t, kMJMaxTiles> fMarks{};
};

// The Chinese planner: the same planning over its 12 descriptions.
class tChineseHandEval : public tHandEval {
 public:
  void mCreateDescs() override;
};
