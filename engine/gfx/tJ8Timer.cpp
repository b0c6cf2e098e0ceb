#include "engine/gfx/tJ8Timer.h"

#include "engine/foundation/tClock.h"
#include "engine/foundation/tRandom.h"

namespace {

void gPostTimerEvent(intptr_t code, intptr_t id) {
  tEvtRecord event;
  event.fType = kEvtTimer;
  event.fWord[1] = code;
  event.fWord[2] = id;
  gPostEvent(event);
}

}  // namespace

tJ8Timer::tJ8Timer() : fTimerId(static_cast<intptr_t>(gGetTicks()) + gRandomNext()) { mSetWantsIdle(true); }

void tJ8Timer::mSetRepeat(uint32_t intervalMs) {
  fRepeatInterval = intervalMs;
  fLastTick = gGetTicks();
}

void tJ8Timer::mSetOneShot(uint32_t intervalMs) {
  fOneShotInterval = intervalMs;
  fOneShotStart = gGetTicks();
}

bool tJ8Timer::mIsMyEvent(const tEvtRecord& event, intptr_t code) const {
  return event.fType == kEvtTimer && event.fWord[1] == code && event.fWord[2] == fTimerId;
}

void tJ8Timer::mIdle() {
  tObjBase::mIdle();
  const uint32_t now = gGetTicks();
  if (fOneShotInterval != 0 && now - fOneShotStart > fOneShotInterval) {
    fOneShotInterval = 0;
    gPostTimerEvent(kCodeOneShot, fTimerId);
  }
  if (fRepeatInterval != 0 && now - fLastTick > fRepeatInterval) {
    fLastTick = now;
    gPostTimerEvent(kCodeRepeat, fTimerId);
  }
}
