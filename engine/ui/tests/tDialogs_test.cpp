// Dialogs: opening by name with the handler's members bound, closing from inside an action and
// opening again, the handler's ownership, a missing group, fitting, dragging, the requests a
// dialog forwards to its named controls, and the dialog manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/tPart.h"
#include "engine/ui/tButton.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/tDialogObj.h"
#include "engine/ui/tJ8DialogManager.h"
#include "engine/ui/tStaticText.h"
#include "engine/ui/tValueBtn.h"
#include "engine/ui/tVisGroup.h"
#include "engine/ui/tests/tToolkitFixture.h"
#include "platform/tMessageBoxBackend.h"
#include "testsupport/tDebugCapture.h"

namespace {

constexpr const char* kDialogCast = R"(
file ui
palette gamePalette cube
sprite panel rect 200 100 12 13
sprite up rect 40 20 12 13
sprite off rect 10 10 60 13
sprite on rect 10 10 61 13
statictext message 180 40 label=tSample.mText
pushbutton exit normal=up target=tSample.mExit
valuebutton check normal=off,on
valuebutton ra normal=off,on
valuebutton rb normal=off,on
radiogroup choice ra@0,0 rb@20,0
group options check@0,0 choice@0,20
group dSample panel@100,100 message@110,110 exit@250,170 options@110,140
group dOther panel@0,0 exit@150,70
)";

// A dialog with a text and an exit button; Enter and Escape exit too.
class tSample : public tCorvaneDialogHandler {
 public:
  explicit tSample(const char* text, const char* group = "dSample", int* deleted = nullptr)
      : fTextGiven(text), fGroup(group), fDeleted(deleted) {
    mSetWantsIdle(true);
  }
  ~tSample() override {
    if (fDeleted != nullptr) ++*fDeleted;
  }

  void mAttach(tDialogObj* dialog) override {
    tCorvaneDialogHandler::mAttach(dialog);
    fExit.mSet(&tSample::mOnExit, this);
    mPublishScope("tSample");
    mPublish(fExit, "mExit");
    mPublish(fText, "mText");
    fText.mSet(tString(fTextGiven));
  }
  const tString& mGetGroupName() override { return mNameGroup(fGroup); }
  void mAfterLoad(tVisObject* group) override {
    ++fLoads;
    mCentreOnStage(group);
  }
  bool mHandleEvent(tEvtRecord& event) override {
    if (tCorvaneDialogHandler::mHandleEvent(event)) return true;
    if (event.fType != kEvtKey) return false;
    const intptr_t key = tKeyEvent::mFrom(event).fKey & 0xFF;
    if (key == kKeyEnter || key == kKeyEscape) mOnExit(this, 0, 0);
    return true;
  }
  void mIdle() override { ++fThinks; }

  static uint32_t mOnExit(tSample* sample, intptr_t, intptr_t) {
    ++sample->fExits;
    sample->mGetDialog()->mClose();
    sample->mGetDialog()->mRemoveHandler();
    return 0;
  }

  tAction<tSample> fExit;
  tValueI<tString> fText;
  const char* fTextGiven;
  const char* fGroup;
  int* fDeleted;
  int fLoads = 0, fExits = 0, fThinks = 0;
};

// The boxes the dialogs show, answered at once.
class tRecordedBoxes : public tMessageBoxBackend {
 public:
  tRecordedBoxes() { gSetMessageBoxBackend(this); }
  ~tRecordedBoxes() override { gSetMessageBoxBackend(nullptr); }
  int mShow(const std::string& title, const std::string& text, int) override {
    fShown.push_back(title + ": " + text);
    return kAnswerOk;
  }
  std::vector<std::string> fShown;
};

class tDialogTest : public tToolkitTest {
 protected:
  void SetUp() override {
    fParts = std::make_unique<tStartedDialogManager>();
    fManager = fParts->mGet();
    tToolkitTest::SetUp();
    mLoad(kDialogCast);
    fLayer = new tPairlockDialogObj;
    fStage.mAddChild(fLayer);
    fLayer->mResetBounds();
  }
  void TearDown() override {
    fStage.mEmptyTrash();
    tToolkitTest::TearDown();
    fParts.reset();
  }
  void mClick(int32_t x, int32_t y) {
    mMouse(kEvtLeftDown, x, y);
    mMouse(kEvtLeftUp, x, y);
    mDispatch();
  }
  tStaticText* mMessage() { return dynamic_cast<tStaticText*>(fLayer->mFindChildByName("message")); }

