// The passing options dialog over the generated data tree: its radio group and pass-time list
// bound, the list enabled only while the timed choice is set and following a click at once,
// Defaults showing automatic passing and 5 seconds, Esc closing like Cancel; pinned as a picture.
#include <gtest/gtest.h>

#include "engine/ui/tSpinner.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tMJPassingOptions.h"
#include "platform/tKeys.h"
#include "testsupport/tDataDialogFixture.h"

namespace {

using tMJPassingOptionsDialogTest = tDataDialogTest;

TEST_F(tMJPassingOptionsDialogTest, TheTimeListFollowsTheTimedChoiceAndDefaultsShowAutomaticPassing) {
  auto* dialog = new tMJPassingOptionsDialog;
  ASSERT_NE(fLayer->mOpen(dialog, false), nullptr);
  auto* spinner = dynamic_cast<tSpinnerList*>(fLayer->mFindChildByName(tString("bPassTimerSpinner")));
  ASSERT_NE(spinner, nullptr);
  ASSERT_NE(fLayer->mFindChildByName(tString("gMJPassing")), nullptr);
  // Opened on the stored choice: automatic passing, 5 seconds; the list is off.
  EXPECT_EQ(dialog->mMode(), 0u);
  EXPECT_EQ(dialog->mTime(), 4u);
  EXPECT_EQ(dialog->mPassTimer().mGet().fList->size(), 8u);
  EXPECT_TRUE(spinner->mIsDisabled());
  mExpectPicture("mj_passing_options.png", 22);

  // A click on the timed choice turns the list on at the next frame's reading, without OK.
  const auto [tx, ty] = mCentreOf("bPassTimer");
  mClick(tx, ty);
  dialog->mIdle();
  EXPECT_EQ(dialog->mMode(), 2u);
  EXPECT_FALSE(spinner->mIsDisabled());
  // A choice from the list.
  gPostEvent(tListChosenEvent{6, tMJPassingOptionsDialog::kPassTimerListId}.mRecord());
  fStage.mDispatchEvents();
  EXPECT_EQ(dialog->mTime(), 6u);
  const auto [mx, my] = mCentreOf("bManPass");
  mClick(mx, my);
  dialog->mIdle();
  EXPECT_EQ(dialog->mMode(), 1u);
  EXPECT_TRUE(spinner->mIsDisabled());
  dialog->mOnDefaults();
  EXPECT_EQ(dialog->mMode(), 0u);
  EXPECT_EQ(dialog->mTime(), 4u);
  // Esc closes it as Cancel does.
  EXPECT_TRUE(mKey(kKeyEscape));
  EXPECT_FALSE(fLayer->mIsOpen());
}

}  // namespace
