// Groups made from their cells, radio groups, static texts and the labels of buttons, from a cast
// the builder wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "engine/castformat/tGroupAsset.h"
#include "engine/gfx/tRectList.h"
#include "engine/gfx/tSurface.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tStaticText.h"
#include "engine/ui/tTextButton.h"
#include "engine/ui/tValueBtn.h"
#include "engine/ui/tVisGroup.h"
#include "engine/ui/tVisSprite.h"
#include "engine/ui/tests/tToolkitFixture.h"
#include "testsupport/tDebugCapture.h"

namespace {

constexpr const char* kGroupsCast = R"(
file ui
palette gamePalette cube
sprite panel rect 200 100 12 13
sprite off rect 10 10 60 13
sprite on rect 10 10 61 13
sprite up rect 40 20 12 13
valuebutton ra normal=off,on
valuebutton rb normal=off,on
valuebutton rc normal=off,on label=tLow
radiogroup level ra@0,0 rb@20,0 rc@40,0 connection=tTestDialog.fLevel
statictext title 100 20 label=tTitle font=0x03010410 colours=0x4000000B,0,0
statictext count 60 20 label=tTestDialog.fCount
statictext words 60 20 label=tTestDialog.fWords
statictext action 60 20 label=tTestDialog.mOk
statictext lost 60 20 label=tNoSuchTag
pushbutton ok normal=up label=tOk target=tTestDialog.mOk
textbutton yes 10 10 label=tOk
group inner up@5,5
group box panel@10,10 level@20,30 title@20,60 ok@150,80 inner@0,0
)";

class tGroupsTest : public tToolkitTest {
 protected:
  void SetUp() override {
    tToolkitTest::SetUp();
    mLoadTags({{"tTitle", "Options"}, {"tOk", "OK"}, {"tLow", "Low"}});
    mLoad(kGroupsCast);
  }
  // A click of the mouse at (x, y), and the control-clicked event it posts handed out.
  void mClick(int32_t x, int32_t y) {
    mMouse(kEvtLeftDown, x, y);
    mMouse(kEvtLeftUp, x, y);
    mDispatch();
  }
};

