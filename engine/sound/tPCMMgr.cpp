/*
 * Finds a wave-out format the device accepts and keeps a fixed set of buffers filled from the
 * mixer. Initialisation only proves that a format opens, then closes the device again; mStart
 * reopens it and runs the first think step, and later steps come from the timer procedure. A step
 * looks for finished buffers, mixes into each and writes it back to the device. A failed write or
 * a long enough silence ends in mStop, after which mStart can open the device again.
 */
#include "engine/sound/tPCMMgr.h"

#include "engine/foundation/tDebug.h"
#include "platform/tAudioDevice.h"

namespace {

struct tFormatInfo {
  int32_t fChannels, fBits;
  const char* fName;
  const char* fFallback;
};

// Indexed directly by the format number, 1 to 4, so entry 0 is a placeholder and the order must
// follow ePCMFormat.
const tFormatInfo kFormats[5] = {
    {0, 0, "", ""},
    {1, 8, "format: kPCMMono8\n", "Cannot downgrade to a lower format. Sound INIT failed\n"},
    {2, 8, "format: kPCMStereo8\n", "Will downgrade to kPCMMono8 and retry\n"},
    {1, 16, "format: kPCMMono16\n", "Will downgrade to kPCMStereo8 and retry\n"},
    {2, 16, "format: kPCMStereo16\n", "Will downgrade to kPCMMono16 and retry\n"},
};

#define J8_PCM_SAY(...) gDebugReport(__VA_ARGS__)

}  // namespace

tWinPCMMgr& gGetPCMMgr() {
  static tWinPCMMgr sManager;
  return sManager;
}

// A tick that arrives while an earlier one is still inside mThink is dropped, not queued.
void gPCMTimerProc() {
  static bool sInside = false;
  if (sInside) return;
  sInside = true;
  gGetPCMMgr().mThink();
  sInside = false;
}

tWinPCMMgr::tWinPCMMgr() : fMixer(this) {
  // The null device is made first, so that it outlives the manager, whose end may still close it.
  gAudioDevice();
}

tWinPCMMgr::~tWinPCMMgr() { mShutdown(); }

int32_t tWinPCMMgr::mOpenWaveOut(int32_t format, int32_t rate) {
  if (format < kPCMMono8 || format > kPCMStereo16) {
    J8_PCM_SAY("tWinPCMMgr::mOpenWaveOut(): Invalid format: %d\n", format);
    return kPCMBadFormat;
  }
  const uint32_t error = gAudioDevice().mOpen(kFormats[format].fChannels, kFormats[format].fBits, rate);
  if (error == 0) {
    fOpen = true;
    return kPCMOk;
  }
  switch (error) {
    case 2: J8_PCM_SAY("tWinPCMMgr::mOpenWaveOut(): MMSYSERR_BADDEVICEID returned for WAVE_MAPPER\n"); break;
    case 4: J8_PCM_SAY("tWinPCMMgr::mOpenWaveOut(): Sound device is already in use by another application.\n"); break;
    case 7: J8_PCM_SAY("tWinPCMMgr::mOpenWaveOut(): Sound device could not allocate memory\n"); break;
    default: J8_PCM_SAY("tWinPCMMgr::mOpenWaveOut(): error code is: %u\n", error); break;
  }
  return kPCMNoDevice;
}

void tWinPCMMgr::mCloseWaveOut() {
  if (!fOpen) return;
  gAudioDevice().mReset();
  // With neither flag set, mThink passes over every header until mStart has reopened the device
  // and prepared them again.
  for (tHeader& header : fHeaders) header = tHeader();
  gAudioDevice().mClose();
  fOpen = false;
}

int32_t tWinPCMMgr::mInit(int32_t format, int32_t rate) {
  if (fInitialised) return kPCMOk;
  if (format < kPCMMono8 || format > kPCMStereo16) {
    J8_PCM_SAY("tWinPCMMgr::mOpenWaveOut(): Invalid format: %d\n", format);
    return fStatus = kPCMBadFormat;
  }
  fTimer = true;  // the window shell calls gPCMTimerProc every 54 ms
  int32_t opened = 0;
  // Formats are tried downwards at the same rate: asking for 4 on a device that takes only 8-bit
  // mono tries 4, 3, 2 and then 1.
  for (int32_t f = format; f >= kPCMMono8; --f) {
    if (mOpenWaveOut(f, rate) == kPCMOk) {
      opened = f;
      break;
    }
    J8_PCM_SAY("tWinPCMMgr::mInit(): Could not open wave device using\n");
    J8_PCM_SAY("%s", kFormats[f].fName);
    J8_PCM_SAY("%s", kFormats[f].fFallback);
  }
  if (opened == 0) {
    mShutdown();
    return fStatus = kPCMNoDevice;
  }
  fFormat = opened;
  fRate = rate;
  // One block holds all six buffers, 6 * 2048 = 12288 bytes, and buffer i starts at i * 2048.
  fBuffers.assign(static_cast<size_t>(kBufferCount) * kBufferBytes, 0);
  mCloseWaveOut();
  if (!fMixer.mInit(opened, kBufferBytes)) {
    mShutdown();
    return fStatus = kPCMSetupFailed;
  }
  fInitialised = true;
  return fStatus = kPCMOk;
}

