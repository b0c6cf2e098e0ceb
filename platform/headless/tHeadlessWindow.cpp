#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/tDisplayBackend.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/tEnvironment.h"
#include "platform/tSystemClock.h"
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
  fFrames = 0;
  fFrameLimit = frameLimit >= 0 ? frameLimit : gFrameLimitFromEnvironment();
  fScreenshotPath = gEnvironmentText("J8_SCREENSHOT");
  fQueue.clear();
  fTimers.clear();
}

void tHeadlessWindow::mGetScreenSize(int32_t& width, int32_t& height) {
  width = fScreenWidth;
  height = fScreenHeight;
}

bool tHeadlessWindow::mCreateWindow(const std::string& title, int32_t width, int32_t height, bool popup) {
  if (width <= 0 || height <= 0) return false;
  fTitle = title;
  fWidth = width;
  fHeight = height;
  fPopup = popup;
  fCreated = true;
  return true;
}

void tHeadlessWindow::mDestroyWindow() {
  if (!fCreated) return;
  fCreated = false;  // fShown stays: whether the window was ever shown
  fQueue.push_back({kMsgDestroy, 0, 0, 0, 0, 0});
}

bool tHeadlessWindow::mPeekMessage(tWindowMessage& out) {
  if (fQueue.empty()) {
    const uint64_t now = gSystemClock().mMilliseconds();
    for (tTimer& timer : fTimers) {
      if (now < timer.fDue) continue;
      timer.fDue = now + timer.fPeriod;
      fQueue.push_back({kMsgTimer, timer.fId, 0, 0, 0, 0});
    }
  }
  if (fQueue.empty()) return false;
  out = fQueue.front();
  fQueue.pop_front();
  return true;
}

void tHeadlessWindow::mFrameDone() {
  ++fFrames;
  // The frame limit stands for the player closing the window.
  if (fFrameLimit < 0 || fFrames != fFrameLimit) return;
  if (!fScreenshotPath.empty() && !gHeadlessDisplay().mDumpFrame(fScreenshotPath))
    std::fprintf(stderr, "could not write the screenshot %s\n", fScreenshotPath.c_str());
  fQueue.push_back({kMsgClose, 0, 0, 0, 0, 0});
}

void tHeadlessWindow::mStartTimer(int32_t id, uint32_t milliseconds) {
  mStopTimer(id);
  fTimers.push_back({id, milliseconds, uint64_t(gSystemClock().mMilliseconds()) + milliseconds});
}

void tHeadlessWindow::mStopTimer(int32_t id) {
  for (auto at = fTimers.begin(); at != fTimers.end(); ++at)
    if (at->fId == id) {
      fTimers.erase(at);
      return;
    }
}

void tHeadlessWindow::mWarpPointer(int32_t x, int32_t y) {
  fPointerX = x;
  fPointerY = y;
}

void tHeadlessWindow::mInvalidate() { fQueue.push_back({kMsgPaint, 0, 0, 0, 0, 0}); }
