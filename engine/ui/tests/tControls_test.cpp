// Controls and buttons made from a cast the builder wrote: what they take from their assets, the
// mouse road, value buttons, drags, and the visual objects' hold on the cast's sprites.
#include <gtest/gtest.h>

#include "engine/cast/tCastMgr.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tControlFrame.h"
#include "engine/ui/tTextButton.h"
#include "engine/ui/tValueBtn.h"
#include "engine/ui/tVisSprite.h"
#include "engine/ui/tests/tToolkitFixture.h"
#include "testsupport/tDebugCapture.h"

namespace {

uint16_t gRefs(const char* name) { return gGetCastMgr().mGetCastItem(gFindAssetIdByName(name))->fRefCount; }

TEST_F(tToolkitTest, ButtonsComeFromTheBuiltCastAndBindByName) {
  mLoad(kControlsCast);
  tPushBtn* ok = mMake<tPushBtn>("ok", 100, 50);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->mGetObjectId(), int32_t(mId("ok")));
  EXPECT_EQ(ok->mGetSpriteAssetId(), mId("up"));
  EXPECT_EQ(ok->mGetBounds(), tRect(100, 50, 120, 60));
  EXPECT_EQ(ok->mGetTargetName(), "tTestDialog.mOk");
  EXPECT_EQ(ok->mGetAction(), &fDialog.fOkAction);
  EXPECT_FALSE(ok->mIsDisabled());
  EXPECT_TRUE(ok->mWantsIdle());
  // The button holds every sprite of its lists once.
  for (const char* sprite : {"up", "down", "hover", "hoverDown", "grey"}) EXPECT_GE(gRefs(sprite), 1) << sprite;

  auto* loose = mMake<tPushBtn>("loose");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->mGetNotifier(), nullptr);
  auto* check = mMake<tValueBtn>("check");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->mGetNotifier(), &fDialog.fCheck);
  EXPECT_EQ(check->mGetSpriteAssetId(), mId("off"));
  auto* area = mMake<tPushRect>("area", 10, 20);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->mGetBounds(), tRect(10, 20, 40, 40));
  EXPECT_TRUE(area->mHasFlag(kObjBoundsOnly));
  EXPECT_EQ(area->mGetAction(), &fDialog.fYesAction);
  // No string tables: the label is "???".
  auto* yes = mMake<tTextButton>("yes");
  ASSERT_NE(yes, nullptr);
  EXPECT_EQ(yes->mGetLabel(), "???");
  EXPECT_EQ(yes->mGetAction(), &fDialog.fYesAction);
  EXPECT_EQ(yes->mGetColorTable(), kDefaultTextButtonColors);  // the asset left them unset
  EXPECT_EQ(fStage.mFindChildByName("yes"), yes);
  // Sprite lists name sprites of their own cast file.
  auto* distant = mMake<tPushBtn>("distant");
  ASSERT_NE(distant, nullptr);
  EXPECT_EQ(distant->mGetSpriteAssetId(), mId("far"));
  EXPECT_NE(mId("far"), 1u);

  // Type codes without a class make nothing.
  for (uint16_t type : {0, 2, 4, 14, 19, 20, 27}) EXPECT_EQ(gCreateToolkitObject(type, 5), nullptr) << type;
  EXPECT_EQ(gCreateToolkitObject(8, 0), nullptr);

  // Going away gives the sprites back.
  fStage.mRemoveChild(ok, false);
  delete ok;
  fStage.mRemoveChild(loose, false);
  delete loose;
  for (const char* sprite : {"up", "down", "hover", "hoverDown", "grey"}) EXPECT_EQ(gRefs(sprite), 0) << sprite;
}

