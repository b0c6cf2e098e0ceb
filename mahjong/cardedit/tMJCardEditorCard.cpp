/*
 * Keeps the state of a card being edited: its hands, the current hand and group, one copied hand
 * and one undo copy. Choices arrive as positions in the offered lists of sizes, types and suits,
 * which the fill methods rebuild for the current group, so a position has meaning only against the
 * latest fill. An edit saves the undo copy first, then changes the hand, then refills the lists it
 * affects. Filling is not read-only: a group whose value is no longer offered is given one that
 * is. Code that replaces the hand or moves to another sets the current group to -1 before
 * selecting, because selecting the group already current does nothing.
 */
#include "mahjong/cardedit/tMJCardEditorCard.h"

#include <algorithm>

namespace {

// Scores run in steps of 5 over 20 positions: position 0 is 5 and position 19 is 100.
constexpr int32_t kScoreStep = 5;
constexpr int32_t kScorePositions = 20;

bool gIsPlain(int32_t type) { return type == kGroupAnyNumber || type == kGroupEven || type == kGroupOdd; }

}  // namespace

// The card keeps ownership. The pointer survives sorting and growth of the list, since only the
// owning pointers move, but not removal of the hand.
tMJCardEditorHand* tMJCardEditorCard::mCurrentHand() {
  return fCurrent >= 0 && fCurrent < mHandCount() ? fHands[size_t(fCurrent)].get() : nullptr;
}

const tMJCardEditorHand* tMJCardEditorCard::mCurrentHand() const {
  return fCurrent >= 0 && fCurrent < mHandCount() ? fHands[size_t(fCurrent)].get() : nullptr;
}

// Points into the hand's vector of groups, so adding or erasing a group, or assigning the whole
// hand, can leave it dangling; fetch it again after such a step.
tMJCardEditorGroup* tMJCardEditorCard::mCurrentGroupRecord() {
  tMJCardEditorHand* hand = mCurrentHand();
  if (hand == nullptr || fCurrentGroup < 0 || fCurrentGroup >= hand->mGroupCount()) return nullptr;
  return &hand->fGroups[size_t(fCurrentGroup)];
}

// --- Usability

bool tMJCardEditorCard::mCanSaveAs() {
  tMJCardEditorHand* hand = mCurrentHand();
  // An empty current hand does not block saving as long as the card has another hand.
  const bool yes = hand != nullptr && (hand->mIsValid() || (hand->mIsEmpty() && mHandCount() > 1));
  return fButtonStates[kCanSaveAs] = yes;
}

bool tMJCardEditorCard::mCanSave() {
  // Evaluated before fHasFile is tested, so that the save-as state is refreshed even without a
  // file. mButtonStatesChanged relies on this, as it does not call mCanSaveAs itself.
  const bool asToo = mCanSaveAs();
  return fButtonStates[kCanSave] = fHasFile && asToo;
}

bool tMJCardEditorCard::mCanUndo() { return fButtonStates[kCanUndo] = fUndoHand != nullptr; }

bool tMJCardEditorCard::mCanPrevHand() {
  tMJCardEditorHand* hand = mCurrentHand();
  // Moving off a hand requires it to be empty or valid; a half-made hand holds the user where they
  // are.
  const bool yes = fCurrent > 0 && hand != nullptr && (hand->mIsEmpty() || hand->mIsValid());
  return fButtonStates[kCanPrevHand] = yes;
}

bool tMJCardEditorCard::mCanNextHand() {
  tMJCardEditorHand* hand = mCurrentHand();
  const bool yes =
      fCurrent >= 0 && fCurrent < mHandCount() - 1 && hand != nullptr && (hand->mIsEmpty() || hand->mIsValid());
  return fButtonStates[kCanNextHand] = yes;
}

bool tMJCardEditorCard::mCanCutHand() {
  return fButtonStates[kCanCutHand] = fCurrent >= 1 || (fCurrent == 0 && mHandCount() >= 2);
}

