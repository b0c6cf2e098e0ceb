/*
 * Draws a framed push button with a text label and keeps the two in proportion. The label
 * rectangle is relative to the button, so moving the button needs no update, but a change of width
 * does. The resizing methods therefore set the bounds first and call mCenterText afterwards, which
 * measures the label, centres it and asks for a repaint.
 */
#include "engine/ui/tTextButton.h"

#include "engine/castformat/tControlAsset.h"
#include "engine/text/tStringTags.h"
#include "engine/ui/tControlFrame.h"

tTextButton::tTextButton() {
  gResetStateColors(fColors);
  fLabelStyle.fColours[0] = tTextStyle::kPaletteIndexBit;
}

void tTextButton::mInitFromAsset(const tAsset& asset) {
  tControl::mInitFromAsset(asset);
  const auto* button = dynamic_cast<const tTextButtonAsset*>(&asset);
  if (button == nullptr) return;
  mTakeTarget(*button);
  mSetBounds(0, 0, button->fWidth, button->fHeight);
  fColors = button->fColors;
  // The asset's own colours come first; the merge then works on them with the toolkit's table.
  gMergeStateColors(fColors, gTextButtonColors());
  fLabelStyle = button->fCaption;
  fLabelStyle.mMerge(gDefaultTextStyleWord(kDefaultLabelStyleWord >> 24));
  mBindTarget();
  if (fLabelStyle.fStringId == 0) fLabelStyle.fStringId = uint16_t(gGetStringId(fLabelStyle.fLabelTag));
  fLabel = fLabelStyle.fStringId != 0 ? gTextForStringId(fLabelStyle.fStringId) : tString("???");
  const tRect& bounds = mGetBounds();
  // The asset's size is replaced here by one that fits the label. A text 50 by 12 gives a button
  // 70 by 14, with a label rectangle from 4 to 66.
  const int32_t right = bounds.fLeft + gMeasureTextWidth(fLabel, fLabelStyle.fStyleWord) + 20;
  const int32_t bottom = bounds.fTop + gMeasureTextHeight(fLabel, fLabelStyle.fStyleWord) + 2;
  mSetBounds(bounds.fLeft, bounds.fTop, right, bottom);
  fLabelRect = tRect(4, -1, mWidth() - 4, mHeight());
}

void tTextButton::mDraw(const tRect* clip) {
  if (mGetStage() == nullptr || mGetSurface() == nullptr) return;
  const bool pressed = mHasState(kStatePressed);
  gDrawControlFrame(*mGetSurface(), mGetBounds(), fColors, gFrameRow(*this), pressed, clip);
  tRect label = fLabelRect;
  label.mOffset(mGetX() + (pressed ? 1 : 0), mGetY() + (pressed ? 1 : 0));
  if (!fLabel.mIsEmpty()) fLabelStyle.mDrawText(mGetSurface(), fLabel, label, mIsDisabled() ? 2 : 0, clip);
  // Walks from the last child to the first, so the first child is painted last and ends up on top.
  for (tObjBase* child = mGetLastChild(); child != nullptr; child = child->mGetPrevious())
    if (child->mIsShown()) child->mDraw(clip);
}

void tTextButton::mSetLabel(const tString& text) {
  fLabel = text;
  mInvalidateBounds();
}

void tTextButton::mSetColorTable(const tStateColors& colors) {
  fColors = colors;
  mInvalidateBounds();
}

// The table is stored row by row, three words to a row: row 2, column 1 is word 7. The range check
// keeps the index within 0 to 11.
bool tTextButton::mGetColor(int32_t row, int32_t column, uint32_t& word) const {
  if (row < 0 || row > 3 || column < 0 || column > 2) return false;
  word = fColors[size_t(row * 3 + column)];
  return true;
}

bool tTextButton::mSetColor(uint32_t word, int32_t row, int32_t column) {
  if (row < 0 || row > 3 || column < 0 || column > 2) return false;
  fColors[size_t(row * 3 + column)] = word;
  mInvalidateBounds();
  return true;
}

void tTextButton::mSetFont(uint32_t styleWord) { fLabelStyle.fStyleWord = styleWord; }

int32_t tTextButton::mLabelWidth() const { return gMeasureTextWidth(fLabel, fLabelStyle.fStyleWord); }

// Only ever widens the button. A narrow fit of a text 80 wide wants 92, so a button 70 wide grows
// to 92 and one of 120 keeps its width. The label must be stored before mCenterText, which
// measures fLabel.
void tTextButton::mSetTextAndFit(const tString& text, bool narrow) {
  const int32_t wanted = gMeasureTextWidth(text, fLabelStyle.fStyleWord) + (narrow ? 12 : 20);
  const tRect& bounds = mGetBounds();
  if (wanted > mWidth()) mSetBounds(bounds.fLeft, bounds.fTop, bounds.fLeft + wanted, bounds.fBottom);
  fLabel = text;
  mCenterText();
}

void tTextButton::mSetWidth(int32_t margin) {
  const tRect& bounds = mGetBounds();
  mSetBounds(bounds.fLeft, bounds.fTop, bounds.fLeft + mLabelWidth() + 2 * margin, bounds.fBottom);
  mCenterText();
}

void tTextButton::mSetSize(int32_t width, int32_t height) {
  const tRect& bounds = mGetBounds();
  mSetBounds(bounds.fLeft, bounds.fTop, bounds.fLeft + width, bounds.fTop + height);
  mCenterText();
}

// Changes only the left and right edges. A label 80 wide in a button 92 wide runs from 6 to 86;
// one wider than the button gets a negative left edge and sticks out on both sides.
void tTextButton::mCenterText() {
  const int32_t width = mLabelWidth();
  fLabelRect.fLeft = int16_t((mWidth() - width) / 2);
  fLabelRect.fRight = int16_t(fLabelRect.fLeft + width);
  mInvalidateBounds();
}
