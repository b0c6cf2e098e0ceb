// tFader: the pixel dissolve from the stage's current picture to a new one.
//
// The stage's fade makes one fader per transition: it gives the fader the new picture (8-bit
// rows of exactly the area's width), the bucket size, the pixels per draw, the time budget and
// the area's position, adds it to the tree and starts it. While it runs, its idle step keeps its
// area dirty and its draw step copies the next pixels into the back buffer in the order of its
// tBucket; the completion callback runs once, from inside the draw that copies the last pixel,
// and may delete the fader. With a time budget the pixels per draw are paced from the time
// between draws so that the dissolve ends within it. Main thread only.
#pragma once

#include <cstdint>

#include "engine/gfx/tBucket.h"
#include "engine/gfx/tObjBase.h"

using tFaderCallback = void (*)(int32_t first, int32_t second);

// The statuses of the fader's operations.
enum eFaderStatus : int32_t {
  kFaderFailure = 0,
  kFaderBadArgument = 1,
  kFaderNotReady = 2,
  kFaderNotInitialised = 3,
  kFaderDone = 5,
};

int32_t gSetFaderGlobalA(int32_t pixelsPerDraw);
int32_t gSetFaderGlobalB(int32_t milliseconds);
int32_t gGetFaderPixelsPerDraw();
int32_t gGetFaderBudget();
// Back to the program's start values (pixels per draw, budget, bucket size, last draw time).
void gResetFaderGlobals();

class tFader : public tObjBase {
 public:
  tFader();
  ~tFader() override;

  int32_t mSetDissolveArea(const uint8_t* source, int32_t width, int32_t height);
  int32_t mDissolveStep(int32_t pixels);
  int32_t mSetDissolveOrigin(int32_t x, int32_t y);
  int32_t mStartDissolve(tFaderCallback callback, int32_t first, int32_t second, int32_t mode);

  void mIdle() override;
  void mDraw(const tRect* clip) override;

  bool mIsReady() const { return fReady; }
  bool mIsInitialised() const { return fInitialised; }
  int32_t mGetRemaining() const { return fRemaining; }
  tBucket& mGetBucket() { return fBucket; }

 private:
  int32_t mInitBucket();
  void mAttachDestination(uint8_t* pixels, int32_t rowBytes, int32_t width, int32_t height);
  void mPace();
  int32_t mDissolveRandom();
  int32_t mDissolveBucket();
  int32_t mCopyPixel(int32_t x, int32_t y);
  // Ends the run: after the callback the fader may be gone, so nothing of it is touched.
  void mFinish();

  tFaderCallback fCallback = nullptr;
  int32_t fFirst = 0, fSecond = 0;
  bool fInitialised = false;
  int32_t fWidth = 0, fHeight = 0, fCount = 0;
  int32_t fOriginX = 0, fOriginY = 0;
  uint8_t* fDestination = nullptr;
  const uint8_t* fSource = nullptr;
  int32_t fRemaining = 0;
  bool fBucketPending = false;
  tBucket fBucket;
  int32_t fDestHeight = 0, fDestWidth = 0, fDestRowBytes = 0;
  bool fReady = true;
};
