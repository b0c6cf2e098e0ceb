/*
 * Keeps a bar or gauge in step with a bound float and draws or moves it to match. Notices from the
 * bound value come in through gOnBoundNotice, which has the control copy minimum, maximum and
 * value and then move the thumb or request a redraw. In the other direction a click or thumb drag
 * is turned into a number, clamped, stored and pushed to the bound value. Reading never pushes, so
 * a notice caused by a push cannot start another. The gauge has no such way back; it shows the
 * value and nothing more.
 */
#include "engine/ui/tDragBar.h"

#include <algorithm>

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/castformat/tBoundAsset.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tNamedCallbacks.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tToolkitEvents.h"

namespace {

void gPostDragBarChanged() { gPostEvent(tDragBarSetEvent{}.mRecord()); }

// The shared rules of the two controls' bounds: the minimum is taken before the maximum and
// never passes it, and the value follows a bound that moves past it.
template <typename T>
void gSetMinimum(T& control, float& minimum, float maximum, float value, float v) {
  // Cut to the present maximum first, so the equality test below sees the value that would really
  // be stored.
  v = std::min(v, maximum);
  if (v == minimum) return;
  // minimum refers to the control's own field, so the new bound is in place when mSetFloatValue
  // clamps and, for the drag bar, places the thumb. With 0..10 and a value of 2, a minimum of 4
  // lifts the value to 4.
  minimum = v;
  if (value < v) control.mSetFloatValue(v);
}

template <typename T>
void gSetMaximum(T& control, float minimum, float& maximum, float value, float v) {
  v = std::max(v, minimum);
  if (v == maximum) return;
  maximum = v;
  if (value > v) control.mSetFloatValue(v);
}

// The two controls' answer to their value's notices: attached enables the control and reads the
// value, changed reads it, detached sets value and maximum to 0 and disables the control.
template <typename T>
void gOnBoundNotice(T& control, int32_t code) {
  if (code == kNotifyAttached) {
    // Undoes the disabling of an earlier detach, then takes over the range and value of the newly
    // bound number.
    control.mSetDisabled(false);
    control.mReadValue();
  } else if (code == kNotifyDetached) {
    // Nothing is pushed here. Both calls respect the minimum: 5 in a range of 2..10 ends with
    // value and maximum at 2, and the empty range also makes mThumbCanMove false.
    control.mSetFloatValue(0.0f);
    control.mSetMaximum(0.0f);
    control.mSetDisabled(true);
  } else if (code == kNotifyChanged) {
    control.mReadValue();
  }
}

// Changed when the clamped value differs from the stored one.
bool gClampInto(float& value, float minimum, float maximum, float v) {
  // The minimum is applied last and so wins if the two bounds ever cross.
  v = std::max(minimum, std::min(v, maximum));
  if (v == value) return false;
  value = v;
  return true;
}

}  // namespace

const tRect* tDragBar::mTrackRect() const { return fTrack != nullptr ? &fTrack->mGetBounds() : nullptr; }

void tDragBar::mInitFromAsset(const tAsset& asset) {
  tControl::mInitFromAsset(asset);
  const auto* slider = dynamic_cast<const tSliderAsset*>(&asset);
  if (slider == nullptr) return;
  const int32_t width = slider->fLengthX, height = slider->fLengthY;
  // The track lies along the longer side and has no thickness: 200 by 16 gives 200 by 0. A square
  // counts as vertical, 16 by 16 giving 0 by 16.
  const int32_t trackWidth = height < width ? width : 0, trackHeight = height < width ? 0 : height;
  mSetBounds(0, 0, trackWidth, trackHeight);
  mSetConnectionName(slider->fConnection);
  fTrack = new tRectShape;
  fTrack->mSetBounds(0, 0, trackWidth, trackHeight);
  mAddChild(fTrack);
  fThumb = new tSliderThumb;
  fThumb->mJoin(*this, mGlobalAssetId(slider->fThumbLocalId));
  tRect bounds = mGetBounds();
  if (const tImageHeader* sprite = fThumb->mGetSprite()) {
    // The thumb's rectangle with its hot spot at 0, 0. A 20 by 30 sprite with hot spot 10, 15
    // gives -10, -15, 10, 15; joined with a 200 by 0 track the bar's bounds become -10, -15, 200,
    // 15.
    const tRect thumb(-sprite->fHotX, -sprite->fHotY, sprite->fWidth - sprite->fHotX, sprite->fHeight - sprite->fHotY);
    bounds = tRect(std::min(bounds.fLeft, thumb.fLeft), std::min(bounds.fTop, thumb.fTop),
                   std::max(bounds.fRight, thumb.fRight), std::max(bounds.fBottom, thumb.fBottom));
  }
  mSetBounds(bounds.fLeft, bounds.fTop, bounds.fRight, bounds.fBottom);
  // Judged by the track, since the bounds may have been grown by the thumb's sprite. Connecting
  // comes last because a notice that leads to mPlaceThumb needs track, thumb and direction.
  fHorizontal = trackWidth > trackHeight;
  if (!mGetConnectionName().mIsEmpty()) gConnectByName(this, mGetConnectionName());
}

