/*
 * Holds the clock readings as plain public fields, which stay put until a test sets them or
 * advances them all together.
 */
#pragma once

#include <cstdint>

#include "platform/tSystemClock.h"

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
    // At the default frequency 5 ms add 5000 counts; the division drops any fraction of a count.
    fCount += fFrequency * ms / 1000;
    fWallMicroseconds += int64_t(ms) * 1000;
  }

  uint32_t fMilliseconds = 0;
  bool fHasCounter = true;
  uint64_t fFrequency = 1000000;
  uint64_t fCount = 0;
  int64_t fWallMicroseconds = 0;
};
