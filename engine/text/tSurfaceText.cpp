/*
 * Adapts the Unicode text layout to 8-bit surfaces. Each drawing function turns stage coordinates
 * into surface coordinates, works out the clip, builds the font from the style word and hands the
 * text on to the layout code. The layout knows nothing of surfaces: it gets a pixel address, a
 * signed row step and a clip. Measured bounds travel the opposite way and are shifted back to
 * stage coordinates.
 */
#include "engine/text/tSurfaceText.h"

#include <algorithm>
#include <climits>

#include "engine/gfx/tSurface.h"
#include "engine/text/tTextLayout.h"
#include "engine/text/tTextStyle.h"

namespace {

// Where the layout writes: the first pixel of surface row 0 and the step between rows, which is
// negative for a bottom-up surface.
struct tTarget {
  uint8_t* fPixels;
  int32_t fRowBytes;
};

tTarget gTargetOf(const tSurface& surface) {
  // Row n starts at fPixels + n * fRowBytes in both orientations, so the layout needs no separate
  // case for bottom-up surfaces.
  const int32_t step = surface.mIsBottomUp() ? -surface.mGetRowBytes() : surface.mGetRowBytes();
  return {surface.mRowAddress(0), step};
}

tTextClip gToSurface(const tSurface& surface, const tRect& rect) {
  return {rect.fLeft - surface.mGetOriginX(), rect.fTop - surface.mGetOriginY(), rect.fRight - surface.mGetOriginX(),
          rect.fBottom - surface.mGetOriginY()};
}

// No origin is subtracted, since the surface keeps its clip in its own coordinates.
tTextClip gSurfaceClip(const tSurface& surface) {
  const tRect& clip = surface.mGetClip();
  return {clip.fLeft, clip.fTop, clip.fRight, clip.fBottom};
}

// The surface's clip cut by the given one; empty when there is nothing to draw into.
tTextClip gClipFor(const tSurface& surface, const tRect* clip) {
  tTextClip result = gSurfaceClip(surface);
  if (clip != nullptr) gRectIntersect(result, gToSurface(surface, *clip));
  return result;
}

}  // namespace

bool gDrawTextClipped(tSurface* surface, int32_t x, int32_t y, uint32_t colour, uint32_t styleWord, const tString& text,
                      const tRect* clip) {
  if (surface == nullptr || surface->mGetPixels() == nullptr) return false;
  const tTextClip c = gClipFor(*surface, clip);
  // The clip is tested before the text, so an empty text gives true only where something could
  // have been drawn.
  if (c.mIsEmpty()) return false;
  if (text.mIsEmpty()) return true;
  const tTarget target = gTargetOf(*surface);
  const tUniFont font = gFontForStyleWord(styleWord);
  gDrawUniTextLine(8, target.fRowBytes, target.fPixels, c, x - surface->mGetOriginX(), y - surface->mGetOriginY(),
                   colour, text.mUnits(), font, nullptr, true, text.mGetLength());
  return true;
}

bool gDrawTextAligned(tSurface* surface, const tRect* rect, uint32_t colour, uint32_t styleWord, const tString& text,
                      const tRect* clip) {
  return gDrawTextInRect(surface, rect, 0, 0, colour, styleWord, text, clip, nullptr, true, true);
}

bool gDrawTextInRect(tSurface* surface, const tRect* rect, int32_t dx, int32_t dy, uint32_t colour, uint32_t styleWord,
                     const tString& text, const tRect* clip, tRect* bounds, bool draw, bool clipToSurface) {
  if (bounds != nullptr) *bounds = tRect();
  if (surface == nullptr || surface->mGetPixels() == nullptr) return false;
  tTextClip c;
  // A measurement that is not tied to the surface uses the caller's clip unchanged; drawing always
  // goes through the surface's clip, which keeps the pixel writes inside it.
  if (!clipToSurface && !draw && clip != nullptr) {
    c = gToSurface(*surface, *clip);
  } else {
    c = gClipFor(*surface, clip);
  }
  if (c.mIsEmpty()) return false;
  if (text.mIsEmpty()) return true;
  const tTextClip area = rect != nullptr ? gToSurface(*surface, *rect) : gSurfaceClip(*surface);
  const tTarget target = gTargetOf(*surface);
  const tUniFont font = gFontForStyleWord(styleWord);
  tTextClip covered;
  // The start moves right by dx and the width shrinks by the same amount, so the wrapped lines
  // still end at the rectangle's right edge. The covered area is requested only when the caller
  // wants bounds.
  gDrawUniTextWrapped(8, target.fRowBytes, target.fPixels, c, area.fLeft + dx, area.fTop + dy, colour, text.mUnits(),
                      font, (area.fRight - area.fLeft) - dx, tTextStyle::mAlignmentOf(styleWord),
                      bounds != nullptr ? &covered : nullptr, draw, text.mGetLength());
  // If the clip removed all of the text, the bounds stay the empty rectangle set at the start.
  if (bounds != nullptr && !covered.mIsEmpty()) {
    *bounds = tRect(covered.fLeft + surface->mGetOriginX(), covered.fTop + surface->mGetOriginY(),
                    covered.fRight + surface->mGetOriginX(), covered.fBottom + surface->mGetOriginY());
  }
  return true;
}
