/*
 * Paints shapes, masks and other canvases onto a float picture. Each shape method works out how
 * much of a pixel it covers, from 0 to 1, and hands that to mBlend, the one place that changes
 * pixels and clips to the canvas. Distances are measured from pixel centres, hence the added 0.5.
 * Colours are stored without being multiplied by their alpha.
 */
#include "tools/tileart/tArtCanvas.h"

#include <algorithm>
#include <cmath>

tColor gHex(uint32_t rgb, float alpha) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

tColor gMix(const tColor& a, const tColor& b, float t) {
  // t is not clamped, so values outside 0 to 1 overshoot the two colours.
  return {a.fR + (b.fR - a.fR) * t, a.fG + (b.fG - a.fG) * t, a.fB + (b.fB - a.fB) * t, a.fA + (b.fA - a.fA) * t};
}

tColor gShade(const tColor& c, float amount) {
  // The target takes c's alpha, so shading leaves the transparency unchanged.
  const tColor toward = amount > 0 ? tColor{1, 1, 1, c.fA} : tColor{0, 0, 0, c.fA};
  return gMix(c, toward, std::fabs(amount));
}

float gRoundRectDistance(float x, float y, float left, float top, float right, float bottom, float r) {
  const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
  // Half extents of the rectangle shrunk by r; they go negative if r exceeds half the shorter
  // side. For a 10 by 10 square at the origin with r = 2 both are 3: the centre gives -3 - 2 = -5,
  // the edge point (0, 5) gives 2 - 2 = 0, and the corner (0, 0) gives 2.83 - 2 = 0.83, outside.
  const float hx = (right - left) * 0.5f - r, hy = (bottom - top) * 0.5f - r;
  const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

tArtCanvas::tArtCanvas(int width, int height, tColor fill)
    : fWidth(width), fHeight(height), fPixels(size_t(width) * size_t(height), fill) {}

void tArtCanvas::mBlend(int x, int y, const tColor& c, float coverage) {
  if (!mInside(x, y) || coverage <= 0.0f) return;
  const float a = std::min(coverage, 1.0f) * c.fA;
  tColor& d = mAt(x, y);
  const float outA = a + d.fA * (1.0f - a);
  // Both layers are fully transparent here, and the divisions below would be by zero.
  if (outA <= 0.0f) return;
  // Dividing by outA undoes the alpha weighting. Over an empty pixel, half coverage stores c's
  // colour unchanged with alpha 0.5, so soft edges do not darken.
  d.fR = (c.fR * a + d.fR * d.fA * (1.0f - a)) / outA;
  d.fG = (c.fG * a + d.fG * d.fA * (1.0f - a)) / outA;
  d.fB = (c.fB * a + d.fB * d.fA * (1.0f - a)) / outA;
  d.fA = outA;
}

void tArtCanvas::mFillRoundRect(float left, float top, float right, float bottom, float radius, const tColor& c) {
  for (int y = std::max(0, int(top) - 1); y < std::min(fHeight, int(bottom) + 2); ++y) {
    for (int x = std::max(0, int(left) - 1); x < std::min(fWidth, int(right) + 2); ++x) {
      const float d = gRoundRectDistance(float(x) + 0.5f, float(y) + 0.5f, left, top, right, bottom, radius);
      // A centre exactly on the edge gets half coverage; half a pixel inside gets full, half a
      // pixel outside none.
      mBlend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
}

void tArtCanvas::mFillCircle(float cx, float cy, float radius, const tColor& c) {
  for (int y = std::max(0, int(cy - radius) - 1); y < std::min(fHeight, int(cy + radius) + 2); ++y) {
    for (int x = std::max(0, int(cx - radius) - 1); x < std::min(fWidth, int(cx + radius) + 2); ++x) {
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - radius;
      mBlend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
}

void tArtCanvas::mRing(float cx, float cy, float radius, float width, const tColor& c) {
  for (int y = std::max(0, int(cy - radius) - 1); y < std::min(fHeight, int(cy + radius) + 2); ++y) {
    for (int x = std::max(0, int(cx - radius) - 1); x < std::min(fWidth, int(cx + radius) + 2); ++x) {
      // radius is the outer edge and the band lies inside it: radius 10 and width 4 paint from 6
      // to 10, around the midline 8.
      const float d =
          std::fabs(std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - (radius - width * 0.5f)) - width * 0.5f;
      mBlend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
}

void tArtCanvas::mFillPolygon(const std::vector<tPoint>& points, const tColor& c) {
  if (points.size() < 3) return;
  float minX = points[0].fX, maxX = minX, minY = points[0].fY, maxY = minY;
  for (const tPoint& p : points) {
    minX = std::min(minX, p.fX), maxX = std::max(maxX, p.fX);
    minY = std::min(minY, p.fY), maxY = std::max(maxY, p.fY);
  }
  constexpr int kSamples = 4;
  for (int y = std::max(0, int(minY)); y < std::min(fHeight, int(maxY) + 1); ++y) {
    for (int x = std::max(0, int(minX)); x < std::min(fWidth, int(maxX) + 1); ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float px = float(x) + (float(sx) + 0.5f) / kSamples, py = float(y) + (float(sy) + 0.5f) / kSamples;
          int winding = 0;
          // j starts at the last point, so the outline closes itself.
          for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const tPoint& a = points[j];
            const tPoint& b = points[i];
            // Testing with <= on both ends counts a shared vertex once and skips horizontal edges,
            // which would divide by zero below.
            if ((a.fY <= py) != (b.fY <= py)) {
              const float t = (py - a.fY) / (b.fY - a.fY);
              if (a.fX + t * (b.fX - a.fX) > px) winding += b.fY > a.fY ? 1 : -1;
            }
          }
          // Any non-zero winding is inside, so overlapping parts that turn the same way stay
          // filled.
          inside += winding != 0 ? 1 : 0;
        }
      }
      // Twelve of the sixteen samples inside give coverage 0.75.
      mBlend(x, y, c, float(inside) / (kSamples * kSamples));
    }
  }
}

void tArtCanvas::mDrawMask(const tMask& mask, int x, int y, const tColor& c) {
  for (int my = 0; my < mask.fHeight; ++my) {
    for (int mx = 0; mx < mask.fWidth; ++mx) mBlend(x + mx, y + my, c, mask.mAt(mx, my));
  }
}

void tArtCanvas::mDrawMaskHalo(const tMask& mask, int x, int y, int radius, const tColor& c) {
  for (int my = -radius; my < mask.fHeight + radius; ++my) {
    for (int mx = -radius; mx < mask.fWidth + radius; ++mx) {
      float cover = 0.0f;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          // The extra radius rounds out the disc: for radius 2 the limit is 6, so (2, 1) is in and
          // (2, 2) is out. Taking the maximum and blending once keeps a translucent halo even.
          if (dx * dx + dy * dy <= radius * radius + radius) cover = std::max(cover, mask.mAt(mx + dx, my + dy));
        }
      }
      mBlend(x + mx, y + my, c, cover);
    }
  }
}

void tArtCanvas::mPaste(const tArtCanvas& source, int x, int y) {
  for (int sy = 0; sy < source.mHeight(); ++sy) {
    for (int sx = 0; sx < source.mWidth(); ++sx) {
      const tColor& c = source.mAt(sx, sy);
      // The source alpha goes in as coverage with colour alpha 1; passing it in both places would
      // square it, turning 0.5 into 0.25.
      mBlend(x + sx, y + sy, {c.fR, c.fG, c.fB, 1.0f}, c.fA);
    }
  }
}
