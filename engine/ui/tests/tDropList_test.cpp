// Drop lists: where the rows of an open list go, the arrow rows and their paging, the choice
// event, hover, the parent's bounds while open, and the list value's setters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/foundation/tPart.h"
#include "engine/gfx/twBlt.h"
#include "engine/shell/tAppShell.h"

#include "engine/ui/tDropList.h"
#include "engine/ui/tToolkitEvents.h"
#include "engine/ui/tVisSprite.h"
#include "engine/ui/tests/tToolkitFixture.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/tDisplayBackend.h"

namespace {

// Control and rows are both 16 pixels high, so the expected row positions below move in steps of
// 16 from the control's top at 200. The sprites after normal= go by position, which is why up and
// down are each repeated.
constexpr const char* kDropCast = R"(
file ui
palette gamePalette cube
sprite whole rect 80 16 12 13
sprite overArrow rect 80 16 41 13
sprite pressed rect 80 16 42 13
sprite grey rect 80 16 14 13
sprite row rect 64 16 255 13
sprite rowHi rect 64 16 41 13
sprite fieldGrey rect 64 16 14 13
sprite up rect 64 16 12 13
sprite down rect 64 16 12 14
valuebutton drop class=DropList highest=6 normal=whole,overArrow,pressed,grey,row,rowHi,fieldGrey,up,up,up,down,down,down target=tDropTest.fList
)";

// fEntries is declared before fList, so it is constructed earlier and destroyed later than the
// list data that is handed its address.
struct tDropValues {
  std::vector<tString> fEntries;
  tDropListData fList;
  tConnector fConnector;
  tDropValues() {
    fConnector.mAddMember(&fList, "fList");
    gRegisterConnectable(&fConnector, "tDropTest");
  }
  void mFill(int32_t count, uint32_t selection, uint32_t maxRows) {
    fEntries.clear();
    for (int32_t i = 0; i < count; ++i) fEntries.push_back(tString::mFormatNumber(i, 0));
    // The list id 23001 comes back in the event that announces a choice, which tells its receiver
    // which list was meant.
    fList.mSet(selection, maxRows, 23001, &fEntries);
  }
};

class tDropListTest : public tToolkitTest {
 protected:
  void SetUp() override {
    tToolkitTest::SetUp();
    mLoad(kDropCast);
    fStage.mSetStage(&fStage);
    fStage.mSetBounds(0, 0, 640, 480);
    fPanel = new tRectShape;
    fStage.mAddChild(fPanel);
    fPanel->mSetBounds(50, 50, 300, 300);
  }
  tDropList* mDrop() {
    // A failed cast is only recorded by the EXPECT below and the null is still returned, so each
    // test asserts on the pointer before using it.
    auto* drop = dynamic_cast<tDropList*>(fStage.mCreateObject(int32_t(mId("drop")), fPanel, 100, 200, -1));
    EXPECT_NE(drop, nullptr);
    return drop;
  }
  // The arrow rows are not among mGetItems, so the result holds entry indices only, even while an
  // arrow is on show.
  static std::vector<int32_t> mShown(const tDropList& drop) {
    std::vector<int32_t> shown;
    for (const tDropItem* item : drop.mGetItems())
      if (item->mIsShown()) shown.push_back(item->mGetIndex());
    return shown;
  }
  tRectShape* fPanel = nullptr;
  tDropValues fValues;
};

TEST_F(tDropListTest, OpeningPlacesTheRowsAroundTheControl) {
  struct tCase {
    int32_t count;
    uint32_t selection, maxRows;
    int32_t first, last, firstTop;
    bool up, down;
  };
  // The selected row lies over the control at 200 and the others are counted from there. With 50
  // entries, selection 25 and 20 rows, the list starts at 25 - 10 = 15 and its top is 200 - 10 *
  // 16 = 40. With selection 4 of 15 it starts at 0, so the top is 200 - 4 * 16 = 136. A last index
  // one below the first means that no rows are shown.
  const tCase cases[] = {
      {3, 0, 20, 0, 2, 200, false, false},   // row 0 over the control, 1 and 2 below
      {50, 25, 20, 15, 34, 40, true, true},  // ten above the selection, as the screen allows
      {15, 4, 10, 0, 9, 136, false, true},  {0, 0, 20, 0, -1, 200, false, false},  // no entries, no rows
      {5, 2, 0, 2, 1, 200, true, true},                                            // no rows asked for: only the arrows
  };
  for (const tCase& c : cases) {
    fValues.mFill(c.count, c.selection, c.maxRows);
    tDropList* drop = mDrop();
    ASSERT_NE(drop, nullptr);
    drop->mBuildItems();
    EXPECT_TRUE(drop->mIsOpen());
    EXPECT_EQ(drop->mGetFirstShown(), c.first) << c.count << "/" << c.selection;
    EXPECT_EQ(drop->mGetLastShown(), c.last) << c.count << "/" << c.selection;
    // Without rows there is no front element to read, and firstTop is not checked for those cases.
    if (!drop->mGetItems().empty()) {
      EXPECT_EQ(drop->mGetItems().front()->mGetBounds().fTop, c.firstTop);
    }
    EXPECT_EQ(drop->mGetUpItem() != nullptr, c.up) << c.count;
    EXPECT_EQ(drop->mGetDownItem() != nullptr, c.down) << c.count;
    for (const tDropItem* item : drop->mGetItems())
      EXPECT_EQ(item->mIsRowHilited(), item->mGetIndex() == int32_t(c.selection));
    // Every round puts another control on the same panel, and an open list keeps that panel's
    // bounds widened, so this one is closed before the next is made.
    drop->mClose();
  }
}

