// The layouts of the cast's sound and sequence blobs, with their writers; the cast manager and the
// sequence scenes read them.
//
// Sound (kAssetSound): an 84-byte header, then the samples to the blob's end, 16-bit samples high
// byte first. Of the header the engine reads the channel count (byte 21: 1 or 2), the rate code
// (byte 23: 0x11, 0x22 or 0x44 for 11025, 22050 and 44100 Hz) and the sample width in bits
// (byte 63: 8 or 16); the rest is zero.
// Sequence (kAssetSequence): a 12-byte header of six u16 (frame count, channel count, loop offset,
// loop frame, frames a second, sound), then the frames, each a byte n and n 9-byte elements (a
// byte, u16 kind, u16 local sprite id, two u16 words), then the sequence's script record.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kSoundHeaderSize = 84;
constexpr uint32_t kSoundChannelsAt = 21;
constexpr uint32_t kSoundRateCodeAt = 23;
constexpr uint32_t kSoundBitsAt = 63;
constexpr uint32_t kSequenceHeaderSize = 12;
constexpr uint32_t kSequenceElementSize = 9;

// The rate of a rate code, 0 for a code that names none; the code of a rate (0x44 for any other).
uint32_t gSoundRateOfCode(uint8_t code);
uint8_t gSoundRateCode(uint32_t rate);

// A sound blob of little-endian samples (swapped to the stored order when 16 bits wide).
std::vector<uint8_t> gMakeSoundBlob(uint32_t rate, uint32_t channels, uint32_t bits,
                                    const std::vector<uint8_t>& samplesLE);
// A sequence blob of one kind-1 element a frame, naming local sprite ids, no loop, 10 frames a
// second, and an empty script record.
std::vector<uint8_t> gMakeSequenceBlob(const std::vector<uint32_t>& localSprites);
// One record of a sequence frame: a sprite (local id) on a channel at (x, y) from the sequence.
struct tSequenceRecord {
  uint8_t fChannel = 0;
  uint16_t fSprite = 0;
  int16_t fX = 0;
  int16_t fY = 0;
};
// Frames of any number of records (a channel keeps its content until a record changes it), no
// loop, at `rate` frames a second.
std::vector<uint8_t> gMakeSequenceBlob(const std::vector<std::vector<tSequenceRecord>>& frames, uint16_t channels,
                                       uint16_t rate);
