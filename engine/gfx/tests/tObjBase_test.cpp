/*
 * Checks a tree of graphic objects through its public calls: child order, idle and event passes,
 * mouse capture, focus, invalidation, hit tests and deferred deletion. Probes append a line to a
 * shared log before they run their base behaviour, so comparing the log with a literal list proves
 * both who was reached and in what order. A plain tObjBase is enough as root for the link and
 * dispatch tests, while drawing, focus and disposal go through a tMainStage. Disposed objects must
 * be on the heap, because emptying the trash deletes them; objects on the stack are only unlinked.
 */
#include "engine/gfx/tObjBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shell/tMainStage.h"
#include "testsupport/tImageFixtures.h"

namespace {

// Records what reaches it; can be told to take events or to act during its think or event.
class tProbe : public tObjBase {
 public:
  // A null log makes the probe silent, for tests that compare only links or names.
  tProbe(std::string name, std::vector<std::string>* log) : fName(std::move(name)), fLog(log) {}
  ~tProbe() override {
    if (fLog != nullptr) fLog->push_back("delete " + fName);
  }

  // The hook runs before the base call, which still uses this object afterwards. A hook may
  // therefore unlink or dispose the probe, but must not delete it.
  void mIdle() override {
    if (fLog != nullptr) fLog->push_back("idle " + fName);
    if (fOnIdle) fOnIdle(this);
    tObjBase::mIdle();
  }
  bool mHandleEvent(tEvtRecord& event) override {
    if (fLog != nullptr) fLog->push_back("event " + fName);
    if (fOnEvent) fOnEvent(this);
    // With fTakes set the base handler is skipped altogether; otherwise the base decides the
    // result.
    return fTakes || tObjBase::mHandleEvent(event);
  }
  void mDraw(const tRect* clip) override {
    if (fLog != nullptr) fLog->push_back("draw " + fName);
    tObjBase::mDraw(clip);
  }
  void mOnFocusLost() override {
    if (fLog != nullptr) fLog->push_back("lost " + fName);
  }

  std::string fName;
  std::vector<std::string>* fLog;
  bool fTakes = false;
  // Plain function pointers accept only lambdas that capture nothing, which is why the probe is
  // handed in as the argument.
  void (*fOnIdle)(tProbe*) = nullptr;
  void (*fOnEvent)(tProbe*) = nullptr;
};

// A root that records the rectangles invalidated below it.
class tRecordingRoot : public tObjBase {
 public:
  // The base is not called, so rectangles are kept as they arrive, in order, neither cut nor
  // merged.
  void mInvalidateRect(const tRect& rect) override { fInvalid.push_back(rect); }
  std::vector<tRect> fInvalid;
};

// Lists the children from first to last, which is front to back. The cast is unchecked, so every
// child of the parent has to be a tProbe.
std::vector<std::string> gChildNames(tObjBase& parent) {
  std::vector<std::string> names;
  for (tObjBase* c = parent.mGetFirstChild(); c != nullptr; c = c->mGetNext())
    names.push_back(static_cast<tProbe*>(c)->fName);
  return names;
}

tEvtRecord gMouse(int32_t type, int32_t x, int32_t y) {
  tEvtRecord event = tMouseEvent{type, x, y, 0}.mRecord();
  return event;
}

class tObjBaseTest : public ::testing::Test {
 protected:
  // Fixture members outlive the locals of a test body, so probes on the stack can still log their
  // deletion here.
  std::vector<std::string> fLog;
  tObjBase fRoot;
};

TEST_F(tObjBaseTest, ZKeysOrderChildrenAndDrawingGoesBackToFront) {
  tProbe a("5", &fLog), b("1", &fLog), c("3", &fLog), d("none", &fLog);
  a.mSetZKey(5);
  b.mSetZKey(1);
  c.mSetZKey(3);
  tMainStage stage;
  stage.mSetStage(&stage);  // drawing needs a stage
  stage.mAddChild(&a);
  stage.mAddChild(&b);
  stage.mAddChild(&c);
  stage.mAddChild(&d);
  // The keys 5, 1, 3 and none were added in that order; the list comes out ascending, with the
  // object that never got a key ahead of key 1.
  EXPECT_EQ((std::vector<std::string>{"none", "1", "3", "5"}), gChildNames(stage));
  EXPECT_EQ(4, stage.mGetChildCount());
  fLog.clear();
  stage.mDraw(nullptr);
  // Drawing runs from the last child to the first, so the lowest key is painted last and ends on
  // top.
  EXPECT_EQ((std::vector<std::string>{"draw 5", "draw 3", "draw 1", "draw none"}), fLog);
  for (tProbe* p : {&a, &b, &c, &d}) stage.mRemoveChild(p, false);
}

TEST_F(tObjBaseTest, ReorderingMovesBehindAndInFront) {
  tProbe a("a", nullptr), b("b", nullptr), c("c", nullptr);
  // Without keys each added child goes to the front, hence the reversed order of adding.
  for (tProbe* p : {&c, &b, &a}) fRoot.mAddChild(p);  // a b c
  fRoot.mMoveChildBehind(&a, &c);
  EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), gChildNames(fRoot));
  // A null reference object means in front of all the others: b c a becomes a b c.
  fRoot.mMoveChildInFront(&a, nullptr);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), gChildNames(fRoot));
  fRoot.mMoveChildInFront(&c, &b);
  EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), gChildNames(fRoot));
  // The last move took the tail away from c, so the parent's last link has to follow to b.
  EXPECT_EQ(&b, fRoot.mGetLastChild());
  EXPECT_EQ(3, fRoot.mGetChildCount());
}