  std::unique_ptr<tStartedDialogManager> fParts;
  tJ8DialogManager* fManager = nullptr;
  tPairlockDialogObj* fLayer = nullptr;
};

TEST_F(tDialogTest, ADialogOpensByNameClosesFromItsOwnActionAndOpensAgain) {
  EXPECT_EQ(gGetDialogManager(), fManager);
  EXPECT_TRUE(fLayer->mWantsIdle());
  int deleted = 0;
  auto* first = new tSample("Hello", "dSample", &deleted);
  tVisObject* group = fLayer->mOpen(first, false);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->mGetObjectId(), int32_t(mId("dSample")));
  EXPECT_TRUE(fLayer->mIsOpen());
  EXPECT_EQ(fLayer->mGetGroup(), group);
  EXPECT_EQ(fLayer->mGetHandler(), first);
  EXPECT_EQ(group->mGetParent(), fLayer);
  EXPECT_EQ(first->mGetParent(), fLayer);
  EXPECT_EQ(first->fLoads, 1);
  // Laid out for 640 by 480, centred on the 960 by 720 screen.
  EXPECT_EQ(group->mFindChildByName("panel")->mGetBounds(), tRect(260, 220, 460, 320));
  EXPECT_EQ(fLayer->mGetBounds(), group->mGetBounds());
  // The group's controls bound themselves to the handler's members.
  ASSERT_NE(mMessage(), nullptr);
  EXPECT_EQ(mMessage()->mGetShownText(), "Hello");
  first->fText.mSet(tString("Changed"));
  EXPECT_EQ(mMessage()->mGetShownText(), "Changed");
  auto* exit = dynamic_cast<tPushBtn*>(group->mFindChildByName("exit"));
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->mGetAction(), &first->fExit);

  // The button closes the dialog from inside its action; the objects go at the end of the frame.
  mClick(420, 300);
  EXPECT_EQ(first->fExits, 1);
  EXPECT_FALSE(fLayer->mIsOpen());
  EXPECT_EQ(fLayer->mGetGroup(), nullptr);
  EXPECT_EQ(fLayer->mGetHandler(), nullptr);
  EXPECT_TRUE(first->mIsDisposed());
  EXPECT_TRUE(group->mIsDisposed());
  EXPECT_EQ(deleted, 0);

  // Another dialog opens on the same object before the frame ends.
  auto* second = new tSample("Again", "dSample", &deleted);
  tVisObject* again = fLayer->mOpen(second, false);
  ASSERT_NE(again, nullptr);
  fStage.mEmptyTrash();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(mMessage()->mGetShownText(), "Again");
  EXPECT_EQ(fLayer->mGetChildCount(), 2);
  // The handler thinks every frame through the layer; a key that closes the dialog is used.
  fStage.mIdle();
  EXPECT_EQ(second->fThinks, 1);
  EXPECT_TRUE(gOfferKey(fStage, kKeyEnter));
  EXPECT_EQ(second->fExits, 1);
  EXPECT_FALSE(fLayer->mIsOpen());
  fStage.mEmptyTrash();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(fLayer->mGetChildCount(), 0);
}

TEST_F(tDialogTest, TheDialogTakesItsHandlerAndAMissingGroupIsShownNotFatal) {
  int deleted = 0;
  ASSERT_NE(fLayer->mOpen(new tSample("One", "dSample", &deleted), false), nullptr);
  // Refused on an open dialog: the second handler is not attached and goes at the end of the frame.
  auto* refused = new tSample("Two", "dSample", &deleted);
  EXPECT_EQ(fLayer->mOpen(refused, false), nullptr);
  EXPECT_TRUE(refused->mIsDisposed());
  EXPECT_EQ(refused->mGetDialog(), nullptr);
  EXPECT_EQ(mMessage()->mGetShownText(), "One");
  fStage.mEmptyTrash();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(fLayer->mOpen(nullptr, false), nullptr);
}

TEST_F(tDialogTest, RemovingTheHandlerBeforeClosingIsRefused) {
  ASSERT_NE(fLayer->mOpen(new tSample("One"), false), nullptr);
  EXPECT_THROW(fLayer->mRemoveHandler(), tAssertFailure);
  fLayer->mClose();
  int deleted = 0;
  auto* leftOver = fLayer->mGetHandler();
  ASSERT_NE(leftOver, nullptr);
  ASSERT_NE(fLayer->mOpen(new tSample("Two", "dSample", &deleted), false), nullptr);
  EXPECT_TRUE(leftOver->mIsDisposed());
  EXPECT_EQ(mMessage()->mGetShownText(), "Two");
}