bool tMJCardEditorCard::mCanPasteHand() { return fButtonStates[kCanPasteHand] = fCopiedHand != nullptr; }

bool tMJCardEditorCard::mCanCopyHand() {
  const tMJCardEditorHand* hand = mCurrentHand();
  return fButtonStates[kCanCopyHand] = hand != nullptr && !hand->mIsEmpty();
}

bool tMJCardEditorCard::mCanClearHand() {
  const tMJCardEditorHand* hand = mCurrentHand();
  return fButtonStates[kCanClearHand] = hand == nullptr || !hand->mIsEmpty();
}

bool tMJCardEditorCard::mButtonStatesChanged() {
  // A copy by value: the queries below are called for their side effect of storing fresh states,
  // which are then compared with it.
  const std::array<bool, kCardEditorQueries> before = fButtonStates;
  mCanSave();
  mCanUndo();
  mCanPrevHand();
  mCanNextHand();
  mCanCutHand();
  mCanPasteHand();
  mCanCopyHand();
  mCanClearHand();
  return before != fButtonStates;
}

// --- Undo

void tMJCardEditorCard::mDropUndo() {
  fUndoHand.reset();
  fUndoIsRedo = false;
}

// Must be called before the change it guards. A weak save keeps an earlier weak copy, so a run of
// name changes is undone in one step; a strong save replaces whatever is there. Either one that
// goes through also marks the card as changed.
void tMJCardEditorCard::mSaveUndo(bool strong) {
  if (!strong && fUndoHand != nullptr && !fUndoStrong) return;
  tMJCardEditorHand* hand = mCurrentHand();
  if (hand == nullptr) return;
  fUndoHand = std::make_unique<tMJCardEditorHand>(*hand);
  fUndoIsRedo = false;
  fCardChanged = true;
  fUndoStrong = strong;
  fUndoGroup = fCurrentGroup;
}

void tMJCardEditorCard::mUndo() {
  tMJCardEditorHand* hand = mCurrentHand();
  if (hand == nullptr || fUndoHand == nullptr) return;
  const int32_t group = fUndoGroup;
  const bool wasRedo = fUndoIsRedo;
  // Group, redo flag and hand are all taken out first, because mSaveUndo overwrites them with the
  // present state. That swap is what makes a second mUndo act as a redo.
  const tMJCardEditorHand taken = *fUndoHand;
  mSaveUndo(true);
  *hand = taken;
  fUndoIsRedo = !wasRedo;
  // The group remembered may be the one the change made: the nearest that stands is chosen.
  fCurrentGroup = -1;
  mSelectGroup(std::clamp(group, 0, std::max(0, hand->mGroupCount() - 1)));
}

// --- Hands

void tMJCardEditorCard::mNewCard() {
  fCurrentGroup = -1;
  fHands.clear();
  // With no current hand, mAddNewHand has no name to extend and the first hand keeps its default
  // one.
  fCurrent = -1;
  fCopiedHand.reset();
  mDropUndo();
  mAddNewHand();
}

void tMJCardEditorCard::mAddNewHand() {
  auto hand = std::make_unique<tMJCardEditorHand>();
  if (const tMJCardEditorHand* current = mCurrentHand(); current != nullptr)
    hand->fName = current->fName + fNewHandExtra;
  fHands.push_back(std::move(hand));
  fCurrent = mHandCount() - 1;
  fCurrentGroup = -1;
  mDropUndo();
  mSelectGroup(0);
}

// Refuses to remove the only hand. It does not check that fCurrent is in range above 0, nor adjust
// it afterwards; callers make sure of a current hand first and set the index themselves.
bool tMJCardEditorCard::mRemoveCurrent() {
  if (fCurrent >= 1 || (fCurrent == 0 && mHandCount() >= 2)) {
    fHands.erase(fHands.begin() + fCurrent);
    return true;
  }
  return false;
}

