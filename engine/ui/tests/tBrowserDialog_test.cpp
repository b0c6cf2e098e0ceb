// The help dialog as the data tree ships it: its browser is the one help pages name, inside the
// scroll box whose scroll bar follows the page; Escape closes it.
#include <gtest/gtest.h>

#include "engine/ui/tBrowser.h"
#include "engine/ui/tHtmlParser.h"
#include "engine/ui/tScrollBox.h"
#include "engine/ui/tSlider.h"
#include "engine/ui/tBrowserDialog.h"
#include "testsupport/tDataDialogFixture.h"

TEST_F(tDataDialogTest, TheHelpDialogShowsPagesInItsBrowserAndItsScrollBarFollows) {
  auto* handler = new tBrowserDialog(tString("nowhere.htm"));
  ASSERT_NE(fLayer->mOpen(handler, false), nullptr);
  EXPECT_EQ(handler->mGetView(), nullptr);  // no such page: an empty pane

  std::string page = "<html><head><browser=\"testHTML\"></head><body>";
  for (int i = 0; i < 60; ++i) page += "A line of the manual.<br>";
  page += "</body></html>";
  tBrowser* browser = gShowPage(tString(page.c_str()), tString(), nullptr, tDir());
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser, fLayer->mFindChildByName(tString(tBrowserDialog::kViewName)));
  auto* box = dynamic_cast<tScrollBox*>(browser->mGetParent());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box, fLayer->mFindChildByName(tString("cHelpView")));
  EXPECT_EQ(box->mGetVertical().mGetMaximum(), browser->mGetPage()->mGetHeight() - box->mGetBounds().mHeight());
  auto* bar = dynamic_cast<tSlider*>(fLayer->mFindChildByName(tString("bHelpScroll")));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->mGetMaximum(), box->mGetVertical().mGetMaximum());
  box->mScrollTo(0, -40);
  EXPECT_EQ(bar->mGetValue(), 40);

  EXPECT_TRUE(mKey('x'));
  EXPECT_TRUE(fLayer->mIsOpen());
  EXPECT_TRUE(mKey(kKeyEscape));
  EXPECT_FALSE(fLayer->mIsOpen());
}
