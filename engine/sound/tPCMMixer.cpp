/*
 * Mixes the playing channels into one output buffer. mMix clears a 32-bit accumulator, lets each
 * playing channel add its frames through one of sixteen routine numbers, then converts the sums to
 * the device format. Sources are brought to 16-bit scale as they are added, so 8-bit and 16-bit
 * sounds can be summed directly. The mixer owns the channels in a linked list, and mixing itself
 * moves their slot positions on, switches their slots and marks them finished.
 */
#include "engine/sound/tPCMMixer.h"

#include <algorithm>

#include "engine/sound/tPCMMgr.h"
#include "engine/core/tByteOrder.h"

namespace {

int32_t gSourceFrameBytes(int32_t format) {
  switch (format) {
    case kPCMMono8: return 1;
    case kPCMStereo8: return 2;
    case kPCMMono16: return 2;
    default: return 4;
  }
}

int32_t gSample16(const uint8_t* p) { return int16_t(gReadLE16(p)); }

// One mix routine over n frames: `routine` is the source form (0 to 7) plus 8 for stereo output.
void gRunRoutine(int32_t routine, const tPCMChanDW& ch, const uint8_t* src, int32_t* acc, int32_t n) {
  const int32_t* tl = ch.fLeft;
  const int32_t* tr = ch.fRight;
  // Only the 16-bit cases use these two. A multiplier of 128 leaves a sample unchanged: 128 * 1000
  // >> 7 is 1000.
  const int32_t vl = tl[0], vr = tr[0];
  switch (routine) {
    case 0:
      // Centres the unsigned byte and lifts it to 16-bit scale: 0 gives -32768, 128 gives 0 and
      // 255 gives 32512.
      for (int32_t i = 0; i < n; ++i) acc[i] += (src[i] - 128) * 256;
      break;
    case 1:
    case 5:
      // Stereo into mono goes through the tables even at default volume and pan, hence the shared
      // case; the shift averages the two sides.
      for (int32_t i = 0; i < n; ++i) acc[i] += (tr[src[2 * i + 1]] + tl[src[2 * i]]) >> 1;
      break;
    case 2:
      for (int32_t i = 0; i < n; ++i) acc[i] += gSample16(src + 2 * i);
      break;
    case 3:
    case 7:
      // One shift covers both the division by 128 and the averaging: with both multipliers at 128,
      // samples 1000 and 3000 give 512000 >> 8 = 2000.
      for (int32_t i = 0; i < n; ++i) acc[i] += (vr * gSample16(src + 4 * i + 2) + vl * gSample16(src + 4 * i)) >> 8;
      break;
    case 4:
      for (int32_t i = 0; i < n; ++i) acc[i] += tl[src[i]];
      break;
    case 6:
      for (int32_t i = 0; i < n; ++i) acc[i] += (vl * gSample16(src + 2 * i)) >> 7;
      break;
    case 8:
      for (int32_t i = 0; i < n; ++i) {
        const int32_t s = (src[i] - 128) * 256;
        acc[2 * i] += s;
        acc[2 * i + 1] += s;
      }
      break;
    case 9:
      for (int32_t i = 0; i < n; ++i) {
        acc[2 * i] += (src[2 * i] - 128) * 256;
        acc[2 * i + 1] += (src[2 * i + 1] - 128) * 256;
      }
      break;
    case 10:
      for (int32_t i = 0; i < n; ++i) {
        const int32_t s = gSample16(src + 2 * i);
        acc[2 * i] += s;
        acc[2 * i + 1] += s;
      }
      break;
    case 11:
      for (int32_t i = 0; i < n; ++i) {
        acc[2 * i] += gSample16(src + 4 * i);
        acc[2 * i + 1] += gSample16(src + 4 * i + 2);
      }
      break;
    case 12:
      for (int32_t i = 0; i < n; ++i) {
        acc[2 * i] += tl[src[i]];
        acc[2 * i + 1] += tr[src[i]];
      }
      break;
    case 13:
      for (int32_t i = 0; i < n; ++i) {
        acc[2 * i] += tl[src[2 * i]];
        acc[2 * i + 1] += tr[src[2 * i + 1]];
      }
      break;
    case 14:
      for (int32_t i = 0; i < n; ++i) {
        const int32_t s = gSample16(src + 2 * i);
        acc[2 * i] += (vl * s) >> 7;
        acc[2 * i + 1] += (vr * s) >> 7;
      }
      break;
    default:  // 15
      for (int32_t i = 0; i < n; ++i) {
        acc[2 * i] += (vl * gSample16(src + 4 * i)) >> 7;
        acc[2 * i + 1] += (vr * gSample16(src + 4 * i + 2)) >> 7;
      }
      break;
  }
}

}  // namespace

