#include "engine/shell/tAppShell.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tWholeFile.h"
#include "engine/gfx/tBltPart.h"
#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tHookTable.h"
#include "engine/shell/tMainStage.h"
#include "engine/shell/tNamedCallbacks.h"
#include "engine/shell/tShellMenus.h"
#include "engine/sound/tPCMMgr.h"
#include "engine/text/tStringTags.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tPart.h"
#include "engine/foundation/tSay.h"
#include "platform/tDisplayBackend.h"
#include "platform/tMenuBackend.h"
#include "platform/tChildProcesses.h"
#include "platform/tTerminationSignals.h"

namespace {

struct tShellState {
  tString fClassName;
  tString fTitle;
  int32_t fStageWidth = kStageWidth;
  int32_t fStageHeight = kStageHeight;
  int32_t fWindowWidth = 0;
  int32_t fWindowHeight = 0;
  int32_t fStageX = 0;
  int32_t fStageY = 0;
  bool fPopup = false;
  tMainStage* fStage = nullptr;
  void (*fIdle)() = nullptr;
  int32_t fIdleNesting = -1;
  bool fMenuTimer = false;
  bool fMouseCaptured = false;
  bool fPaintedOnce = false;
  bool fShutDown = false;
  bool fQuitWithoutAsking = false;
  bool fTerminationRequested = false;
  bool fQuitPosted = false;
  tStringTagTable fStrings;
};

std::unique_ptr<tShellState>& gStatePointer() {
  static std::unique_ptr<tShellState> sState;
  return sState;
}

tShellState& gState() {
  if (!gStatePointer()) gStatePointer() = std::make_unique<tShellState>();
  return *gStatePointer();
}

// A failure text to the debug output and the say channel, unless quiet.
void gReportText(const char* text) { gDebugReport("%s", text); }

tString gErrorTitle() { return gTextForTag("tJ8Error_Error"); }

[[noreturn]] void gFailStartUp(const char* text, const tString& shown, const tString& title) {
  gReportText(text);
  gShowMessageBoxStrings(title, shown, 0);
  gAppShutdown(1);
  throw tAppExit{1};  // gAppShutdown already ran before: leave all the same
}

void gPostShellEvent(const tEvtRecord& record) { gGetEvtMgr().mPostEvent(record); }

intptr_t gKeyModifiers(uint32_t modifiers) {
  intptr_t out = 0;
  if (modifiers & kWinModControl) out |= kModControl;
  if (modifiers & kWinModShift) out |= kModShift;
  return out;
}

// SIGTERM or SIGINT: the stage's own quit road, told not to ask (what must be saved is saved).
// A second request, when the stage has not ended by then, ends the event manager directly.
void gQuitOnTerminationRequest() {
  tShellState& state = gState();
  state.fQuitWithoutAsking = true;
  if (!gGetEvtMgr().mIsRunning()) return;
  if (state.fTerminationRequested)
    gGetEvtMgr().mRequestQuit(0, false);
  else
    gPostShellEvent(tMenuEvent{int32_t(kCmdCloseProgram)}.mRecord());
  state.fTerminationRequested = true;
}

void gPostQuitOnce() {
  tShellState& state = gState();
  if (state.fQuitPosted) return;
  state.fQuitPosted = true;
  tWindowMessage quit;
  quit.fMessage = kMsgQuit;
  quit.fWord = gGetEvtMgr().mGetExitCode();
  gWindowBackend().mPostMessage(quit);
}

// Reads one string tag file found by name in the search folders into the table.
bool gLoadTagFile(tStringTagTable& table, const char* name) {
  std::vector<uint8_t> bytes;
  if (!gReadWholeFile(name, kMaxWholeFileBytes, bytes) || bytes.empty()) return false;
  table.mLoadFromBytes(bytes.data(), bytes.size());
  return true;
}

tString gTagText(const char* tag) { return gTextForStringId(gGetStringId(tag)); }

intptr_t gDefaultWindowProc(const tWindowMessage& message) {
  if (message.fMessage == kMsgClose) gWindowBackend().mDestroyWindow();
  return 0;
}

intptr_t gPassOn(const tWindowMessage& message) {
  if (gHookTableCall(message.fMessage, message.fWord, message.fLong)) return 0;
  return gDefaultWindowProc(message);
}

// A fault that reached the frame boundary: logged by its kind only (the text of an engine error
// may name the player's files or peers), shown with its text, then an orderly shut-down.
[[noreturn]] void gFrameFault(const std::string& kind, const tString& text) {
  gReportText(("A fault stopped the program: " + kind + "\n").c_str());
  gShowMessageBoxStrings(gErrorTitle(), text, 0);
  gAppShutdown(1);
  throw tAppExit{1};
}

// Frames, events, draws and timer work run here: a fault is shown and the program shuts down;
// nothing resumes after it.
template <typename tWork>
void gAtFrameBoundary(tWork&& work) {
  try {
    work();
  } catch (const tAppExit&) {
    throw;
  } catch (const tFatalShutdown& fatal) {
    gAppShutdown(fatal.fCode);
    throw tAppExit{fatal.fCode};  // gAppShutdown already ran before: leave all the same
  } catch (const tJ8EngineErr& error) {
    gFrameFault("an engine error, code " + std::to_string(error.mGetCode()), error.mGetMessage());
  } catch (const tAssertFailure& error) {
    // The rule's own text and place: program text, nothing of the player's.
    gFrameFault(std::string("a broken rule, ") + error.what() + " (" + error.mFile() + ":" +
                    std::to_string(error.mLine()) + ")",
                tString(error.what()));
  } catch (const tDataError& error) {
    gFrameFault(std::string("damaged data, ") + error.what(), tString(error.what()));
  } catch (const std::exception& error) {
    gFrameFault("a failure of the system's library", tString(error.what()));
  } catch (...) {
    gFrameFault("an unknown failure", tString("Unknown error."));
  }
}

}  // namespace

