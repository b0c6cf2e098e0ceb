#pragma once

#include <cstdint>
#include <string>

#include "platform/headless/tWindowQueue.h"
#include "platform/tWindowBackend.h"

// The headless window: a message queue, timers on the system clock, and J8_FRAMES.
class tHeadlessWindow : public tWindowBackend {
 public:
  tHeadlessWindow();

  void mGetScreenSize(int32_t& width, int32_t& height) override;
  bool mCreateWindow(const std::string& title, int32_t width, int32_t height, bool popup) override;
  // Showing the window asks for its first paint, as a system's window does.
  void mShowWindow() override;
  void mDestroyWindow() override;
  bool mHasWindow() const override { return fCreated; }
  bool mPeekMessage(tWindowMessage& out) override;
  void mPostMessage(const tWindowMessage& message) override { fQueue.mPost(message); }
  void mFrameDone() override;
  void mStartTimer(int32_t id, uint32_t milliseconds) override { fQueue.mStartTimer(id, milliseconds); }
  void mStopTimer(int32_t id) override { fQueue.mStopTimer(id); }
  void mCaptureMouse(bool capture) override { fCaptured = capture; }
  bool mHasCapture() const override { return fCaptured; }
  void mShowPointer(bool show) override { fPointerShown = show; }
  void mWarpPointer(int32_t x, int32_t y) override;
  void mSetPointerShape(ePointerShape shape) override { fPointerShape = shape; }
  void mGetPointerPosition(int32_t& x, int32_t& y) override {
    x = fPointerX;
    y = fPointerY;
  }
  void mInvalidate() override;

  // Back to a new backend's state; the frame limit from J8_FRAMES, or `frameLimit` when >= 0.
  void mReset(int32_t frameLimit = -1);

  int32_t fScreenWidth = 1280;
  int32_t fScreenHeight = 1024;
  std::string fTitle;
  int32_t fWidth = 0, fHeight = 0;
  bool fPopup = false;
  bool fShown = false;  // mShowWindow was called (destroying the window leaves it)
  bool fCreated = false;
  bool fCaptured = false, fPointerShown = true;
  int32_t fPointerX = 0, fPointerY = 0;
  ePointerShape fPointerShape = kPointerArrow;
  int32_t fFrames = 0;
  int32_t fFrameLimit = -1;     // -1: no limit
  std::string fScreenshotPath;  // J8_SCREENSHOT: the frame after the last one, as a BMP

 private:
  tWindowQueue fQueue;
};

tHeadlessWindow& gHeadlessWindow();
