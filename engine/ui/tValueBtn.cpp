/*
 * Steps a button's value on each click and keeps it level with a bound integer value. Clicks push
 * the new value out to the bound one; notices bring it back through mSetValue, which stops when
 * nothing differs.
 */
#include "engine/ui/tValueBtn.h"

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/script/tNamedMedia.h"

void tValueBtn::mSetValue(int32_t value) {
  // Compared in 64 bits, so a highest value beyond the int32_t range does not turn negative.
  if (value < 0 || int64_t(value) > int64_t(fHighest)) value = 0;
  if (value == mGetValue()) return;
  mStoreValue(value);
  mUpdateStateSprite();
}

// With a highest value of 2, clicks give 1, 2, 0. The value is stored before the handler runs, so
// the script reads the new one; the bound value is set last, from a fresh read.
void tValueBtn::mOnTargetedEvent(int32_t, int32_t) {
  int32_t value = mGetValue() + 1;
  if (value > int16_t(fHighest) || value < 0) value = 0;
  mStoreValue(value);
  mRunScript(kHandlerActivated, 0);
  mUpdateStateSprite();
  if (mGetTargetName().mFindChar('.') >= 0) {
    if (mGetValue() == 1) gOpenNamedFile(this, mGetTargetName().mGetCString(), nullptr, nullptr, nullptr);
    if (mGetValue() == 0) gStopNamedMedia(this, mGetTargetName());
  }
  if (auto* bound = dynamic_cast<tValue<int32_t>*>(mGetNotifier())) bound->mSet(mGetValue());
}

void tValueBtn::mInitFromAsset(const tAsset& asset) {
  tButton::mInitFromAsset(asset);
  const auto* button = dynamic_cast<const tValueBtnAsset*>(&asset);
  if (button == nullptr) return;
  fHighest = button->fHighest;
  fSprites = button->fSprites;
  fSprites.mAcquire(*this);
  fSprites.mApply(*this);
  mFitLabelText();
  if (!mGetTargetName().mIsEmpty()) {
    mSetConnectionName(mGetTargetName());
    gConnectByName(this, mGetConnectionName());
  }
}

void tValueBtn::mUpdateStateSprite() {
  tButton::mUpdateStateSprite();
  fSprites.mApply(*this);
}

void tValueBtn::mOnNotify(int32_t code) {
  if (code == kNotifyAttached) mSetDisabled(false);
  if (code == kNotifyDetached) mSetDisabled(true);
  if (code == kNotifyAttached || code == kNotifyChanged)
    if (const auto* bound = dynamic_cast<const tValue<int32_t>*>(mGetNotifier())) mSetValue(bound->mGet());
}