// --- tables and geometry -----------------------------------------------------------------------

int32_t gMouseEventType(eWindowMessage message) {
  switch (message) {
    case kMsgMouseMove: return kEvtMouseMove;
    case kMsgLeftDown:
    case kMsgLeftDouble: return kEvtLeftDown;
    case kMsgLeftUp: return kEvtLeftUp;
    case kMsgRightDown:
    case kMsgRightDouble: return kEvtRightDown;
    case kMsgRightUp: return kEvtRightUp;
    case kMsgMiddleDown:
    case kMsgMiddleDouble: return kEvtMiddleDown;
    case kMsgMiddleUp: return kEvtMiddleUp;
    default: return 0;
  }
}

intptr_t gEventModifiers(uint32_t windowModifiers) {
  intptr_t out = gKeyModifiers(windowModifiers);
  if (windowModifiers & kWinModLeft) out |= kModLeftButton;
  if (windowModifiers & kWinModMiddle) out |= kModMiddleButton;
  if (windowModifiers & kWinModRight) out |= kModRightButton;
  return out;
}

// The backend's windows are sized by their client area, so the frame adds nothing.
int32_t gGetFrameTop() { return 0; }
int32_t gGetFrameBottom() { return 0; }
int32_t gGetFrameLeft() { return 0; }
int32_t gGetFrameRight() { return 0; }

int32_t gGetWindowWidth() {
  tShellState& state = gState();
  if (state.fPopup) return state.fStageWidth;
  if (state.fWindowWidth > 0) return state.fWindowWidth;
  return state.fStageWidth + gGetFrameLeft() + gGetFrameRight();
}

int32_t gGetWindowHeight() {
  tShellState& state = gState();
  if (state.fPopup) return state.fStageHeight;
  if (state.fWindowHeight > 0) return state.fWindowHeight;
  return state.fStageHeight + gGetFrameTop() + gGetFrameBottom();
}

int32_t gGetWindowLeft() {
  if (gState().fPopup) return 0;
  int32_t width = 0, height = 0;
  gWindowBackend().mGetScreenSize(width, height);
  return (width - gGetWindowWidth()) / 2;
}

int32_t gGetWindowTop() {
  if (gState().fPopup) return 0;
  int32_t width = 0, height = 0;
  gWindowBackend().mGetScreenSize(width, height);
  return (height - gGetWindowHeight()) / 2;
}

bool gIsPopupMode() { return gState().fPopup; }
bool gIsMenuOpen() { return gState().fMenuTimer; }
bool gIsInMenuStrip(int32_t y) {
  return gState().fPopup && gMenuBackend().mIsBarOverClient() && y >= 0 && y < gMenuBackend().mGetMenuBarHeight();
}
int32_t gGetStageWidth() { return gState().fStageWidth; }
int32_t gGetStageHeight() { return gState().fStageHeight; }
bool gQuitWithoutAsking() { return gState().fQuitWithoutAsking; }

