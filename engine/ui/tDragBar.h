// Two controls of a bounded float (a tMinMaxFloat bound by name): the drag bar, a track with a
// thumb the player drags to set the number, and the gauge, a bar that fills in proportion to it.
// Both keep their own copies of minimum, maximum and value, the value always inside the two;
// unbinding sets value and maximum to 0 (within the minimum) and disables them.
//
// The drag bar posts the application event (0x1000, 22) when a drag ends or the bar is clicked.
// A track of length 0 gives the minimum. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tNotifier.h"
#include "engine/ui/tControl.h"
#include "engine/ui/tSliderThumb.h"
#include "engine/ui/tVisSprite.h"

class tDragBar : public tControl, public tVisNotifiee, public tThumbOwner {
 public:
  int32_t mGetValue() override { return int32_t(fValue); }
  void mInitFromAsset(const tAsset& asset) override;
  // A click on the bar itself: the value at the point, pushed, then event 22.
  void mOnTargetedEvent(int32_t x, int32_t y) override;
  void mOnNotify(int32_t code) override;
  void mOnThumbDrag(int32_t state) override;
  bool mThumbCanMove() const override { return fMaximum > fMinimum; }

  virtual void mValueFromThumb();
  virtual void mPlaceThumb();
  virtual void mReadValue();
  virtual void mSetFloatValue(float value);
  virtual void mOnDragStart() {}
  virtual void mOnDragMove() { mValueFromThumb(); }
  virtual void mOnDragEnd();
  // Sets the value and hands it to the bound value, which clamps it with its own range.
  virtual void mSetValueAndPush(float value);
  virtual void mSetMinimum(float value);
  virtual void mSetMaximum(float value);

  float mGetFloatValue() const { return fValue; }
  float mGetMinimum() const { return fMinimum; }
  float mGetMaximum() const { return fMaximum; }
  bool mIsHorizontal() const { return fHorizontal; }
  tSliderThumb* mGetThumb() const { return fThumb; }
  const tRect* mTrackRect() const;

 private:
  float fValue = 0.0f;
  float fMinimum = 0.0f;
  float fMaximum = 0.0f;
  bool fHorizontal = true;
  tSliderThumb* fThumb = nullptr;
  tRectShape* fTrack = nullptr;
};

class tGauge : public tGenericRect, public tVisNotifiee {
 public:
  static constexpr uint32_t kDefaultFillColour = 0x80037000u;

  void mDraw(const tRect* clip) override;
  int32_t mGetValue() override { return int32_t(fValue); }
  void mInitFromAsset(const tAsset& asset) override;
  void mOnNotify(int32_t code) override;

  void mSetMinimum(float value);
  void mSetMaximum(float value);
  void mSetFloatValue(float value);
  void mReadValue();
  void mSetFillColour(uint32_t colour) { fFillColour = colour; }

  float mGetFloatValue() const { return fValue; }
  float mGetMinimum() const { return fMinimum; }
  float mGetMaximum() const { return fMaximum; }
  bool mIsHorizontal() const { return fHorizontal; }
  int32_t mGetLength() const { return fLength; }
  // The part of the bounds the value fills.
  tRect mFillRect() const;

 private:
  float fValue = 0.0f;
  float fMinimum = 0.0f;
  float fMaximum = 0.0f;
  bool fChanged = false;
  bool fHorizontal = true;
  int32_t fLength = 0;
  uint32_t fFillColour = kDefaultFillColour;
  uint32_t fSpriteId = 0;
};

// Registers "DragBar" and "Gauge" with the stage's factory.
void gRegisterDragBarClasses();