TEST_F(tObjBaseTest, ChildRemovedDuringItsOwnIdleVisitDoesNotStopThePass) {
  tProbe a("a", &fLog), b("b", &fLog), c("c", &fLog);
  for (tProbe* p : {&c, &b, &a}) {
    p->mSetWantsIdle(true);
    fRoot.mAddChild(p);
  }
  // The root never asked for idle time itself; its answer comes from the children, which asked
  // before they were added.
  EXPECT_TRUE(fRoot.mWantsIdle());
  // b unlinks itself while the pass is standing on it. c must still get its visit, so the pass
  // cannot rely on b's sibling link once the call returns.
  b.fOnIdle = [](tProbe* self) { self->mGetParent()->mRemoveChild(self, true); };
  fRoot.mIdle();
  EXPECT_EQ((std::vector<std::string>{"idle a", "idle b", "idle c"}), fLog);
  EXPECT_EQ(nullptr, b.mGetParent());
  EXPECT_FALSE(b.mIsShown());
  fLog.clear();
  c.mSetWantsIdle(false);
  fRoot.mIdle();
  // b is out of the tree and c has withdrawn its wish, so a alone is visited.
  EXPECT_EQ((std::vector<std::string>{"idle a"}), fLog);
}

TEST_F(tObjBaseTest, EventDispatchWithAndWithoutCapture) {
  tProbe front("front", &fLog), back("back", &fLog), holder("holder", &fLog);
  for (tProbe* p : {&holder, &back, &front}) fRoot.mAddChild(p);  // front back holder
  front.mSetBounds(0, 0, 10, 10);
  back.mSetBounds(20, 0, 30, 10);
  // holder gets no mouse flag, which keeps it out of the hit-tested round below.
  back.mSetFlag(kObjTakesMouse, true);
  front.mSetFlag(kObjTakesMouse, true);

  // No capture: every child in order, no hit test.
  tEvtRecord click = gMouse(kEvtLeftDown, 25, 5);
  EXPECT_FALSE(fRoot.mHandleEvent(click));
  // front gets the click although x = 25 lies outside its 0 to 10.
  EXPECT_EQ((std::vector<std::string>{"event front", "event back", "event holder"}), fLog);

  // With a captured child that declines: only shown, mouse-taking children that pass the hit test.
  ASSERT_TRUE(fRoot.mCapture(&holder));
  fLog.clear();
  EXPECT_FALSE(fRoot.mHandleEvent(click));
  // holder is asked first although it is last in the list, and only once. front is then skipped
  // because 25 misses its bounds, while back spans 20 to 30 and is reached.
  EXPECT_EQ((std::vector<std::string>{"event holder", "event back"}), fLog);

  // A key event ignores the capture.
  fLog.clear();
  tEvtRecord key;
  key.fType = kEvtKey;
  front.fTakes = true;
  EXPECT_TRUE(fRoot.mHandleEvent(key));
  // front takes the key, which ends the pass before back and holder; the captured holder gets no
  // precedence.
  EXPECT_EQ((std::vector<std::string>{"event front"}), fLog);
}

TEST_F(tObjBaseTest, EventHooksComeFirst) {
  tProbe a("a", &fLog);
  fRoot.mAddChild(&a);
  // A hook that returns true consumes the event before the object's own handler, so the probe logs
  // nothing.
  a.mSetEventHook([](tEvtRecord&, tObjBase*) { return true; });
  tEvtRecord key;
  key.fType = kEvtKey;
  EXPECT_TRUE(fRoot.mHandleEvent(key));
  EXPECT_TRUE(fLog.empty());
}

