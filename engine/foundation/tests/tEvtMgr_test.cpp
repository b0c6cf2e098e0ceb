/*
 * Drives the event manager through its ring of pending events, its quit request and its
 * notifications. Records go in through mPostEvent or mSendNotification and come out of mPopEvent
 * in the order they went in, while a notification with a target reaches that target directly.
 * Message boxes and tag texts come from global hooks, so the quit test installs its own and takes
 * them out again before its local objects die.
 */
#include "engine/foundation/tEvtMgr.h"

#include <gtest/gtest.h>

#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tMessageBox.h"

namespace {

// A key record numbered by its key word.
tEvtRecord gKey(int32_t number = 0) { return tKeyEvent{number}.mRecord(); }

// Answers message boxes from a script and remembers what they said.
class tScriptedBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string& title, const std::string& text, int kind) override {
    fTitle = title;
    fText = text;
    fKind = kind;
    return fAnswer;
  }
  int fAnswer = kAnswerNo;
  std::string fTitle, fText;
  int fKind = -1;
};

TEST(tEvtMgr, RingHoldsAtMost255) {
  tEvtMgr mgr;
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(mgr.mPostEvent(gKey(i)));
  // The ring is full at 255, so the 256th post is refused and the records already queued keep
  // their places.
  EXPECT_FALSE(mgr.mPostEvent(gKey(255)));
  EXPECT_EQ(mgr.mGetCount(), 255);
  tEvtRecord out;
  for (int i = 0; i < 255; ++i) {
    ASSERT_TRUE(mgr.mPopEvent(out));
    EXPECT_EQ(tKeyEvent::mFrom(out).fKey, i);
  }
  EXPECT_FALSE(mgr.mPopEvent(out));
  EXPECT_EQ(out.fType, kEvtNone);
}

TEST(tEvtMgr, OrderSurvivesWrapAround) {
  tEvtMgr mgr;
  tEvtRecord out;
  // 300 posts against 150 pops leave at most 151 records queued, so no post is refused although
  // the indices run past the end of the ring.
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(mgr.mPostEvent(tMouseEvent{kEvtMouseMove, i, 0, 0}.mRecord()));
    if (i % 2 == 1) {  // two in, one out: the indices pass 255 and wrap
      ASSERT_TRUE(mgr.mPopEvent(out));
      EXPECT_EQ(tMouseEvent::mFrom(out).fX, i / 2);
    }
  }
  for (int i = 150; i < 300; ++i) {
    ASSERT_TRUE(mgr.mPopEvent(out));
    EXPECT_EQ(tMouseEvent::mFrom(out).fX, i);
  }
}

TEST(tEvtMgr, QuitStopsDeliveryAndInitEmpties) {
  tEvtMgr mgr;
  mgr.mPostEvent(gKey());
  EXPECT_TRUE(mgr.mRequestQuit(3, false));
  EXPECT_FALSE(mgr.mIsRunning());
  EXPECT_EQ(mgr.mGetExitCode(), 3);
  tEvtRecord out;
  // Quitting blocks the pop but keeps the record, so the count stays 1 until mInit clears it.
  EXPECT_FALSE(mgr.mPopEvent(out));
  EXPECT_EQ(mgr.mGetCount(), 1);
  mgr.mInit();
  EXPECT_TRUE(mgr.mIsRunning());
  EXPECT_EQ(mgr.mGetCount(), 0);
  EXPECT_EQ(mgr.mGetExitCode(), 0);
}

TEST(tEvtMgr, QuitAnsweredNoKeepsRunning) {
  tScriptedBoxes boxes;
  gSetMessageBoxBackend(&boxes);
  gSetTagTextSource([](const char* tag) { return tString(tag) + "!"; });
  tEvtMgr mgr;
  EXPECT_FALSE(mgr.mRequestQuit(0, true));
  EXPECT_TRUE(mgr.mIsRunning());
  EXPECT_EQ(boxes.fKind, 2);
  EXPECT_EQ(boxes.fTitle, "tConfirmExitTitle!");
  EXPECT_EQ(boxes.fText, "tConfirmExit!");
  boxes.fAnswer = kAnswerYes;
  EXPECT_TRUE(mgr.mRequestQuit(5, true));
  EXPECT_FALSE(mgr.mIsRunning());
  EXPECT_EQ(mgr.mGetExitCode(), 5);
  // boxes is a local object: the global hook would point at a dead object if it stayed set after
  // the test.
  gSetTagTextSource(nullptr);
  gSetMessageBoxBackend(nullptr);
}

class tCountingTarget : public tEventTarget {
 public:
  bool mHandleEvent(tEvtRecord& e) override {
    ++fCalls;
    const tNotificationEvent notice = tNotificationEvent::mFrom(e);
    fValue = notice.fValue;
    fName = *notice.fMessage;
    return true;
  }
  int fCalls = 0;
  intptr_t fValue = 0;
  tString fName;
};

TEST(tEvtMgr, NotificationsGoToTheirTargetAtOnceOrQueue) {
  tEvtMgr mgr;
  tCountingTarget target;
  const int32_t number = 42;
  // With kValueNumber the value is handed over by address, and the target finds the number itself,
  // 42, in fValue.
  EXPECT_TRUE(mgr.mSendNotification(7, new tString("ping"), &target, tEvtMgr::kValueNumber, &number));
  EXPECT_EQ(target.fCalls, 1);
  EXPECT_EQ(target.fValue, 42);
  EXPECT_EQ(target.fName, "ping");
  EXPECT_EQ(mgr.mGetCount(), 0);

  EXPECT_TRUE(mgr.mSendNotification(8, new tString("later"), nullptr, tEvtMgr::kValueObject, new tString("v")));
  tEvtRecord out;
  ASSERT_TRUE(mgr.mPopEvent(out));
  EXPECT_EQ(out.fType, kEvtNotification);
  EXPECT_EQ(tNotificationEvent::mFrom(out).fSenderId, 8);
  EXPECT_EQ(*tNotificationEvent::mFrom(out).mValueText(), "v");
  mgr.mDisposeEvent(out);  // frees both texts: the sanitizer run would see a leak otherwise
}

TEST(tEvtMgr, FullRingDisposesADroppedNotification) {
  tEvtMgr mgr;
  for (int i = 0; i < 255; ++i) mgr.mPostEvent(gKey());
  // True does not mean queued here: the ring is full, the count stays 255, and the manager has to
  // free both texts itself.
  EXPECT_TRUE(mgr.mSendNotification(1, new tString("dropped"), nullptr, tEvtMgr::kValueObject, new tString("x")));
  EXPECT_EQ(mgr.mGetCount(), 255);
  // Queued notifications are freed when the queue is emptied.
  mgr.mInit();
  // Nothing pops this one, so it is still queued when mgr is destroyed.
  mgr.mSendNotification(1, new tString("queued"), nullptr, 0, nullptr);
}

}  // namespace
