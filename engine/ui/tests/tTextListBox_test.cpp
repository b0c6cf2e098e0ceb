// Text list boxes: rows made from lines and elements, the order on screen, selection by plain,
// Ctrl and Shift clicks, push rows that announce their clicks, and rebuilds that keep the rows'
// looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/tTextListBox.h"
#include "engine/ui/tToolkitEvents.h"
#include "engine/ui/tests/tToolkitFixture.h"

namespace {

// The row asset is 100 wide and the box 120, so the right-edge check below would fail if rows kept
// the asset's width.
constexpr const char* kListCast = R"(
file ui
palette gamePalette cube
scrollbox box 120 200 class=TextListScrollBox
textbutton row 100 12 class=ToggleTextButton
)";

// Modifier bits for the last field of tMouseEvent; 0 there is a plain click.
constexpr intptr_t kShift = 0x20000, kControl = 0x100000;

// Puts one scroll box on a stage and drives list boxes built over it. It needs the font fixture
// because row widths are measured from their label text.
class tTextListTest : public tToolkitFontTest {
 protected:
  void SetUp() override {
    tToolkitFontTest::SetUp();
    mLoad(kListCast);
    fStage.mSetStage(&fStage);
    fStage.mSetBounds(0, 0, 640, 480);
    // With its corner at (20, 30) the box covers 20 to 140 across and 30 to 230 down, well inside
    // the stage's bounds, so clicks on its rows fall within the stage.
    fBox = mMake<tTextListScrollBox>("box", 20, 30);
  }
  // The rows' labels from the top of the box down.
  static std::vector<std::string> mTopDown(const tTextListBox& list) {
    // mRows gives the newest row first, so the order on screen has to come from each row's top
    // edge; pairs sort by that first and by label only on a tie.
    std::vector<std::pair<int32_t, std::string>> rows;
    for (tTextToggleButton* row : list.mRows()) rows.emplace_back(row->mGetBounds().fTop, row->mGetLabel().mToUTF8());
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> labels;
    for (const auto& [top, label] : rows) labels.push_back(label);
    return labels;
  }
  // The labels of the rows that are on, from the top.
  static std::string mOn(const tTextListBox& list) {
    std::vector<std::pair<int32_t, std::string>> rows;
    for (tTextToggleButton* row : list.mRows())
      if (row->mIsOn()) rows.emplace_back(row->mGetBounds().fTop, row->mGetLabel().mToUTF8());
    std::sort(rows.begin(), rows.end());
    // The labels are run together, so with one-letter labels "24" means rows 2 and 4 are on, and
    // an empty string means none is.
    std::string on;
    for (const auto& [top, label] : rows) on += label;
    return on;
  }
  // A press and release on the row with that label, then the click's trip through the queue.
  void mClick(const tTextListBox& list, const std::string& label, int32_t modifiers = 0) {
    for (tTextToggleButton* row : list.mRows()) {
      if (row->mGetLabel().mToUTF8() != label) continue;
      const tRect& b = row->mGetBounds();
      // Press and release share one point, 3 in from the row's corner, so both land on the same
      // row.
      for (int32_t type : {kEvtLeftDown, kEvtLeftUp}) {
        tEvtRecord event = tMouseEvent{type, b.fLeft + 3, b.fTop + 3, modifiers}.mRecord();
        fStage.mHandleEvent(event);
      }
      // The release only queues the click; the selection changes when the stage takes it from the
      // queue, so a check made before this would see the old state.
      mDispatch();
      return;
    }
    ADD_FAILURE() << "no row " << label;
  }
  static void mAddLines(tTextListBox& list, const std::string& labels) {
    // One row per character: "abc" makes three rows, a at the top.
    for (char label : labels) list.mCreateRow(tString(std::string(1, label).c_str()), 0);
  }

  tTextListScrollBox* fBox = nullptr;
};