TEST_F(tObjBaseTest, CaptureChainsToTheRootAndReleasesOnlyTheRecordedChild) {
  tObjBase group;
  tProbe a("a", nullptr), b("b", nullptr);
  fRoot.mAddChild(&group);
  group.mAddChild(&a);
  group.mAddChild(&b);
  EXPECT_TRUE(group.mCapture(&a));
  // Each level records its direct child on the path, so the root holds group and not a.
  EXPECT_EQ(&group, fRoot.mGetCapturedChild());
  // While a holds the capture, b can neither take it nor release it; both calls fail and leave a's
  // capture in place.
  EXPECT_FALSE(group.mCapture(&b));
  EXPECT_FALSE(group.mReleaseCapture(&b));
  EXPECT_TRUE(group.mReleaseCapture(&a));
  EXPECT_EQ(nullptr, fRoot.mGetCapturedChild());
  // Hiding the captured child's holder releases the chain.
  EXPECT_TRUE(group.mCapture(&a));
  group.mHide();
  EXPECT_EQ(nullptr, fRoot.mGetCapturedChild());
  EXPECT_EQ(nullptr, group.mGetCapturedChild());
}

TEST_F(tObjBaseTest, FocusChainMovesAndTellsTheLoser) {
  tMainStage stage;
  tProbe panel("panel", &fLog), a("a", &fLog), b("b", &fLog);
  stage.mAddChild(&panel);
  panel.mAddChild(&a);
  panel.mAddChild(&b);
  EXPECT_TRUE(a.mTakeFocus(&a));
  EXPECT_TRUE(a.mHasFocus());
  // The focus path is kept like the capture path: the stage records panel, and panel records the
  // focused probe.
  EXPECT_EQ(&panel, stage.mGetFocusedChild());
  EXPECT_TRUE(b.mTakeFocus(&b));
  EXPECT_FALSE(a.mHasFocus());
  EXPECT_TRUE(b.mHasFocus());
  // Only the object that lost the focus is told. panel stays on the path from a to b and hears
  // nothing.
  EXPECT_EQ((std::vector<std::string>{"lost a"}), fLog);
  stage.mRemoveChild(&panel, false);
}

TEST_F(tObjBaseTest, InvalidationOfMovesAndSprites) {
  tRecordingRoot root;
  tObjBase child;
  root.mAddChild(&child);
  child.mSetBounds(0, 0, 4, 4);
  // Drops what adding the child and setting its bounds reported, so that only the moves are
  // compared.
  root.fInvalid.clear();
  child.mMoveBy(0, 0);
  EXPECT_TRUE(root.fInvalid.empty());
  child.mMoveBy(10, 1);
  // A real move reports the old place first and then the new one; the move by zero above reports
  // nothing.
  EXPECT_EQ((std::vector<tRect>{tRect(0, 0, 4, 4), tRect(10, 1, 14, 5)}), root.fInvalid);
  EXPECT_EQ(10, child.mGetX());

  const std::vector<uint8_t> image = gMakeImage8(std::vector<uint8_t>(6, 1), 3, 2, kImageRaw, 1, 1);
  root.fInvalid.clear();
  child.mSetSprite(gAsImage(image), false);
  // The sprite is 3 by 2 with its hot spot at 1,1, and the object stands at 10,1. Left is 10 - 1 =
  // 9 and top 1 - 1 = 0, giving right 12 and bottom 2.
  EXPECT_EQ(tRect(9, 0, 12, 2), child.mGetBounds());
  EXPECT_EQ((std::vector<tRect>{tRect(10, 1, 14, 5), tRect(9, 0, 12, 2)}), root.fInvalid);
  root.mRemoveChild(&child, false);
}

// Coordinates are 16-bit: a move by any 32-bit amount (a damaged cast can ask for one) wraps
// like the edges instead of overflowing, for the object, its bounds and its children.
TEST_F(tObjBaseTest, MovesOfAnySizeWrapToSixteenBits) {
  tObjBase root, child;
  root.mAddChild(&child);
  child.mSetBounds(-32768, 0, -32760, 8);
  child.mMoveBy(INT32_MIN + 7, INT32_MIN + 3);
  // The low 16 bits of INT32_MIN + 7 are 7. The position started at 0 because mSetBounds leaves it
  // alone, so x is 7 while the left edge goes from -32768 to -32761.
  EXPECT_EQ(7, child.mGetX());
  EXPECT_EQ(3, child.mGetY());
  EXPECT_EQ(tRect(-32761, 3, -32753, 11), child.mGetBounds());
  root.mMoveTo(INT32_MIN + 5, INT32_MAX);
  EXPECT_EQ(5, root.mGetX());
  // INT32_MAX ends in sixteen set bits, which read as -1.
  EXPECT_EQ(-1, root.mGetY());
  // Children hold absolute positions and move along by the parent's change: 7 + 5 = 12, and 3 - 1
  // = 2.
  EXPECT_EQ(12, child.mGetX());
  EXPECT_EQ(2, child.mGetY());
  root.mRemoveChild(&child, false);
}

