// The properties the sound-file fuzz targets (WAV and AIFF) assert: parsing never throws; a
// refused header names its error tag and changes nothing; an accepted one gives a mixer format,
// a playable rate and a data window inside the file once cut as the stream cuts it; and the
// samples a stream would hand its channel are whole frames of the length resampling promises.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sound/tSoundFile.h"
#include "fuzz/tFuzzSupport.h"

inline void gFuzzSoundFile(const uint8_t* data, size_t size, bool aiff) {
  const std::vector<uint8_t> file(data, data + size);
  tSoundInfo info;
  info.fFormat = -1;
  const char* error = nullptr;
  const bool parsed = aiff ? gParseAiffHeader(file.data(), file.size(), info, error)
                           : gParseWavHeader(file.data(), file.size(), info, error);
  if (!parsed) {
    J8_FUZZ_CHECK(error != nullptr && info.fFormat == -1);
    J8_FUZZ_CHECK(std::strcmp(error, "tJ8Error_J8STREAM_InternalLoad") == 0 ||
                  std::strcmp(error, "tJ8Error_J8STREAM_AiffFormat") == 0 ||
                  std::strcmp(error, "tJ8Error_J8STREAM_AiffProcessing") == 0);
    return;
  }
  J8_FUZZ_CHECK(error == nullptr && info.fAiff == aiff);
  J8_FUZZ_CHECK(info.fFormat >= 1 && info.fFormat <= 4);
  J8_FUZZ_CHECK(info.fRate >= (aiff ? 2 : 1) && info.fRate <= (aiff ? 65535 : 192000));
  J8_FUZZ_CHECK(info.fDataSize > 0 || !aiff);
  const uint32_t available = gAvailableSoundData(info.fDataStart, info.fDataSize, file.size());
  J8_FUZZ_CHECK(available <= info.fDataSize);
  if (available > 0) J8_FUZZ_CHECK(uint64_t(info.fDataStart) + available <= file.size());
  const size_t frameBytes = info.fFormat == 1 ? 1 : info.fFormat == 4 ? 4 : 2;
  for (int32_t mixerRate : {22050, 44100}) {
    std::vector<uint8_t> samples(file.begin() + (available > 0 ? info.fDataStart : 0),
                                 file.begin() + (available > 0 ? info.fDataStart + available : 0));
    const size_t frames = samples.size() / frameBytes;
    int32_t playRate = 0;
    const eSampleSource source = aiff ? eSampleSource::kAiffFile : eSampleSource::kWavFile;
    if (!gPrepareSamples(samples, info.fFormat, source, info.fRate, mixerRate, playRate)) {
      J8_FUZZ_CHECK(int64_t(info.fRate) * 16 < mixerRate);
      continue;
    }
    J8_FUZZ_CHECK(samples.size() % frameBytes == 0);
    if (info.fRate == mixerRate || frames == 0) {
      J8_FUZZ_CHECK(samples.size() == frames * frameBytes);
    } else {
      J8_FUZZ_CHECK(playRate == mixerRate);
      const uint64_t expected =
          (uint64_t(frames) * uint64_t(mixerRate) + uint64_t(info.fRate) - 1) / uint64_t(info.fRate);
      J8_FUZZ_CHECK(samples.size() == expected * frameBytes);
    }
  }
}
