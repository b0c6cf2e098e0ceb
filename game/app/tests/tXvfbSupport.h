// What the Xvfb tests of the real program share: SDL events pushed to the game's window as a
// person's keys and mouse would come, and the comparison of the window's picture with its pinned
// one (the actual picture stays beside it when they differ). Test code only; main thread, but for
// the pushes, which SDL takes from any thread.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/sdl/tSdlWindow.h"
#include "platform/tWindowBackend.h"
#include "tools/framecmp/tBmpPicture.h"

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

// The window's picture written at `actual` + ".bmp" against the pinned `expected`: the BMP
// becomes the PNG `actual`, which is removed again when the two are the same.
inline void gExpectPinnedPicture(const std::string& expected, const std::string& actual) {
  tBmpPicture window, pinned;
  std::string error;
  ASSERT_TRUE(gReadBmp(actual + ".bmp", window, error)) << error;
  std::filesystem::remove(actual + ".bmp");
  ASSERT_TRUE(gWritePng24(actual, window));
  ASSERT_TRUE(gReadPicture(expected, pinned, error)) << error << " (the picture is in " << actual << ")";
  const tPictureDifference difference = gComparePictures(pinned, window, 0);
  EXPECT_EQ(0, difference.fPixels) << "the window differs from " << expected << " first at (" << difference.fFirstX
                                   << ", " << difference.fFirstY << "); see " << actual;
  if (difference.fPixels == 0) std::filesystem::remove(actual);
}

}  // namespace xvfb
