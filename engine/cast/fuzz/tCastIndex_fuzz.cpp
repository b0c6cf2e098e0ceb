// The cast index ("main.jdx") with the cast file it names, as a damaged or altered data folder
// may hold them. The input is a 32-bit little-endian length, that many bytes of index, then the
// cast file every name of the index opens. Properties: loading throws nothing but the cast's
// engine error and keeps nothing when it fails; those of tCastFuzz.h for what it loads.
#include <cstring>

#include "engine/cast/fuzz/tCastFuzz.h"
#include "testsupport/tCastFixtures.h"
#include "testsupport/tImageFixtures.h"

using namespace sound_test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t indexSize = 0;
  if (size >= 4) std::memcpy(&indexSize, data, 4);
  const size_t split = 4 + std::min<size_t>(indexSize, size >= 4 ? size - 4 : 0);
  std::vector<uint8_t> index(data + std::min<size_t>(4, size), data + std::min(split, size));
  std::vector<uint8_t> cast(data + std::min(split, size), data + size);
  const uint64_t castSize = cast.size();
  tCastMgr manager;
  gFuzzServeCast(manager, std::move(index), std::move(cast));
  if (gFuzzLoadCast(manager, "main.jdx")) gFuzzTakeAssets(manager, castSize);
  return 0;
}

namespace {

// An index over `cast`: the cast file's own records, under one directory entry "fuzz".
std::vector<uint8_t> gIndexFor(const std::vector<uint8_t>& cast, uint32_t count) {
  std::vector<uint8_t> index = cast;
  uint32_t directory = 0;
  std::memcpy(&directory, &cast[10], 4);
  const uint32_t newDirectory = uint32_t(index.size());
  gAppendLE32(index, 1);
  gAppendLE32(index, 4);
  index.insert(index.end(), {'f', 'u', 'z', 'z'});
  gAppendLE32(index, directory + 8);
  gAppendLE32(index, 0);
  gAppendLE32(index, count);
  std::memcpy(&index[10], &newDirectory, 4);
  return index;
}

std::vector<uint8_t> gInput(const std::vector<uint8_t>& index, const std::vector<uint8_t>& cast) {
  std::vector<uint8_t> input;
  gAppendLE32(input, uint32_t(index.size()));
  input.insert(input.end(), index.begin(), index.end());
  input.insert(input.end(), cast.begin(), cast.end());
  return input;
}

}  // namespace

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  tTestCast cast;
  const uint32_t raw = cast.mAddSprite("raw", 3, 2);
  cast.mAddBlob(1, "rle", gMakeImage8(gDiscPixels(5, 4, 30), 5, 4, kImageRLE));
  cast.mAddSequence("seq", gMakeSequence(1, 0, 0, 10, 0, {{{0, 1, uint16_t(raw), 0, 0}}, {{0, 1, 2, 2, 2}}}));
  cast.mAddSound("beep", gSamples16(8));
  cast.mAddPalette("palette");
  const std::vector<uint8_t> bytes = cast.mBytes();
  aSeeds.push_back(gInput(gIndexFor(bytes, 5), bytes));
  aSeeds.push_back(gInput(gIndexFor(bytes, 2), bytes));
  aSeeds.push_back(gInput({'M', 'D', 'M', '!', 0, 0, 0, 0, 8, 0, 14, 0, 0, 0, 0, 0, 0, 0}, {}));
}
