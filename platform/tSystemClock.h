// The operating system's clocks, as the engine's clock part and tick clock use them.
//
// The engine never reads a system clock directly: it asks the current tSystemClock, which is the
// POSIX clock unless a test installs a fake one.
#pragma once

#include <cstdint>

class tSystemClock {
 public:
  virtual ~tSystemClock() = default;
  // A free-running millisecond counter that wraps at 2^32 (the machine's up time).
  virtual uint32_t mMilliseconds() = 0;
  // The high-resolution counter: false, or a frequency of 0, when there is none.
  virtual bool mCounterFrequency(uint64_t& countsPerSecond) = 0;
  virtual uint64_t mCounter() = 0;
  // Wall-clock time in microseconds since 1970-01-01 00:00 UTC.
  virtual int64_t mWallMicroseconds() = 0;
};

tSystemClock& gSystemClock();
// Installs a clock (tests); null puts the system's own back.
void gSetSystemClock(tSystemClock* clock);

// A clock that only moves when told to: for tests.
class tFakeSystemClock : public tSystemClock {
 public:
  uint32_t mMilliseconds() override { return fMilliseconds; }
  bool mCounterFrequency(uint64_t& countsPerSecond) override {
    countsPerSecond = fFrequency;
    return fHasCounter;
  }
  uint64_t mCounter() override { return fCount; }
  int64_t mWallMicroseconds() override { return fWallMicroseconds; }

  void mAdvanceMilliseconds(uint32_t ms) {
    fMilliseconds += ms;
    fCount += fFrequency * ms / 1000;
    fWallMicroseconds += int64_t(ms) * 1000;
  }

  uint32_t fMilliseconds = 0;
  bool fHasCounter = true;
  uint64_t fFrequency = 1000000;
  uint64_t fCount = 0;
  int64_t fWallMicroseconds = 0;
};
