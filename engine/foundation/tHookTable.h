// The window shell's message hooks: ten slots of functions that see every window message the
// shell passes on (and message 0 once per idle pass). The disc-audio part adds and removes its
// own. Main thread only.
#pragma once

#include <cstdint>

using tMessageHook = bool (*)(int32_t message, intptr_t word, intptr_t lng);

constexpr int32_t kHookSlots = 10;

// True when the hook is already present or was stored in the first free slot; false when full.
bool gHookTableAdd(tMessageHook hook);
void gHookTableRemove(tMessageHook hook);
// Calls every hook in slot order; true when any of them answered true.
bool gHookTableCall(int32_t message, intptr_t word, intptr_t lng);
void gHookTableClear();
