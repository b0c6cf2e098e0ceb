// What scripts reach beyond themselves: properties by name, named actions, fades, notifications,
// simulated events and the objects of the stage.
#include <gtest/gtest.h>

#include "engine/bind/tAction.h"
#include "engine/bind/tValue.h"

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/script/tests/tScriptFixture.h"

namespace {

class tScriptAccessTest : public tScriptTest {};

struct tCase {
  const char* fBody;
  const char* fPrinted;
};

// The owner's "my.value", "my.text" and members by name; names that resolve to nothing give
// the access's default and consume a set's operand.
TEST_F(tScriptAccessTest, PropertiesOfTheOwner) {
  fOwner->fValue = 17;
  fOwner->fText = "hello";
  fOwner->fInts["speed"] = 3;
  fOwner->fStrings["caption"] = "Play";
  const tCase cases[] = {
      {"str \"my.value\"\nvalueop getint\nprint", "17"},
      {"str \"my.text\"\nvalueop getstr\nsay", "hello"},
      {"str \"my.speed\"\nvalueop getint\nprint", "3"},
      {"str \"my.caption\"\nvalueop getstr\nsay", "Play"},
      {"str \"my.value\"\nvalueop get\nprint\nprint", "117"},
      {"str \"my.text\"\nvalueop get\nprint\nsay", "7hello"},
      {"str \"my.caption\"\nvalueop get\nprint\nsay", "7Play"},
      {"str \"my.speed\"\nvalueop get\nprint\nprint", "13"},
      // Access of the wrong kind, unknown members and names without a dot are unresolved.
      {"str \"my.text\"\nvalueop getint\nprint", "0"},
      {"str \"my.value\"\nvalueop getstr\nconvert len\nprint", "0"},
      {"str \"my.unknown\"\nvalueop getint\nprint", "0"},
      {"str \"my.unknown\"\nvalueop get\nprint\nprint", "bad object type!\n10"},
      {"str \"nodot\"\nvalueop getint\nprint", "0"},
      {"push 0\nvalueop getint\nprint", "0"},
      // An unknown member's set leaves the stack as it was before the name.
      {"push 99\nstr \"my.unknown\"\npush 5\nvalueop setint\nprint", "99"},
      {"push 99\nstr \"nodot\"\nstr \"x\"\nvalueop setstr\nprint", "99"},
  };
  for (const tCase& c : cases) EXPECT_EQ(mRunBody(c.fBody), c.fPrinted) << c.fBody;

  mRunBody("str \"my.value\"\npush 4\nvalueop setint");
  EXPECT_EQ(fOwner->fValue, 4);
  mRunBody("str \"my.text\"\nstr \"bye\"\nvalueop setstr");
  EXPECT_EQ(fOwner->fText, tString("bye"));
  mRunBody("str \"my.speed\"\npush 8\npush 1\nvalueop set");
  EXPECT_EQ(fOwner->fInts["speed"], 8);
  mRunBody("str \"my.caption\"\nstr \"Stop\"\npush 7\nvalueop set");
  EXPECT_EQ(fOwner->fStrings["caption"], tString("Stop"));
}

// Without text, a typed access through "text" takes the member's property type; an integer
// through "text" is then unresolved, a string reads the (empty) text.
TEST_F(tScriptAccessTest, TypedTextWithoutTextUsesThePropertyType) {
  fOwner->fHasText = false;
  fOwner->fInts["text"] = 5;
  EXPECT_EQ(mRunBody("str \"my.text\"\nvalueop get\nprint\nprint"), "10");
  fOwner->fInts.clear();
  fOwner->fStrings["text"] = "unused";
  fOwner->fText = "own";
  EXPECT_EQ(mRunBody("str \"my.text\"\nvalueop get\nprint\nsay"), "7own");
}

// The object part is an asset name: the live object of that asset.
TEST_F(tScriptAccessTest, PropertiesOfNamedObjects) {
  tScripted* alpha = mAdd(1, &fStage);
  alpha->fValue = 31;
  EXPECT_EQ(mRunBody("str \"alpha.value\"\nvalueop getint\nprint"), "31");
  mRunBody("str \"alpha.value\"\npush 2\nvalueop setint");
  EXPECT_EQ(alpha->fValue, 2);
  // "lonely" is an asset with no live object: unresolved, and not looked up in the registry.
  tConnector lonely;
  tValue<int32_t> five(5);
  lonely.mAddMember(&five, "value");
  gRegisterConnectable(&lonely, "lonely");
  EXPECT_EQ(mRunBody("str \"lonely.value\"\nvalueop getint\nprint"), "0");
}

// An object part that names no asset: the whole name in the name-connection registry.
TEST_F(tScriptAccessTest, PublishedValuesByName) {
  tValue<int32_t> volume(60);
  tValueI<tString> name(tString("Ann"));
  tGlobalAction ok;
  fOptions.mAddMember(&volume, "fVolume");
  fOptions.mAddMember(&name, "fName");
  fOptions.mAddMember(&ok, "mOK");
  const tCase cases[] = {
      {"str \"tOptions.fVolume\"\nvalueop getint\nprint", "60"},
      {"str \"tOptions.fVolume\"\nvalueop get\nprint\nprint", "160"},
      {"str \"tOptions.fName\"\nvalueop getstr\nsay", "Ann"},
      {"str \"tOptions.fName\"\nvalueop get\nprint\nsay", "7Ann"},
      {"str \"tOptions.fName\"\nvalueop getint\nprint", "0"},
      {"str \"tOptions.mOK\"\nvalueop getint\nprint", "bad connector type!\n0"},
      {"str \"tNoDialog.fVolume\"\nvalueop getint\nprint",
       "App could not find 'tNoDialog.fVolume' to do connection\n0"},
  };
  for (const tCase& c : cases) EXPECT_EQ(mRunBody(c.fBody), c.fPrinted) << c.fBody;
  mRunBody("str \"tOptions.fVolume\"\npush 75\nvalueop setint\nstr \"tOptions.fName\"\nstr \"Bo\"\nvalueop setstr");
  EXPECT_EQ(volume.mGet(), 75);
  EXPECT_EQ(name.mGet(), tString("Bo"));
  EXPECT_EQ(volume.mNotifieeCount(), 0u);  // each access lets go of what it reached
}

// Named actions reach a dialog's action, unless it is blocked or no action.
TEST_F(tScriptAccessTest, NamedActions) {
  static int sInvokes = 0;
  sInvokes = 0;
  tGlobalAction ok([](intptr_t, intptr_t b) -> uint32_t {
    sInvokes += int(b);
    return 0;
  });
  tGlobalAction apply([](intptr_t, intptr_t) -> uint32_t {
    ADD_FAILURE() << "a blocked action ran";
    return 0;
  });
  apply.mSetBlocked(1);
  tValue<int32_t> volume;
  fOptions.mAddMember(&ok, "mOK");
  fOptions.mAddMember(&apply, "mApply");
  fOptions.mAddMember(&volume, "fVolume");
  EXPECT_EQ(mRunBody("str \"tOptions.mOK\"\naction"), "");
  EXPECT_EQ(sInvokes, 1);
  EXPECT_EQ(mRunBody("str \"tOptions.mApply\"\naction"), "'tOptions.mApply' is not an action or not active\n");
  EXPECT_EQ(mRunBody("str \"tOptions.fVolume\"\naction"), "'tOptions.fVolume' is not an action or not active\n");
  EXPECT_EQ(
      mRunBody("str \"tOptions.mNone\"\naction").find("'tOptions.mNone' is not understood\n") != std::string::npos,
      true);
  EXPECT_EQ(mRunBody("str \"\"\naction\npush 0\naction"), "");
  EXPECT_EQ(ok.mNotifieeCount(), 0u);
}

// A fade that starts suspends the handler until the fade's end calls back.
TEST_F(tScriptAccessTest, FadesSuspendAndResume) {
  fStage.fDissolves = true;
  mAdd(2, &fStage);  // "beta", to bring in
  mRun(fOwner, R"(
    .handler 0 go
  go:
    push 2        # the id to bring in
    push 0        # an id of 0 is skipped
    push 9        # 0x40: the bucket size
    push 4        # 0x80: pixels a draw
    push 750      # 0x20: the duration
    fadein 0xE3 2
    push 1
    print
    end
  )");
  EXPECT_EQ(mDebug(), "");
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 1u);
  EXPECT_EQ(fStage.fFadeArguments, (std::vector<int32_t>{3, 9, 4, 750}));
  fStage.mEndFade(fStage.fDissolveValue);
  EXPECT_EQ(mDebug(), "1");
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u);
}

