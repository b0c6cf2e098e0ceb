// WAV files as the data folders or a user may hold them. Properties: those of tSoundFuzz.h.
#include "engine/sound/fuzz/tSoundFuzz.h"
#include "testsupport/tCastFixtures.h"

using namespace sound_test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFuzzSoundFile(data, size, false);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back(gMakeWav(1, 16, 22050, gSamples16(40)));
  aSeeds.push_back(gMakeWav(2, 8, 11025, std::vector<uint8_t>(33, 0x90)));
  // An odd-sized chunk and its pad byte before the samples.
  aSeeds.push_back(gMakeWav(2, 16, 44100, gSamples16(24), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0}));
  // Extensible PCM, stereo.
  std::vector<uint8_t> fmt{'f',  'm',  't', ' ', 40, 0, 0,    0, 0xFE, 0xFF, 2,  0,    0x22, 0x56, 0,    0,
                           0x88, 0x58, 1,   0,   4,  0, 16,   0, 22,   0,    16, 0,    3,    0,    0,    0,
                           1,    0,    0,   0,   0,  0, 0x10, 0, 0x80, 0,    0,  0xAA, 0,    0x38, 0x9B, 0x71};
  std::vector<uint8_t> extensible{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  extensible.insert(extensible.end(), fmt.begin(), fmt.end());
  extensible.insert(extensible.end(), {'d', 'a', 't', 'a', 8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  aSeeds.push_back(extensible);
  std::vector<uint8_t> mulaw = gMakeWav(1, 8, 8000, std::vector<uint8_t>(16, 0x7F));
  mulaw[20] = 7;
  aSeeds.push_back(mulaw);
  aSeeds.push_back(gMakeWav(4, 16, 22050, gSamples16(16)));
}
