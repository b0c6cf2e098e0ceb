// The window messages waiting for the shell, and the main-thread timers. Both window backends
// keep one: a timer becomes a message once its period has passed on the system clock (the fake
// clock drives it in tests), and only when no other message waits.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/tWindowBackend.h"

class tWindowQueue {
 public:
  void mPost(const tWindowMessage& message) { fQueue.push_back(message); }
  void mPost(eWindowMessage message, intptr_t word = 0, intptr_t lng = 0, int32_t x = 0, int32_t y = 0,
             uint32_t modifiers = 0);
  bool mIsEmpty() const { return fQueue.empty(); }
  // The first waiting message; when none waits, the timers that are due first become messages.
  bool mPop(tWindowMessage& out);
  // Milliseconds until the first timer falls due (0: one is due); false when no timer runs.
  bool mMillisecondsToTimer(uint32_t& milliseconds) const;
  void mStartTimer(int32_t id, uint32_t milliseconds);
  void mStopTimer(int32_t id);
  void mClearMessages() { fQueue.clear(); }
  void mClearTimers() { fTimers.clear(); }

 private:
  struct tTimer {
    int32_t fId;
    uint32_t fPeriod;
    uint32_t fDue;  // on the millisecond counter, which wraps: compared by difference
  };
  std::deque<tWindowMessage> fQueue;
  std::deque<tTimer> fTimers;
};
