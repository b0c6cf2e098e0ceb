// tFramePacer: when the windowed message loop may start its next frame, on the system clock.
//
// Frames start at most once a period. A frame that starts late moves the ones after it, so that
// a slow stretch is not followed by a burst of frames to catch up.
#pragma once

#include <cstdint>

class tFramePacer {
 public:
  explicit tFramePacer(uint32_t framesPerSecond);

  // Microseconds until the next frame may start; 0 when it may start now.
  uint64_t mMicrosecondsToFrame() const;
  // A frame starts now.
  void mStartFrame();

 private:
  static uint64_t mNow();

  uint64_t fPeriod;
  uint64_t fDue = 0;  // the first frame may start at once
};