namespace {

// The table the program's texts go into: the main stage's, or the shell's own without a stage.
tStringTagTable& gProgramTags() {
  tMainStage* const stage = gGetMainStage();
  return stage != nullptr ? stage->mGetStringTags() : gState().fStrings;
}

// Reads the title table again and answers its "tGameTitle"; empty when the table cannot be read.
tString gReadGameTitle() {
  try {
    if (!gLoadTagFile(gProgramTags(), "utitle.txt")) return tString();
  } catch (const tJ8EngineErr&) {
    return tString();
  }
  const uint32_t id = gGetStringId("tGameTitle");
  return id != 0 ? gTextForStringId(id) : tString();
}

}  // namespace

tString gGetGameTitle() { return gReadGameTitle(); }
tString gGetGameTitle2() { return gReadGameTitle(); }
const tString& gGetWindowTitle() { return gState().fTitle; }
const char* gGetMainDataIndexName() { return "main.jdx"; }

void gSetSoundFormat(int32_t format, int32_t rate) { gGetPCMMgr().mInit(format, rate); }

// --- start-up and shut-down ----------------------------------------------------------------------

namespace {

int32_t gRunProgram() {
  // Before the window library starts, so that it leaves these signals to us.
  gCatchTerminationSignals();
  try {
    gPartsCheckAvailable();
    gPartsInit();
  } catch (const tJ8EngineErr&) {  // the parts' start-up failure, or a part missing
    gFailStartUp("Could not initialize Kolva Parts system.\n", "Could not initialize Kolva Parts system.\n", "Error");
  } catch (const tDataError&) {
    gFailStartUp("Could not initialize Kolva Parts system.\n", "Could not initialize Kolva Parts system.\n", "Error");
  }
  try {
    gInitFileSystem();
  } catch (const tJ8EngineErr&) {
    gFailStartUp("Could not initialize file system.\n", "Could not initialize file system.\n", "Error");
  } catch (const tDataError&) {
    gFailStartUp("Could not initialize file system.\n", "Could not initialize file system.\n", "Error");
  }

  tShellState& state = gState();
  // Without the engine's strings every later message would read "???": a missing data folder
  // is reported here, plainly. The texts go into the main stage's table when there is a stage
  // (it installed that table as the program's lookup); the shell keeps a table of its own only
  // when there is none.
  if (gGetMainStage() == nullptr) gSetMainStringTags(&state.fStrings);
  bool strings = false;
  try {
    strings = gLoadTagFile(gProgramTags(), "uj8.txt");
  } catch (const tJ8EngineErr&) {
    strings = false;
  }
  if (!strings) gFailStartUp("Could not load the engine strings.\n", "Could not load the engine strings.\n", "Error");

  // The title table is read once for the class name and once for the title.
  state.fClassName = gGetGameTitle();
  if (state.fClassName.mIsEmpty()) state.fClassName = tString("MWL_DEFAULT_CLASS");
  state.fTitle = gGetGameTitle2();

  // One copy of the game at a time: a second start brings the first one's window forward and
  // leaves, since two copies would overwrite each other's preferences and saved games.
  std::string why;
  switch (gWindowBackend().mRaiseOtherInstance(why)) {
    case kOtherInstanceRaised:
      gReportText("The game runs already: its window was brought forward.\n");
      gAppShutdown(0);
      return 0;
    case kOtherInstanceSilent:
      gFailStartUp(("The game runs already but does not answer: " + why + "\n").c_str(),
                   gTagText("tAlreadyRunning") + "\n\n" + tString::mFromUTF8(why), gErrorTitle());
    case kNoOtherInstance:
      if (!why.empty()) gReportText(("No guard against a second start: " + why + "\n").c_str());
      break;
  }

  int32_t screenWidth = 0, screenHeight = 0;
  gWindowBackend().mGetScreenSize(screenWidth, screenHeight);
  state.fStageX = state.fStageY = 0;
  state.fPopup = screenHeight <= state.fStageHeight;
  state.fWindowWidth = state.fWindowHeight = 0;
  const int32_t width = gGetWindowWidth();
  const int32_t height = gGetWindowHeight();
  // With a menu part the window has a menu bar from the start, empty until the game sets one.
  if (gGetShellMenus() != nullptr) gMenuBackend().mSetWindowMenu(gMenuBackend().mCreateMenu(true));
  if (!gWindowBackend().mCreateWindow(state.fTitle.mToUTF8(), width, height, state.fPopup))
    gFailStartUp("Could not create the main window.\n", "Could not create the main window.\n", gErrorTitle());
  state.fWindowWidth = width;
  state.fWindowHeight = height;

  gStartStage(state.fStageX, state.fStageY, kStageWidth, kStageHeight);

  if (width > screenWidth + 10 || height > screenHeight + 10) {
    gReportErrorAndQuit(gTagText("tWindowTooBigForScreen"), -1);
    state.fQuitWithoutAsking = true;
  } else {
    gWindowBackend().mShowWindow();
  }

  gSetIdleCallback(gIdleCallback);
  const intptr_t code = gMessageLoop();
  gAppShutdown(int32_t(code));
  return int32_t(code);
}

}  // namespace

