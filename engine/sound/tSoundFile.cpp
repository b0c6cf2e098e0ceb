/*
 * Turns the raw bytes of a sound into what a mixer channel can play. gPrepareSamples fixes byte
 * order and sign for the source, drops a partial last frame, then resamples if both rates are
 * known and differ. The resampler reads little-endian 16-bit and unsigned 8-bit samples, so
 * conversion has to come first. Formats 1 and 2 are 8-bit mono and stereo, 3 and 4 the 16-bit
 * pair.
 */
#include "engine/sound/tSoundFile.h"

#include <algorithm>
#include <cstring>

#include "engine/core/tByteOrder.h"

namespace {

int32_t gFrameBytes(int32_t format) { return format == 1 ? 1 : format == 4 ? 4 : 2; }

}  // namespace

void gConvertAiffSamples(uint8_t* data, size_t size, int32_t format) {
  if (format == 1 || format == 2) {
    // Flipping the top bit moves signed silence 0x00 to unsigned 0x80, and -128 (0x80) to 0x00.
    for (size_t i = 0; i < size; ++i) data[i] ^= 0x80;
  } else {
    gSwap16Samples(data, size);
  }
}

void gSwap16Samples(uint8_t* data, size_t size) {
  // An odd last byte has no partner and stays as it is.
  for (size_t i = 0; i + 1 < size; i += 2) std::swap(data[i], data[i + 1]);
}

uint32_t gAvailableSoundData(uint32_t dataStart, uint32_t dataSize, uint64_t fileSize) {
  // A start past the end gives 0 instead of wrapping round; start 44 and size 1000 in a 544-byte
  // file give 500.
  const uint64_t available = dataStart < fileSize ? fileSize - dataStart : 0;
  return static_cast<uint32_t>(std::min<uint64_t>(dataSize, available));
}

bool gPrepareSamples(std::vector<uint8_t>& samples, int32_t format, eSampleSource source, int32_t rate,
                     int32_t mixerRate, int32_t& playRate) {
  // Legitimate rates (8000 Hz and up) stay well inside this factor of any mixer rate.
  constexpr int64_t kMaxUpsampling = 16;
  const bool wide = format == 3 || format == 4;
  if (source == eSampleSource::kAiffFile)
    gConvertAiffSamples(samples.data(), samples.size(), format);
  else if (source == eSampleSource::kCast && wide)
    gSwap16Samples(samples.data(), samples.size());
  // The channel takes whole frames only.
  samples.resize(samples.size() - samples.size() % size_t(gFrameBytes(format)));
  // Set ahead of the early returns, so the caller gets the source rate whenever nothing is
  // resampled.
  playRate = rate;
  if (mixerRate <= 0 || rate <= 0 || mixerRate == rate) return true;
  // A header's rate far below the mixer's would make the resampled copy many times the file.
  if (int64_t(rate) * kMaxUpsampling < int64_t(mixerRate)) return false;
  samples = gResamplePCM(samples.data(), samples.size(), format, rate, mixerRate);
  playRate = mixerRate;
  return true;
}

std::vector<uint8_t> gResamplePCM(const uint8_t* data, size_t size, int32_t format, int32_t fromRate, int32_t toRate) {
  if (fromRate == toRate || fromRate <= 0 || toRate <= 0) return std::vector<uint8_t>(data, data + size);
  const int32_t frameBytes = gFrameBytes(format);
  const int32_t channels = (format == 2 || format == 4) ? 2 : 1;
  const bool wide = format >= 3;
  const size_t inFrames = size / frameBytes;
  if (inFrames == 0) return {};
  // Rounded up: 3 frames from 22050 to 11025 give 2, and the last position still falls inside the
  // input.
  const size_t outFrames = static_cast<size_t>((uint64_t(inFrames) * toRate + fromRate - 1) / fromRate);
  std::vector<uint8_t> out(outFrames * frameBytes);
  auto sample = [&](size_t frame, int32_t channel) -> int32_t {
    const uint8_t* p = data + frame * frameBytes + channel * (wide ? 2 : 1);
    return wide ? static_cast<int16_t>(gReadLE16(p)) : int32_t(p[0]);
  };
  for (size_t f = 0; f < outFrames; ++f) {
    const uint64_t position = uint64_t(f) * fromRate;  // in units of 1/toRate input frames
    const size_t i = static_cast<size_t>(position / toRate);
    const int64_t frac = static_cast<int64_t>(position % toRate);
    // The last input frame is paired with itself, so the tail holds its value instead of reading
    // past the data.
    const size_t j = i + 1 < inFrames ? i + 1 : i;
    for (int32_t c = 0; c < channels; ++c) {
      const int64_t a = sample(i, c), b = sample(j, c);
      // From 11025 to 22050, output frame 1 lies halfway between a = 100 and b = 200 and becomes
      // 150.
      const int32_t v = static_cast<int32_t>(a + (b - a) * frac / toRate);
      uint8_t* q = out.data() + f * frameBytes + c * (wide ? 2 : 1);
      if (wide) {
        gWriteLE16(q, uint32_t(v));
      } else {
        q[0] = static_cast<uint8_t>(v);
      }
    }
  }
  return out;
}
