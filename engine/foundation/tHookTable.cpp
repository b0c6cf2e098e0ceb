/*
 * Keeps the hooks in a fixed array where null marks a free slot, so removal leaves a gap that the
 * next addition fills.
 */
#include "engine/foundation/tHookTable.h"

namespace {

tMessageHook gHooks[kHookSlots] = {};

}  // namespace

bool gHookTableAdd(tMessageHook hook) {
  if (hook == nullptr) return false;
  for (tMessageHook present : gHooks)
    if (present == hook) return true;
  for (tMessageHook& slot : gHooks)
    if (slot == nullptr) {
      slot = hook;
      return true;
    }
  return false;
}

void gHookTableRemove(tMessageHook hook) {
  for (tMessageHook& slot : gHooks)
    if (slot == hook) slot = nullptr;
}

bool gHookTableCall(int32_t message, intptr_t word, intptr_t lng) {
  bool handled = false;
  // A hook that answers true does not stop the later ones; each slot is read just before its call.
  for (tMessageHook hook : gHooks)
    if (hook != nullptr && hook(message, word, lng)) handled = true;
  return handled;
}

void gHookTableClear() {
  for (tMessageHook& slot : gHooks) slot = nullptr;
}
