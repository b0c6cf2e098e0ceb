// tMenuCanvas: a true-colour picture the menus are painted into before they go to the
// renderer: 0xAARRGGBB words with straight alpha, transparent when new. Everything painted is
// laid over what is there ("over" compositing) and cut at the edges. Shapes are rounded
// rectangles with smoothed corners; soft shadows fade out around one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class tMenuCanvas {
 public:
  tMenuCanvas(int32_t width, int32_t height);

  int32_t mWidth() const { return fWidth; }
  int32_t mHeight() const { return fHeight; }
  const std::vector<uint32_t>& mPixels() const { return fPixels; }
  uint32_t mPixel(int32_t x, int32_t y) const { return fPixels[size_t(y) * size_t(fWidth) + size_t(x)]; }

  void mFillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
  void mFillRounded(int32_t x, int32_t y, int32_t width, int32_t height, int32_t radius, uint32_t colour);
  // A shadow of the rounded rectangle fading out over `spread` pixels, `alpha` at its darkest.
  void mShadow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t radius, int32_t spread, uint8_t alpha);
  // Lays the colour over the picture through a coverage mask (0 to 255 a pixel), such as a glyph.
  void mBlendMask(int32_t x, int32_t y, const uint8_t* mask, int32_t width, int32_t height, int32_t pitch,
                  uint32_t colour);
  // One pixel with the colour's alpha scaled by coverage / 255.
  void mBlend(int32_t x, int32_t y, uint32_t colour, uint32_t coverage);

 private:
  int32_t fWidth, fHeight;
  std::vector<uint32_t> fPixels;
};