TEST_F(tDropListTest, AControlWithoutHeightDoesNotOpen) {
  fValues.mFill(5, 2, 20);
  tDropList* drop = mDrop();
  ASSERT_NE(drop, nullptr);
  const tRect b = drop->mGetBounds();
  // Only the bottom edge changes. Position and width stay valid, so the missing height alone has
  // to keep the list shut.
  drop->mSetBounds(b.fLeft, b.fTop, b.fRight, b.fTop);
  drop->mBuildItems();
  EXPECT_FALSE(drop->mIsOpen());
  EXPECT_TRUE(drop->mGetItems().empty());
}

TEST_F(tDropListTest, TheArrowRowsPageAndAChoiceIsAnnounced) {
  fValues.mFill(15, 4, 10);
  tDropList* drop = mDrop();
  ASSERT_NE(drop, nullptr);
  drop->mBuildItems();
  // While the list is open, its parent spans 0 to 10000 both ways in place of its own 50 to 300.
  // Rows can lie outside the panel, as the one at 40 in the first test does.
  EXPECT_EQ(fPanel->mGetBounds(), tRect(0, 0, 10000, 10000));
  // A full page down from 0..9 would be 10..19, but only 15 entries exist, so the page is pulled
  // back to end at 14 and starts at 5.
  drop->mChooseItem(tDropItem::kDownArrow);
  EXPECT_EQ(mShown(*drop), (std::vector<int32_t>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_FALSE(drop->mGetDownItem()->mIsShown());
  // The list opened at its first entry without an up arrow, so paging down has to create one. Once
  // made, an arrow that is not needed is hidden and its item stays.
  ASSERT_NE(drop->mGetUpItem(), nullptr);
  EXPECT_TRUE(drop->mGetUpItem()->mIsShown());
  drop->mChooseItem(tDropItem::kUpArrow);
  EXPECT_EQ(mShown(*drop), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(drop->mGetUpItem()->mIsShown());
  EXPECT_TRUE(drop->mGetDownItem()->mIsShown());

  // The row's click comes back through the queue and chooses it.
  tDropItem* row = drop->mGetItems()[7];
  const tRect r = row->mGetBounds();
  mMouse(kEvtLeftDown, r.fLeft + 2, r.fTop + 2);
  mMouse(kEvtLeftUp, r.fLeft + 2, r.fTop + 2);
  std::vector<std::vector<intptr_t>> posted;
  // The first round hands the click to its row, whose handler posts the choice; the second round
  // finds that event in the queue.
  for (int round = 0; round < 2; ++round)
    for (tEvtRecord& event : mDrain()) {
      if (tControlEvent::mIs(event)) static_cast<tObjBase*>(tControlEvent::mFrom(event).fControl)->mHandleEvent(event);
      if (tAppEvent::mIs(event)) {
        const tAppEvent posting = tAppEvent::mFrom(event);
        posted.push_back({posting.fKind, posting.fA, posting.fB});
      }
    }
  // The whole list is compared, so a second announcement would fail too. The event carries the
  // row's index 7 and the list id.
  EXPECT_EQ(posted, (std::vector<std::vector<intptr_t>>{{kToolkitEventListChosen, 7, 23001}}));
  EXPECT_FALSE(drop->mIsOpen());
  EXPECT_EQ(fPanel->mGetBounds(), tRect(50, 50, 300, 300));
  // Only the dialog's answer changes what the control shows.
  EXPECT_EQ(drop->mGetListData().fSelection, 4u);
  // The control follows fList, so setting the selection there reaches it without a further call.
  fValues.fList.mSetSelection(7);
  EXPECT_EQ(drop->mGetListData().fSelection, 7u);
}

TEST_F(tDropListTest, HoverHilitesExactlyOneRow) {
  fValues.mFill(5, 2, 20);
  tDropList* drop = mDrop();
  ASSERT_NE(drop, nullptr);
  drop->mBuildItems();
  // With entry 2 at 200 the five rows cover 168 up to 248. The points include the edges: 168 is
  // the first pixel of row 0, 216 and 231 are the first and last of row 3, and 247 is the last of
  // row 4.
  for (int32_t y : {168, 185, 200, 216, 231, 247}) {
    mMouse(kEvtMouseMove, 110, y);
    int hilited = 0;
    for (const tDropItem* item : drop->mGetItems()) {
      hilited += item->mIsRowHilited() ? 1 : 0;
      if (item->mIsRowHilited()) {
        EXPECT_TRUE(y >= item->mGetBounds().fTop && y < item->mGetBounds().fBottom);
      }
    }
    EXPECT_EQ(hilited, 1) << y;
  }
  // Leaving the open area closes the list.
  mMouse(kEvtMouseMove, 600, 400);
  EXPECT_FALSE(drop->mIsOpen());
}

TEST_F(tDropListTest, TheListValueNotifiesAsItsCallersExpect) {
  fValues.mFill(5, 2, 20);
  tDropList* drop = mDrop();
  ASSERT_NE(drop, nullptr);
  struct tCounter : tNotifiee {
    std::vector<int32_t> fCodes;
    void mOnNotify(int32_t code) override { fCodes.push_back(code); }
  } counter;
  tDropListData value;
  value.mAttach(&counter);
  value.mSetSelection(1);  // the default selection: nothing changed
  value.mSetSelection(3);
  // Changing the list id sends no notification, so the codes below have nothing between the
  // changed selection and the replaced list.
  value.mSetListId(23002);
  std::vector<tString> entries{tString("x")};
  value.mSetList(&entries);
  value.mListChanged();
  // Attaching sends a code of its own, and mSetList and mListChanged each send
  // kNotifyListReplaced, even though the list is the same one the second time.
  EXPECT_EQ(counter.fCodes,
            (std::vector<int32_t>{kNotifyAttached, kNotifyChanged, kNotifyListReplaced, kNotifyListReplaced}));
  EXPECT_EQ(value.mGet().fListId, 23002u);
  value.mDetach(&counter);
  // A new list while open rebuilds the rows.
  drop->mBuildItems();
  fValues.mFill(8, 6, 20);
  fValues.fList.mListChanged();
  // The list was opened with five entries and ended at 4, so 7 can only come from rows built anew.
  EXPECT_EQ(drop->mGetLastShown(), 7);
}

}  // namespace

namespace {

// The program's stage keeps no bounds of its own: it is as large as the picture it draws. The list
// opens on it all the same, its rows fitted to that picture.
class tDropListOnTheScreenTest : public tToolkitTest {
 protected:
  void SetUp() override {
    // The part registry and the shell are shared by the whole test program, so they are emptied
    // before anything here is set up, and again in TearDown.
    tPartRegistry::mGet().mResetForTests();
    gResetAppShellForTests();
    fWindow.mCreateWindow("test", 640, 480, false);
    gSetWindowBackend(&fWindow);
    gHeadlessDisplay().mReset();
    gSetDisplayBackend(nullptr);
    fBlt = std::make_unique<twBlt>();
    gPartsCheckAvailable();
    gPartsInit();
    // This picture of 640 by 480 is what the stage takes its size from, as it has no bounds of its
    // own.
    fBlt->mCreate(0, 0, 640, 480);
    tToolkitTest::SetUp();
    ASSERT_TRUE(fStage.mSetup());
    mLoad(kDropCast);
  }
  void TearDown() override {
    // The stage lets go of its discarded objects first, while the window, the parts and the
    // picture still exist.
    fStage.mEmptyTrash();
    tToolkitTest::TearDown();
    gSetWindowBackend(nullptr);
    gPartsShutdown();
    fBlt.reset();
    tPartRegistry::mGet().mResetForTests();
    gResetAppShellForTests();
  }
  tHeadlessWindow fWindow;
  std::unique_ptr<twBlt> fBlt;
  tDropValues fValues;
};

TEST_F(tDropListOnTheScreenTest, AStageWithoutBoundsOfItsOwnOpensTheList) {
  // This is the condition under test. Taken as the limit, the empty bounds would leave no room for
  // a row; in the picture the seven rows from 200 to 312 fit.
  ASSERT_TRUE(fStage.mGetBounds().mIsEmpty());
  fValues.mFill(7, 0, 20);
  auto* drop = dynamic_cast<tDropList*>(fStage.mCreateObject(int32_t(mId("drop")), &fStage, 100, 200, -1));
  ASSERT_NE(drop, nullptr);
  drop->mBuildItems();
  EXPECT_TRUE(drop->mIsOpen());
  EXPECT_EQ(drop->mGetFirstShown(), 0);
  EXPECT_EQ(drop->mGetLastShown(), 6);
  EXPECT_EQ(drop->mGetItems().size(), 7u);
  drop->mClose();
}

}  // namespace
