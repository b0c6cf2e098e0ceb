// The card database's definition records: tile groups, melds, card hands, cards and conditions.
//
// Each record keeps its own index (kCardNoRecord while it is not stored). The loader bounds every
// list (kMax... below) and ignores what is beyond; tags hold at most 31 characters. Equality
// follows the reuse rules of the database: tile groups with a relation, and melds carrying hand
// relations, never equal another record. Plain values, owned by tMJCardDB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/engine/tMJTileList.h"

inline constexpr uint32_t kCardNoRecord = 0x0FFFFFFF;

// Value and suit masks of the tile kinds 0..48, and the relation helpers of the kinds.
uint32_t gTileValueMask(int32_t kind);
uint32_t gTileSuitMask(int32_t kind);
int32_t gTileTypePlus(int32_t kind, int32_t n);   // 45 when it leaves the suit
int32_t gTileTypeMinus(int32_t kind, int32_t n);  // 45 when it leaves the suit

enum eCardCondition : int32_t {
  kCondNone = 0,
  kCondMeldTotallyConcealed = 1,
  kCondMeldConcealed,
  kCondMeldExposed,
  kCondMeldJokersAllowed,
  kCondMeldNoJokers,
  kCondMeldDraw,
  kCondHandTotallyConcealed,
  kCondHandConcealed,
  kCondHandExposed,
  kCondHandClean,
  kCondHandPure,
  kCondHandNotCleanOrPure,
  kCondHandJokersAllowed,
  kCondHandNoJokers,
};

enum eCardKind : int32_t { kCardKindHand = 0, kCardKindMeld = 1, kCardKindCard = 2 };

struct tMJCardTag {
  static constexpr size_t kMax = 31;
  std::string fText;
  void mSet(const char* text);  // cut at 31 characters
};

struct tMJTileGroup {
  uint32_t fTileMask = 0;
  uint32_t fSuitMask = 0;
  uint32_t fTileRelation = 0;
  uint32_t fSuitRelation = 0;
  std::vector<int32_t> fCandidates;  // the admitted kinds, built on first use
  bool fBuilt = false;
  uint32_t fIndex = kCardNoRecord;

  void mReset() { *this = tMJTileGroup(); }
  bool operator==(const tMJTileGroup& other) const;
  const std::vector<int32_t>& mBuildCandidates();
  // Whether kind c may follow the tiles chosen so far (one group of list) under the relations.
  bool mCheckTileRelation(int32_t c, const tMJTileList& list) const;
  bool mCheckSuitRelation(int32_t c, const tMJTileList& list) const;
};

class tMJCardDB;

struct tMJMeld {
  static constexpr size_t kMaxGroups = 14;
  static constexpr size_t kMaxConditions = 12;
  std::u16string fName;
  bool fHasName = false;
  tMJCardTag fTag;
  std::vector<uint32_t> fGroups;
  int32_t fScore = 0;
  int32_t fDouble = 0;
  std::vector<uint32_t> fConditions;
  bool fHandRelations = false;
  std::vector<tMJTileList> fLists;  // the concrete tile lists, built on first use
  bool fExpanded = false;
  uint32_t fHandSuitRelation = 0;
  uint32_t fHandTileRelation = 0;
  uint32_t fIndex = kCardNoRecord;

  bool operator==(const tMJMeld& other) const;
  bool mMayBeExposed(const tMJCardDB& db) const;
  bool mAllowsJokers(const tMJCardDB& db) const;
  int32_t mSuitSlot() const;  // 1, 2, 3 for a suit-slot hand relation, else 0
  void mApplyHandTileRelation(uint32_t code, tMJCardDB& db);
  void mApplyHandSuitRelation(uint32_t code, tMJCardDB& db);
  const std::vector<tMJTileList>& mExpand(tMJCardDB& db);
  void mClear() { *this = tMJMeld(); }
};

struct tMJCardHandRecord {
  static constexpr size_t kMaxGroups = 14;
  static constexpr size_t kMaxMelds = 50;
  static constexpr size_t kMaxConditions = 12;
  std::u16string fName;
  bool fHasName = false;
  tMJCardTag fTag;
  std::vector<uint8_t> fGroupSizes;  // alternatives per group
  std::vector<uint32_t> fMelds;      // the alternatives of all groups, one group after another
  int32_t fScore = 0;
  int32_t fDouble = 0;
  std::vector<uint32_t> fConditions;
  uint32_t fIndex = kCardNoRecord;

  bool operator==(const tMJCardHandRecord& other) const;
  int32_t mFirstMeldOfGroup(int32_t g) const;  // position in fMelds of group g's first alternative
  bool mMayBeExposed(const tMJCardDB& db) const;
  bool mAllowsJokers(const tMJCardDB& db) const;
  void mClear() { *this = tMJCardHandRecord(); }
};

struct tMJCard {
  static constexpr size_t kMaxConditions = 32;
  std::u16string fName;
  bool fHasName = false;
  tMJCardTag fTag;
  std::vector<uint32_t> fHands;
  std::vector<uint32_t> fConditions;
  uint32_t fIndex = kCardNoRecord;

  void mAddHand(uint32_t hand) { fHands.push_back(hand); }
  bool operator==(const tMJCard& other) const;
  void mClear() { *this = tMJCard(); }
};

struct tMJCondition {
  int32_t fCode = kCondNone;
  std::u16string fName;
  bool fHasName = false;
  tMJCardTag fTag;
  int32_t fScore = 0;
  int32_t fDouble = 0;
  uint32_t fTileMask = 0;
  uint32_t fSuitMask = 0;
  int32_t fKind = kCardKindHand;
  uint32_t fIndex = kCardNoRecord;

  bool operator==(const tMJCondition& other) const;
  int32_t mComputeCode();
  // Whether a condition of this code overrides one of code.
  bool mSupersedes(int32_t code) const;
  bool mSupersedesCondition(const tMJCondition& other) const;  // same kind too
};