int32_t gWinMain() {
  int32_t code = 0;
  try {
    // Whatever escapes the guarded steps is shown and shut down like a fault in a frame.
    gAtFrameBoundary([&code] { code = gRunProgram(); });
  } catch (const tAppExit& exit) {
    return exit.fCode;
  }
  return code;
}

bool gStartStage(int32_t x, int32_t y, int32_t width, int32_t height) {
  tShellState& state = gState();
  gParseDebugOptions();
  int32_t step = 1;
  static const char* const kTexts[7] = {"",
                                        "Could not get stage pointer.\n",
                                        "Could not pre-initialize the stage.\n",
                                        "Could not initialize blitter object.\n",
                                        "Could not initialize cast manager.\n",
                                        "Could not initialize event manager.\n",
                                        "Error initializing program.\n"};
  try {
    state.fStage = gGetMainStage();
    if (state.fStage == nullptr) throw tJ8EngineErr("There is no stage.", 1);
    step = 2;
    if (!state.fStage->mStartUp()) {
      gReportText(kTexts[2]);
      gAppShutdown(1);
      return false;
    }
    gDebugQuiet = 1;
    step = 3;
    tBltPart* blitter = gGetBltPart();
    try {
      if (blitter == nullptr || !blitter->mCreate(x, y, width, height)) throw tJ8EngineErr("No back buffer.", 1);
    } catch (const tBltPart::KolvaBltException&) {
      throw tJ8EngineErr("No back buffer.", 1);
    }
    step = 4;
    const char* index = gGetMainDataIndexName();
    if (index != nullptr && *index != '\0' && !gGetCastMgr().mLoadCast(index))
      throw tJ8EngineErr("The cast index could not be read.", 1);
    step = 5;
    if (!gGetEvtMgr().mInit()) throw tJ8EngineErr("The event queue could not be made.", 1);
    step = 6;
    gDebugQuiet = 0;
    if (!state.fStage->mSetup()) throw tJ8EngineErr("The stage has no back buffer.", 1);
    state.fStage->mInitBackground();
    state.fStage->mCreateContents();
  } catch (const tJ8EngineErr& error) {
    gReportText(kTexts[step]);  // silent while quiet, as during the steps themselves
    gDebugQuiet = 0;
    gShowMessageBoxStrings(gErrorTitle(), error.mGetMessage(), 0);
    gAppShutdown(1);
    throw tAppExit{1};
  }
  return true;
}

bool gHasShutDown() { return gState().fShutDown; }

void gAppShutdown(int32_t exitCode) {
  tShellState& state = gState();
  if (state.fShutDown) return;
  state.fShutDown = true;
  if (state.fStage != nullptr) {
    state.fStage->mPreShutdown();
    state.fStage->mShutDown();
  }
  if (tBltPart* blitter = gGetBltPart()) blitter->mDestroy();
  gGetCastMgr().mRelease();
  gClearNamedCallbacks();
  gCloseDebugOutputs();
  gDeleteDefaultFileSession();
  gPartsShutdown();
  if (gWindowBackend().mHasWindow()) gWindowBackend().mDestroyWindow();
  throw tAppExit{exitCode};
}

// --- the loop and the window procedure -----------------------------------------------------------

void gSetIdleCallback(void (*callback)()) { gState().fIdle = callback; }