// A fade over at once, one with nothing to do, and one while another runs: the handler goes on.
TEST_F(tScriptAccessTest, FadesThatDoNotWaitGoOn) {
  mAdd(160, &fStage);
  EXPECT_EQ(mRunBody("object 60\nfadeout 0 1\npush 1\nprint"), "1");  // no dissolve: over at once
  EXPECT_EQ(fOwner->fMachine.mLiveCount(), 0u);
  EXPECT_EQ(mRunBody("push 0\nfadeout 0 1\npush 2\nprint"), "2");  // nothing to do
  fStage.fDissolves = true;
  mAdd(2, &fStage);
  tScripted* runner = mAdd(61, &fStage);
  mRun(runner, ".handler 0 go\ngo:\n  push 2\n  fadein 0 1\n  end\n");  // a fade now runs
  ASSERT_EQ(runner->fMachine.mLiveCount(), 1u);
  mAdd(162, &fStage);
  mDebug();
  EXPECT_EQ(mRunBody("object 62\npush 2\nfade 0 1 1\npush 3\nprint"),
            "Fader already in operation, cannnot use twice!\n3");
  fStage.mEndFade(fStage.fDissolveValue);
  EXPECT_EQ(runner->fMachine.mLiveCount(), 0u);
}

// 0x4e hands a notification to its target at once; without a target, and with 0x4d, it is
// queued for everyone.
TEST_F(tScriptAccessTest, Notifications) {
  EXPECT_EQ(mRunBody("str \"ping\"\npush 12\npush 0\nnotifyto 1\nstr \"ping\"\npush 12\nnotify 1"), "");
  tEvtRecord queued;
  int count = 0;
  while (gGetEvtMgr().mPopEvent(queued)) {
    ++count;
    ASSERT_EQ(queued.fType, kEvtNotification);
    const tNotificationEvent notice = tNotificationEvent::mFrom(queued);
    EXPECT_EQ(*notice.fMessage, tString("ping"));
    EXPECT_EQ(notice.fValueKind, 1);
    EXPECT_EQ(notice.fValue, 12);
    EXPECT_EQ(notice.fTarget, nullptr);
    EXPECT_EQ(notice.fSenderId, reinterpret_cast<intptr_t>(static_cast<tObjBase*>(fOwner)));
    gGetEvtMgr().mDisposeEvent(queued);
  }
  EXPECT_EQ(count, 2);

  tScripted* beta = mAdd(2, &fStage);
  beta->fMachine.mCopyScript(mAssemble(".connector \"ping\" ping\nping:\n  push 4\n  print\n  end\n"));
  EXPECT_EQ(
      mRunBody("str \"ping\"\nstr \"text value\"\npush 7\nstr \"beta\"\nnamed\nnotifyto 8\nstr \"ping\"\nnotify 0"),
      "4");
  ASSERT_EQ(beta->fEvents.size(), 1u);
  EXPECT_EQ(tNotificationEvent::mFrom(beta->fEvents[0]).fValueKind, 7);
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(queued));
  EXPECT_EQ(tNotificationEvent::mFrom(queued).fValueKind, 0);
  gGetEvtMgr().mDisposeEvent(queued);
  EXPECT_FALSE(gGetEvtMgr().mPopEvent(queued));
}