void tMJCardEditorCard::mAfterHandChange() {
  fCurrentGroup = -1;
  mDropUndo();
  mSelectGroup(0);
}

void tMJCardEditorCard::mCutHand(bool withPost) {
  tMJCardEditorHand* hand = mCurrentHand();
  if (hand == nullptr) return;
  // Clearing first means that a lone hand, which mRemoveCurrent refuses to take, still ends up
  // blank. The return below then comes before mDropUndo, so that clearing can be undone.
  if (withPost && !hand->mIsEmpty()) mClearHand();
  const int32_t index = fCurrent;
  if (!mRemoveCurrent()) return;
  // The index now names the hand that moved up into the gap. Without the reset, mChooseHand would
  // treat that hand as the one being left and remove it if empty. When withPost is false, the card
  // is left with no current hand.
  fCurrent = -1;
  fCurrentGroup = -1;
  mDropUndo();
  if (index >= 1) {
    if (withPost) {
      if (fPostChoice) {
        fPostChoice(index - 1);
      } else {
        mChooseHand(index - 1);
      }
    }
  } else if (withPost) {
    fCurrent = 0;
    mAfterHandChange();
  }
}

void tMJCardEditorCard::mCopyHand() {
  if (const tMJCardEditorHand* hand = mCurrentHand()) fCopiedHand = std::make_unique<tMJCardEditorHand>(*hand);
}

void tMJCardEditorCard::mPasteHand() {
  tMJCardEditorHand* hand = mCurrentHand();
  if (hand == nullptr || fCopiedHand == nullptr) return;
  mSaveUndo(true);
  *hand = *fCopiedHand;
  // mAfterHandChange is not used here because it would drop the undo copy just saved.
  fCurrentGroup = -1;
  mSelectGroup(0);
}

void tMJCardEditorCard::mClearHand() {
  tMJCardEditorHand* hand = mCurrentHand();
  if (hand == nullptr) return;
  mSaveUndo(true);
  *hand = tMJCardEditorHand();
  fCurrentGroup = -1;
  mSelectGroup(0);
}

void tMJCardEditorCard::mPrevHand() {
  if (fCurrent <= 0) return;
  if (fPostChoice) {
    fPostChoice(fCurrent - 1);
  } else {
    mChooseHand(fCurrent - 1);
  }
}

void tMJCardEditorCard::mNextHand() {
  if (fCurrent < 0 || fCurrent >= mHandCount() - 1) return;
  if (fPostChoice) {
    fPostChoice(fCurrent + 1);
  } else {
    mChooseHand(fCurrent + 1);
  }
}

void tMJCardEditorCard::mChooseHand(int32_t k) {
  if (k == fCurrent) return;
  if (const tMJCardEditorHand* leaving = mCurrentHand(); leaving != nullptr && leaving->mIsEmpty()) {
    const int32_t index = fCurrent;
    // Leaving an empty hand removes it, which shifts later hands down by one: going from hand 1 to
    // hand 3 ends at index 2. Targets before the removed hand keep their index.
    if (mRemoveCurrent() && k > index) --k;
  }
  if (k < 0 || k >= mHandCount()) k = std::clamp(k, 0, mHandCount() - 1);
  fCurrent = k;
  mAfterHandChange();
}

void tMJCardEditorCard::mSortHands() {
  // The hand is remembered by address, so the same one is still current after the sort, wherever
  // it lands. Hands with equal names keep their order.
  const tMJCardEditorHand* current = mCurrentHand();
  std::stable_sort(fHands.begin(), fHands.end(), [](const auto& a, const auto& b) { return a->fName < b->fName; });
  for (int32_t i = 0; i < mHandCount(); ++i)
    if (fHands[size_t(i)].get() == current) fCurrent = i;
}

