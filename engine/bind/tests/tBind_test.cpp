// Notifiers and notifiees, bounded values, actions, and binding by dotted name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bind/tAction.h"
#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "testsupport/tDebugCapture.h"

namespace {

// Records every code it hears; may run a step from inside a notification.
class tRecorder : public tVisNotifiee {
 public:
  void mOnNotify(int32_t code) override {
    fCodes.push_back(code);
    if (fOnNotify) fOnNotify(code);
  }
  std::vector<int32_t> mTake() {
    std::vector<int32_t> codes;
    codes.swap(fCodes);
    return codes;
  }
  std::vector<int32_t> fCodes;
  std::function<void(int32_t)> fOnNotify;
};

using tCodes = std::vector<int32_t>;

TEST(tNotifier, AttachDetachAndDestructionTellTheNotifiee) {
  tRecorder a, b;
  {
    tValue<int32_t> value(5);
    value.mAttach(&a);
    EXPECT_EQ(a.mTake(), tCodes{kNotifyAttached});
    EXPECT_EQ(a.mGetNotifier(), &value);
    value.mAttach(&b);
    value.mSet(5);  // unchanged: nothing
    value.mSet(6);
    EXPECT_EQ(a.mTake(), tCodes{kNotifyChanged});
    value.mDetach(&b);
    EXPECT_EQ(b.mTake(), (tCodes{kNotifyAttached, kNotifyChanged, kNotifyDetached}));
    EXPECT_EQ(b.mGetNotifier(), nullptr);
    // Attaching elsewhere leaves the first notifier.
    tValue<int32_t> other;
    other.mAttach(&b);
    b.mTake();
    other.mSet(1);
    value.mSet(7);
    EXPECT_EQ(b.mTake(), tCodes{kNotifyChanged});
    other.mDetach(&b);
  }
  // The value went first: its notifiee heard 2 and is free.
  EXPECT_EQ(a.mTake(), (tCodes{kNotifyChanged, kNotifyDetached}));
  EXPECT_EQ(a.mGetNotifier(), nullptr);
  a.mDisconnect();
}

TEST(tNotifier, ANotifieeMayLeaveOrDestroyOthersWhileBeingNotified) {
  tValue<int32_t> value;
  auto a = std::make_unique<tRecorder>();
  auto b = std::make_unique<tRecorder>();
  tRecorder c;
  value.mAttach(a.get());
  value.mAttach(b.get());
  value.mAttach(&c);
  // a destroys b and detaches itself; c still hears the change, b never does.
  a->fOnNotify = [&](int32_t code) {
    if (code != kNotifyChanged) return;
    b.reset();
    a->mDisconnect();
  };
  c.mTake();
  value.mSet(1);
  EXPECT_EQ(c.mTake(), tCodes{kNotifyChanged});
  EXPECT_EQ(value.mNotifieeCount(), 1u);
  EXPECT_EQ(a->mGetNotifier(), nullptr);
  // A notifiee destroyed while its notifier is destroyed, from that notifier's code 2.
  auto d = std::make_unique<tRecorder>();
  {
    tValue<int32_t> doomed;
    doomed.mAttach(&c);
    doomed.mAttach(d.get());
    c.fOnNotify = [&](int32_t code) {
      if (code == kNotifyDetached) d.reset();
    };
  }
  EXPECT_EQ(d, nullptr);
}

TEST(tValues, BoundedIntegersNotifyOnlyOnChange) {
  tMinMaxInt value(0, 10, 4);
  tRecorder r;
  value.mAttach(&r);
  r.mTake();
  struct {
    std::function<void()> fStep;
    int32_t fValue, fMinimum, fMaximum;
    size_t fNotifications;
  } steps[] = {
      {[&] { value.mSet(4); }, 4, 0, 10, 0},
      {[&] { value.mSet(12); }, 10, 0, 10, 1},
      {[&] { value.mSet(11); }, 10, 0, 10, 0},  // clamps to the same value
      {[&] { value.mSet(-3); }, 0, 0, 10, 1},
      {[&] { value.mSetRange(0, 10); }, 0, 0, 10, 0},
      {[&] { value.mSetRange(5, 2); }, 0, 0, 10, 0},  // minimum above maximum: ignored
      {[&] { value.mSetRange(3, 8); }, 3, 3, 8, 2},   // the value moves in, then the range
      {[&] { value.mSetMaximum(8); }, 3, 3, 8, 0},
      {[&] { value.mSetMaximum(1); }, 1, 1, 1, 3},  // the minimum and the value follow
      {[&] { value.mSetMinimum(6); }, 6, 6, 6, 3},  // and the other way
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].fStep();
    EXPECT_EQ(value.mGet(), steps[i].fValue) << i;
    EXPECT_EQ(value.mGetMinimum(), steps[i].fMinimum) << i;
    EXPECT_EQ(value.mGetMaximum(), steps[i].fMaximum) << i;
    EXPECT_EQ(r.mTake().size(), steps[i].fNotifications) << i;
  }
  tSubRangeInt page(0, 100);
  page.mAttach(&r);
  r.mTake();
  page.mSetPageSize(10);
  page.mSetPageSize(10);
  EXPECT_EQ(r.mTake().size(), 1u);
}

