// tArtCanvas: a floating-point RGBA picture the tile-art generator paints into before the
// pictures are reduced to a palette. Shapes are antialiased by coverage: signed distances for
// rounded rectangles and circles, supersampling for polygons, FreeType coverage for glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct tColor {
  float fR = 0, fG = 0, fB = 0, fA = 0;
};

// A colour from 0xRRGGBB.
tColor gHex(uint32_t rgb, float alpha = 1.0f);
tColor gMix(const tColor& a, const tColor& b, float t);
// The colour made lighter (amount > 0, towards white) or darker (amount < 0, towards black).
tColor gShade(const tColor& c, float amount);

struct tPoint {
  float fX, fY;
};

// An 8-bit coverage mask (glyphs and text).
struct tMask {
  int fWidth = 0;
  int fHeight = 0;
  std::vector<uint8_t> fCover;
  float mAt(int x, int y) const {
    return x < 0 || y < 0 || x >= fWidth || y >= fHeight ? 0.0f
                                                         : fCover[size_t(y) * size_t(fWidth) + size_t(x)] / 255.0f;
  }
};

// Signed distance from (x, y) to a rectangle with rounded corners of radius r: negative inside.
float gRoundRectDistance(float x, float y, float left, float top, float right, float bottom, float r);

class tArtCanvas {
 public:
  tArtCanvas() = default;
  tArtCanvas(int width, int height, tColor fill = {});

  int mWidth() const { return fWidth; }
  int mHeight() const { return fHeight; }
  const tColor& mAt(int x, int y) const { return fPixels[size_t(y) * size_t(fWidth) + size_t(x)]; }
  tColor& mAt(int x, int y) { return fPixels[size_t(y) * size_t(fWidth) + size_t(x)]; }
  bool mInside(int x, int y) const { return x >= 0 && y >= 0 && x < fWidth && y < fHeight; }

  // Source-over of colour c at the given coverage (0 to 1).
  void mBlend(int x, int y, const tColor& c, float coverage);
  void mFillRoundRect(float left, float top, float right, float bottom, float radius, const tColor& c);
  void mFillCircle(float cx, float cy, float radius, const tColor& c);
  void mRing(float cx, float cy, float radius, float width, const tColor& c);
  void mFillPolygon(const std::vector<tPoint>& points, const tColor& c);
  // The mask's coverage painted in colour c with its top-left pixel at (x, y).
  void mDrawMask(const tMask& mask, int x, int y, const tColor& c);
  // The mask widened by `radius` pixels in colour c: a halo that keeps text legible over pictures.
  void mDrawMaskHalo(const tMask& mask, int x, int y, int radius, const tColor& c);
  void mPaste(const tArtCanvas& source, int x, int y);

 private:
  int fWidth = 0;
  int fHeight = 0;
  std::vector<tColor> fPixels;
};
