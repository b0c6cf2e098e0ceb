/*
 * Draws a value field beside a two-arrow column and turns presses on the arrows into steps of a
 * bound value. A left press sets a held flag and asks for capture, the release posts a click, and
 * that click comes back to mOnTargetedEvent, where the derived class's mStepValue reads the flag.
 * The held flag must therefore outlive the release and is cleared only after the step. Drawing
 * also matters for input, because mDraw works out the arrow column that the mouse handling tests
 * against. The list spinner only announces the entry it wants, while the numerical one writes its
 * value itself.
 */
#include "engine/ui/tSpinner.h"

#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/shell/tNamedCallbacks.h"
#include "engine/text/tSurfaceText.h"
#include "engine/text/tTextStyle.h"
#include "engine/text/tUniFont.h"
#include "engine/ui/tToolkitEvents.h"

namespace {

constexpr uint32_t kFieldTextColour = 11;

}  // namespace

// Compares the distances to the top and bottom edges, in 64 bits so that extreme coordinates can't
// overflow. With top 10 and bottom 30, y 19 is upper (9 < 11), while y 20 is lower, since the
// exact middle (10 < 10) fails the test.
bool tSpinnerBase::mInUpperHalf(int32_t y) const {
  const tRect& bounds = mGetBounds();
  return int64_t(y) - bounds.fTop < int64_t(bounds.fBottom) - y;
}

bool tSpinnerBase::mInArrowColumn(int32_t x) const { return x >= fArrowColumn.fLeft && x <= fArrowColumn.fRight; }

// Hover flags win over held ones. A press clears the hover flags in mHandleEvent, which is what
// lets the pressed look show.
int32_t tSpinnerBase::mArrowLook() const {
  if (fOverLower) return kLookOverLower;
  if (fOverUpper) return kLookOverUpper;
  if (fLowerPressed) return kLookLowerPressed;
  if (fUpperPressed) return kLookUpperPressed;
  return kLookNormal;
}

// Draws through the base twice, first with the field's look and then with the arrows' look, since
// the stored value picks the sprite. The arrows must come last: the value left behind is then the
// arrow look, and the second sprite rectangle gives the full width.
void tSpinnerBase::mDraw(const tRect* clip) {
  if (!mIsShown()) return;
  const bool disabled = mIsDisabled();
  const int32_t arrows = disabled ? int32_t(kLookDisabled) : mArrowLook();
  mStoreValue(disabled ? kLookFieldDisabled : kLookField);
  mUpdateStateSprite();
  tObjBase::mDraw(clip);
  // Rectangle of the current sprite, shifted by its hot spot; without a sprite it is empty at the
  // control's position. It has to be called after mUpdateStateSprite, once for each pass.
  const auto spriteRect = [this]() {
    const tImageHeader* sprite = mGetSprite();
    if (sprite == nullptr) return tRect(mGetX(), mGetY(), mGetX(), mGetY());
    const int32_t left = mGetX() - sprite->fHotX, top = mGetY() - sprite->fHotY;
    return tRect(left, top, left + sprite->fWidth, top + sprite->fHeight);
  };
  fFieldRect = spriteRect();
  mStoreValue(arrows);
  mUpdateStateSprite();
  tObjBase::mDraw(clip);
  const tRect whole = spriteRect();
  // The column is whatever the second sprite covers to the right of the field. If the field spans
  // 0 to 60 and the whole 0 to 76, the column runs from 60 to 76.
  fArrowColumn = tRect(fFieldRect.fRight, whole.fTop, whole.fRight, whole.fBottom);
  const tString text = mFieldText();
  if (!text.mIsEmpty() && mGetSurface() != nullptr)
    gDrawTextInRect(mGetSurface(), &fFieldRect, 3, 3, kFieldTextColour, gDefaultTextStyleWord(), text, clip, nullptr,
                    true, true);
}

void tSpinnerBase::mOnTargetedEvent(int32_t x, int32_t y) {
  // Must come before the held flags are cleared below, as mStepValue reads them to choose the
  // direction.
  mStepValue();
  if (fUpperPressed) {
    fOverUpper = true;
    mStoreValue(kLookOverUpper);
  }
  if (fLowerPressed) {
    fOverLower = true;
    mStoreValue(kLookOverLower);
  }
  fUpperPressed = fLowerPressed = false;
  tValueBtn::mOnTargetedEvent(x, y);
}

