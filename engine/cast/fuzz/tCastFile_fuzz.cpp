// Cast files (".j8" loaded alone) as a damaged or altered data folder may hold them. Properties:
// loading throws nothing but the cast's engine error and keeps nothing when it fails; those of
// tCastFuzz.h for what it loads.
#include "engine/cast/fuzz/tCastFuzz.h"
#include "testsupport/tCastFixtures.h"
#include "testsupport/tImageFixtures.h"
#include "testsupport/tJpegFixture.h"

using namespace sound_test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tCastMgr manager;
  gFuzzServeCast(manager, {}, std::vector<uint8_t>(data, data + size));
  if (gFuzzLoadCast(manager, "fuzz.j8")) gFuzzTakeAssets(manager, size);
  return 0;
}

// A cast of every kind of blob the manager reads: raw and run-length sprites, a masked JPEG
// sprite, a sequence of plain and state sprites, a sound, a palette, a data item.
std::vector<uint8_t> gSeedCast() {
  tTestCast cast;
  const uint32_t raw = cast.mAddSprite("raw", 3, 2);
  cast.mAddBlob(1, "rle", gMakeImage8(gDiscPixels(6, 5, 30), 6, 5, kImageRLE, 2, 2));
  cast.mAddBlob(1, "state", gMakeImage8(gDiscPixels(4, 4, 50), 4, 4, kImageRawTransparent));
  cast.mAddBlob(1, "jpeg", gJpegSpriteBlob(4, 2, {0x80 | 2, 0x00}, gWriteJpeg(4, 2, 1, std::vector<uint8_t>(8, 90))));
  cast.mAddSequence(
      "seq", gMakeSequence(2, 0, 0, 10, 0, {{{0, 1, uint16_t(raw), 1, 1}}, {{1, 2, 3, 0, 0}, {0, 1, 2, -3, 4}}, {}}));
  cast.mAddSound("beep", gSamples16(12));
  cast.mAddPalette("palette");
  cast.mAddBlob(22, "empty sequence", {});
  return cast.mBytes();
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back(gSeedCast());
  tTestCast small;
  small.mAddSprite("one", 1, 1);
  aSeeds.push_back(small.mBytes());
  aSeeds.push_back({'M', 'D', 'M', '!', 0, 0, 0, 0, 8, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}
