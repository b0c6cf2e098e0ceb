#include "platform/sdl/tSdlKeys.h"

#include <SDL.h>

#include "platform/tWindowBackend.h"

namespace {

struct tKeyRow {
  SDL_Keycode fSdl;
  int32_t fVirtual;
};

constexpr tKeyRow kKeys[] = {
    {SDLK_BACKSPACE, kVkBackspace}, {SDLK_TAB, kVkTab},         {SDLK_RETURN, kVkEnter},   {SDLK_KP_ENTER, kVkEnter},
    {SDLK_ESCAPE, kVkEscape},       {SDLK_SPACE, kVkSpace},     {SDLK_PAGEUP, kVkPageUp},  {SDLK_PAGEDOWN, kVkPageDown},
    {SDLK_END, kVkEnd},             {SDLK_HOME, kVkHome},       {SDLK_LEFT, kVkLeft},      {SDLK_UP, kVkUp},
    {SDLK_RIGHT, kVkRight},         {SDLK_DOWN, kVkDown},       {SDLK_INSERT, kVkInsert},  {SDLK_DELETE, kVkDelete},
    {SDLK_LSHIFT, kVkShift},        {SDLK_RSHIFT, kVkShift},    {SDLK_LCTRL, kVkControl},  {SDLK_RCTRL, kVkControl},
};

}  // namespace

int32_t gSdlKeyToVirtualKey(int32_t sdlKey) {
  for (const tKeyRow& row : kKeys)
    if (row.fSdl == sdlKey) return row.fVirtual;
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return kVkLetterA + (sdlKey - SDLK_a);
  if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return kVkF1 + (sdlKey - SDLK_F1);
  return 0;
}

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