bool tSpinnerBase::mHandleEvent(tEvtRecord& event) {
  const int32_t type = event.fType;
  if (type != kEvtLeftDown && type != kEvtLeftUp && type != kEvtMouseMove) return tValueBtn::mHandleEvent(event);
  if (mIsDisabled() || !mIsShown()) return false;
  if (tVisStateObject::mHandleEvent(event)) return true;
  const tMouseEvent mouse = tMouseEvent::mFrom(event);
  const int32_t x = mouse.fX, y = mouse.fY;
  const bool hit = mHitTest(x, y);
  mTrackHover(hit);
  switch (type) {
    case kEvtLeftDown: {
      if (!hit) return false;
      // A press on the field itself is consumed but holds no arrow, so its release will not step.
      if (!mInArrowColumn(x)) return true;
      const bool upper = mInUpperHalf(y);
      fUpperPressed = upper;
      fLowerPressed = !upper;
      mStoreValue(upper ? kLookUpperPressed : kLookLowerPressed);
      fOverLower = fOverUpper = false;
      if (!mIsTracking()) {
        tObjBase* parent = mGetParent();
        // Tracking is set only when the parent grants the capture; without it the release branch
        // posts no click.
        mSetControlFlag(kTracking, parent != nullptr && parent->mCapture(this));
        mPress(x, y);
      }
      return true;
    }
    case kEvtMouseMove:
      if (hit) {
        if (!fUpperPressed && !fLowerPressed && mInArrowColumn(x)) {
          const bool upper = mInUpperHalf(y);
          // Remembers whether this half was already lit, so that moving about inside one arrow
          // doesn't repaint on every event.
          const bool wasOn = upper ? fOverUpper : fOverLower;
          fOverUpper = upper;
          fOverLower = !upper;
          mStoreValue(upper ? kLookOverUpper : kLookOverLower);
          if (!wasOn) mInvalidateBounds();
        }
        mDragTo(x, y);
        return true;
      }
      if (fOverUpper || fOverLower) mInvalidateBounds();
      fOverUpper = fOverLower = false;
      if (!mIsTracking()) return false;
      mDragTo(x, y);
      return true;
    default:  // the release
      if (!(fUpperPressed || fLowerPressed) || !mIsTracking()) return hit;
      // On a hit the held flag stays set after the release, because the posted click still needs
      // it for the step. A release outside clears all four flags, which cancels the step.
      mReleaseCapture();
      if (hit) {
        mPostClick(x, y, mouse.fModifiers);
      } else {
        mStoreValue(kLookNormal);
        mClearFlags();
      }
      // Drops only the stored look, not the held flags, so the pending step still knows its
      // direction.
      if (mResetsOnRelease()) mStoreValue(kLookNormal);
      mRelease(x, y);
      return true;
  }
}

void tSpinnerList::mOnNotify(int32_t code) {
  if (code == kNotifyDetached) {
    // The entries belong to the value that goes.
    fList.fList = nullptr;
    mSetDisabled(true);
    return;
  }
  if (code == kNotifyAttached) mSetDisabled(false);
  const auto* bound = dynamic_cast<const tDropListData*>(mGetNotifier());
  if (bound == nullptr) return;
  if (code == kNotifyAttached || code == kNotifyListReplaced) fList.fList = bound->mGet().fList;
  // The selection and list id are refreshed on each of these codes, but the list pointer only on
  // attach or replacement. The entries are borrowed from the bound value, not copied.
  if (code == kNotifyAttached || code == kNotifyListReplaced || code == kNotifyChanged) {
    fList.fSelection = bound->mGet().fSelection;
    mInvalidateBounds();
    fList.fMaxRows = 1;
    fList.fListId = bound->mGet().fListId;
  }
}

// Wraps at both ends: with five entries, the lower arrow at 0 asks for 4 and the upper arrow at 4
// asks for 0. fSelection is not touched here; it changes when the bound value notifies.
void tSpinnerList::mStepValue() {
  if (fList.fList == nullptr) return;
  const int64_t count = int64_t(fList.fList->size());
  const int64_t selection = int32_t(fList.fSelection);
  int64_t index = 0;
  if (mIsLowerPressed())
    index = selection > 0 ? selection - 1 : count - 1;
  else if (mIsUpperPressed() && selection < count - 1)
    index = selection + 1;
  gPostEvent(tListChosenEvent{int32_t(index), fList.fListId}.mRecord());
}

tString tSpinnerList::mFieldText() {
  if (fList.fList == nullptr) return tString();
  const int64_t selection = int32_t(fList.fSelection);
  // A selection outside the list, such as a negative one, shows an empty field.
  if (selection < 0 || selection >= int64_t(fList.fList->size())) return tString();
  return (*fList.fList)[size_t(selection)];
}

void tNumericalSpinner::mOnNotify(int32_t code) {
  if (code == kNotifyDetached) {
    mSetDisabled(true);
    return;
  }
  if (code == kNotifyAttached) mSetDisabled(false);
  // A repaint is enough, as mFieldText reads the bound value afresh at each draw.
  if ((code == kNotifyAttached || code == kNotifyChanged) && dynamic_cast<tMinMaxIncInt*>(mGetNotifier()) != nullptr)
    mInvalidateBounds();
}

// Clamps a step that overshoots and wraps only from the limit itself. With maximum 100 and
// increment 10, 95 goes up to 100, and the next step goes to the minimum. The 64-bit arithmetic
// keeps a step near the int32_t limits from overflowing before the clamp.
void tNumericalSpinner::mStepValue() {
  auto* bound = dynamic_cast<tMinMaxIncInt*>(mGetNotifier());
  if (bound == nullptr) return;
  const int64_t value = bound->mGet(), minimum = bound->mGetMinimum(), maximum = bound->mGetMaximum();
  int64_t next = minimum;
  if (mIsLowerPressed()) {
    next = value > minimum ? value - bound->mGetIncrement() : maximum;
    if (next < minimum) next = minimum;
  } else if (mIsUpperPressed() && value < maximum) {
    next = value + bound->mGetIncrement();
    if (next > maximum) next = maximum;
  }
  bound->mSet(int32_t(next));
  // Reads the value back after mSet, so the event carries what the bound value now holds.
  gPostEvent(tSpinnerValueEvent{bound->mGet(), bound->mGetId()}.mRecord());
}

tString tNumericalSpinner::mFieldText() {
  const auto* bound = dynamic_cast<const tMinMaxIncInt*>(mGetNotifier());
  return bound != nullptr ? tString::mDecimal(bound->mGet()) : tString();
}

void gRegisterSpinnerClasses() {
  gRegisterNamedCallback(tString("SpinnerList"), []() -> tObjBase* { return new tSpinnerList; });
  gRegisterNamedCallback(tString("NumSpinner"), []() -> tObjBase* { return new tNumericalSpinner; });
}
