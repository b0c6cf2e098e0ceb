/*
 * Turns a sprite blob holding a packed mask and a JPEG stream into a run-length engine image. The
 * mask is unpacked first, because the number of bytes it takes up is what locates the stream
 * behind it. The decoded picture is then clipped or padded to the blob header's size, masked
 * pixels are zeroed, and the result is encoded behind a patched copy of that header. A step that
 * fails returns an empty vector.
 */
#include "engine/cast/tJpegSprite.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/tEngineImage.h"
#include "engine/cast/tJpegGlue.h"
#include "engine/core/tByteOrder.h"

namespace {

// Unpacks the mask runs from [at, end) into `mask`; the bytes consumed, or -1 when the runs end
// early or would write past the mask.
int64_t gUnpackMask(const uint8_t* at, const uint8_t* end, std::vector<uint8_t>& mask) {
  const uint8_t* const start = at;
  size_t filled = 0;
  while (filled < mask.size()) {
    if (at >= end) return -1;
    const uint8_t control = *at++;
    const size_t count = control & 0x7F;
    // The loop condition keeps filled below the mask size, so the subtraction cannot wrap. A count
    // of 0 passes and fills nothing but still uses up its control byte, so the loop ends at the
    // latest with the input.
    if (count > mask.size() - filled) return -1;
    if ((control & 0x80) != 0) {
      if (at >= end) return -1;
      std::fill_n(mask.begin() + long(filled), count, *at++);
    } else {
      if (size_t(end - at) < count) return -1;
      std::copy_n(at, count, mask.begin() + long(filled));
      at += count;
    }
    filled += count;
  }
  return at - start;
}

}  // namespace

std::vector<uint8_t> gConvertJpegSprite(const uint8_t* blob, uint32_t size, const tPaletteEntry palette[kPaletteSize]) {
  if (blob == nullptr || palette == nullptr || size < kImageHeaderSize) return {};
  // Read as signed, so a stored 0x8000 or more turns negative and is refused below.
  const int32_t width = int16_t(gReadLE16(blob));
  const int32_t height = int16_t(gReadLE16(blob + 2));
  if (width <= 0 || height <= 0 || uint32_t(width) > kMaxJpegDimension || uint32_t(height) > kMaxJpegDimension)
    return {};

  const size_t maskRowBytes = (size_t(width) + 7) / 8;
  std::vector<uint8_t> mask(maskRowBytes * size_t(height));
  const int64_t consumed = gUnpackMask(blob + kImageHeaderSize, blob + size, mask);
  if (consumed < 0) return {};
  // consumed is at most size - kImageHeaderSize, so the length passed to the decoder cannot wrap,
  // though it may be 0.
  const uint32_t jpegStart = kImageHeaderSize + uint32_t(consumed);
  const std::vector<uint8_t> decoded = gDecodeJPEGToImage(blob + jpegStart, size - jpegStart, palette);
  if (decoded.size() < kImageHeaderSize) return {};
  const int32_t decodedWidth = int16_t(gReadLE16(decoded.data()));
  const int32_t decodedHeight = int16_t(gReadLE16(decoded.data() + 2));
  if (decodedWidth <= 0 || decodedHeight <= 0 ||
      decoded.size() < kImageHeaderSize + size_t(decodedWidth) * size_t(decodedHeight))
    return {};

  // The picture at the header's size; what the stream lacks stays transparent.
  std::vector<uint8_t> pixels(size_t(width) * size_t(height), 0);
  const int32_t columns = std::min(width, decodedWidth), rows = std::min(height, decodedHeight);
  for (int32_t y = 0; y < rows; ++y) {
    std::memcpy(&pixels[size_t(y) * size_t(width)], &decoded[kImageHeaderSize + size_t(y) * size_t(decodedWidth)],
                size_t(columns));
  }
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Pixel x = 9 tests bit 0x40 of its row's second byte.
      if ((mask[size_t(y) * maskRowBytes + size_t(x >> 3)] & (0x80 >> (x & 7))) != 0)
        pixels[size_t(y) * size_t(width) + size_t(x)] = 0;
    }
  }

  const size_t capacity = gRLE8Capacity(width, height);
  std::vector<uint8_t> image(kImageHeaderSize + capacity);
  const size_t encoded =
      gEncodeRLE8(image.data() + kImageHeaderSize, capacity, pixels.data(), width, height, false, nullptr);
  if (encoded == 0 || encoded > UINT32_MAX) return {};
  image.resize(kImageHeaderSize + encoded);
  // Copied whole, so the fields not rewritten below keep the blob's values.
  std::memcpy(image.data(), blob, kImageHeaderSize);
  gWriteLE16(image.data() + 10, 8);
  gWriteLE16(image.data() + 14, kImageRLE);
  gWriteLE32(image.data() + 16, uint32_t(encoded));
  return image;
}
