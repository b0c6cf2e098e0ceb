// Spinners: the arrow halves, the wrap of each step, the events they post and the releases that
// abandon a step.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/tSurface.h"
#include "engine/ui/tSpinner.h"
#include "engine/ui/tToolkitEvents.h"
#include "engine/ui/tests/tToolkitFixture.h"

namespace {

// A 40 by 20 field and a 56 by 20 spinner: the arrow column runs from x 40 to 56.
constexpr const char* kSpinnerCast = R"(
file ui
palette gamePalette cube
sprite arrows rect 56 20 12 13
sprite arrowsUp rect 56 20 41 13
sprite arrowsDown rect 56 20 42 13
sprite field rect 40 20 255 13
valuebutton listSpin class=SpinnerList highest=7 normal=arrows,arrowsUp,arrowsDown,arrowsUp,arrowsDown,arrows,field,field target=tSpinTest.fList
valuebutton numSpin class=NumSpinner highest=7 normal=arrows,arrowsUp,arrowsDown,arrowsUp,arrowsDown,arrows,field,field target=tSpinTest.fNumber
valuebutton looseSpin class=NumSpinner highest=7 normal=arrows,arrows,arrows,arrows,arrows,arrows,field,field target=tSpinTest.fList
)";

struct tSpinTest {
  std::vector<tString> fEntries{tString("a"), tString("b"), tString("c"), tString("d"), tString("e")};
  tDropListData fList;
  tMinMaxIncInt fNumber{0, 12, 5, 10, 77};
  tConnector fConnector;
  tSpinTest() {
    fList.mSet(4, 20, 9, &fEntries);
    fConnector.mAddMember(&fList, "fList");
    fConnector.mAddMember(&fNumber, "fNumber");
    gRegisterConnectable(&fConnector, "tSpinTest");
  }
};

class tSpinnerTest : public tToolkitFontTest {
 protected:
  void SetUp() override {
    tToolkitFontTest::SetUp();
    mLoad(kSpinnerCast);
    fStage.mSetStage(&fStage);
  }
  // Made at the origin and drawn once, which lays out the field and the arrow column.
  template <typename T>
  T* mSpinner(const char* name) {
    T* spinner = mMake<T>(name);
    if (spinner != nullptr) {
      spinner->mSetSurface(&fSurface);
      const tRect all(0, 0, 64, 32);
      spinner->mDraw(&all);
    }
    return spinner;
  }
  // A press at (x, y) and a release at (toX, toY); the spinner's own click goes back to it and
  // the application events it posts are returned as (kind, value, id).
  std::vector<std::vector<intptr_t>> mClick(tSpinnerBase* spinner, int32_t x, int32_t y, int32_t toX, int32_t toY) {
    mMouse(kEvtLeftDown, x, y);
    mMouse(kEvtMouseMove, toX, toY);
    mMouse(kEvtLeftUp, toX, toY);
    std::vector<std::vector<intptr_t>> posted;
    for (int round = 0; round < 2; ++round)
      for (tEvtRecord& event : mDrain()) {
        if (event.fType == kEvtControl) spinner->mHandleEvent(event);
        if (tAppEvent::mIs(event)) {
          const tAppEvent posting = tAppEvent::mFrom(event);
          posted.push_back({posting.fKind, posting.fA, posting.fB});
        }
      }
    return posted;
  }

  tSurface fSurface{0, 0, 64, 32, 64, false, false};
  tSpinTest fValues;
};

using tPosted = std::vector<std::vector<intptr_t>>;

TEST_F(tSpinnerTest, TheFieldAndArrowColumnComeFromTheSprites) {
  auto* spinner = mSpinner<tSpinnerList>("listSpin");
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->mGetFieldRect(), tRect(0, 0, 40, 20));
  EXPECT_EQ(spinner->mGetArrowColumn(), tRect(40, 0, 56, 20));
  EXPECT_FALSE(spinner->mIsDisabled());
  EXPECT_EQ(spinner->mGetListData().fSelection, 4u);
  EXPECT_EQ(spinner->mGetListData().fMaxRows, 1u);
  EXPECT_EQ(spinner->mGetListData().fListId, 9u);
}

