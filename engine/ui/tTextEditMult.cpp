/*
 * Keeps a text of several lines as one string plus a list of line lengths, and edits, measures and
 * draws it line by line. The lengths leave out the line breaks, so a line starts at the sum of the
 * lengths before it plus one for each of those lines. Keys arrive in mHandleEvent, which moves the
 * caret or hands the edit to mInsertUnit or mDeleteColumns; these change the string, the tab
 * positions and the lengths together and then resize the box. Measuring reads both the string and
 * the lengths, so the two must agree before mUpdateWidest runs.
 */
#include "engine/ui/tTextEditMult.h"

#include <algorithm>

#include "engine/foundation/tEvtMgr.h"
#include "engine/gfx/tSurface.h"
#include "engine/ui/tControlFrame.h"
#include "platform/tKeys.h"

namespace {

constexpr char16_t kLineBreak = 10;

}  // namespace

tTextEditMult::tTextEditMult() = default;

tTextEditMult::tTextEditMult(int32_t width, int32_t height) {
  const tRect& b = mGetBounds();
  mSetBounds(b.fLeft, b.fTop, b.fLeft + width, b.fTop + height);
  fMinWidth = std::max(0, mGetBounds().mWidth());
  fMinHeight = std::max(0, mGetBounds().mHeight());
}

int32_t tTextEditMult::mGetLineLength(int32_t n) const {
  return n >= 1 && n <= int32_t(fLines.size()) ? fLines[size_t(n - 1)] : 0;
}

int32_t tTextEditMult::mGetLineHeight() const {
  // An entry made by code without an asset measures its style on first use.
  return fLineHeight > 0 ? fLineHeight : gMeasureTextHeight(tString("A"), fStyle.fStyleWord) + 3;
}

void tTextEditMult::mSetCurrentLine(int32_t n) {
  fCurrentLine = std::clamp(n, 1, int32_t(fLines.size()));
  fLineStart = 0;
  for (int32_t i = 1; i < fCurrentLine; ++i) fLineStart += mGetLineLength(i) + 1;
}

void tTextEditMult::mSetBottom(int32_t bottom) {
  const tRect& b = mGetBounds();
  mSetBounds(b.fLeft, b.fTop, b.fRight, bottom);
}

// Puts the new line right after the current one and makes it current. The caller shortens the
// current line first, because the new start is summed from the lengths. Above fMinVisibleLines
// lines the box covers them all, but no less than fMinHeight: at 15 pixels a line and a minimum of
// 40, two lines keep 40 and three take 45.
void tTextEditMult::mAddLine(int32_t length) {
  fLines.insert(fLines.begin() + fCurrentLine, length);
  mSetCurrentLine(fCurrentLine + 1);
  const int32_t count = int32_t(fLines.size());
  if (count > fMinVisibleLines) mSetBottom(mGetBounds().fTop + std::max(fMinHeight, mGetLineHeight() * count));
  mUpdateWidest();
}

// Gives back the height of k lines that the caller has already taken out of fLines, leaving room
// for at least fMinVisibleLines lines.
void tTextEditMult::mRemoveLines(int32_t k) {
  const int32_t height = mGetLineHeight();
  const tRect& b = mGetBounds();
  mSetBottom(std::max(b.fBottom - height * k, b.fTop + fMinVisibleLines * height));
  mUpdateWidest();
}

// A tab is one unit of the text but four characters on screen, so "a", a tab and "b" make three
// columns and six characters. Widths must be measured on this shown form to match what is drawn.
tString tTextEditMult::mShownLine(int32_t n, int32_t units) const {
  int32_t start = 0;
  for (int32_t i = 1; i < n; ++i) start += mGetLineLength(i) + 1;
  const int32_t count = std::min(units, mGetLineLength(n));
  tString shown;
  for (int32_t i = 0; i < count && start + i < fText.mGetLength(); ++i) {
    const char16_t unit = fText[start + i];
    if (unit == u'\t')
      shown += "    ";
    else
      shown.mAppendChar(unit);
  }
  return shown;
}

