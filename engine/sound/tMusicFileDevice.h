// tMusicFileDevice: the disc device of this program. Its tracks are the music files of the data
// tree (platform/tMusicFiles.h), decoded whole when a track starts and played on a channel of
// the PCM mixer of its own, so that the music's volume (its fader, 0 to 255) leaves the sound
// effects' volume alone. A play runs from one track up to the start of another (or to the last
// track's end); when it ends, the device sends its notice (kDiscNotifySuccessful) with the play's
// serial, which the disc-audio part's hook hands on. mPoll, called once per idle pass, moves on
// from track to track and notices the end. A track that cannot be decoded ends the play there.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tDiscDevice.h"

class tPCMChan;

class tMusicFileDevice : public tDiscDevice {
 public:
  using tNotify = void (*)(uint32_t flags, uint32_t serial);
  static constexpr uint32_t kFaderMaximum = 255;

  // An empty folder is the program's; a null notice posts the device's window message.
  explicit tMusicFileDevice(std::string folder = std::string(), tNotify notify = nullptr);
  ~tMusicFileDevice() override;

  uint32_t mOpen() override;
  uint32_t mClose() override;
  uint32_t mPlay(uint32_t from, uint32_t to, bool hasTo) override;
  uint32_t mStop() override;
  uint32_t mPause() override;
  uint32_t mResume() override;
  uint32_t mTrackCount(uint32_t& count) override;
  uint32_t mIsAudioTrack(uint32_t track, bool& audio) override;
  bool mHasFader() override { return true; }
  bool mGetFader(uint32_t& value, uint32_t& minimum, uint32_t& maximum) override;
  bool mSetFader(uint32_t value) override;

  void mPoll() override;
  // A notice of an earlier play (its serial is no longer the current one) reads as superseded.
  uint32_t mNoticeFlags(uint32_t flags, uint32_t serial) const override;

  uint32_t mGetPlayingTrack() const { return fChannel != nullptr ? fTrack : 0; }
  uint32_t mGetSerial() const { return fSerial; }
  // The channel volume (0 to 127) of a fader value.
  static int32_t mChannelVolume(uint32_t fader);

 private:
  bool mStartTrack(uint32_t track);
  void mDropChannel();
  void mEnd();

  std::string fFolder;
  tNotify fNotify;
  uint32_t fCount = 0;
  uint32_t fTrack = 0;  // the track the channel plays
  uint32_t fEnd = 0;    // the play stops at the start of this track
  uint32_t fSerial = 0;
  uint32_t fFader = kFaderMaximum;
  tPCMChan* fChannel = nullptr;
  std::vector<uint8_t> fSamples;
};
