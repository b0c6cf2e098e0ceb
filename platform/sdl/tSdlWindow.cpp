/*
 * Joins SDL's window to the message queue that the program reads. mPeekMessage and mWaitForFrame
 * pull SDL events, mTranslate offers each to the menus first and posts what is left as window
 * messages, and the caller takes them from fQueue. Positions in messages are relative to the
 * client area, so the menu bar's height is taken off on the way in and added on the way out.
 */
#include "platform/sdl/tSdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl/tSdlKeys.h"
#include "platform/sdl/tSdlTextInput.h"
#include "platform/tEnvironment.h"
#include "platform/tUserFolders.h"

namespace {

// The state at the time of the call, for events that don't carry the modifiers themselves.
uint32_t gCurrentModifiers() {
  int x = 0, y = 0;
  return gSdlModifiers(uint32_t(SDL_GetModState()), SDL_GetMouseState(&x, &y));
}

}  // namespace

tSdlWindow::tSdlWindow() {
  fFrameLimit = gFrameLimitFromEnvironment();
  fScreenshotPath = gScreenshotPathFromEnvironment();
}

tSdlWindow::~tSdlWindow() {
  mDestroyWindow();
  // mDestroyWindow has just posted kMsgDestroy, which nobody will read any more.
  fQueue.mClearMessages();
  if (fVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool tSdlWindow::mInit(std::string& reason) {
  if (fVideo) return true;
  // SIGINT and SIGTERM are the shell's (an orderly end without asking), not a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  fVideo = true;
  return true;
}

// Falls back to 1280 by 1024 when SDL can't tell the desktop's mode.
void tSdlWindow::mGetScreenSize(int32_t& width, int32_t& height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    width = 1280;
    height = 1024;
    return;
  }
  width = mode.w;
  height = mode.h;
}

// Succeeds at once if the window exists, ignoring the new arguments. The window starts hidden
// until mShowWindow; on failure fWindow is null again, so a later call can retry.
bool tSdlWindow::mCreateWindow(const std::string& title, int32_t width, int32_t height, bool popup) {
  if (fWindow != nullptr) return true;
  const uint32_t flags = uint32_t(SDL_WINDOW_HIDDEN) | (popup ? uint32_t(SDL_WINDOW_BORDERLESS) : 0u);
  const int x = popup ? 0 : int(SDL_WINDOWPOS_CENTERED);
  const int y = popup ? 0 : int(SDL_WINDOWPOS_CENTERED);
  // Must come before the window is made: mClientTop depends on it, and the height below includes
  // that strip.
  fMenus.mSetPopupWindow(popup);
  fClientWidth = width;
  fClientHeight = height;
  // The window's pixels are the X server's shared memory, not a GL texture: see the display.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  fWindow = SDL_CreateWindow(title.c_str(), x, y, width, height + fMenus.mClientTop(), flags);
  if (fWindow == nullptr) return false;
  fDisplay.mSetOverlay(&fMenus);
  fDisplay.mSetFrameTop(fMenus.mClientTop());
  if (!fDisplay.mAttach(fWindow)) {
    SDL_DestroyWindow(fWindow);
    fWindow = nullptr;
    return false;
  }
  SDL_StartTextInput();
  return true;
}

void tSdlWindow::mShowWindow() {
  if (fWindow != nullptr) SDL_ShowWindow(fWindow);
}

void tSdlWindow::mDestroyWindow() {
  if (fWindow == nullptr) return;
  SDL_StopTextInput();
  if (fCaptured) SDL_CaptureMouse(SDL_FALSE);
  fCaptured = false;
  // The display lets go of the window before the window is destroyed.
  fDisplay.mDetach();
  if (fWaitCursor != nullptr) SDL_FreeCursor(fWaitCursor);
  fWaitCursor = nullptr;
  SDL_DestroyWindow(fWindow);
  fWindow = nullptr;
  fQueue.mPost(kMsgDestroy);
}

// SDL is read only while the queue is empty, up to the first event that posts something. The call
// can take long: an event that opens a menu returns after the menu has closed.
bool tSdlWindow::mPeekMessage(tWindowMessage& out) {
  SDL_Event event;
  while (fQueue.mIsEmpty() && SDL_PollEvent(&event) != 0) mTranslate(&event);
  return fQueue.mPop(out);
}

// True hands out a message, false says that a frame is due. Messages go first, so a frame starts
// only once the queue is empty.
bool tSdlWindow::mWaitForFrame(tWindowMessage& out) {
  for (;;) {
    if (fQueue.mPop(out)) return true;
    const uint64_t toFrame = fPacer.mMicrosecondsToFrame();
    if (toFrame == 0) {
      fPacer.mStartFrame();
      return false;
    }
    // Rounded up to whole milliseconds, so 1001 microseconds wait 2 ms; rounding down would give
    // waits of 0 and a busy loop just before the frame.
    uint32_t wait = uint32_t((toFrame + 999) / 1000);
    uint32_t toTimer = 0;
    if (fQueue.mMillisecondsToTimer(toTimer)) wait = std::min(wait, std::max<uint32_t>(toTimer, 1));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, int(wait)) != 0) mTranslate(&event);
  }
}

// The client area keeps its size and the window grows or shrinks by the bar. The display must
// learn the new top as well, or the frame would be drawn at the old place.
void tSdlWindow::mMenuBarChanged() {
  if (fWindow == nullptr) return;
  SDL_SetWindowSize(fWindow, fClientWidth, fClientHeight + fMenus.mClientTop());
  fDisplay.mSetFrameTop(fMenus.mClientTop());
  fQueue.mPost(kMsgPaint);
}

