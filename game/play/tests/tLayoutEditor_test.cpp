// The layout editor: the snapping of the cursor, the limits and the mode keys, leaving with a
// playable layout only, the confirmations' actions and keys, and a layout built with the mouse,
// saved, read back byte for byte and dealt.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/tEvtMgr.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "game/play/tLayoutConfirmDialogs.h"
#include "game/play/tLayoutEditorSnap.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPlayManager.h"
#include "game/play/tests/tPlayTestSupport.h"

namespace {

std::string gReadAll(const tPath& path) {
  std::string bytes(path.mGetSize(), '\0');
  if (bytes.empty() || path.mRead(bytes.data(), 0, uint32_t(bytes.size()), nullptr) != int32_t(bytes.size())) return {};
  path.mClose();
  return bytes;
}

TEST(LayoutEditorSnap, TheCursorSnapsToTheNearestHalfTileCellAndSearchesTheSideItWentTo) {
  // Half tiles of 30 by 40 pixels, the origin at (5, 20), each layer lifted 8 pixels up and left.
  const tEditorMetrics m{30.0f, 40.0f, 8, 5, 20, -1, -1};
  int32_t cx = 0, cy = 0;
  gEditorCellCentre({4, 3, 0}, m, cx, cy);
  EXPECT_EQ(cx, 155);
  EXPECT_EQ(cy, 180);
  const auto ground = [](int32_t, int32_t, int32_t z) { return z == 0; };
  struct tCase {
    int32_t fX, fY;
    bool fMoved;
    tEditorCell fCursor;
  };
  const tCase cases[] = {
      {155, 180, false, {4, 3, 0}},  // on the tile's centre
      {169, 180, false, {4, 3, 0}},  // short of a quarter tile to the right
      {170, 180, true, {5, 3, 0}},   // on the half-cell boundary
      {140, 180, false, {4, 3, 0}}, {139, 180, true, {3, 3, 0}},
      {155, 199, false, {4, 3, 0}}, {155, 200, true, {4, 4, 0}},
  };
  for (const tCase& c : cases) {
    tEditorCell cursor{4, 3, 0};
    EXPECT_EQ(gEditorSnap(c.fX, c.fY, m, cursor, ground), c.fMoved) << c.fX << ", " << c.fY;
    EXPECT_EQ(cursor, c.fCursor) << c.fX << ", " << c.fY;
  }
  // A taken cell: the next one on the side the pointer went to.
  tEditorCell cursor{4, 3, 0};
  EXPECT_TRUE(gEditorSnap(170, 180, m, cursor, [](int32_t x, int32_t, int32_t z) { return z == 0 && x != 5; }));
  EXPECT_EQ(cursor, (tEditorCell{6, 3, 0}));
  // A place on the layer above, after a placement took the cursor away.
  cursor = {-1, -1, -1};
  EXPECT_TRUE(
      gEditorSnap(155, 180, m, cursor, [](int32_t x, int32_t y, int32_t z) { return z == 1 && x == 4 && y == 3; }));
  EXPECT_EQ(cursor, (tEditorCell{4, 3, 1}));
  // Nowhere to go: the cursor stays.
  cursor = {4, 3, 0};
  EXPECT_FALSE(gEditorSnap(400, 400, m, cursor, [](int32_t, int32_t, int32_t) { return false; }));
  EXPECT_EQ(cursor, (tEditorCell{4, 3, 0}));
}

// The stage records the dialogs the editor opens and answers the file requests with a path.
class tEditorStage : public tTestPlayStage {
 public:
  bool mOpenDialog(tDialogHandlerBase* handler) override {
    fDialogs.push_back(handler->mGetGroupName().mToUTF8());
    delete handler;
    return true;
  }
  void mShowMessage(const tString& text, bool) override { fMessages.push_back(text.mToUTF8()); }
  tPath mChooseLayoutFile(bool) override { return fChosen; }
  std::vector<std::string> fDialogs, fMessages;
  tPath fChosen;
};

class LayoutEditorTest : public testing::Test {
 protected:
  LayoutEditorTest() {
    fStage.fCurrent = &fManager;
    fScreen.mStage().mAddChild(&fManager);
    fManager.mSetUpScreen(0);
    gDealBuiltInBoard(fManager.mGetBoard2(), 3);
    fManager.mBuildPlayScreen();
    fManager.mSwitchBoardKind(tTileGameUIManager::kEditorBoard, false);
  }
  ~LayoutEditorTest() override { fScreen.mStage().mRemoveChild(&fManager, false); }

