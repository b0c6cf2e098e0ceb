/*
 * Turns mouse events into a sprite state kept in the low four bits of fFlags, beside two bits that
 * tell what the capture is held for. mHandleEvent first settles the capture bits and a target
 * state for the event; its common end then posts the notice and swaps the sprite, but only if the
 * state changed. Holding the capture while hovering is what lets the button see the move that
 * leaves it.
 */
#include "engine/ui/tSeqButton.h"

bool tSeqButton::mTakeCapture() {
  tObjBase* parent = mGetParent();
  return parent != nullptr && parent->mCapture(this);
}

void tSeqButton::mLetGoOfCapture() {
  if (tObjBase* parent = mGetParent()) parent->mReleaseCapture(this);
}

bool tSeqButton::mHandleEvent(tEvtRecord& event) {
  if (!tMouseEvent::mIs(event)) return false;
  const tMouseEvent mouse = tMouseEvent::mFrom(event);
  const int32_t x = mouse.fX, y = mouse.fY;
  const bool hit = mHitTest(x, y);
  const int32_t state = int32_t(fFlags & kStateMask);
  int32_t target = state;
  bool handled = false;
  switch (event.fType) {
    case kEvtLeftDown:
      if (!hit) return false;
      // A hovering button already holds the capture, so the press only adds its own bit. If the
      // capture is refused both bits are cleared, though the pressed sprite still shows.
      if ((fFlags & kHoverCapture) != 0) {
        fFlags |= kPressCapture;
      } else {
        const bool taken = mTakeCapture();
        fFlags = taken ? (fFlags | kPressCapture | kHoverCapture) : (fFlags & ~(kPressCapture | kHoverCapture));
      }
      target = 1;
      handled = true;
      break;
    case kEvtMouseMove:
      if (hit) {
        target = (fFlags & kPressCapture) != 0 ? 1 : 2;
        if ((fFlags & (kPressCapture | kHoverCapture)) == 0 && mTakeCapture()) fFlags |= kHoverCapture;
        handled = true;
      } else {
        // Outside, a held press keeps the capture, so coming back in shows the pressed sprite
        // again; mere hovering gives it up.
        target = 0;
        handled = (fFlags & kPressCapture) != 0;
        if (!handled && (fFlags & kHoverCapture) != 0) {
          fFlags &= ~kHoverCapture;
          mLetGoOfCapture();
          handled = true;
        }
      }
      break;
    case kEvtLeftUp:
      mLetGoOfCapture();
      fFlags &= ~(kPressCapture | kHoverCapture);
      if (hit) {
        gPostEvent(tControlEvent{x, y, mGetObjectId(), this, mouse.fModifiers}.mRecord());
        if (mTakeCapture()) fFlags |= kHoverCapture;
        target = 2;
      } else if (state != 0) {
        target = 0;
      }
      handled = true;
      break;
    default: return false;
  }
  if (target == state) return handled;
  if (target != 1)
    gPostEvent(
        tSenderEvent{target == 2 ? kEvtButtonNotice : kEvtButtonNotice2, intptr_t(mGetSpriteId(0)), this}.mRecord());
  // The capture bits survive the change of state: a press on a hovering button turns 0x32 into
  // 0x31.
  fFlags = (fFlags & ~kStateMask) | uint32_t(target);
  mShowState(target, mHasFlag(kObjBoundsOnly));
  return true;
}

void tSeqButton::mReset() {
  mHide();
  mSetSprites(0, 0, 0, false);
}
