/*
 * Turns each drawing request into a box inside the pixel buffer and hands it to a pixel routine.
 * mEffectiveClip moves stage coordinates by the origin and cuts them to fClip; mPlaceImage builds
 * on it for images with a hot spot. Lines go through mLine, which expects surface coordinates and
 * does its own cutting. fClip also supplies the buffer height from which bottom-up rows are
 * counted, so it has to span all the rows of the buffer.
 */
#include "engine/gfx/tSurface.h"

#include <algorithm>
#include <cstdlib>

#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tImageObject.h"
#include "engine/gfx/tSpanImage.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMessageBox.h"

namespace {

// Intersection in 32 bits, so that far-off coordinates cannot wrap.
struct tBox {
  int32_t fLeft, fTop, fRight, fBottom;
  bool mIsEmpty() const { return fLeft >= fRight || fTop >= fBottom; }
  tBox mIntersect(const tBox& b) const {
    return {std::max(fLeft, b.fLeft), std::max(fTop, b.fTop), std::min(fRight, b.fRight), std::min(fBottom, b.fBottom)};
  }
  // Edges may coincide, since right and bottom are exclusive in both boxes.
  bool mContains(const tBox& b) const {
    return b.fLeft >= fLeft && b.fTop >= fTop && b.fRight <= fRight && b.fBottom <= fBottom;
  }
  static tBox mFrom(const tRect& r) { return {r.fLeft, r.fTop, r.fRight, r.fBottom}; }
  tRect mToRect() const { return tRect(fLeft, fTop, fRight, fBottom); }
};

}  // namespace

tSurface::tSurface() { mSetFlag(kObjShown, true); }

tSurface::tSurface(int32_t x, int32_t y, int32_t width, int32_t height, int32_t rowBytes, bool transparent,
                   bool bottomUp) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // A stride below the width would make rows overlap, so it is raised. Width 10, height 4 and
  // stride 12 take 48 bytes.
  rowBytes = std::max(rowBytes, width);
  // Rows of rowBytes each: a stride wider than the width must still fit in the block.
  void* block = gGlobalAllocLock(1, size_t(rowBytes) * size_t(height));
  if (block == nullptr) throw tJ8EngineErr(gTextForTag("tJ8Error_J8SURFACE_Alloc"), 1);
  mSetPixels(static_cast<uint8_t*>(block), x, y, width, height, rowBytes, transparent, bottomUp);
  // Set after mSetPixels, which marks all pixels as borrowed; in the other order the block would
  // never be freed.
  fOwnsPixels = true;
}

tSurface::tSurface(uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rowBytes,
                   bool transparent, bool bottomUp) {
  mSetPixels(pixels, x, y, width, height, rowBytes, transparent, bottomUp);
}

tSurface::~tSurface() { mFreePixels(); }

void tSurface::mFreePixels() {
  if (fOwnsPixels && fPixels != nullptr) gGlobalUnlockFree(fPixels);
  fOwnsPixels = false;
  fPixels = nullptr;
}

void tSurface::mSetPixels(uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rowBytes,
                          bool transparent, bool bottomUp) {
  // Passing the address already in use must not free it, because the surface goes on drawing
  // there.
  if (pixels != fPixels) mFreePixels();
  fOwnsPixels = false;
  fPixels = pixels;
  fClip = tRect(0, 0, width, height);
  fOriginX = fOriginY = 0;
  fRowBytes = rowBytes;
  fTransparent = transparent;
  fBottomUp = bottomUp;
  mStoreBounds(tRect(x, y, x + width, y + height));
  mStorePosition(x, y);
}

uint8_t* tSurface::mRowAddress(int32_t row) const {
  // Bottom-up storage mirrors the row: with height 100, row 0 is stored as row 99. The row is not
  // checked, so callers cut to the clip first.
  const int32_t r = fBottomUp ? fClip.mHeight() - 1 - row : row;
  return fPixels + intptr_t(r) * fRowBytes;
}

tRect tSurface::mEffectiveClip(const tRect* clip) const {
  tBox c = tBox::mFrom(fClip);
  if (clip != nullptr) {
    // The given clip is in stage coordinates: with origin x 10, a clip left of 15 becomes surface
    // column 5.
    const tBox moved{clip->fLeft - fOriginX, clip->fTop - fOriginY, clip->fRight - fOriginX, clip->fBottom - fOriginY};
    c = c.mIntersect(moved);
  }
  // Boxes that do not meet can have their edges crossed, so every empty result becomes a default
  // rectangle.
  if (c.mIsEmpty()) return tRect();
  return c.mToRect();
}

void tSurface::mDraw(const tRect* clip) {
  if (fPixels == nullptr) throw tJ8EngineErr(gTextForTag("tJ8Error_J8SURFACE_InvalidBits"), 1);
  const tRect& bounds = mGetBounds();
  // Both rectangles are in stage coordinates here, unlike the clip used for drawing into this
  // surface.
  const tRect area = clip != nullptr ? clip->mIntersect(bounds) : bounds;
  if (area.mIsEmpty()) return;
  // The rows are fRowBytes apart, whatever the visible width.
  mDrawImage(fRowBytes, fPixels, bounds.fLeft, bounds.fTop, area, fTransparent);
}