TEST_F(tSpinnerTest, TheListSpinnerAnnouncesTheWrappedIndex) {
  auto* spinner = mSpinner<tSpinnerList>("listSpin");
  ASSERT_NE(spinner, nullptr);
  struct tCase {
    uint32_t selection;
    int32_t y;  // 0 to 9 the upper half, 10 (midway) and below the lower
    intptr_t wanted;
  };
  const tCase cases[] = {{4, 2, 0}, {0, 15, 4}, {2, 2, 3}, {2, 10, 1}, {0, 19, 4}, {3, 9, 4}};
  for (const tCase& c : cases) {
    fValues.fList.mSet(c.selection, 20, 9, &fValues.fEntries);
    EXPECT_EQ(mClick(spinner, 48, c.y, 48, c.y), (tPosted{{kToolkitEventListChosen, c.wanted, 9}}))
        << c.selection << " at " << c.y;
    // The value only hears the wish: the selection is the dialog's to change.
    EXPECT_EQ(fValues.fList.mGet().fSelection, c.selection);
    EXPECT_FALSE(spinner->mIsUpperPressed() || spinner->mIsLowerPressed());
    EXPECT_TRUE(spinner->mIsOverUpper() != spinner->mIsOverLower());
  }
}

TEST_F(tSpinnerTest, TheNumericalSpinnerStepsClampsAndWraps) {
  auto* spinner = mSpinner<tNumericalSpinner>("numSpin");
  ASSERT_NE(spinner, nullptr);
  struct tCase {
    int32_t y;
    int32_t stored;
  };
  // From 10 in 0..12 by 5.
  const tCase cases[] = {{2, 12}, {2, 0}, {15, 12}, {15, 7}, {15, 2}, {15, 0}, {15, 12}};
  for (const tCase& c : cases) {
    EXPECT_EQ(mClick(spinner, 50, c.y, 50, c.y), (tPosted{{kToolkitEventSpinnerValue, c.stored, 77}})) << c.y;
    EXPECT_EQ(fValues.fNumber.mGet(), c.stored);
  }
}

TEST_F(tSpinnerTest, PressesOutsideTheArrowsOrReleasedOffThemStepNothing) {
  auto* spinner = mSpinner<tNumericalSpinner>("numSpin");
  ASSERT_NE(spinner, nullptr);
  // In the field: handled, nothing held.
  EXPECT_TRUE(mClick(spinner, 10, 5, 10, 5).empty());
  // Dragged off the control before the release.
  mMouse(kEvtLeftDown, 50, 15);
  EXPECT_TRUE(spinner->mIsLowerPressed());
  EXPECT_EQ(spinner->mGetValue(), tSpinnerBase::kLookLowerPressed);
  EXPECT_TRUE(mClick(spinner, 50, 15, 200, 200).empty());
  EXPECT_FALSE(spinner->mIsLowerPressed() || spinner->mIsUpperPressed() || spinner->mIsOverLower() ||
               spinner->mIsOverUpper());
  EXPECT_EQ(spinner->mGetValue(), tSpinnerBase::kLookNormal);
  EXPECT_EQ(fValues.fNumber.mGet(), 10);
}

TEST_F(tSpinnerTest, HoverFollowsTheHalvesAndBindingEnables) {
  auto* spinner = mSpinner<tNumericalSpinner>("numSpin");
  ASSERT_NE(spinner, nullptr);
  mMouse(kEvtMouseMove, 45, 3);
  EXPECT_TRUE(spinner->mIsOverUpper());
  EXPECT_EQ(spinner->mGetValue(), tSpinnerBase::kLookOverUpper);
  mMouse(kEvtMouseMove, 45, 10);
  EXPECT_TRUE(spinner->mIsOverLower());
  EXPECT_FALSE(spinner->mIsOverUpper());
  mMouse(kEvtMouseMove, 300, 10);
  EXPECT_FALSE(spinner->mIsOverLower() || spinner->mIsOverUpper());

  // A spinner bound to something other than its value kind changes and posts nothing.
  auto* loose = mSpinner<tNumericalSpinner>("looseSpin");
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(mClick(loose, 50, 3, 50, 3).empty());
  // The value going away disables the spinner and a list spinner forgets its entries.
  auto* list = mSpinner<tSpinnerList>("listSpin");
  ASSERT_NE(list, nullptr);
  fValues.fList.mDetach(list);
  EXPECT_TRUE(list->mIsDisabled());
  EXPECT_EQ(list->mGetListData().fList, nullptr);
}

// The field shows the bound number in the text colour, 0 and negatives included.
TEST_F(tSpinnerTest, TheFieldShowsEveryNumber) {
  auto* spinner = mSpinner<tNumericalSpinner>("numSpin");
  ASSERT_NE(spinner, nullptr);
  for (const int32_t value : {0, 7, -3}) {
    fValues.fNumber.mSet(value);
    const tRect all(0, 0, 64, 32);
    spinner->mDraw(&all);
    int32_t inked = 0;
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 40; ++x) inked += fSurface.mGetPixels()[y * fSurface.mGetRowBytes() + x] == 11;
    EXPECT_GT(inked, 0) << value;
  }
}

}  // namespace
