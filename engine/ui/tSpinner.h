// Spinners: a field showing a value and a column with two arrows, the upper stepping forward and
// the lower back, both wrapping at the ends. tSpinnerList steps the selection of a bound list
// value (a tDropListData) and only announces the wanted entry (0x1000, 20, index, list id);
// tNumericalSpinner steps a bound tMinMaxIncInt by its increment, stores it and announces it
// (0x1000, 21, value, id). The step happens when the control's own click comes back from the
// event queue. Main thread only.
//
// The control's value picks the sprite: 0 normal, 1 over the upper arrow, 2 over the lower,
// 3 upper pressed, 4 lower pressed, 5 disabled, 6 the field, 7 the field when disabled.
#pragma once

#include <cstdint>

#include "engine/bind/tValue.h"
#include "engine/gfx/tRect.h"
#include "engine/ui/tValueBtn.h"

class tSpinnerBase : public tValueBtn {
 public:
  enum eLook : int32_t {
    kLookNormal = 0,
    kLookOverUpper = 1,
    kLookOverLower = 2,
    kLookUpperPressed = 3,
    kLookLowerPressed = 4,
    kLookDisabled = 5,
    kLookField = 6,
    kLookFieldDisabled = 7,
  };

  void mDraw(const tRect* clip) override;
  bool mHandleEvent(tEvtRecord& event) override;
  // The step, then the held arrow becomes a hover, then the value button's click.
  void mOnTargetedEvent(int32_t x, int32_t y) override;

  const tRect& mGetArrowColumn() const { return fArrowColumn; }
  const tRect& mGetFieldRect() const { return fFieldRect; }
  bool mIsLowerPressed() const { return fLowerPressed; }
  bool mIsUpperPressed() const { return fUpperPressed; }
  bool mIsOverLower() const { return fOverLower; }
  bool mIsOverUpper() const { return fOverUpper; }

 protected:
  // Steps the bound value by the held arrow and posts the application event.
  virtual void mStepValue() = 0;
  // The text the field shows; empty for none.
  virtual tString mFieldText() = 0;
  // The numerical spinner drops its look on every release.
  virtual bool mResetsOnRelease() const { return false; }

 private:
  bool mInUpperHalf(int32_t y) const;
  bool mInArrowColumn(int32_t x) const;
  int32_t mArrowLook() const;
  void mClearFlags() { fLowerPressed = fUpperPressed = fOverLower = fOverUpper = false; }

  tRect fArrowColumn;
  tRect fFieldRect;
  bool fLowerPressed = false;
  bool fUpperPressed = false;
  bool fOverLower = false;
  bool fOverUpper = false;
};

class tSpinnerList : public tSpinnerBase {
 public:
  void mOnNotify(int32_t code) override;
  const tListData& mGetListData() const { return fList; }

 protected:
  void mStepValue() override;
  tString mFieldText() override;

 private:
  tListData fList;
};

class tNumericalSpinner : public tSpinnerBase {
 public:
  void mOnNotify(int32_t code) override;

 protected:
  void mStepValue() override;
  tString mFieldText() override;
  bool mResetsOnRelease() const override { return true; }
};

// Registers the spinners' class names ("SpinnerList", "NumSpinner") with the stage's factory.
void gRegisterSpinnerClasses();
