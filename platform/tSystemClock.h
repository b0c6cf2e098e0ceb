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
