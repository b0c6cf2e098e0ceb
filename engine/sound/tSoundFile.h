// Sound file headers: where the samples of a WAV or AIFF file are and what form they have, and
// the conversions a stream applies so the mixer can take them (AIFF byte order and sign, rate).
//
// The parsers work on the bytes of the file's start (chunks of odd size followed by their pad
// byte) and refuse what they cannot place: a WAV without "fmt " or "data" chunk, an AIFF without
// "COMM" or "SSND" chunk, an unsupported sample layout or a rate outside 2 to 65535 Hz. Only
// plain samples play: WAV format tag PCM (or extensible PCM), AIFF, and AIFC "NONE" or "twos";
// every other format, and more than two channels or sample sizes other than 8 and 16 bits in a
// WAV, is refused as "tJ8Error_J8STREAM_AiffFormat" ("a format the game cannot play") with a
// debug line naming it. AIFF samples start at the SSND offset. The error is the string tag of
// the failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tSoundInfo {
  int32_t fFormat = 0;  // 1 to 4: mono 8, stereo 8, mono 16, stereo 16
  int32_t fRate = 0;
  uint32_t fDataStart = 0;  // file offset of the first sample
  uint32_t fDataSize = 0;   // bytes of samples
  bool fAiff = false;
};

bool gParseWavHeader(const uint8_t* bytes, size_t size, tSoundInfo& info, const char*& errorTag);
bool gParseAiffHeader(const uint8_t* bytes, size_t size, tSoundInfo& info, const char*& errorTag);

// The rate of an 80-bit extended number (exponent and top 16 bits of the mantissa); 0 when the
// number does not give a rate from 2 to 65535 Hz.
int32_t gAiffRate(uint16_t exponent, uint16_t mantissaTop);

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
