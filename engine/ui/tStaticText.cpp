/*
 * Shows a single text whose content comes from a string table, a bound value or a direct call. All
 * three routes end in mSetText, which repaints only on a real change. The asset's style is merged
 * first and its tag looked up; only a tag without a string id becomes a connection name, after
 * which mOnNotify supplies the text. The fitting methods measure with the same style word and then
 * set the bounds.
 */
#include "engine/ui/tStaticText.h"

#include <algorithm>

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/castformat/tBoundAsset.h"
#include "engine/gfx/tSurface.h"
#include "engine/text/tStringTags.h"
#include "engine/text/tSurfaceText.h"

void tStaticText::mDraw(const tRect* clip) {
  if (fText.mIsEmpty() || mGetSurface() == nullptr) return;
  fStyle.mDrawObjectText(this, fText, mGetBounds(), clip);
}

void tStaticText::mSetText(const tString& text) {
  if (text == fText) return;
  fText = text;
  mInvalidateBounds();
}

void tStaticText::mSetFontFromRecord(const tTextStyle& record) {
  fStyle = record;
  fStyle.mMerge(gDefaultTextStyleWord(kDefaultStyleWord >> 24));
  // An id already in the record wins over the tag. If the id is still 0 after the lookup, the
  // current text is left alone.
  if (fStyle.fStringId == 0 && !fStyle.fLabelTag.mIsEmpty())
    fStyle.fStringId = uint16_t(gGetStringId(fStyle.fLabelTag));
  if (fStyle.fStringId != 0) mSetText(gTextForStringId(fStyle.fStringId));
}

void tStaticText::mInitFromAsset(const tAsset& asset) {
  const auto* text = dynamic_cast<const tStaticTextAsset*>(&asset);
  if (text == nullptr) return;
  mSetBounds(0, 0, text->fWidth, text->fHeight);
  mSetObjectId(int32_t(asset.fId));
  mSetFontFromRecord(text->fStyle);
  if (fStyle.fStringId == 0) mSetConnectionName(fStyle.fLabelTag);
  if (!mGetConnectionName().mIsEmpty()) gConnectByName(this, mGetConnectionName());
}

void tStaticText::mOnNotify(int32_t code) {
  if (code == kNotifyAttached || code == kNotifyChanged) mSetText(mGetNotifierText());
  if (code == kNotifyDetached) mSetText(tString());
}

tString tStaticText::mGetNotifierText() {
  tNotifier* notifier = mGetNotifier();
  if (const auto* text = dynamic_cast<const tValueI<tString>*>(notifier)) return text->mGet();
  if (const auto* number = dynamic_cast<const tValue<int32_t>*>(notifier)) return tString::mDecimal(number->mGet());
  return tString("???");
}

void tStaticText::mFitBoundsToText() {
  const int32_t x = mGetX(), y = mGetY();
  mSetBounds(x, y, x + gMeasureTextWidth(fText, fStyle.fStyleWord), y + gMeasureTextHeight(fText, fStyle.fStyleWord));
}

void tStaticText::mMeasureText(tRect* out) {
  if (out == nullptr) return;
  const tRect& bounds = mGetBounds();
  // The bottom is pushed down to 32766 so that the present height can't cut the measurement short,
  // while the width still decides where lines wrap.
  const tRect box(bounds.fLeft, bounds.fTop, bounds.fRight, 32766);
  gDrawTextInRect(mGetSurface(), &box, 0, 0, 0, fStyle.fStyleWord, fText, &box, out, false, false);
}

// An empty measurement leaves the bounds as they are. Otherwise the width stays and the bottom
// follows the text: bounds 100 wide whose text ends at 64 become 100 wide with bottom 64, or
// bottom 50 if the limit ends there.
void tStaticText::mFitHeightToText(const tRect* limit) {
  tRect measured;
  mMeasureText(&measured);
  if (measured.mIsEmpty()) return;
  tRect fitted(measured.fLeft, measured.fTop, measured.fLeft + mWidth(), measured.fBottom);
  if (limit != nullptr) {
    fitted.fLeft = std::max(fitted.fLeft, limit->fLeft);
    fitted.fTop = std::max(fitted.fTop, limit->fTop);
    fitted.fRight = std::min(fitted.fRight, limit->fRight);
    fitted.fBottom = std::min(fitted.fBottom, limit->fBottom);
  }
  mSetBoundsFromRect(fitted);
}
