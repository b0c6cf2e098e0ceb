/*
 * Drives the microsecond clock and the freezable millisecond ticks from a fake system clock, so
 * each reading is exact. The clock tests choose between the counter and the millisecond path by
 * the fake's fields; the tick tests move its milliseconds by hand.
 */
#include "engine/foundation/tClock.h"

#include <gtest/gtest.h>

#include "platform/tSystemClock.h"
#include "platform/headless/tFakeSystemClock.h"

namespace {

class tClockTest : public testing::Test {
 protected:
  void SetUp() override {
    gSetSystemClock(&fFake);
    // Tick state is global, so it is reset on both sides of a test, after the clock has been
    // switched.
    gResetTicksForTests();
  }
  void TearDown() override {
    gSetSystemClock(nullptr);
    gResetTicksForTests();
  }
  tFakeSystemClock fFake;
};

TEST_F(tClockTest, MillisecondPathDoesNotWrapAtTwoToThe32Microseconds) {
  fFake.fHasCounter = false;
  // 5,000,000 ms are 5,000,000,000 microseconds, above 2^32 = 4,294,967,296; a 32-bit product
  // would have wrapped.
  fFake.fMilliseconds = 5000u * 1000u;
  twClock clock;
  clock.mStart();
  EXPECT_FALSE(clock.mUsesCounter());
  EXPECT_DOUBLE_EQ(clock.mNow(), 5000000000.0);
}

TEST_F(tClockTest, ZeroFrequencySelectsTheMillisecondPath) {
  fFake.fHasCounter = true;
  fFake.fFrequency = 0;
  fFake.fMilliseconds = 1234;
  twClock clock;
  clock.mStart();
  EXPECT_FALSE(clock.mUsesCounter());
  EXPECT_DOUBLE_EQ(clock.mNow(), 1234000.0);
}

TEST_F(tClockTest, CounterPathScalesToMicroseconds) {
  fFake.fFrequency = 3000000;
  // 4,500,000 counts at 3,000,000 a second are 1.5 seconds.
  fFake.fCount = 4500000;
  twClock clock;
  clock.mStart();
  EXPECT_TRUE(clock.mUsesCounter());
  EXPECT_DOUBLE_EQ(clock.mNow(), 1500000.0);
}

TEST_F(tClockTest, TicksResumeFromTheFreeze) {
  fFake.fMilliseconds = 1000;
  EXPECT_EQ(gGetTicks(), 1000u);  // the first reading is the system counter itself
  gFreezeTicks();
  fFake.mAdvanceMilliseconds(2000);
  EXPECT_EQ(gGetTicks(), 1000u);
  gUnfreezeTicks();
  // The 2000 ms spent frozen are left out for good: the system reads 3000 here while the ticks go
  // on from 1000.
  EXPECT_EQ(gGetTicks(), 1000u);
  fFake.mAdvanceMilliseconds(5);
  EXPECT_EQ(gGetTicks(), 1005u);
}

TEST_F(tClockTest, TicksSurviveTheSystemCounterWrapping) {
  fFake.fMilliseconds = 0xFFFFFFF0u;
  const uint32_t before = gGetTicks();
  fFake.fMilliseconds = 0x10u;
  // Unsigned subtraction gives the true distance across the wrap: 16 ms up to zero and 16 beyond,
  // 0x20 in all.
  EXPECT_EQ(gGetTicks() - before, 0x20u);
}

TEST_F(tClockTest, FreezesAreNotCounted) {
  fFake.fMilliseconds = 0;  // frozen at tick 0 still stands still
  gFreezeTicks();
  gFreezeTicks();
  fFake.mAdvanceMilliseconds(100);
  EXPECT_EQ(gGetTicks(), 0u);
  // One unfreeze ends both freezes.
  gUnfreezeTicks();
  EXPECT_FALSE(gTicksFrozen());
  fFake.mAdvanceMilliseconds(10);
  EXPECT_EQ(gGetTicks(), 10u);
}

}  // namespace
