/*
 * Paints rectangles, rounded shapes, shadows and glyph masks into the canvas one pixel at a time.
 * Every painter ends in mBlend, which cuts at the edges and does the compositing, so the painters
 * only work out a colour and a coverage for each pixel.
 */
#include "platform/sdl/tMenuCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance of a point outside a rounded rectangle (negative inside), in pixels.
float gRoundedDistance(float px, float py, float left, float top, float right, float bottom, float radius) {
  // Finds the nearest point of the rectangle shrunk by the radius, then measures from there. Deep
  // inside, where the point is its own nearest, the result is just -radius. std::clamp needs left
  // + radius <= right - radius, which the callers ensure by limiting the radius.
  const float cx = std::clamp(px, left + radius, right - radius);
  const float cy = std::clamp(py, top + radius, bottom - radius);
  const float dx = px - cx, dy = py - cy;
  return std::sqrt(dx * dx + dy * dy) - radius;
}

}  // namespace

tMenuCanvas::tMenuCanvas(int32_t width, int32_t height)
    : fWidth(std::max(width, 0)), fHeight(std::max(height, 0)), fPixels(size_t(fWidth) * size_t(fHeight), 0u) {}

void tMenuCanvas::mBlend(int32_t x, int32_t y, uint32_t colour, uint32_t coverage) {
  if (x < 0 || y < 0 || x >= fWidth || y >= fHeight || coverage == 0) return;
  // Rounded product of the two: alpha 128 at coverage 255 stays 128, at coverage 128 it becomes
  // (16384 + 127) / 255 = 64.
  const uint32_t sa = ((colour >> 24) * std::min<uint32_t>(coverage, 255) + 127) / 255;
  if (sa == 0) return;
  uint32_t& pixel = fPixels[size_t(y) * size_t(fWidth) + size_t(x)];
  const uint32_t da = pixel >> 24;
  // Over, with straight alpha, in 0..255 * 255 units.
  const uint32_t outA255 = sa * 255 + da * (255 - sa);
  if (outA255 == 0) return;
  uint32_t out = ((outA255 + 127) / 255) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t s = (colour >> shift) & 0xFF;
    const uint32_t d = (pixel >> shift) & 0xFF;
    // Weighted mean of the two colours, the old one counting only as far as the new leaves it
    // visible. White at sa 128 over opaque black: outA255 is 65025 and the channel becomes
    // (8323200 + 32512) / 65025 = 128. The sums stay below 2^24, well within 32 bits.
    const uint32_t value = (s * sa * 255 + d * da * (255 - sa) + outA255 / 2) / outA255;
    out |= std::min<uint32_t>(value, 255) << shift;
  }
  pixel = out;
}

void tMenuCanvas::mFillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
  const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int32_t x1 = std::min(x + width, fWidth), y1 = std::min(y + height, fHeight);
  for (int32_t row = y0; row < y1; ++row)
    for (int32_t column = x0; column < x1; ++column) mBlend(column, row, colour, 255);
}

void tMenuCanvas::mFillRounded(int32_t x, int32_t y, int32_t width, int32_t height, int32_t radius, uint32_t colour) {
  // At most half the shorter side, so opposite corners never overlap.
  const float r = float(std::min({radius, width / 2, height / 2}));
  for (int32_t row = std::max(y, 0); row < std::min(y + height, fHeight); ++row)
    for (int32_t column = std::max(x, 0); column < std::min(x + width, fWidth); ++column) {
      // Coverage from the distance of the pixel's centre to the edge: smooth over one pixel.
      const float d = gRoundedDistance(float(column) + 0.5f, float(row) + 0.5f, float(x), float(y), float(x + width),
                                       float(y + height), r);
      // A centre half a pixel inside gets 1, one on the edge 0.5, one half a pixel outside 0.
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      mBlend(column, row, colour, uint32_t(std::lround(cover * 255.0f)));
    }
}

void tMenuCanvas::mShadow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t radius, int32_t spread,
                          uint8_t alpha) {
  const float r = float(std::min({radius, width / 2, height / 2}));
  for (int32_t row = std::max(y - spread, 0); row < std::min(y + height + spread, fHeight); ++row)
    for (int32_t column = std::max(x - spread, 0); column < std::min(x + width + spread, fWidth); ++column) {
      const float d = gRoundedDistance(float(column) + 0.5f, float(row) + 0.5f, float(x), float(y), float(x + width),
                                       float(y + height), r);
      // Full from one pixel inside the edge inwards, zero at `spread` pixels outside; the + 1 also
      // keeps a spread of 0 from dividing by zero. Squaring softens the tail: with spread 7 and
      // alpha 80, d = 3 gives fade 0.5 and alpha 20.
      const float fade = std::clamp(1.0f - (d + 1.0f) / float(spread + 1), 0.0f, 1.0f);
      const uint32_t a = uint32_t(std::lround(float(alpha) * fade * fade));
      mBlend(column, row, a << 24, 255);
    }
}

void tMenuCanvas::mBlendMask(int32_t x, int32_t y, const uint8_t* mask, int32_t width, int32_t height, int32_t pitch,
                             uint32_t colour) {
  for (int32_t row = 0; row < height; ++row)
    for (int32_t column = 0; column < width; ++column)
      mBlend(x + column, y + row, colour, mask[size_t(row) * size_t(pitch) + size_t(column)]);
}
