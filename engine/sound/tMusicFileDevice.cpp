/*
 * Plays one track at a time by decoding it whole into fSamples and running a mixer channel over
 * that memory. mOpen has to come first, because it counts the tracks and mPlay refuses any number
 * above the count. mPlay fixes where the play ends and starts its first track; from then on the
 * play advances only when mPoll finds the channel finished.
 */
#include "engine/sound/tMusicFileDevice.h"

#include <algorithm>

#include "engine/sound/tPCMMgr.h"
#include "engine/sound/tSoundFile.h"
#include "engine/core/tByteOrder.h"
#include "platform/tMusicFiles.h"
#include "platform/tUserFolders.h"
#include "platform/tWindowBackend.h"

namespace {

// Must equal twCDControl::kNotifyMessage, or the part would not recognise the notice.
constexpr uint32_t kNoticeMessage = 953;

// The serial travels in the long value, which gCDMessageHook hands on as the device argument;
// mNoticeFlags compares it there.
void gPostNotice(uint32_t flags, uint32_t serial) {
  tWindowMessage message;
  message.fMessage = static_cast<eWindowMessage>(kNoticeMessage);
  message.fWord = intptr_t(flags);
  message.fLong = intptr_t(serial);
  gWindowBackend().mPostMessage(message);
}

}  // namespace

tMusicFileDevice::tMusicFileDevice(std::string folder, tNotify notify)
    : fFolder(std::move(folder)), fNotify(notify != nullptr ? notify : &gPostNotice) {}

tMusicFileDevice::~tMusicFileDevice() { mDropChannel(); }

int32_t tMusicFileDevice::mChannelVolume(uint32_t fader) {
  // Adding half the maximum rounds to the nearest step: 255 gives 127, 128 gives 64, and 1 gives
  // 0. The cap comes before the product, which therefore cannot overflow.
  return int32_t((std::min(fader, kFaderMaximum) * 127 + kFaderMaximum / 2) / kFaderMaximum);
}

uint32_t tMusicFileDevice::mOpen() {
  // Counted only here, so files added later go unnoticed until the next opening.
  fCount = gCountMusicTracks(fFolder.empty() ? gProgramFolder() : fFolder);
  return 0;
}

uint32_t tMusicFileDevice::mClose() {
  mStop();
  return 0;
}

uint32_t tMusicFileDevice::mTrackCount(uint32_t& count) {
  count = fCount;
  return 0;
}

uint32_t tMusicFileDevice::mIsAudioTrack(uint32_t track, bool& audio) {
  audio = track >= 1 && track <= fCount;
  return 0;
}

bool tMusicFileDevice::mGetFader(uint32_t& value, uint32_t& minimum, uint32_t& maximum) {
  value = fFader;
  minimum = 0;
  maximum = kFaderMaximum;
  return true;
}

bool tMusicFileDevice::mSetFader(uint32_t value) {
  // Kept even when nothing plays; mStartTrack gives it to the next channel.
  fFader = std::min(value, kFaderMaximum);
  if (fChannel != nullptr) fChannel->mSetVolume(mChannelVolume(fFader));
  return true;
}

void tMusicFileDevice::mDropChannel() {
  if (fChannel == nullptr) return;
  // The channel goes before the samples are cleared, since it holds a bare pointer into them.
  gGetPCMMgr().mDeleteChannel(fChannel);
  fChannel = nullptr;
  fSamples.clear();
}

bool tMusicFileDevice::mStartTrack(uint32_t track) {
  mDropChannel();
  tMusicPCM pcm;
  const std::string folder = fFolder.empty() ? gProgramFolder() : fFolder;
  if (track < 1 || track > fCount || !gMusicDecoder().mDecode(gMusicTrackPath(folder, track), pcm)) return false;
  const int32_t format = pcm.fChannels == 2 ? kPCMStereo16 : kPCMMono16;
  const int32_t frame = pcm.fChannels == 2 ? 4 : 2;
  // Formats other than mono and stereo were treated as mono above and are refused here, as is a
  // track shorter than one frame: stereo needs at least two samples.
  if (pcm.fChannels < 1 || pcm.fChannels > 2 || pcm.fSamples.size() * 2 < size_t(frame)) return false;
  std::vector<uint8_t> bytes(pcm.fSamples.size() * 2);
  for (size_t i = 0; i < pcm.fSamples.size(); ++i) gWriteLE16(&bytes[2 * i], uint16_t(pcm.fSamples[i]));
  // The mixer takes one source frame per output frame: the track is brought to its rate.
  const int32_t mixerRate = gGetPCMMgr().mGetRate();
  int32_t playRate = pcm.fRate;
  if (!gPrepareSamples(bytes, format, eSampleSource::kWavFile, pcm.fRate, mixerRate, playRate)) return false;
  if (bytes.empty()) return false;
  // The channel keeps the pointer it is given, so the bytes move into the member first; the local
  // vector ends with this call.
  fSamples = std::move(bytes);
  tPCMChan* channel = gGetPCMMgr().mNewChannel();
  if (channel == nullptr) return false;
  channel->mSetBuffer(fSamples.data(), int32_t(fSamples.size()), 0);
  channel->mSetVolume(mChannelVolume(fFader));
  channel->mSetPan(64);
  channel->mSetFormat(format);
  channel->mSetRate(playRate);
  channel->mSetPosition(0);
  channel->mSetLoops(1);
  channel->mSetOneShot(true);
  fChannel = channel;
  fTrack = track;
  channel->mStart();
  return true;
}

uint32_t tMusicFileDevice::mPlay(uint32_t from, uint32_t to, bool hasTo) {
  mStop();
  // Raised even if the play then fails, so that a notice still queued from the play before reads
  // as superseded.
  ++fSerial;
  fEnd = hasTo ? to : fCount + 1;
  // The end is not played: from 3 to 5 plays tracks 3 and 4, and from 3 to 3 is refused as empty.
  if (from < 1 || from > fCount || from >= fEnd) return 1;
  // A track that cannot be read fails the play; the next ones are tried as the play goes on.
  return mStartTrack(from) ? 0 : 1;
}

uint32_t tMusicFileDevice::mStop() {
  mDropChannel();
  fTrack = 0;
  return 0;
}

uint32_t tMusicFileDevice::mPause() {
  if (fChannel != nullptr) fChannel->mStop();
  return 0;
}

uint32_t tMusicFileDevice::mResume() {
  if (fChannel != nullptr) fChannel->mResume();
  return 0;
}

void tMusicFileDevice::mEnd() {
  // Stopped before the notice goes out, so a receiver that starts a new play at once does not have
  // it torn down here.
  mStop();
  fNotify(kDiscNotifySuccessful, fSerial);
}

void tMusicFileDevice::mPoll() {
  if (fChannel == nullptr || fChannel->mGetState() != kChanFinished) return;
  uint32_t next = fTrack + 1;
  while (next < fEnd && next <= fCount) {
    // A track that fails to start is passed over and the next is tried; the notice goes out only
    // when none is left before the end.
    if (mStartTrack(next)) return;
    ++next;
  }
  mEnd();
}

uint32_t tMusicFileDevice::mNoticeFlags(uint32_t flags, uint32_t serial) const {
  return serial == fSerial ? flags : uint32_t(kDiscNotifySuperseded);
}
