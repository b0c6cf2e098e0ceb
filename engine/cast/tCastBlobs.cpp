/*
 * Builds sound and sequence blobs in the byte layout that the cast manager reads back, and maps
 * sample rates to their one-byte codes. The short sequence writer turns its sprite list into
 * frames and hands them to the general one.
 */
#include "engine/cast/tCastBlobs.h"

#include <algorithm>
#include <utility>

#include "engine/cast/tCastRecords.h"
#include "engine/cast/tCastStream.h"

uint32_t gSoundRateOfCode(uint8_t code) {
  switch (code) {
    case 0x11: return 11025;
    case 0x22: return 22050;
    case 0x44: return 44100;
    default: return 0;
  }
}

uint8_t gSoundRateCode(uint32_t rate) { return rate == 11025 ? 0x11 : rate == 22050 ? 0x22 : 0x44; }

std::vector<uint8_t> gMakeSoundBlob(uint32_t rate, uint32_t channels, uint32_t bits,
                                    const std::vector<uint8_t>& samplesLE) {
  std::vector<uint8_t> blob(kSoundHeaderSize + samplesLE.size(), 0);
  blob[kSoundChannelsAt] = static_cast<uint8_t>(channels);
  blob[kSoundRateCodeAt] = gSoundRateCode(rate);
  blob[kSoundBitsAt] = static_cast<uint8_t>(bits);
  std::copy(samplesLE.begin(), samplesLE.end(), blob.begin() + kSoundHeaderSize);
  // Swapping starts right after the header, so the pairs line up with the samples: 0x1234 arrives
  // as 34 12 and is stored as 12 34. An odd last byte stays as it is.
  if (bits == 16) {
    for (size_t i = kSoundHeaderSize; i + 1 < blob.size(); i += 2) std::swap(blob[i], blob[i + 1]);
  }
  return blob;
}

std::vector<uint8_t> gMakeSequenceBlob(const std::vector<uint32_t>& localSprites) {
  std::vector<std::vector<tSequenceRecord>> frames;
  for (uint32_t sprite : localSprites) frames.push_back({tSequenceRecord{0, static_cast<uint16_t>(sprite), 0, 0}});
  return gMakeSequenceBlob(frames, 1, 10);
}

std::vector<uint8_t> gMakeSequenceBlob(const std::vector<std::vector<tSequenceRecord>>& frames, uint16_t channels,
                                       uint16_t rate) {
  tCastMemStream out;
  out.mWriteU16(static_cast<uint16_t>(frames.size()));
  out.mWriteU16(channels);
  // The two 0xFFFF words, loop offset and loop frame, mean no loop.
  out.mWriteU16(0xFFFF);
  out.mWriteU16(0xFFFF);
  out.mWriteU16(rate);
  out.mWriteU16(0);
  for (const std::vector<tSequenceRecord>& frame : frames) {
    out.mWriteU8(static_cast<uint8_t>(frame.size()));
    for (const tSequenceRecord& record : frame) {
      // Each element takes 1 + 2 + 2 + 2 + 2 = 9 bytes, so two frames of one element fill 12 + 2 *
      // 10 = 32 bytes before the script record. A negative position keeps its bits: -5 is written
      // as 0xFFFB.
      out.mWriteU8(record.fChannel);
      out.mWriteU16(1);
      out.mWriteU16(record.fSprite);
      out.mWriteU16(static_cast<uint16_t>(record.fX));
      out.mWriteU16(static_cast<uint16_t>(record.fY));
    }
  }
  tScriptData().mWrite(out);
  return out.mTakeBytes();
}