int32_t tTextEditMult::mColumnWidth(int32_t column) const {
  return gMeasureTextWidth(mShownLine(fCurrentLine, column), fStyle.fStyleWord);
}

void tTextEditMult::mUpdateWidest() {
  fWidest = 0;
  for (int32_t n = 1; n <= int32_t(fLines.size()); ++n)
    fWidest = std::max(fWidest, gMeasureTextWidth(mShownLine(n, mGetLineLength(n)), fStyle.fStyleWord));
}

// Leaves three pixels on each side of the widest line and never goes below fMinWidth: with a
// minimum of 150, a widest line of 200 gives 206 and one of 100 gives 150.
void tTextEditMult::mGrowToFit() {
  if (!fGrowToFit) return;
  const tRect& b = mGetBounds();
  mSetBounds(b.fLeft, b.fTop, b.fLeft + std::max(fWidest + 6, fMinWidth), b.fBottom);
}

void tTextEditMult::mReset() {
  // Counted before the list shrinks to one empty line; the height is given back last, as
  // mRemoveLines measures the lines again.
  const int32_t extra = int32_t(fLines.size()) - 1;
  fText = tString();
  fTabs.clear();
  fLines.assign(1, 0);
  mSetCurrentLine(1);
  fCaret = fSelStart = fSelEnd = 0;
  if (extra > 0) mRemoveLines(extra);
}

// Inserts at the caret and leaves the caret behind the unit. Returns false with nothing changed
// when the text is full. Pushing the text into the bound value is left to the caller.
bool tTextEditMult::mInsertUnit(char16_t unit) {
  const int32_t length = fText.mGetLength();
  if (length >= kMaxUnits || (fMaxLength > 0 && length >= fMaxLength)) return false;
  if (unit == kKeyEnter) unit = kLineBreak;
  const int32_t at = std::min(fLineStart + fCaret, length);
  // Tabs at or behind the insertion point move up first, which frees the index for a new tab and
  // keeps the list ascending: a tab inserted at 5 turns {2, 5} into {2, 6} and then {2, 5, 6}.
  for (int32_t& tab : fTabs)
    if (tab >= at) ++tab;
  if (unit == u'\t') fTabs.insert(std::lower_bound(fTabs.begin(), fTabs.end(), at), at);
  fText = fText.mSubString(0, at) + tString(unit) + fText.mSubStringFrom(at);
  int32_t& line = fLines[size_t(fCurrentLine - 1)];
  if (unit == kLineBreak) {
    // Breaking a line of 8 units at column 3 leaves 3 here and hands 5 to the new line. The length
    // is set before mAddLine, whose insertion into fLines can make the reference invalid.
    const int32_t rest = line - fCaret;
    line = fCaret;
    mAddLine(rest);
    fCaret = 0;
  } else {
    ++line;
    ++fCaret;
    mUpdateWidest();
  }
  mGrowToFit();
  fSelStart = fSelEnd = fCaret;
  return true;
}

// Deletes what lies between the marks. The end mark may stand one past the end of the line, which
// takes in the line break and joins the next line to this one.
void tTextEditMult::mDeleteColumns() {
  const int32_t from = fLineStart + fSelStart;
  const int32_t to = std::min(fLineStart + fSelEnd, fText.mGetLength());
  if (to <= from) return;
  const int32_t removed = to - from;
  fTabs.erase(std::remove_if(fTabs.begin(), fTabs.end(), [&](int32_t tab) { return tab >= from && tab < to; }),
              fTabs.end());
  for (int32_t& tab : fTabs)
    if (tab >= to) tab -= removed;
  const tString gone = fText.mSubString(from, removed);
  const bool lineBreak = gone.mFindFirst(kLineBreak) != gone.mEnd();
  fText = fText.mSubString(0, from) + fText.mSubStringFrom(to);
  int32_t& line = fLines[size_t(fCurrentLine - 1)];
  if (lineBreak && fCurrentLine < int32_t(fLines.size())) {
    const int32_t next = fLines[size_t(fCurrentLine)];
    // Joining a line of 5 units with one of 3 has the marks at 5 and 6, so the length is 5 + 3 -
    // (6 - 5 - 1) = 8. The bracket counts the units taken from the next line beyond the break,
    // here none.
    line = fSelStart + next - (fSelEnd - line - 1);
    fLines.erase(fLines.begin() + fCurrentLine);
    mRemoveLines(1);
  } else {
    line -= removed;
    mUpdateWidest();
  }
  mGrowToFit();
  fCaret = fSelEnd = fSelStart;
  mPushText();
}

