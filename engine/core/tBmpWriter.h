// The one writer of 8-bit BMP files: a bottom-up picture with the 256-entry colour table, rows
// padded to four bytes, 72 dots per inch. The headless display dumps its frames in this form and
// the tile-art tool writes its sheets in it. Header-only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/tByteOrder.h"
#include "engine/core/tPaletteEntry.h"

// `pixels` holds `height` rows of `width` entries, the top row first.
inline std::vector<uint8_t> gEncodeBmp8(int32_t width, int32_t height, const uint8_t* pixels,
                                        const tPaletteEntry palette[kPaletteSize]) {
  const uint32_t stride = (uint32_t(width) + 3u) & ~3u;
  const uint32_t pixelOffset = 14 + 40 + 4 * kPaletteSize;
  const uint32_t imageSize = stride * uint32_t(height);
  std::vector<uint8_t> out;
  out.reserve(pixelOffset + imageSize);
  out.push_back('B');
  out.push_back('M');
  gAppendLE32(out, pixelOffset + imageSize);
  gAppendLE32(out, 0);
  gAppendLE32(out, pixelOffset);
  gAppendLE32(out, 40);
  gAppendLE32(out, uint32_t(width));
  gAppendLE32(out, uint32_t(height));
  gAppendLE16(out, 1);
  gAppendLE16(out, 8);
  gAppendLE32(out, 0);  // no compression
  gAppendLE32(out, imageSize);
  gAppendLE32(out, 2835);  // 72 dots per inch
  gAppendLE32(out, 2835);
  gAppendLE32(out, kPaletteSize);
  gAppendLE32(out, 0);
  for (int32_t i = 0; i < kPaletteSize; ++i)
    out.insert(out.end(), {palette[i].fBlue, palette[i].fGreen, palette[i].fRed, uint8_t(0)});
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint8_t* row = pixels + size_t(y) * size_t(width);
    out.insert(out.end(), row, row + width);
    out.insert(out.end(), stride - uint32_t(width), 0);
  }
  return out;
}