void gRunIdle() {
  tShellState& state = gState();
  if (state.fIdle == nullptr) return;
  ++state.fIdleNesting;
  struct tLower {
    int32_t& fCounter;
    ~tLower() { --fCounter; }
  } lower{state.fIdleNesting};
  if (state.fIdleNesting == 0) state.fIdle();
}

void gIdleCallback() {
  tMainStage* stage = gState().fStage != nullptr ? gState().fStage : gGetMainStage();
  if (stage == nullptr) return;
  gAtFrameBoundary([stage] { stage->mFrame(); });
}

intptr_t gMessageLoop() {
  tShellState& state = gState();
  tWindowBackend& window = gWindowBackend();
  window.mStartTimer(kPCMTimerId, tWinPCMMgr::kTimerMilliseconds);
  // A message box holds the loop: the mixer's refill goes on without it.
  gSetModalTimerWork(&gPCMTimerProc, tWinPCMMgr::kTimerMilliseconds);
  // An open menu runs its own loop and hands the window's messages to the window procedure.
  gSetMenuWindowProcedure(&gMainWndProc);
  struct tEndModalWork {
    ~tEndModalWork() {
      gSetModalTimerWork(nullptr, 0);
      gSetMenuWindowProcedure(nullptr);
    }
  } endModalWork;
  for (;;) {
    if (gTakeTerminationRequest()) gQuitOnTerminationRequest();
    gReapEndedChildren();
    tWindowMessage message;
    // With nothing to do the window sleeps until a message comes or the next frame is due.
    if (!window.mPeekMessage(message) && !window.mWaitForFrame(message)) {
      if (state.fMenuTimer) {
        window.mStopTimer(kMenuTimerId);
        state.fMenuTimer = false;
      }
      gRunIdle();
      window.mFrameDone();
      gHookTableCall(0, 0, 0);
      if (!gGetEvtMgr().mIsRunning()) gPostQuitOnce();
      continue;
    }
    if (message.fMessage == kMsgQuit) {
      window.mStopTimer(kPCMTimerId);
      return message.fWord;
    }
    if (message.fMessage == kMsgSysKeyDown && window.mHasCapture()) window.mCaptureMouse(false);
    // The window gives each key its engine code (0 for keys that are characters or none).
    if (message.fMessage == kMsgKeyDown && message.fLong != 0)
      gPostShellEvent(tKeyEvent{int32_t(message.fLong | gKeyModifiers(message.fModifiers))}.mRecord());
    gMainWndProc(message);
    if (!gGetEvtMgr().mIsRunning()) gPostQuitOnce();
  }
}

void gPumpWindowMessages() {
  tWindowBackend& window = gWindowBackend();
  tWindowMessage message;
  while (window.mPeekMessage(message)) {
    if (message.fMessage == kMsgQuit) {
      window.mPostMessage(message);
      return;
    }
    if (message.fMessage == kMsgKeyDown && message.fLong != 0)
      gPostShellEvent(tKeyEvent{int32_t(message.fLong | gKeyModifiers(message.fModifiers))}.mRecord());
    gMainWndProc(message);
  }
}

