/*
 * Turns mouse events into hover, press, drag and click steps, each of which changes state bits,
 * refreshes the sprite and runs a script handler. Two flags steer this: inside, kept in agreement
 * with the main stage's hover control, and tracking, set while the parent holds the mouse capture
 * for this control. Hiding, disabling or leaving the stage has to undo them. tDragObject builds on
 * the same steps to move itself while tracked.
 */
#include "engine/ui/tControl.h"

#include <algorithm>

#include "engine/castformat/tControlAsset.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tVisSprite.h"

// Idle calls are needed even by a control at rest, since mIdle is where waiting scripts are
// resumed.
tControl::tControl() { mSetWantsIdle(true); }

tControl::~tControl() {
  // The stage must forget a hovered control before it is gone, or it would keep a dangling
  // pointer.
  if (mIsInside())
    if (tMainStage* stage = gGetMainStage()) stage->mDropHoverControl(this);
}

void tControl::mSetDisabled(bool disabled) {
  // A press that can no longer be released must not keep the mouse from everyone else.
  if (disabled) mReleaseCapture();
  tVisStateObject::mSetDisabled(disabled);
}

void tControl::mHide() {
  if (mIsInside()) {
    if (tMainStage* stage = gGetMainStage())
      stage->mSetHoverControl(nullptr);
    else
      mRefresh();
  }
  mReleaseCapture();
  tVisStateObject::mHide();
}

void tControl::mIdle() {
  fMachine.mResumeWaiting(this);
  tVisStateObject::mIdle();
}

void tControl::mSetStage(tStageBase* stage) {
  tMainStage* main = gGetMainStage();
  // Leaving the main stage ends the hover before the base class changes the stage. With no main
  // stage the flag is just cleared, and no refresh handler runs.
  if (mIsInside() && (main == nullptr || stage != main)) {
    if (main != nullptr)
      main->mSetHoverControl(nullptr);
    else
      mSetControlFlag(kInside, false);
  }
  tVisStateObject::mSetStage(stage);
}

void tControl::mInitFromAsset(const tAsset& asset) {
  gTakeAssetId(*this, asset);
  if (const auto* control = dynamic_cast<const tControlAsset*>(&asset)) {
    mSetAssetFlags(control->fOptions);
    fMachine.mCopyScript(control->fScript);
  }
}

void tControl::mRunScript(int32_t handler, uint32_t argument) { fMachine.mRunHandler(this, handler, argument, true); }

void tControl::mStep(uint32_t stateBits, bool on, int32_t handler) {
  // Bits and sprite change before the handler runs, so the script finds the control already in its
  // new state.
  mSetStateBits(stateBits, on);
  mUpdateStateSprite();
  mRunScript(handler, 0);
}

void tControl::mRefresh() {
  // Tracking is left alone, so a pressed control the pointer has left still owns the mouse, and
  // mEnter can press it again on return.
  mSetControlFlag(kInside, false);
  mStep(kStateHilite | kStatePressed, false, kHandlerRefreshed);
}

void tControl::mOnTargetedEvent(int32_t, int32_t) {}

void tControl::mPress(int32_t, int32_t) { mStep(kStatePressed, true, kHandlerPressed); }

void tControl::mRelease(int32_t, int32_t) { mStep(kStatePressed, false, kHandlerReleased); }

void tControl::mDragTo(int32_t, int32_t) {}

void tControl::mEnter() {
  if (mIsTracking()) mSetStateBits(kStatePressed, true);
  mStep(kStateHilite, true, kHandlerEntered);
}

void tControl::mReleaseCapture() {
  if (!mIsTracking()) return;
  if (tObjBase* parent = mGetParent()) parent->mReleaseCapture(this);
  mSetControlFlag(kTracking, false);
}

void tControl::mPostClick(int32_t x, int32_t y, intptr_t modifiers) {
  // The click goes out as an event carrying this control, and mHandleEvent calls mOnTargetedEvent
  // when it comes back.
  gPostEvent(tControlEvent{x, y, mGetObjectId(), this, modifiers}.mRecord());
}

