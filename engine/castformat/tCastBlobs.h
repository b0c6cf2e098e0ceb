// The layouts of the cast's sound and sequence blobs, with their writers; the cast manager and the
// sequence scenes read them.
//
// Sound (kAssetSound): an 84-byte header, then the samples to the blob's end, 16-bit samples high
// byte first. Of the header the engine reads the channel count (byte 21: 1 or 2), the rate code
// (byte 23: 0x11, 0x22 or 0x44 for 11025, 22050 and 44100 Hz) and the sample width in bits
// (byte 63: 8 or 16); the rest is zero.
// Sequence (kAssetSequence): a 12-byte header of six u16 (frame count, channel count, loop offset,
// loop frame, frames a second, sound), then the frames, each a byte n and n 9-byte elements (a
// byte channel, u16 kind, u16 local asset id, i16 x, i16 y), then a u32 data word, two strings,
// the u32 id of an object to start at the end (0 none), the u32 group flags and the sequence's
// script record. The loop offset counts bytes from the first frame; -1 (and loop frame -1): none.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/castformat/tCastRecords.h"
#include "engine/foundation/tString.h"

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
struct tSequenceElement {
  uint8_t fChannel = 0;
  uint16_t fKind = 1;  // 0 empty, 1 sprite, 2 state-sprite button, else an object made from the asset
  uint16_t fLocalId = 0;
  int16_t fX = 0;
  int16_t fY = 0;
};
struct tSequenceSpec {
  uint16_t fChannels = 1;
  int32_t fLoopFrame = -1;  // -1: no loop
  uint16_t fRate = 10;
  uint16_t fSound = 0;  // the local id of the sound that plays with it, 0 none
  std::vector<std::vector<tSequenceElement>> fFrames;
  uint32_t fDataWord = 0;
  tString fNames[2];
  uint32_t fNextObject = 0;
  uint32_t fFlags = 0;
  tScriptData fScript;
};
// The blob of the spec; the loop offset is that of the loop frame's first byte.
std::vector<uint8_t> gMakeSequenceSceneBlob(const tSequenceSpec& spec);
// A sequence blob of one kind-1 element a frame, naming local sprite ids, no loop, 10 frames a
// second, and an empty script record.
std::vector<uint8_t> gMakeSequenceBlob(const std::vector<uint32_t>& localSprites);