TEST_F(tGroupsTest, AGroupMakesItsCellsInFrontOfEachOtherAndTakesTheirBounds) {
  auto* box = mMake<tVisGroup>("box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->mGetObjectId(), int32_t(mId("box")));
  EXPECT_TRUE(box->mWantsIdle());
  // The last cell stands in front.
  std::vector<std::string> order;
  for (tObjBase* child = box->mGetFirstChild(); child != nullptr; child = child->mGetNext())
    order.push_back(gGetAssetName(uint32_t(child->mGetObjectId())).mToUTF8());
  EXPECT_EQ(order, (std::vector<std::string>{"inner", "ok", "title", "level", "panel"}));
  EXPECT_EQ(box->mFindChildByName("panel")->mGetBounds(), tRect(10, 10, 210, 110));
  EXPECT_EQ(box->mFindChildByName("ok")->mGetBounds(), tRect(150, 80, 190, 100));
  EXPECT_NE(dynamic_cast<tRadioGroup*>(box->mFindChildByName("level")), nullptr);
  EXPECT_EQ(box->mFindChildByName("level")->mGetBounds(), tRect(20, 30, 70, 40));
  EXPECT_EQ(box->mFindChildByName("inner")->mGetBounds(), tRect(5, 5, 45, 25));
  EXPECT_EQ(box->mGetBounds(), tRect(5, 5, 210, 110));

  // A group draws nothing of its own: only its children's rectangles are collected.
  tRectList rects;
  box->mCollectRects(rects);
  bool ownBounds = false;
  for (const tRect& rect : rects.mRects()) ownBounds |= rect == box->mGetBounds();
  EXPECT_FALSE(ownBounds);
  EXPECT_GE(rects.mCount(), 2u);

  // A child that grows grows the group; its own rectangle stays as asked.
  auto* title = dynamic_cast<tStaticText*>(box->mFindChildByName("title"));
  ASSERT_NE(title, nullptr);
  title->mSetBounds(20, 60, 300, 200);
  EXPECT_EQ(title->mGetBounds(), tRect(20, 60, 300, 200));
  EXPECT_EQ(box->mGetBounds(), tRect(5, 5, 300, 200));
}

TEST_F(tGroupsTest, AGroupThatHoldsItselfLeavesTheCellOutAndSaysSo) {
  tCapturedDebugOutput lines;
  tVisGroupAsset looped;
  looped.fType = 3;
  looped.fId = mId("inner");
  looped.fCells = {{mId("up"), 0, 0, 0}, {mId("inner"), 0, 0, 0}};
  auto* group = new tVisGroup;
  fStage.mAddChild(group);
  group->mInitFromAsset(looped);
  EXPECT_EQ(group->mGetChildCount(), 1);
  EXPECT_NE(lines.mText().find("holds itself"), std::string::npos);
  // Groups of groups that would make more objects than one build may: the rest is left out.
  std::ostringstream nested;
  nested << "file deep\npalette gamePalette cube\nsprite g0 rect 2 2 12 13\n";
  for (int level = 1; level <= 4; ++level) {
    nested << "group g" << level;
    for (int i = 0; i < 12; ++i) nested << " g" << level - 1 << "@0,0";
    nested << "\n";
  }
  gGetCastMgr().mRelease();
  mLoad(nested.str());
  lines.mTake();
  auto* deep = mMake<tVisGroup>("g4");
  ASSERT_NE(deep, nullptr);
  std::function<int32_t(tObjBase*)> count = [&](tObjBase* object) {
    int32_t n = 0;
    for (tObjBase* child = object->mGetFirstChild(); child != nullptr; child = child->mGetNext()) n += 1 + count(child);
    return n;
  };
  EXPECT_EQ(count(deep), tVisGroup::kMaxBuiltObjects);
  EXPECT_NE(lines.mText().find("makes too many objects"), std::string::npos);
  // Any other asset leaves the group with its id only.
  tVisGroup plain;
  tAsset other;
  other.fId = 9;
  plain.mInitFromAsset(other);
  EXPECT_EQ(plain.mGetObjectId(), 9);
  EXPECT_EQ(plain.mGetChildCount(), 0);
}

TEST_F(tGroupsTest, ARadioGroupKeepsOneMemberOnAndSetsTheBoundValue) {
  auto* level = mMake<tRadioGroup>("level", 0, 0);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->mGetNotifier(), &fDialog.fLevel);
  auto* ra = dynamic_cast<tValueBtn*>(level->mFindChildByName("ra"));
  auto* rb = dynamic_cast<tValueBtn*>(level->mFindChildByName("rb"));
  auto* rc = dynamic_cast<tValueBtn*>(level->mFindChildByName("rc"));
  ASSERT_TRUE(ra != nullptr && rb != nullptr && rc != nullptr);
  EXPECT_EQ(level->mGetValue(), 0);
  const auto on = [&] { return std::vector<int32_t>{ra->mGetValue(), rb->mGetValue(), rc->mGetValue()}; };

  // Values count from the back: the first cell is 1.
  mClick(45, 5);
  EXPECT_EQ(level->mGetValue(), 3);
  EXPECT_EQ(fDialog.fLevel.mGet(), 3);
  EXPECT_EQ(on(), (std::vector<int32_t>{0, 0, 1}));
  mClick(5, 5);
  EXPECT_EQ(level->mGetValue(), 1);
  EXPECT_EQ(level->mGetPreviousValue(), 3);
  EXPECT_EQ(fDialog.fLevel.mGet(), 1);
  EXPECT_EQ(on(), (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(rc->mGetSpriteAssetId(), mId("off"));
  // The selected member clicked again stays on and nothing changes.
  fDialog.fLevel.mSet(7);
  mClick(5, 5);
  EXPECT_EQ(on(), (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(level->mGetPreviousValue(), 3);
  EXPECT_EQ(fDialog.fLevel.mGet(), 7);
  // The bound value does not move the group.
  EXPECT_EQ(level->mGetValue(), 1);

  // Selecting by value: no handler, the bound value untouched; 0 and the same value do nothing.
  level->mSelectIndex(2);
  EXPECT_EQ(on(), (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(level->mGetValue(), 2);
  EXPECT_EQ(level->mGetSelected(), rb);
  EXPECT_EQ(fDialog.fLevel.mGet(), 7);
  level->mSelectIndex(0);
  level->mSelectIndex(2);
  level->mSelectIndex(4);  // past the members
  EXPECT_EQ(on(), (std::vector<int32_t>{0, 1, 0}));
  level->mSetValue(3);
  EXPECT_EQ(on(), (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(level->mGetValue(), 3);
  // A member's label is its child and does not count as a member.
  ASSERT_NE(rc->mGetLabelText(), nullptr);
  mClick(25, 5);
  EXPECT_EQ(level->mGetValue(), 2);
}

// Counts the redraws its children ask for.
class tRedrawCounter : public tVisObject {
 public:
  void mInvalidateRect(const tRect&) override { ++fCount; }
  int fCount = 0;
};

TEST_F(tGroupsTest, AStaticTextShowsItsTagOrFollowsItsBoundValue) {
  auto* title = mMake<tStaticText>("title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->mGetShownText(), "Options");
  EXPECT_EQ(title->mGetBounds(), tRect(0, 0, 100, 20));
  EXPECT_EQ(title->mGetNotifier(), nullptr);
  // The style's unset bytes come from the default: set ones stay.
  EXPECT_EQ(title->mGetStyle().fStyleWord, 0x03010410u);
  EXPECT_EQ(title->mGetStyle().fStringId, gGetStringId("tTitle"));

  fDialog.fCount.mSet(-12);
  auto* count = mMake<tStaticText>("count");
  auto* words = mMake<tStaticText>("words");
  auto* action = mMake<tStaticText>("action");
  ASSERT_TRUE(count != nullptr && words != nullptr && action != nullptr);
  EXPECT_EQ(count->mGetStyle().fStyleWord, tStaticText::kDefaultStyleWord);
  EXPECT_EQ(count->mGetConnectionName(), "tTestDialog.fCount");
  EXPECT_EQ(count->mGetShownText(), "-12");
  fDialog.fCount.mSet(40);
  EXPECT_EQ(count->mGetShownText(), "40");
  fDialog.fCount.mSet(0);
  EXPECT_EQ(count->mGetShownText(), "0");
  EXPECT_EQ(words->mGetShownText(), "");
  fDialog.fWords.mSet("Ready");
  EXPECT_EQ(words->mGetShownText(), "Ready");
  EXPECT_EQ(action->mGetShownText(), "???");  // bound to something that is not a value
  {
    tValue<int32_t> passing(5);
    passing.mAttach(count);
    EXPECT_EQ(count->mGetShownText(), "5");
  }
  EXPECT_EQ(count->mGetShownText(), "");  // the value went away

  // A tag no table knows is taken as a connection, which cannot be made.
  tCapturedDebugOutput lines;
  auto* lost = mMake<tStaticText>("lost");
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->mGetShownText(), "");
  EXPECT_NE(lines.mText().find("App could not find 'tNoSuchTag' to do connection"), std::string::npos);

  // Setting the same text twice redraws once.
  tRedrawCounter parent;
  auto* text = new tStaticText;
  text->mSetBounds(0, 0, 10, 10);
  parent.mAddChild(text);
  parent.fCount = 0;
  text->mSetText("A");
  text->mSetText("A");
  EXPECT_EQ(parent.fCount, 1);
  parent.mRemoveChild(text, false);
  delete text;
}

TEST_F(tGroupsTest, AButtonShowsItsLabelInAStaticTextOverItsBounds) {
  auto* ok = mMake<tPushBtn>("ok", 30, 40);
  ASSERT_NE(ok, nullptr);
  tStaticText* label = ok->mGetLabelText();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->mGetParent(), ok);
  EXPECT_EQ(label->mGetShownText(), "OK");
  // Its line in the middle of the button's height.
  const int32_t line = gMeasureTextHeight(tString("OK"), tButton::kDefaultLabelStyleWord);
  EXPECT_EQ(label->mGetBounds(), tRect(30, 40 + (20 - line) / 2, 70, 60));
  EXPECT_EQ(label->mGetStyle().fStyleWord, tButton::kDefaultLabelStyleWord);
  ok->mSetDisabled(true);
  EXPECT_TRUE(label->mIsDisabled());
  ok->mSetDisabled(false);
  // A value button's label takes the bounds its sprites gave it.
  auto* rc = mMake<tValueBtn>("rc", 5, 6);
  ASSERT_NE(rc, nullptr);
  ASSERT_NE(rc->mGetLabelText(), nullptr);
  const int32_t low = gMeasureTextHeight(tString("Low"), tButton::kDefaultLabelStyleWord);
  EXPECT_EQ(rc->mGetLabelText()->mGetBounds(), tRect(5, 6 + std::max(0, (10 - low) / 2), 15, 16));
  // Text buttons draw their own label; buttons without a label text get no child.
  EXPECT_EQ(mMake<tTextButton>("yes")->mGetLabelText(), nullptr);
  EXPECT_EQ(mMake<tValueBtn>("ra")->mGetLabelText(), nullptr);
}

class tStaticTextLayoutTest : public tToolkitFontTest {};

TEST_F(tStaticTextLayoutTest, TheTextFitsTheBoundsAndTheLimit) {
  mLoad(kGroupsCast);
  tSurface surface(0, 0, 200, 200, 200, false, false);
  auto* text = new tStaticText;
  fStage.mAddChild(text);
  text->mSetSurface(&surface);
  text->mSetText("A few words that wrap");
  const uint32_t style = text->mGetStyle().fStyleWord;
  text->mMoveTo(10, 20);
  text->mFitBoundsToText();
  const int32_t width = gMeasureTextWidth(tString("A few words that wrap"), style);
  const int32_t line = gMeasureTextHeight(tString("A"), style);
  ASSERT_TRUE(width > 20 && line > 5);
  EXPECT_EQ(text->mGetBounds(), tRect(10, 20, 10 + width, 20 + line));
  // Narrower than the text: it wraps to more lines, the width stays.
  text->mSetBounds(10, 20, 10 + width / 2, 21);
  text->mFitHeightToText(nullptr);
  EXPECT_EQ(text->mGetBounds().fLeft, 10);
  EXPECT_EQ(text->mWidth(), width / 2);
  EXPECT_GE(text->mHeight(), 2 * line);
  // Held inside a limit.
  const tRect limit(12, 0, 40, 20 + line);
  text->mFitHeightToText(&limit);
  EXPECT_TRUE(limit.mContainsRect(text->mGetBounds()));
  tRect measured;
  text->mMeasureText(nullptr);
  text->mSetText("");
  text->mMeasureText(&measured);
  EXPECT_TRUE(measured.mIsEmpty());
}

}  // namespace