void tMJCardEditorCard::mSortByCloseness() {
  // Highest closeness comes first, and equal hands keep their order. Unlike mSortHands, this moves
  // the choice to the first hand.
  std::stable_sort(fHands.begin(), fHands.end(),
                   [](const auto& a, const auto& b) { return a->fCloseness > b->fCloseness; });
  fCurrent = fHands.empty() ? -1 : 0;
  fCurrentGroup = -1;
  mSelectGroup(0);
}

void tMJCardEditorCard::mReplaceHands(std::vector<std::unique_ptr<tMJCardEditorHand>> hands) {
  fHands = std::move(hands);
  fCurrent = fHands.empty() ? -1 : 0;
  fCurrentGroup = -1;
  mDropUndo();
  mSelectGroup(0);
  // With an empty list mSelectGroup returns early, and this call is what clears the offered lists.
  mFillLists(true);
}

// --- Groups

bool tMJCardEditorCard::mSelectGroup(int32_t i) {
  tMJCardEditorHand* hand = mCurrentHand();
  if (hand == nullptr || i == fCurrentGroup || i < 0) return false;
  fCurrentGroup = i;
  bool made = false;
  if (i >= hand->mGroupCount() && i < kHandTiles && hand->mTotalTiles() < kHandTiles) {
    // The first group of an empty hand is made without a save, so after mClearHand the undo copy
    // still holds the cleared hand.
    if (hand->mGroupCount() > 0) mSaveUndo(true);
    hand->fGroups.push_back(tMJCardEditorHand::mNewGroup());
    fCurrentGroup = hand->mGroupCount() - 1;
    made = true;
  }
  if (fCurrentGroup >= hand->mGroupCount()) fCurrentGroup = hand->mGroupCount() - 1;
  mFillLists(made);
  return made;
}

// Saves no undo copy of its own; mChooseSize does so before calling it.
void tMJCardEditorCard::mDeleteGroup() {
  tMJCardEditorHand* hand = mCurrentHand();
  if (hand == nullptr || mCurrentGroupRecord() == nullptr) return;
  const int32_t i = fCurrentGroup;
  hand->fGroups.erase(hand->fGroups.begin() + i);
  // A hand never starts with Same or Plus 1: there is no group before it to name.
  if (!hand->fGroups.empty() && (hand->fGroups[0].fType == kGroupSame || hand->fGroups[0].fType == kGroupPlusOne))
    hand->fGroups[0].fType = kGroupAnyNumber;
  // Needed when group 0 is deleted, as selecting 0 again would otherwise be ignored. If no group
  // is left, the selection makes a new one.
  fCurrentGroup = -1;
  mSelectGroup(std::max(i - 1, 0));
}

void tMJCardEditorCard::mChooseSize(int32_t position) {
  tMJCardEditorGroup* group = mCurrentGroupRecord();
  if (group == nullptr || position < 0 || position >= int32_t(fOfferedSizes.size())) return;
  const int32_t size = fOfferedSizes[size_t(position)];
  if (size == group->fSize) return;
  mSaveUndo(true);
  group = mCurrentGroupRecord();
  // Size 0 is the list's way of deleting the group.
  if (size == 0) {
    mDeleteGroup();
    return;
  }
  // Groups of one or two tiles have both flags set. They are cleared only on crossing from below 3
  // to 3 or more, so 2 to 4 clears them while 3 to 4 leaves them alone. The test needs the old
  // size, so fSize is set afterwards.
  if (size < 3) {
    group->fJokerFlag = group->fConcealedFlag = 1;
  } else if (group->fSize < 3) {
    group->fJokerFlag = group->fConcealedFlag = 0;
  }
  group->fSize = size;
  mFillLists(false);
}

void tMJCardEditorCard::mChooseType(int32_t position) {
  tMJCardEditorGroup* group = mCurrentGroupRecord();
  if (group == nullptr || position < 0 || position >= int32_t(fOfferedTypes.size())) return;
  const int32_t type = fOfferedTypes[size_t(position)];
  if (type == group->fType) return;
  mSaveUndo(true);
  mCurrentGroupRecord()->fType = type;
  // The type decides which suits are offered, so the group's suit may change here too.
  mFillSuitTypeList();
  mFillMeldSizeList();
}

