/*
 * Posts timer events from the idle step once an interval has passed, so their precision depends on
 * how often idling happens. The timer id in each event lets mIsMyEvent tell timers apart.
 */
#include "engine/gfx/tJ8Timer.h"

#include "engine/foundation/tClock.h"
#include "engine/foundation/tRandom.h"

tJ8Timer::tJ8Timer() : fTimerId(static_cast<intptr_t>(gGetTicks()) + gRandomNext()) { mSetWantsIdle(true); }

tJ8Timer::tJ8Timer(intptr_t timerId) : fTimerId(timerId) { mSetWantsIdle(true); }

void tJ8Timer::mStartOnce(uint32_t intervalMs) {
  fOneShotArmed = true;
  fOneShotInterval = intervalMs;
  fOneShotStart = gGetTicks();
}

// An interval of 0 stops the repeat.
void tJ8Timer::mSetRepeat(uint32_t intervalMs) {
  fRepeatArmed = intervalMs != 0;
  fRepeatInterval = intervalMs;
  fLastRepeat = gGetTicks();
}

void tJ8Timer::mPostEvent(uint16_t code) { gPostEvent(tTimerEvent{code, fTimerId}.mRecord()); }

bool tJ8Timer::mIsMyEvent(const tEvtRecord& event, intptr_t code) const {
  if (!tTimerEvent::mIs(event)) return false;
  const tTimerEvent timer = tTimerEvent::mFrom(event);
  return timer.fCode == code && timer.fTimerId == fTimerId;
}

void tJ8Timer::mIdle() {
  tObjBase::mIdle();
  const uint32_t now = gGetTicks();
  // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 is 32.
  if (fOneShotArmed && now - fOneShotStart > fOneShotInterval) {
    fOneShotArmed = false;
    mPostEvent(kCodeOneShot);
  }
  if (fRepeatArmed && now - fLastRepeat > fRepeatInterval) {
    // Restarting from now means a late idle step posts one event, not a backlog.
    fLastRepeat = now;
    mPostEvent(kCodeRepeat);
  }
}
