// Sound file headers: where the samples of a WAV or AIFF file are and what form they have (the
// cast builder reads WAV files through them, the sound streams both kinds).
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

#include <cstddef>
#include <cstdint>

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
