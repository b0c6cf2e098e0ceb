// Engine images (raw and run-length) as a damaged cast file may carry them. Properties: an image
// the structural check passes draws and hit-tests inside its buffers (tImageFuzz.h); the check
// itself never reads past the block it is given.
#include "engine/gfx/fuzz/tImageFuzz.h"
#include "testsupport/tImageFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> block(data, data + size);
  const char* reason = nullptr;
  if (!gCheckImage(block.data(), block.size(), &reason)) {
    J8_FUZZ_CHECK(reason != nullptr);
    return 0;
  }
  gFuzzDrawImage(block.data(), block.size());
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const std::vector<uint8_t> disc = gDiscPixels(9, 7, 40);
  aSeeds.push_back(gMakeImage8(disc, 9, 7, kImageRaw));
  aSeeds.push_back(gMakeImage8(disc, 9, 7, kImageRawTransparent, 4, 3));
  aSeeds.push_back(gMakeImage8(disc, 9, 7, kImageRLE, -2, 5));
  std::vector<uint8_t> wide(150, 7);
  wide[70] = 0;
  aSeeds.push_back(gMakeImage8(wide, 75, 2, kImageRLE));
  // 16-bit run-length: a literal, a repeat and a transparent run.
  const std::vector<uint16_t> pixels16{1, 2, 3, 3, 3, 0x8000, 0x8000, 9};
  std::vector<uint8_t> codes(gRLE16Capacity(8, 1));
  codes.resize(gEncodeRLE16(codes.data(), codes.size(), pixels16.data(), 8, 1, false, nullptr));
  std::vector<uint8_t> image16 = gMakeImage8({}, 8, 1, kImageRLE);
  image16[10] = 16;
  image16.resize(kImageHeaderSize);
  const uint32_t dataSize = uint32_t(codes.size());
  std::memcpy(&image16[16], &dataSize, 4);
  image16.insert(image16.end(), codes.begin(), codes.end());
  aSeeds.push_back(image16);
  aSeeds.push_back(std::vector<uint8_t>(kImageHeaderSize, 0));
}