TEST_F(tObjBaseTest, HitTestBySpriteOrByBounds) {
  const std::vector<uint8_t> pixels = {0, 7, 0, 7};
  const std::vector<uint8_t> image = gMakeImage8(pixels, 2, 2, kImageRLE);
  tObjBase sprite;
  sprite.mMoveTo(100, 50);
  sprite.mSetSprite(gAsImage(image), false);
  // The left column of the picture is 0, which is transparent, so this point inside the bounds
  // misses; 101,51 falls on a 7.
  EXPECT_FALSE(sprite.mHitTest(100, 50));
  EXPECT_TRUE(sprite.mHitTest(101, 51));
  EXPECT_FALSE(sprite.mHitTest(102, 50));
  sprite.mSetSprite(gAsImage(image), true);
  // With true as the second argument the same transparent point counts, since the bounds alone
  // decide.
  EXPECT_TRUE(sprite.mHitTest(100, 50));
  tObjBase plain;
  plain.mSetBounds(0, 0, 5, 5);
  EXPECT_TRUE(plain.mHitTest(4, 4));
  // Right and bottom edges are exclusive: 4 is inside a width of 5, and 5 is not.
  EXPECT_FALSE(plain.mHitTest(5, 4));
}

TEST_F(tObjBaseTest, ChildrenBoundsAndTheEmptyMarker) {
  tObjBase group, a, b;
  group.mGetChildrenBounds(false);
  // With no children there is nothing to enclose, so the bounds become the empty marker.
  EXPECT_EQ(tRect::mEmptyMarker(), group.mGetBounds());
  group.mAddChild(&a);
  group.mAddChild(&b);
  a.mSetBounds(0, 5, 10, 10);
  b.mSetBounds(20, 0, 25, 7);
  group.mGetChildrenBounds(true);
  // The union takes the outermost edge on each side: top 0 and right 25 from b, left 0 and bottom
  // 10 from a.
  EXPECT_EQ(tRect(0, 0, 25, 10), group.mGetBounds());
  EXPECT_EQ(nullptr, group.mFindChildById(-1));
  b.mSetObjectId(42);
  EXPECT_EQ(&b, group.mFindChildById(42));
  EXPECT_EQ(&b, group.mFindDescendantById(42));
}

TEST_F(tObjBaseTest, DeletingAParentOrAChildLeavesNoDanglingLinks) {
  auto* parent = new tObjBase;
  tObjBase child, other;
  parent->mAddChild(&child);
  fRoot.mAddChild(parent);
  fRoot.mAddChild(&other);
  // child is on the stack, so deleting its parent must only clear the link. The parent also has to
  // leave fRoot, where other becomes the first child.
  delete parent;
  EXPECT_EQ(nullptr, child.mGetParent());
  EXPECT_EQ(1, fRoot.mGetChildCount());
  EXPECT_EQ(&other, fRoot.mGetFirstChild());
}

// Disposal: deferred to the end of the frame.
class tDisposalTest : public ::testing::Test {
 protected:
  std::vector<std::string> fLog;
  tMainStage fStage;
};

TEST_F(tDisposalTest, ObjectDisposingItselfDuringItsEventIsDeletedAtTheFrameEnd) {
  auto* a = new tProbe("a", &fLog);
  auto* b = new tProbe("b", &fLog);
  fStage.mAddChild(b);
  fStage.mAddChild(a);  // a b
  // Disposal happens while a's handler is still running, and the handler goes on to read its
  // members. Deleting at once would pull the object from under it.
  a->fOnEvent = [](tProbe* self) { self->mDispose(); };
  gGetEvtMgr().mInit();
  tEvtRecord key;
  key.fType = kEvtKey;
  gPostEvent(key);
  gPostEvent(key);
  fStage.mRunFrame();
  // a saw the first event only, b saw both, and a is deleted after the events.
  EXPECT_EQ((std::vector<std::string>{"event a", "event b", "event b", "delete a"}), fLog);
  EXPECT_EQ(b, fStage.mGetFirstChild());
  EXPECT_EQ(1, fStage.mGetChildCount());
  fStage.mRemoveChild(b, false);
  delete b;
}