  tTileLayout& mLayout() { return fManager.mGetBoard2().mGetLayout(); }
  // Moves the pointer to the centre of a cell of layer 0 and clicks the cursor tile there.
  void mPlaceAt(int32_t x, int32_t y) {
    const tEditorMetrics m{fManager.mHalfTileWidth(), fManager.mHalfTileHeight(), fManager.mQuarterTileWidth(),
                           fManager.mGetOriginX(),    fManager.mGetOriginY(),     fManager.mGetDepthStepX(),
                           fManager.mGetDepthStepY()};
    int32_t px = 0, py = 0;
    gEditorCellCentre({x, y, 0}, m, px, py);
    tEvtRecord move = tMouseEvent{kEvtMouseMove, px, py, 0}.mRecord();
    fManager.mHandleEvent(move);
    ASSERT_EQ(fManager.mCursorX(), x);
    ASSERT_EQ(fManager.mCursorY(), y);
    ASSERT_TRUE(fManager.mCursorTileShown());
    tEvtRecord press = tMouseEvent{kEvtLeftDown, px, py, kModLeftButton}.mRecord();
    fManager.mHandleEvent(press);
    tEvtRecord release = tMouseEvent{kEvtLeftUp, px, py, 0}.mRecord();
    fManager.mHandleEvent(release);
  }
  bool mKey(int32_t key) {
    tEvtRecord event = tKeyEvent{key}.mRecord();
    return fManager.mHandleEvent(event);
  }

