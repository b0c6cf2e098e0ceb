// The PCM manager: the one owner of the wave-out device and of the mixer.
//
// mInit probes the device, falling back from the asked format to lower ones, and closes it
// again; a channel start opens it, and a 54 ms main-thread timer (gPCMTimerProc) mixes and
// queues each of its six 2048-byte buffers the device has finished. After more than six silent
// buffers in a row the device is closed, so other programs can use it. Device failures go to
// the debug output and the status code; the game carries on without sound.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sound/tPCMChan.h"
#include "engine/sound/tPCMMixer.h"

enum ePCMStatus : int32_t {
  kPCMOk = 0,
  kPCMSetupFailed = 1,
  kPCMBadFormat = 2,
  kPCMNoTimer = 3,
  kPCMNoDevice = 4,
  kPCMWriteFailed = 5,
  kPCMNotInitialised = 8,
  kPCMPrepareFailed = 9,
};

class tPCMMgr {
 public:
  virtual ~tPCMMgr() = default;
  virtual int32_t mInit(int32_t format, int32_t rate) = 0;
  virtual void mShutdown() = 0;
  virtual uint8_t* mAlloc(int32_t size) = 0;
  virtual void mFree(uint8_t* block) = 0;
  virtual tPCMChan* mNewChannel() = 0;
  virtual void mDeleteChannel(tPCMChan* channel) = 0;
  virtual bool mStart() = 0;
  virtual bool mStop() = 0;
  virtual void mSetMasterVolume(int32_t volume) = 0;
  virtual int32_t mGetMasterVolume() = 0;
  virtual int32_t mGetFormat() = 0;
  virtual int32_t mGetRate() = 0;
};

class tWinPCMMgr : public tPCMMgr {
 public:
  static constexpr int32_t kBufferCount = 6;
  static constexpr int32_t kBufferBytes = 2048;
  static constexpr uint32_t kTimerMilliseconds = 54;

  tWinPCMMgr();
  ~tWinPCMMgr() override;

  int32_t mInit(int32_t format, int32_t rate) override;
  void mShutdown() override;
  uint8_t* mAlloc(int32_t size) override;
  void mFree(uint8_t* block) override;
  tPCMChan* mNewChannel() override;
  void mDeleteChannel(tPCMChan* channel) override;
  bool mStart() override;
  bool mStop() override;
  void mSetMasterVolume(int32_t volume) override { fMixer.mSetMasterVolume(volume); }
  int32_t mGetMasterVolume() override { return fMixer.mGetMasterVolume(); }
  int32_t mGetFormat() override { return fFormat; }
  int32_t mGetRate() override { return fRate; }

  // The timer step: mixes and queues every buffer the device has finished.
  void mThink();

  int32_t mGetStatus() const { return fStatus; }
  bool mIsInitialised() const { return fInitialised; }
  bool mIsRunning() const { return fRunning; }
  bool mIsOpen() const { return fOpen; }
  int32_t mGetQueuedCount() const { return fQueuedCount; }
  tPCMMixer& mGetMixer() { return fMixer; }

 private:
  int32_t mOpenWaveOut(int32_t format, int32_t rate);
  void mCloseWaveOut();
  bool mPrepareHeaders();

  struct tHeader {
    bool fPrepared = false;
    bool fDone = false;
  };

  int32_t fStatus = kPCMNotInitialised;
  bool fInitialised = false;
  bool fRunning = false;
  bool fOpen = false;
  int32_t fQueuedCount = 0;
  int32_t fSilentCount = 0;
  std::vector<uint8_t> fBuffers;
  tHeader fHeaders[kBufferCount];
  tPCMMixer fMixer;
  bool fTimer = false;
  int32_t fFormat = 0;
  int32_t fRate = 0;
  int32_t fThinkGuard = -1;
};

// The program's one PCM manager.
tWinPCMMgr& gGetPCMMgr();
// The 54 ms timer's procedure: runs the think step unless it is already running.
void gPCMTimerProc();
