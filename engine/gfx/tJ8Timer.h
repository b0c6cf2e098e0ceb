// tJ8Timer: an engine timer, polled once a frame through the object tree's idle pass.
//
// It posts event 15 (word 1 the code, word 2 the timer's id) when its one-shot interval has passed
// (code 0, then disarmed) or each time its repeat interval has passed (code 1). Intervals run on
// the tick clock (gGetTicks), so they stand still while a modal box is open. The owner adds the
// timer to the tree (it only asks for idle calls) and recognises its events by the id.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"

class tJ8Timer : public tObjBase {
 public:
  static constexpr intptr_t kCodeOneShot = 0;
  static constexpr intptr_t kCodeRepeat = 1;

  tJ8Timer();

  // A non-zero interval (ms) starts the repeat timer with its last tick at now; 0 stops it.
  void mSetRepeat(uint32_t intervalMs);
  // A non-zero interval (ms) arms the one-shot timer from now; 0 disarms it.
  void mSetOneShot(uint32_t intervalMs);

  bool mIsRepeating() const { return fRepeatInterval != 0; }
  bool mIsOneShotArmed() const { return fOneShotInterval != 0; }
  uint32_t mGetRepeatInterval() const { return fRepeatInterval; }
  intptr_t mGetTimerId() const { return fTimerId; }
  // True for an event this timer posted with the code.
  bool mIsMyEvent(const tEvtRecord& event, intptr_t code) const;

  void mIdle() override;

 private:
  intptr_t fTimerId;
  uint32_t fOneShotInterval = 0;
  uint32_t fOneShotStart = 0;
  uint32_t fRepeatInterval = 0;
  uint32_t fLastTick = 0;
};
