/*
 * Keeps a position within a range and turns it into a place on the track and back. Changes from
 * the bound value arrive through mOnNotify and mSyncFromValue and end in mPlaceThumb; drags and
 * clicks move the thumb first and go through mValueFromThumb to mSetValue, which writes the bound
 * value. The early returns on an unchanged position stop the two directions from chasing each
 * other.
 */
#include "engine/ui/tSlider.h"

#include <algorithm>

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/ui/tScrollBox.h"

void tSlider::mBuildThumb(const tAsset& asset, tSliderThumb* thumb) {
  tControl::mInitFromAsset(asset);
  const auto* slider = dynamic_cast<const tSliderAsset*>(&asset);
  if (slider == nullptr) {
    // The slider takes ownership of the thumb passed in, so it must be deleted when the asset is
    // no slider; null is fine here.
    delete thumb;
    return;
  }
  mSetConnectionName(slider->fConnection);
  const int32_t w = slider->fLengthX, h = slider->fLengthY;
  // The track is a line without thickness along the longer side: 100 by 10 gives (0, 0, 100, 0).
  // Equal sides give a vertical one.
  const tRect track = w > h ? tRect(0, 0, w, 0) : tRect(0, 0, 0, h);
  mSetBounds(track.fLeft, track.fTop, track.fRight, track.fBottom);
  fTrack = new tRectShape;
  fTrack->mSetBounds(track.fLeft, track.fTop, track.fRight, track.fBottom);
  mAddChild(fTrack);
  fThumb = thumb != nullptr ? thumb : new tSliderThumb;
  fThumb->mJoin(*this, mGlobalAssetId(slider->fThumbLocalId));
  const tRect& own = mGetBounds();
  // Widens the slider by what the thumb reaches beyond its own position, so that it fits at both
  // ends: a thumb reaching 4 to either side makes 0..100 into -4..104.
  const tRect& thumbRect = fThumb->mGetBounds();
  mSetBounds(own.fLeft + std::min(0, thumbRect.fLeft - fThumb->mGetX()),
             own.fTop + std::min(0, thumbRect.fTop - fThumb->mGetY()),
             own.fRight + std::max(0, thumbRect.fRight - fThumb->mGetX()),
             own.fBottom + std::max(0, thumbRect.fBottom - fThumb->mGetY()));
  fHorizontal = track.mWidth() > track.mHeight();
  // Connected last, so that a notification finds the thumb, the track and the direction already
  // set.
  if (!mGetConnectionName().mIsEmpty()) gConnectByName(this, mGetConnectionName());
}

void tSlider::mSetPosition(int32_t value) {
  value = std::min(std::max(value, fMinimum), fMaximum);
  if (value == fPosition) return;
  fPosition = value;
  mPlaceThumb();
}

void tSlider::mSetValue(int32_t value) {
  const int32_t before = fPosition;
  mSetPosition(value);
  if (fPosition == before) return;
  if (auto* bound = dynamic_cast<tMinMaxInt*>(mGetNotifier())) bound->mSet(value);
}

void tSlider::mSetMin(int32_t value) {
  value = std::min(value, fMaximum);
  if (value == fMinimum) return;
  fMinimum = value;
  if (fPosition < value) mSetPosition(value);
  mPlaceThumb();
}

void tSlider::mSetMax(int32_t value) {
  value = std::max(value, fMinimum);
  if (value == fMaximum) return;
  fMaximum = value;
  if (fPosition > value) mSetPosition(value);
  // Needed even if the position stays, because its share of the range changes: 5 lies halfway in
  // 0..10 but a quarter along 0..20.
  mPlaceThumb();
}

void tSlider::mPlaceThumb() {
  // An empty range would divide by zero, so the thumb stays where it is. Otherwise position 3 in
  // 0..10 on a track from 0 to 200 puts it at 60.
  if (fThumb == nullptr || fTrack == nullptr || fMaximum == fMinimum) return;
  const tRect& track = fTrack->mGetBounds();
  const int64_t span = int64_t(fMaximum) - fMinimum, along = int64_t(fPosition) - fMinimum;
  if (fHorizontal)
    fThumb->mMoveTo(int32_t(along * std::max(0, track.mWidth()) / span + track.fLeft), fThumb->mGetY());
  else
    fThumb->mMoveTo(fThumb->mGetX(), int32_t(along * std::max(0, track.mHeight()) / span + track.fTop));
}

void tSlider::mValueFromThumb() {
  if (fThumb == nullptr || fTrack == nullptr) return;
  const tRect& track = fTrack->mGetBounds();
  const int64_t span = std::max(0, fHorizontal ? track.mWidth() : track.mHeight());
  const int64_t along = fHorizontal ? fThumb->mGetX() - track.fLeft : fThumb->mGetY() - track.fTop;
  const int64_t range = int64_t(fMaximum) - fMinimum;
  // The division drops the fraction: a thumb dragged from 0 to 70 on a track of 200 with range
  // 0..10 gives 3, and mSetPosition then puts it at 60.
  mSetValue(span == 0 ? fMinimum : int32_t(along * range / span + fMinimum));
}

void tSlider::mSyncFromValue() {
  const auto* bound = dynamic_cast<const tMinMaxInt*>(mGetNotifier());
  if (bound == nullptr) return;
  mSetMin(bound->mGetMinimum());
  mSetMax(bound->mGetMaximum());
  // Comes after the range because mSetPosition clamps to the range held at that moment: 8 would be
  // cut to 0 while the maximum is still 0.
  mSetPosition(bound->mGet());
}

void tSlider::mOnNotify(int32_t code) {
  if (code == kNotifyAttached) {
    mSetDisabled(false);
    mSyncFromValue();
  } else if (code == kNotifyChanged) {
    mSyncFromValue();
  } else if (code == kNotifyDetached) {
    // The position must go first: once the maximum equals the minimum, mPlaceThumb no longer moves
    // the thumb back.
    mSetPosition(0);
    mSetMax(0);
    mSetDisabled(true);
  }
}

void tSlider::mOnThumbDrag(int32_t state) {
  if (state != tDragObject::kDragStarts) mValueFromThumb();
}

void tSlider::mOnTargetedEvent(int32_t x, int32_t y) {
  if (fThumb == nullptr) return;
  if (const auto* range = dynamic_cast<const tScrollRange*>(mGetNotifier()); range != nullptr && range->mGetOwner()) {
    // A click beside the thumb pages the box by its view.
    tScrollBox* box = range->mGetOwner();
    const tScrollNotifier& scroll = box->mGetScroll();
    if (fHorizontal)
      box->mScrollBy(x < fThumb->mGetX() ? -scroll.fViewWidth : scroll.fViewWidth, 0);
    else
      box->mScrollBy(0, y < fThumb->mGetY() ? -scroll.fViewHeight : scroll.fViewHeight);
    return;
  }
  // Kept on the track, as a drag would keep it.
  const tRect drag = fThumb->mGetDragBounds();
  if (fHorizontal)
    fThumb->mMoveTo(std::max<int32_t>(std::min<int32_t>(x, drag.fRight), drag.fLeft), fThumb->mGetY());
  else
    fThumb->mMoveTo(fThumb->mGetX(), std::max<int32_t>(std::min<int32_t>(y, drag.fBottom), drag.fTop));
  mValueFromThumb();
}