bool tTextEditMult::mHandleEvent(tEvtRecord& event) {
  if (event.fType != kEvtKey) return tControl::mHandleEvent(event);
  if (!mHasFocus()) return false;
  const int32_t key = tKeyEvent::mFrom(event).mCode();
  const int32_t length = mGetLineLength(fCurrentLine);
  const int32_t lines = int32_t(fLines.size());
  bool deletion = false, moved = true;
  switch (key) {
    case kKeyHome: fCaret = 0; break;
    case kKeyEnd: fCaret = length; break;
    case kKeyLeft:
      if (fCaret > 0) {
        --fCaret;
      } else if (fCurrentLine > 1) {
        mSetCurrentLine(fCurrentLine - 1);
        fCaret = mGetLineLength(fCurrentLine);
      }
      break;
    case kKeyRight:
      if (fCaret < length) {
        ++fCaret;
      } else if (fCurrentLine < lines) {
        mSetCurrentLine(fCurrentLine + 1);
        fCaret = 0;
      }
      break;
    case kKeyUp:
    case kKeyDown: {
      // The column is kept but cut to the new line's length: from column 7 into a line of 4 the
      // caret lands at 4. On the first or last line the key is still taken, though nothing moves.
      const int32_t to = fCurrentLine + (key == kKeyUp ? -1 : 1);
      if (to >= 1 && to <= lines) {
        mSetCurrentLine(to);
        fCaret = std::min(fCaret, mGetLineLength(to));
      }
      mInvalidateBounds();
      return true;
    }
    case kKeyBackspace:
      if (fCurrentLine == 1 && fCaret == 0) break;
      // At column 0 the marks enclose the break that ends the line above, so the deletion joins
      // the two lines.
      if (fCaret == 0) {
        mSetCurrentLine(fCurrentLine - 1);
        fSelStart = mGetLineLength(fCurrentLine);
        fSelEnd = fSelStart + 1;
      } else {
        fSelStart = fCaret - 1;
        fSelEnd = fCaret;
      }
      deletion = true;
      break;
    case kKeyDelete:
      if (fLineStart + fCaret >= fText.mGetLength()) break;
      fSelStart = fCaret;
      fSelEnd = fCaret + 1;
      deletion = true;
      break;
    default: moved = false; break;
  }
  if (deletion) {
    mDeleteColumns();
  } else if (moved) {
    fSelStart = fSelEnd = fCaret;
  } else {
    const bool insertable = (key >= 0x20 && key != kKeyDelete) || key == kKeyEnter || key == kKeyTab;
    // Other control keys, and any character once the text is full, return false and so stay
    // untaken.
    if (!insertable || !mInsertUnit(char16_t(key))) return false;
    mPushText();
  }
  mInvalidateBounds();
  return true;
}

// Builds the text unit by unit, so that the lines and tabs follow from it, and stops at the first
// unit that no longer fits. Unlike mAppendText it doesn't push the result into the bound value.
void tTextEditMult::mSetText(const tString& text) {
  if (text == fText) return;
  mReset();
  for (int32_t i = 0; i < text.mGetLength(); ++i) {
    if (!mInsertUnit(text[i])) break;
    fCaret = fSelStart = fSelEnd = mGetLineLength(fCurrentLine);
  }
  mInvalidateBounds();
}

void tTextEditMult::mAppendText(const tString& text) {
  for (int32_t i = 0; i < text.mGetLength(); ++i) {
    if (!mInsertUnit(text[i])) break;
    fCaret = fSelStart = fSelEnd = mGetLineLength(fCurrentLine);
  }
  mPushText();
  mInvalidateBounds();
}

