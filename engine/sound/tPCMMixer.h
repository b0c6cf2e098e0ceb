// The software mixer: adds every playing channel into a 32-bit accumulator, applies volume and
// pan through each channel's tables, and converts the sum to the device format, clamping when
// more than one channel (or a source that can overflow) played. Mixing takes one source frame
// per output frame; rates are never converted here.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sound/tPCMChan.h"

class tWinPCMMgr;

class tPCMMixer {
 public:
  explicit tPCMMixer(tWinPCMMgr* owner) : fOwner(owner) {}
  ~tPCMMixer() { mShutdown(); }
  tPCMMixer(const tPCMMixer&) = delete;
  tPCMMixer& operator=(const tPCMMixer&) = delete;

  bool mInit(int32_t format, int32_t bufferBytes);
  void mShutdown();  // stops and deletes every channel

  tPCMChanDW* mNewChannel();  // at the head of the list, reset and stopped
  void mDeleteChannel(tPCMChan* channel);

  void mMix(uint8_t* out, int32_t outBytes);
  void mSetMasterVolume(int32_t volume);
  int32_t mGetMasterVolume() const { return fMasterVolume; }
  int32_t mGetFormat() const { return fFormat; }
  int32_t mGetActiveCount() const { return fActiveCount; }
  tPCMChanDW* mGetChannels() const { return fHead; }
  void mStartDevice();

 private:
  void mMixChannel(tPCMChanDW& channel);

  bool fInitialised = false;
  tWinPCMMgr* fOwner;
  int32_t fFormat = 0;
  bool fClippingNeeded = false;
  int32_t fBufferBytes = 0;
  std::vector<int32_t> fAccumulator;
  tPCMChanDW* fHead = nullptr;
  int32_t fFramesPerBuffer = 0;
  int32_t fActiveCount = 0;
  int32_t fMasterVolume = 127;
};
