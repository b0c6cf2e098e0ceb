/*
 * Edits one line of text with a caret, a selection and an optional mask, and keeps a bound text
 * value in step. Keys pass through mHandleEvent to mEditKey, which deletes or inserts and pushes
 * the result with mPushText; changes of the value come back through mOnNotify and mSetText. Mouse
 * presses and drags turn x positions into text indexes with mIndexAt. The selection start never
 * passes its end, and an empty selection means that the caret alone is shown. The integer variant
 * filters digits before it uses the same editing path.
 */
#include "engine/ui/tTextEdit.h"

#include <algorithm>

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tSurface.h"
#include "engine/shell/tNamedCallbacks.h"
#include "engine/ui/tControlFrame.h"
#include "platform/tKeys.h"

namespace {

// Font bytes the entry's style word takes when its own are 0: left-aligned, as the labels' font.
constexpr uint32_t kEntryStyleWord = 0x0101010C;

}  // namespace

tTextEdit::tTextEdit() : fColors(gTextEditDefaultColors) {}

// Clamps in order, since the end is held against the start already clamped: this keeps 0 <= start
// <= end <= length. For a text of four units, (6, 2, 9) becomes (4, 4, 4).
void tTextEdit::mSetSelection(int32_t start, int32_t end, int32_t caret) {
  const int32_t length = fText.mGetLength();
  fSelStart = std::clamp(start, 0, length);
  fSelEnd = std::clamp(end, fSelStart, length);
  fCaret = std::clamp(caret, 0, length);
}

void tTextEdit::mSetText(const tString& text) {
  const tString limited = text.mGetLength() > kMaxUnits ? text.mSubString(0, kMaxUnits) : text;
  // Stopping on an equal text matters when the bound value notifies after mPushText: the caret
  // would otherwise jump to the end after each key typed in the middle.
  if (limited == fText) return;
  fText = limited;
  mSetSelection(fSelStart, fSelEnd, fText.mGetLength());
  mInvalidateBounds();
}

void tTextEdit::mPushText() {
  if (auto* value = dynamic_cast<tValueI<tString>*>(mGetNotifier())) value->mSet(fText);
}

// Detaching leaves the last text in place. A bound value that isn't a text clears the field.
void tTextEdit::mOnNotify(int32_t code) {
  if (code == kNotifyAttached) mSetDisabled(false);
  if (code != kNotifyAttached && code != kNotifyChanged) return;
  const auto* value = dynamic_cast<const tValueI<tString>*>(mGetNotifier());
  mSetText(value != nullptr ? value->mGet() : tString());
}

// Width of the first n units as drawn, so that the caret, selection and mouse hits line up with
// the masks when the text is hidden.
int32_t tTextEdit::mShownWidth(int32_t n) const {
  if (fHideText) {
    tString masks;
    for (int32_t i = 0; i < n; ++i) masks.mAppendChar(char16_t(uint8_t(fMaskChar)));
    return gMeasureTextWidth(masks, fStyle.fStyleWord);
  }
  return gMeasureTextWidth(fText.mSubString(0, n), fStyle.fStyleWord);
}

int32_t tTextEdit::mIndexAt(int32_t x) const {
  const int32_t offset = x - mGetBounds().fLeft;
  const int32_t length = fText.mGetLength();
  for (int32_t i = 0; i < length; ++i) {
    const int32_t before = mShownWidth(i);
    const int32_t unit = mShownWidth(i + 1) - before;
    // The 3 is the text's inset from the left edge, and half a unit decides which side of it the
    // caret goes. With units 10 wide, offset 7 gives index 0 and offset 8 gives index 1. Past the
    // last unit the result is the length.
    if (before + unit / 2 + 3 > offset) return i;
  }
  return length;
}

// Expects the selection to be set, even for a single unit; the caret ends where the removed part
// began.
void tTextEdit::mDeleteSelection() {
  fText = fText.mSubString(0, fSelStart) + fText.mSubStringFrom(fSelEnd);
  fSelEnd = fCaret = fSelStart;
  mPushText();
}

// Puts the unit at the caret and leaves everything untouched if it is refused, either by a length
// limit or because the text would no longer fit. An fMaxLength of 0 sets no limit of its own.
bool tTextEdit::mInsert(char16_t unit) {
  const int32_t length = fText.mGetLength();
  if (length >= kMaxUnits || (fMaxLength > 0 && length >= fMaxLength)) return false;
  const tString candidate = fText.mSubString(0, fCaret) + tString(unit) + fText.mSubStringFrom(fCaret);
  // Leaves 3 pixels free on each side, matching the area mDraw gives the text.
  const int32_t room = std::max(0, mGetBounds().mWidth()) - 6;
  if (gMeasureTextWidth(candidate, fStyle.fStyleWord) > room) return false;
  fText = candidate;
  ++fCaret;
  fSelStart = fSelEnd = fCaret;
  mPushText();
  return true;
}

