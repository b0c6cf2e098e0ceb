/*
 * Turns requests for tracks into plays on a disc device and keeps the mode, current track and
 * range that decide what follows when a play ends. A request opens the device if needed, clamps
 * its track numbers to the disc and records the current track once the device accepts. Notices
 * come back as window messages through the hook that mInitMixer registers, and mOnMCINotify may
 * then start the track or range again. The same hook drives the device's polling, so it has to be
 * in place before a play starts.
 */
#include "engine/sound/tCDControl.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/tHookTable.h"
#include "engine/sound/tMusicFileDevice.h"

namespace {

// The hook is a plain function and finds the part through this pointer. It owns nothing and names
// the part constructed last.
twCDControl* gCDInstance = nullptr;

// The window shell's hooks see every message; the device's end-of-play notice is ours, and the
// idle pass (message 0) lets the device move on through its tracks.
bool gCDMessageHook(int32_t message, intptr_t word, intptr_t lng) {
  if (message == 0) {
    if (gCDInstance != nullptr) gCDInstance->mPollDevice();
    return false;
  }
  return gCDNotifyHook(static_cast<uint32_t>(message), static_cast<uint32_t>(word), static_cast<uint32_t>(lng));
}

}  // namespace

tMusicFileDevice& gMusicFileDevice() {
  // Never destroyed: the part's stop lets its channel go while the mixer still stands, and
  // nothing may touch the mixer once the program's statics are going.
  static tMusicFileDevice* sDevice = new tMusicFileDevice();
  return *sDevice;
}

tCDControlPart* gGetCDControlPart() { return tPart::mGetPart<tCDControlPart>(); }

bool gCDNotifyHook(uint32_t message, uint32_t flags, uint32_t device) {
  if (message != twCDControl::kNotifyMessage || gCDInstance == nullptr) return false;
  gCDInstance->mOnMCINotify(message, flags, device);
  return true;
}

// ---- the fader ---------------------------------------------------------------------------------

bool tMixerLineVolume::mOpen(int32_t kind) {
  // Cleared first, so that a failed reopening leaves the fader closed.
  fOpen = false;
  if (kind != 0 || fDevice == nullptr || !fDevice->mHasFader()) return false;
  fOpen = true;
  return true;
}

bool tMixerLineVolume::mSetLevel(float level) {
  uint32_t value = 0, minimum = 0, maximum = 0;
  if (!fOpen || !fDevice->mGetFader(value, minimum, maximum)) return false;
  level = std::clamp(level, 0.0f, 1.0f);
  const double span = double(maximum) - double(minimum);
  // Adding 0.5 before the cut rounds to the nearest step: a level of 0.5 on a fader from 0 to 255
  // gives 127.5 + 0.5 = 128. Doubles hold every 32-bit fader value exactly.
  const double wanted = std::trunc(span * level + 0.5) + minimum;
  return fDevice->mSetFader(static_cast<uint32_t>(std::clamp(wanted, double(minimum), double(maximum))));
}

float tMixerLineVolume::mGetLevel() {
  uint32_t value = 0, minimum = 0, maximum = 0;
  // A fader with no span reads as 0, which also keeps the division below from dividing by zero.
  if (!fOpen || !fDevice->mGetFader(value, minimum, maximum) || maximum <= minimum) return 0.0f;
  return static_cast<float>(double(value) - minimum) / static_cast<float>(double(maximum) - minimum);
}

// ---- the part ----------------------------------------------------------------------------------

twCDControl::twCDControl(tDiscDevice* device) : fDevice(device != nullptr ? device : &gMusicFileDevice()) {
  gCDInstance = this;
}

twCDControl::~twCDControl() {
  // A newer part may have taken the pointer over; its registration must outlive this one.
  if (gCDInstance == this) gCDInstance = nullptr;
}

// The device is closed but not deleted, as the part only borrows it. The hook is removed only if
// it was really added.
void twCDControl::mStop() {
  mCloseDevice();
  if (fVolume) fVolume->mClose();
  fVolume.reset();
  if (fHooked) gHookTableRemove(gCDMessageHook);
  fHooked = false;
}

// fHooked stands for both steps being done. If only the hook fails, the opened fader is kept and
// the next call tries just the hook. A device without a fader fails here, and mOpenDevice with it.
bool twCDControl::mInitMixer() {
  if (fHooked) return true;
  if (!fVolume) {
    fVolume = std::make_unique<tMixerLineVolume>(fDevice);
    if (!fVolume->mOpen(0)) {
      fVolume.reset();
      return false;
    }
  }
  if (!gHookTableAdd(gCDMessageHook)) return false;  // a full table: tried again at the next call
  fHooked = true;
  return true;
}

bool twCDControl::mOpenDevice() {
  if (!mInitMixer()) return false;
  if (fDeviceOpen) return true;
  if (fDevice->mOpen() != 0) return false;
  fDeviceOpen = true;
  return true;
}

void twCDControl::mCloseDevice() {
  if (fCurrentTrack > 0) mStopPlay();
  if (fDeviceOpen) {
    fDevice->mStop();
    fDevice->mClose();
    fDeviceOpen = false;
  }
}

