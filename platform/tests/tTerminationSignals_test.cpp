#include "platform/tTerminationSignals.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <string>

#include "platform/sdl/tSdlWindow.h"

namespace {

// SIGTERM and SIGINT are noted once each and never become the window library's quit event, which
// would put the quit question up.
TEST(tTerminationSignals, AreNotedOnceAndLeftToUsByTheWindow) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  gCatchTerminationSignals();
  {
    tSdlWindow window;
    std::string reason;
    ASSERT_TRUE(window.mInit(reason)) << reason;
    for (int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(signal);
      EXPECT_FALSE(gTakeTerminationRequest());
      raise(signal);
      EXPECT_TRUE(gTakeTerminationRequest());
      EXPECT_FALSE(gTakeTerminationRequest());
      SDL_PumpEvents();
      EXPECT_EQ(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT));
    }
  }
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
}

}  // namespace