TEST_F(tDisposalTest, DisposedDuringThinkStaysHiddenUntilTheTrashIsEmptied) {
  auto* a = new tProbe("a", &fLog);
  auto* b = new tProbe("b", &fLog);
  auto* kid = new tProbe("kid", &fLog);
  a->mAddChild(kid);
  a->mSetWantsIdle(true);
  b->mSetWantsIdle(true);
  fStage.mAddChild(b);
  fStage.mAddChild(a);
  a->fOnIdle = [](tProbe* self) { self->mDispose(); };
  fStage.mIdle();
  EXPECT_EQ((std::vector<std::string>{"idle a", "idle b"}), fLog);
  EXPECT_TRUE(a->mIsDisposed());
  EXPECT_FALSE(a->mIsShown());
  // kid was not disposed itself; it is hidden along with its parent.
  EXPECT_FALSE(kid->mIsShown());
  EXPECT_TRUE(fStage.mIsInTrash(a));
  a->mShow();  // a disposed object cannot come back
  EXPECT_FALSE(a->mIsShown());
  fLog.clear();
  fStage.mIdle();  // no think for a disposed object
  EXPECT_EQ((std::vector<std::string>{"idle b"}), fLog);
  fLog.clear();
  fStage.mEmptyTrash();
  // A child that is not in the trash is deleted with its parent, and before it.
  EXPECT_EQ((std::vector<std::string>{"delete kid", "delete a"}), fLog);
  EXPECT_EQ(b, fStage.mGetFirstChild());
  fStage.mRemoveChild(b, false);
  delete b;
}

TEST_F(tDisposalTest, ParentAndChildDisposedInOneFrameAreEachDeletedOnce) {
  auto* parent = new tProbe("parent", &fLog);
  auto* child = new tProbe("child", &fLog);
  parent->mAddChild(child);
  fStage.mAddChild(parent);
  parent->mDispose();
  child->mDispose();
  child->mDispose();
  // The second disposal of child adds no entry. A child with its own entry is not deleted along
  // with its parent, but in its own turn.
  EXPECT_EQ(2u, fStage.mTrashCount());
  fStage.mEmptyTrash();
  EXPECT_EQ((std::vector<std::string>{"delete parent", "delete child"}), fLog);
  EXPECT_EQ(0, fStage.mGetChildCount());
}

TEST_F(tDisposalTest, DisposeAllButKeepsTheBranchOfTheObject) {
  auto* a = new tProbe("a", &fLog);
  auto* b = new tProbe("b", &fLog);
  auto* inner = new tProbe("inner", &fLog);
  b->mAddChild(inner);
  fStage.mAddChild(a);
  fStage.mAddChild(b);
  // inner is a grandchild of the stage, so b has to stay as the branch that leads to it.
  fStage.mDisposeAllBut(inner);
  fStage.mEmptyTrash();
  EXPECT_EQ((std::vector<std::string>{"delete a"}), fLog);
  fStage.mDisposeChildren(&fStage);
  fStage.mEmptyTrash();
  EXPECT_EQ(0, fStage.mGetChildCount());
}

// What a script may name and dispose: never the stage itself, nothing by the id -1 that every
// object has until it gets one, and nothing another object owns (a member, say), which would
// otherwise be deleted twice or freed though never allocated.
TEST_F(tDisposalTest, TheStageUnnamedObjectsAndOwnedOnesAreNotDisposed) {
  tProbe owned("owned", &fLog);
  owned.mSetFlag(kObjOwned, true);
  auto* unnamed = new tProbe("unnamed", &fLog);
  auto* named = new tProbe("named", &fLog);
  named->mSetObjectId(7);
  fStage.mAddChild(&owned);
  fStage.mAddChild(unnamed);
  fStage.mAddChild(named);
  EXPECT_EQ(nullptr, fStage.mFindObject(-1));
  EXPECT_EQ(named, fStage.mFindObject(7));
  fStage.mDispose();
  // The lookup yields null here, so disposing null has to be harmless.
  gDisposeObject(fStage.mFindObject(-1));
  // Null keeps no branch, so everything the stage may dispose goes; owned stays because of its
  // flag.
  fStage.mDisposeAllBut(nullptr);
  fStage.mEmptyTrash();
  EXPECT_EQ((std::vector<std::string>{"delete named", "delete unnamed"}), fLog);
  EXPECT_FALSE(fStage.mIsDisposed());
  EXPECT_EQ(&owned, fStage.mGetFirstChild());
  EXPECT_TRUE(owned.mIsShown());
  fStage.mRemoveChild(&owned, false);
}

}  // namespace