bool tPCMMixer::mInit(int32_t format, int32_t bufferBytes) {
  if (format < kPCMMono8 || format > kPCMStereo16 || bufferBytes <= 0) return false;
  fFormat = format;
  fBufferBytes = bufferBytes;
  const bool stereo = format == kPCMStereo8 || format == kPCMStereo16;
  const int32_t outFrameBytes = (format == kPCMMono8) ? 1 : (format == kPCMStereo16) ? 4 : 2;
  // 2048 bytes make 512 frames and 1024 accumulator entries in 16-bit stereo, but 2048 of each in
  // 8-bit mono.
  fFramesPerBuffer = bufferBytes / outFrameBytes;
  fAccumulator.assign(static_cast<size_t>(fFramesPerBuffer) * (stereo ? 2 : 1), 0);
  fInitialised = true;
  for (tPCMChanDW* ch = fHead; ch != nullptr; ch = ch->fNext) ch->mBuildTables();
  return true;
}

void tPCMMixer::mShutdown() {
  while (fHead != nullptr) mDeleteChannel(fHead);
  fAccumulator.clear();
  fInitialised = false;
}

tPCMChanDW* tPCMMixer::mNewChannel() {
  tPCMChanDW* channel = new tPCMChanDW(this);
  channel->fNext = fHead;
  fHead = channel;
  return channel;
}

void tPCMMixer::mDeleteChannel(tPCMChan* channel) {
  // Only channels of this mixer are touched: one deleted already (say by a shut-down) is not.
  for (tPCMChanDW** link = &fHead; *link != nullptr; link = &(*link)->fNext) {
    if (*link == channel) {
      tPCMChanDW* found = *link;
      found->mStop();
      *link = found->fNext;
      delete found;
      return;
    }
  }
}

void tPCMMixer::mSetMasterVolume(int32_t volume) {
  volume = std::clamp(volume, 0, 127);
  // Compared after clamping, so asking for 200 when the volume is already 127 rebuilds no tables.
  if (volume == fMasterVolume) return;
  fMasterVolume = volume;
  for (tPCMChanDW* ch = fHead; ch != nullptr; ch = ch->fNext) ch->mBuildTables();
}

void tPCMMixer::mStartDevice() {
  if (fOwner != nullptr) fOwner->mStart();
}

