// Version-2 PICT files as a user's tile set may bring them. Properties: those of tPictureFuzz.h
// (refusals keep nothing; a loaded picture is 8-bit on a palette covering every pixel or direct
// 16-bit, holds every row and copies inside its buffer; its load count returns to 0).
#include "engine/castformat/fuzz/tPictureFuzz.h"
#include "testsupport/tPictureFixtures.h"

using namespace picture_test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFuzzPicture("fuzz.pict", data, size);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const std::vector<uint8_t> palette{10, 20, 30, 40, 50, 60, 70, 80, 90};
  aSeeds.push_back(gMakePict(0x0098, 8, 5, 2, 5, palette, {5, 0x01, 0, 1, 0xFE, 2, 3, 0x80, 0xFC, 1}));
  aSeeds.push_back(gMakePict(0x0098, 8, 20, 152, 20, palette, gPackedRows(20, 152, 2)));
  aSeeds.push_back(gMakePict(0x009A, 16, 2, 1, 4, {}, {5, 0x01, 0x12, 0x34, 0xFF, 0x7C}));
  // Opcodes with arguments before the pixel map: a font, a comment, text, a pen pattern, reserved.
  aSeeds.push_back(gMakePict(
      0x0098, 8, 4, 2, 4, palette, gPackedRows(4, 2, 1),
      {0x00, 0x03, 0x00, 0x98, 0x00, 0xA1, 0x00, 0x64, 0x00, 0x02, 0x00, 0x9A, 0x00, 0x29, 0x05, 0x03, 'H', 'i',
       '!',  0x00, 0x00, 0x13, 0x00, 0x02, 0,    1,    2,    3,    4,    5,    6,    7,    0,    1,    2,   3,
       4,    5,    0x02, 0x00, 0,    0,    0,    0,    0x81, 0x00, 0,    0,    0,    2,    0,    0}));
  // A full pixel pattern: its pixel map, colour table and two packed rows.
  std::vector<uint8_t> pattern{0x00, 0x12, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
  for (uint16_t v : {0x8008, 0, 0, 2, 8}) gAppendBE16(pattern, v);
  pattern.insert(pattern.end(), 36, 0);
  pattern.insert(pattern.end(), {0, 0, 0, 0, 0, 0, 0, 1});
  pattern.insert(pattern.end(), 16, 0x33);
  pattern.insert(pattern.end(), {2, 0xF9, 1, 2, 0xF9, 0});
  aSeeds.push_back(gMakePict(0x0098, 8, 4, 2, 4, palette, gPackedRows(4, 2, 1), pattern));
  aSeeds.push_back(std::vector<uint8_t>(540, 0));
}