// Simulated events reach the target at the centre of its bounds.
TEST_F(tScriptAccessTest, SimulatedEvents) {
  tScripted* button = mAdd(2, &fStage, tRect(10, 20, 30, 60));  // "beta"
  mRunBody(R"(
    str "beta"
    named
    simulate 6 0
    push 5
    str "beta"
    named
    simulate 7 1
    str "ignored"
    push 7
    str "beta"
    named
    simulate 2 8
    str "beta"
    named
    simulate 3 0
    push 0
    simulate 6 0
  )");
  ASSERT_EQ(button->fEvents.size(), 3u);
  EXPECT_EQ(button->fEvents[0].fType, kEvtLeftDown);
  EXPECT_EQ(button->fEvents[1].fType, kEvtLeftUp);
  EXPECT_EQ(button->fEvents[2].fType, kEvtControl);
  for (int i = 0; i < 2; ++i) {
    const tMouseEvent mouse = tMouseEvent::mFrom(button->fEvents[i]);
    EXPECT_EQ(mouse.fX, 20);
    EXPECT_EQ(mouse.fY, 40);
    EXPECT_EQ(mouse.fModifiers, 0);
  }
  const tControlEvent click = tControlEvent::mFrom(button->fEvents[2]);
  EXPECT_EQ(click.fX, 20);
  EXPECT_EQ(click.fY, 40);
  EXPECT_EQ(click.fControlId, 2);
  EXPECT_EQ(click.fControl, static_cast<tObjBase*>(button));
  EXPECT_EQ(click.fModifiers, 1);
}

