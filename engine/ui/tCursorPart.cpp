/*
 * Drives the window's pointer through the window backend. The generic part answers (0, 0) as its
 * position, and position B goes through the virtual position A, so the window part overrides only
 * the latter. The capture calls ask the backend for the present state first, so repeating one
 * changes nothing.
 */
#include "engine/ui/tCursorPart.h"

#include "platform/tWindowBackend.h"

void tgCursorPart::mGetPositionA(int16_t& x, int16_t& y) { x = y = 0; }

void tgCursorPart::mGetPositionB(tCursorPoint& point) { mGetPositionA(point.fX, point.fY); }

void twCursorPart::mSetCursor() {
  gWindowBackend().mSetPointerShape(kPointerArrow);
  gWindowBackend().mShowPointer(true);
}

void twCursorPart::mSetCursorB() {
  gWindowBackend().mSetPointerShape(kPointerWait);
  gWindowBackend().mShowPointer(true);
}

void twCursorPart::mHideCursor() { gWindowBackend().mShowPointer(false); }

void twCursorPart::mGetPositionA(int16_t& x, int16_t& y) {
  int32_t px = 0, py = 0;
  gWindowBackend().mGetPointerPosition(px, py);
  x = int16_t(px);
  y = int16_t(py);
}

void twCursorPart::mSetPositionA(int16_t x, int16_t y) { gWindowBackend().mWarpPointer(x, y); }

void twCursorPart::mCaptureWindow() {
  // Without a window there is nothing to capture for; the 0 is an argument mCapture ignores.
  if (gWindowBackend().mHasWindow()) mCapture(0);
}

bool twCursorPart::mHasCapture() { return gWindowBackend().mHasCapture(); }

void twCursorPart::mCapture(intptr_t) {
  if (!gWindowBackend().mHasCapture()) gWindowBackend().mCaptureMouse(true);
}

void twCursorPart::mRelease() {
  if (gWindowBackend().mHasCapture()) gWindowBackend().mCaptureMouse(false);
}

tgCursorPart* gGetCursorPart() { return tPart::mGetPart<tgCursorPart>(); }