intptr_t gMainWndProc(const tWindowMessage& message) {
  tShellState& state = gState();
  switch (message.fMessage) {
    case kMsgMenuCommand:
      if (tShellMenus* menus = gGetShellMenus()) {
        const int32_t command = menus->mGetIDByData(uint32_t(message.fWord));
        if (command != -1) gPostShellEvent(tMenuEvent{command}.mRecord());
        return 0;
      }
      if (message.fLong != 0) return 0;  // greyed or disabled
      gPostShellEvent(tMenuEvent{int32_t(message.fWord)}.mRecord());
      return 0;
    case kMsgDestroy:
      gPostQuitOnce();
      gAppShutdown(gGetEvtMgr().mGetExitCode());
      return 0;
    case kMsgSize: return 0;
    case kMsgPaint: gPaintMainWindow(); return 0;
    case kMsgClose:
      if (gGetEvtMgr().mIsRunning()) {
        gPostShellEvent(tMenuEvent{int32_t(kCmdCloseProgram)}.mRecord());
        return 0;
      }
      return gPassOn(message);
    case kMsgMinMaxQuery: return 0;
    case kMsgChar:
      // Control with a letter types the control character 1 to 26: the letter's menu shortcut,
      // when the menu bar has one. Only control characters are looked up, so that no typed
      // character (such as U+0101, whose low byte is 1) stands for a shortcut.
      if (tShellMenus* menus = gGetShellMenus(); menus != nullptr && message.fWord >= 1 && message.fWord <= 26) {
        const int32_t command = menus->mGetIDByShortcut(uint8_t(message.fWord + 0x40));
        if (command != -1) {
          gPostShellEvent(tMenuEvent{command}.mRecord());
          return 0;
        }
      }
      gPostShellEvent(tKeyEvent{int32_t(message.fWord | gKeyModifiers(message.fModifiers))}.mRecord());
      return 0;
    case kMsgSysCommand:
      if (message.fWord == kSysMaximise) return 0;  // the window keeps its size and place
      return gPassOn(message);
    case kMsgTimer:
      if (message.fWord == kPCMTimerId) {
        gAtFrameBoundary([] { gPCMTimerProc(); });
        return 0;
      }
      gRunIdle();
      return gPassOn(message);
    case kMsgEnterMenuIdle:
      gRunIdle();
      if (!state.fMenuTimer) {
        gWindowBackend().mStartTimer(kMenuTimerId, kMenuTimerMilliseconds);
        state.fMenuTimer = true;
      }
      return gPassOn(message);
    case kMsgQueryNewPalette: gWindowBackend().mInvalidate(); return 1;
    case kMsgPaletteChanged:
      if (message.fWord == 0) {
        gWindowBackend().mInvalidate();
        return 1;
      }
      if (message.fWord == 1 && state.fStage != nullptr) {
        tPaletteEntry entries[kPaletteSize];
        gDisplayBackend().mGetSystemPalette(entries);
        state.fStage->mSetPalette(entries);
      }
      return gPassOn(message);
    default:
      if (gMouseEventType(message.fMessage) != 0) gHandleMouseMessage(message);
      return gPassOn(message);
  }
}

void gHandleMouseMessage(const tWindowMessage& message) {
  tShellState& state = gState();
  tWindowBackend& window = gWindowBackend();
  const int32_t type = gMouseEventType(message.fMessage);
  if (type == 0) return;
  if (type == kEvtLeftDown || type == kEvtRightDown || type == kEvtMiddleDown) {
    if (!window.mHasCapture()) window.mCaptureMouse(true);
    state.fMouseCaptured = true;
  } else if ((type == kEvtLeftUp || type == kEvtRightUp || type == kEvtMiddleUp) && state.fMouseCaptured) {
    window.mCaptureMouse(false);
    state.fMouseCaptured = false;
  }
  const int32_t x = int16_t(message.fX) - state.fStageX;
  const int32_t y = int16_t(message.fY) - state.fStageY;
  gPostShellEvent(tMouseEvent{type, x, y, int32_t(gEventModifiers(message.fModifiers))}.mRecord());
}

void gPaintMainWindow() {
  tShellState& state = gState();
  // The client area is black until the stage has something to show: nothing of an earlier
  // window's pixels comes through.
  if (!state.fPaintedOnce || state.fStage == nullptr || state.fStage->mGetBackBuffer() == nullptr) {
    gDisplayBackend().mFillBlack();
    state.fPaintedOnce = true;
    return;
  }
  // The stage fills the client area (its offset is 0, 0), so there are no borders to black out.
  tMainStage* const stage = state.fStage;
  gAtFrameBoundary([stage] { stage->mRedraw(true); });
}

bool gResizeStage(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width < 1 || height < 1) return true;
  tShellState& state = gState();
  state.fStageWidth = width;
  state.fStageHeight = height;
  try {
    tBltPart* blitter = gGetBltPart();
    if (blitter != nullptr) {
      try {
        blitter->mResize(x, y, width, height);
      } catch (const tBltPart::KolvaBltException&) {
        throw tJ8EngineErr("No back buffer.", 1);
      }
    }
  } catch (const tJ8EngineErr& error) {
    gFailStartUp("Could not resize blitter object.\n", error.mGetMessage(), gErrorTitle());
  }
  if (state.fStage != nullptr) state.fStage->mReset();
  return true;
}

void gResetAppShellForTests() {
  gSetMainStringTags(nullptr);
  gStatePointer().reset();
  gHookTableClear();
  gClearNamedCallbacks();
}
