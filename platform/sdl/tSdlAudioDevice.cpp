#include "platform/sdl/tSdlAudioDevice.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/core/tByteOrder.h"
#include "platform/tDebugDevices.h"

namespace {

// While the sound library looks for a device, what its drivers print on standard error (a
// machine without a sound card gets two dozen lines) goes to the debug output instead, which a
// terminal shows only when the debug options ask for it.
class tStandardErrorToDebugger {
 public:
  tStandardErrorToDebugger() {
    std::fflush(stderr);
    fCapture = ::memfd_create("j8-audio-probe", MFD_CLOEXEC);
    if (fCapture < 0) return;
    fSaved = ::dup(STDERR_FILENO);
    if (fSaved < 0 || ::dup2(fCapture, STDERR_FILENO) < 0) mRestore();
  }
  ~tStandardErrorToDebugger() {
    const bool captured = fSaved >= 0;
    mRestore();
    if (captured) mForward();
    if (fCapture >= 0) ::close(fCapture);
  }

 private:
  void mRestore() {
    if (fSaved < 0) return;
    std::fflush(stderr);
    ::dup2(fSaved, STDERR_FILENO);
    ::close(fSaved);
    fSaved = -1;
  }
  void mForward() {
    if (::lseek(fCapture, 0, SEEK_SET) < 0) return;
    std::string text;
    char chunk[1024];
    for (;;) {
      const ssize_t got = ::read(fCapture, chunk, sizeof(chunk));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      text.append(chunk, size_t(got));
    }
    if (!text.empty()) gDebugDevices().mWriteDebugger(text.c_str());
  }

  int fCapture = -1;
  int fSaved = -1;
};

// The sound library's own log lines take the same road.
void gSdlLogToDebugger(void*, int, SDL_LogPriority, const char* message) {
  const std::string line = std::string("SDL: ") + message + "\n";
  gDebugDevices().mWriteDebugger(line.c_str());
}

}  // namespace

tSdlAudioDevice::~tSdlAudioDevice() {
  if (fDevice != 0) SDL_CloseAudioDevice(fDevice);
  if (fSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint32_t tSdlAudioDevice::mOpen(int32_t channels, int32_t bitsPerSample, int32_t rate) {
  if (fOpen) return 4;
  fQueuedTotal = 0;
  fQueued.clear();
  // The device stays open once opened: closing it waits for the audio thread's buffer, so a
  // format probe followed by the real open would hold the start-up for that long.
  if (fDevice != 0 && (fChannels != channels || fBits != bitsPerSample || fRate != rate)) {
    SDL_CloseAudioDevice(fDevice);
    fDevice = 0;
  }
  if (fDevice == 0) {
    tStandardErrorToDebugger quiet;
    SDL_LogSetOutputFunction(gSdlLogToDebugger, nullptr);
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
    fChannels = channels;
    fBits = bitsPerSample;
    fRate = rate;
  }
  SDL_ClearQueuedAudio(fDevice);
  SDL_PauseAudioDevice(fDevice, 0);
  fOpen = true;
  return 0;
}

void tSdlAudioDevice::mClose() {
  if (!fOpen) return;
  // Paused and emptied, not closed: the next open of the same format takes it back at once.
  SDL_PauseAudioDevice(fDevice, 1);
  SDL_ClearQueuedAudio(fDevice);
  fOpen = false;
  fQueued.clear();
  fQueuedTotal = 0;
}

void tSdlAudioDevice::mReset() {
  if (fOpen) SDL_ClearQueuedAudio(fDevice);
  fQueued.clear();
  fQueuedTotal = 0;
}

uint32_t tSdlAudioDevice::mWrite(int32_t bufferIndex, const uint8_t* data, int32_t length) {
  if (!fOpen) return 5;
  const uint8_t* out = data;
  if (fVolume != 0xFFFF) {  // the device volume, applied here since SDL's queue has none
    fScaled.assign(data, data + length);
    if (fBits == 16) {
      for (int32_t i = 0; i + 1 < length; i += 2) {
        const int32_t s = int16_t(gReadLE16(&fScaled[i])) * fVolume / 0xFFFF;
        gWriteLE16(&fScaled[i], uint32_t(s));
      }
    } else {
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
  if (!fOpen) return;
  const uint64_t pending = SDL_GetQueuedAudioSize(fDevice);
  const uint64_t consumed = fQueuedTotal - std::min<uint64_t>(pending, fQueuedTotal);
  while (!fQueued.empty() && fQueued.front().fEnd <= consumed) fQueued.pop_front();
}

bool tSdlAudioDevice::mIsDone(int32_t bufferIndex) {
  mCollect();
  return std::none_of(fQueued.begin(), fQueued.end(), [&](const tQueued& q) { return q.fIndex == bufferIndex; });
}