void tPCMMixer::mMix(uint8_t* out, int32_t outBytes) {
  if (!fInitialised || fAccumulator.empty() || out == nullptr || outBytes <= 0) return;
  std::fill(fAccumulator.begin(), fAccumulator.end(), 0);
  fActiveCount = 0;
  fClippingNeeded = false;
  for (tPCMChanDW* ch = fHead; ch != nullptr; ch = ch->fNext) {
    const tPCMChanDW::tSlot& slot = ch->fSlots[ch->fCurrent];
    // A playing channel that has used up its slot and waits for a refill still counts as active,
    // so the manager does not take the gap for silence.
    if (ch->fState != kChanPlaying || slot.fData == nullptr || slot.fLength <= 0) continue;
    ++fActiveCount;
    mMixChannel(*ch);
  }
  const bool eightBit = fFormat == kPCMMono8 || fFormat == kPCMStereo8;
  const int32_t samples = static_cast<int32_t>(fAccumulator.size());
  const int32_t wanted = std::min(outBytes, samples * (eightBit ? 1 : 2));
  if (fActiveCount == 0) {
    std::fill(out, out + outBytes, eightBit ? 0x80 : 0x00);
    return;
  }
  // A lone 8-bit mono channel needs no clamp: unscaled, it spans -32768 to 32512, which fits in 16
  // bits.
  const bool clamp = fActiveCount > 1 || fClippingNeeded;
  const int32_t count = eightBit ? wanted : wanted / 2;
  for (int32_t i = 0; i < count; ++i) {
    int32_t v = fAccumulator[i];
    if (clamp) v = std::clamp(v, -32768, 32767);
    if (eightBit) {
      // Keeps the high byte and flips its top bit to turn signed into unsigned: 0 becomes 0x80,
      // -32768 becomes 0x00 and 32512 becomes 0xFF.
      out[i] = static_cast<uint8_t>(((v >> 8) ^ 0x80) & 0xFF);
    } else {
      gWriteLE16(out + 2 * i, uint32_t(v));
    }
  }
}

// Adds as many frames as the slots can give, crossing from one to the other on the way. With 512
// frames wanted and 100 left in the current slot, it adds 100, switches, and takes the next 412
// from the other slot. Frames it cannot supply keep what other channels added.
void tPCMMixer::mMixChannel(tPCMChanDW& ch) {
  const int32_t source = ch.mGetFormat();
  if (source < kPCMMono8 || source > kPCMStereo16) return;
  // The routine is 0 to 3 by source format, plus 4 when volume, pan or master volume is off its
  // default, plus 8 for stereo output. 16-bit stereo at defaults gives 3 + 8 = 11; 8-bit mono at
  // pan 0 gives 0 + 4 + 8 = 12.
  int32_t f = source - 1;
  if (ch.mGetVolume() != 127 || ch.mGetPan() != 64 || fMasterVolume != 127) f += 4;
  const bool stereoOut = fFormat == kPCMStereo8 || fFormat == kPCMStereo16;
  if (f % 4 != 0) fClippingNeeded = true;
  const int32_t routine = f + (stereoOut ? 8 : 0);
  const int32_t frameBytes = gSourceFrameBytes(source);
  const int32_t accPerFrame = stereoOut ? 2 : 1;

  int32_t frame = 0;
  while (frame < fFramesPerBuffer) {
    tPCMChanDW::tSlot& slot = ch.fSlots[ch.fCurrent];
    // The division counts whole frames only, so a partial frame at the end of a slot is not
    // played.
    const int32_t available = slot.fData != nullptr ? std::max(0, (slot.fLength - slot.fPosition) / frameBytes) : 0;
    const int32_t n = std::min(available, fFramesPerBuffer - frame);
    if (n > 0) {
      gRunRoutine(routine, ch, slot.fData + slot.fPosition, fAccumulator.data() + frame * accPerFrame, n);
      slot.fPosition += n * frameBytes;
      frame += n;
    }
    if (available > n) return;  // the buffer still has data: the accumulator is full
    // Reached once the slot is used up, even if the accumulator filled at the same moment, so the
    // switch or the finished state comes in this pass, not the next.
    const tPCMChanDW::tSlot& other = ch.fSlots[1 - ch.fCurrent];
    if (ch.mGetOneShot() || !other.fExpected) {
      ch.fState = kChanFinished;
      return;
    }
    // The state stays kChanPlaying, so the next mix tests again. A non-zero position marks a slot
    // that has already been played from.
    if (other.fData == nullptr || other.fLength == 0 || other.fPosition != 0) return;  // waits for a refill
    ch.fCurrent = 1 - ch.fCurrent;
  }
}