TEST_F(tTextListTest, ElementsStandInTheOrderAddedAndRowsTakeIdsFromOneCounter) {
  ASSERT_NE(fBox, nullptr);
  // The two flags are multiple selection, then rows that stay on when clicked; push rows pass
  // false for the second.
  tVisTextListBox list("box", "row", false, true);
  ASSERT_EQ(list.mGetBox(), fBox);
  tVisTextListBoxElement a(1, "A"), b(2, "B"), c(3, "C");
  for (tVisTextListBoxElement* element : {&a, &b, &c}) list.mAddElement(element);
  EXPECT_EQ(mTopDown(list), (std::vector<std::string>{"A", "B", "C"}));
  // The front row is the newest; ids count up in order of creation.
  const std::vector<tTextToggleButton*> rows = list.mRows();
  ASSERT_EQ(rows.size(), 3u);
  // Only a lower bound and steps of one are checked, so rows made earlier in the program can't
  // upset the test.
  EXPECT_GE(rows[2]->mGetObjectId(), 10000);
  EXPECT_EQ(rows[1]->mGetObjectId(), rows[2]->mGetObjectId() + 1);
  EXPECT_EQ(rows[0]->mGetObjectId(), rows[2]->mGetObjectId() + 2);
  // Rows lie one under the other from the box's top.
  EXPECT_EQ(rows[2]->mGetBounds().fTop, fBox->mGetBounds().fTop);
  // The last entry of mRows is A, the oldest and topmost row, so going down the screen means going
  // back through the vector.
  EXPECT_EQ(rows[1]->mGetBounds().fTop, rows[2]->mGetBounds().fBottom);
  EXPECT_EQ(rows[0]->mGetBounds().fRight, fBox->mGetBounds().fRight);

  // The elements are held newest first, so a rebuild that simply added them in that order would
  // show C, B, A.
  list.mRebuild();
  EXPECT_EQ(mTopDown(list), (std::vector<std::string>{"A", "B", "C"}));
  // Changing an element's text must reach its row without a call to mRebuild.
  b.mSetText("Bee");
  EXPECT_EQ(mTopDown(list), (std::vector<std::string>{"A", "Bee", "C"}));
  // Index 0 is the newest element, so C goes and not A. The list gives up ownership without
  // deleting it, which matters here as c is a local.
  list.mRemoveElementAt(0);
  EXPECT_EQ(mTopDown(list), (std::vector<std::string>{"A", "Bee"}));
  EXPECT_EQ(c.mGetOwner(), nullptr);
  EXPECT_EQ(list.mGetElements(), (std::vector<tVisTextListBoxElement*>{&b, &a}));
}

TEST_F(tTextListTest, ClicksSelectPlainCtrlAndShiftRanges) {
  ASSERT_NE(fBox, nullptr);
  struct tCase {
    bool multiple;
    std::vector<std::pair<std::string, intptr_t>> clicks;
    std::string on;
  };
  // Each click is a label with its modifiers, and the last field is what must be on afterwards. In
  // the case 2, Shift 5, Shift 3, the first range turns on 2345; the second is again reckoned from
  // 2, so 4 and 5 go off and 23 is left.
  const tCase cases[] = {
      {true, {{"2", 0}}, "2"},
      {true, {{"2", 0}, {"4", 0}}, "4"},                          // a plain click leaves only itself
      {true, {{"2", 0}, {"4", kControl}}, "24"},                  // Ctrl adds
      {true, {{"2", 0}, {"4", kControl}, {"2", kControl}}, "4"},  // and takes away
      {true, {{"2", 0}, {"5", kShift}}, "2345"},
      {true, {{"4", 0}, {"1", kShift}}, "1234"},               // upwards
      {true, {{"2", 0}, {"5", kShift}, {"3", kShift}}, "23"},  // the anchor stays
      {true, {{"3", 0}, {"3", kShift}}, "3"},                  // on the anchor itself
      {true, {{"4", kShift}}, "4"},                            // no anchor: the row alone
      {false, {{"2", 0}, {"4", kControl}}, "4"},               // single selection ignores Ctrl
      {false, {{"2", 0}, {"5", kShift}}, "5"},                 // and Shift
  };
  for (const tCase& c : cases) {
    tTextListBox list("box", "row", c.multiple, true);
    mAddLines(list, "12345");
    for (const auto& [label, modifiers] : c.clicks) mClick(list, label, modifiers);
    EXPECT_EQ(mOn(list), c.on) << c.clicks.size() << " clicks, ends " << c.clicks.back().first;
    // All cases share fBox, so one list's rows must be gone before the next list puts its own 1 to
    // 5 there.
    list.mClear();
    fStage.mEmptyTrash();
  }
}

