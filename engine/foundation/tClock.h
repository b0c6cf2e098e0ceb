// Clocks: the clock part's microsecond time and the engine's tick clock.
//
// twClock::mNow gives microseconds from the high-resolution counter, or from the millisecond
// counter when there is none; only differences mean anything. The tick clock (gGetTicks) counts
// milliseconds and stands still while frozen, which the engine does while a modal box is open,
// so sequences, timers and fades do not jump after a pause.
#pragma once

#include <cstdint>

#include "engine/foundation/tPart.h"

class tClockPart : public tPart {
 public:
  virtual double mNow() = 0;  // microseconds
};

class twClock : public tClockPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  bool mIsSame(const tPart* other) const override { return dynamic_cast<const tClockPart*>(other) != nullptr; }
  void mStart() override;
  void mStop() override {}
  double mNow() override;

  bool mUsesCounter() const { return fCounterAvailable; }

 private:
  bool fCounterAvailable = false;
  uint32_t fUnitsPerSecond = 1000000;
  double fCounterFrequency = 0;
};

tClockPart* gGetClockPart();

uint32_t gGetTicks();
void gFreezeTicks();
void gUnfreezeTicks();
bool gTicksFrozen();
// Back to the state at program start; for tests.
void gResetTicksForTests();
