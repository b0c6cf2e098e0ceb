// Sound files: the conversions a stream applies so the mixer can take the samples of a WAV or
// AIFF file (AIFF byte order and sign, rate); the headers are read by
// engine/castformat/tSoundHeaders.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/castformat/tSoundHeaders.h"

// AIFF samples in place: 8-bit signed to unsigned, 16-bit big-endian to little-endian.
void gConvertAiffSamples(uint8_t* data, size_t size, int32_t format);
// 16-bit big-endian cast samples to little-endian, in place.
void gSwap16Samples(uint8_t* data, size_t size);

// Where a sound's samples come from: their byte order and sign.
enum class eSampleSource : uint8_t { kWavFile, kAiffFile, kCast };

// The bytes of a sound's data that a file of `fileSize` bytes holds: a size field larger than
// the file is cut to what is there.
uint32_t gAvailableSoundData(uint32_t dataStart, uint32_t dataSize, uint64_t fileSize);

// What a stream hands its channel for `samples` read from a sound's data: AIFF samples converted,
// 16-bit cast samples (big-endian) swapped, cut to whole frames, then resampled from `rate` to
// `mixerRate` when both are known and differ; `playRate` is the rate of the result. False,
// with the samples converted but not resampled, when `rate` lies so far below the mixer's that
// the copy would be many times the file.
bool gPrepareSamples(std::vector<uint8_t>& samples, int32_t format, eSampleSource source, int32_t rate,
                     int32_t mixerRate, int32_t& playRate);

// Samples at `fromRate` to `toRate` by linear interpolation (the same bytes when equal).
std::vector<uint8_t> gResamplePCM(const uint8_t* data, size_t size, int32_t format, int32_t fromRate, int32_t toRate);
