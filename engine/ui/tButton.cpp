/*
 * Gives buttons their label, target and pressed look, and carries out their clicks. The press,
 * release, enter and refresh overrides store the value first and then let tControl change the
 * state bits, update the sprite and run the script. A click arrives later through
 * mOnTargetedEvent.
 */
#include "engine/ui/tButton.h"

#include <algorithm>

#include "engine/bind/tConnector.h"
#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/script/tNamedMedia.h"
#include "engine/shell/tMainStage.h"
#include "engine/ui/tStaticText.h"

void tButton::mTakeTarget(const tButtonAsset& asset) {
  fTargetName = asset.fTargetName;
  fTargetId = asset.fTargetId;
  if (fTargetId == 0 && !fTargetName.mIsEmpty()) fTargetId = gFindAssetId(fTargetName);
}

void tButton::mInitFromAsset(const tAsset& asset) {
  tControl::mInitFromAsset(asset);
  const auto* button = dynamic_cast<const tButtonAsset*>(&asset);
  if (button == nullptr) return;
  mTakeTarget(*button);
  mSetFlag(kObjBoundsOnly, (mGetAssetFlags() & kAssetBoundsOnly) != 0);
  if (button->fCaption.fLabelTag.mIsEmpty() || fLabelText != nullptr) return;
  tTextStyle style = button->fCaption;
  // Fills in what the asset's style leaves unset; the shift passes the top byte of 0x0201010C,
  // which is 2.
  style.mMerge(gDefaultTextStyleWord(kDefaultLabelStyleWord >> 24));
  auto* label = new tStaticText;
  label->mSetFontFromRecord(style);
  fLabelText = label;
  mAddChild(label);
  mFitLabelText();
}

void tButton::mFitLabelText() {
  if (fLabelText == nullptr) return;
  // As wide as the button, its line in the middle of the button's height.
  const tRect& bounds = mGetBounds();
  const int32_t line = gMeasureTextHeight(fLabelText->mGetShownText(), fLabelText->mGetStyle().fStyleWord);
  const int32_t top = bounds.fTop + std::max(0, (bounds.mHeight() - line) / 2);
  fLabelText->mSetBounds(bounds.fLeft, top, bounds.fRight, std::max<int32_t>(top + line, bounds.fBottom));
}

void tPushBtnBase::mBindTarget() {
  if (mGetTargetName().mIsEmpty()) return;
  mSetConnectionName(mGetTargetName());
  gConnectObject(this, mGetTargetName());
}

void tPushBtnBase::mPress(int32_t x, int32_t y) {
  mStoreValue(1);
  tButton::mPress(x, y);
}

void tPushBtnBase::mRelease(int32_t x, int32_t y) {
  mStoreValue(0);
  tButton::mRelease(x, y);
}

void tPushBtnBase::mEnter() {
  // Only a press that began on this button shows as down again when the pointer comes back.
  if (mIsTracking()) mStoreValue(1);
  tButton::mEnter();
}

void tPushBtnBase::mRefresh() {
  mStoreValue(0);
  tButton::mRefresh();
}

void tPushBtnBase::mOnTargetedEvent(int32_t, int32_t) {
  mRunScript(kHandlerActivated, 0);
  // A dot in the name decides first, so such a target is opened as a file even if it also has an
  // id.
  if (mGetTargetName().mFindChar('.') >= 0) {
    gOpenNamedFile(this, mGetTargetName().mGetCString(), nullptr, nullptr, nullptr);
  } else if (mGetTargetId() != 0) {
    if (tMainStage* stage = gGetMainStage()) stage->mStartObject(int32_t(mGetTargetId()));
  }
  if (tActionBase* action = mGetAction(); action != nullptr && dynamic_cast<tUIActionBase*>(action) == nullptr)
    mFireAction();
}

void tPushBtnBase::mOnNotify(int32_t code) {
  if (code != kNotifyAttached && code != kNotifyChanged) return;
  // This only ever enables: a blocked action leaves the button as it was.
  if (const tActionBase* action = mGetAction(); action != nullptr && !action->mIsBlocked()) mSetDisabled(false);
}

void tPushBtnBase::mOnScriptRun(int32_t handler) {
  // The cast to tActionUser comes before the integer conversion because that second base may lie
  // at another address than the button itself.
  if (auto* action = dynamic_cast<tUIActionBase*>(mGetNotifier()))
    action->mInvokeEx(reinterpret_cast<intptr_t>(static_cast<tActionUser*>(this)), 1, handler, tString());
}

void tPushBtn::mInitFromAsset(const tAsset& asset) {
  mSetObjectId(int32_t(asset.fId));
  if (const auto* button = dynamic_cast<const tPushBtnAsset*>(&asset)) {
    fSprites = button->fSprites;
    // Sprites come before the base initialisation because they set the bounds the label is fitted
    // to. Binding waits until after it, when the target name has been taken from the asset.
    fSprites.mAcquire(*this);
    fSprites.mApply(*this);
  }
  tPushBtnBase::mInitFromAsset(asset);
  mBindTarget();
}

void tPushBtn::mUpdateStateSprite() {
  tPushBtnBase::mUpdateStateSprite();
  fSprites.mApply(*this);
}

void tPushRect::mInitFromAsset(const tAsset& asset) {
  mSetObjectId(int32_t(asset.fId));
  // The size is set first so that a label made by the base initialisation fits the area.
  if (const auto* area = dynamic_cast<const tPushRectAsset*>(&asset)) mSetBounds(0, 0, area->fWidth, area->fHeight);
  tPushBtnBase::mInitFromAsset(asset);
  mBindTarget();
}
