/*
 * Copies a new picture over the back buffer a few pixels per draw, in a scattered order, until
 * none are left. The area must be set first, since the step size, the origin and the start are
 * refused without it. Starting clears fReady, which locks those setters; mIdle then builds the
 * bucket, and mDraw copies nothing until that is done. The bucket's list size is the signal
 * between the two: once it is 0 with no bucket pending, the next idle step sets fReady again. Pace
 * and budget are file-wide, shared by all faders.
 */
#include "engine/gfx/tFader.h"

#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tStageBase.h"
#include "engine/gfx/tSurface.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"

namespace {

int32_t gPixelsPerDraw = 7500;
int32_t gBudget = 0;
double gLastDraw = 0;

void gFaderSay(const char* text) { gDebugReport("%s", text); }

// Microseconds from either source; the tick count is in milliseconds and is scaled to match.
double gNow() {
  if (tClockPart* clock = tPart::mFindPart<tClockPart>()) return clock->mNow();
  return double(gGetTicks()) * 1000.0;
}

}  // namespace

int32_t gSetFaderGlobalA(int32_t pixelsPerDraw) {
  gPixelsPerDraw = pixelsPerDraw;
  return kFaderDone;
}

// Zero turns pacing off. mPace counts this value down, so after a run it holds what was left, not
// what was set.
int32_t gSetFaderGlobalB(int32_t milliseconds) {
  gBudget = milliseconds;
  return kFaderDone;
}

int32_t gGetFaderPixelsPerDraw() { return gPixelsPerDraw; }
int32_t gGetFaderBudget() { return gBudget; }

void gResetFaderGlobals() {
  gPixelsPerDraw = 7500;
  gBudget = 0;
  gLastDraw = 0;
  gSetBucketSize(30000);
}

tFader::tFader() = default;

tFader::~tFader() {
  fCallback = nullptr;
  fSource = nullptr;
  fDestination = nullptr;
  fInitialised = false;
}

// Keeps the source pointer without copying the pixels, so they must outlive the run. The bucket is
// only marked as pending here; mIdle builds it after the start.
int32_t tFader::mSetDissolveArea(const uint8_t* source, int32_t width, int32_t height) {
  if (source == nullptr) return kFaderFailure;
  if (!fReady) return kFaderNotReady;
  if (width <= 0 || height <= 0) return kFaderBadArgument;
  fWidth = width;
  fHeight = height;
  fCount = width * height;
  fInitialised = true;
  mSetBounds(fOriginX, fOriginY, fOriginX + width, fOriginY + height);
  mSetWantsIdle(false);
  fSource = source;
  fBucketPending = true;
  fRemaining = fCount;
  return kFaderDone;
}

// Sets how many positions the bucket's list holds, not the pixels per draw. mInitBucket reads it,
// so it has to be set before the first idle step of the run.
int32_t tFader::mDissolveStep(int32_t pixels) {
  if (!fInitialised) return kFaderNotInitialised;
  if (!fReady) return kFaderNotReady;
  if (pixels <= 0 || pixels > fCount) return kFaderBadArgument;
  gSetBucketSize(pixels);
  return kFaderDone;
}

int32_t tFader::mSetDissolveOrigin(int32_t x, int32_t y) {
  if (!fInitialised) return kFaderNotInitialised;
  if (!fReady) return kFaderNotReady;
  fOriginX = x;
  fOriginY = y;
  mSetBounds(x, y, x + fWidth, y + fHeight);
  return kFaderDone;
}

int32_t tFader::mStartDissolve(tFaderCallback callback, int32_t first, int32_t second, int32_t mode) {
  if (!fInitialised) return kFaderNotInitialised;
  if (!fReady) return kFaderNotReady;
  fBucket.mSetMode(mode);  // a mode outside -1 to 7 leaves the one in force
  fCallback = callback;
  fFirst = first;
  fSecond = second;
  fReady = false;
  mSetWantsIdle(true);
  return kFaderDone;
}

int32_t tFader::mInitBucket() {
  if (!fInitialised) return kFaderNotInitialised;
  fRemaining = fCount;
  uint32_t* list = nullptr;
  const int32_t size = gGetBucketSize();
  if (fBucket.mGetMode() != 7) {
    list = static_cast<uint32_t*>(gGlobalAllocLock(0, size_t(size) * sizeof(uint32_t)));
    if (list == nullptr) {
      gFaderSay("error during memory allocation\n");
      return kFaderFailure;
    }
  }
  if (fBucket.mInit(fWidth, fHeight, list, size, fRemaining) != kFaderDone) {
    gFaderSay("error during bucket initialization\n");
    return kFaderFailure;
  }
  // Cleared only on success: after a failure the bucket stays pending, draws copy nothing and the
  // next idle step tries again.
  fBucketPending = false;
  return kFaderDone;
}

void tFader::mIdle() {
  if (fReady) return;
  // Marks the area dirty on each idle step of a run, so that the redraw reaches mDraw.
  mInvalidateBounds();
  if (fBucket.mGetListSize() == 0) {
    if (fBucketPending)
      mInitBucket();
    else
      fReady = true;  // the run is over
    return;
  }
  if (fBucketPending) mInitBucket();
}

void tFader::mAttachDestination(uint8_t* pixels, int32_t rowBytes, int32_t width, int32_t height) {
  fDestination = pixels;
  fDestRowBytes = rowBytes;
  fDestWidth = width;
  fDestHeight = height;
}