void tControl::mTrackHover(bool inside) {
  tMainStage* stage = gGetMainStage();
  if (!inside && mIsInside()) {
    // The stage's leave step clears the inside bit through mRefresh.
    if (stage != nullptr)
      stage->mSetHoverControl(nullptr);
    else
      mRefresh();
  } else if (inside && !mIsInside()) {
    // The inside bit is set after the stage call and limits mEnter to one run per crossing,
    // however many moves follow.
    if (stage != nullptr) stage->mSetHoverControl(this);
    mSetControlFlag(kInside, true);
    mEnter();
  }
}

bool tControl::mHandleEvent(tEvtRecord& event) {
  // This also drops a click that was posted before the control became disabled or hidden.
  if (mIsDisabled() || !mIsShown()) return false;
  if (tControlEvent::mIsFrom(event, this)) {
    const tControlEvent click = tControlEvent::mFrom(event);
    mOnTargetedEvent(click.fX, click.fY);
  }
  // Taken before the base class gets the event, which it receives by reference and could change.
  const tMouseEvent mouse = tMouseEvent::mOrNone(event);
  if (tVisStateObject::mHandleEvent(event)) return true;
  if (tNotificationEvent::mIs(event)) return fMachine.mRunConnector(this, event);
  if (!tMouseEvent::mIs(event)) return false;
  const int32_t x = mouse.fX, y = mouse.fY;

  const bool hit = mHitTest(x, y);
  mTrackHover(hit);
  switch (event.fType) {
    case kEvtLeftDown:
      if (!hit) return false;
      if (!mIsTracking()) {
        tObjBase* parent = mGetParent();
        // Tracking records whether the capture was granted; without it the press still shows, but
        // the release posts no click.
        mSetControlFlag(kTracking, parent != nullptr && parent->mCapture(this));
        mPress(x, y);
      }
      return true;
    case kEvtLeftUp:
      if (!mIsTracking()) return hit;
      mReleaseCapture();
      // Releasing outside cancels the click, yet mRelease still runs so that the pressed state
      // ends.
      if (hit) mPostClick(x, y, mouse.fModifiers);
      mRelease(x, y);
      return true;
    case kEvtMouseMove:
      if (hit || mIsTracking()) {
        mDragTo(x, y);
        return true;
      }
      return false;
    default: return hit;
  }
}

void tDragObject::mPress(int32_t x, int32_t y) {
  fOriginX = int16_t(mGetX());
  fOriginY = int16_t(mGetY());
  fPressX = int16_t(x);
  fPressY = int16_t(y);
  mOnDragState(kDragStarts);
  tControl::mPress(x, y);
}

void tDragObject::mDragTo(int32_t x, int32_t y) {
  if (!mIsTracking()) return;
  // Moves are measured from the press, not from the last move, so clamping never adds up. With
  // origin 50, press at 10 and pointer at 100, the target is 140; bounds from 20 to 120 hold it at
  // 120.
  const tRect bounds = mGetDragBounds();
  // The bounds limit the position, not the whole object; the left and top edges win.
  const int32_t toX = std::max<int32_t>(std::min<int32_t>(fOriginX + (x - fPressX), bounds.fRight), bounds.fLeft);
  const int32_t toY = std::max<int32_t>(std::min<int32_t>(fOriginY + (y - fPressY), bounds.fBottom), bounds.fTop);
  mMoveTo(toX, toY);
  mOnDragState(kDragMoved);
}

void tDragObject::mRelease(int32_t x, int32_t y) {
  mOnDragState(kDragEnds);
  tControl::mRelease(x, y);
}

tRect tDragObject::mGetDragBounds() {
  // The next sibling serves as the drag area. Without one, the empty rectangle at the current
  // position pins the object in place.
  if (const tObjBase* behind = mGetNext()) return behind->mGetBounds();
  return tRect(mGetX(), mGetY(), mGetX(), mGetY());
}
