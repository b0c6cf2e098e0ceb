/*
 * Works out what the groups of a hand show and whether the hand is complete and within the count
 * limits. Same and Plus 1 take their meaning from the group before, so the order of groups matters
 * and a change to one can alter those after it. The validity test first repairs such groups and
 * only then adds up tiles, so asking whether a hand is complete or valid may modify it.
 */
#include "mahjong/cardedit/tMJCardEditorHand.h"

#include "engine/foundation/tRandom.h"

namespace {

// Indexed by the group type codes, so the order must follow eCardGroupType. The card reader
// matches tags against the same strings, so changing one changes which files can be read.
constexpr const char* kTypeTags[kGroupTypeCount] = {
    "ANum", "ANum", "ANum", "Even", "Odd", "Drag", "Wind", "Flow", "One", "Two", "Thre", "Four", "Five",
    "Six",  "Sevn", "Eght", "Nine", "NW",  "EW",   "WW",   "SW",   "RD",  "GD",  "WD",   "J",    "ATil"};
// The kinds of the single honours 17..24.
constexpr int32_t kHonourKinds[8] = {30, 27, 29, 28, 33, 32, 31, 43};

constexpr int32_t kPlainLimit = 12;  // tiles of one kind in a hand
constexpr int32_t kPairLimit = 4;    // of them in singles and pairs

bool gIsPlainType(int32_t type) { return type == kGroupAnyNumber || type == kGroupEven || type == kGroupOdd; }

}  // namespace

const char* gCardGroupTypeTag(int32_t type) {
  return type >= 0 && type < kGroupTypeCount ? kTypeTags[type] : kTypeTags[0];
}

// Kinds run nine to a suit from 0, so the nines, 8, 17 and 26, are left out: nothing follows them.
bool gIsNumberOneToEight(int32_t kind) {
  return (kind >= 0 && kind <= 7) || (kind >= 9 && kind <= 16) || (kind >= 18 && kind <= 25);
}

tMJCardEditorGroup tMJCardEditorHand::mNewGroup() {
  tMJCardEditorGroup group;
  group.fAnyKind = gRandomModulo(34);
  return group;
}

tMJCardEditorHand& tMJCardEditorHand::operator=(const tMJCardEditorHand& other) {
  // Without this test, clearing the groups below would empty the source as well.
  if (this == &other) return *this;
  fName = other.fName;
  fScore = other.fScore;
  fNoJokers = other.fNoJokers;
  fConcealedHand = other.fConcealedHand;
  fGroups.clear();
  for (const tMJCardEditorGroup& g : other.fGroups) {
    tMJCardEditorGroup copy = mNewGroup();
    copy.fType = g.fType;
    copy.fSuit = g.fSuit;
    copy.fSize = g.fSize;
    copy.fJokerFlag = g.fJokerFlag;
    copy.fConcealedFlag = g.fConcealedFlag;
    fGroups.push_back(copy);
  }
  fTag = other.fTag;
  return *this;
}

int32_t tMJCardEditorHand::mTotalTiles() const {
  int32_t total = 0;
  for (const tMJCardEditorGroup& g : fGroups) total += g.fSize;
  return total;
}

bool tMJCardEditorHand::mIsSuitless(int32_t i) const {
  while (i > 0 && fGroups[size_t(i)].fType == kGroupSame) --i;
  if (i < 0 || i >= mGroupCount()) return false;
  const int32_t type = fGroups[size_t(i)].fType;
  return type == kGroupAnyWind || type == kGroupFlowers || (type >= kGroupNorth && type <= kGroupAnyTile);
}