  tEditorStage fStage;
  tScreenEnvironment fScreen;
  tPlayManager fManager;
};

TEST_F(LayoutEditorTest, ALayoutBuiltWithTheMouseIsSavedReadBackByteForByteAndDealt) {
  fScreen.mLoadTexts();
  fManager.mClearLayout();
  ASSERT_EQ(mLayout().mNumPositions(), 0);
  EXPECT_TRUE(fManager.mIsLayoutSaved()) << "nothing was changed by hand";
  for (int32_t y = 2; y < 10; y += 2)
    for (int32_t x = 4; x < 18; x += 2) mPlaceAt(x, y);
  ASSERT_EQ(mLayout().mNumPositions(), 28);
  EXPECT_EQ(fManager.mTileSpriteCount(), 28);
  EXPECT_FALSE(fManager.mIsLayoutSaved());
  EXPECT_EQ(fManager.mStatusLine().mGetShownText().mToUTF8(), "Layout editor       Insert mode       28 tiles");

  const tDir folder = gGetDefaultFileSession()->mGetOSDirectory(6);
  fStage.fChosen = folder.mGetChildPath(tString("Block.pat"));
  ASSERT_TRUE(fStage.fChosen.mIsValid());
  fManager.mSaveLayout();
  EXPECT_TRUE(fManager.mIsLayoutSaved());
  const std::string first = gReadAll(fStage.fChosen);
  ASSERT_FALSE(first.empty());

  // Read back into a layout of its own and written again: the same bytes.
  const auto read = std::make_unique<tTileLayout>();
  ASSERT_TRUE(read->mReadPattern(fStage.fChosen));
  EXPECT_EQ(read->mNumPositions(), 28);
  const tPath again = folder.mGetChildPath(tString("Again.pat"));
  ASSERT_TRUE(read->mWritePattern(again));
  EXPECT_EQ(gReadAll(again), first);

  // Played at once: a game is dealt on it.
  fManager.mPlayThisLayout();
  EXPECT_EQ(fManager.mGetPlayerKind(), tTileGameUIManager::kWholeBoard);
  EXPECT_EQ(fManager.mGetBoard2().mNumTiles(), 28);
}

TEST_F(LayoutEditorTest, TheLimitsAndTheModeKeys) {
  // 143 places: "=" gives insert mode; the last place ends it.
  while (mLayout().mNumPositions() > 143) {
    mLayout().mPositionAt(mLayout().mNumPositions() - 1)->fEditMark = 1;
    fManager.mGetBoard2().mPrepareLayout();
  }
  fManager.mBuildPlayScreen();
  ASSERT_EQ(fManager.mTileSpriteCount(), 143);
  EXPECT_TRUE(mKey('-'));
  EXPECT_EQ(fManager.mGetEditorMode(), tPlayManager::kEditorSelect);
  EXPECT_TRUE(mKey('='));
  EXPECT_EQ(fManager.mGetEditorMode(), tPlayManager::kEditorInsert);
  EXPECT_FALSE(mKey('a'));
  // Somewhere free on the ground for the 144th.
  int32_t freeX = -1, freeY = -1;
  for (int32_t y = 0; y < 16 && freeX < 0; ++y)
    for (int32_t x = 0; x < 30 && freeX < 0; ++x)
      if (mLayout().mCanPlaceTile(x, y, 0)) freeX = x, freeY = y;
  ASSERT_GE(freeX, 0);
  mPlaceAt(freeX, freeY);
  EXPECT_EQ(mLayout().mNumPositions(), 144);
  EXPECT_EQ(fManager.mGetEditorMode(), tPlayManager::kEditorSelect);
  EXPECT_TRUE(mKey('+'));
  EXPECT_EQ(fManager.mGetEditorMode(), tPlayManager::kEditorSelect) << "no room for a 145th";

  // Boxes: "\" or "|" gives box mode below four boxes, select mode at four.
  ASSERT_EQ(mLayout().mNumBoxes(), 2);
  EXPECT_TRUE(mKey('|'));
  EXPECT_EQ(fManager.mGetEditorMode(), tPlayManager::kEditorBoxes);
  fManager.mClearLayout();
  fManager.mSetEditorMode(tPlayManager::kEditorBoxes);
  for (int32_t i = 0; i < 4; ++i) fManager.mEditorPlaceBox(tGridPoint{i * 6, 0, 0});
  EXPECT_EQ(mLayout().mNumBoxes(), 4);
  fManager.mEditorPlaceBox(tGridPoint{0, 8, 0});
  EXPECT_EQ(mLayout().mNumBoxes(), 4);
  EXPECT_TRUE(mKey('\\'));
  EXPECT_EQ(fManager.mGetEditorMode(), tPlayManager::kEditorSelect);
}

TEST_F(LayoutEditorTest, LeavingNeedsAPlayableLayoutAndWritesTempPat) {
  const tPath temp = gGetDefaultFileSession()->mGetOSDirectory(6).mGetChildPath(tString("temp.pat"));
  for (const int32_t count : {30, 28, 32}) {
    fManager.mSwitchBoardKind(tTileGameUIManager::kEditorBoard, false);
    fManager.mClearLayout();
    if (temp.mExists()) temp.mDelete();
    for (int32_t i = 0; i < count; ++i) mPlaceAt(2 * (i % 14), 2 * (i / 14) + 2);
    ASSERT_EQ(mLayout().mNumPositions(), count);
    fManager.mSwitchBoardKind(tTileGameUIManager::kWholeBoard, false);
    const bool left = count % 4 == 0;
    EXPECT_EQ(fManager.mGetPlayerKind(), left ? tTileGameUIManager::kWholeBoard : tTileGameUIManager::kEditorBoard)
        << count;
    EXPECT_EQ(temp.mExists(), left) << count;
  }
  // The editor comes back with the layout last left.
  fManager.mSwitchBoardKind(tTileGameUIManager::kEditorBoard, false);
  EXPECT_EQ(mLayout().mNumPositions(), 32);
}

TEST_F(LayoutEditorTest, UnsavedWorkIsAskedAboutAndTheConfirmationsRunTheirAction) {
  // Saved work runs at once.
  fManager.mConfirmEditorAction(3);
  EXPECT_EQ(mLayout().mNumPositions(), 0);
  EXPECT_TRUE(fStage.fDialogs.empty());
  // Unplayable: the confirmation without saving; playable: with saving.
  mPlaceAt(4, 4);
  fManager.mConfirmEditorAction(3);
  for (int32_t i = 1; i < 28; ++i) mPlaceAt(2 * (i % 14), 2 * (i / 14) + 8);
  fManager.mConfirmEditorAction(3);
  EXPECT_EQ(fStage.fDialogs, (std::vector<std::string>{"dLayoutConfirm", "dLayoutSaveConfirm"}));
  EXPECT_EQ(mLayout().mNumPositions(), 28);
  // The dialogs themselves: Esc and cancel leave the layout, go on runs the pending action, Enter
  // and other keys do nothing.
  {
    tLayoutSaveConfirmDialog dialog(fManager, 3);
    tEvtRecord enter = tKeyEvent{kKeyEnter}.mRecord();
    EXPECT_FALSE(dialog.mHandleEvent(enter));
    tEvtRecord escape = tKeyEvent{kKeyEscape}.mRecord();
    EXPECT_TRUE(dialog.mHandleEvent(escape));
    dialog.mCancel();
    EXPECT_EQ(mLayout().mNumPositions(), 28);
    EXPECT_EQ(dialog.mGetPending(), 3u);
  }
  {
    tLayoutConfirmDialog dialog(fManager, 3);
    dialog.mContinue();
    EXPECT_EQ(mLayout().mNumPositions(), 0);
  }
  // Saving an unplayable layout says why and writes nothing; playing one too.
  mPlaceAt(4, 4);
  fManager.mSaveLayout();
  fManager.mDoMenuCommand(kCmdPlayThisLayout);
  EXPECT_EQ(fStage.fMessages, (std::vector<std::string>{"tLayoutNotEnoughTiles", "tLayoutNotEnoughTiles"}));
  EXPECT_FALSE(fManager.mIsLayoutSaved());
  EXPECT_EQ(fManager.mGetPlayerKind(), tTileGameUIManager::kEditorBoard);
}

TEST_F(LayoutEditorTest, ACancelledOpenKeepsTheEditedLayoutAndItsUnsavedMark) {
  fManager.mClearLayout();
  mPlaceAt(4, 4);
  fStage.fChosen = tPath();
  fManager.mOpenLayout();
  EXPECT_EQ(mLayout().mNumPositions(), 1);
  EXPECT_FALSE(fManager.mIsLayoutSaved());
  fStage.fChosen = gGetDefaultFileSession()->mGetOSDirectory(6).mGetChildPath(tString("none.pat"));
  fManager.mOpenLayout();
  EXPECT_EQ(mLayout().mNumPositions(), 1);
  EXPECT_FALSE(fManager.mIsLayoutSaved());
}

}  // namespace