TEST_F(tToolkitTest, ASpriteObjectShowsItsOwnPictureAndHoldsItOnce) {
  mLoad(kControlsCast);
  auto* sprite = mMake<tVisSprite>("hover", 3, 4);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->mGetBounds(), tRect(3, 4, 23, 14));
  EXPECT_EQ(gRefs("hover"), 1);
  sprite->mSetSpriteById(mId("hover"));  // the same sprite again: the count stays
  EXPECT_EQ(gRefs("hover"), 1);
  sprite->mSetSpriteById(0);  // none: released, the bounds stay
  EXPECT_EQ(gRefs("hover"), 0);
  EXPECT_EQ(sprite->mGetSprite(), nullptr);
  EXPECT_EQ(sprite->mGetBounds(), tRect(3, 4, 23, 14));
  // A sprite that cannot be loaded leaves the object without one; nothing is thrown.
  sprite->mSetSpriteById(mId("ok"));
  EXPECT_EQ(sprite->mGetSpriteAssetId(), 0u);
  EXPECT_EQ(sprite->mGetSprite(), nullptr);
}

// A plain object whose value and state the test sets, for the sprite lists' choice.
class tLooks : public tVisObject {
 public:
  int32_t mGetValue() override { return fValue; }
  bool mIsDisabled() override { return fDisabled; }
  bool mIsHilited() override { return fHilited; }
  int32_t fValue = 0;
  bool fDisabled = false, fHilited = false;
};

TEST_F(tToolkitTest, SpriteListsPickTheLookOfValueAndState) {
  mLoad(kControlsCast);
  const uint32_t up = mId("up"), down = mId("down"), hover = mId("hover"), grey = mId("grey");
  tSpriteCntl lists;
  lists.fLists = {std::vector<uint32_t>{up, down}, std::vector<uint32_t>{grey}, std::vector<uint32_t>{hover}};
  const struct {
    int32_t fValue;
    bool fDisabled, fHilited;
    uint32_t fShown;
  } cases[] = {
      {0, false, false, up},  {1, false, false, down}, {5, false, false, up},   // past the end: entry 0
      {1, true, false, grey}, {0, false, true, hover}, {1, false, true, down},  // hilite only inside the list
      {-1, false, false, up},
  };
  for (const auto& c : cases) {
    tLooks looks;
    looks.fValue = c.fValue;
    looks.fDisabled = c.fDisabled;
    looks.fHilited = c.fHilited;
    lists.mApply(looks);
    EXPECT_EQ(looks.mGetSpriteAssetId(), c.fShown) << c.fValue << c.fDisabled << c.fHilited;
  }
  // Acquired, the ids are resolved in the owner's cast file and taken; one that is no sprite is
  // reported once and forgotten.
  tCapturedDebugOutput lines;
  tSpriteCntl local;
  local.fLists[0] = {mId("ok"), mId("down")};  // one cast file: local ids are the global ones
  tLooks owner;
  owner.mSetObjectId(int32_t(mId("loose")));
  local.mAcquire(owner);
  EXPECT_EQ(local.fLists[0], (std::vector<uint32_t>{0, down}));
  EXPECT_EQ(gRefs("down"), 1);
  EXPECT_NE(lines.mText().find("could not be loaded"), std::string::npos);
  lines.mTake();
  owner.fValue = 0;
  local.mApply(owner);
  owner.fValue = 1;
  local.mApply(owner);
  EXPECT_EQ(owner.mGetSpriteAssetId(), down);
  EXPECT_EQ(lines.mTake(), "");
  local.mRelease();
  owner.mSetSpriteById(0);
  EXPECT_EQ(gRefs("down"), 0);

  // An empty list or a zero entry leaves the sprite as it was.
  tSpriteCntl none;
  none.fLists[0] = {0};
  tLooks looks;
  looks.mSetSpriteById(hover);
  none.mApply(looks);
  tSpriteCntl().mApply(looks);
  EXPECT_EQ(looks.mGetSpriteAssetId(), hover);
}

