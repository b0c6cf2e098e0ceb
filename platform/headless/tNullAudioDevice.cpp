/*
 * Accepts sound without playing it, and can keep the bytes for a test or append them to a dump
 * file. A device must be opened before it is written to. Each of its 16 buffers counts as done at
 * once unless fHoldBuffers is set.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/tAudioDevice.h"
#include "platform/headless/tNullAudioDevice.h"
#include "platform/tEnvironment.h"

namespace {
tAudioDevice* gInstalledDevice = nullptr;
}

tAudioDevice& gAudioDevice() {
  static tNullAudioDevice sNull;
  return gInstalledDevice != nullptr ? *gInstalledDevice : sNull;
}

void gSetAudioDevice(tAudioDevice* device) { gInstalledDevice = device; }

uint32_t tNullAudioDevice::mOpen(int32_t channels, int32_t bitsPerSample, int32_t rate) {
  if (fOpen) return 4;
  if (fRefuseStereo16 && channels == 2 && bitsPerSample == 16) return 7;
  fOpen = true;
  fChannels = channels;
  fBits = bitsPerSample;
  fRate = rate;
  ++fOpenCount;
  // The dump path is looked up at the first successful open and kept for later ones.
  if (!fDumpChecked) {
    fDumpChecked = true;
    fDumpPath = gAudioDumpPathFromEnvironment();
  }
  return 0;
}

void tNullAudioDevice::mClose() {
  // Closing releases held buffers but keeps fPlayed and the open count for tests to read.
  mReset();
  fOpen = false;
}

void tNullAudioDevice::mReset() {
  for (bool& pending : fPending) pending = false;
}

uint32_t tNullAudioDevice::mWrite(int32_t bufferIndex, const uint8_t* data, int32_t length) {
  if (!fOpen || bufferIndex < 0 || bufferIndex >= 16) return 5;
  // A forced error comes before any effect, so the refused bytes are neither recorded nor dumped.
  if (fWriteError != 0) return fWriteError;
  if (fRecord) fPlayed.insert(fPlayed.end(), data, data + length);
  fPending[bufferIndex] = fHoldBuffers;
  if (!fDumpPath.empty()) {
    // Opened for appending at each write, so the file grows as raw samples, across reopened
    // devices and earlier runs too.
    if (FILE* out = std::fopen(fDumpPath.c_str(), "ab")) {
      std::fwrite(data, 1, static_cast<size_t>(length), out);
      std::fclose(out);
    }
  }
  return 0;
}

bool tNullAudioDevice::mIsDone(int32_t bufferIndex) {
  // A buffer not yet written counts as done; an index out of range does not.
  return bufferIndex >= 0 && bufferIndex < 16 && !fPending[bufferIndex];
}

void tNullAudioDevice::mCompleteAll() { mReset(); }