// Moves the thumb along one axis and leaves the other alone. For 0..10 and a value of 2.5, a track
// 200 wide from 0 puts it at x 50; a vertical track from 0 to 100 puts it at y 75, as the minimum
// is at the bottom. An empty range leaves the thumb where it is, avoiding a division by zero.
void tDragBar::mPlaceThumb() {
  const float span = fMaximum - fMinimum;
  if (fThumb == nullptr || fTrack == nullptr || !(span != 0.0f)) return;
  const tRect& track = fTrack->mGetBounds();
  const float along = fValue - fMinimum;
  if (fHorizontal)
    fThumb->mMoveTo(int32_t(float(track.fLeft) + along * float(std::max(0, track.mWidth())) / span), fThumb->mGetY());
  else
    fThumb->mMoveTo(fThumb->mGetX(),
                    int32_t(float(track.fBottom) - along * float(std::max(0, track.mHeight())) / span));
}

void tDragBar::mValueFromThumb() {
  if (fThumb == nullptr || fTrack == nullptr) return;
  const tRect& track = fTrack->mGetBounds();
  const int32_t length = std::max(0, fHorizontal ? track.mWidth() : track.mHeight());
  const float span = fMaximum - fMinimum;
  float value = fMinimum;
  if (length != 0) {
    // The reverse of mPlaceThumb. The vertical case counts down from the maximum at the top: y 75
    // on a track of 100 with 0..10 gives 10 - 7.5 = 2.5.
    value = fHorizontal ? fMinimum + span * float(fThumb->mGetX() - track.fLeft) / float(length)
                        : fMaximum - span * float(fThumb->mGetY() - track.fTop) / float(length);
  }
  mSetValueAndPush(value);
}

void tDragBar::mOnTargetedEvent(int32_t x, int32_t y) {
  const tRect* track = mTrackRect();
  float value = fMinimum;
  if (track != nullptr) {
    const int32_t length = std::max(0, fHorizontal ? track->mWidth() : track->mHeight());
    const float span = fMaximum - fMinimum;
    if (length != 0)
      value = fHorizontal ? fMinimum + float(x - track->fLeft) * span / float(length)
                          : fMinimum + float(track->fBottom - y) * span / float(length);
  }
  // The value is stored and pushed before the event is posted; the event goes out even if the
  // click left the value as it was.
  mSetValueAndPush(value);
  gPostDragBarChanged();
}

void tDragBar::mOnDragEnd() {
  mValueFromThumb();
  gPostDragBarChanged();
}

// Turns the thumb's states into three virtual steps a subclass can replace. By default each move
// already pushes a value, while the event waits for the end of the drag.
void tDragBar::mOnThumbDrag(int32_t state) {
  if (state == tDragObject::kDragStarts) mOnDragStart();
  if (state == tDragObject::kDragMoved) mOnDragMove();
  if (state == tDragObject::kDragEnds) mOnDragEnd();
}

void tDragBar::mSetValueAndPush(float value) {
  const float before = fValue;
  mSetFloatValue(value);
  // Compared after clamping: at a maximum of 10, a drag on to 12 changes nothing and is not
  // pushed. With no tMinMaxFloat bound, the bar just keeps the number itself.
  if (fValue == before) return;
  if (auto* bound = dynamic_cast<tMinMaxFloat*>(mGetNotifier())) bound->mSet(value);
}

void tDragBar::mSetFloatValue(float value) {
  if (gClampInto(fValue, fMinimum, fMaximum, value)) mPlaceThumb();
}

void tDragBar::mSetMinimum(float value) {
  gSetMinimum(*this, fMinimum, fMaximum, fValue, value);
  // Needed even when the value stays: 5 sits halfway in 0..10 but a quarter along in 0..20, and
  // mSetFloatValue moves the thumb for a changed value alone.
  mPlaceThumb();
}

void tDragBar::mSetMaximum(float value) {
  gSetMaximum(*this, fMinimum, fMaximum, fValue, value);
  mPlaceThumb();
}

