/*
 * Turns the system clock into microseconds and keeps the time at which the next frame is due.
 */
#include "platform/headless/tFramePacer.h"

#include "platform/tSystemClock.h"

tFramePacer::tFramePacer(uint32_t framesPerSecond) : fPeriod(1000000u / (framesPerSecond > 0 ? framesPerSecond : 1)) {}

uint64_t tFramePacer::mNow() {
  tSystemClock& clock = gSystemClock();
  uint64_t frequency = 0;
  if (!clock.mCounterFrequency(frequency) || frequency == 0) return uint64_t(clock.mMilliseconds()) * 1000u;
  const uint64_t count = clock.mCounter();
  // Whole seconds are split off first so that a large count does not overflow when multiplied.
  return count / frequency * 1000000u + count % frequency * 1000000u / frequency;
}

uint64_t tFramePacer::mMicrosecondsToFrame() const {
  const uint64_t now = mNow();
  return now >= fDue ? 0 : fDue - now;
}

void tFramePacer::mStartFrame() {
  const uint64_t now = mNow();
  fDue += fPeriod;
  // With a period of 16666, a due time of 33332 reached at 40000 moves to 56666; one still ahead
  // keeps the steady beat.
  if (fDue <= now) fDue = now + fPeriod;
}