// The device takes an end position that is not itself played: tracks 2 to 4 of 10 are sent as from
// 2 to 5.
bool twCDControl::mSendPlay(uint32_t from, uint32_t last, uint32_t count) {
  // The end of the last track is the end of the music: no end position then.
  const bool hasTo = last < count;
  return fDevice->mPlay(from, hasTo ? last + 1 : 0, hasTo) == 0;
}

bool twCDControl::mPlayTrack(uint32_t track, int32_t mode) {
  if (!mOpenDevice()) return false;
  fMode = mode;
  const uint32_t count = mGetTrackCount();
  if (count == 0) return false;
  // The count is known to be at least 1 here, which the clamp needs for its bounds. Track 0
  // becomes 1.
  track = std::clamp<uint32_t>(track, 1, count);
  const bool hasTo = track != count;  // the last track plays to the end, with no end position
  // Of 8 tracks, track 3 is sent with end 4 when repeating, so that the notice comes after that
  // track alone, and with end 9 when playing through.
  const uint32_t to = mode != kPlayThrough ? track + 1 : count + 1;
  if (fDevice->mPlay(track, hasTo ? to : 0, hasTo) != 0) {
    mCloseDevice();
    return false;
  }
  // A single track cancels a looping range; otherwise the next notice would start the range again
  // instead of this track.
  fRangeFlag = false;
  fCurrentTrack = track;
  return true;
}

bool twCDControl::mPlayTracks(uint32_t first, uint32_t last, bool loop) {
  if (!mOpenDevice()) return false;
  const uint32_t count = mGetTrackCount();
  if (count == 0) return false;
  first = std::clamp<uint32_t>(first, 1, count);
  last = std::clamp<uint32_t>(last, 1, count);
  fRangeFirst = first;
  fRangeLast = last;
  fMode = loop ? kRepeat : kPlayThrough;
  fRangeFlag = loop;
  if (!mSendPlay(first, last, count)) {
    mCloseDevice();
    return false;
  }
  fCurrentTrack = first;
  return true;
}

// Plays from start to last once, then loops the whole range: first 2, last 5, start 4 plays 4 and
// 5, then 2 to 5 over and over. The range fields hold first, not start, for that reason.
bool twCDControl::mPlayTracksFrom(uint32_t first, uint32_t last, uint32_t start) {
  if (!mOpenDevice()) return false;
  const uint32_t count = mGetTrackCount();
  if (count == 0) return false;
  last = std::clamp<uint32_t>(last, 1, count);
  // Held to last and not to the count, so the range cannot run backwards: first 7 with last 5
  // becomes 5 to 5.
  first = std::clamp<uint32_t>(first, 1, last);
  start = std::clamp<uint32_t>(start, 1, last);
  fRangeFirst = first;
  fRangeLast = last;
  fMode = kRepeat;
  fRangeFlag = true;
  if (!mSendPlay(start, last, count)) {
    mCloseDevice();
    return false;
  }
  fCurrentTrack = start;
  return true;
}

uint32_t twCDControl::mStopPlay() {
  const uint32_t result = fDeviceOpen ? fDevice->mStop() : 0;
  fCurrentTrack = 0;
  fMode = kStopped;
  return result;
}

uint32_t twCDControl::mPause() { return fDeviceOpen ? fDevice->mPause() : 0; }

uint32_t twCDControl::mResume() { return fDeviceOpen ? fDevice->mResume() : 0; }

// Opens the device if need be. A result of 0 covers both an empty disc and a failure, and the play
// methods refuse either.
uint32_t twCDControl::mGetTrackCount() {
  if (!mOpenDevice()) return 0;
  uint32_t count = 0;
  return fDevice->mTrackCount(count) == 0 ? count : 0;
}

bool twCDControl::mIsAudioTrack(uint32_t track) {
  if (!mOpenDevice()) return false;
  bool audio = false;
  return fDevice->mIsAudioTrack(track, audio) == 0 && audio;
}

bool twCDControl::mSetVolume(uint8_t volume) {
  // The result is ignored because the volume needs only the fader: with a full hook table the
  // fader is still there and can be set.
  mInitMixer();
  if (!fVolume) return false;
  // The factor is 1/255, so 255 gives the full level.
  return fVolume->mSetLevel(static_cast<float>(volume) * 0.003921569f);
}

uint32_t twCDControl::mGetVolume() {
  mInitMixer();
  if (!fVolume) return 0;
  return static_cast<uint32_t>(fVolume->mGetLevel() * 255.0f);
}

void twCDControl::mOnMCINotify(uint32_t /*message*/, uint32_t flags, uint32_t device) {
  // The device judges the notice first. One left over from an earlier play comes back superseded,
  // fails the tests for success below and so cannot restart the music.
  flags = fDevice->mNoticeFlags(flags, device);
  if (fMode == kRepeat && flags == kDiscNotifySuccessful) {
    // A looping range starts again at its first track, whatever track the play began with; without
    // a range the current track is repeated.
    if (fRangeFlag)
      mPlayTracks(fRangeFirst, fRangeLast, true);
    else
      mPlayTrack(fCurrentTrack, kRepeat);
  } else if (fRangeFlag && flags == kDiscNotifySuccessful) {
    mPlayTracks(fRangeFirst, fRangeLast, true);
    fMode = kRepeat;
  } else if (!mIsPlaying()) {
    fMode = kStopped;
  }
}
