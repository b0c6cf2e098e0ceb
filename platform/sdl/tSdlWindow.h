// The SDL window: SDL's events become window messages in the shared window queue, where the
// timers also run (on the system clock, checked whenever the shell looks for a message). Between
// frames the window sleeps in SDL's wait until an event comes, a timer falls due or the next
// frame may start. Keys go
// through the one key table (tSdlKeys.h), text input through tSdlTextInput.h; the display is a
// tSdlDisplay the window owns, its menus through the tSdlMenus it owns (the menu bar's strip
// lies above the client area, so the window is taller by it and client coordinates start below
// it). When J8_SCREENSHOT names a file, the window's picture is read back
// from the renderer after frame J8_FRAMES and written there as a 24-bit BMP.
#pragma once

#include <cstdint>
#include <string>

#include "platform/headless/tFramePacer.h"
#include "platform/headless/tWindowQueue.h"
#include "platform/sdl/tSdlDisplay.h"
#include "platform/sdl/tSdlMenus.h"
#include "platform/tInstanceGuard.h"
#include "platform/tWindowBackend.h"

struct SDL_Window;
struct SDL_Cursor;

class tSdlWindow : public tWindowBackend {
 public:
  // Frames start at most this often (they start later when the machine is slower).
  static constexpr uint32_t kFramesPerSecond = 60;

  tSdlWindow();
  ~tSdlWindow() override;

  // SDL's video start; false with SDL's reason.
  bool mInit(std::string& reason);

  void mGetScreenSize(int32_t& width, int32_t& height) override;
  bool mCreateWindow(const std::string& title, int32_t width, int32_t height, bool popup) override;
  void mShowWindow() override;
  void mDestroyWindow() override;
  bool mHasWindow() const override { return fWindow != nullptr; }
  bool mPeekMessage(tWindowMessage& out) override;
  bool mWaitForFrame(tWindowMessage& out) override;
  void mPostMessage(const tWindowMessage& message) override { fQueue.mPost(message); }
  void mFrameDone() override;
  void mStartTimer(int32_t id, uint32_t milliseconds) override { fQueue.mStartTimer(id, milliseconds); }
  void mStopTimer(int32_t id) override { fQueue.mStopTimer(id); }
  void mCaptureMouse(bool capture) override;
  bool mHasCapture() const override { return fCaptured; }
  void mShowPointer(bool show) override;
  void mWarpPointer(int32_t x, int32_t y) override;
  void mSetPointerShape(ePointerShape shape) override;
  void mGetPointerPosition(int32_t& x, int32_t& y) override;
  void mInvalidate() override;
  // Through the lock and socket of the writable folder (tInstanceGuard.h).
  eOtherInstance mRaiseOtherInstance(std::string& reason) override;

  SDL_Window* mGetWindow() const { return fWindow; }
  tSdlDisplay& mGetDisplay() { return fDisplay; }
  tSdlMenus& mGetMenus() { return fMenus; }
  tWindowQueue& mGetQueue() { return fQueue; }
  // The menu bar came or went: the window's height follows, the client area stays.
  void mMenuBarChanged();

 private:
  void mTranslate(const void* sdlEvent);

  bool fVideo = false;
  SDL_Window* fWindow = nullptr;
  bool fCaptured = false;
  int32_t fClientWidth = 0, fClientHeight = 0;
  SDL_Cursor* fWaitCursor = nullptr;
  int32_t fFrames = 0;
  int32_t fFrameLimit = -1;
  std::string fScreenshotPath;
  tWindowQueue fQueue;
  tFramePacer fPacer{kFramesPerSecond};
  tSdlDisplay fDisplay;
  tInstanceGuard fInstance;
  tSdlMenus fMenus{*this};
};
