/*
 * Scans the shown rows once the wait has passed and latches its single warning.
 */
#include "game/lobby/tServerListWatch.h"

bool tServerListWatch::mWarnNow(double now) {
  if (fWarned || now - fOpenedAt <= kWarnAfterMicros) return false;
  for (const tSlot& slot : fSlots)
    if (!slot.fName.empty() && slot.fPing < kUnanswered) return false;
  fWarned = true;
  return true;
}
