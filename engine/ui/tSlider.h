// tSlider: a track with a thumb, bound by name to a bounded integer (a tMinMaxInt). The thumb
// sits at the value's place on the track; dragging it or clicking the track sets the value,
// which snaps the thumb to the value's place. The slider keeps its own copies of minimum,
// maximum and value (all 0 while unbound). Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tNotifier.h"
#include "engine/ui/tControl.h"
#include "engine/ui/tSliderThumb.h"
#include "engine/ui/tVisSprite.h"

class tSlider : public tControl, public tVisNotifiee, public tThumbOwner {
 public:
  int32_t mGetValue() override { return fPosition; }
  // The position, then the bound value (which clamps with its own range).
  void mSetValue(int32_t value) override;
  void mInitFromAsset(const tAsset& asset) override { mBuildThumb(asset, nullptr); }
  // A click on the track: the thumb goes to the point and the value follows.
  void mOnTargetedEvent(int32_t x, int32_t y) override;
  void mOnNotify(int32_t code) override;
  void mOnThumbDrag(int32_t state) override;
  bool mThumbCanMove() const override { return fMaximum > fMinimum; }

  virtual void mSyncFromValue();
  virtual void mPlaceThumb();
  virtual void mValueFromThumb();
  // Inside the range (the maximum wins when the two cross); the thumb follows.
  virtual void mSetPosition(int32_t value);
  virtual void mBuildThumb(const tAsset& asset, tSliderThumb* thumb);
  virtual void mSetMin(int32_t value);
  virtual void mSetMax(int32_t value);

  int32_t mGetMinimum() const { return fMinimum; }
  int32_t mGetMaximum() const { return fMaximum; }
  bool mIsHorizontal() const { return fHorizontal; }
  tSliderThumb* mGetThumb() const { return fThumb; }

 private:
  int32_t fPosition = 0;
  int32_t fMinimum = 0;
  int32_t fMaximum = 0;
  bool fHorizontal = true;
  tSliderThumb* fThumb = nullptr;
  tRectShape* fTrack = nullptr;
};
