// The editor and viewer dialogs over the generated data tree: their controls bound, a hand built
// with the group buttons and the lists, the exit question after a change (no stays, yes leaves),
// the viewer's close hands ordered by closeness, and the editor's picture pinned.
#include <gtest/gtest.h>

#include "engine/foundation/tRandom.h"
#include "engine/ui/tToolkitEvents.h"
#include "mahjong/cardedit/tMJCardEditorDialog.h"
#include "platform/tKeys.h"
#include "testsupport/tDataDialogFixture.h"

namespace {

struct tEditorDialogTest : tDataDialogTest {
  std::vector<std::string> fAsked;
  int32_t* fAnswer = nullptr;
  bool fLeft = false;
  tMJCardEditorHost mHost() {
    tMJCardEditorHost host;
    host.fAsk = [this](const char* tag, int32_t* answer) {
      fAsked.push_back(tag);
      fAnswer = answer;
    };
    host.fLeft = [this] { fLeft = true; };
    return host;
  }
  void mChoose(uint32_t list, int32_t position) {
    gPostEvent(tListChosenEvent{position, list}.mRecord());
    fStage.mDispatchEvents();
  }
  void mChooseValue(tMJCardEditorDialog& d, uint32_t list, const std::vector<int32_t>& offered, int32_t value) {
    mChoose(list, tMJCardEditorCard::mPositionOf(offered, value));
    d.mIdle();
  }
};

TEST_F(tEditorDialogTest, AHandBuiltWithTheMouseAndTheExitQuestion) {
  gRandomSeed = 11;
  auto* editor = new tMJCardEditorDialog(mHost());
  ASSERT_NE(fLayer->mOpen(editor, false), nullptr);
  EXPECT_EQ(gCardEditor, editor);
  int32_t controls = 0;
  for (const char* name : {"bCEHandNameDB", "bCEPrevHand",   "bCENextHand",  "bHandNumberText1", "bHandNumberText2",
                           "bCEHandName",   "bScoreSpinner", "bJapCheckbox", "bGroupIndicator",  "bBigBgnd",
                           "bCEMeldSize",   "bCETileType",   "bCESuitType",  "bTotalNumTiles2",  "bCEMessage1",
                           "bCEMessage2",   "bCEMessage3",   "bCECopyHand",  "bCEPasteHand",     "bCEClearHand",
                           "bCEUndoHand",   "bCEAddHand",    "bCEOk",        "bCEMainTitle"})
    controls += fLayer->mFindChildByName(tString(name)) != nullptr ? 1 : 0;
  for (int32_t i = 1; i <= 14; ++i) {
    controls += fLayer->mFindChildByName(tString(("bCEGroup" + std::to_string(i)).c_str())) != nullptr ? 1 : 0;
    controls += fLayer->mFindChildByName(tString(("bCEGroupNum" + std::to_string(i)).c_str())) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(controls, 24 + 28);
  tMJCardEditorCard& card = editor->mCard();
  // A Five pung, a Seven kong, a Nine kong and a red dragon pung: group by group.
  const int32_t kinds[4] = {kGroupOne + 4, kGroupOne + 6, kGroupNine, kGroupRedDragon};
  const int32_t sizes[4] = {3, 4, 4, 3};
  for (int32_t g = 0; g < 4; ++g) {
    const auto [x, y] = mCentreOf(("bCEGroup" + std::to_string(g + 1)).c_str());
    mClick(x, y);
    EXPECT_EQ(card.mCurrentGroup(), g);
    mChooseValue(*editor, tMJCardEditorDialog::kTypeListId, card.mOfferedTypes(), kinds[g]);
    mChooseValue(*editor, tMJCardEditorDialog::kSizeListId, card.mOfferedSizes(), sizes[g]);
  }
  ASSERT_NE(card.mCurrentHand(), nullptr);
  EXPECT_TRUE(card.mCurrentHand()->mIsValid());
  EXPECT_TRUE(card.fCardChanged);
  mExpectPicture("card_editor.png", 22);
  // The group button past the 14 tiles is disabled, Add Hand enabled.
  EXPECT_TRUE(fLayer->mFindChildByName(tString("bCEGroup5"))->mIsDisabled());
  EXPECT_FALSE(fLayer->mFindChildByName(tString("bCEAddHand"))->mIsDisabled());
  // The value list's position 19 is the score 100 at the next read-back, and Undo takes it back.
  mChoose(tMJCardEditorDialog::kScoreListId, 19);
  editor->mIdle();
  EXPECT_EQ(card.mCurrentHand()->fScore, 100);
  editor->mDoCommand(tMJCardEditorDialog::kCmdUndo);
  EXPECT_EQ(card.mCurrentHand()->fScore, 25);
  // Escape asks; no keeps it open; OK asks again; yes leaves.
  EXPECT_TRUE(mKey(kKeyEscape));
  ASSERT_EQ(fAsked.size(), 1u);
  EXPECT_EQ(fAsked[0], "tCESureYouWantToExit");
  *fAnswer = 1;
  editor->mIdle();
  EXPECT_TRUE(fLayer->mIsOpen());
  editor->mDoCommand(tMJCardEditorDialog::kCmdLeave);
  ASSERT_EQ(fAsked.size(), 2u);
  *fAnswer = 0;
  editor->mIdle();
  EXPECT_FALSE(fLayer->mIsOpen());
  EXPECT_TRUE(fLeft);
  EXPECT_EQ(gCardEditor, nullptr);
  fStage.mEmptyTrash();
}

TEST_F(tEditorDialogTest, TheViewerShowsTheCloseHandsByClosenessAndLeavesAtOnce) {
  auto* viewer = new tMJCardViewDialog(mHost());
  ASSERT_NE(fLayer->mOpen(viewer, false), nullptr);
  const std::string text =
      "Header\tVersion\t1\tBytesPerString\t1\tCardName\tc\n"
      "h\ttag\tfar\tName\tFar\tm\tOne4\tm\tTwo4\tm\tThre4\tm\tFour2\n"
      "h\ttag\tnear\tName\tNear\tm\tNW4\tm\tEW4\tm\tWW4\tm\tSW2\n"
      "h\ttag\tnone\tName\tNone\tm\tRD4\tm\tGD4\tm\tWD4\tm\tJ2\n";
  const std::vector<tMJCloseHand> close = {{"far", 3.0f}, {"near", 12.0f}};
  viewer->mLoadCardText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &close);
  const tMJCardEditorCard& card = viewer->mCard();
  ASSERT_EQ(card.mHandCount(), 2);
  EXPECT_EQ(card.mHands()[0]->fName, u"Near");
  EXPECT_EQ(card.mHands()[1]->fName, u"Far");
  EXPECT_EQ(card.mCurrent(), 0);
  EXPECT_FALSE(fLayer->mFindChildByName(tString("bCECopyHand"))->mIsShown());
  EXPECT_TRUE(mKey(kKeyEnter));
  EXPECT_TRUE(fAsked.empty());
  EXPECT_FALSE(fLayer->mIsOpen());
  fStage.mEmptyTrash();
}

}  // namespace