void tSdlWindow::mTranslate(const void* sdlEvent) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
  if (fMenus.mTakeEvent(event)) return;
  const int32_t top = fMenus.mClientTop();
  switch (event.type) {
    case SDL_QUIT: fQueue.mPost(kMsgClose); break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: fQueue.mPost(kMsgClose); break;
        case SDL_WINDOWEVENT_EXPOSED: fQueue.mPost(kMsgPaint); break;
        case SDL_WINDOWEVENT_MOVED: fQueue.mPost(kMsgMove, event.window.data1, event.window.data2); break;
        case SDL_WINDOWEVENT_MAXIMIZED: fQueue.mPost(kMsgSysCommand, kSysMaximise); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      const uint32_t modifiers = gSdlModifiers(event.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
      const tSdlKeyCodes codes = gSdlKeyCodes(event.key.keysym.sym);
      const int32_t key = codes.fVirtual;
      // A key without a virtual code is dropped here; what it types arrives as SDL_TEXTINPUT.
      if (key == 0) break;
      // Alt makes it a system key. Control+C posts two messages: this one, then the character 'C'
      // - 'A' + 1 = 3.
      fQueue.mPost((modifiers & kWinModAlt) ? kMsgSysKeyDown : kMsgKeyDown, key, codes.fEngine, 0, 0, modifiers);
      // Control with a letter types no text here; the shell expects the control character.
      if ((modifiers & kWinModControl) && !(modifiers & kWinModAlt) && key >= kVkLetterA && key < kVkLetterA + 26)
        fQueue.mPost(kMsgChar, key - kVkLetterA + 1, 0, 0, 0, modifiers);
      break;
    }
    case SDL_TEXTINPUT: {
      const uint32_t modifiers = gCurrentModifiers();
      for (char16_t unit : gSdlTextToUtf16(event.text.text)) {
        if (unit == u' ') continue;  // Space arrives as its key
        fQueue.mPost(kMsgChar, unit, 0, 0, 0, modifiers);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      fQueue.mPost(kMsgMouseMove, 0, 0, event.motion.x, event.motion.y - top,
                   gSdlModifiers(uint32_t(SDL_GetModState()), event.motion.state));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // SDL counts the clicks, so the second press of a pair, and further quick ones, is posted as
      // a double click in place of a plain press.
      const bool twice = down && event.button.clicks >= 2;
      eWindowMessage message;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT: message = down ? (twice ? kMsgLeftDouble : kMsgLeftDown) : kMsgLeftUp; break;
        case SDL_BUTTON_RIGHT: message = down ? (twice ? kMsgRightDouble : kMsgRightDown) : kMsgRightUp; break;
        case SDL_BUTTON_MIDDLE: message = down ? (twice ? kMsgMiddleDouble : kMsgMiddleDown) : kMsgMiddleUp; break;
        default: return;
      }
      fQueue.mPost(message, 0, 0, event.button.x, event.button.y - top, gCurrentModifiers());
      break;
    }
    default: break;
  }
}

eOtherInstance tSdlWindow::mRaiseOtherInstance(std::string& reason) {
  switch (fInstance.mClaim(gWritableFolder(), reason)) {
    case tInstanceGuard::kAnotherRaised: return kOtherInstanceRaised;
    case tInstanceGuard::kAnotherSilent: return kOtherInstanceSilent;
    default: return kNoOtherInstance;
  }
}

// To be called once per finished frame, since the frame limit counts these calls.
void tSdlWindow::mFrameDone() {
  // A later start asked for this window.
  if (fInstance.mTakeRaiseRequest() && fWindow != nullptr) {
    SDL_RestoreWindow(fWindow);
    SDL_RaiseWindow(fWindow);
  }
  ++fFrames;
  // As the headless window: a close every J8_FRAMES frames.
  if (fFrameLimit <= 0 || fFrames % fFrameLimit != 0) return;
  // A screenshot that can't be written is reported, and the close is still posted, so a limited
  // run ends all the same.
  if (!fScreenshotPath.empty() && !fDisplay.mScreenshot(fScreenshotPath))
    std::fprintf(stderr, "could not write the screenshot %s: %s\n", fScreenshotPath.c_str(), SDL_GetError());
  fQueue.mPost(kMsgClose);
}

void tSdlWindow::mCaptureMouse(bool capture) {
  if (capture == fCaptured) return;
  SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
  fCaptured = capture;
}

void tSdlWindow::mShowPointer(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void tSdlWindow::mWarpPointer(int32_t x, int32_t y) {
  if (fWindow != nullptr) SDL_WarpMouseInWindow(fWindow, x, y + fMenus.mClientTop());
}

void tSdlWindow::mSetPointerShape(ePointerShape shape) {
  if (shape == kPointerWait) {
    // Made on first use and kept until mDestroyWindow. If SDL can't make it, the pointer keeps its
    // present shape.
    if (fWaitCursor == nullptr) fWaitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    if (fWaitCursor != nullptr) SDL_SetCursor(fWaitCursor);
  } else {
    SDL_SetCursor(SDL_GetDefaultCursor());
  }
}

void tSdlWindow::mGetPointerPosition(int32_t& x, int32_t& y) {
  // The pointer anywhere on the screen, relative to the client area's corner.
  int screenX = 0, screenY = 0, windowX = 0, windowY = 0;
  SDL_GetGlobalMouseState(&screenX, &screenY);
  if (fWindow != nullptr) SDL_GetWindowPosition(fWindow, &windowX, &windowY);
  // A pointer at 500 over a window at 300 gives 200; left of or above the client area the result
  // is negative. Without a window the screen position is the base.
  x = screenX - windowX;
  y = screenY - windowY - fMenus.mClientTop();
}

void tSdlWindow::mInvalidate() { fQueue.mPost(kMsgPaint); }