TEST(tValues, FloatsTextsAndListsFollowTheirOwnRules) {
  tMinMaxFloat level;
  tRecorder r;
  level.mAttach(&r);
  r.mTake();
  level.mSet(0.5f);
  level.mSet(0.5f);
  level.mAddToValue(2.0f);
  EXPECT_FLOAT_EQ(level.mGet(), 1.0f);
  EXPECT_EQ(r.mTake().size(), 2u);
  level.mSetUnclamped(1.0f);  // the same value, notified all the same
  level.mSetUnclamped(7.0f);
  EXPECT_FLOAT_EQ(level.mGet(), 7.0f);
  EXPECT_EQ(r.mTake().size(), 2u);
  level.mDetach(&r);
  r.mTake();

  tValueI<tString> text(tString("a"));
  text.mAttach(&r);
  text.mSet(tString("a"));
  EXPECT_EQ(r.mTake(), (tCodes{kNotifyAttached, kNotifyChanged}));
  text.mDetach(&r);
  r.mTake();

  tDropListData list;
  EXPECT_EQ(list.mGet().fSelection, 1u);
  EXPECT_EQ(list.mGet().fMaxRows, 20u);
  const std::vector<tString> rows = {tString("one"), tString("two")};
  list.mAttach(&r);
  list.mSet(2, 5, 9, &rows);
  list.mSet(2, 5, 9, &rows);
  EXPECT_EQ(list.mGet().fList, &rows);
  EXPECT_EQ(r.mTake(), (tCodes{kNotifyAttached, kNotifyChanged, kNotifyChanged}));
  list.mDetach(&r);
}

struct tDialog {
  int fCalls = 0;
  intptr_t fLastA = 0, fLastB = 0, fLastC = 0;
  static uint32_t mOnExit(tDialog* dialog, intptr_t a, intptr_t b) {
    ++dialog->fCalls;
    dialog->fLastA = a;
    dialog->fLastB = b;
    return 7;
  }
  static uint32_t mOnEvent(tDialog* dialog, intptr_t a, intptr_t b, intptr_t c, const tString&) {
    ++dialog->fCalls;
    dialog->fLastA = a;
    dialog->fLastB = b;
    dialog->fLastC = c;
    return 9;
  }
};

uint32_t gGlobalHandler(intptr_t a, intptr_t b) { return uint32_t(a + b); }

TEST(tActions, EachKindCallsItsHandlers) {
  tDialog dialog;
  tAction<tDialog> exit(&tDialog::mOnExit, &dialog);
  EXPECT_EQ(exit.mInvoke(1, 2), 7u);
  EXPECT_EQ(dialog.fLastB, 2);

  // The two-argument handler first; without it the five-argument one with c = 2.
  tUIAction<tDialog> both(&tDialog::mOnExit, &tDialog::mOnEvent, &dialog);
  tUIAction<tDialog> five(nullptr, &tDialog::mOnEvent, &dialog);
  tUIAction<tDialog> two(&tDialog::mOnExit, nullptr, &dialog);
  EXPECT_EQ(both.mInvoke(3, 4), 7u);
  EXPECT_EQ(five.mInvoke(3, 4), 9u);
  EXPECT_EQ(dialog.fLastC, 2);
  EXPECT_EQ(five.mInvokeEx(1, 1, 6, tString()), 9u);
  EXPECT_EQ(dialog.fLastC, 6);
  EXPECT_EQ(two.mInvokeEx(1, 1, 6, tString()), 0u);
  EXPECT_EQ(dialog.fCalls, 4);

  tGlobalAction global(&gGlobalHandler);
  EXPECT_EQ(global.mInvoke(2, 3), 5u);
  EXPECT_EQ(tGlobalAction().mInvoke(2, 3), 0u);

  // A user fires the action it is bound to with itself and 1; a blocked change is heard.
  tActionUser user;
  EXPECT_EQ(user.mFireAction(), 0u);
  exit.mAttach(&user);
  EXPECT_EQ(user.mFireAction(), 7u);
  EXPECT_EQ(dialog.fLastA, reinterpret_cast<intptr_t>(&user));
  EXPECT_EQ(dialog.fLastB, 1);
  tRecorder r;
  exit.mAttach(&r);
  exit.mSetBlocked(0x10000);
  EXPECT_FALSE(exit.mIsBlocked());
  exit.mSetBlocked(1);
  exit.mSetBlocked(1);
  EXPECT_TRUE(exit.mIsBlocked());
  EXPECT_EQ(r.mTake(), (tCodes{kNotifyAttached, kNotifyChanged, kNotifyChanged}));
  exit.mDetach(&r);
  exit.mDetach(&user);
}

