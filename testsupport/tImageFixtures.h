// Builders of engine images for tests and benchmarks.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/gfx/tEngineImage.h"

// An 8-bit engine image from rows of pixels, raw or run-length coded.
inline std::vector<uint8_t> gMakeImage8(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                        uint16_t encoding, int32_t hotX = 0, int32_t hotY = 0) {
  std::vector<uint8_t> data;
  if (encoding == kImageRLE) {
    data.resize(gRLE8Capacity(width, height));
    data.resize(gEncodeRLE8(data.data(), data.size(), pixels.data(), width, height, false, nullptr));
  } else {
    data = pixels;
  }
  tImageHeader header{};
  header.fWidth = int16_t(width);
  header.fHeight = int16_t(height);
  header.fHotX = int16_t(hotX);
  header.fHotY = int16_t(hotY);
  header.fDepth = 8;
  header.fEncoding = encoding;
  header.fDataSize = uint32_t(data.size());
  std::vector<uint8_t> image(kImageHeaderSize + data.size());
  std::memcpy(image.data(), &header, kImageHeaderSize);
  if (!data.empty()) std::memcpy(image.data() + kImageHeaderSize, data.data(), data.size());
  return image;
}

inline const tImageHeader* gAsImage(const std::vector<uint8_t>& bytes) {
  return reinterpret_cast<const tImageHeader*>(bytes.data());
}

// A disc of `colour` (with a ring of colour + 1) on transparent corners, width x height.
inline std::vector<uint8_t> gDiscPixels(int32_t width, int32_t height, uint8_t colour) {
  std::vector<uint8_t> pixels(size_t(width) * size_t(height), 0);
  const int32_t cx2 = width - 1, cy2 = height - 1;  // doubled centre
  const int32_t r2 = (width < height ? width : height) * (width < height ? width : height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const int32_t dx = 2 * x - cx2, dy = 2 * y - cy2;
      const int32_t d = dx * dx + dy * dy;
      if (d <= r2) pixels[size_t(y) * size_t(width) + size_t(x)] = d * 2 > r2 ? uint8_t(colour + 1) : colour;
    }
  return pixels;
}