// A size given to the constructor wins over the asset's; otherwise the asset's size becomes the
// minimum. fMinVisibleLines is cleared here, so mSetMinVisibleLines has to be called afterwards.
void tTextEditMult::mInitFromAsset(const tAsset& asset) {
  tTextEdit::mInitFromAsset(asset);
  const tRect& b = mGetBounds();
  if (fMinWidth > 0 && fMinHeight > 0) mSetBounds(b.fLeft, b.fTop, b.fLeft + fMinWidth, b.fTop + fMinHeight);
  fMinHeight = mGetBounds().mHeight();
  fMinWidth = mGetBounds().mWidth();
  fLineHeight = gMeasureTextHeight(tString("A"), fStyle.fStyleWord) + 3;
  fMinVisibleLines = 0;
}

void tTextEditMult::mPress(int32_t x, int32_t y) {
  if (fLocked || fDragging) return;
  if (!mHasFocus() && mTakeFocus(this)) mOnFocusGained();
  const int32_t line = (y - mGetBounds().fTop - 2) / mGetLineHeight() + 1;
  if (line >= 1 && line <= int32_t(fLines.size())) mSetCurrentLine(line);
  if (!mHasFocus()) return;
  const int32_t offset = x - mGetBounds().fLeft;
  const int32_t length = mGetLineLength(fCurrentLine);
  int32_t column = length;
  for (int32_t i = 0; i < length; ++i) {
    const int32_t before = mColumnWidth(i);
    // The caret goes before a character when the click is left of its middle. For one drawn from
    // 10 to 18 the limit is 10 + 4 + 3 = 17: offset 16 picks its column, 17 goes on to the next.
    if (before + (mColumnWidth(i + 1) - before) / 2 + 3 > offset) {
      column = i;
      break;
    }
  }
  fCaret = fSelStart = fSelEnd = column;
  fDragging = true;
  fDragAnchor = column;
  mInvalidateBounds();
}

void tTextEditMult::mDraw(const tRect* clip) {
  tSurface* surface = mGetSurface();
  if (surface == nullptr) return;
  const tRect bounds = mGetBounds();
  if (clip != nullptr && bounds.mIntersect(*clip).mIsEmpty()) return;
  const int32_t height = mGetLineHeight();
  if (fDrawFrame)
    gDrawControlFrame(*surface, bounds, fColors, mHasFocus() ? kFrameHilite : gFrameRow(*this), false, clip);
  const int32_t lineTop = bounds.fTop + (fCurrentLine - 1) * height;
  // Filled before the text is drawn, so that the characters lie on top of it.
  if (fSelStart != fSelEnd) {
    const tRect fill(bounds.fLeft + 3 + mColumnWidth(fSelStart), lineTop + 3, bounds.fLeft + 3 + mColumnWidth(fSelEnd),
                     lineTop + height - 3);
    surface->mFillRectClipped(mPaletteIndex(fColors[0]), &fill, clip, false, 0, 0);
  }
  for (int32_t n = 1; n <= int32_t(fLines.size()); ++n) {
    const tString shown = mShownLine(n, mGetLineLength(n));
    const int32_t top = bounds.fTop + (n - 1) * height;
    // One line's height, so that a long line never runs into the next.
    const tRect area(bounds.fLeft + 3, top, std::max(bounds.fRight - 3, bounds.fLeft + 3 + fWidest), top + height);
    if (!shown.mIsEmpty()) fStyle.mDrawText(surface, shown, area, mIsDisabled() ? 2 : 0, clip);
  }
  if (mHasFocus()) {
    const int32_t x = bounds.fLeft + 3 + mColumnWidth(fCaret);
    const tRect caret(x, lineTop + 3, x + 2, lineTop + height - 3);
    surface->mFillRectClipped(mPaletteIndex(fStyle.mColourForState(0)), &caret, clip, false, 0, 0);
  }
}
