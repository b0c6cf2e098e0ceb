// One playing sound of the PCM mixer: two buffer slots fed by a sound stream, volume and pan
// tables, and the state the mixer reads (0 playing, 1 stopped, 2 finished).
//
// For 16-bit sources the first entries of the two tables are the left and right multipliers;
// for 8-bit sources they hold, per byte value, the scaled signed sample to add.
#pragma once

#include <cstdint>

class tPCMMixer;

enum ePCMFormat : int32_t { kPCMMono8 = 1, kPCMStereo8 = 2, kPCMMono16 = 3, kPCMStereo16 = 4 };

enum ePCMChanState : int32_t { kChanPlaying = 0, kChanStopped = 1, kChanFinished = 2 };

class tPCMChan {
 public:
  virtual ~tPCMChan() = default;
  virtual int32_t mGetState() const = 0;
  virtual void mSetBuffer(const uint8_t* data, int32_t length, int32_t position) = 0;
  virtual const uint8_t* mGetBuffer() const = 0;
  virtual int32_t mGetLength() const = 0;
  virtual void mSetVolume(int32_t volume) = 0;
  virtual int32_t mGetVolume() const = 0;
  virtual void mSetPan(int32_t pan) = 0;
  virtual int32_t mGetPan() const = 0;
  virtual void mSetPosition(int32_t position) = 0;
  virtual int32_t mGetPosition() const = 0;
  virtual void mSetOneShot(bool oneShot) = 0;
  virtual bool mGetOneShot() const = 0;
  virtual void mSetLoops(int32_t loops) = 0;
  virtual int32_t mGetLoops() const = 0;
  virtual void mReset() = 0;
  virtual void mPrimeDoubleBuffer() = 0;
  virtual void mSetFormat(int32_t format) = 0;
  virtual void mSetRate(int32_t rate) = 0;
  virtual void mStart() = 0;
  virtual void mResume() = 0;
  virtual void mStop() = 0;
  virtual int32_t mNextFillBuffer() = 0;
  virtual void mFillBuffer(const uint8_t* data, int32_t length, bool start) = 0;
};

class tPCMChanDW : public tPCMChan {
 public:
  struct tSlot {
    const uint8_t* fData = nullptr;
    int32_t fPosition = 0;  // bytes
    int32_t fLength = 0;    // bytes
    bool fExpected = false;
  };

  explicit tPCMChanDW(tPCMMixer* owner);

  int32_t mGetState() const override { return fState; }
  void mSetBuffer(const uint8_t* data, int32_t length, int32_t position) override;
  const uint8_t* mGetBuffer() const override { return fSlots[0].fData; }
  int32_t mGetLength() const override { return fSlots[0].fLength; }
  void mSetVolume(int32_t volume) override;
  int32_t mGetVolume() const override { return fVolume; }
  void mSetPan(int32_t pan) override;
  int32_t mGetPan() const override { return fPan; }
  void mSetPosition(int32_t position) override { fSlots[fCurrent].fPosition = position; }
  int32_t mGetPosition() const override { return fSlots[fCurrent].fPosition; }
  void mSetOneShot(bool oneShot) override { fOneShot = oneShot; }
  bool mGetOneShot() const override { return fOneShot; }
  void mSetLoops(int32_t loops) override { fLoops = loops; }
  int32_t mGetLoops() const override { return fLoops; }
  void mReset() override;
  void mPrimeDoubleBuffer() override;
  void mSetFormat(int32_t format) override;
  void mSetRate(int32_t rate) override { fRate = rate; }
  int32_t mGetRate() const { return fRate; }
  int32_t mGetFormat() const { return fFormat; }
  void mStart() override;
  void mResume() override;
  void mStop() override { fState = kChanStopped; }
  int32_t mNextFillBuffer() override;
  void mFillBuffer(const uint8_t* data, int32_t length, bool start) override;

  void mBuildTables();

  // What the mixer works on.
  tPCMChanDW* fNext = nullptr;
  int32_t fState = kChanStopped;
  tPCMMixer* fOwner;
  tSlot fSlots[2];
  int32_t fCurrent = 0;
  int32_t fLeft[256] = {};
  int32_t fRight[256] = {};

 private:
  int32_t fRate = 22050;
  int32_t fFormat = kPCMMono8;
  int32_t fVolume = 127;
  int32_t fPan = 64;
  bool fOneShot = false;
  int32_t fLoops = 1;
  int32_t fFillState = -2;
  int32_t fNextFill = -1;
};

// The pan law: left and right weights (0 to 128) of a pan from 0 to 127.
int32_t gPanLeft(int32_t pan);
int32_t gPanRight(int32_t pan);
