#include "engine/ui/tSeqButton.h"

namespace {

void gPostButtonEvent(int32_t type, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e) {
  tEvtRecord event;
  event.fType = type;
  event.fWord[1] = a;
  event.fWord[2] = b;
  event.fWord[3] = c;
  event.fWord[4] = d;
  event.fWord[5] = e;
  gPostEvent(event);
}

}  // namespace

bool tSeqButton::mTakeCapture() {
  tObjBase* parent = mGetParent();
  return parent != nullptr && parent->mCapture(this);
}

void tSeqButton::mLetGoOfCapture() {
  if (tObjBase* parent = mGetParent()) parent->mReleaseCapture(this);
}

bool tSeqButton::mHandleEvent(tEvtRecord& event) {
  if (event.fType < kEvtLeftDown || event.fType > kEvtMouseMove) return false;
  const int32_t x = int32_t(event.fWord[1]);
  const int32_t y = int32_t(event.fWord[2]);
  const bool hit = mHitTest(x, y);
  const int32_t state = int32_t(fFlags & kStateMask);
  int32_t target = state;
  bool handled = false;
  switch (event.fType) {
    case kEvtLeftDown:
      if (!hit) return false;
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
        gPostButtonEvent(kEvtControl, x, y, mGetObjectId(), reinterpret_cast<intptr_t>(this), event.fWord[3]);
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
    gPostButtonEvent(target == 2 ? kEvtButtonNotice : kEvtButtonNotice2, 0, 0, intptr_t(mGetSpriteId(0)),
                     reinterpret_cast<intptr_t>(this), 0);
  fFlags = (fFlags & ~kStateMask) | uint32_t(target);
  mShowState(target, mHasFlag(kObjBoundsOnly));
  return true;
}

void tSeqButton::mReset() {
  mHide();
  mSetSprites(0, 0, 0, false);
}
