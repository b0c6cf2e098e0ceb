/*
 * Provides two independent times: twClock scales the system counter to microseconds, and the tick
 * functions add up millisecond steps in gTicks. gUnfreezeTicks takes a new base reading, so the
 * time spent frozen never enters the sum.
 */
#include "engine/foundation/tClock.h"

#include "platform/tSystemClock.h"

namespace {

struct tTickState {
  uint32_t fAccumulated = 0;
  uint32_t fLastReading = 0;
  uint32_t fFrozenValue = 0;
  bool fFrozen = false;  // a flag of its own, so that a clock frozen at 0 still stands still
};

tTickState gTicks;

}  // namespace

void twClock::mStart() {
  fUnitsPerSecond = 1000000;
  uint64_t frequency = 0;
  // The zero test protects the division in mNow.
  fCounterAvailable = gSystemClock().mCounterFrequency(frequency) && frequency != 0;
  fCounterFrequency = static_cast<double>(frequency);
}

double twClock::mNow() {
  if (fCounterAvailable) return static_cast<double>(gSystemClock().mCounter()) * fUnitsPerSecond / fCounterFrequency;
  // Widened before multiplying: 5,000,000 ms times 1000 would not fit in 32 bits.
  return static_cast<double>(static_cast<uint64_t>(gSystemClock().mMilliseconds()) * 1000u);
}

tClockPart* gGetClockPart() { return tPart::mGetPart<tClockPart>(); }

uint32_t gGetTicks() {
  if (gTicks.fFrozen) return gTicks.fFrozenValue;
  const uint32_t now = gSystemClock().mMilliseconds();
  gTicks.fAccumulated += now - gTicks.fLastReading;  // unsigned: a wrap still gives the right step
  gTicks.fLastReading = now;
  return gTicks.fAccumulated;
}

void gFreezeTicks() {
  // While frozen this answers the frozen value, so a second freeze does not move it.
  const uint32_t now = gGetTicks();
  gTicks.fFrozenValue = now;
  gTicks.fFrozen = true;
}

void gUnfreezeTicks() {
  if (!gTicks.fFrozen) return;
  gTicks.fAccumulated = gTicks.fFrozenValue;
  gTicks.fLastReading = gSystemClock().mMilliseconds();
  gTicks.fFrozenValue = 0;
  gTicks.fFrozen = false;
}

bool gTicksFrozen() { return gTicks.fFrozen; }

void gResetTicksForTests() { gTicks = tTickState(); }