bool tWinPCMMgr::mPrepareHeaders() {
  for (tHeader& header : fHeaders) {
    header.fPrepared = true;
    header.fDone = true;  // so that the first think fills it
  }
  return true;
}

bool tWinPCMMgr::mStart() {
  if (!fInitialised) {
    fStatus = kPCMNotInitialised;
    return false;
  }
  if (!fRunning) {
    if (!fOpen) {
      if (mOpenWaveOut(fFormat, fRate) != kPCMOk) return false;
      if (!mPrepareHeaders()) {
        mCloseWaveOut();
        return false;
      }
    }
    // Must be set before mThink, which returns at once otherwise. After a fresh open every header
    // is marked done, so that call fills all six buffers without waiting for a tick.
    fRunning = true;
    mThink();
  }
  return true;
}

bool tWinPCMMgr::mStop() {
  if (!fInitialised) return false;
  if (fRunning) {
    fRunning = false;
    fQueuedCount = 0;
    fSilentCount = 0;
    mCloseWaveOut();
  }
  return true;
}

void tWinPCMMgr::mThink() {
  if (!fInitialised || !fOpen || !fRunning) return;
  // The guard rests at -1, so a first entry makes it 0 and goes on; a nested entry, or one during
  // mShutdown, gets 1 or more, undoes its step and leaves.
  if (++fThinkGuard != 0) {
    --fThinkGuard;
    return;
  }
  tAudioDevice& device = gAudioDevice();
  for (int32_t i = 0; i < kBufferCount && fRunning; ++i) {
    tHeader& header = fHeaders[i];
    if (!header.fDone && header.fPrepared && device.mIsDone(i)) header.fDone = true;
    if (!header.fDone) continue;
    header.fDone = false;
    uint8_t* buffer = fBuffers.data() + static_cast<size_t>(i) * kBufferBytes;
    fMixer.mMix(buffer, kBufferBytes);
    const uint32_t error = device.mWrite(i, buffer, kBufferBytes);
    if (error != 0) {
      J8_PCM_SAY("tWinPCMMgr::mThink(): waveOutWrite() returned failure\n");
      if (error == 5)
        J8_PCM_SAY("error code is: MMSYSERR_INVALHANDLE\n");
      else if (error == 34)
        J8_PCM_SAY("error code is: WAVERR_UNPREPARED\n");
      else
        J8_PCM_SAY("error code is: %u\n", error);
      mStop();
      fStatus = kPCMWriteFailed;
      break;
    }
    fSilentCount = fMixer.mGetActiveCount() == 0 ? fSilentCount + 1 : 0;
    ++fQueuedCount;
    // The count must exceed six, so the seventh silent buffer in a row closes the device. mStop
    // clears fRunning, which also ends this loop.
    if (fSilentCount > kBufferCount) mStop();  // reopened by the next channel start
  }
  --fThinkGuard;
}

// Also cleans up after a failed mInit, so it has to work on a half-built manager. It deletes every
// channel, so pointers from mNewChannel are dead afterwards.
void tWinPCMMgr::mShutdown() {
  ++fThinkGuard;  // no think step while this runs
  fTimer = false;
  fRunning = false;
  mCloseWaveOut();
  fBuffers.clear();
  fInitialised = false;
  fQueuedCount = 0;
  fSilentCount = 0;
  fMixer.mShutdown();
  --fThinkGuard;
}

// The block is zero-filled and must go back through mFree, which pairs this new[] with delete[]; a
// size of 0 or less gives null.
uint8_t* tWinPCMMgr::mAlloc(int32_t size) { return size > 0 ? new uint8_t[static_cast<size_t>(size)]() : nullptr; }

void tWinPCMMgr::mFree(uint8_t* block) { delete[] block; }

tPCMChan* tWinPCMMgr::mNewChannel() { return fMixer.mNewChannel(); }

void tWinPCMMgr::mDeleteChannel(tPCMChan* channel) { fMixer.mDeleteChannel(channel); }
