// The card editor's model: the count limits as a table, the choices offered for a group, undo and
// redo, the hand list's choices and the usability answers.
#include <gtest/gtest.h>

#include "engine/foundation/tRandom.h"
#include "mahjong/cardedit/tMJCardEditorCard.h"

namespace {

tMJCardEditorGroup gG(int32_t type, int32_t suit, int32_t size) {
  tMJCardEditorGroup g;
  g.fType = type;
  g.fSuit = suit;
  g.fSize = size;
  return g;
}

tMJCardEditorHand gHand(std::vector<tMJCardEditorGroup> groups) {
  tMJCardEditorHand hand;
  hand.fGroups = std::move(groups);
  return hand;
}

constexpr int32_t kOne = kGroupOne, kFive = kGroupOne + 4, kSeven = kGroupOne + 6, kNine = kGroupNine;

TEST(tMJCardEditorHandTest, TheCountLimitWalk) {
  struct tCase {
    const char* fWhat;
    std::vector<tMJCardEditorGroup> fGroups;
    bool fValid;
  };
  const tCase cases[] = {
      {"Ones of suit 1 in 4, 4, 4 and 2: 14 > 12",
       {gG(kOne, 0, 4), gG(kOne, 0, 4), gG(kOne, 0, 4), gG(kOne, 0, 2)},
       false},
      {"three pairs of Five: 6 > 4",
       {gG(kFive, 0, 2), gG(kFive, 0, 2), gG(kFive, 0, 2), gG(kSeven, 0, 4), gG(kNine, 0, 4)},
       false},
      {"two pairs of Five and ten others", {gG(kFive, 0, 2), gG(kFive, 0, 2), gG(kSeven, 0, 5), gG(kNine, 0, 5)}, true},
      {"Ones in three suits are other tiles", {gG(kOne, 0, 4), gG(kOne, 1, 4), gG(kOne, 2, 4), gG(kOne, 0, 2)}, true},
      {"twelve Ones and a pair of Nines", {gG(kOne, 0, 4), gG(kOne, 0, 4), gG(kOne, 0, 4), gG(kNine, 0, 2)}, true},
      {"Same chains count as one kind",
       {gG(kGroupAnyNumber, 0, 4), gG(kGroupSame, 0, 5), gG(kGroupSame, 0, 4), gG(kGroupRedDragon, 4, 1)},
       false},
      {"Any Number groups are each their own number",
       {gG(kGroupAnyNumber, 0, 5), gG(kGroupAnyNumber, 0, 5), gG(kGroupAnyNumber, 0, 4)},
       true},
      {"Plus 1 counts from the group before it",
       {gG(kOne, 0, 4), gG(kGroupPlusOne, 0, 4), gG(kGroupOne + 1, 0, 5), gG(kGroupFlowers, 4, 1)},
       true},
      {"Plus 1 onto a kind already held",
       {gG(kGroupOne + 1, 0, 5), gG(kGroupOne + 1, 0, 4), gG(kOne, 0, 1), gG(kGroupPlusOne, 0, 4)},
       false},
      {"any tiles are never counted",
       {gG(kGroupAnyTile, 3, 5), gG(kGroupAnyTile, 3, 5), gG(kGroupAnyTile, 3, 4)},
       true},
      {"thirteen tiles are incomplete", {gG(kOne, 0, 4), gG(kFive, 0, 4), gG(kNine, 0, 5)}, false},
  };
  for (const tCase& c : cases) {
    tMJCardEditorHand hand = gHand(c.fGroups);
    EXPECT_EQ(hand.mIsValid(), c.fValid) << c.fWhat;
  }
}

TEST(tMJCardEditorHandTest, ShownKindsAndThePlusOneRepair) {
  tMJCardEditorHand hand = gHand({gG(kGroupAnyNumber, 1, 3), gG(kGroupPlusOne, 1, 3), gG(kGroupSuitDragon, 2, 2),
                                  gG(kGroupSame, 0, 2), gG(kNine, 0, 1), gG(kGroupPlusOne, 0, 3)});
  EXPECT_EQ(hand.mShownKind(0), 9);   // the 1 of bams
  EXPECT_EQ(hand.mShownKind(1), 10);  // one more, in its own suit
  EXPECT_EQ(hand.mShownKind(2), 31);  // the dots' dragon is white
  EXPECT_EQ(hand.mShownKind(3), 33);  // Same in suit 1: the craks' dragon
  EXPECT_FALSE(hand.mIsSuitless(2));
  EXPECT_TRUE(gHand({gG(kGroupNorth, 4, 3), gG(kGroupSame, 0, 3)}).mIsSuitless(1));
  // A Plus 1 after a 9, an honour or a joker is Any Number once completeness is tested.
  EXPECT_TRUE(hand.mIsComplete());
  EXPECT_EQ(hand.fGroups[5].fType, kGroupAnyNumber);
  tMJCardEditorHand afterJoker = gHand({gG(kGroupJoker, 4, 1), gG(kGroupPlusOne, 0, 1)});
  afterJoker.mIsComplete();
  EXPECT_EQ(afterJoker.fGroups[1].fType, kGroupAnyNumber);
}

struct tEditor : ::testing::Test {
  tMJCardEditorCard fCard;
  void SetUp() override {
    gRandomSeed = 7;
    fCard.mNewCard();
  }
  tMJCardEditorHand& mHand() { return *fCard.mCurrentHand(); }
  // Sets the current group's size through the size list.
  void mSize(int32_t size) { fCard.mChooseSize(tMJCardEditorCard::mPositionOf(fCard.mOfferedSizes(), size)); }
  void mType(int32_t type) { fCard.mChooseType(tMJCardEditorCard::mPositionOf(fCard.mOfferedTypes(), type)); }
  // A complete valid hand: Five pung, Seven kong, Nine kong, red dragon pung.
  void mBuildHand() {
    mType(kFive);
    mSize(3);
    for (auto [type, size] : {std::pair{kSeven, 4}, std::pair{kNine, 4}, std::pair{int32_t(kGroupRedDragon), 3}}) {
      fCard.mSelectGroup(mHand().mGroupCount());
      mType(type);
      mSize(size);
    }
  }
};

TEST_F(tEditor, AFreshHandIsEmptyAndLeavingItRemovesIt) {
  EXPECT_TRUE(mHand().mIsEmpty());
  EXPECT_FALSE(fCard.mCanCopyHand());
  EXPECT_FALSE(fCard.mCanClearHand());
  EXPECT_FALSE(fCard.mCanSaveAs());
  mBuildHand();
  EXPECT_TRUE(mHand().mIsValid());
  EXPECT_TRUE(fCard.mCanSaveAs());
  EXPECT_FALSE(fCard.mCanSave());  // no file yet
  fCard.mAddNewHand();
  EXPECT_EQ(fCard.mHandCount(), 2);
  EXPECT_EQ(mHand().fName, u"New Hand 2");
  EXPECT_TRUE(fCard.mCanSaveAs());  // empty, and the card has more than one hand
  EXPECT_TRUE(fCard.mCanPrevHand());
  fCard.mPrevHand();
  EXPECT_EQ(fCard.mHandCount(), 1);
  EXPECT_EQ(fCard.mCurrent(), 0);
}

TEST_F(tEditor, SizesOfferedAndTheirFlags) {
  // The only group holding every tile cannot be given size 0.
  EXPECT_EQ(fCard.mOfferedSizes(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  mSize(2);
  EXPECT_EQ(mHand().fGroups[0].fJokerFlag, 1);
  mSize(3);
  EXPECT_EQ(mHand().fGroups[0].fJokerFlag, 0);
  EXPECT_EQ(mHand().fGroups[0].fConcealedFlag, 0);
  mSize(2);
  EXPECT_EQ(mHand().fGroups[0].fJokerFlag, 1);
  mBuildHand();  // 14 tiles: no new group can be made
  EXPECT_FALSE(fCard.mSelectGroup(mHand().mGroupCount()));
  fCard.mSelectGroup(1);
  // The second group of 4 may shrink to 0 or grow to 5 minus nothing: 14 - 10 = 4 at most.
  EXPECT_EQ(fCard.mOfferedSizes(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  mSize(0);  // size 0 deletes the group
  EXPECT_EQ(mHand().mGroupCount(), 3);
  EXPECT_EQ(mHand().mTotalTiles(), 10);
}

TEST_F(tEditor, TypesAndSuitsOffered) {
  // The first group offers no Same and no Plus 1.
  EXPECT_EQ(fCard.mOfferedTypes().front(), kGroupAnyNumber);
  EXPECT_EQ(tMJCardEditorCard::mPositionOf(fCard.mOfferedTypes(), kGroupSame), -1);
  EXPECT_EQ(fCard.mOfferedSuits(), (std::vector<int32_t>{0, 1, 2, 3}));
  mSize(3);
  fCard.mSelectGroup(1);
  EXPECT_GE(tMJCardEditorCard::mPositionOf(fCard.mOfferedTypes(), kGroupPlusOne), 0);
  mType(kGroupAnyWind);
  EXPECT_EQ(fCard.mOfferedSuits(), (std::vector<int32_t>{kSuitNone}));
  EXPECT_EQ(mHand().fGroups[1].fSuit, kSuitNone);
  // Two plain groups besides: a third is withheld when new.
  mType(kGroupAnyNumber);
  fCard.mSelectGroup(2);
  EXPECT_EQ(tMJCardEditorCard::mPositionOf(fCard.mOfferedTypes(), kGroupAnyNumber), -1);
  EXPECT_EQ(fCard.mOfferedTypes().front(), kGroupSame);
}

TEST_F(tEditor, UndoAndRedoAlternateOnOneRecord) {
  mSize(3);
  EXPECT_TRUE(fCard.mCanUndo());
  EXPECT_TRUE(fCard.fCardChanged);
  fCard.mUndo();
  EXPECT_EQ(mHand().fGroups[0].fSize, 1);
  EXPECT_TRUE(fCard.fUndoIsRedo);
  fCard.mUndo();
  EXPECT_EQ(mHand().fGroups[0].fSize, 3);
  EXPECT_FALSE(fCard.fUndoIsRedo);
  // A new group undone and redone: the group count goes back and forth.
  fCard.mSelectGroup(1);
  EXPECT_EQ(mHand().mGroupCount(), 2);
  fCard.mUndo();
  EXPECT_EQ(mHand().mGroupCount(), 1);
  fCard.mUndo();
  EXPECT_EQ(mHand().mGroupCount(), 2);
  // Typing a name letter by letter keeps the name before the first letter.
  mSize(3);
  for (const char16_t* name : {u"N", u"Na", u"Nam"}) fCard.mReadBack(false, name, 4);
  fCard.mUndo();
  EXPECT_EQ(mHand().fName, u"New Hand");
  // After choosing another hand Undo is not usable.
  fCard.mAddNewHand();
  EXPECT_FALSE(fCard.mCanUndo());
}

TEST_F(tEditor, ScorePositionsCopyPasteClearCutAndSort) {
  fCard.mReadBack(false, u"Zebra", 0);
  EXPECT_EQ(mHand().fScore, 5);
  fCard.mReadBack(false, u"Zebra", 19);
  EXPECT_EQ(mHand().fScore, 100);
  EXPECT_EQ(tMJCardEditorCard::mScorePosition(37), 6);
  mBuildHand();
  fCard.mCopyHand();
  fCard.mAddNewHand();
  fCard.mPasteHand();
  EXPECT_TRUE(mHand().mIsValid());
  fCard.mReadBack(false, u"Apple", 3);
  fCard.mAddNewHand();
  mBuildHand();
  fCard.mReadBack(false, u"Mango", 3);
  fCard.mSortHands();
  ASSERT_EQ(fCard.mHandCount(), 3);
  EXPECT_EQ(fCard.mHands()[0]->fName, u"Apple");
  EXPECT_EQ(fCard.mHands()[2]->fName, u"Zebra");
  EXPECT_EQ(fCard.mCurrent(), 1);  // Mango stays current
  fCard.mClearHand();
  EXPECT_TRUE(mHand().mIsEmpty());
  fCard.mCutHand(true);
  EXPECT_EQ(fCard.mHandCount(), 2);
  EXPECT_EQ(fCard.mCurrent(), 0);
  fCard.mChooseHand(1);
  fCard.mChooseHand(0);
  fCard.mCutHand(true);  // the first of two
  EXPECT_EQ(fCard.mHandCount(), 1);
  fCard.mCutHand(true);  // a lone hand stays
  EXPECT_EQ(fCard.mHandCount(), 1);
  EXPECT_TRUE(fCard.mClosingChecks({45, 3}).empty());
  EXPECT_EQ(fCard.mClosingChecks({50, -1}).size(), 2u);
}

}  // namespace