void tDragBar::mReadValue() {
  const auto* bound = dynamic_cast<const tMinMaxFloat*>(mGetNotifier());
  if (bound == nullptr) return;
  // The range goes before the value. Were the value set first, 15 from a new range of 0..20 would
  // be cut to an old maximum of 10.
  mSetMinimum(bound->mGetMinimum());
  mSetMaximum(bound->mGetMaximum());
  mSetFloatValue(bound->mGet());
}

void tDragBar::mOnNotify(int32_t code) { gOnBoundNotice(*this, code); }

tRect tGauge::mFillRect() const {
  const float span = fMaximum - fMinimum;
  const float f = span < 0.0001f ? 0.0f : (fValue - fMinimum) / span;
  tRect fill = mGetBounds();
  if (fHorizontal)
    fill.fRight = fill.fLeft + int32_t(float(fLength) * f);
  else
    fill.fTop = int32_t(float(fill.fBottom) - float(fLength) * f);
  return fill;
}

void tGauge::mDraw(const tRect* clip) {
  tSurface* surface = mGetSurface();
  if (surface == nullptr || mGetStage() == nullptr) return;
  tRect fill = mFillRect();
  if (clip != nullptr) fill = fill.mIntersect(*clip);
  if (fill.mIsEmpty()) return;
  // The sprite keeps its own position whatever the value; what grows is the rectangle passed with
  // it.
  if (const tImageHeader* sprite = mGetSprite())
    surface->mDrawImage(sprite, mGetX(), mGetY(), &fill);
  else
    surface->mFillRectClipped(gColorToPaletteIndex(fFillColour), &fill, nullptr, false, 0, 0);
}

void tGauge::mInitFromAsset(const tAsset& asset) {
  tString name;
  // A button asset supplies a picture and its target name, a rectangle asset a size and its
  // parameter as the name. A first sprite id of 0 means no picture.
  if (const auto* button = dynamic_cast<const tPushBtnAsset*>(&asset)) {
    const std::vector<uint32_t>& first = button->fSprites.fLists[0];
    gTakeAssetId(*this, asset);
    if (!first.empty() && first[0] != 0) mSetSpriteById(mGlobalAssetId(first[0]));
    name = button->fTargetName;
  } else {
    gTakeAssetId(*this, asset);
    if (const auto* rect = dynamic_cast<const tGenericRectAsset*>(&asset)) {
      mSetBounds(0, 0, rect->fWidth, rect->fHeight);
      name = rect->fParameter;
    }
  }
  if (!name.mIsEmpty()) {
    mSetConnectionName(name);
    mDisconnect();
    gConnectByName(this, name);
  }
  // Taken once both kinds of asset have settled the bounds. A value read during the connection
  // above does not need them, as mFillRect works them out at drawing time. A square gauge is
  // vertical.
  const tRect& bounds = mGetBounds();
  fHorizontal = bounds.mWidth() > bounds.mHeight();
  fLength = std::max(0, fHorizontal ? bounds.mWidth() : bounds.mHeight());
}

void tGauge::mSetMinimum(float value) {
  const float before = fMinimum;
  gSetMinimum(*this, fMinimum, fMaximum, fValue, value);
  // Compared with the stored result, since the request may have been cut back to the old bound.
  if (fMinimum != before) fChanged = true;
}

void tGauge::mSetMaximum(float value) {
  const float before = fMaximum;
  gSetMaximum(*this, fMinimum, fMaximum, fValue, value);
  if (fMaximum != before) fChanged = true;
}

void tGauge::mSetFloatValue(float value) {
  if (gClampInto(fValue, fMinimum, fMaximum, value)) fChanged = true;
}

void tGauge::mReadValue() {
  const auto* bound = dynamic_cast<const tMinMaxFloat*>(mGetNotifier());
  if (bound == nullptr) return;
  mSetMinimum(bound->mGetMinimum());
  mSetMaximum(bound->mGetMaximum());
  mSetFloatValue(bound->mGet());
  // The setters just mark the change, so a notice that alters range and value together asks for
  // one redraw, and one that alters nothing asks for none.
  if (fChanged) mInvalidateBounds();
  fChanged = false;
}

void tGauge::mOnNotify(int32_t code) { gOnBoundNotice(*this, code); }

void gRegisterDragBarClasses() {
  gRegisterNamedCallback(tString("DragBar"), []() -> tObjBase* { return new tDragBar; });
  gRegisterNamedCallback(tString("Gauge"), []() -> tObjBase* { return new tGauge; });
}