// A number tile's kind is its number less one plus 9 times the suit. Relations are resolved by
// recursion towards the first group.
int32_t tMJCardEditorHand::mShownKind(int32_t i, int32_t suit) const {
  if (i < 0 || i >= mGroupCount()) return kNoKind;
  const tMJCardEditorGroup& g = fGroups[size_t(i)];
  if (suit == 5) suit = g.fSuit;
  // Any suit and no suit are shown as the first suit.
  const int32_t s = suit == 1 || suit == 2 ? suit : 0;
  const int32_t t = g.fType;
  // Passes this group's suit on, so the number is repeated in its own suit: a Three followed by
  // Same in suit index 1 shows 2 + 9 = 11.
  if (t == kGroupSame) return i > 0 ? mShownKind(i - 1, s) : 9 * s;
  // Asks for the previous kind in suit 0 to get the bare number, then adds its own suit: after a
  // Five (kind 4), Plus 1 in suit index 2 shows 5 + 18 = 23.
  if (t == kGroupPlusOne) return i > 0 ? (mShownKind(i - 1, 0) + 1) % 9 + 9 * s : 9 * s;
  if (t == kGroupAnyNumber || t == kGroupOdd) return 9 * s;
  if (t == kGroupEven) return 1 + 9 * s;
  if (t == kGroupSuitDragon) return s == 0 ? 33 : s == 1 ? 32 : 31;
  if (t == kGroupAnyWind) return 30;
  if (t == kGroupFlowers) return 34;
  if (t >= kGroupOne && t <= kGroupNine) return t - kGroupOne + 9 * s;
  if (t >= kGroupNorth && t <= kGroupJoker) return kHonourKinds[t - kGroupNorth];
  if (t == kGroupAnyTile) return g.fAnyKind;
  return kNoKind;
}

void tMJCardEditorHand::mResolve(int32_t i) {
  if (i < 0 || i >= mGroupCount()) return;
  tMJCardEditorGroup& g = fGroups[size_t(i)];
  // A leading Plus 1 has no group to count from: it is Any Number as well.
  if (g.fType == kGroupPlusOne && (i == 0 || !gIsNumberOneToEight(mShownKind(i - 1, 0)))) g.fType = kGroupAnyNumber;
}

bool tMJCardEditorHand::mIsComplete() {
  // Runs front to back because each repair affects the next group. In North, Plus 1, Plus 1 the
  // second group becomes Any Number, and the third can then count from it and stays.
  for (int32_t i = 0; i < mGroupCount(); ++i) mResolve(i);
  return mTotalTiles() == kHandTiles;
}

bool tMJCardEditorHand::mIsValid() { return mIsComplete() && mWithinCountLimits(); }

// Takes each group in turn and adds the later groups of the same resolved type and suit relation.
// Any Number groups of 5, 5 and 3 linked by Same in one suit make 13 and fail, as do three such
// pairs, with 6 tiles against the limit of 4.
bool tMJCardEditorHand::mWithinCountLimits() const {
  const int32_t count = mGroupCount();
  int32_t p = kGroupOne;  // the predecessor's type before the first group
  for (int32_t i = 0; i + 1 < count; ++i) {
    const tMJCardEditorGroup& outer = fGroups[size_t(i)];
    int32_t t = outer.fType == kGroupPlusOne ? p + 1 : outer.fType;
    // Any-tile groups are not held to the limits.
    if (t < kGroupAnyTile) {
      int32_t total = outer.fSize;
      int32_t pairs = outer.fSize < 3 ? outer.fSize : 0;
      int32_t e = t;
      for (int32_t j = i + 1; j < count; ++j) {
        const tMJCardEditorGroup& inner = fGroups[size_t(j)];
        int32_t u = inner.fType;
        bool last = false;
        if (inner.fType == kGroupPlusOne) {
          u = e + 1;
        } else if (inner.fType == kGroupSame) {
          u = e;
        } else if (t < kGroupSuitDragon) {
          // A plain group's tiles are its own number: the next group of another number ends it.
          t = kGroupTypeCount;
          last = true;
        }
        if (u == t && inner.fSuit == outer.fSuit) {
          total += inner.fSize;
          if (inner.fSize < 3) pairs += inner.fSize;
          if (total > kPlainLimit || pairs > kPairLimit) return false;
        }
        // Remembers the resolved type, so that a following Same or Plus 1 continues from this
        // group.
        e = u;
        if (last) break;
      }
    }
    p = t;
  }
  return true;
}

// The name, tag and flags are not looked at, so a hand that was only renamed still counts as
// empty.
bool tMJCardEditorHand::mIsEmpty() const {
  if (fScore != kFreshScore || fGroups.size() != 1) return false;
  const tMJCardEditorGroup& g = fGroups[0];
  return g.fType == kGroupAnyNumber && g.fSuit == 0 && g.fSize == 1;
}

bool tMJCardEditorHand::mHasTwoPlainGroupsBesides(int32_t i) const {
  int32_t n = 0;
  for (int32_t j = 0; j < mGroupCount(); ++j) {
    const tMJCardEditorGroup& g = fGroups[size_t(j)];
    if (j != i && gIsPlainType(g.fType) && (g.fSuit == 0 || g.fSuit == 1)) ++n;
  }
  return n >= 2;
}
