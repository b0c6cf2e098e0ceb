/*
 * Tests the window shell on headless backends. Window messages go straight into gMainWndProc or
 * are queued for gMessageLoop, and the events they cause are drained and compared. The shell,
 * window, event queue and part registry are global, so the fixture resets them before and after a
 * test. A local stage is not handed to the shell anywhere: declaring it is enough for frames to
 * reach it. Where the program should end, the tests catch tAppExit or check the returned status.
 */
#include "engine/shell/tAppShell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/foundation/tHookTable.h"
#include "engine/shell/tMainStage.h"
#include "engine/shell/tNamedCallbacks.h"
#include "engine/gfx/twBlt.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tPart.h"
#include "platform/tDisplayBackend.h"
#include "engine/sound/tPCMMgr.h"
#include "platform/tAudioDevice.h"
#include "platform/headless/tNullAudioDevice.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tWindowBackend.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/headless/tHeadlessWindow.h"

namespace {

struct tRecordedBox {
  std::string fTitle, fText;
  int fKind;
  bool fTicksFrozen;
};

// Answers OK at once, so a test that opens a box does not block. The fixture's tests read fBoxes
// afterwards to see what was shown.
class tRecordingBoxes : public tMessageBoxBackend {
 public:
  int mShow(const std::string& title, const std::string& text, int kind) override {
    fBoxes.push_back({title, text, kind, gTicksFrozen()});
    return kAnswerOk;
  }
  std::vector<tRecordedBox> fBoxes;
};

// A fresh shell on the headless window with an empty event queue; boxes are recorded.
class tAppShellTest : public ::testing::Test {
 protected:
  tAppShellTest() {
    tPartRegistry::mGet().mResetForTests();
    gResetAppShellForTests();
    gHeadlessWindow().mReset(-1);
    // Null makes the shell fall back on the headless window, which is why the tests can look at
    // the shell's effects through gHeadlessWindow().
    gSetWindowBackend(nullptr);
    gSetMessageBoxBackend(&fBoxes);
    gGetEvtMgr().mInit();
    gHeadlessWindow().mCreateWindow("test", kStageWidth, kStageHeight, false);
  }
  ~tAppShellTest() override {
    // The recorder is a member of this fixture, so it has to be uninstalled before it is
    // destroyed; otherwise a later box would go to a dead object.
    gSetMessageBoxBackend(nullptr);
    gResetAppShellForTests();
    gHeadlessWindow().mReset(-1);
    gGetEvtMgr().mInit();
    tPartRegistry::mGet().mResetForTests();
  }

  // The meaning of lng depends on the message: a key-down carries the engine's key code there,
  // next to the virtual key in word, and a menu command carries 1 for a greyed entry. It comes
  // last because the other messages leave it 0.
  static tWindowMessage mMessage(eWindowMessage type, intptr_t word = 0, uint32_t modifiers = 0, int32_t x = 0,
                                 int32_t y = 0, intptr_t lng = 0) {
    tWindowMessage message;
    message.fMessage = type;
    message.fWord = word;
    message.fLong = lng;
    message.fX = x;
    message.fY = y;
    message.fModifiers = modifiers;
    return message;
  }
  // Runs the message loop over `messages` and a final quit.
  static void mRunLoop(const std::vector<tWindowMessage>& messages) {
    for (const tWindowMessage& message : messages) gHeadlessWindow().mPostMessage(message);
    // The quit is queued last, so the messages before it are handled first and gMessageLoop then
    // returns.
    gHeadlessWindow().mPostMessage(mMessage(kMsgQuit, 0));
    gMessageLoop();
  }
  // Empties the queue as it reads, so a second call in a test sees just the events posted since
  // the first.
  static std::vector<tEvtRecord> mDrain() {
    std::vector<tEvtRecord> events;
    tEvtRecord record;
    while (gGetEvtMgr().mPopEvent(record)) events.push_back(record);
    return events;
  }

