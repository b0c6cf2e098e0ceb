// The SDL window's menu bar on SDL's dummy video driver: the strip above the client area of a
// captioned window, the bar of a popup window that shows over the client area only while the
// pointer is at the top, and the mouse's client coordinates below the strip.
#include "platform/sdl/tSdlMenus.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <string>

#include "platform/sdl/tMenuCanvas.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tTerminationSignals.h"

namespace {

class tSdlMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string reason;
    ASSERT_TRUE(fWindow.mInit(reason)) << reason;
  }
  tNativeMenu mBar() {
    tSdlMenus& menus = fWindow.mGetMenus();
    const tNativeMenu game = menus.mCreateMenu(false);
    menus.mAppendItem(game, 0, 101, "New Game\tCtrl+N");
    const tNativeMenu bar = menus.mCreateMenu(true);
    menus.mAppendItem(bar, kNativePopup, game, "Game");
    return bar;
  }
  void mMove(int32_t x, int32_t y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    ASSERT_EQ(1, SDL_PushEvent(&motion));
  }
  // The messages the window makes of what was pushed.
  std::vector<tWindowMessage> mMessages() {
    std::vector<tWindowMessage> out;
    tWindowMessage message;
    while (fWindow.mPeekMessage(message)) out.push_back(message);
    return out;
  }

  tSdlWindow fWindow;
};

TEST_F(tSdlMenusTest, ACaptionedWindowIsTallerByTheBarAndItsClientStartsBelowIt) {
  tSdlMenus& menus = fWindow.mGetMenus();
  ASSERT_TRUE(menus.mSetWindowMenu(mBar()));
  ASSERT_TRUE(fWindow.mCreateWindow("test", 320, 200, false));
  int width = 0, height = 0;
  SDL_GetWindowSize(fWindow.mGetWindow(), &width, &height);
  EXPECT_EQ(320, width);
  EXPECT_EQ(200 + tMenuTracker::kBarHeight, height);
  EXPECT_EQ(tMenuTracker::kBarHeight, menus.mClientTop());
  EXPECT_FALSE(menus.mIsBarOverClient());
  mMessages();
  mMove(10, 5);                              // over the bar: the menus take it
  mMove(10, tMenuTracker::kBarHeight + 40);  // the client's row 40
  std::vector<tWindowMessage> messages = mMessages();
  ASSERT_EQ(1u, messages.size());
  EXPECT_EQ(kMsgMouseMove, messages[0].fMessage);
  EXPECT_EQ(40, messages[0].fY);
  // Taking the bar off gives the rows back; the client area keeps its size.
  ASSERT_TRUE(menus.mSetWindowMenu(0));
  SDL_GetWindowSize(fWindow.mGetWindow(), &width, &height);
  EXPECT_EQ(200, height);
  EXPECT_EQ(0, menus.mClientTop());
  EXPECT_FALSE(menus.mSetWindowMenu(999));  // no such menu
}

// SIGTERM or SIGINT while a menu is open closes it with nothing chosen and leaves the request to
// the window's own loop, which ends the program.
TEST_F(tSdlMenusTest, ATerminationRequestClosesAnOpenMenu) {
  tSdlMenus& menus = fWindow.mGetMenus();
  const tNativeMenu popup = menus.mCreateMenu(false);
  menus.mAppendItem(popup, 0, 7, "Hint");
  ASSERT_TRUE(fWindow.mCreateWindow("test", 320, 200, false));
  mMessages();
  gCatchTerminationSignals();
  raise(SIGTERM);
  EXPECT_TRUE(menus.mTrackPopup(popup, 20, 20, false));
  for (const tWindowMessage& message : mMessages()) EXPECT_NE(kMsgMenuCommand, message.fMessage);
  EXPECT_TRUE(gTakeTerminationRequest());
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
}

TEST_F(tSdlMenusTest, APopupWindowShowsItsBarOverTheClientWhileThePointerIsAtTheTop) {
  tSdlMenus& menus = fWindow.mGetMenus();
  ASSERT_TRUE(menus.mSetWindowMenu(mBar()));
  ASSERT_TRUE(fWindow.mCreateWindow("test", 320, 200, true));
  int width = 0, height = 0;
  SDL_GetWindowSize(fWindow.mGetWindow(), &width, &height);
  EXPECT_EQ(200, height);
  EXPECT_EQ(0, menus.mClientTop());
  mMessages();
  mMove(10, 5);
  EXPECT_EQ(1u, mMessages().size());  // not at the top yet: the stage's
  EXPECT_FALSE(menus.mIsBarOverClient());
  mMove(10, 0);  // the top row
  mMove(10, tMenuTracker::kBarHeight - 1);
  EXPECT_TRUE(mMessages().empty());  // over the bar: the menus take the pointer
  EXPECT_TRUE(menus.mIsBarOverClient());
  mMove(10, tMenuTracker::kBarHeight);
  EXPECT_EQ(1u, mMessages().size());
  EXPECT_FALSE(menus.mIsBarOverClient());
}

TEST_F(tSdlMenusTest, TheBarIsPaintedWithItsTitlesAndTheHoveredOneHighlighted) {
  tSdlMenus& menus = fWindow.mGetMenus();
  ASSERT_TRUE(menus.mSetWindowMenu(mBar()));
  ASSERT_TRUE(fWindow.mCreateWindow("test", 320, 200, false));
  tMenuCanvas plain(320, tMenuTracker::kBarHeight);
  menus.mPaintBar(plain);
  const tMenuRect title = menus.mTracker().mTitles().at(0);
  mMove(title.fX + 2, 5);
  mMessages();
  EXPECT_EQ(0, menus.mTracker().mHover());
  tMenuCanvas hovered(320, tMenuTracker::kBarHeight);
  menus.mPaintBar(hovered);
  // Opaque everywhere; the title's text is dark on the light bar; the hover changes its corner.
  int32_t dark = 0;
  for (int32_t y = 0; y < plain.mHeight(); ++y)
    for (int32_t x = 0; x < plain.mWidth(); ++x) {
      ASSERT_EQ(0xFFu, plain.mPixel(x, y) >> 24);
      if ((plain.mPixel(x, y) & 0xFF) < 0x80) ++dark;
    }
  EXPECT_GT(dark, 20);
  EXPECT_NE(plain.mPixel(title.fX + title.fWidth / 2, 5), hovered.mPixel(title.fX + title.fWidth / 2, 5));
  EXPECT_EQ(plain.mPixel(300, 5), hovered.mPixel(300, 5));
}

}  // namespace
