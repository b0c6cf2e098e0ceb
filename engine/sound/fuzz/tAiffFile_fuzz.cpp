// AIFF and AIFC files as the data folders or a user may hold them. Properties: those of
// tSoundFuzz.h.
#include "engine/sound/fuzz/tSoundFuzz.h"
#include "testsupport/tCastFixtures.h"

using namespace sound_test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFuzzSoundFile(data, size, true);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back(gMakeAiff(1, 16, 0x400D, 0xAC44, {0x12, 0x34, 0xFF, 0xFE}));
  aSeeds.push_back(gMakeAiff(2, 8, 0x400C, 0xAC44, {0x00, 0x7F, 0x80, 0x01, 0x02}));
  aSeeds.push_back(gMakeAiff(1, 16, 0x400E, 0xAC44, {1, 2, 3, 4, 5, 6}, "AIFC", "NONE", 6));
  aSeeds.push_back(gMakeAiff(2, 16, 0x400D, 0xAC44, {1, 2, 3, 4}, "AIFC", "twos"));
  aSeeds.push_back(gMakeAiff(1, 16, 0x400D, 0xAC44, {1, 2, 3, 4}, "AIFC", "ima4"));
  aSeeds.push_back(gMakeAiff(1, 16, 0x400D, 0xAC44, {1, 2, 3, 4}, "AIFF", "NONE", 3));
}
