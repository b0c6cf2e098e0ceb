/*
 * Keeps window messages in posting order and turns due timers into kMsgTimer messages at the
 * moment a caller pops an empty queue. Nothing fires by itself, so timers depend on regular calls
 * to mPop.
 */
#include "platform/headless/tWindowQueue.h"

#include <algorithm>
#include <climits>

#include "platform/tSystemClock.h"

void tWindowQueue::mPost(eWindowMessage message, intptr_t word, intptr_t lng, int32_t x, int32_t y,
                         uint32_t modifiers) {
  tWindowMessage out;
  out.fMessage = message;
  out.fWord = word;
  out.fLong = lng;
  out.fX = x;
  out.fY = y;
  out.fModifiers = modifiers;
  fQueue.push_back(out);
}

bool tWindowQueue::mPop(tWindowMessage& out) {
  if (fQueue.empty()) {
    const uint32_t now = gSystemClock().mMilliseconds();
    for (tTimer& timer : fTimers) {
      // The signed difference survives the counter's wrap: due at 5 with now at 0xFFFFFFFB gives
      // -10, so not yet due.
      if (int32_t(now - timer.fDue) < 0) continue;
      // Counted from now, not from the old due time, so periods missed meanwhile yield one
      // message, not a burst.
      timer.fDue = now + timer.fPeriod;
      mPost(kMsgTimer, timer.fId);
    }
  }
  if (fQueue.empty()) return false;
  out = fQueue.front();
  fQueue.pop_front();
  return true;
}

bool tWindowQueue::mMillisecondsToTimer(uint32_t& milliseconds) const {
  if (fTimers.empty()) return false;
  const uint32_t now = gSystemClock().mMilliseconds();
  int32_t first = INT32_MAX;
  for (const tTimer& timer : fTimers) first = std::min(first, int32_t(timer.fDue - now));
  milliseconds = uint32_t(std::max(first, 0));
  return true;
}

void tWindowQueue::mStartTimer(int32_t id, uint32_t milliseconds) {
  // Starting a running id replaces its timer, so an id is held at most once and mStopTimer can
  // stop at the first match.
  mStopTimer(id);
  fTimers.push_back({id, milliseconds, gSystemClock().mMilliseconds() + milliseconds});
}

void tWindowQueue::mStopTimer(int32_t id) {
  for (auto at = fTimers.begin(); at != fTimers.end(); ++at)
    if (at->fId == id) {
      fTimers.erase(at);
      return;
    }
}
