/*
 * Picks a row of colours from a control's state and paints a bevelled box with it. The row's three
 * colours become palette indices, the face is filled first, and one-pixel edges are drawn over it.
 * The table in use starts as a copy of the default one, so replacing it leaves the default as it
 * was.
 */
#include "engine/ui/tControlFrame.h"

#include "engine/gfx/tSurface.h"
#include "engine/text/tTextStyle.h"
#include "engine/ui/tVisStateObject.h"

namespace {

constexpr uint32_t kRgb = 0x80000000u;

}  // namespace

const tStateColors kDefaultTextButtonColors = {
    kRgb | 0x3def, kRgb | 0x5ad6, kRgb | 0x1ce7,  // normal
    kRgb | 0x3def, kRgb | 0x1ce7, kRgb | 0x5ad6,  // pressed
    kRgb | 0x1ce7, kRgb | 0x3def, kRgb | 0x0000,  // disabled
    kRgb | 0x5ad6, kRgb | 0x7fff, kRgb | 0x3def,  // hilite
};

namespace {

tStateColors gTextButtonTable = kDefaultTextButtonColors;

}  // namespace

const tStateColors& gTextButtonColors() { return gTextButtonTable; }

void gSetTextButtonColors(const tStateColors& colors) { gTextButtonTable = colors; }

int32_t gFrameRow(tVisStateObject& control) {
  if (control.mIsDisabled()) return kFrameDisabled;
  if (control.mHasState(tVisStateObject::kStatePressed)) return kFramePressed;
  if (control.mIsHilited() || control.mHasFocus()) return kFrameHilite;
  return kFrameNormal;
}

void gDrawControlFrame(tSurface& surface, const tRect& bounds, const tStateColors& colors, int32_t row, bool pressed,
                       const tRect* clip) {
  if (bounds.mIsEmpty() || row < 0 || row > 3) return;
  // Three columns a row: row 2 (disabled) reads entries 6, 7 and 8.
  const auto colour = [&](int32_t column) { return gColorToPaletteIndex(colors[size_t(row * 3 + column)]); };
  const uint8_t face = colour(kFrameFace), light = colour(kFrameLight), dark = colour(kFrameDark);
  constexpr uint8_t kBlack = 0;
  surface.mFillRectClipped(face, &bounds, clip, false, 0, 0);
  // Right and bottom lie just outside the rectangle: left 0 and right 10 give r = 9.
  const int32_t l = bounds.fLeft, t = bounds.fTop, r = bounds.fRight - 1, b = bounds.fBottom - 1;
  const auto line = [&](uint8_t c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Skips a line that would run backwards in a tiny box: one pixel wide, the top light edge
    // would end at r - 2, left of l.
    if (x2 >= x1 && y2 >= y1) surface.mDrawLine(c, x1, y1, x2, y2, 1, clip);
  };
  if (!pressed) {
    // Stopping at r - 2 leaves the pixel at (r - 1, t) in the face colour, between the light and
    // black edges.
    line(light, l, t, r - 2, t);
    line(light, l, t, l, b - 2);
    line(dark, r - 1, t + 1, r - 1, b - 1);
    line(dark, l + 1, b - 1, r - 1, b - 1);
    line(kBlack, r, t, r, b);
    line(kBlack, l, b, r, b);
  } else {
    line(kBlack, l, t, r - 1, t);
    line(kBlack, l, t, l, b - 1);
    line(light, l + 1, t + 1, r - 2, t + 1);
    line(light, l + 1, t + 1, l + 1, b - 2);
    line(dark, r, t, r, b);
    line(dark, l, b, r, b);
  }
}