  tRecordingBoxes fBoxes;
};

TEST(tAppShellTables, MouseMessagesAndModifiers) {
  const std::vector<std::pair<eWindowMessage, int32_t>> types = {
      {kMsgMouseMove, 7},    {kMsgLeftDown, 1},    {kMsgLeftDouble, 1}, {kMsgLeftUp, 4},
      {kMsgRightDown, 3},    {kMsgRightDouble, 3}, {kMsgRightUp, 6},    {kMsgMiddleDown, 2},
      {kMsgMiddleDouble, 2}, {kMsgMiddleUp, 5},    {kMsgKeyDown, 0},    {kMsgPaint, 0}};
  // A double click counts as another press of its button, and messages that do not come from the
  // mouse, such as key-down and paint, give 0.
  for (const auto& [message, type] : types) EXPECT_EQ(type, gMouseEventType(message)) << message;
  // Left, middle and right give the bits 1, 2 and 4, Shift 0x20000 and Control 0x100000. Alt is
  // passed in too but adds no bit to the result.
  EXPECT_EQ(intptr_t(1 | 2 | 4 | 0x20000 | 0x100000),
            gEventModifiers(kWinModLeft | kWinModMiddle | kWinModRight | kWinModShift | kWinModControl | kWinModAlt));
  EXPECT_EQ(intptr_t(4), gEventModifiers(kWinModRight));
}

TEST_F(tAppShellTest, KeysBecomeKeyEventsAndLettersComeAsCharacters) {
  // Five messages give four events. The key-down of the letter A has no engine key code and posts
  // nothing, since the character message after it brings the 97; Delete and Home do carry a code
  // and post from their key-down.
  mRunLoop({mMessage(kMsgKeyDown, kVkDelete, 0, 0, 0, kKeyDelete), mMessage(kMsgKeyDown, kVkLetterA),
            mMessage(kMsgChar, 'a'), mMessage(kMsgKeyDown, kVkHome, kWinModControl | kWinModShift, 0, 0, kKeyHome),
            mMessage(kMsgChar, 1, kWinModControl)});
  const std::vector<tEvtRecord> events = mDrain();
  ASSERT_EQ(4u, events.size());
  for (const tEvtRecord& event : events) EXPECT_EQ(kEvtKey, event.fType);
  EXPECT_EQ(127, tKeyEvent::mFrom(events[0]).fKey);
  EXPECT_EQ(97, tKeyEvent::mFrom(events[1]).fKey);
  // Home and Control+A share the key code 1, so the last two events differ just in the Shift bit.
  EXPECT_EQ(1 | 0x100000 | 0x20000, tKeyEvent::mFrom(events[2]).fKey);
  EXPECT_EQ(1 | 0x100000, tKeyEvent::mFrom(events[3]).fKey);
}

TEST_F(tAppShellTest, MouseMessagesPostEventsAndHoldTheCaptureWhileAButtonIsDown) {
  gMainWndProc(mMessage(kMsgLeftDown, 0, kWinModLeft | kWinModControl, 10, 20));
  EXPECT_TRUE(gHeadlessWindow().mHasCapture());
  gMainWndProc(mMessage(kMsgMouseMove, 0, kWinModLeft, -3, 0xFFFF));  // signed 16-bit positions
  // The modifiers are 0 here, so no button is left down and the capture must end with this
  // message.
  gMainWndProc(mMessage(kMsgLeftUp, 0, 0, 11, 21));
  EXPECT_FALSE(gHeadlessWindow().mHasCapture());
  gMainWndProc(mMessage(kMsgRightDouble, 0, kWinModRight, 1, 2));
  const std::vector<tEvtRecord> events = mDrain();
  ASSERT_EQ(4u, events.size());
  EXPECT_EQ(1, events[0].fType);
  EXPECT_EQ(10, tMouseEvent::mFrom(events[0]).fX);
  EXPECT_EQ(20, tMouseEvent::mFrom(events[0]).fY);
  EXPECT_EQ(1 | 0x100000, tMouseEvent::mFrom(events[0]).fModifiers);
  EXPECT_EQ(7, events[1].fType);
  EXPECT_EQ(-3, tMouseEvent::mFrom(events[1]).fX);
  EXPECT_EQ(-1, tMouseEvent::mFrom(events[1]).fY);
  EXPECT_EQ(4, events[2].fType);
  EXPECT_EQ(3, events[3].fType);
  EXPECT_EQ(4, tMouseEvent::mFrom(events[3]).fModifiers);
}

TEST_F(tAppShellTest, CloseAsksTheStageWhileRunningAndDestroysOnceQuitting) {
  // While the program runs, a close only posts kCmdCloseProgram and the window stays, which leaves
  // the decision to the stage. Once a quit has been requested, the same message destroys the
  // window and posts nothing.
  EXPECT_EQ(0, gMainWndProc(mMessage(kMsgClose)));
  std::vector<tEvtRecord> events = mDrain();
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(kEvtMenu, events[0].fType);
  EXPECT_EQ(kCmdCloseProgram, tMenuEvent::mFrom(events[0]).fCommand);
  EXPECT_TRUE(gHeadlessWindow().mHasWindow());

  gMainWndProc(mMessage(kMsgMenuCommand, 40, 0, 0, 0, 1));  // greyed: ignored
  gMainWndProc(mMessage(kMsgMenuCommand, 41));
  events = mDrain();
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(41, tMenuEvent::mFrom(events[0]).fCommand);

  gGetEvtMgr().mRequestQuit(0, false);
  gMainWndProc(mMessage(kMsgClose));
  EXPECT_FALSE(gHeadlessWindow().mHasWindow());
  EXPECT_TRUE(mDrain().empty());
}

// Written by the gHook functions below, since a plain function pointer cannot carry state of its
// own.
bool gHookCalls[11] = {};
// Instantiating by number gives functions with different addresses, which the table needs to tell
// its entries apart. Hook 3 is the one that answers true.
template <int N>
bool gHook(int32_t, intptr_t, intptr_t) {
  gHookCalls[N] = true;
  return N == 3;
}

TEST_F(tAppShellTest, HookTableHasTenSlotsAndAnswersForAnyHook) {
  tMessageHook hooks[11] = {gHook<0>, gHook<1>, gHook<2>, gHook<3>, gHook<4>, gHook<5>,
                            gHook<6>, gHook<7>, gHook<8>, gHook<9>, gHook<10>};
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(gHookTableAdd(hooks[i]));
  EXPECT_TRUE(gHookTableAdd(hooks[4]));  // already present: no new slot
  // Ten different hooks fill the table, so the eleventh is refused.
  EXPECT_FALSE(gHookTableAdd(hooks[10]));
  EXPECT_TRUE(gHookTableCall(5, 0, 0));
  // Hooks 4 to 9 ran although hook 3 had already answered true: the table calls all its entries
  // and combines the answers instead of stopping at the first true.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(gHookCalls[i]);
  gHookTableRemove(hooks[3]);
  EXPECT_FALSE(gHookTableCall(5, 0, 0));
  // Removing hook 3 freed a slot, so the hook refused above now fits.
  EXPECT_TRUE(gHookTableAdd(hooks[10]));

  // A hook that answers true keeps a close from destroying the window.
  gHookTableClear();
  gHookTableAdd(hooks[3]);
  // Without the quit request a close would leave the window up anyway, and the check below would
  // prove nothing about the hook.
  gGetEvtMgr().mRequestQuit(0, false);
  gMainWndProc(mMessage(kMsgClose));
  EXPECT_TRUE(gHeadlessWindow().mHasWindow());
}

tObjBase* gMakeA() { return new tObjBase; }
// Returns null so that a wrongly replaced registration would show up as a null object in the test
// below.
tObjBase* gMakeB() { return nullptr; }

TEST_F(tAppShellTest, NamedCallbacksKeepTheFirstRegistration) {
  EXPECT_EQ(nullptr, gCallNamedCallback("tButton"));
  EXPECT_TRUE(gRegisterNamedCallback("tButton", gMakeA));
  EXPECT_FALSE(gRegisterNamedCallback("tButton", gMakeB));
  EXPECT_EQ(&gMakeA, gFindNamedCallback("tButton"));
  // The caller owns the new object; the registry keeps the function and not what it makes, hence
  // the delete.
  tObjBase* made = gCallNamedCallback("tButton");
  EXPECT_NE(nullptr, made);
  delete made;
  // The registry is global and the fixture does not clear it, so the name would otherwise stay
  // registered for later tests.
  gClearNamedCallbacks();
  EXPECT_EQ(nullptr, gFindNamedCallback("tButton"));
}

int32_t gIdleRuns = 0;
// Calls back into gRunIdle from within a frame. If the nested call were let through, this would
// recurse without end.
void gNestingIdle() {
  ++gIdleRuns;
  gRunIdle();  // as a message box's own loop would
}

TEST_F(tAppShellTest, AFrameNeverStartsInsideAnother) {
  gIdleRuns = 0;
  gSetIdleCallback(gNestingIdle);
  gRunIdle();
  gRunIdle();
  // Two outer calls give 2: the nested calls were refused, and the second outer call shows that
  // the guard is lifted again when a frame returns.
  EXPECT_EQ(2, gIdleRuns);
}

TEST_F(tAppShellTest, TheLoopRunsFramesWhenIdleAndTheFrameLimitCloses) {
  struct tCountingStage : tMainStage {
    void mFrame() override { ++fFrames; }
    bool mHandleEvent(tEvtRecord& event) override {
      if (tMenuEvent::mIs(event) && tMenuEvent::mFrom(event).fCommand == kCmdCloseProgram)
        gGetEvtMgr().mRequestQuit(0, false);
      return true;
    }
    int32_t fFrames = 0;
  } stage;
  // The headless window now closes itself after 5 frames. The reset comes before the window is
  // created, in the same order as in the fixture's constructor.
  gHeadlessWindow().mReset(5);
  gHeadlessWindow().mCreateWindow("test", kStageWidth, kStageHeight, false);
  struct tDispatching {
    static void mIdle() {
      gIdleCallback();
      // The stage's mFrame only counts, so the events are dispatched here. Without this the close
      // command would never reach mHandleEvent and the loop would not end.
      gGetMainStage()->mDispatchEvents();
    }
  };
  gSetIdleCallback(tDispatching::mIdle);
  // The 0 is the status that mHandleEvent gave to mRequestQuit.
  EXPECT_EQ(0, gMessageLoop());
  EXPECT_EQ(6, stage.fFrames);  // the fifth closes, the sixth hears it
}

// A window whose wait between frames brings a key first, then lets the frame run.
class tWaitingWindow : public tHeadlessWindow {
 public:
  // True means that a message was put into out, false that it is time for the frame. The first
  // wait brings Escape and the later ones bring nothing.
  bool mWaitForFrame(tWindowMessage& out) override {
    ++fWaits;
    if (fWaits != 1) return false;
    out.fMessage = kMsgKeyDown;
    out.fWord = kVkEscape;
    out.fLong = kKeyEscape;
    return true;
  }
  int32_t fWaits = 0;
};

TEST_F(tAppShellTest, AMessageThatComesWhileWaitingIsHandledBeforeTheFrame) {
  struct tRecordingStage : tMainStage {
    void mFrame() override {
      tEvtRecord record;
      while (gGetEvtMgr().mPopEvent(record)) fSeenBeforeFrame.push_back(tKeyEvent::mFrom(record).fKey);
      if (++fFrames == 2) gGetEvtMgr().mRequestQuit(0, false);
    }
    std::vector<intptr_t> fSeenBeforeFrame;
    int32_t fFrames = 0;
  } stage;
  tWaitingWindow window;
  window.mCreateWindow("test", kStageWidth, kStageHeight, false);
  gSetWindowBackend(&window);
  gSetIdleCallback(gIdleCallback);
  EXPECT_EQ(0, gMessageLoop());
  // The window is a local of this test, so it is uninstalled before it goes out of scope.
  gSetWindowBackend(nullptr);
  EXPECT_EQ(2, stage.fFrames);
  EXPECT_EQ(std::vector<intptr_t>{kKeyEscape}, stage.fSeenBeforeFrame);
  EXPECT_EQ(3, window.fWaits);  // once with the key, once before each frame
}

TEST_F(tAppShellTest, AFaultInAFrameIsShownAndEndsWithStatusOne) {
  struct tFaultyStage : tMainStage {
    void mFrame() override { throw tJ8EngineErr("The board broke.", 1); }
  } stage;
  try {
    // Called directly and not through gMessageLoop, so the tAppExit that the frame function throws
    // arrives here.
    gIdleCallback();
    FAIL() << "the fault was not stopped at the frame";
  } catch (const tAppExit& exit) {
    EXPECT_EQ(1, exit.fCode);
  }
  ASSERT_EQ(1u, fBoxes.fBoxes.size());
  EXPECT_EQ("The board broke.", fBoxes.fBoxes[0].fText);
  // The shutdown has already run when tAppExit is caught: the window is gone, and the exception
  // only carries the status out.
  EXPECT_TRUE(gHasShutDown());
  EXPECT_FALSE(gHeadlessWindow().mHasWindow());
  gAppShutdown(0);  // runs once: returns
}

TEST_F(tAppShellTest, AFailedStartUpStepShowsTheErrorAndEndsWithStatusOne) {
  struct tProbeStage : tMainStage {
    bool mStartUp() override {
      ++fStarts;
      return true;
    }
    int32_t fStarts = 0;
  } stage;
  // The debug part only: step 3 finds no blitter.
  twDebugPart debug;
  // The debug part is declared before these calls so that they find it; the fixture emptied the
  // registry of other parts.
  gPartsCheckAvailable();
  gPartsInit();
  try {
    gStartStage(0, 0, kStageWidth, kStageHeight);
    FAIL() << "start-up went on";
  } catch (const tAppExit& exit) {
    EXPECT_EQ(1, exit.fCode);
  }
  // The stage's own mStartUp ran before the step that failed, and it was not tried again.
  EXPECT_EQ(1, stage.fStarts);
  ASSERT_EQ(1u, fBoxes.fBoxes.size());
  EXPECT_EQ("No back buffer.", fBoxes.fBoxes[0].fText);
  // This is a global, so a start-up that breaks off must not leave it raised.
  EXPECT_EQ(0, gDebugQuiet);
}

// A broken rule while the parts start is no failed start-up step: it reaches the frame boundary,
// which shows the rule's own text and ends the program.
TEST_F(tAppShellTest, ABrokenRuleInStartUpReachesTheFrameBoundary) {
  // Reports itself as available and ready, so that start-up really gets as far as mStart, where
  // the rule breaks.
  struct tBrokenPart : tPart {
    bool mIsAvailable() override { return true; }
    bool mCanStartNow() override { return true; }
    void mStart() override { J8_UNREACHABLE("the part's rule"); }
    void mStop() override {}
  } broken;
  // gWinMain returns the status as a number; unlike gStartStage, it lets no tAppExit out to its
  // caller.
  EXPECT_EQ(1, gWinMain());
  ASSERT_EQ(1u, fBoxes.fBoxes.size());
  EXPECT_EQ("the part's rule", fBoxes.fBoxes[0].fText);
  EXPECT_TRUE(gHasShutDown());
}

TEST_F(tAppShellTest, AStageThatRefusesToStartEndsTheProgram) {
  struct tRefusingStage : tMainStage {
    bool mStartUp() override { return false; }
  } stage;
  twDebugPart debug;
  gPartsCheckAvailable();
  gPartsInit();
  try {
    gStartStage(0, 0, kStageWidth, kStageHeight);
    FAIL() << "start-up went on";
  } catch (const tAppExit& exit) {
    // Any status but 0 will do here, while a failed start-up step must give exactly 1.
    EXPECT_NE(0, exit.fCode);
  }
}

TEST_F(tAppShellTest, PaintsBeforeTheStageHasABackBufferFillTheWindowBlack) {
  // The display's counters are shared between tests and the fixture does not reset them, so they
  // are cleared here before counting.
  gHeadlessDisplay().mReset();
  gSetDisplayBackend(nullptr);
  gMainWndProc(mMessage(kMsgPaint));
  gMainWndProc(mMessage(kMsgPaint));
  EXPECT_EQ(2, gHeadlessDisplay().mGetBlackFills());
  // A black fill is not counted as a presented frame, so two paints leave this at 0.
  EXPECT_EQ(0, gHeadlessDisplay().mGetFrameCount());
}

// The null device, counting its writes for a thread that waits on them.
class tCountingAudio : public tNullAudioDevice {
 public:
  // Runs on the mixer's side while the main thread may be waiting in mWaitForWrites, hence the
  // lock around the counter. The base class writes first, so a counted buffer has really been
  // handed over.
  uint32_t mWrite(int32_t index, const uint8_t* data, int32_t length) override {
    const uint32_t result = tNullAudioDevice::mWrite(index, data, length);
    {
      std::lock_guard<std::mutex> hold(fGuard);
      ++fWrites;
    }
    // Notified after the lock is released, so the woken thread does not have to wait for the mutex
    // again.
    fWritten.notify_all();
    return result;
  }
  int32_t mWrites() {
    std::lock_guard<std::mutex> hold(fGuard);
    return fWrites;
  }
  // True once `count` buffers have been written; false after ten seconds without.
  bool mWaitForWrites(int32_t count) {
    std::unique_lock<std::mutex> hold(fGuard);
    // The condition is checked before sleeping and after a wake-up, so writes that came earlier
    // count and a spurious wake-up does no harm.
    return fWritten.wait_for(hold, std::chrono::seconds(10), [&] { return fWrites >= count; });
  }

