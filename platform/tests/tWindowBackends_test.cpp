#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/sdl/tSdlKeys.h"
#include "platform/sdl/tSdlTextInput.h"
#include "platform/tSystemClock.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/tWindowBackend.h"
#include "platform/headless/tHeadlessWindow.h"

namespace {

TEST(tSdlInput, KeysMapToVirtualKeyCodes) {
  const std::vector<std::pair<int32_t, int32_t>> keys = {
      {SDLK_BACKSPACE, kVkBackspace}, {SDLK_TAB, kVkTab},       {SDLK_RETURN, kVkEnter},   {SDLK_KP_ENTER, kVkEnter},
      {SDLK_ESCAPE, kVkEscape},       {SDLK_SPACE, kVkSpace},   {SDLK_PAGEUP, kVkPageUp},  {SDLK_PAGEDOWN, kVkPageDown},
      {SDLK_END, kVkEnd},             {SDLK_HOME, kVkHome},     {SDLK_LEFT, kVkLeft},      {SDLK_UP, kVkUp},
      {SDLK_RIGHT, kVkRight},         {SDLK_DOWN, kVkDown},     {SDLK_INSERT, kVkInsert},  {SDLK_DELETE, kVkDelete},
      {SDLK_a, 65},                   {SDLK_s, 83},             {SDLK_z, 90},              {SDLK_F1, kVkF1},
      {SDLK_1, 0},                    {SDLK_CAPSLOCK, 0}};
  for (const auto& [sdlKey, virtualKey] : keys) EXPECT_EQ(virtualKey, gSdlKeyToVirtualKey(sdlKey)) << sdlKey;
}

TEST(tSdlInput, ModifiersAndButtons) {
  EXPECT_EQ(0u, gSdlModifiers(0, 0));
  EXPECT_EQ(uint32_t(kWinModControl | kWinModLeft), gSdlModifiers(KMOD_LCTRL, SDL_BUTTON_LMASK));
  EXPECT_EQ(uint32_t(kWinModShift | kWinModAlt | kWinModRight | kWinModMiddle),
            gSdlModifiers(KMOD_RSHIFT | KMOD_LALT, SDL_BUTTON_RMASK | SDL_BUTTON_MMASK));
}

TEST(tSdlInput, TextInputBecomesUtf16Units) {
  const std::vector<std::pair<const char*, std::u16string>> cases = {
      {"abc", u"abc"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},             // two-byte sequences
      {"\xE2\x82\xAC", u"\u20AC"},                         // three bytes
      {"\xF0\x9F\x80\x84", u"\xD83C\xDC04"},               // four bytes: a surrogate pair
      {"a\xE2\x82", u"a"},                                  // cut short at the end: dropped
      {"\xE2\x82x", u"x"},                                  // cut short before a letter
  };
  for (const auto& [text, units] : cases) EXPECT_EQ(units, gSdlTextToUtf16(text)) << text;
}

TEST(tHeadlessWindow, FrameLimitAsksToCloseAndTimersRunOnTheClock) {
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  tHeadlessWindow window;
  window.mReset(2);
  window.mStartTimer(1, 54);
  window.mStartTimer(2, 55);
  tWindowMessage message;
  EXPECT_FALSE(window.mPeekMessage(message));
  clock.mAdvanceMilliseconds(54);
  ASSERT_TRUE(window.mPeekMessage(message));
  EXPECT_EQ(kMsgTimer, message.fMessage);
  EXPECT_EQ(1, message.fWord);
  EXPECT_FALSE(window.mPeekMessage(message));
  clock.mAdvanceMilliseconds(1);
  ASSERT_TRUE(window.mPeekMessage(message));
  EXPECT_EQ(2, message.fWord);
  window.mStopTimer(2);
  clock.mAdvanceMilliseconds(100);
  ASSERT_TRUE(window.mPeekMessage(message));
  EXPECT_EQ(1, message.fWord);
  EXPECT_FALSE(window.mPeekMessage(message));

  window.mFrameDone();
  EXPECT_FALSE(window.mPeekMessage(message));
  window.mFrameDone();
  ASSERT_TRUE(window.mPeekMessage(message));
  EXPECT_EQ(kMsgClose, message.fMessage);
  window.mFrameDone();
  EXPECT_FALSE(window.mPeekMessage(message));
  gSetSystemClock(nullptr);
}

}  // namespace
