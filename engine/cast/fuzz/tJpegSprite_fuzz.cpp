// The cast's masked JPEG sprites (encoding 4) as a damaged cast file may carry them. Properties:
// converting never throws; what it gives is an 8-bit run-length image of the blob header's size
// that passes the image check and draws inside its buffers.
#include <cstring>

#include "engine/castformat/tGamePalette.h"
#include "engine/cast/tJpegSprite.h"
#include "engine/gfx/fuzz/tImageFuzz.h"
#include "testsupport/tJpegFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tPalette& palette = gGameCubePalette();
  const std::vector<uint8_t> blob(data, data + size);
  const std::vector<uint8_t> image = gConvertJpegSprite(blob.data(), uint32_t(blob.size()), palette.data());
  if (image.empty()) return 0;
  tImageHeader header, given;
  J8_FUZZ_CHECK(image.size() >= kImageHeaderSize && blob.size() >= kImageHeaderSize);
  std::memcpy(&header, image.data(), kImageHeaderSize);
  std::memcpy(&given, blob.data(), kImageHeaderSize);
  J8_FUZZ_CHECK(header.fDepth == 8 && header.fEncoding == kImageRLE);
  J8_FUZZ_CHECK(header.fWidth == given.fWidth && header.fHeight == given.fHeight && header.fHotX == given.fHotX);
  gFuzzDrawImage(image.data(), image.size());
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  std::vector<uint8_t> rgb(10 * 6 * 3, 0);
  for (size_t i = 2; i < rgb.size(); i += 3) rgb[i] = 0xFF;
  const std::vector<uint8_t> jpeg = gWriteJpeg(10, 6, 3, rgb);
  aSeeds.push_back(gJpegSpriteBlob(12, 6, {2, 0xF0, 0x00, 0x80 | 10, 0x00}, jpeg));
  aSeeds.push_back(gJpegSpriteBlob(8, 4, {0x80 | 4, 0x00}, jpeg));
  aSeeds.push_back(gJpegSpriteBlob(3, 2, {2, 0xA0, 0x40}, gWriteJpeg(3, 2, 1, {0, 50, 100, 150, 200, 250})));
}