bool tSurface::mPlaceImage(int32_t width, int32_t height, int32_t hotX, int32_t hotY, int32_t x, int32_t y,
                           const tRect* clip, int32_t& left, int32_t& top, tRect& draw) const {
  const tRect c = mEffectiveClip(clip);
  if (c.mIsEmpty()) return false;
  // The hot spot lands on (x, y): with x 50, hotX 8 and originX 10, the left edge is column 32.
  // The corner may lie outside the clip; only draw is cut, and the pixel routines need both to
  // find the first source pixel.
  left = x - (hotX + fOriginX);
  top = y - (hotY + fOriginY);
  const tBox placed{left, top, left + width, top + height};
  const tBox cb = tBox::mFrom(c);
  if (cb.mContains(placed)) {
    draw = placed.mToRect();
    return true;
  }
  const tBox cut = cb.mIntersect(placed);
  if (cut.mIsEmpty()) return false;
  draw = cut.mToRect();
  return true;
}

bool tSurface::mDrawImage(const tImageHeader* image, int32_t x, int32_t y, const tRect* clip) {
  if (fPixels == nullptr || image == nullptr || image->fDepth != 8) return false;
  int32_t left = 0, top = 0;
  tRect draw;
  // Besides finding the position, this keeps draw inside both the image and the surface, as the
  // pixel routine is given no other limit.
  if (!mPlaceImage(image->fWidth, image->fHeight, image->fHotX, image->fHotY, x, y, clip, left, top, draw))
    return false;
  gDrawImage(image, left, top, draw.fLeft, draw.fTop, draw.fRight, draw.fBottom, fPixels, fRowBytes, fClip.mHeight(),
             fBottomUp);
  return true;
}

bool tSurface::mDrawSpanImage(const tSpanImage& image, int32_t x, int32_t y, const tRect* clip) {
  if (fPixels == nullptr || image.mIsEmpty()) return false;
  int32_t left = 0, top = 0;
  tRect draw;
  if (!mPlaceImage(image.mGetWidth(), image.mGetHeight(), image.mGetHotX(), image.mGetHotY(), x, y, clip, left, top,
                   draw))
    return false;
  image.mDraw(left, top, draw.fLeft, draw.fTop, draw.fRight, draw.fBottom, fPixels, fRowBytes, fClip.mHeight(),
              fBottomUp);
  return true;
}

bool tSurface::mDrawImageObject(const tImageObject& image, int32_t x, int32_t y, const tRect* clip) {
  if (fPixels == nullptr || image.mGetDepth() != 8) return false;
  const tRect c = mEffectiveClip(clip);
  if (c.mIsEmpty()) return false;
  // No hot spot is applied here: (x, y) is the image's top-left corner.
  const int32_t left = x - fOriginX;
  const int32_t top = y - fOriginY;
  const tBox placed{left, top, left + image.mGetWidth(), top + image.mGetHeight()};
  const tBox draw = tBox::mFrom(c).mIntersect(placed);
  if (draw.mIsEmpty()) return false;
  // The region is in the image's own coordinates: an image placed at left -5 and cut at column 0
  // is copied from its column 5.
  const tRect region(draw.fLeft - left, draw.fTop - top, draw.fRight - left, draw.fBottom - top);
  // The copy starts at the top visible row and goes down the picture, which in bottom-up storage
  // means going back through memory.
  const intptr_t step = fBottomUp ? -intptr_t(fRowBytes) : intptr_t(fRowBytes);
  image.mCopyRegion(region, mRowAddress(draw.fTop) + draw.fLeft, step);
  return true;
}

bool tSurface::mFillRect(uint8_t colour, const tRect* rect, bool frame, int32_t thickness, uint8_t frameColour) {
  if (fPixels == nullptr) return false;
  const tRect f = rect != nullptr ? mEffectiveClip(rect) : fClip;
  if (f.mIsEmpty()) return false;
  gFillRect8(colour, f.fLeft, f.fTop, f.fRight, f.fBottom, fPixels, fRowBytes, fClip.mHeight(), fBottomUp);
  if (frame && thickness >= 1) {
    const int32_t l = f.fLeft, t = f.fTop, r = f.fRight, b = f.fBottom;
    // The right and bottom edges are exclusive, so those two lines fall just past the fill:
    // columns 0 to 9 give r = 10 and a line in column 10. The lines are cut to fClip, not to the
    // filled area.
    const int32_t lines[4][4] = {{l, t, r, t}, {l, b, r, b}, {l, t, l, b}, {r, t, r, b + 1}};
    for (const auto& line : lines) {
      for (int32_t i = 0; i < thickness; ++i) {
        if (line[2] == line[0])
          mLine(frameColour, line[0] + i, line[1], line[2] + i, line[3], fClip);
        else
          mLine(frameColour, line[0], line[1] + i, line[2], line[3] + i, fClip);
      }
    }
  }
  return true;
}

