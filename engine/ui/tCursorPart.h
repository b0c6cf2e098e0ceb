// tgCursorPart and twCursorPart: the system pointer of the window: its shape (the arrow, the
// wait pointer, or none while the game draws its own), its position in client coordinates
// (16-bit, as the engine keeps points), and the mouse capture. The generic part does nothing;
// twCursorPart, the one the program runs, acts on the window backend's window once it exists.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tPart.h"

struct tCursorPoint {
  int16_t fX = 0;
  int16_t fY = 0;
};

class tgCursorPart : public tPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override {}
  void mStop() override {}

  virtual void mSetCursor() {}   // the standard arrow
  virtual void mSetCursorB() {}  // the standard wait pointer
  virtual void mHideCursor() {}  // no pointer: the game draws its own
  virtual void mGetPositionA(int16_t& x, int16_t& y);
  virtual void mGetPositionB(tCursorPoint& point);
  virtual void mSetPositionA(int16_t, int16_t) {}
  virtual void mSetPositionB(const tCursorPoint& point) { mSetPositionA(point.fX, point.fY); }
  virtual void mCaptureWindow() {}
  virtual void mReleaseWindow() {}
  virtual bool mHasCapture() { return false; }
  // Takes the capture unless the window holds it already (the argument is not used).
  virtual void mCapture(intptr_t) {}
  // Releases the capture when the window holds it.
  virtual void mRelease() {}

  void mReleaseCapture() { mRelease(); }
};

class twCursorPart : public tgCursorPart {
 public:
  void mSetCursor() override;
  void mSetCursorB() override;
  void mHideCursor() override;
  void mGetPositionA(int16_t& x, int16_t& y) override;
  void mSetPositionA(int16_t x, int16_t y) override;
  void mCaptureWindow() override;
  void mReleaseWindow() override { mRelease(); }
  bool mHasCapture() override;
  void mCapture(intptr_t window) override;
  void mRelease() override;
  // True while the window holds the capture.
  bool mHandlesCursor() { return mHasCapture(); }
};

// The started cursor part; throws tPart::tPartBindingException when none runs.
tgCursorPart* gGetCursorPart();