// A fresh registry scope per test; the debug output captured.
class tConnectTest : public testing::Test {
 protected:
  void TearDown() override { gSetPathConnector(nullptr); }
  tCapturedDebugOutput fLines;
};

TEST_F(tConnectTest, DottedNamesBindThroughTheRegisteredScope) {
  tConnector first, second;
  tValue<int32_t> text(1), other(2);
  first.mAddMember(&text, "mText");
  second.mAddMember(&other, "mText");
  gRegisterConnectable(&first, "tOkDialog");
  tRecorder r;
  EXPECT_TRUE(gConnectObject(&r, "tOkDialog.mText"));
  EXPECT_EQ(r.mGetNotifier(), &text);
  // The later registration of a scope wins.
  gRegisterConnectable(&second, "tOkDialog");
  r.mSetConnectionName("tOkDialog.mText");
  EXPECT_TRUE(gConnectByName(&r, r.mGetConnectionName()));
  EXPECT_EQ(r.mGetNotifier(), &other);
  EXPECT_EQ(fLines.mTake(), "");

  // A known scope without the member answers true and reports the member.
  tRecorder s;
  EXPECT_TRUE(gConnectObject(&s, "tOkDialog.mExit"));
  EXPECT_EQ(s.mGetNotifier(), nullptr);
  EXPECT_EQ(fLines.mTake(), "connector does not know notifier 'mExit'\n");
  // Without a dot the whole name is the scope.
  EXPECT_TRUE(gConnectObject(&s, "tOkDialog"));
  EXPECT_EQ(fLines.mTake(), "connector does not know notifier ''\n");

  // An unknown scope goes to the stage, then is reported with the whole name; quiet says nothing.
  std::vector<std::string> asked;
  static std::vector<std::string>* sAsked;
  sAsked = &asked;
  gSetPathConnector([](tNotifiee*, const tString& path) {
    sAsked->push_back(path.mToUTF8());
    return path == "panel.button";
  });
  EXPECT_TRUE(gConnectObject(&s, "panel.button"));
  EXPECT_FALSE(gConnectObject(&s, "nowhere.mText"));
  EXPECT_EQ(asked, (std::vector<std::string>{"panel.button", "nowhere.mText"}));
  EXPECT_EQ(fLines.mTake(), "App could not find 'nowhere.mText' to do connection\n");
  gDebugQuiet = 1;
  EXPECT_FALSE(gConnectObject(&s, "nowhere.mText"));
  gDebugQuiet = 0;
  EXPECT_EQ(fLines.mTake(), "");
}

TEST_F(tConnectTest, DestroyedConnectorsAndMembersAreNeverReachedByName) {
  tRecorder r;
  auto value = std::make_unique<tValue<int32_t>>(3);
  {
    tConnector dialog;
    dialog.mAddMember(value.get(), "mScore");
    auto owned = std::make_unique<tValue<int32_t>>(4);
    dialog.mAddMember(owned.get(), "mLevel");
    dialog.mAdopt(std::move(owned));
    gRegisterConnectable(&dialog, "tScoreDialog");
    EXPECT_TRUE(gConnectObject(&r, "tScoreDialog.mLevel"));
    EXPECT_NE(r.mGetNotifier(), nullptr);
    // A destroyed member leaves the map; the scope still answers.
    value.reset();
    EXPECT_EQ(dialog.mFindMember("mScore"), nullptr);
    EXPECT_TRUE(gConnectObject(&r, "tScoreDialog.mScore"));
    EXPECT_EQ(fLines.mTake(), "connector does not know notifier 'mScore'\n");
  }
  // The owned value went with the connector (its notifiee heard 2), and so did the scope.
  EXPECT_EQ(r.mGetNotifier(), nullptr);
  EXPECT_EQ(gGetConnectManager().mFindScope("tScoreDialog"), nullptr);
  EXPECT_FALSE(gConnectObject(&r, "tScoreDialog.mLevel"));
  EXPECT_EQ(fLines.mTake(), "App could not find 'tScoreDialog.mLevel' to do connection\n");

  // Replacing a member lets go of the notifier it named: destroying it later touches nothing.
  tConnector dialog;
  auto first = std::make_unique<tValue<int32_t>>();
  tValue<int32_t> second;
  dialog.mAddMember(first.get(), "mValue");
  dialog.mAddMember(&second, "mValue");
  first.reset();
  EXPECT_EQ(dialog.mFindMember("mValue"), &second);
}

}  // namespace