TEST_F(tToolkitTest, ValueButtonsCycleThroughTheirValuesAndFollowTheBoundOne) {
  mLoad(kControlsCast);
  auto* cycle = mMake<tValueBtn>("cycle", 0, 0);
  auto* check = mMake<tValueBtn>("check", 50, 0);
  ASSERT_TRUE(cycle != nullptr && check != nullptr);
  const auto click = [&](int32_t x) {
    mMouse(kEvtLeftDown, x + 5, 5);
    mMouse(kEvtLeftUp, x + 5, 5);
    mDispatch();
  };
  const uint32_t off = mId("off"), on = mId("on"), half = mId("half");
  for (const auto& [value, sprite] : std::vector<std::pair<int32_t, uint32_t>>{{1, on}, {2, half}, {0, off}, {1, on}}) {
    click(0);
    EXPECT_EQ(cycle->mGetValue(), value);
    EXPECT_EQ(cycle->mGetSpriteAssetId(), sprite);
  }
  // Highest value 1 toggles, and sets the bound value on each click.
  click(50);
  EXPECT_EQ(check->mGetValue(), 1);
  EXPECT_EQ(fDialog.fCheck.mGet(), 1);
  click(50);
  EXPECT_EQ(fDialog.fCheck.mGet(), 0);
  fDialog.fCheck.mSet(1);
  EXPECT_EQ(check->mGetValue(), 1);
  EXPECT_EQ(check->mGetSpriteAssetId(), on);
  check->mSetValue(7);  // out of range: 0
  EXPECT_EQ(check->mGetValue(), 0);
  // Bound elsewhere it takes that value; when the value goes the button disables itself.
  {
    tValue<int32_t> level(1);
    level.mAttach(check);
    EXPECT_EQ(check->mGetValue(), 1);
    EXPECT_FALSE(check->mIsDisabled());
  }
  EXPECT_TRUE(check->mIsDisabled());
  EXPECT_EQ(check->mGetNotifier(), nullptr);
}

TEST_F(tToolkitTest, TheMouseRoadKeepsClicksInsideOneControl) {
  mLoad(kControlsCast);
  auto* ok = mMake<tPushBtn>("ok", 100, 50);
  auto* loose = mMake<tPushBtn>("loose", 200, 50);
  ASSERT_TRUE(ok != nullptr && loose != nullptr);
  const auto clicks = [] {
    int count = 0;
    for (const tEvtRecord& event : mDrain()) count += event.fType == kEvtControl;
    return count;
  };

  // Press inside, move out, release outside: the capture goes back, no click; the hover went
  // with the first move outside.
  mMouse(kEvtMouseMove, 105, 55);
  EXPECT_EQ(fStage.mGetHoverControl(), ok);
  EXPECT_TRUE(mMouse(kEvtLeftDown, 105, 55));
  EXPECT_TRUE(ok->mIsTracking());
  EXPECT_NE(fStage.mGetCapturedChild(), nullptr);
  mMouse(kEvtMouseMove, 150, 55);
  EXPECT_EQ(fStage.mGetHoverControl(), nullptr);
  EXPECT_EQ(ok->mGetSpriteAssetId(), mId("up"));
  EXPECT_TRUE(mMouse(kEvtLeftUp, 150, 55));
  EXPECT_FALSE(ok->mIsTracking());
  EXPECT_FALSE(ok->mHasState(tVisStateObject::kStatePressed));
  EXPECT_EQ(fStage.mGetCapturedChild(), nullptr);
  EXPECT_EQ(clicks(), 0);

  // Press outside, move in, release inside: entered, but no press and no click.
  EXPECT_FALSE(mMouse(kEvtLeftDown, 300, 300));
  mMouse(kEvtMouseMove, 105, 55);
  EXPECT_TRUE(ok->mIsHilited());
  EXPECT_EQ(ok->mGetSpriteAssetId(), mId("hover"));
  mMouse(kEvtLeftUp, 105, 55);
  EXPECT_EQ(clicks(), 0);

  // Moving from one button onto another hands the hover over.
  mMouse(kEvtMouseMove, 205, 55);
  EXPECT_EQ(fStage.mGetHoverControl(), loose);
  EXPECT_FALSE(ok->mIsHilited());
  EXPECT_EQ(ok->mGetSpriteAssetId(), mId("up"));

  // A disabled control neither hovers nor presses.
  ok->mSetDisabled(true);
  EXPECT_EQ(ok->mGetSpriteAssetId(), mId("grey"));
  mMouse(kEvtMouseMove, 105, 55);
  EXPECT_FALSE(mMouse(kEvtLeftDown, 105, 55));
  EXPECT_FALSE(ok->mIsHilited());
  EXPECT_EQ(fStage.mGetCapturedChild(), nullptr);
  ok->mSetDisabled(false);
  mMouse(kEvtLeftUp, 105, 55);
  EXPECT_EQ(clicks(), 0);

  // Disabled or hidden in the middle of a press, a button gives the mouse back to the others.
  for (int hide = 0; hide < 2; ++hide) {
    mMouse(kEvtMouseMove, 105, 55);
    mMouse(kEvtLeftDown, 105, 55);
    ASSERT_TRUE(ok->mIsTracking());
    if (hide != 0)
      ok->mHide();
    else
      ok->mSetDisabled(true);
    EXPECT_FALSE(ok->mIsTracking());
    EXPECT_EQ(fStage.mGetCapturedChild(), nullptr);
    EXPECT_EQ(fStage.mGetHoverControl(), hide != 0 ? nullptr : static_cast<tVisObject*>(ok));
    mMouse(kEvtMouseMove, 205, 55);
    mMouse(kEvtLeftDown, 205, 55);
    EXPECT_TRUE(mMouse(kEvtLeftUp, 205, 55));
    EXPECT_EQ(clicks(), 1);
    mMouse(kEvtMouseMove, 0, 0);
    ok->mSetDisabled(false);
    ok->mShow();
  }
}

