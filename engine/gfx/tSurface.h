// tSurface: a rectangle of 8-bit pixels, and clipped drawing into it.
//
// A surface owns or borrows its pixels. The stage keeps one over the whole back buffer, fades
// make small ones of their own, and screens build them over background pictures. As an object of
// the tree it is placed at (x, y) on the stage and draws its pixels onto its stage's surface.
// Drawing is limited to the clip rectangle (surface coordinates, initially the whole surface);
// coordinates given to image and fill drawing are stage coordinates, translated by the origin
// offset (the stage position of the surface's top-left pixel). With the bottom-up flag, rows are
// stored last row first. Every drawing operation returns false and draws nothing when there are
// no pixels or the effective clip is empty; drawing outside the clip is cut, never refused.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"
#include "engine/gfx/tRect.h"

struct tImageHeader;
class tImageObject;
class tSpanImage;

class tSurface : public tObjBase {
 public:
  tSurface();
  // Owned, zero-filled pixels: `height` rows of `rowBytes` bytes (at least `width`). Throws the
  // engine error "tJ8Error_J8SURFACE_Alloc" (code 1) when they cannot be had.
  tSurface(int32_t x, int32_t y, int32_t width, int32_t height, int32_t rowBytes, bool transparent, bool bottomUp);
  // Borrowed pixels, which the caller keeps alive.
  tSurface(uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rowBytes, bool transparent,
           bool bottomUp);
  ~tSurface() override;

  // Points the surface at other borrowed pixels; the clip becomes the whole of them, origin 0.
  void mSetPixels(uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rowBytes,
                  bool transparent, bool bottomUp);

  // Draws this surface onto its stage's surface at its position, within `clip` (or its bounds).
  // Throws "tJ8Error_J8SURFACE_InvalidBits" (code 1) when it has no pixels.
  void mDraw(const tRect* clip) override;

  using tObjBase::mDrawImage;
  // An engine image with its hot spot at (x, y).
  bool mDrawImage(const tImageHeader* image, int32_t x, int32_t y, const tRect* clip);
  // The same image unpacked into spans (tSpanImage.h): the same pixels, drawn faster.
  bool mDrawSpanImage(const tSpanImage& image, int32_t x, int32_t y, const tRect* clip);
  bool mDrawImageObject(const tImageObject& image, int32_t x, int32_t y, const tRect* clip);
  // Fills `rect` (or the clip); with `frame`, then draws a frame of `frameColour` on its edges.
  bool mFillRect(uint8_t colour, const tRect* rect, bool frame, int32_t thickness, uint8_t frameColour);
  // The same, also limited to `clip`, with the frame inside the rectangle.
  bool mFillRectClipped(uint8_t colour, const tRect* rect, const tRect* clip, bool frame, int32_t thickness,
                        uint8_t frameColour);
  // A line `thickness` pixels wide (below 1 draws nothing).
  bool mDrawLine(uint8_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness, const tRect* clip);

  // Byte-string text in the strike fonts (byte 1 of the style word the font number, byte 3 the
  // alignment), as the Unicode text functions of tSurfaceText.h do it: one line with its top-left
  // at (x, y); wrapped and aligned in `rect` (or the clip) from its top-left; or from
  // (left + dx, top + dy) wrapped to (right - left) - dx, with `bounds` getting what the text
  // covers. Without `draw` and `clipToSurface` the given clip alone limits the measurement. A
  // missing strike font throws its engine error. Built with the fonts in engine/text
  // (tSurfaceStrikeText.cpp): a program that calls them links j8_text.
  bool mDrawStrikeText(int32_t x, int32_t y, uint8_t colour, uint32_t styleWord, const char* text, const tRect* clip);
  bool mDrawStrikeTextInRect(const tRect* rect, uint8_t colour, uint32_t styleWord, const char* text,
                             const tRect* clip);
  bool mDrawStrikeTextOffset(const tRect* rect, int32_t dx, int32_t dy, uint8_t colour, uint32_t styleWord,
                             const char* text, const tRect* clip, tRect* bounds, bool draw, bool clipToSurface);

  uint8_t* mGetPixels() const { return fPixels; }
  const tRect& mGetClip() const { return fClip; }
  int32_t mGetRowBytes() const { return fRowBytes; }
  int32_t mGetClipHeight() const { return fClip.mHeight(); }
  bool mIsBottomUp() const { return fBottomUp; }
  bool mIsTransparent() const { return fTransparent; }
  bool mOwnsPixels() const { return fOwnsPixels; }
  int32_t mGetOriginX() const { return fOriginX; }
  int32_t mGetOriginY() const { return fOriginY; }
  void mSetOrigin(int32_t x, int32_t y) {
    fOriginX = int16_t(x);
    fOriginY = int16_t(y);
  }
  // The address of row `row` (surface coordinates), honouring the bottom-up order.
  uint8_t* mRowAddress(int32_t row) const;

 private:
  void mFreePixels();
  // The effective clip in surface coordinates: the surface's clip, cut by `clip` (stage
  // coordinates) when given.
  tRect mEffectiveClip(const tRect* clip) const;
  // Where an image of that size with that hot spot drawn at (x, y) lands: its top-left corner
  // and the part of it to draw, in surface coordinates; false when nothing is to be drawn.
  bool mPlaceImage(int32_t width, int32_t height, int32_t hotX, int32_t hotY, int32_t x, int32_t y, const tRect* clip,
                   int32_t& left, int32_t& top, tRect& draw) const;
  void mLine(uint8_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const tRect& clip);

  uint8_t* fPixels = nullptr;
  tRect fClip;
  int16_t fOriginX = 0;
  int16_t fOriginY = 0;
  int32_t fRowBytes = 0;
  bool fBottomUp = false;
  bool fTransparent = false;
  bool fOwnsPixels = false;
};
