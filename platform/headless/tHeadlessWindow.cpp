/*
 * Stands in for a real window: state that tests can read, plus a queue that feeds the message
 * loop. Showing, invalidating and destroying the window do no work themselves but post messages,
 * which the loop collects through mPeekMessage. The loop reports each finished frame to
 * mFrameDone, which can end an unattended run by posting a close message.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/tDisplayBackend.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/tEnvironment.h"
#include "platform/tWindowBackend.h"
#include "platform/headless/tHeadlessWindow.h"

namespace {

tWindowBackend* gInstalledWindow = nullptr;

}  // namespace

tHeadlessWindow& gHeadlessWindow() {
  static tHeadlessWindow sWindow;
  return sWindow;
}

tWindowBackend& gWindowBackend() { return gInstalledWindow != nullptr ? *gInstalledWindow : gHeadlessWindow(); }

void gSetWindowBackend(tWindowBackend* backend) { gInstalledWindow = backend; }

tHeadlessWindow::tHeadlessWindow() { mReset(); }

void tHeadlessWindow::mReset(int32_t frameLimit) {
  fScreenWidth = 1280;
  fScreenHeight = 1024;
  fTitle.clear();
  fWidth = fHeight = 0;
  fPopup = fShown = fCreated = fCaptured = false;
  fPointerShown = true;
  fPointerX = fPointerY = 0;
  fPointerShape = kPointerArrow;
  fFrames = 0;
  // Zero is an explicit "no limit" that also keeps the environment from being asked; a negative
  // argument asks it.
  fFrameLimit = frameLimit >= 0 ? frameLimit : gFrameLimitFromEnvironment();
  fScreenshotPath = gScreenshotPathFromEnvironment();
  // Messages and timers left from an earlier test would otherwise reach the next one.
  fQueue.mClearMessages();
  fQueue.mClearTimers();
}

void tHeadlessWindow::mGetScreenSize(int32_t& width, int32_t& height) {
  width = fScreenWidth;
  height = fScreenHeight;
}

bool tHeadlessWindow::mCreateWindow(const std::string& title, int32_t width, int32_t height, bool popup) {
  // A refused size leaves the earlier window state untouched.
  if (width <= 0 || height <= 0) return false;
  fTitle = title;
  fWidth = width;
  fHeight = height;
  fPopup = popup;
  fCreated = true;
  return true;
}

void tHeadlessWindow::mShowWindow() {
  // Only the first call posts a paint; showing a window already shown adds nothing.
  if (!fShown) fQueue.mPost(kMsgPaint);
  fShown = true;
}

void tHeadlessWindow::mDestroyWindow() {
  // A second call posts nothing, so one window gives one kMsgDestroy.
  if (!fCreated) return;
  fCreated = false;  // fShown stays: whether the window was ever shown
  fQueue.mPost(kMsgDestroy);
}

bool tHeadlessWindow::mPeekMessage(tWindowMessage& out) { return fQueue.mPop(out); }

void tHeadlessWindow::mFrameDone() {
  ++fFrames;
  // The frame limit stands for the player closing the window, and closing it again every as many
  // frames while the program goes on (after a "no" to the exit question).
  if (fFrameLimit <= 0 || fFrames % fFrameLimit != 0) return;
  // The picture is taken from the headless display even if another display backend is installed,
  // and each later round overwrites it. A failed dump is reported but does not hold back the close
  // message.
  if (!fScreenshotPath.empty() && !gHeadlessDisplay().mDumpFrame(fScreenshotPath))
    std::fprintf(stderr, "could not write the screenshot %s\n", fScreenshotPath.c_str());
  fQueue.mPost(kMsgClose);
}

void tHeadlessWindow::mWarpPointer(int32_t x, int32_t y) {
  // Moves the stored position only; no mouse message is posted.
  fPointerX = x;
  fPointerY = y;
}

void tHeadlessWindow::mInvalidate() { fQueue.mPost(kMsgPaint); }
