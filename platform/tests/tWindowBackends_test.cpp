#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/sdl/tSdlKeys.h"
#include "platform/sdl/tSdlTextInput.h"
#include "platform/tSystemClock.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/tWindowBackend.h"
#include "platform/headless/tFramePacer.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/headless/tWindowQueue.h"
#include "platform/sdl/tSdlWindow.h"

namespace {

// Each key once: its virtual-key code and, for the fifteen keys that are not characters, the
// engine's key code; nothing else has an engine code.
TEST(tSdlInput, KeysMapToVirtualAndEngineKeyCodes) {
  struct tRow {
    int32_t fSdl, fVirtual, fEngine;
  };
  const std::vector<tRow> keys = {
      {SDLK_BACKSPACE, 8, 8}, {SDLK_TAB, 9, 9},     {SDLK_RETURN, 13, 13}, {SDLK_KP_ENTER, 13, 13},
      {SDLK_ESCAPE, 27, 27},  {SDLK_SPACE, 32, 32}, {SDLK_PAGEUP, 33, 11}, {SDLK_PAGEDOWN, 34, 12},
      {SDLK_END, 35, 4},      {SDLK_HOME, 36, 1},   {SDLK_LEFT, 37, 28},   {SDLK_UP, 38, 30},
      {SDLK_RIGHT, 39, 29},   {SDLK_DOWN, 40, 31},  {SDLK_INSERT, 45, 5},  {SDLK_DELETE, 46, 127},
      {SDLK_a, 65, 0},        {SDLK_s, 83, 0},      {SDLK_z, 90, 0},       {SDLK_F1, kVkF1, 0},
      {SDLK_LSHIFT, 16, 0},   {SDLK_RCTRL, 17, 0},  {SDLK_1, 0, 0},        {SDLK_CAPSLOCK, 0, 0}};
  for (const tRow& row : keys) {
    const tSdlKeyCodes codes = gSdlKeyCodes(row.fSdl);
    EXPECT_EQ(row.fVirtual, codes.fVirtual) << row.fSdl;
    EXPECT_EQ(row.fEngine, codes.fEngine) << row.fSdl;
  }
  std::set<int32_t> engineKeys;
  for (int32_t key = 0; key < 0x80; ++key) engineKeys.insert(gSdlKeyCodes(key).fEngine);
  for (int32_t code = 0; code < 0x120; ++code) engineKeys.insert(gSdlKeyCodes(SDL_SCANCODE_TO_KEYCODE(code)).fEngine);
  EXPECT_EQ(16u, engineKeys.size());  // the fifteen and 0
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
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},  // two-byte sequences
      {"\xE2\x82\xAC", u"\u20AC"},              // three bytes
      {"\xF0\x9F\x80\x84", u"\xD83C\xDC04"},    // four bytes: a surrogate pair
      {"a\xE2\x82", u"a"},                      // cut short at the end: dropped
      {"\xE2\x82x", u"x"},                      // cut short before a letter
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
  // A program that goes on after the close is asked again as many frames later.
  window.mFrameDone();
  ASSERT_TRUE(window.mPeekMessage(message));
  EXPECT_EQ(kMsgClose, message.fMessage);
  gSetSystemClock(nullptr);
}

}  // namespace

namespace {

TEST(tFramePacer, FramesStartAtMostOnceAPeriodAndALateOneMovesTheRest) {
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  tFramePacer pacer(50);  // 20 ms
  EXPECT_EQ(0u, pacer.mMicrosecondsToFrame());
  pacer.mStartFrame();
  EXPECT_EQ(20000u, pacer.mMicrosecondsToFrame());
  clock.mAdvanceMilliseconds(15);
  EXPECT_EQ(5000u, pacer.mMicrosecondsToFrame());
  clock.mAdvanceMilliseconds(7);  // two late: the next keeps the cadence
  EXPECT_EQ(0u, pacer.mMicrosecondsToFrame());
  pacer.mStartFrame();
  EXPECT_EQ(18000u, pacer.mMicrosecondsToFrame());
  clock.mAdvanceMilliseconds(100);  // far behind: no burst to catch up
  pacer.mStartFrame();
  EXPECT_EQ(20000u, pacer.mMicrosecondsToFrame());
  gSetSystemClock(nullptr);
}

TEST(tWindowQueue, TimersFallDueAcrossTheMillisecondCounterWrapping) {
  tFakeSystemClock clock;
  clock.fMilliseconds = 0xFFFFFFF0u;
  gSetSystemClock(&clock);
  tWindowQueue queue;
  uint32_t wait = 0;
  EXPECT_FALSE(queue.mMillisecondsToTimer(wait));
  queue.mStartTimer(7, 30);
  queue.mStartTimer(8, 50);
  ASSERT_TRUE(queue.mMillisecondsToTimer(wait));
  EXPECT_EQ(30u, wait);
  tWindowMessage message;
  clock.mAdvanceMilliseconds(29);
  EXPECT_FALSE(queue.mPop(message));
  EXPECT_TRUE(queue.mMillisecondsToTimer(wait));
  EXPECT_EQ(1u, wait);
  clock.mAdvanceMilliseconds(1);  // past the wrap
  ASSERT_TRUE(queue.mPop(message));
  EXPECT_EQ(7, message.fWord);
  EXPECT_TRUE(queue.mMillisecondsToTimer(wait));
  EXPECT_EQ(20u, wait);
  gSetSystemClock(nullptr);
}

// The window sleeps in SDL's wait; an event already queued or a frame already due answers at
// once, so the test never waits.
TEST(tSdlWindowWait, AnEventOrAFrameDueEndsTheWait) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  tFakeSystemClock clock;
  gSetSystemClock(&clock);
  {
    tSdlWindow window;
    std::string reason;
    ASSERT_TRUE(window.mInit(reason)) << reason;
    tWindowMessage message;
    EXPECT_FALSE(window.mWaitForFrame(message));  // the first frame may start at once
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(1, SDL_PushEvent(&quit));
    ASSERT_TRUE(window.mWaitForFrame(message));
    EXPECT_EQ(kMsgClose, message.fMessage);
    window.mStartTimer(3, 10);
    clock.mAdvanceMilliseconds(10);
    ASSERT_TRUE(window.mWaitForFrame(message));  // the timer before the frame
    EXPECT_EQ(kMsgTimer, message.fMessage);
    clock.mAdvanceMilliseconds(7);
    EXPECT_FALSE(window.mWaitForFrame(message));
  }
  gSetSystemClock(nullptr);
}

}  // namespace