// The objects of the stage: found by id and name, moved, shown, made, started, disposed,
// reordered, focused, enabled and scrolled.
TEST_F(tScriptAccessTest, ObjectsOfTheStage) {
  tScripted* child = mAdd(101, fOwner);  // local asset 1 of the owner
  tScripted* sibling = mAdd(102, fOwner);
  EXPECT_EQ(mRunBody("object 1\nmyid\nassetid 1\nparentid\nprint\nprint\nprint\npush 0\neq\nprint"),
            "-1101500");  // the stage has no cast id
  mRunBody("object 1\npush 7\npush 9\nmoveto\nobject 2\nhide");
  EXPECT_EQ(child->mGetX(), 7);
  EXPECT_EQ(child->mGetY(), 9);
  EXPECT_FALSE(sibling->mIsShown());
  mRunBody("object 2\nshow");
  EXPECT_TRUE(sibling->mIsShown());
  // 0x40 puts X before Y, 0x41 after; only siblings, never an object beside itself.
  ASSERT_EQ(fOwner->mGetFirstChild(), sibling);
  mRunBody("object 1\nobject 2\nbefore");
  EXPECT_EQ(fOwner->mGetFirstChild(), child);
  mRunBody("object 1\nobject 2\nafter\nobject 1\nobject 1\nafter\nobject 1\nmy\nbefore");
  EXPECT_EQ(fOwner->mGetFirstChild(), sibling);
  EXPECT_EQ(sibling->mGetNext(), child);
  // Start, by id: found where it lives.
  mRunBody("push 101\nstartid\npush 102\nstartchild");
  EXPECT_EQ(child->fStarts, 1);
  EXPECT_EQ(sibling->fStarts, 1);
  // Enabling is for state objects only.
  fHost.fStateObjects = {child};
  mRunBody("object 1\ndisable\nobject 2\ndisable");
  EXPECT_TRUE(child->mIsDisabled());
  EXPECT_FALSE(sibling->mIsDisabled());
  mRunBody("object 1\nenable");
  EXPECT_FALSE(child->mIsDisabled());
  // Focus for the active.
  child->fActive = true;
  EXPECT_EQ(mRunBody("object 1\nfocus\nobject 2\nfocus"), "Object 102 does not take focus\n");
  EXPECT_EQ(child->fFocusGained, 1);
  // Scroll boxes through the toolkit.
  tScripted* box = mAdd(77, &fStage);
  (void)box;
  EXPECT_EQ(mRunBody("push 77\npush 0\nstartid\nobject 0\npush 1\npush 2\nscrollto"), "");
  EXPECT_EQ(mRunBody("push 555\nstr \"beta\"\nnamed\nappend"), "could not find object named 'beta'\n");
  tScripted* beta = mAdd(2, &fStage);
  (void)beta;
  EXPECT_EQ(mRunBody("push 555\nstr \"beta\"\nnamed\nappend"), "Cannot append child: object 2 is not a scroll box\n");
  // Disposal is deferred to the end of the frame.
  mRunBody("push 102\ndisposeid");
  EXPECT_TRUE(sibling->mIsDisposed());
  EXPECT_TRUE(fStage.mIsInTrash(sibling));
  EXPECT_EQ(mRunBody("str \"alpha\"\nnamedid\nprint\nstr \"nobody\"\nnamedid\nprint"),
            "1does not recognize object named 'nobody'\n0");
}

TEST_F(tScriptAccessTest, ScrollingReachesTheToolkit) {
  mAdd(103, &fStage);
  mRunBody("object 3\npush 4\npush 5\nscrollto\nobject 3\npush -1\npush 2\nscrollby\npush 0\npush 1\npush 1\nscrollto");
  EXPECT_EQ(fHost.fCalls, (std::vector<std::string>{"scrollto 4 5", "scrollby -1 2"}));
}

// A broken rule inside a host call is no malformed script: the run ends and the failure reaches
// the script's caller (and in the program the frame boundary), the stack left clean.
TEST_F(tScriptAccessTest, ABrokenRuleInAHostCallReachesTheCaller) {
  class tBrokenHost : public tFakeHost {
   public:
    bool mScrollTo(tObjBase*, int32_t, int32_t) override { J8_UNREACHABLE("the toolkit's rule"); }
  } broken;
  gSetScriptHost(&broken);
  mAdd(103, &fStage);
  try {
    mRunBody("object 3\npush 4\npush 5\nscrollto");
    ADD_FAILURE() << "the broken rule was swallowed";
  } catch (const tAssertFailure& failure) {
    EXPECT_STREQ(failure.what(), "the toolkit's rule");
  }
  gSetScriptHost(&fHost);
  mRunBody("object 3\npush 1\npush 2\nscrollto");  // the machine runs again
  EXPECT_EQ(fHost.fCalls, (std::vector<std::string>{"scrollto 1 2"}));
}

}  // namespace
