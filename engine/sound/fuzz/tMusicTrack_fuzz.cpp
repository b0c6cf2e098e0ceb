// Music tracks as a player may drop them into the data tree's "Music" folder, decoded through the
// SDL decoder. Properties: a refused track leaves nothing decoded; a decoded one has one or two
// channels, a rate, and whole frames of samples.
#include "fuzz/tFuzzSupport.h"
#include "platform/sdl/tSdlMusicDecoder.h"
#include "testsupport/tCastFixtures.h"

using namespace sound_test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tMusicPCM pcm;
  if (!gSdlMusicDecoder().mDecodeBytes(data, size, pcm)) {
    J8_FUZZ_CHECK(pcm.fSamples.empty() && pcm.fChannels == 0 && pcm.fRate == 0);
    return 0;
  }
  J8_FUZZ_CHECK(pcm.fChannels == 1 || pcm.fChannels == 2);
  J8_FUZZ_CHECK(pcm.fRate > 0);
  J8_FUZZ_CHECK(pcm.fSamples.size() % size_t(pcm.fChannels) == 0);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back(gMakeWav(1, 16, 22050, gSamples16(40)));
  aSeeds.push_back(gMakeWav(2, 16, 44100, gSamples16(41)));  // half a frame at the end
  aSeeds.push_back(gMakeWav(2, 8, 11025, std::vector<uint8_t>(33, 0x90)));
  aSeeds.push_back(gMakeWav(4, 16, 22050, gSamples16(16)));
  aSeeds.push_back(gMakeWav(1, 16, 22050, gSamples16(8), {}, false));
  aSeeds.push_back(gBytesOf("RIFF\x04\x00\x00\x00WAVE"));
}
