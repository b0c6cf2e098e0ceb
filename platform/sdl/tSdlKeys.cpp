/*
 * Translates SDL's key codes and its modifier and button masks into the platform's own values.
 * Neither function keeps state; a key is looked up in the table first, then in the letter and
 * function key ranges.
 */
#include "platform/sdl/tSdlKeys.h"

#include <SDL.h>

#include "platform/tWindowBackend.h"

namespace {

// fEngine is 0 for a key that has only a virtual code, such as Shift.
struct tKeyRow {
  SDL_Keycode fSdl;
  int32_t fVirtual;
  int32_t fEngine;
};

// The one key table: every key the backend reports but the letters and function keys.
constexpr tKeyRow kKeys[] = {
    {SDLK_BACKSPACE, kVkBackspace, kKeyBackspace},
    {SDLK_TAB, kVkTab, kKeyTab},
    {SDLK_RETURN, kVkEnter, kKeyEnter},
    {SDLK_KP_ENTER, kVkEnter, kKeyEnter},
    {SDLK_ESCAPE, kVkEscape, kKeyEscape},
    {SDLK_SPACE, kVkSpace, kKeySpace},
    {SDLK_PAGEUP, kVkPageUp, kKeyPageUp},
    {SDLK_PAGEDOWN, kVkPageDown, kKeyPageDown},
    {SDLK_END, kVkEnd, kKeyEnd},
    {SDLK_HOME, kVkHome, kKeyHome},
    {SDLK_LEFT, kVkLeft, kKeyLeft},
    {SDLK_UP, kVkUp, kKeyUp},
    {SDLK_RIGHT, kVkRight, kKeyRight},
    {SDLK_DOWN, kVkDown, kKeyDown},
    {SDLK_INSERT, kVkInsert, kKeyInsert},
    {SDLK_DELETE, kVkDelete, kKeyDelete},
    {SDLK_LSHIFT, kVkShift, 0},
    {SDLK_RSHIFT, kVkShift, 0},
    {SDLK_LCTRL, kVkControl, 0},
    {SDLK_RCTRL, kVkControl, 0},
};

}  // namespace

tSdlKeyCodes gSdlKeyCodes(int32_t sdlKey) {
  for (const tKeyRow& row : kKeys)
    if (row.fSdl == sdlKey) return {row.fVirtual, row.fEngine};
  // SDL's letter codes run in order from a to z, so the offset carries over: SDLK_c gives
  // kVkLetterA + 2.
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return {kVkLetterA + (sdlKey - SDLK_a), 0};
  if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return {kVkF1 + (sdlKey - SDLK_F1), 0};
  return {};
}

// SDL's Shift, Ctrl and Alt masks each cover the left and right keys, so either one sets the bit.
// Left button with right Shift gives kWinModLeft | kWinModShift.
uint32_t gSdlModifiers(uint32_t keyModifiers, uint32_t buttons) {
  uint32_t out = 0;
  if (buttons & SDL_BUTTON_LMASK) out |= kWinModLeft;
  if (buttons & SDL_BUTTON_RMASK) out |= kWinModRight;
  if (buttons & SDL_BUTTON_MMASK) out |= kWinModMiddle;
  if (keyModifiers & KMOD_SHIFT) out |= kWinModShift;
  if (keyModifiers & KMOD_CTRL) out |= kWinModControl;
  if (keyModifiers & KMOD_ALT) out |= kWinModAlt;
  return out;
}