void tMJCardEditorCard::mChooseSuit(int32_t position) {
  tMJCardEditorGroup* group = mCurrentGroupRecord();
  if (group == nullptr || position < 0 || position >= int32_t(fOfferedSuits.size())) return;
  const int32_t suit = fOfferedSuits[size_t(position)];
  if (suit == group->fSuit) return;
  mSaveUndo(true);
  mCurrentGroupRecord()->fSuit = suit;
  // A suit of 0 to 2 can cause the plain types to be withheld, so the type list depends on this
  // choice.
  mFillTileTypeList(false);
}

void tMJCardEditorCard::mReadBack(bool concealed, const std::u16string& name, int32_t scorePosition) {
  tMJCardEditorHand* hand = mCurrentHand();
  if (hand == nullptr) return;
  // Each value is compared before saving, so reading back unchanged controls does not replace the
  // undo copy.
  if (uint8_t(concealed ? 1 : 0) != hand->fConcealedHand) {
    mSaveUndo(true);
    hand->fConcealedHand = concealed ? 1 : 0;
  }
  if (name != hand->fName) {
    mSaveUndo(false);
    hand->fName = name;
  }
  // Position 3 gives 5 * (3 + 1) = 20. A negative position is clamped here as well, but the test
  // below then leaves the score alone.
  const int32_t score = kScoreStep * (std::clamp(scorePosition, 0, kScorePositions - 1) + 1);
  if (scorePosition >= 0 && score != hand->fScore) {
    mSaveUndo(true);
    hand->fScore = score;
  }
}

// --- Lists

int32_t tMJCardEditorCard::mPositionOf(const std::vector<int32_t>& offered, int32_t v) {
  const auto it = std::find(offered.begin(), offered.end(), v);
  return it == offered.end() ? -1 : int32_t(it - offered.begin());
}

// The inverse of the formula in mReadBack: 20 gives (20 - 5) / 5 = 3. Scores outside 5 to 100 take
// the nearest end position.
int32_t tMJCardEditorCard::mScorePosition(int32_t score) {
  return std::clamp((score - kScoreStep) / kScoreStep, 0, kScorePositions - 1);
}

// Types come before suits because filling the types may change the group's type, and the suit list
// is built from it.
void tMJCardEditorCard::mFillLists(bool forNewGroup) {
  mFillTileTypeList(forNewGroup);
  mFillMeldSizeList();
  mFillSuitTypeList();
}

void tMJCardEditorCard::mFillMeldSizeList() {
  fOfferedSizes.clear();
  tMJCardEditorHand* hand = mCurrentHand();
  tMJCardEditorGroup* group = mCurrentGroupRecord();
  if (group == nullptr) return;
  const int32_t total = hand->mTotalTiles();
  const int32_t g = group->fSize;
  // 0, which deletes, is offered only if other groups hold tiles. With 13 tiles in all and 2 in
  // this group, the others hold 11, so the sizes run from 0 to 14 - 11 = 3.
  const int32_t low = g == total ? 1 : 0;
  const int32_t high = std::min(kHandTiles - (total - g), kMaxGroupSize);
  for (int32_t n = low; n <= high; ++n) fOfferedSizes.push_back(n);
  // A read hand of more than 14 tiles offers its own size alone.
  if (fOfferedSizes.empty() || fOfferedSizes.back() < 1) fOfferedSizes = {g};
  if (mPositionOf(fOfferedSizes, g) < 0) {
    group->fSize = std::max(1, fOfferedSizes.front());
    if (mPositionOf(fOfferedSizes, group->fSize) < 0) fOfferedSizes.insert(fOfferedSizes.begin(), group->fSize);
  }
}