// Returns whether the key was used. Deletion always works on a selection, so Backspace and Delete
// without one first select the single unit beside the caret. At the text's ends they remove
// nothing but still count as handled.
bool tTextEdit::mEditKey(int32_t key) {
  const bool printable = mIsPrintable(key);
  const bool selection = fSelStart != fSelEnd;
  bool handled = true, changed = false, deletion = false;
  const int32_t length = fText.mGetLength();
  if (!selection) {
    switch (key) {
      case kKeyHome: fCaret = 0; break;
      case kKeyEnd: fCaret = length; break;
      case kKeyBackspace:
        if (fCaret == 0) break;
        fSelStart = fCaret - 1;
        fSelEnd = fCaret;
        deletion = true;
        break;
      case kKeyLeft: fCaret = std::max(0, fCaret - 1); break;
      case kKeyRight: fCaret = std::min(length, fCaret + 1); break;
      case kKeyDelete:
        if (fCaret >= length) break;
        fSelStart = fCaret;
        fSelEnd = fCaret + 1;
        deletion = true;
        break;
      default: handled = false; break;
    }
    if (handled && !deletion) {
      fSelStart = fSelEnd = fCaret;
      changed = true;
    }
  } else {
    switch (key) {
      case kKeyHome: mSetSelection(0, 0, 0); break;
      case kKeyEnd: mSetSelection(length, length, length); break;
      case kKeyBackspace:
      case kKeyDelete: deletion = true; break;
      // Left and Right collapse the selection to its near edge instead of moving one unit: with 2
      // to 5 selected, Left goes to 2 and Right to 5.
      case kKeyLeft: mSetSelection(fSelStart, fSelStart, fSelStart); break;
      case kKeyRight: mSetSelection(fSelEnd, fSelEnd, fSelEnd); break;
      default: handled = false; break;
    }
    changed = handled;
    // Typing over a selection removes it first, so the insertion below starts from the shortened
    // text.
    if (printable) deletion = true;
  }
  if (deletion) {
    mDeleteSelection();
    handled = changed = true;
  }
  // If the unit is refused, the key still counts as handled when a selection was removed, because
  // the text has changed and needs a repaint.
  if (printable) handled = mInsert(char16_t(key)) || changed;
  if (handled) mInvalidateBounds();
  return handled;
}

bool tTextEdit::mHandleEvent(tEvtRecord& event) {
  if (event.fType != kEvtKey) return tControl::mHandleEvent(event);
  if (!mHasFocus() || mIsDisabled() || !mIsShown()) return false;
  const int32_t key = tKeyEvent::mFrom(event).mCode();
  // Enter and Escape are left unhandled so that they can be used elsewhere.
  if (key == kKeyEnter || key == kKeyEscape) return false;
  for (int32_t i = 0; i < fRefusedKeys.mGetLength(); ++i)
    if (fRefusedKeys[i] == key) return false;
  return mEditKey(key);
}

bool tIntegerTextEdit::mHandleEvent(tEvtRecord& event) {
  if (event.fType != kEvtKey) return tControl::mHandleEvent(event);
  if (!mHasFocus()) return false;
  const int32_t key = tKeyEvent::mFrom(event).mCode();
  if (key == kKeyEnter || key == kKeyEscape) return false;
  if (mIsPrintable(key)) {
    if (key < '0' || key > '9') return false;
    const bool leadingZero = fText.mGetLength() > 0 && fText[0] == u'0';
    // Refuses a digit that would follow a leading zero: after "0" a 5 is refused. When the
    // selection starts at 0 it may go in front or replace the zero.
    if (key != '0' && fSelStart != 0 && leadingZero) return false;
    // Refuses a zero put in front of remaining digits, so "12" can't become "012". It is accepted
    // when the field is empty or wholly selected.
    if (key == '0' && fSelStart == 0 && fSelEnd < fText.mGetLength()) return false;
  }
  return mEditKey(key);
}

void tTextEdit::mPress(int32_t x, int32_t) {
  if (fLocked || fDragging) return;
  // The focus is asked for first and checked again below, so a refused focus starts no drag.
  if (!mHasFocus() && mTakeFocus(this)) mOnFocusGained();
  if (!mHasFocus()) return;
  fCaret = fSelStart = fSelEnd = mIndexAt(x);
  mInvalidateBounds();
  fDragging = true;
  // The anchor stays fixed during the drag while the caret follows the mouse.
  fDragAnchor = fCaret;
}