TEST_F(tDialogTest, AMissingGroupIsShownByNameAndTheGameGoesOn) {
  mLoadTags({{"tDialogMissing", "The dialog %dialog% is missing."}, {"tJ8Error_Error", "Error"}});
  tRecordedBoxes boxes;
  tCapturedDebugOutput lines;
  int deleted = 0;
  auto* lost = new tSample("Lost", "dNoSuchDialog", &deleted);
  EXPECT_EQ(fLayer->mOpen(lost, true), nullptr);
  EXPECT_EQ(boxes.fShown, (std::vector<std::string>{"Error: The dialog dNoSuchDialog is missing."}));
  EXPECT_NE(lines.mText().find("dNoSuchDialog"), std::string::npos);
  EXPECT_FALSE(fLayer->mIsOpen());
  EXPECT_EQ(fLayer->mGetHandler(), nullptr);
  EXPECT_TRUE(lost->mIsDisposed());
  fStage.mEmptyTrash();
  EXPECT_EQ(deleted, 1);
  // Its members went with it.
  EXPECT_EQ(fManager->mFindMember("mText"), nullptr);
  // The layer still works.
  EXPECT_NE(fLayer->mOpen(new tSample("Found"), false), nullptr);
}

TEST_F(tDialogTest, FittingFollowsTheGroupAndIsUndoneByTheNextOpen) {
  EXPECT_EQ(fLayer->mGetBounds(), tRect(0, 0, 960, 720));
  tVisObject* group = fLayer->mOpen(new tSample("Fit"), true);
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(fLayer->mIsFitted());
  EXPECT_EQ(fLayer->mGetBounds(), group->mGetBounds());
  tSample::mOnExit(dynamic_cast<tSample*>(fLayer->mGetHandler()), 0, 0);
  EXPECT_EQ(fLayer->mGetBounds(), tRect(0, 0, 0, 0));  // fitted to no group
  // Opened without fitting, the earlier fit gives way to the screen; the handler fits on its
  // first event.
  auto* handler = new tSample("Loose");
  group = fLayer->mOpen(handler, false);
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(fLayer->mIsFitted());
  EXPECT_EQ(fLayer->mGetBounds(), tRect(0, 0, 960, 720));
  EXPECT_TRUE(mMouse(kEvtMouseMove, 0, 0));
  EXPECT_EQ(fLayer->mGetBounds(), group->mGetBounds());
  fLayer->mResetBounds();
  EXPECT_EQ(fLayer->mGetBounds(), tRect(0, 0, 960, 720));
  EXPECT_FALSE(fLayer->mIsOpen());
}

TEST_F(tDialogTest, TheDialogIsDraggedByAnyPointNoControlTakes) {
  tVisObject* group = fLayer->mOpen(new tSample("Drag"), false);
  ASSERT_NE(group, nullptr);
  auto* handler = dynamic_cast<tSample*>(fLayer->mGetHandler());
  const tRect before = group->mGetBounds();
  const tRect handlerBefore = handler->mGetBounds();
  const tObjBase* panel = group->mFindChildByName("panel");
  // Pressed on the panel, moved by (5, 3), released outside the dialog.
  EXPECT_TRUE(mMouse(kEvtLeftDown, 270, 230));
  EXPECT_TRUE(handler->mIsDragging());
  EXPECT_TRUE(mMouse(kEvtMouseMove, 275, 233));
  tRect moved = before;
  moved.mOffset(5, 3);
  EXPECT_EQ(group->mGetBounds(), moved);
  EXPECT_EQ(fLayer->mGetBounds(), moved);
  EXPECT_EQ(panel->mGetBounds(), tRect(265, 223, 465, 323));
  tRect handlerMoved = handlerBefore;
  handlerMoved.mOffset(5, 3);
  EXPECT_EQ(handler->mGetBounds(), handlerMoved);
  EXPECT_TRUE(mMouse(kEvtLeftUp, 900, 700));
  EXPECT_FALSE(handler->mIsDragging());
  EXPECT_EQ(fStage.mGetCapturedChild(), nullptr);
  EXPECT_TRUE(mMouse(kEvtMouseMove, 910, 710));
  EXPECT_EQ(group->mGetBounds(), moved);
  // While the dialog is open, presses outside it are swallowed without a drag; a control takes
  // its own press.
  EXPECT_TRUE(mMouse(kEvtLeftDown, 10, 10));
  EXPECT_FALSE(handler->mIsDragging());
  EXPECT_TRUE(mMouse(kEvtLeftUp, 10, 10));
  EXPECT_TRUE(mMouse(kEvtRightDown, 10, 10));
  EXPECT_FALSE(mMouse(kEvtRightUp, 10, 10));
  mClick(425, 303);
  EXPECT_EQ(handler->fExits, 1);
  EXPECT_FALSE(handler->mIsDragging());
}

