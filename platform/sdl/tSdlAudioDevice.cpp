/*
 * Plays buffers by appending them to SDL's queue and works out from byte counts which have
 * finished. mWrite notes the running total at each buffer's end, and mIsDone has mCollect compare
 * those ends with what SDL still holds. The list and the total are cleared together with SDL's
 * queue, or the counts would no longer match.
 */
#include "platform/sdl/tSdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/tByteOrder.h"

tSdlAudioDevice::~tSdlAudioDevice() {
  mClose();
  if (fSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint32_t tSdlAudioDevice::mOpen(int32_t channels, int32_t bitsPerSample, int32_t rate) {
  if (fDevice != 0) return 4;
  // Started once and kept across closes; the destructor ends it.
  if (!fSubsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 2;
    fSubsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = bitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_U8;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread
  SDL_AudioSpec have{};
  fDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (fDevice == 0) return 2;
  fBits = bitsPerSample;
  fQueuedTotal = 0;
  fQueued.clear();
  // SDL opens a device paused, so nothing would play without this.
  SDL_PauseAudioDevice(fDevice, 0);
  return 0;
}

void tSdlAudioDevice::mClose() {
  if (fDevice == 0) return;
  SDL_CloseAudioDevice(fDevice);
  fDevice = 0;
  fQueued.clear();
  fQueuedTotal = 0;
}

void tSdlAudioDevice::mReset() {
  if (fDevice != 0) SDL_ClearQueuedAudio(fDevice);
  fQueued.clear();
  fQueuedTotal = 0;
}

uint32_t tSdlAudioDevice::mWrite(int32_t bufferIndex, const uint8_t* data, int32_t length) {
  if (fDevice == 0) return 5;
  const uint8_t* out = data;
  if (fVolume != 0xFFFF) {  // the device volume, applied here since SDL's queue has none
    fScaled.assign(data, data + length);
    if (fBits == 16) {
      for (int32_t i = 0; i + 1 < length; i += 2) {
        // Sample 1000 at volume 0x8000 becomes 500. The product fits 32 bits even for -32768 at
        // 0xFFFE.
        const int32_t s = int16_t(gReadLE16(&fScaled[i])) * fVolume / 0xFFFF;
        gWriteLE16(&fScaled[i], uint32_t(s));
      }
    } else {
      // Unsigned samples rest at 128, so the distance from it is scaled: 228 at 0x8000 becomes
      // 178.
      for (uint8_t& b : fScaled) b = static_cast<uint8_t>(128 + (int32_t(b) - 128) * fVolume / 0xFFFF);
    }
    out = fScaled.data();
  }
  if (SDL_QueueAudio(fDevice, out, static_cast<Uint32>(length)) != 0) return 1;
  fQueuedTotal += static_cast<uint64_t>(length);
  fQueued.push_back({bufferIndex, fQueuedTotal});
  return 0;
}

void tSdlAudioDevice::mCollect() {
  if (fDevice == 0) return;
  const uint64_t pending = SDL_GetQueuedAudioSize(fDevice);
  // Two buffers of 4096 end at 4096 and 8192; with 3000 bytes pending, 5192 are consumed and only
  // the first is dropped. The min keeps the subtraction from wrapping.
  const uint64_t consumed = fQueuedTotal - std::min<uint64_t>(pending, fQueuedTotal);
  while (!fQueued.empty() && fQueued.front().fEnd <= consumed) fQueued.pop_front();
}

// An index that is not queued counts as done; one queued twice is done once both entries are gone.
bool tSdlAudioDevice::mIsDone(int32_t bufferIndex) {
  mCollect();
  return std::none_of(fQueued.begin(), fQueued.end(), [&](const tQueued& q) { return q.fIndex == bufferIndex; });
}
