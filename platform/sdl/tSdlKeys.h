// SDL's keys and modifier state in the window's terms: the one key table of the SDL backend.
#pragma once

#include <cstdint>

// SDL keycode to virtual-key code; 0 for keys the shell does not map (they come through as text).
int32_t gSdlKeyToVirtualKey(int32_t sdlKey);
// SDL's modifier and button state to the window's modifier bits.
uint32_t gSdlModifiers(uint32_t keyModifiers, uint32_t buttons);
