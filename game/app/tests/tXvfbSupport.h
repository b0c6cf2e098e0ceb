// What the Xvfb tests of the real program share: SDL events pushed to the game's window as a
// person's keys and mouse would come (the pinned picture's comparison is tWindowPicture.h's).
// Test code only; SDL takes the pushes from any thread.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sdl/tSdlWindow.h"
#include "platform/tWindowBackend.h"

namespace xvfb {

inline tSdlWindow& gSdl() { return dynamic_cast<tSdlWindow&>(gWindowBackend()); }

inline void gPush(SDL_Event event) { EXPECT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError(); }

inline void gPushMouse(uint32_t type, int32_t x, int32_t y, uint8_t button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.windowID = SDL_GetWindowID(gSdl().mGetWindow());
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.windowID = SDL_GetWindowID(gSdl().mGetWindow());
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  }
  gPush(event);
}

inline void gPushKey(uint32_t type, SDL_Keycode key, uint16_t modifiers = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.windowID = SDL_GetWindowID(gSdl().mGetWindow());
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = modifiers;
  gPush(event);
}

inline void gPushKeyPress(SDL_Keycode key, uint16_t modifiers = 0) {
  gPushKey(SDL_KEYDOWN, key, modifiers);
  gPushKey(SDL_KEYUP, key, modifiers);
}

// Typed text, as SDL hands it to the window (one event for the whole text).
inline void gPushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = SDL_GetWindowID(gSdl().mGetWindow());
  SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
  gPush(event);
}

}  // namespace xvfb
