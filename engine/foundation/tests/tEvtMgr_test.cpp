#include "engine/foundation/tEvtMgr.h"

#include <gtest/gtest.h>

#include "engine/foundation/tMessageBox.h"

namespace {

tEvtRecord gEvent(int32_t type, intptr_t word1 = 0) {
  tEvtRecord e;
  e.fType = type;
  e.fWord[1] = word1;
  return e;
}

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
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(mgr.mPostEvent(gEvent(kEvtKey, i)));
  EXPECT_FALSE(mgr.mPostEvent(gEvent(kEvtKey, 255)));
  EXPECT_EQ(mgr.mGetCount(), 255);
  tEvtRecord out;
  for (int i = 0; i < 255; ++i) {
    ASSERT_TRUE(mgr.mPopEvent(out));
    EXPECT_EQ(out.fWord[1], i);
  }
  EXPECT_FALSE(mgr.mPopEvent(out));
  EXPECT_EQ(out.fType, kEvtNone);
}

TEST(tEvtMgr, OrderSurvivesWrapAround) {
  tEvtMgr mgr;
  tEvtRecord out;
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(mgr.mPostEvent(gEvent(kEvtMouseMove, i)));
    if (i % 2 == 1) {  // two in, one out: the indices pass 255 and wrap
      ASSERT_TRUE(mgr.mPopEvent(out));
      EXPECT_EQ(out.fWord[1], i / 2);
    }
  }
  for (int i = 150; i < 300; ++i) {
    ASSERT_TRUE(mgr.mPopEvent(out));
    EXPECT_EQ(out.fWord[1], i);
  }
}

TEST(tEvtMgr, QuitStopsDeliveryAndInitEmpties) {
  tEvtMgr mgr;
  mgr.mPostEvent(gEvent(kEvtKey));
  EXPECT_TRUE(mgr.mRequestQuit(3, false));
  EXPECT_FALSE(mgr.mIsRunning());
  EXPECT_EQ(mgr.mGetExitCode(), 3);
  tEvtRecord out;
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
  gSetTagTextSource(nullptr);
  gSetMessageBoxBackend(nullptr);
}

class tCountingTarget : public tEventTarget {
 public:
  bool mHandleEvent(tEvtRecord& e) override {
    ++fCalls;
    fValue = e.fWord[3];
    fName = *reinterpret_cast<tString*>(e.fWord[1]);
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
  EXPECT_TRUE(mgr.mSendNotification(7, new tString("ping"), &target, tEvtMgr::kValueNumber, &number));
  EXPECT_EQ(target.fCalls, 1);
  EXPECT_EQ(target.fValue, 42);
  EXPECT_EQ(target.fName, "ping");
  EXPECT_EQ(mgr.mGetCount(), 0);

  EXPECT_TRUE(mgr.mSendNotification(8, new tString("later"), nullptr, tEvtMgr::kValueObject, new tString("v")));
  tEvtRecord out;
  ASSERT_TRUE(mgr.mPopEvent(out));
  EXPECT_EQ(out.fType, kEvtNotification);
  EXPECT_EQ(out.fWord[5], 8);
  EXPECT_EQ(*reinterpret_cast<tString*>(out.fWord[3]), "v");
  mgr.mDisposeEvent(out);  // frees both texts: the sanitizer run would see a leak otherwise
}

TEST(tEvtMgr, FullRingDisposesADroppedNotification) {
  tEvtMgr mgr;
  for (int i = 0; i < 255; ++i) mgr.mPostEvent(gEvent(kEvtKey));
  EXPECT_TRUE(mgr.mSendNotification(1, new tString("dropped"), nullptr, tEvtMgr::kValueObject, new tString("x")));
  EXPECT_EQ(mgr.mGetCount(), 255);
  // Queued notifications are freed when the queue is emptied.
  mgr.mInit();
  mgr.mSendNotification(1, new tString("queued"), nullptr, 0, nullptr);
}

}  // namespace
