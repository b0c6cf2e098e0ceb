// BMP files as a user's tile set or background may bring them. Properties: those of
// tPictureFuzz.h (refusals keep nothing; a loaded picture is 8-bit on a palette covering every
// pixel, holds every row and copies inside its buffer; its load count returns to 0).
#include "engine/castformat/fuzz/tPictureFuzz.h"
#include "testsupport/tPictureFixtures.h"

using namespace picture_test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFuzzPicture("fuzz.bmp", data, size);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const auto spec = [](uint32_t bits, int32_t width, int32_t height, std::vector<uint8_t> palette = {}) {
    tBmpSpec s;
    s.fBits = bits;
    s.fWidth = width;
    s.fHeight = height;
    s.fPaletteRgb = std::move(palette);
    for (int32_t i = 0; i < ((int32_t(bits) * width + 7) / 8) * (height < 0 ? -height : height); ++i) {
      s.fRows.push_back(uint8_t(i * 37 + 11));
    }
    return s;
  };
  std::vector<uint8_t> grey;
  for (int i = 0; i < 256; ++i) grey.insert(grey.end(), {uint8_t(i), uint8_t(i), uint8_t(255 - i)});
  aSeeds.push_back(gMakeBmp(spec(1, 9, 3, {0, 0, 0, 255, 255, 255})));
  aSeeds.push_back(gMakeBmp(spec(4, 5, 2, std::vector<uint8_t>(grey.begin(), grey.begin() + 48))));
  aSeeds.push_back(gMakeBmp(spec(8, 7, -3, grey)));
  aSeeds.push_back(gMakeBmp(spec(16, 3, 2)));
  aSeeds.push_back(gMakeBmp(spec(24, 3, 3)));
  aSeeds.push_back(gMakeBmp(spec(32, 2, 2)));
  tBmpSpec fields = spec(32, 2, 2);
  fields.fCompression = 3;
  fields.fMasks = {0x000000FF, 0x0000FF00, 0x00FF0000};
  aSeeds.push_back(gMakeBmp(fields));
  fields.fHeaderSize = 124;
  aSeeds.push_back(gMakeBmp(fields));
  tBmpSpec sixteen = spec(16, 3, 1);
  sixteen.fCompression = 3;
  sixteen.fMasks = {0xF800, 0x07E0, 0x001F};
  aSeeds.push_back(gMakeBmp(sixteen));
  tBmpSpec game = spec(8, 4, 2, std::vector<uint8_t>(grey.begin(), grey.begin() + 300));
  game.fColorsUsed = 100;
  game.fZeroPixelOffset = true;
  aSeeds.push_back(gMakeBmp(game));
  // A core (12-byte) header with its 3-byte palette entries.
  std::vector<uint8_t> core{'B', 'M'};
  for (uint32_t v : {0u, 0u}) gAppendLE32(core, v);
  gAppendLE32(core, 14 + 12 + 6);
  gAppendLE32(core, 12);
  for (uint32_t v : {2u, 1u, 1u, 1u}) gAppendLE16(core, v);
  core.insert(core.end(), {0, 0, 0, 255, 255, 255, 0x40, 0, 0, 0});
  core.resize(14 + 40, 0);
  aSeeds.push_back(core);
  aSeeds.push_back({'B', 'M'});
}
