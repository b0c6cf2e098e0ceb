// Music: the disc-audio part. Plays one track, a range or a looping range, repeats what it plays
// when asked, answers whether music plays and how many tracks there are, and sets the music
// volume (0 to 255). The device is opened at its first use and stays open between plays; a
// failed play closes it. End-of-play notices arrive through mOnMCINotify.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/tDiscDevice.h"
#include "engine/foundation/tPart.h"

// The fader of the music line, as a level from 0.0 to 1.0.
class tMixerLineVolume {
 public:
  explicit tMixerLineVolume(tDiscDevice* device) : fDevice(device) {}
  bool mOpen(int32_t kind);  // 0 the music line; anything else has no fader here
  void mClose() { fOpen = false; }
  bool mSetLevel(float level);
  float mGetLevel();

 private:
  tDiscDevice* fDevice;
  bool fOpen = false;
};

class tCDControlPart : public tPart {
 public:
  virtual bool mPlayTracks(uint32_t first, uint32_t last, bool loop) = 0;
  virtual bool mPlayTrack(uint32_t track, int32_t mode) = 0;
  virtual bool mPlayTracksFrom(uint32_t first, uint32_t last, uint32_t start) = 0;
  virtual void mThink() = 0;
  virtual uint32_t mStopPlay() = 0;
  virtual uint32_t mPause() = 0;
  virtual uint32_t mResume() = 0;
  virtual uint32_t mGetTrackCount() = 0;
  virtual bool mIsCurrentTrack(uint32_t track) = 0;
  virtual bool mIsPlaying() = 0;
  virtual uint32_t mGetCurrentTrack() = 0;
  virtual bool mIsAudioTrack(uint32_t track) = 0;
  virtual bool mSetVolume(uint8_t volume) = 0;
  virtual uint32_t mGetVolume() = 0;
  virtual void mOnMCINotify(uint32_t message, uint32_t flags, uint32_t device) = 0;
};

class twCDControl : public tCDControlPart {
 public:
  static constexpr uint32_t kNotifyMessage = 953;
  enum eMode : int32_t { kPlayThrough = 0, kRepeat = 1, kStopped = 3 };

  // Null uses the program's music device.
  explicit twCDControl(tDiscDevice* device = nullptr);
  ~twCDControl() override;

  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  bool mIsSame(const tPart* other) const override { return dynamic_cast<const tCDControlPart*>(other) != nullptr; }
  void mStart() override {}
  void mStop() override;

  bool mPlayTracks(uint32_t first, uint32_t last, bool loop) override;
  bool mPlayTrack(uint32_t track, int32_t mode) override;
  bool mPlayTracksFrom(uint32_t first, uint32_t last, uint32_t start) override;
  void mThink() override {}
  uint32_t mStopPlay() override;
  uint32_t mPause() override;
  uint32_t mResume() override;
  uint32_t mGetTrackCount() override;
  bool mIsCurrentTrack(uint32_t track) override { return fCurrentTrack == track; }
  bool mIsPlaying() override { return fCurrentTrack > 0; }
  uint32_t mGetCurrentTrack() override { return fCurrentTrack; }
  bool mIsAudioTrack(uint32_t track) override;
  bool mSetVolume(uint8_t volume) override;
  uint32_t mGetVolume() override;
  void mOnMCINotify(uint32_t message, uint32_t flags, uint32_t device) override;

  int32_t mGetMode() const { return fMode; }
  // The device's own pass: the window's idle pass calls it through the part's hook.
  void mPollDevice() { fDevice->mPoll(); }

 private:
  bool mInitMixer();
  bool mOpenDevice();
  void mCloseDevice();
  bool mSendPlay(uint32_t from, uint32_t last, uint32_t count);

  tDiscDevice* fDevice;
  bool fDeviceOpen = false;
  std::unique_ptr<tMixerLineVolume> fVolume;
  int32_t fMode = kStopped;
  uint32_t fCurrentTrack = 0;
  uint32_t fRangeFirst = 0;
  uint32_t fRangeLast = 0;
  bool fRangeFlag = false;
  bool fHooked = false;
};

tCDControlPart* gGetCDControlPart();
// Delivers a device notice to the part (the window shell's message hook).
bool gCDNotifyHook(uint32_t message, uint32_t flags, uint32_t device);
// The program's music device: music files "Music/trackNN.wav" in the data tree.
class tMusicFileDevice;
tMusicFileDevice& gMusicFileDevice();