// A thumb dragged inside the track right behind it.
class tThumb : public tDragObject {
 public:
  void mOnDragState(int32_t state) override { fStates.push_back(state); }
  std::vector<int32_t> fStates;
};

TEST_F(tToolkitTest, ADragKeepsThePositionInsideTheBoundsBehind) {
  auto* group = new tVisObject;
  fStage.mAddChild(group);
  auto* track = new tVisObject;
  track->mSetBounds(0, 0, 100, 10);
  group->mAddChild(track);
  auto* thumb = new tThumb;
  thumb->mSetBounds(0, 0, 10, 10);
  group->mAddChild(thumb);  // in front of the track
  EXPECT_EQ(thumb->mGetDragBounds(), tRect(0, 0, 100, 10));
  mMouse(kEvtLeftDown, 5, 5);
  mMouse(kEvtMouseMove, 50, 40);
  EXPECT_EQ(thumb->mGetX(), 45);
  EXPECT_EQ(thumb->mGetY(), 10);
  mMouse(kEvtMouseMove, 500, -40);
  EXPECT_EQ(thumb->mGetX(), 100);
  EXPECT_EQ(thumb->mGetY(), 0);
  mMouse(kEvtLeftUp, 500, -40);
  EXPECT_EQ(thumb->fStates, (std::vector<int32_t>{0, 1, 1, 2}));
  // Bounds narrower than the thumb keep its position at their left edge.
  track->mSetBounds(20, 0, 15, 10);
  mMouse(kEvtLeftDown, 102, 2);
  mMouse(kEvtMouseMove, 0, 2);
  EXPECT_EQ(thumb->mGetX(), 20);
  mMouse(kEvtLeftUp, 0, 2);
}

}  // namespace

namespace {

// A state object that counts its look updates.
struct tCountingStateObject : tVisStateObject {
  void mUpdateStateSprite() override { ++fUpdates; }
  int32_t fUpdates = 0;
};

// Disabling what is disabled already does not bring the look in line again, but the base switch
// still runs, and it passes the switch on to the children (a child enabled on its own since is
// disabled again).
TEST(tVisStateObjectTest, DisablingADisabledObjectKeepsItsLookAndPassesTheSwitchOn) {
  tCountingStateObject parent, child;
  parent.mAddChild(&child);
  parent.mSetDisabled(true);
  EXPECT_TRUE(child.mIsDisabled());
  EXPECT_EQ(parent.fUpdates, 1);
  child.mSetDisabled(false);
  const int32_t childUpdates = child.fUpdates;
  parent.mSetDisabled(true);
  EXPECT_TRUE(child.mIsDisabled());
  EXPECT_EQ(child.fUpdates, childUpdates + 1);
  EXPECT_EQ(parent.fUpdates, 1);
  EXPECT_TRUE(parent.mIsDisabled());
  parent.mSetDisabled(false);
  EXPECT_FALSE(child.mIsDisabled());
  EXPECT_EQ(parent.fUpdates, 2);
  parent.mRemoveChild(&child, false);
}

}  // namespace