void tFader::mDraw(const tRect*) {
  if (fReady) return;
  if (!fInitialised) {
    gFaderSay("fader not initialized !!");
    return;
  }
  tStageBase* stage = mGetStage();
  tSurface* back = stage != nullptr ? stage->mGetBackBuffer() : nullptr;
  if (back == nullptr || back->mGetPixels() == nullptr) return;
  // Taken at the first draw and kept, so the back buffer must stay in place during the run.
  if (fDestination == nullptr)
    mAttachDestination(back->mGetPixels(), back->mGetRowBytes(), back->mGetClip().mWidth(), back->mGetClip().mHeight());
  if (fBucketPending) return;  // the idle step makes the list first
  mPace();
  // The last copy may end the fade and delete this fader: only the local result is read after.
  const int32_t result = fBucket.mGetMode() == 7 ? mDissolveRandom() : mDissolveBucket();
  if (result != kFaderDone) gFaderSay("error during dissolve\n");
}

void tFader::mPace() {
  if (gBudget == 0) return;
  const double now = gNow();
  int32_t elapsed = 66;  // the first draw of a run
  if (fRemaining != fCount) {
    elapsed = int32_t((now - gLastDraw) * 0.001);
    // Two draws within a millisecond would divide by zero.
    if (elapsed < 1) elapsed = 1;
    gBudget -= elapsed;
  }
  // With a budget of 1000 ms and 307200 pixels, the first draw assumes 66 ms, which leaves 15
  // draws of 20480 pixels. If the next comes 50 ms later, 950 / 50 leaves 19 draws for the
  // remaining 286720, so 15090 each.
  const int32_t framesLeft = gBudget / elapsed;
  if (fRemaining > 0 && framesLeft > 0) {
    // At least one pixel a draw, so that a run paced down to nothing still ends.
    gPixelsPerDraw = fRemaining / framesLeft > 0 ? fRemaining / framesLeft : 1;
    gLastDraw = now;
  } else {
    gLastDraw = 0;
  }
}

int32_t tFader::mDissolveRandom() {
  // This mode has no list; the 1 only keeps mIdle from taking the run as over.
  fBucket.mSetListSize(1);
  int32_t width = 0;
  while ((int64_t(1) << width) < fCount) ++width;
  // The smallest register that spans all indices: 640 x 480 is 307200 pixels, more than 2^18, so
  // the width is 19.
  gLfsrSetWidth(width);
  if (fRemaining == fCount) {
    // A state left outside this register's range by another order would repeat some indices
    // and miss others; any non-zero value inside it lies on the full cycle.
    const uint32_t mask = width >= 32 ? 0xFFFFFFFFu : ((uint32_t(1) << width) - 1);
    uint32_t state = gLfsrState() & mask;
    gLfsrSetState(state != 0 ? state : 1);
  }
  for (int32_t n = 0; n < gPixelsPerDraw && fRemaining != 0; ++n) {
    // The register never yields 0, so pixel (0, 0) is copied by hand first.
    if (fRemaining == fCount) {
      mCopyPixel(0, 0);
      --fRemaining;
      continue;
    }
    const uint32_t r = gLfsrStep();
    // Values past the area are skipped but still use up a turn, so a draw may copy fewer than
    // gPixelsPerDraw. In a 640-wide area, 1000 gives x 360 and y 1.
    if (r < uint32_t(fCount)) {
      const int32_t x = int32_t(r % uint32_t(fWidth));
      mCopyPixel(x, int32_t((r - uint32_t(x)) / uint32_t(fWidth)));
      --fRemaining;
    }
  }
  if (fRemaining == 0) {
    // Must come before mFinish, whose callback may delete the fader.
    fBucket.mSetListSize(0);
    mFinish();
  }
  return kFaderDone;
}

int32_t tFader::mDissolveBucket() {
  uint32_t* list = fBucket.mGetList();
  for (int32_t n = 0; n < gPixelsPerDraw && fBucket.mGetListSize() > 0; ++n) {
    const int32_t size = fBucket.mGetListSize();
    const int32_t i = int32_t(gLfsrStep19() % uint32_t(size));
    if (i >= size || list == nullptr) {
      gFaderSay("fader: index into fBucket too large\n");
      fRemaining = 0;
      fBucket.mSetListSize(0);
      return kFaderFailure;
    }
    const uint32_t position = list[i];
    mCopyPixel(int32_t(position & 0xFFFF), int32_t(position >> 16));
    // While the count lasts, the drawn slot is refilled from the order. After that the last entry
    // fills the hole: with 5 entries and i at 2, entry 4 moves to slot 2 and the size becomes 4.
    if (fRemaining == 0) {
      list[i] = list[size - 1];
      fBucket.mSetListSize(size - 1);
      if (size - 1 == 0) {
        mFinish();
        return kFaderDone;
      }
    } else {
      list[i] = fBucket.mNext();
      --fRemaining;
    }
  }
  return kFaderDone;
}

int32_t tFader::mCopyPixel(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) return kFaderBadArgument;
  const int32_t dx = fOriginX + x;
  const int32_t dy = fOriginY + y;
  // A pixel outside the destination is skipped without an error and the callers still count it, so
  // an area partly off the stage finishes as usual.
  if (dx < 0 || dy < 0 || dx >= fDestWidth || dy >= fDestHeight) return kFaderDone;
  fDestination[intptr_t(fDestRowBytes) * dy + dx] = fSource[intptr_t(fWidth) * y + x];
  return kFaderDone;
}

void tFader::mFinish() {
  const tFaderCallback callback = fCallback;
  const int32_t first = fFirst, second = fSecond;
  if (callback != nullptr) callback(first, second);
}