TEST_F(tTextListTest, SelectionByIndexAndTextAndRemovingSelectedLines) {
  ASSERT_NE(fBox, nullptr);
  tTextListBox list("box", "row", true, true);
  mAddLines(list, "abc");
  list.mSelectIndex(0);
  EXPECT_EQ(mOn(list), "a");
  // An index past the end picks the last line, here c. The a stays on because selecting from code
  // adds to the selection in a multiple list.
  list.mSelectIndex(99);
  EXPECT_EQ(mOn(list), "ac");
  list.mSelect("b");
  EXPECT_EQ(mOn(list), "abc");
  // mSelect adds, so without this a and c would still be on and mRemoveSelected would take all
  // three lines.
  list.mSetAllSelected(false);
  list.mSelect("b");
  list.mRemoveSelected();
  EXPECT_EQ(mTopDown(list), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(list.mContains("c"));
  EXPECT_FALSE(list.mContains("b"));
  list.mRemoveLineByText("a");
  // Unlike mSelectIndex, removal doesn't fall back to the last line, or c would go here.
  list.mRemoveLine(5);  // out of range: nothing
  EXPECT_EQ(mTopDown(list), (std::vector<std::string>{"c"}));
  list.mClear();
  EXPECT_TRUE(list.mIsEmpty());
  EXPECT_TRUE(list.mRows().empty());
}

TEST_F(tTextListTest, PushRowsAnnounceEveryClickAndNeverStayOn) {
  ASSERT_NE(fBox, nullptr);
  tVisTextListBox list("box", "row", false, false);
  tVisTextListBoxElement host(7, "host");
  list.mAddElement(&host);
  // The 7 is the key given to the element, which is how its row is found.
  list.mSetRowNotifyByKey(true, 7);
  // The second round shows that a row announces again after its first click, as it could not if it
  // had stayed on.
  for (int i = 0; i < 2; ++i) {
    for (tTextToggleButton* row : list.mRows()) {
      const tRect& b = row->mGetBounds();
      mMouse(kEvtLeftDown, b.fLeft + 2, b.fTop + 2);
      mMouse(kEvtLeftUp, b.fLeft + 2, b.fTop + 2);
    }
    tEvtRecord click;
    // The click is popped and handed over by itself, not through mDispatch, so that what mDrain
    // then finds is just what handling the click posted.
    ASSERT_TRUE(gGetEvtMgr().mPopEvent(click));
    fStage.mHandleEvent(click);
    const std::vector<tEvtRecord> posted = mDrain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(tToggleNoticeEvent::mIs(posted[0]));
    EXPECT_EQ(mOn(list), "");
  }
  EXPECT_TRUE(list.mGetSelectedElements().empty());
}

TEST_F(tTextListTest, AWideLabelWidensItsRowAndARebuildKeepsColourAndSelection) {
  ASSERT_NE(fBox, nullptr);
  tVisTextListBox list("box", "row", false, true);
  tVisTextListBoxElement narrow(1, "x"), wide(2, "a label far wider than the box it stands in");
  list.mAddElement(&narrow);
  list.mAddElement(&wide);
  tTextToggleButton* row = list.mRows()[0];
  // The row is as wide as its text in the label's own style, plus 20.
  EXPECT_EQ(row->mGetBounds().mWidth(), gMeasureTextWidth(wide.mGetText(), row->mGetLabelStyle().fStyleWord) + 20);
  // Makes sure the label really is wider than the box, so the width above can't have come from the
  // box.
  EXPECT_GT(row->mGetBounds().mWidth(), fBox->mGetBounds().mWidth());
  list.mSetRowColorByKey(0x40000000 | 41, 2);
  list.mSelect(wide.mGetText());
  list.mRebuild();
  // The row is fetched anew, since a rebuild may replace the row objects and leave the old pointer
  // dangling.
  row = list.mRows()[0];
  uint32_t colour = 0;
  ASSERT_TRUE(row->mGetColor(1, 0, colour));
  EXPECT_EQ(colour, 0x40000000u | 41);
  EXPECT_TRUE(row->mIsOn());
  // The selection must return to its own row, not merely to some row or to both.
  EXPECT_FALSE(list.mRows()[1]->mIsOn());
  EXPECT_EQ(list.mGetSelectedElements(), (std::vector<tVisTextListBoxElement*>{&wide}));
}

}  // namespace
