/*
 * Draws a progress bar as two fills that meet at one edge, then a bevel over them, then its
 * children. mDraw first completes the colour table, lets mSplit turn the value into two
 * rectangles, and looks up each colour through mIndexOf as it paints.
 */
#include "game/play/tPercentageBar.h"

#include <algorithm>

#include "engine/gfx/tSurface.h"
#include "engine/text/tTextStyle.h"

// The share is held to 0 to 1 and the edge rounds down: bounds from 10 to 110 with 25 of 100 give
// an edge at 35. Both parts use that edge, so they neither overlap nor leave a gap.
void tPercentageBar::mSplit(const tRect& b, double value, double maximum, bool vertical, tRect& filled, tRect& empty) {
  // A bar without a maximum stays empty rather than filling with an undefined share.
  const double f = maximum > 0.0 ? std::clamp(value / maximum, 0.0, 1.0) : 0.0;
  if (vertical) {
    const int32_t edge = b.fTop + int32_t(double(std::max(b.fBottom - b.fTop, 0)) * f);
    filled = tRect(b.fLeft, b.fTop, b.fRight, edge);
    empty = tRect(b.fLeft, edge, b.fRight, b.fBottom);
  } else {
    const int32_t edge = b.fLeft + int32_t(double(std::max(b.fRight - b.fLeft, 0)) * f);
    filled = tRect(b.fLeft, b.fTop, edge, b.fBottom);
    empty = tRect(edge, b.fTop, b.fRight, b.fBottom);
  }
}

void tPercentageBar::mCompleteColours() {
  // Zero means unset, so a colour word of 0 cannot be chosen deliberately; the default replaces it
  // for good.
  for (size_t i = 0; i < fColours.size(); ++i)
    if (fColours[i] == 0) fColours[i] = gTextEditDefaultColors[i];
}

uint8_t tPercentageBar::mIndexOf(int32_t entry) const {
  const uint32_t word = fColours[size_t(entry)];
  // With the top bit set the low 16 bits are a 15-bit colour, matched to the palette on screen.
  return (word & 0x80000000u) != 0 ? gColorToPaletteIndex(word) : uint8_t(word & 0xFF);
}

void tPercentageBar::mDraw(const tRect* clip) {
  mCompleteColours();
  const tRect& b = mGetBounds();
  tSurface* surface = mGetSurface();
  if (surface == nullptr || (clip != nullptr && !clip->mOverlaps(b))) return;
  tRect filled, empty;
  mSplit(b, fValue, fMaximum, fOrientation == kVertical, filled, empty);
  surface->mFillRectClipped(mIndexOf(6), &filled, clip, false, 0, 0);
  surface->mFillRectClipped(mIndexOf(0), &empty, clip, false, 0, 0);
  const int32_t l = b.fLeft, t = b.fTop, r = b.fRight, btm = b.fBottom;
  // The lines come after the fills because they lie on the same pixels. Right and bottom are
  // exclusive, so r - 1 and btm - 1 are the last column and row.
  surface->mDrawLine(mIndexOf(1), r - 2, t, l, t, 1, clip);
  surface->mDrawLine(mIndexOf(1), l, t, l, btm - 2, 1, clip);
  surface->mDrawLine(mIndexOf(8), r - 2, btm - 2, l + 1, btm - 2, 1, clip);
  surface->mDrawLine(mIndexOf(8), r - 2, t + 1, r - 2, btm - 2, 1, clip);
  surface->mDrawLine(0, r - 1, btm - 1, l, btm - 1, 1, clip);
  surface->mDrawLine(0, r - 1, t, r - 1, btm - 1, 1, clip);
  for (tObjBase* child = mGetLastChild(); child != nullptr; child = child->mGetPrevious())
    if (child->mIsShown()) child->mDraw(clip);
}