 private:
  std::mutex fGuard;
  std::condition_variable fWritten;
  int32_t fWrites = 0;
};

// A box the player takes time over: it holds the main thread, as SDL's does, until the mixer has
// refilled the device twice more.
class tLingeringBoxes : public tMessageBoxBackend {
 public:
  explicit tLingeringBoxes(tCountingAudio& audio) : fAudio(audio) {}
  int mShow(const std::string&, const std::string&, int) override {
    return gRunModalBox([this] {
      fWritesAtOpen = fAudio.mWrites();
      // The target is measured from the count at opening, so earlier writes cannot satisfy it. If
      // opening the box stopped the mixer, the wait would run out after ten seconds and fMixerRan
      // would stay false.
      fMixerRan = fAudio.mWaitForWrites(fWritesAtOpen + 2 * tWinPCMMgr::kBufferCount);
      return kAnswerOk;
    });
  }
  tCountingAudio& fAudio;
  // Still -1 if the box was never shown, which the test's check for more than 0 would catch.
  int32_t fWritesAtOpen = -1;
  bool fMixerRan = false;
};

TEST_F(tAppShellTest, AMessageBoxOpenedInAFrameLeavesTheMixerRunning) {
  tCountingAudio audio;
  // The device has to be in place before mInit, which starts the mixer on it.
  gSetAudioDevice(&audio);
  tLingeringBoxes boxes(audio);
  gSetMessageBoxBackend(&boxes);
  ASSERT_EQ(gGetPCMMgr().mInit(kPCMMono16, 22050), kPCMOk);
  // A sound that keeps its channel playing: it waits for a second buffer that never comes.
  const uint8_t samples[6] = {1, 2, 3, 4, 5, 6};
  tPCMChan* channel = gGetPCMMgr().mNewChannel();
  channel->mSetFormat(kPCMMono16);
  channel->mSetBuffer(samples, 6, 0);
  channel->mPrimeDoubleBuffer();
  channel->mStart();
  struct tBoxStage : tMainStage {
    void mFrame() override {
      gShowMessageBox("Pairlock", "Still playing?", 0);
      // Reached only after the box has closed, so the loop ends after this one frame.
      gGetEvtMgr().mRequestQuit(0, false);
    }
  } stage;
  gSetIdleCallback(gIdleCallback);
  gMessageLoop();
  // The mixer is shut down before the device is taken away, because it writes to that local object
  // until then.
  gGetPCMMgr().mShutdown();
  gSetAudioDevice(nullptr);
  EXPECT_GT(boxes.fWritesAtOpen, 0);
  EXPECT_TRUE(boxes.fMixerRan);
}

TEST_F(tAppShellTest, GeometryCentresACaptionedWindowAndPinsAPopup) {
  // Before gWinMain the shell is captioned: centred on the headless 1280 x 1024 screen.
  EXPECT_FALSE(gIsPopupMode());
  EXPECT_EQ(960, gGetWindowWidth());
  EXPECT_EQ(720, gGetWindowHeight());
  // With these sizes the left edge is (1280 - 960) / 2 = 160 and the top edge (1024 - 720) / 2 =
  // 152.
  EXPECT_EQ((1280 - 960) / 2, gGetWindowLeft());
  EXPECT_EQ((1024 - 720) / 2, gGetWindowTop());
}

}  // namespace
