// tBucket: the pixel orders of the dissolve, and the shift registers that drive them.
//
// Modes 0 to 6 walk the area in a geometric order (rows, columns, reversed rows and columns,
// an inward and an outward spiral) and keep a list of pending positions that the fader draws
// from at random; mode 7 needs no list (the fader walks a shift register over the pixel
// indices). A position packs x in the low 16 bits and y in the high 16 bits. The register state
// is shared by the three steps and reset to 1 by every new bucket. Main thread only.
#pragma once

#include <cstdint>

// Galois steps over the shared state; each result is also the new state.
uint32_t gLfsrStep8();
uint32_t gLfsrStep19();
uint32_t gLfsrStep();               // the width set by gLfsrSetWidth
void gLfsrSetWidth(int32_t width);  // 0 to 31
uint32_t gLfsrTaps(int32_t width);
uint32_t gLfsrState();
void gLfsrSetState(uint32_t state);
void gSetBucketSize(int32_t size);
int32_t gGetBucketSize();

constexpr uint32_t gPackPosition(uint32_t x, uint32_t y) { return (x & 0xFFFF) | (y << 16); }

class tBucket {
 public:
  static constexpr int32_t kModeCount = 8;

  tBucket();
  virtual ~tBucket();
  tBucket(const tBucket&) = delete;
  tBucket& operator=(const tBucket&) = delete;

  // 0 to 7 as given, -1 a random mode; anything else is refused with 1. 5 on success.
  int32_t mSetMode(int32_t mode);
  int32_t mGetMode() const { return fMode; }

  // Resets the order for a width x height area, takes `list` (capacity entries, made by
  // gGlobalAllocLock; null for mode 7) and fills it with up to `remaining` positions.
  // 0 when a list is needed and missing, else 5.
  int32_t mInit(int32_t width, int32_t height, uint32_t* list, int32_t capacity, int32_t remaining);
  // The next position of the order.
  uint32_t mNext();

  int32_t mGetListSize() const { return fListSize; }
  void mSetListSize(int32_t size) { fListSize = size; }
  uint32_t* mGetList() const { return fList; }

 private:
  void mStartSpiral();
  void mStepSpiral();

  int32_t fListSize = 0;
  uint32_t* fList = nullptr;
  int32_t fX = 0, fY = 0;
  int32_t fDirection = 0;  // 0 right, 1 down, 2 left, 3 up
  int32_t fRunCounter = 0;
  int32_t fStep = 0;
  bool fStarted = false;
  int32_t fHorizontalRun = 0, fVerticalRun = 0;
  int32_t fWidth = 0, fHeight = 0;
  int32_t fDifference = 0, fHalfDifference = 0;
  int32_t fMode = 0;  // a fixed default until a mode is chosen
  bool fModeChosen = false;
};
