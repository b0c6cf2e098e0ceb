/*
 * Keeps the state of one mixer channel: two sample slots, the volume tables and the play state. A
 * whole sound goes into slot 0 through mSetBuffer. A stream alternates between the slots:
 * mNextFillBuffer names the one to refill and mFillBuffer then supplies it, doing nothing if none
 * was named. Changes of volume, pan or format rebuild the tables at once.
 */
#include "engine/sound/tPCMChan.h"

#include <algorithm>

#include "engine/sound/tPCMMixer.h"

// Each side reaches 128 at the centre and falls only when the pan moves away from it: 64 gives 128
// and 128, 127 gives 0 and 128, 0 gives 128 and 0.
int32_t gPanLeft(int32_t pan) { return pan <= 64 ? 128 : 2 * (127 - pan); }
int32_t gPanRight(int32_t pan) { return pan <= 62 ? 2 * pan : 128; }

tPCMChanDW::tPCMChanDW(tPCMMixer* owner) : fOwner(owner) { mReset(); }

void tPCMChanDW::mSetBuffer(const uint8_t* data, int32_t length, int32_t position) {
  // Only the pointer is kept, so the caller must hold the samples for as long as the channel may
  // read them.
  fSlots[0].fData = data;
  fSlots[0].fPosition = position;
  fSlots[0].fLength = length;
  fSlots[1].fData = nullptr;
  fSlots[1].fPosition = 0;
  fSlots[1].fLength = 0;
  fCurrent = 0;
}

void tPCMChanDW::mSetVolume(int32_t volume) {
  // An unchanged volume skips the rebuild, so it does not pick up a new master volume either.
  if (volume == fVolume) return;
  fVolume = volume;
  mBuildTables();
}

void tPCMChanDW::mSetPan(int32_t pan) {
  if (pan == fPan) return;
  fPan = pan;
  mBuildTables();
}

void tPCMChanDW::mSetFormat(int32_t format) {
  if (format == fFormat) return;
  fFormat = format;
  mBuildTables();
}

void tPCMChanDW::mReset() {
  fSlots[0] = tSlot();
  fSlots[1] = tSlot();
  fSlots[0].fExpected = true;
  fCurrent = 0;
  fState = kChanStopped;
  fRate = 22050;
  fFormat = kPCMMono8;
  fVolume = 127;
  fPan = 64;
  fOneShot = false;
  fLoops = 1;
  fFillState = -2;
  fNextFill = -1;
  mBuildTables();
}

void tPCMChanDW::mPrimeDoubleBuffer() {
  // Leaves the state as if slot 0 had already been handed out, so the next request names slot 1.
  fFillState = -1;
  fSlots[1].fExpected = true;
}

void tPCMChanDW::mBuildTables() {
  const int32_t master = fOwner != nullptr ? fOwner->mGetMasterVolume() : 127;
  const int32_t e = std::clamp(fVolume * master / 127, 0, 127);
  const int32_t p = std::clamp(fPan, 0, 127);
  std::fill(std::begin(fLeft), std::end(fLeft), 0);
  std::fill(std::begin(fRight), std::end(fRight), 0);
  if (fFormat == kPCMMono16 || fFormat == kPCMStereo16) {
    // For 16-bit samples entry 0 alone holds the side's gain, 128 at full volume and centre pan.
    fLeft[0] = gPanLeft(p) * e / 127;
    fRight[0] = gPanRight(p) * e / 127;
    return;
  }
  // Moves 1 to 127 up to 2 to 128 and keeps 0 silent. At 128, the unsigned sample 0 gives 2 * 128
  // * -128 = -32768 and 255 gives 32512, which fits 16 bits.
  const int32_t v = e == 0 ? 0 : e + 1;
  const int32_t outFormat = fOwner != nullptr ? fOwner->mGetFormat() : kPCMMono16;
  const bool monoOut = outFormat == kPCMMono8 || outFormat == kPCMMono16;
  for (int32_t b = 0; b < 256; ++b) {
    const int32_t base = 2 * v * (b - 128);
    if (fFormat == kPCMMono8 && monoOut) {
      fLeft[b] = base;
    } else {
      // The shift divides by 128, the full pan gain, so a centred sound keeps its base value.
      fLeft[b] = (base * gPanLeft(p)) >> 7;
      fRight[b] = (base * gPanRight(p)) >> 7;
    }
  }
}

void tPCMChanDW::mStart() {
  const tSlot& slot = fSlots[fCurrent];
  if (fState == kChanPlaying || slot.fData == nullptr || slot.fLength == 0) return;
  fSlots[fCurrent].fPosition = 0;
  fState = kChanPlaying;
  if (fOwner != nullptr) fOwner->mStartDevice();
}

void tPCMChanDW::mResume() {
  // A finished channel is not revived, and the position is kept, unlike in mStart.
  if (fState != kChanStopped) return;
  fState = kChanPlaying;
  if (fOwner != nullptr) fOwner->mStartDevice();
}

int32_t tPCMChanDW::mNextFillBuffer() {
  // The same slot is named again until mFillBuffer has taken the request.
  if (fNextFill != -1) return fNextFill;
  if (fFillState == -2) {
    fFillState = -1;
    fNextFill = 0;
    fSlots[1].fExpected = true;
  } else if (fFillState == -1) {
    fFillState = fCurrent;
    fNextFill = 1;
  } else if (fFillState != fCurrent) {
    // Playback has moved to the other slot, so the one it left is free: with fCurrent now 1, slot
    // 0 is next. Until such a move the answer is -1.
    fFillState = fCurrent;
    fNextFill = 1 - fCurrent;
  }
  return fNextFill;
}

void tPCMChanDW::mFillBuffer(const uint8_t* data, int32_t length, bool start) {
  if (fNextFill < 0) return;
  tSlot& slot = fSlots[fNextFill];
  fNextFill = -1;
  if (data != nullptr && length > 0) {
    slot.fData = data;
    slot.fLength = length;
    slot.fPosition = 0;
    slot.fExpected = true;
    if (fState == kChanStopped && start) {
      fState = kChanPlaying;
      if (fOwner != nullptr) fOwner->mStartDevice();
    }
  } else {
    slot = tSlot();  // no longer expected: the sound ends when the other buffer runs out
  }
}
