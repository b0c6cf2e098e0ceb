// The editor and viewer dialogs over the generated data tree: their controls bound, a hand built
// with the group buttons and the lists, then with clicks on the hand's tiles, the exit question
// after a change (no stays, yes leaves), the viewer's close hands ordered by closeness, and the
// editor's picture with the table's tile art pinned.
#include <gtest/gtest.h>

#include "engine/foundation/tRandom.h"
#include "engine/gfx/tAssetDirectory.h"
#include "engine/ui/tToolkitEvents.h"
#include "mahjong/cardedit/tMJCardEditorDialog.h"
#include "mahjong/engine/tMJHooks.h"
#include "mahjong/table/tMJDialogTile.h"
#include "platform/tKeys.h"
#include "testsupport/tDataDialogFixture.h"

namespace {

// The places of a hand as kind/group words, "*" marking the current group's.
std::string gPlacesText(const tMJCardTilePlaces& places) {
  std::string out;
  for (const tMJCardTilePlace& p : places)
    out += std::to_string(p.fKind) + "/" + std::to_string(p.fGroup) + (p.fLit ? "*" : "") + " ";
  return out;
}

TEST(tMJCardTileRowTest, AHandLaidOutOnItsFourteenPlaces) {
  tMJCardEditorHand hand;
  const auto group = [](int32_t type, int32_t suit, int32_t size) {
    tMJCardEditorGroup g;
    g.fType = type;
    g.fSuit = suit;
    g.fSize = size;
    return g;
  };
  // Flowers rise one kind a tile; a Same pair follows the dragon in its own suit; blanks count on.
  hand.fGroups = {group(kGroupFlowers, 4, 3), group(kGroupSuitDragon, 1, 2), group(kGroupSame, 2, 2),
                  group(kGroupOne + 4, 0, 3)};
  EXPECT_EQ(gPlacesText(gLayOutHandTiles(hand, 1)),
            "34/0 35/0 36/0 32/1* 32/1* 31/2 31/2 4/3 4/3 4/3 45/-1 45/-2 45/-3 45/-4 ");
  // Without groups every place is blank; with 14 tiles none is.
  hand.fGroups.clear();
  EXPECT_EQ(gLayOutHandTiles(hand, -1)[13], (tMJCardTilePlace{kBlankPlaceKind, -14, false}));
  hand.fGroups = {group(kGroupJoker, 4, 5), group(kGroupJoker, 4, 5), group(kGroupNorth, 4, 4)};
  EXPECT_EQ(gLayOutHandTiles(hand, 2)[13], (tMJCardTilePlace{30, 2, true}));
}

struct tEditorDialogTest : tDataDialogTest {
  std::vector<std::string> fAsked;
  std::vector<int32_t> fSounds;
  int32_t* fAnswer = nullptr;
  bool fLeft = false;
  tMJStageHooks fPrefs;  // every art preference at its default: the American tiles
  tMJCardEditorHost mHost() {
    tMJCardEditorHost host;
    host.fAsk = [this](const char* tag, int32_t* answer) {
      fAsked.push_back(tag);
      fAnswer = answer;
    };
    host.fLeft = [this] { fLeft = true; };
    host.fDrawTile = gMJCardCastTileDrawer([this](int32_t kind) {
      const tMJDialogTileImages images = gMJDialogTileImages(kind, fPrefs, 960);
      return tMJCardTilePictures{images.fFace, images.fEdge, images.fShadow, images.fHilite};
    });
    host.fPlaySound = [this](int32_t sound) { fSounds.push_back(sound); };
    return host;
  }
  // The centre of a place of the hand's tiles.
  std::pair<int32_t, int32_t> mPlaceCentre(const tMJCardEditorDialog& d, int32_t place) {
    const tRect face = d.mTileRow()->mFaceRect(place);
    return {(face.fLeft + face.fRight) / 2, (face.fTop + face.fBottom) / 2};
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
  // The tiles the editor shows are the table's, under the table's palette.
  tAssetDirectory* cast = gGetAssetDirectory();
  ASSERT_NE(cast, nullptr);
  fStage.mSetPaletteFromAsset(cast->mFindAssetId(tString("MJTPAL")));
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

TEST_F(tEditorDialogTest, ClicksOnTheHandsTilesMakeAndChooseGroups) {
  gRandomSeed = 5;
  auto* editor = new tMJCardEditorDialog(mHost());
  ASSERT_NE(fLayer->mOpen(editor, false), nullptr);
  ASSERT_NE(editor->mTileRow(), nullptr);
  tMJCardEditorCard& card = editor->mCard();
  // The fresh hand: its single, then 13 blank places.
  EXPECT_EQ(editor->mTileRow()->mPlaces()[0], (tMJCardTilePlace{0, 0, true}));
  EXPECT_EQ(editor->mTileRow()->mPlaces()[1], (tMJCardTilePlace{kBlankPlaceKind, -1, false}));
  // The third blank place makes a group of three that reaches it.
  auto [x, y] = mPlaceCentre(*editor, 3);
  mClick(x, y);
  editor->mIdle();
  ASSERT_EQ(card.mCurrentHand()->mGroupCount(), 2);
  EXPECT_EQ(card.mCurrentGroup(), 1);
  EXPECT_EQ(card.mCurrentHand()->fGroups[1].fSize, 3);
  EXPECT_EQ(card.mCurrentHand()->mTotalTiles(), 4);
  EXPECT_TRUE(editor->mTileRow()->mPlaces()[3].fLit);
  // A tile of the first group makes it current; a blank place six on is refused.
  std::tie(x, y) = mPlaceCentre(*editor, 0);
  mClick(x, y);
  EXPECT_EQ(card.mCurrentGroup(), 0);
  EXPECT_TRUE(editor->mTileRow()->mPlaces()[0].fLit);
  EXPECT_FALSE(editor->mTileRow()->mPlaces()[3].fLit);
  std::tie(x, y) = mPlaceCentre(*editor, 9);
  mClick(x, y);
  EXPECT_EQ(card.mCurrentHand()->mGroupCount(), 2);
  EXPECT_EQ(fSounds, (std::vector<int32_t>{0, 0, 1}));
  editor->mConfirmExit(3);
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
