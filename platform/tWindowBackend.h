// The main window as the window shell drives it.
//
// The backend owns one window of the stage's size (captioned, or a borderless popup at the
// screen origin), turns the system's input into window messages in its own queue, and runs the
// main-thread timers: a timer is a message in that queue once its period has passed, so timer
// work always runs between frames, never inside one. Mouse positions are client coordinates;
// keys arrive as their virtual-key and engine key codes (tKeys.h) with the modifier state of the
// moment; text arrives as UTF-16 units, one message each. Everything runs on the main thread.
//
// Until a windowed backend installs itself, the headless one serves: no window, no input, the
// timers on the system clock, and a close request every J8_FRAMES frames (with the frame
// written to J8_SCREENSHOT when that is set): a program that declines the first close is asked
// again as many frames later.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tKeys.h"

enum eWindowMessage : int32_t {
  kMsgNone = 0,
  kMsgQuit,     // ends the message loop; word = exit code
  kMsgClose,    // the user asked to close the window
  kMsgDestroy,  // the window is gone
  kMsgPaint,    // the client area needs painting
  kMsgMove,     // word, long = new client position
  kMsgSize,
  kMsgTimer,       // word = timer id
  kMsgKeyDown,     // word = virtual-key code; long = engine key code (0: none)
  kMsgSysKeyDown,  // a key pressed with Alt; word and long as kMsgKeyDown
  kMsgChar,        // word = UTF-16 unit
  kMsgMouseMove,   // x, y in client coordinates
  kMsgLeftDown,
  kMsgLeftUp,
  kMsgLeftDouble,
  kMsgRightDown,
  kMsgRightUp,
  kMsgRightDouble,
  kMsgMiddleDown,
  kMsgMiddleUp,
  kMsgMiddleDouble,
  kMsgMenuCommand,    // word = item id; long = 1 when the item is greyed or disabled
  kMsgEnterMenuIdle,  // a menu is open and waits for input
  kMsgSysCommand,     // word = eSysCommand
  kMsgMinMaxQuery,
  kMsgQueryNewPalette,
  kMsgPaletteChanged,  // word = 0 another window, 1 a child of the main window, 2 the main window
};

enum eSysCommand : int32_t { kSysMaximise = 1, kSysMinimise = 2, kSysRestore = 3, kSysClose = 4 };

// Modifier state carried by every message.
enum eWindowModifier : uint32_t {
  kWinModLeft = 1,
  kWinModRight = 2,
  kWinModMiddle = 4,
  kWinModShift = 8,
  kWinModControl = 16,
  kWinModAlt = 32,
};

// The system pointer's shapes.
enum ePointerShape : int32_t { kPointerArrow = 0, kPointerWait = 1 };

// What became of the search for another running copy of the program (mRaiseOtherInstance).
enum eOtherInstance : int32_t {
  kNoOtherInstance,      // none runs (or none can be found; the reason, when there is one, says why)
  kOtherInstanceRaised,  // one runs and is bringing its window forward
  kOtherInstanceSilent,  // one runs but did not answer; the reason says why
};

struct tWindowMessage {
  eWindowMessage fMessage = kMsgNone;
  intptr_t fWord = 0;
  intptr_t fLong = 0;
  int32_t fX = 0;
  int32_t fY = 0;
  uint32_t fModifiers = 0;
};

class tWindowBackend {
 public:
  virtual ~tWindowBackend() = default;

  virtual void mGetScreenSize(int32_t& width, int32_t& height) = 0;
  // A captioned window of that client size centred on the screen, or a borderless popup at the
  // origin; hidden until mShowWindow.
  virtual bool mCreateWindow(const std::string& title, int32_t width, int32_t height, bool popup) = 0;
  virtual void mShowWindow() = 0;
  virtual void mDestroyWindow() = 0;
  virtual bool mHasWindow() const = 0;

  // Takes the next message without waiting; false when none is waiting.
  virtual bool mPeekMessage(tWindowMessage& out) = 0;
  // Between frames, with no message waiting: sleeps until a message comes (a window event or a
  // timer falling due), takes it and answers true, or until the next frame is due (false). The
  // windowed backend starts frames at most 60 times a second; the headless one runs them back
  // to back and answers false at once.
  virtual bool mWaitForFrame(tWindowMessage&) { return false; }
  virtual void mPostMessage(const tWindowMessage& message) = 0;
  // The frame that just ran (the headless backend counts them toward J8_FRAMES).
  virtual void mFrameDone() {}

  virtual void mStartTimer(int32_t id, uint32_t milliseconds) = 0;
  virtual void mStopTimer(int32_t id) = 0;

  virtual void mCaptureMouse(bool capture) = 0;
  virtual bool mHasCapture() const = 0;
  virtual void mShowPointer(bool show) = 0;
  virtual void mWarpPointer(int32_t x, int32_t y) = 0;
  virtual void mSetPointerShape(ePointerShape) {}
  // The pointer's position in client coordinates (it may lie outside the client area).
  virtual void mGetPointerPosition(int32_t& x, int32_t& y) { x = y = 0; }
  virtual void mInvalidate() = 0;  // queues a paint

  // Asks another running copy of the program that shares the writable folder to restore and
  // raise its window; from then on this copy answers such requests from later starts. Without
  // windows (headless) there is never another copy.
  virtual eOtherInstance mRaiseOtherInstance(std::string& reason) {
    reason.clear();
    return kNoOtherInstance;
  }
};

tWindowBackend& gWindowBackend();
// Installs a backend (the SDL window, or a test's); null puts the headless one back.
void gSetWindowBackend(tWindowBackend* backend);

// Chooses the backends from the environment (J8_HEADLESS=1: headless; otherwise the SDL
// window, display and message boxes). False, with the reason, when the window system fails.
bool gInstallPlatformBackends(std::string& reason);
void gRemovePlatformBackends();