void tMJCardEditorCard::mFillTileTypeList(bool forNewGroup) {
  fOfferedTypes.clear();
  tMJCardEditorHand* hand = mCurrentHand();
  tMJCardEditorGroup* group = mCurrentGroupRecord();
  if (group == nullptr) return;
  const int32_t i = fCurrentGroup;
  // Once two other plain groups exist, the three plain types are withheld from a new group and
  // from one with suit 0 to 2. An existing group with another suit value keeps them.
  const bool withhold = hand->mHasTwoPlainGroupsBesides(i) && (forNewGroup || (group->fSuit >= 0 && group->fSuit <= 2));
  if (!withhold) fOfferedTypes.push_back(kGroupAnyNumber);
  if (i >= 1) fOfferedTypes.push_back(kGroupSame);
  // Plus 1 needs a number from one to eight before it, since a nine has no next number.
  if (i >= 1 && gIsNumberOneToEight(hand->mShownKind(i - 1, 0))) fOfferedTypes.push_back(kGroupPlusOne);
  if (!withhold) {
    fOfferedTypes.push_back(kGroupEven);
    fOfferedTypes.push_back(kGroupOdd);
  }
  for (int32_t t = kGroupSuitDragon; t < kGroupTypeCount; ++t) fOfferedTypes.push_back(t);
  // The replacement depends on what was offered: any number if the plain types are allowed,
  // otherwise Same, or the suit dragon for group 0.
  if (mPositionOf(fOfferedTypes, group->fType) < 0) group->fType = fOfferedTypes.front();
}

void tMJCardEditorCard::mFillSuitTypeList() {
  fOfferedSuits.clear();
  tMJCardEditorHand* hand = mCurrentHand();
  tMJCardEditorGroup* group = mCurrentGroupRecord();
  if (group == nullptr) return;
  const int32_t i = fCurrentGroup;
  if (hand->mIsSuitless(i)) {
    group->fSuit = kSuitNone;
    fOfferedSuits.push_back(kSuitNone);
    return;
  }
  bool onlyAny = hand->mHasTwoPlainGroupsBesides(i) && gIsPlain(group->fType);
  if (group->fType == kGroupSame || group->fType == kGroupPlusOne) {
    // Walks back over a run of Same and Plus 1 to the group they build on. For any number, Same,
    // Plus 1 with i = 2, j goes from 1 to 0; if that group has suit kSuitAny, this one may have no
    // other. If the run reaches the start of the hand, j is -1 and adds no limit.
    int32_t j = i - 1;
    while (j >= 0 && (hand->fGroups[size_t(j)].fType == kGroupSame || hand->fGroups[size_t(j)].fType == kGroupPlusOne))
      --j;
    if (j >= 0 && gIsPlain(hand->fGroups[size_t(j)].fType) && hand->fGroups[size_t(j)].fSuit == kSuitAny)
      onlyAny = true;
  }
  if (!onlyAny) fOfferedSuits = {0, 1, 2};
  fOfferedSuits.push_back(kSuitAny);
  // A group that was suitless until its type changed still has kSuitNone; it becomes suit 0 here,
  // or kSuitAny if that is all there is.
  if (mPositionOf(fOfferedSuits, group->fSuit) < 0) group->fSuit = fOfferedSuits.front();
}

// --- Closing checks

std::vector<const char*> tMJCardEditorCard::mClosingChecks(const std::vector<int32_t>& shownKinds) const {
  // One entry is added for each failure, so a message can appear more than once; an empty result
  // means that no check failed. The entries are string literals, which the caller must not free.
  std::vector<const char*> problems;
  for (int32_t kind : shownKinds) {
    if (kind > 49) problems.push_back("tile type too high.");
    if (kind < 0) problems.push_back("tile type too low.");
  }
  for (const auto& hand : fHands) {
    if (hand->fNoJokers > 1) problems.push_back("bad jokers hand");
    if (hand->fScore < 0 || hand->fScore > 1000) problems.push_back("bad score");
  }
  return problems;
}
