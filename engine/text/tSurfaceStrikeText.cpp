// The surface's byte-string text operations (declared in engine/gfx/tSurface.h): they stand on
// the strike fonts, so they are built with them here and link wherever the text library does.
#include <climits>

#include "engine/gfx/tSurface.h"
#include "engine/text/tStrikeFont.h"

namespace {

// The destination part of a block: the surface's pixels, rows and clip height.
tStrikeTextBlock gBlockOn(const tSurface& surface) {
  // Position, text, style and clip keep their defaults here; the callers fill them in, already
  // shifted to surface coordinates.
  tStrikeTextBlock block;
  block.fPixels = surface.mGetPixels();
  block.fRowBytes = surface.mGetRowBytes();
  block.fHeight = surface.mGetClipHeight();
  block.fBottomUp = surface.mIsBottomUp();
  return block;
}

}  // namespace

bool tSurface::mDrawStrikeText(int32_t x, int32_t y, uint8_t colour, uint32_t styleWord, const char* text,
                               const tRect* clip) {
  if (fPixels == nullptr) return false;
  const tRect c = mEffectiveClip(clip);
  if (c.mIsEmpty()) return false;
  tStrikeTextBlock block = gBlockOn(*this);
  // The caller's position is moved by the surface's origin, because the block counts from the
  // surface's own first column and row.
  block.fX = x - fOriginX;
  block.fY = y - fOriginY;
  block.fColour = colour;
  block.fWrapWidth = INT32_MAX;  // one line: nothing wraps
  block.fClip = &c;
  // The low three bytes, font number included, are kept and byte 3 is replaced by 1: 0x02000300
  // becomes 0x01000300.
  block.fStyleWord = (styleWord & 0x00FFFFFFu) | 0x01000000u;  // and nothing is aligned
  block.fText = text;
  gDrawStrikeText(true, block);
  return true;
}

bool tSurface::mDrawStrikeTextInRect(const tRect* rect, uint8_t colour, uint32_t styleWord, const char* text,
                                     const tRect* clip) {
  return mDrawStrikeTextOffset(rect, 0, 0, colour, styleWord, text, clip, nullptr, true, true);
}

bool tSurface::mDrawStrikeTextOffset(const tRect* rect, int32_t dx, int32_t dy, uint8_t colour, uint32_t styleWord,
                                     const char* text, const tRect* clip, tRect* bounds, bool draw,
                                     bool clipToSurface) {
  // Cleared before the first test, so a false return always leaves an empty rectangle behind.
  if (bounds != nullptr) *bounds = tRect();
  if (fPixels == nullptr) return false;
  tRect c;
  // When only measuring, the caller may ask for its own clip to count alone, so text reaching
  // beyond the surface is still measured. A null clip falls back to the surface's.
  if (!clipToSurface && !draw && clip != nullptr) {
    c = tRect(clip->fLeft - fOriginX, clip->fTop - fOriginY, clip->fRight - fOriginX, clip->fBottom - fOriginY);
  } else {
    c = mEffectiveClip(clip);
  }
  if (c.mIsEmpty()) return false;
  // The surface's clip is already in surface coordinates, so unlike the caller's rectangle it is
  // not shifted.
  tRect area = fClip;
  if (rect != nullptr)
    area = tRect(rect->fLeft - fOriginX, rect->fTop - fOriginY, rect->fRight - fOriginX, rect->fBottom - fOriginY);
  tStrikeTextBlock block = gBlockOn(*this);
  block.fX = area.fLeft + dx;
  block.fY = area.fTop + dy;
  block.fColour = colour;
  // Taking dx off the width keeps the right edge in place: a rectangle from 10 to 110 with dx 20
  // starts at 30 and wraps at 80.
  block.fWrapWidth = (area.fRight - area.fLeft) - dx;
  block.fClip = &c;
  block.fStyleWord = styleWord;
  block.fText = text;
  gDrawStrikeText(draw, block);
  // The result is shifted back by the origin for the caller; an empty one is left as the cleared
  // rectangle, not as an empty one at some offset.
  if (bounds != nullptr && !block.fResult.mIsEmpty()) {
    *bounds = tRect(block.fResult.fLeft + fOriginX, block.fResult.fTop + fOriginY, block.fResult.fRight + fOriginX,
                    block.fResult.fBottom + fOriginY);
  }
  return true;
}
