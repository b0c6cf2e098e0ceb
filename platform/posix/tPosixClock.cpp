/*
 * Supplies the system clock, monotonic for intervals and real-time for wall time, unless another
 * clock is installed.
 */
#include <time.h>

#include "platform/tSystemClock.h"

namespace {

class tPosixClock : public tSystemClock {
 public:
  // Cutting to 32 bits makes this wrap after about 49.7 days, so times have to be compared by
  // difference.
  uint32_t mMilliseconds() override { return static_cast<uint32_t>(mMonotonicNanoseconds() / 1000000u); }
  bool mCounterFrequency(uint64_t& countsPerSecond) override {
    // mCounter counts nanoseconds, hence a thousand million counts a second; the two must change
    // together.
    countsPerSecond = 1000000000u;
    return true;
  }
  uint64_t mCounter() override { return mMonotonicNanoseconds(); }
  int64_t mWallMicroseconds() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
  }

 private:
  static uint64_t mMonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
  }
};

tPosixClock gPosixClock;
tSystemClock* gInstalledClock = nullptr;

}  // namespace

tSystemClock& gSystemClock() { return gInstalledClock != nullptr ? *gInstalledClock : gPosixClock; }

void gSetSystemClock(tSystemClock* clock) { gInstalledClock = clock; }
