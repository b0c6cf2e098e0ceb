/*
 * Builds sound and sequence blobs in memory. A sound is a zeroed header with three bytes filled
 * in, followed by its samples. A sequence has its frames laid out in a separate buffer first,
 * because the header written ahead of them holds the loop offset, which is known only once the
 * frames before the loop frame have been sized.
 */
#include "engine/castformat/tCastBlobs.h"

#include <algorithm>
#include <utility>

#include "engine/castformat/tCastRecords.h"
#include "engine/castformat/tCastStream.h"
#include "engine/core/tByteOrder.h"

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
  if (bits == 16) {
    // Starts past the header, so only samples are swapped: bytes 34 12 become 12 34. An odd last
    // byte stays as it is.
    for (size_t i = kSoundHeaderSize; i + 1 < blob.size(); i += 2) std::swap(blob[i], blob[i + 1]);
  }
  return blob;
}

std::vector<uint8_t> gMakeSequenceSceneBlob(const tSequenceSpec& spec) {
  std::vector<uint8_t> frames;
  uint32_t loopOffset = 0xFFFF;
  for (size_t f = 0; f < spec.fFrames.size(); ++f) {
    // Taken before the frame's count byte is appended: if frame 0 has one element, frame 1 starts
    // at 1 + 9 = 10.
    if (int32_t(f) == spec.fLoopFrame) loopOffset = uint32_t(frames.size());
    frames.push_back(uint8_t(spec.fFrames[f].size()));
    for (const tSequenceElement& element : spec.fFrames[f]) {
      frames.push_back(element.fChannel);
      gAppendLE16(frames, element.fKind);
      gAppendLE16(frames, element.fLocalId);
      gAppendLE16(frames, uint16_t(element.fX));
      gAppendLE16(frames, uint16_t(element.fY));
    }
  }
  // A loop frame that matches no frame, such as -1 or 3 among three frames, leaves the offset at
  // 0xFFFF, and the loop frame is then written as 0xFFFF too.
  const bool loops = loopOffset != 0xFFFF;
  tCastMemStream out;
  out.mWriteU16(uint16_t(spec.fFrames.size()));
  out.mWriteU16(spec.fChannels);
  out.mWriteU16(uint16_t(loopOffset));
  out.mWriteU16(loops ? uint16_t(spec.fLoopFrame) : uint16_t(0xFFFF));
  out.mWriteU16(spec.fRate);
  out.mWriteU16(spec.fSound);
  if (!frames.empty()) out.mWriteBytes(frames.data(), uint32_t(frames.size()));
  out.mWriteU32(spec.fDataWord);
  out.mWriteString(spec.fNames[0]);
  out.mWriteString(spec.fNames[1]);
  out.mWriteU32(spec.fNextObject);
  out.mWriteU32(spec.fFlags);
  spec.fScript.mWrite(out);
  return out.mTakeBytes();
}

// Each sprite becomes a frame of its own on channel 0 at position 0, 0; everything else keeps the
// spec's defaults.
std::vector<uint8_t> gMakeSequenceBlob(const std::vector<uint32_t>& localSprites) {
  tSequenceSpec spec;
  for (uint32_t sprite : localSprites) spec.fFrames.push_back({tSequenceElement{0, 1, uint16_t(sprite), 0, 0}});
  return gMakeSequenceSceneBlob(spec);
}
