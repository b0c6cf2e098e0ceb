// The title menu bar on a started menu part over the headless window and menus.
#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tPart.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/twMenuPart.h"
#include "game/app/tTitleMenu.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessMenus.h"
#include "platform/headless/tHeadlessWindow.h"
#include "testsupport/tHeadlessMenuParts.h"

namespace {

class tTitleMenuTest : public ::testing::Test, protected tHeadlessMenuParts {};

TEST_F(tTitleMenuTest, TheBarIsBuiltOnceWithItsItemsEnabledOnlyOnTheTitle) {
  gBuildTitleMenuBar();
  tMenuHandle bar = fPart->mGetMenuBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->mGetID(), kTitleMenuBar);
  EXPECT_FALSE(gMenuIsItemEnabled(bar, kTitleLoadGame));
  EXPECT_FALSE(gMenuIsItemEnabled(bar, kTitleQuitGame));
  const size_t menus = fPart->mMenus().size();
  EXPECT_EQ(menus, 2u);  // the bar and its File menu

  gEnableTitleMenu(14);
  EXPECT_TRUE(gMenuIsItemEnabled(bar, kTitleLoadGame));
  EXPECT_TRUE(gMenuIsItemEnabled(bar, kTitleQuitGame));
  gEnableTitleMenu(13);
  EXPECT_FALSE(gMenuIsItemEnabled(bar, kTitleLoadGame));

  // Built again (a new intro after a game): the same menus, disabled again.
  gEnableTitleMenu(14);
  gBuildTitleMenuBar();
  EXPECT_EQ(fPart->mMenus().size(), menus);
  EXPECT_EQ(fPart->mGetMenuBar(), bar);
  EXPECT_FALSE(gMenuIsItemEnabled(bar, kTitleQuitGame));
  // The shortcuts on the title: Ctrl+O loads, Ctrl+Q quits.
  gEnableTitleMenu(14);
  EXPECT_EQ(fPart->mGetIDByShortcut('O'), kTitleLoadGame);
  EXPECT_EQ(fPart->mGetIDByShortcut('Q'), kTitleQuitGame);
}

}  // namespace
