// tJ8Timer: an engine timer, polled once a frame through the object tree's idle pass.
//
// Once armed it posts event 15 (word 1 the code, word 2 the timer's id) when its one-shot
// interval has passed (code 0, then disarmed) and each time its repeat interval has passed
// (code 1), at most once a frame however much time went by; "passed" means more than the
// interval, so a one-shot of 0 ms fires at the first idle after the clock moved on. Intervals
// run on the tick clock (gGetTicks), so they stand still while a modal box is open. The owner
// adds the timer to the tree (it only asks for idle calls) and recognises its events by the id;
// events already queued outlive the timer. A full queue drops the event; the one-shot is
// disarmed all the same.
#pragma once

#include <cstdint>

#include "engine/gfx/tObjBase.h"

class tJ8Timer : public tObjBase {
 public:
  static constexpr intptr_t kCodeOneShot = 0;
  static constexpr intptr_t kCodeRepeat = 1;

  tJ8Timer();
  // A timer whose id its owner gives, drawing nothing from the shared random generator.
  explicit tJ8Timer(intptr_t timerId);

  // Arms the one-shot from now; arming again restarts it.
  void mStartOnce(uint32_t intervalMs);
  // A non-zero interval (ms) arms the repeat with its last tick at now; 0 disarms it.
  void mSetRepeat(uint32_t intervalMs);
  // Posts a timer event with the code now.
  void mPostEvent(uint16_t code);

  bool mIsRepeating() const { return fRepeatArmed; }
  bool mIsOneShotArmed() const { return fOneShotArmed; }
  uint32_t mGetRepeatInterval() const { return fRepeatInterval; }
  intptr_t mGetTimerId() const { return fTimerId; }
  // True for an event this timer posted with the code.
  bool mIsMyEvent(const tEvtRecord& event, intptr_t code) const;

  void mIdle() override;

 private:
  bool fOneShotArmed = false;
  uint32_t fOneShotInterval = 0;
  uint32_t fOneShotStart = 0;
  bool fRepeatArmed = false;
  uint32_t fRepeatInterval = 0;
  uint32_t fLastRepeat = 0;
  intptr_t fTimerId;
};
