// The wave-out device as the engine's PCM mixer uses it: open in a PCM format, queue numbered
// buffers, ask which buffers the device has finished playing, reset (drop what is queued), close.
//
// Error codes of mOpen and mWrite: 0 ok, 2 no device, 4 in use by another program, 7 no memory,
// 5 bad handle, anything else another failure. The SDL backend installs itself when the window
// opens; until then the null device answers: it takes every format, plays instantly and can
// append the samples it is given to a file (J8_AUDIO_DUMP).
#pragma once

#include <cstdint>

class tAudioDevice {
 public:
  virtual ~tAudioDevice() = default;
  virtual uint32_t mOpen(int32_t channels, int32_t bitsPerSample, int32_t rate) = 0;
  virtual void mClose() = 0;
  virtual void mReset() = 0;
  virtual uint32_t mWrite(int32_t bufferIndex, const uint8_t* data, int32_t length) = 0;
  virtual bool mIsDone(int32_t bufferIndex) = 0;
  virtual bool mIsOpen() const = 0;
  // Output volume 0 to 65535 for both sides.
  virtual void mSetVolume(uint16_t volume) = 0;
  virtual uint16_t mGetVolume() const = 0;
};

tAudioDevice& gAudioDevice();
// Installs a device (the SDL one, or a test's); null puts the null device back.
void gSetAudioDevice(tAudioDevice* device);
