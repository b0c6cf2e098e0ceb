// The wave-out device over SDL's queued audio: buffers are appended to SDL's queue, and a buffer
// counts as finished once the device has consumed every byte up to its end. Closing pauses and
// empties SDL's device and keeps it for the next open of the same format; it is closed for good
// when this object ends.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/tAudioDevice.h"

class tSdlAudioDevice : public tAudioDevice {
 public:
  ~tSdlAudioDevice() override;
  uint32_t mOpen(int32_t channels, int32_t bitsPerSample, int32_t rate) override;
  void mClose() override;
  void mReset() override;
  uint32_t mWrite(int32_t bufferIndex, const uint8_t* data, int32_t length) override;
  bool mIsDone(int32_t bufferIndex) override;
  bool mIsOpen() const override { return fOpen; }
  void mSetVolume(uint16_t volume) override { fVolume = volume; }
  uint16_t mGetVolume() const override { return fVolume; }

 private:
  void mCollect();

  struct tQueued {
    int32_t fIndex;
    uint64_t fEnd;  // total bytes queued once this buffer is in
  };
  uint32_t fDevice = 0;  // SDL's device, kept open between mClose and the next mOpen
  bool fOpen = false;
  int32_t fChannels = 0;
  int32_t fRate = 0;
  bool fSubsystem = false;
  uint64_t fQueuedTotal = 0;
  std::deque<tQueued> fQueued;
  uint16_t fVolume = 0xFFFF;
  int32_t fBits = 16;
  std::vector<uint8_t> fScaled;
};