void tTextEdit::mDragTo(int32_t x, int32_t) {
  if (!fDragging || !mHasFocus() || x < mGetBounds().fLeft) return;
  fCaret = mIndexAt(x);
  // Sorting caret and anchor keeps the range valid in both directions: anchor 4 and caret 2 select
  // 2 to 4.
  fSelStart = std::min(fCaret, fDragAnchor);
  fSelEnd = std::max(fCaret, fDragAnchor);
  mInvalidateBounds();
}

void tTextEdit::mRelease(int32_t, int32_t) {
  if (mHasFocus()) fDragging = false;
}

void tTextEdit::mEnter() {
  if (!fLocked) tControl::mEnter();
}

void tTextEdit::mOnFocusGained() {
  mInvalidateBounds();
  tControl::mOnFocusGained();
}

void tTextEdit::mOnFocusLost() {
  // Ends a drag that the focus loss interrupts, since mRelease clears the flag only while the
  // field has the focus.
  fDragging = false;
  mInvalidateBounds();
  tControl::mOnFocusLost();
}

void tTextEdit::mInitFromAsset(const tAsset& asset) {
  tControl::mInitFromAsset(asset);
  const auto* entry = dynamic_cast<const tTextEditAsset*>(&asset);
  if (entry == nullptr) return;
  mSetBounds(0, 0, entry->fWidth, entry->fHeight);
  fStyle = entry->fStyle;
  fStyle.mMerge(gDefaultTextStyleWord(kEntryStyleWord >> 24));
  fColors = entry->fColors;
  gMergeStateColors(fColors, gTextEditDefaultColors);
  fMaxLength = entry->fWord;
  mSetConnectionName(entry->fText);
  // Connecting comes last, so that a text arriving at once finds the bounds, style and limit
  // already set.
  if (!entry->fText.mIsEmpty()) gConnectByName(this, entry->fText);
}

uint8_t tTextEdit::mPaletteIndex(uint32_t word) const { return gColorToPaletteIndex(word); }

void tTextEdit::mDraw(const tRect* clip) {
  tSurface* surface = mGetSurface();
  if (surface == nullptr) return;
  const tRect bounds = mGetBounds();
  if (clip != nullptr && bounds.mIntersect(*clip).mIsEmpty()) return;
  // An enabled field is a light box whether or not it has the focus (the caret shows that); only
  // a disabled one takes the disabled row's darker face.
  if (fDrawFrame)
    gDrawControlFrame(*surface, bounds, fColors, mIsDisabled() ? kFrameDisabled : kFrameHilite, false, clip);
  // The selection is filled before the text is drawn, so that the text stays visible on top of it.
  if (fSelStart != fSelEnd) {
    const tRect fill(bounds.fLeft + 3 + mShownWidth(fSelStart), bounds.fTop + 3,
                     bounds.fLeft + 3 + mShownWidth(fSelEnd), bounds.fBottom - 3);
    surface->mFillRectClipped(mPaletteIndex(fColors[0]), &fill, clip, false, 0, 0);
  }
  // Masks go into a local copy; fText keeps the real text for editing and for the bound value.
  tString shown = fText;
  if (fHideText) {
    shown = tString();
    for (int32_t i = 0; i < fText.mGetLength(); ++i) shown.mAppendChar(char16_t(uint8_t(fMaskChar)));
  }
  const tRect area(bounds.fLeft + 3, bounds.fTop, bounds.fRight - 3, bounds.fBottom);
  if (!shown.mIsEmpty()) fStyle.mDrawText(surface, shown, area, mIsDisabled() ? 2 : 0, clip);
  // The caret, two pixels wide, shows only with the focus and no selection. It starts one pixel
  // left of the unit it precedes, as the text begins at 3.
  if (mHasFocus() && fSelStart == fSelEnd) {
    const int32_t x = bounds.fLeft + mShownWidth(fCaret) + 2;
    const tRect caret(x, bounds.fTop + 3, x + 2, bounds.fBottom - 3);
    surface->mFillRectClipped(mPaletteIndex(fStyle.mColourForState(0)), &caret, clip, false, 0, 0);
  }
}

void gRegisterTextEditClass() {
  gRegisterNamedCallback(tString("IntTextEdit"), []() -> tObjBase* { return new tIntegerTextEdit; });
}
