// The card editor's own model of one card hand: groups of like tiles (a type such as "any
// number", "the same as the group before" or "red dragon", a suit relation and a size), with the
// rules that say what a group shows, when a hand is complete (14 tiles) and when it stays inside
// the count limits of one kind of tile (12 tiles, 4 tiles in singles and pairs). The editor
// (tMJCardEditorCard) edits hands; the card file and page writers read them. Independent of the
// rules engine's card database. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class tMJCardEditorHand;

// Group type codes; the numbers 8..16 are One..Nine.
enum eCardGroupType : int32_t {
  kGroupAnyNumber = 0,
  kGroupSame = 1,
  kGroupPlusOne = 2,
  kGroupEven = 3,
  kGroupOdd = 4,
  kGroupSuitDragon = 5,
  kGroupAnyWind = 6,
  kGroupFlowers = 7,
  kGroupOne = 8,
  kGroupNine = 16,
  kGroupNorth = 17,
  kGroupRedDragon = 21,
  kGroupGreenDragon = 22,
  kGroupWhiteDragon = 23,
  kGroupJoker = 24,
  kGroupAnyTile = 25,
  kGroupTypeCount = 26
};
// Suit relations: 0..2 the hand's suits 1..3, 3 any suit, 4 no suit.
inline constexpr int32_t kSuitAny = 3;
inline constexpr int32_t kSuitNone = 4;
inline constexpr int32_t kSuitCount = 5;
inline constexpr int32_t kHandTiles = 14;
inline constexpr int32_t kMaxGroupSize = 5;
inline constexpr int32_t kNoKind = 45;
inline constexpr int32_t kFreshScore = 25;

// The meld-tag name of a group type ("ANum", "Even", ... "ATil"); "ANum" for Same and Plus 1.
const char* gCardGroupTypeTag(int32_t type);

struct tMJCardEditorGroup {
  int32_t fType = kGroupAnyNumber;
  int32_t fSuit = 0;
  int32_t fSize = 1;
  uint8_t fJokerFlag = 1;      // the meld tag's "J" (no jokers in a single or pair)
  uint8_t fConcealedFlag = 1;  // the meld tag's "C"
  int32_t fAnyKind = 0;        // the kind an any-tile group shows
};

class tMJCardEditorHand {
 public:
  tMJCardEditorHand() = default;
  // Copies name, score, conditions, groups (each a new one with its shown any-tile kind drawn
  // anew) and tag; the closeness stays.
  tMJCardEditorHand(const tMJCardEditorHand& other) { *this = other; }
  tMJCardEditorHand& operator=(const tMJCardEditorHand& other);

  // A new group with the defaults (its any-tile kind from the shared generator).
  static tMJCardEditorGroup mNewGroup();

  int32_t mGroupCount() const { return int32_t(fGroups.size()); }
  int32_t mTotalTiles() const;
  // Follows Same groups back to the first that is not one: no suit for winds, flowers, the
  // single honours, the joker and any tile (never for Plus 1 or the suit's dragon).
  bool mIsSuitless(int32_t i) const;
  // The tile kind group i shows, in the suit index `suit` (5: the group's own suit relation).
  int32_t mShownKind(int32_t i, int32_t suit = 5) const;
  // The Plus-1 repair of group i: a Plus 1 after something that is not a number 1..8 is Any Number.
  void mResolve(int32_t i);
  // Repairs every group, then: 14 tiles.
  bool mIsComplete();
  // Complete and inside the count limits.
  bool mIsValid();
  // A fresh hand: score 25 and one Any Number single in suit 1.
  bool mIsEmpty() const;
  // At least two groups besides i are Any Number, Even or Odd in suit 1 or 2.
  bool mHasTwoPlainGroupsBesides(int32_t i) const;
  // The count limits alone (the walk over same-kind groups).
  bool mWithinCountLimits() const;

  std::vector<tMJCardEditorGroup> fGroups;
  std::u16string fName = u"New Hand";
  int32_t fScore = kFreshScore;
  std::string fTag;  // at most 35 characters
  double fCloseness = 0.0;
  uint8_t fNoJokers = 0;
  uint8_t fConcealedHand = 0;
};

// Whether kind is a number 1..8 of a suit (one more stays inside the suit).
bool gIsNumberOneToEight(int32_t kind);
