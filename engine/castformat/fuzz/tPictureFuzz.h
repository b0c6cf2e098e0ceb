// The properties the picture fuzz targets (BMP and PICT) assert of tTexBmp: refused files say why
// and keep nothing; a loaded picture is 8-bit on a palette that covers every pixel (or direct
// 16-bit PICT), its pixel block holds every row it declares, it copies row by row into a buffer
// of its size without touching the bytes around it, and its load count returns to 0 and frees
// the pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/castformat/tGamePalette.h"
#include "engine/castformat/tTexBmp.h"
#include "engine/gfx/tEngineImage.h"
#include "fuzz/tFuzzSupport.h"

inline void gFuzzPicture(const std::string& name, const uint8_t* data, size_t size) {
  tTexBmp bmp;
  if (!bmp.mInit(name, std::vector<uint8_t>(data, data + size))) {
    J8_FUZZ_CHECK(!bmp.mHeadersRead() && !bmp.mGetError().empty());
    J8_FUZZ_CHECK(bmp.mPixels().empty() && bmp.mWidth() == 0 && !bmp.mLoad());
    return;
  }
  J8_FUZZ_CHECK(bmp.mWidth() > 0 && bmp.mWidth() <= tTexBmp::kMaxDimension);
  J8_FUZZ_CHECK(bmp.mHeight() > 0 && bmp.mHeight() <= tTexBmp::kMaxDimension);
  if (!bmp.mLoad()) {
    J8_FUZZ_CHECK(!bmp.mGetError().empty() && bmp.mPixels().empty() && bmp.mPalette().empty());
    J8_FUZZ_CHECK(bmp.mLoadCount() == 0 && !bmp.mUnload());
    return;
  }
  const uint32_t bits = bmp.mBitsPerPixel();
  const uint32_t width = bmp.mWidth(), height = bmp.mHeight(), rowBytes = bmp.mRowBytes();
  J8_FUZZ_CHECK(bits == 8 || (bmp.mIsPict() && bits == 16));
  J8_FUZZ_CHECK(rowBytes >= width * (bits / 8));
  J8_FUZZ_CHECK(bmp.mPixels().size() == size_t{rowBytes} * height && bmp.mImageSize() == bmp.mPixels().size());
  J8_FUZZ_CHECK(bmp.mPalette().size() == size_t{bmp.mColorCount()});
  if (bits == 8) {
    J8_FUZZ_CHECK(bmp.mColorCount() <= 256 && gIsGameLayout(bmp.mPalette(), bmp.mColorCount()));
    for (uint8_t pixel : bmp.mPixels()) J8_FUZZ_CHECK(pixel < bmp.mColorCount());
    // Copied as a tile-set loader would take it, into a block with guard rows around it.
    constexpr int32_t kGuard = 16;
    std::vector<uint8_t> screen(size_t{width} * (height + 2 * kGuard), 0xA5);
    uint8_t* inside = screen.data() + size_t{width} * kGuard;
    gDrawImageClipped(int32_t(rowBytes), bmp.mPixels().data(), 0, 0, 0, 0, int32_t(width), int32_t(height), inside,
                      int32_t(width), int32_t(height), bmp.mBottomUp(), false);
    for (size_t i = 0; i < size_t{width} * kGuard; ++i) {
      J8_FUZZ_CHECK(screen[i] == 0xA5 && screen[screen.size() - 1 - i] == 0xA5);
    }
  }
  J8_FUZZ_CHECK(bmp.mLoad() && bmp.mLoadCount() == 2);
  J8_FUZZ_CHECK(bmp.mUnload() && !bmp.mPixels().empty());
  J8_FUZZ_CHECK(bmp.mUnload() && bmp.mLoadCount() == 0 && bmp.mPixels().empty() && bmp.mPalette().empty());
  J8_FUZZ_CHECK(!bmp.mUnload());
}