bool tSurface::mFillRectClipped(uint8_t colour, const tRect* rect, const tRect* clip, bool frame, int32_t thickness,
                                uint8_t frameColour) {
  if (fPixels == nullptr) return false;
  const tRect r = rect != nullptr ? mEffectiveClip(rect) : fClip;
  if (r.mIsEmpty()) return false;
  // The frame is laid out from r and the fill from c, so a clip hides part of the frame instead of
  // moving its edges inward.
  const tRect c = clip != nullptr ? r.mIntersect(mEffectiveClip(clip)) : r;
  if (c.mIsEmpty()) return false;
  gFillRect8(colour, c.fLeft, c.fTop, c.fRight, c.fBottom, fPixels, fRowBytes, fClip.mHeight(), fBottomUp);
  if (frame && thickness >= 1) {
    const int32_t n = thickness;
    const int32_t l = r.fLeft, t = r.fTop, rr = r.fRight, b = r.fBottom;
    // Right and bottom bands start n pixels inside the exclusive edges: with columns 0 to 9 and n
    // = 1, the right line is column 9.
    const int32_t lines[4][4] = {
        {l, t, rr - n, t}, {l, b - n, rr - n, b - n}, {l, t, l, b - n}, {rr - n, t, rr - n, b - n}};
    for (const auto& line : lines) {
      for (int32_t i = 0; i < n; ++i) {
        if (line[2] == line[0])
          mLine(frameColour, line[0] + i, line[1], line[2] + i, line[3], c);
        else
          mLine(frameColour, line[0], line[1] + i, line[2], line[3] + i, c);
      }
    }
  }
  return true;
}

bool tSurface::mDrawLine(uint8_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness,
                         const tRect* clip) {
  if (fPixels == nullptr || thickness < 1) return false;
  const tRect c = mEffectiveClip(clip);
  if (c.mIsEmpty()) return false;
  x1 -= fOriginX;
  x2 -= fOriginX;
  y1 -= fOriginY;
  y2 -= fOriginY;
  const int32_t dx = x2 - x1;
  const int32_t dy = y2 - y1;
  // Thickness is built from parallel one-pixel lines, growing to the right for a vertical line and
  // downward for a horizontal one. Three pixels at column 5 cover columns 5 to 7.
  for (int32_t i = 0; i < thickness; ++i) {
    if (dx == 0)
      mLine(colour, x1 + i, y1, x1 + i, y2, c);
    else if (dy == 0 || dy < dx)
      mLine(colour, x1, y1 + i, x2, y2 + i, c);
    else
      mLine(colour, x1 + i, y1, x2 + i, y2, c);
  }
  return true;
}

// A one-pixel line with both end points included, cut to `clip` (surface coordinates).
void tSurface::mLine(uint8_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const tRect& clip) {
  // Swapping the ends makes y run downward, so the code below needs a sign for x only.
  if (y1 < y0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  if (x0 == x1) {
    if (x0 < clip.fLeft || x0 >= clip.fRight) return;
    // The end point is included but the clip's bottom is not, hence the minus one. A range wholly
    // outside the clip leaves the loop without a pass.
    for (int32_t y = std::max<int32_t>(y0, clip.fTop); y <= std::min<int32_t>(y1, clip.fBottom - 1); ++y)
      mRowAddress(y)[x0] = colour;
    return;
  }
  if (y0 == y1) {
    if (y0 < clip.fTop || y0 >= clip.fBottom) return;
    const int32_t from = std::max<int32_t>(std::min(x0, x1), clip.fLeft);
    const int32_t to = std::min<int32_t>(std::max(x0, x1), clip.fRight - 1);
    uint8_t* row = mRowAddress(y0);
    for (int32_t x = from; x <= to; ++x) row[x] = colour;
    return;
  }
  // A digital differential analyser; pixels outside the clip are skipped.
  const int32_t dx = x1 - x0;
  const int32_t dy = y1 - y0;
  const int32_t adx = std::abs(dx);
  // The longer side sets the number of steps, so no gap appears along it. It cannot be zero,
  // because level and upright lines have returned already.
  const int32_t major = std::max(adx, dy);
  const int32_t sx = dx < 0 ? -1 : 1;
  // Starting at half centres the steps of the shorter side. From (0, 0) to (4, 2), major is 4 and
  // both sums start at 2, giving (0, 0), (1, 0), (2, 1), (3, 1) and (4, 2).
  int32_t ex = major / 2;
  int32_t ey = major / 2;
  int32_t x = x0;
  int32_t y = y0;
  for (int32_t step = 0; step <= major; ++step) {
    // The position advances even when the pixel is skipped, so a clipped line keeps the same
    // pixels as the full one.
    if (clip.mContains(x, y)) mRowAddress(y)[x] = colour;
    ex += adx;
    if (ex > major) {
      ex -= major;
      x += sx;
    }
    ey += dy;
    if (ey > major) {
      ey -= major;
      ++y;
    }
  }
}
