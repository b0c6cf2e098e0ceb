#include "engine/gfx/tSpanImage.h"

#include <algorithm>

#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tPixelRuns.h"
#include "engine/core/tByteOrder.h"

tSpanImage::tSpanImage(const tImageHeader* image) {
  if (image == nullptr || image->fEncoding != kImageRLE || image->fDepth != 8 || image->fWidth <= 0 ||
      image->fHeight <= 0)
    return;
  const int32_t width = image->fWidth;
  const int32_t height = image->fHeight;
  const uint8_t* data = gImageData(image);
  const uint8_t* codes = data + size_t(height) * 4;
  fRowFirst.reserve(size_t(height) + 1);
  for (int32_t y = 0; y < height; ++y) {
    fRowFirst.push_back(uint32_t(fSpans.size()));
    const uint8_t* in = codes + gReadLE32(data + size_t(y) * 4);
    bool open = false;  // the last span is still growing
    for (int32_t x = 0; x < width;) {
      const uint32_t control = *in++;
      const int32_t n = std::min<int32_t>(int32_t(control & 0x3F), width - x);
      const uint32_t kind = control >> 6;
      if (n == 0) break;  // as the drawer: a zero count ends the row
      if (kind == 0 || kind == 1) {
        if (!open) {
          // Each span's pixels start on 16 bytes, so that its copy's loads split no cache line
          // but the last.
          fPixels.resize((fPixels.size() + 15) & ~size_t(15));
          fSpans.push_back({uint16_t(x), uint16_t(y), 0, uint32_t(fPixels.size())});
        }
        open = true;
        fSpans.back().fLength = uint16_t(fSpans.back().fLength + n);
        if (kind == 0) {
          fPixels.insert(fPixels.end(), in, in + n);
          in += control & 0x3F;
        } else {
          fPixels.insert(fPixels.end(), size_t(n), *in++);
        }
      } else {
        open = false;  // transparent, and the unused code 2, which draws nothing
      }
      x += n;
    }
  }
  fRowFirst.push_back(uint32_t(fSpans.size()));
  fWidth = width;
  fHeight = height;
  fHotX = image->fHotX;
  fHotY = image->fHotY;
}

void tSpanImage::mDraw(int32_t imageLeft, int32_t imageTop, int32_t clipLeft, int32_t clipTop, int32_t clipRight,
                       int32_t clipBottom, uint8_t* destination, int32_t rowBytes, int32_t destinationHeight,
                       bool bottomUp) const {
  if (mIsEmpty() || destination == nullptr || clipRight <= clipLeft) return;
  const uint8_t* const pixels = fPixels.data();
  const tSpan* span = fSpans.data() + fRowFirst[size_t(clipTop - imageTop)];
  const tSpan* const end = fSpans.data() + fRowFirst[size_t(clipBottom - imageTop)];
  // Offsets in the destination of the image's row 0 and from one row to the next.
  const intptr_t step = bottomUp ? -intptr_t(rowBytes) : intptr_t(rowBytes);
  const intptr_t origin =
      (bottomUp ? intptr_t(destinationHeight - 1 - imageTop) : intptr_t(imageTop)) * rowBytes + imageLeft;
  // Clipped once: the rows by the spans' range, the columns only for a sprite that crosses a
  // side of the clip.
  if (clipLeft <= imageLeft && imageLeft + fWidth <= clipRight) {
    for (; span < end; ++span)
      gCopyPixelRun(destination + (origin + span->fY * step + span->fX), pixels + span->fPixels, span->fLength);
    return;
  }
  const int32_t low = clipLeft - imageLeft;
  const int32_t high = clipRight - imageLeft;
  for (; span < end; ++span) {
    const int32_t from = std::max<int32_t>(span->fX, low);
    const int32_t to = std::min<int32_t>(span->fX + span->fLength, high);
    if (from < to)
      gCopyPixelRun(destination + (origin + span->fY * step + from), pixels + span->fPixels + (from - span->fX),
                    size_t(to - from));
  }
}