TEST_F(tDialogTest, RequestsReachTheNamedControlsOfTheGroup) {
  ASSERT_NE(fLayer->mOpen(new tSample("Ask"), false), nullptr);
  tDialogHandlerBase* handler = fLayer->mGetHandler();
  auto* check = dynamic_cast<tValueBtn*>(fLayer->mFindChildByName("check"));
  auto* choice = dynamic_cast<tRadioGroup*>(fLayer->mFindChildByName("choice"));
  ASSERT_TRUE(check != nullptr && choice != nullptr);
  handler->mSetRadioValue("choice", 2);
  EXPECT_EQ(handler->mGetRadioValue("choice"), 2);
  EXPECT_EQ(choice->mGetValue(), 2);
  handler->mSetButtonValue("check", "options", 1);
  EXPECT_EQ(check->mGetValue(), 1);
  EXPECT_EQ(handler->mGetButtonValue("check", ""), 1);
  // Only the right kind counts.
  EXPECT_EQ(handler->mGetRadioValue("check"), -1);
  EXPECT_EQ(handler->mGetButtonValue("choice", ""), -1);
  EXPECT_EQ(handler->mGetRadioValue("nothing"), -1);
  handler->mSetButtonValue("message", "", 1);

  // Enabling: by name, inside a sub-group, in the whole group when the sub-group is unknown,
  // and the sub-group itself for an empty name.
  handler->mEnable("check", "options", false);
  EXPECT_TRUE(check->mIsDisabled());
  EXPECT_FALSE(handler->mIsEnabled("check", "options"));
  handler->mEnable("check", "noSuchGroup", true);
  EXPECT_FALSE(check->mIsDisabled());
  handler->mEnable("", "options", false);
  EXPECT_TRUE(check->mIsDisabled());
  handler->mEnable("", "choice", false);
  EXPECT_TRUE(fLayer->mFindChildByName("ra")->mIsDisabled());
  tCapturedDebugOutput lines;
  handler->mEnable("check", "exit", true);  // not inside that object
  EXPECT_TRUE(check->mIsDisabled());
  EXPECT_TRUE(handler->mIsEnabled("nothing", ""));
  handler->mEnable("", "", true);
  EXPECT_EQ(lines.mTake(),
            "Unable to find object named check to enable.\nUnable to find object named nothing to enable.\n"
            "Unable to find object named  to enable.\n");

  // Parts by name: the handler's own first, then the dialog's.
  EXPECT_EQ(handler->mFindPart("exit"), fLayer->mFindChildByName("exit"));
  EXPECT_EQ(handler->mFindPart("nothing"), nullptr);
}

TEST_F(tDialogTest, TheDialogManagerKeepsTheMembersOfTheLatestDialogOnly) {
  ASSERT_NE(fLayer->mOpen(new tSample("One"), false), nullptr);
  EXPECT_EQ(gGetConnectManager().mFindScope("tSample"), fManager);
  tNotifier* first = fManager->mFindMember("mText");
  ASSERT_NE(first, nullptr);
  // A second dialog publishing the same names takes them over; the first keeps its bindings.
  auto* other = new tPairlockDialogObj;
  fStage.mAddChild(other);
  other->mResetBounds();
  int deleted = 0;
  ASSERT_NE(other->mOpen(new tSample("Two", "dOther", &deleted), false), nullptr);
  EXPECT_NE(fManager->mFindMember("mText"), first);
  EXPECT_EQ(mMessage()->mGetShownText(), "One");
  // Deleting the dialog object with its dialog open deletes the dialog at once (nothing waits in
  // the trash) and forgets both members.
  fStage.mRemoveChild(other, false);
  delete other;
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(fStage.mTrashCount(), 0u);
  EXPECT_EQ(fManager->mFindMember("mExit"), nullptr);
  EXPECT_EQ(fManager->mFindMember("mText"), nullptr);
  // Disposed with the rest of the tree at the end of a frame, a dialog object takes its own.
  ASSERT_NE(fLayer->mGetHandler(), nullptr);
  fLayer->mDispose();
  fStage.mEmptyTrash();
  fLayer = nullptr;
  EXPECT_EQ(fStage.mTrashCount(), 0u);
}

}  // namespace
