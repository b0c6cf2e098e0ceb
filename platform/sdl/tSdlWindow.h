// The SDL window, its display and its message boxes.
//
// tSdlDisplay keeps the headless display's 8-bit frame and palette and, at the end of every
// present, converts the frame through the palette into a streaming texture and presents it with
// vsync where the renderer offers it. tSdlWindow turns SDL's events into window messages and runs
// the timers as deadlines checked whenever the shell looks for a message. When J8_SCREENSHOT
// names a file, the window's picture is read back from the renderer after frame J8_FRAMES and
// written there as a 24-bit BMP.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/tDisplayBackend.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/tMessageBoxBackend.h"
#include "platform/tWindowBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class tSdlDisplay : public tHeadlessDisplay {
 public:
  ~tSdlDisplay() override;
  bool mAttach(SDL_Window* window);
  void mDetach();
  bool mSetFrameSize(int32_t width, int32_t height) override;
  void mEndPresent() override;
  // Shows the last frame again and writes what the renderer holds as a BMP file.
  bool mScreenshot(const std::string& path);

 private:
  bool mMakeTexture();
  void mShow();

  SDL_Renderer* fRenderer = nullptr;
  SDL_Texture* fTexture = nullptr;
  int32_t fTextureWidth = 0, fTextureHeight = 0;
};

class tSdlWindow : public tWindowBackend {
 public:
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
  void mPostMessage(const tWindowMessage& message) override { fQueue.push_back(message); }
  void mFrameDone() override;
  void mStartTimer(int32_t id, uint32_t milliseconds) override;
  void mStopTimer(int32_t id) override;
  void mCaptureMouse(bool capture) override;
  bool mHasCapture() const override { return fCaptured; }
  void mShowPointer(bool show) override;
  void mWarpPointer(int32_t x, int32_t y) override;
  void mInvalidate() override;

  SDL_Window* mGetWindow() const { return fWindow; }
  tSdlDisplay& mGetDisplay() { return fDisplay; }

 private:
  void mTranslate(const void* sdlEvent);
  void mCheckTimers();

  struct tTimer {
    int32_t fId;
    uint32_t fPeriod;
    uint64_t fDue;
  };
  bool fVideo = false;
  SDL_Window* fWindow = nullptr;
  bool fCaptured = false;
  int32_t fFrames = 0;
  int32_t fFrameLimit = -1;
  std::string fScreenshotPath;
  std::deque<tWindowMessage> fQueue;
  std::deque<tTimer> fTimers;
  tSdlDisplay fDisplay;
};

class tSdlMessageBoxes : public tMessageBoxBackend {
 public:
  explicit tSdlMessageBoxes(tSdlWindow& window) : fWindow(window) {}
  int mShow(const std::string& title, const std::string& text, int kind) override;

 private:
  tSdlWindow& fWindow;
};

// SDL keycode to virtual-key code (0 for keys the shell does not map), and SDL's modifier and
// button state to the window's modifier bits.
int32_t gSdlKeyToVirtualKey(int32_t sdlKey);
uint32_t gSdlModifiers(uint32_t keyModifiers, uint32_t buttons);
