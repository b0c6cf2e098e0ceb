/*
 * Formats a match's points, fits a small text to them and draws it while the stored shown value is
 * set. Filling the chit and showing it are separate steps: mShowBonus sets text and place,
 * mSetShown decides visibility.
 */
#include "game/play/tArcadeChit.h"

#include "engine/text/tTextStyle.h"

tArcadeChit::tArcadeChit() {
  mStyleText();
  fText.mFitBoundsToText();
  mStoreBounds(fText.mGetBounds());
  mHide();
}

void tArcadeChit::mStyleText() {
  tTextStyle style;
  style.fStyleWord = kFontWord;
  style.fColours[0] = style.fColours[1] = kColourWord;
  fText.mSetFontFromRecord(style);
}

tString tArcadeChit::mBonusText(int32_t points, bool fourOfAKind) {
  tString text;
  // Four of a kind with 710 points gives 210 here, then "210+500"; without the bonus 710 stays
  // "710".
  text.mAppendNumber(fourOfAKind ? points - kFourOfAKindBonus : points, 1);
  if (fourOfAKind) text += "+500";
  return text;
}

void tArcadeChit::mMoveTo(int32_t x, int32_t y) {
  tPlayObj::mMoveTo(x, y);
  fText.mMoveTo(x, y);
}

void tArcadeChit::mShowBonus(int32_t points, bool fourOfAKind, int16_t x, int16_t y) {
  fText.mSetText(mBonusText(points, fourOfAKind));
  fText.mMoveTo(x, y);
  fText.mFitBoundsToText();
  // Taken after the fit, so the chit's bounds match the new text.
  mStoreBounds(fText.mGetBounds());
  mMoveTo(x, y);
  mInvalidateBounds();
}

void tArcadeChit::mSetShown(bool shown) {
  const uint8_t value = shown ? 1 : 0;
  // The tile also hides its layers directly: the shown flag counts as well as the stored value.
  if (value == fShown && mIsShown() == shown) return;
  fShown = value;
  if (shown)
    mShow();
  else
    mHide();
  mInvalidateBounds();
}

void tArcadeChit::mDraw(const tRect* clip) {
  if (fShown == 0) return;
  fText.mSetSurface(mGetSurface());
  fText.mDraw(clip);
}
