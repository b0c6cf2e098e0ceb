/*
 * Generates pixel positions in a chosen order and stores them in a list, next to a small
 * shift-register generator. mSetMode must come before mInit, because mInit fills the list through
 * mNext, which picks its walk by fMode. The walk's place lives in the bucket, while the
 * generator's state is shared by all buckets.
 */
#include "engine/gfx/tBucket.h"

#include <cstdlib>

#include "engine/gfx/tEngineImage.h"
#include "engine/foundation/tDebug.h"

namespace {

// Indexed by register width: entry 8 is the mask gLfsrStep8 uses, entry 19 that of gLfsrStep19.
constexpr uint32_t kTaps[32] = {
    0x1,      0x1,       0x3,       0x6,       0xC,       0x14,       0x36,       0x60,
    0xB8,     0x110,     0x240,     0x500,     0xCA0,     0x1B00,     0x3500,     0x6000,
    0xB400,   0x12000,   0x20400,   0x72000,   0x90000,   0x140000,   0x300000,   0x420000,
    0xD80000, 0x1200000, 0x3880000, 0x7200000, 0x9000000, 0x14000000, 0x32800000, 0x48000000,
};

uint32_t gState = 1;
int32_t gWidth = 0;
int32_t gBucketSize = 30000;

// Shifts right and applies the taps when a 1 falls out: from state 1, taps 0xB8 give 0xB8, then
// 0x5C. State 0 stays 0 for good.
uint32_t gGalois(uint32_t taps) {
  const bool out = (gState & 1) != 0;
  gState >>= 1;
  if (out) gState ^= taps;
  return gState;
}

}  // namespace

uint32_t gLfsrStep8() { return gGalois(0xB8); }
uint32_t gLfsrStep19() { return gGalois(0x72000); }
uint32_t gLfsrStep() { return gGalois(kTaps[gWidth]); }
void gLfsrSetWidth(int32_t width) { gWidth = (width >= 0 && width < 32) ? width : 0; }
uint32_t gLfsrTaps(int32_t width) { return (width >= 0 && width < 32) ? kTaps[width] : 0; }
uint32_t gLfsrState() { return gState; }
void gLfsrSetState(uint32_t state) { gState = state; }
void gSetBucketSize(int32_t size) { gBucketSize = size; }
int32_t gGetBucketSize() { return gBucketSize; }

// Restarts the shared generator, so making a bucket also disturbs a sequence already running
// elsewhere.
tBucket::tBucket() { gState = 1; }

tBucket::~tBucket() {
  if (fList != nullptr) gGlobalUnlockFree(fList);
  fList = nullptr;
  fListSize = 0;
}

int32_t tBucket::mSetMode(int32_t mode) {
  if (mode == -1) mode = int32_t((gLfsrStep8() & 0xFFF) % kModeCount);
  if (mode < 0 || mode >= kModeCount) return 1;
  fMode = mode;
  fModeChosen = true;
  return 5;
}

// Takes over `list`, which the destructor or a later mInit with another list frees. Mode 7
// succeeds with no entries, even with a null list; otherwise filling stops at the smaller of
// `remaining` and `capacity`.
int32_t tBucket::mInit(int32_t width, int32_t height, uint32_t* list, int32_t capacity, int32_t remaining) {
  fX = fY = 0;
  fStarted = false;
  fDirection = 0;
  fWidth = width;
  fHeight = height;
  fDifference = std::abs(width - height);
  fHalfDifference = fDifference / 2;
  if (fList != nullptr && fList != list) gGlobalUnlockFree(fList);
  fList = list;
  fListSize = 0;
  if (fMode == 7) return 5;
  if (fList == nullptr) {
    gDebugReport("bucket was not allocated\n");
    return 0;
  }
  for (int32_t left = remaining; left >= 1 && fListSize < capacity; --left) fList[fListSize++] = mNext();
  return 5;
}

void tBucket::mStartSpiral() {
  fStarted = true;
  fDirection = 0;
  // Mode 5 winds inward from the top-left corner, its runs shrinking by one. At 4 by 3 it goes
  // right to (3,0), down to (3,2), left to (0,2), up to (0,1), and ends at (2,1).
  if (fMode == 5) {
    fX = fY = 0;
    fRunCounter = fWidth - 1;
    fStep = -1;
    fHorizontalRun = fWidth - 2;
    fVerticalRun = fHeight - 2;
    return;
  }
  // Mode 6 winds outward with growing runs. The first run covers the difference of the sides: 6 by
  // 4 starts at (2,1) and goes right to (4,1) before turning down.
  fStep = 1;
  if (fWidth > fHeight) {
    fX = fWidth / 2 - fHalfDifference;
    fY = fHeight / 2 - 1;
    fHorizontalRun = fDifference;
    fVerticalRun = 0;
  } else {
    fX = fWidth / 2;
    fY = fHeight / 2 - fHalfDifference - 1;
    fHorizontalRun = 0;
    fVerticalRun = fDifference;
  }
  fRunCounter = fHorizontalRun;
}

void tBucket::mStepSpiral() {
  auto move = [this](int32_t direction) {
    switch (direction) {
      case 0:
        if (++fX >= fWidth) fX = 0;
        break;
      case 1:
        if (++fY >= fHeight) fY = 0;
        break;
      case 2:
        if (fX > 0) --fX;
        break;
      default:
        if (fY > 0) --fY;
        break;
    }
  };
  if (fRunCounter-- != 0) {
    move(fDirection);
    return;
  }
  // The turn: one pixel into the new direction, then the next leg's length.
  const int32_t next = (fDirection + 1) % 4;
  move(next);
  // A turn has already moved one pixel, so a leg covers its run plus one. Horizontal and vertical
  // legs keep separate lengths.
  int32_t& run = (next == 1 || next == 3) ? fVerticalRun : fHorizontalRun;
  fRunCounter = run;
  run += fStep;
  fDirection = next;
}

uint32_t tBucket::mNext() {
  uint32_t out = 0;
  switch (fMode) {
    case 0:
    case 3:
      out = fMode == 0 ? gPackPosition(fX, fY) : gPackPosition(fWidth - fX - 1, fHeight - fY - 1);
      if (++fX >= fWidth) {
        fX = 0;
        if (++fY >= fHeight) fY = 0;
      }
      return out;
    case 1:
    case 2:
    case 4:
      // Mode 4 mirrors both coordinates, so it walks columns from the bottom-right corner upwards;
      // modes 1 and 2 give the same order.
      out = fMode != 4 ? gPackPosition(fX, fY) : gPackPosition(fWidth - fX - 1, fHeight - fY - 1);
      if (++fY >= fHeight) {
        fY = 0;
        if (++fX >= fWidth) fX = 0;
      }
      return out;
    case 5:
    case 6:
      if (!fStarted) mStartSpiral();
      out = gPackPosition(uint32_t(fX), uint32_t(fY));
      mStepSpiral();
      return out;
    default: return 0;
  }
}
