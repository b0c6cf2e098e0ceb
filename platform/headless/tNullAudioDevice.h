#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tAudioDevice.h"

// The null device: plays instantly. Tests may refuse formats and keep buffers pending.
class tNullAudioDevice : public tAudioDevice {
 public:
  uint32_t mOpen(int32_t channels, int32_t bitsPerSample, int32_t rate) override;
  void mClose() override;
  void mReset() override;
  uint32_t mWrite(int32_t bufferIndex, const uint8_t* data, int32_t length) override;
  bool mIsDone(int32_t bufferIndex) override;
  bool mIsOpen() const override { return fOpen; }
  void mSetVolume(uint16_t volume) override { fVolume = volume; }
  uint16_t mGetVolume() const override { return fVolume; }

  // What tests steer and read.
  bool fRefuseStereo16 = false;  // answers "no memory" for 2 channels of 16 bits
  bool fHoldBuffers = false;     // written buffers stay pending until mCompleteAll
  uint32_t fWriteError = 0;
  void mCompleteAll();
  bool fRecord = false;  // keep every byte written in fPlayed
  std::vector<uint8_t> fPlayed;
  int32_t fChannels = 0, fBits = 0, fRate = 0;
  int32_t fOpenCount = 0;

 private:
  bool fOpen = false;
  uint16_t fVolume = 0xFFFF;
  bool fPending[16] = {};
  std::string fDumpPath;
  bool fDumpChecked = false;
};
