// SDL's keys and modifier state in the window's terms: the one key table of the SDL backend.
#pragma once

#include <cstdint>

struct tSdlKeyCodes {
  int32_t fVirtual = 0;  // 0: a key the backend does not report (it comes through as text)
  int32_t fEngine = 0;   // 0: a key without an engine key code
};

// An SDL keycode's virtual-key and engine key codes.
tSdlKeyCodes gSdlKeyCodes(int32_t sdlKey);
// SDL's modifier and button state to the window's modifier bits.
uint32_t gSdlModifiers(uint32_t keyModifiers, uint32_t buttons);
