// JPEG streams as a help page's pictures may bring them. Properties: decoding never throws or
// hangs; what it gives is an 8-bit raw engine image of the stream's size that passes the image
// check and draws inside its buffers.
#include <cstring>

#include "engine/castformat/tGamePalette.h"
#include "engine/cast/tJpegGlue.h"
#include "engine/gfx/fuzz/tImageFuzz.h"
#include "testsupport/tJpegFixture.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tPalette& palette = gGameCubePalette();
  const std::vector<uint8_t> stream(data, data + size);
  const std::vector<uint8_t> image = gDecodeJPEGToImage(stream.data(), uint32_t(stream.size()), palette.data());
  if (image.empty()) return 0;
  tImageHeader header;
  J8_FUZZ_CHECK(image.size() >= kImageHeaderSize);
  std::memcpy(&header, image.data(), kImageHeaderSize);
  J8_FUZZ_CHECK(header.fDepth == 8 && header.fEncoding == kImageRaw);
  J8_FUZZ_CHECK(header.fWidth > 0 && header.fHeight > 0);
  J8_FUZZ_CHECK(image.size() == kImageHeaderSize + size_t(header.fWidth) * size_t(header.fHeight) + 1);
  gFuzzDrawImage(image.data(), image.size());
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 12 * 9; ++i) rgb.insert(rgb.end(), {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3)});
  aSeeds.push_back(gWriteJpeg(12, 9, 3, rgb));
  aSeeds.push_back(gWriteJpeg(17, 3, 1, std::vector<uint8_t>(17 * 3, 0x80)));
  std::vector<uint8_t> cut = gWriteJpeg(16, 16, 3, std::vector<uint8_t>(16 * 16 * 3, 0x40));
  cut.resize(cut.size() / 2);
  aSeeds.push_back(cut);
}
