// The arcade set-up on in-memory preferences, with no dialog object: its defaults, the name it
// stores (a blank for none, without what a preference cannot hold), the fresh default entry at the
// end of the name list, and OK's setup and start request.
#include "game/modes/tArcadeSetupDialog.h"

#include <gtest/gtest.h>

#include "engine/foundation/tEvtViews.h"
#include "engine/ui/tToolkitEvents.h"
#include "tModesTestSupport.h"

namespace {

// Drives the set-up dialog with no window: each test creates the stage before the dialog, attaches
// a null dialog, runs the after-load step and hands in event records as the toolkit would. Choices
// go from events into the dialog's fields, and mOnOk carries them on to the stage's preferences
// and the global gArcadeSetup. The stage keeps queued events in fQueued, which shows whether a
// start was requested.
class tSetupStage : public modes_test::tModesStage {
 public:
  void mQueueNextFrameEvent(const tEvtRecord& event) override { fQueued.push_back(event); }
  std::vector<tEvtRecord> fQueued;
};

tEvtRecord gChosen(uint32_t list, int32_t index) {
  return tAppEvent{kToolkitEventListChosen, index, intptr_t(list)}.mRecord();
}

TEST(tArcadeSetupDialogTest, WithNoPreferencesItShowsThreeMinutesMediumAndHelpsOn) {
  tSetupStage stage;
  tArcadeDialog dialog;
  dialog.mAttach(nullptr);
  dialog.mAfterLoad(nullptr);
  // Selection 3 must agree with the 180 seconds below, at one minute per step.
  EXPECT_EQ(dialog.fTimer.mGet().fSelection, 3u);
  EXPECT_EQ(dialog.fDifficulty.mGet().fSelection, 1u);
  EXPECT_EQ(dialog.fHelps.mGet(), 1);
  EXPECT_EQ(dialog.mSetup().fTimerSeconds, 180);
  ASSERT_FALSE(dialog.mNames().empty());
  EXPECT_EQ(dialog.fPlayerName.mGet().mToUTF8(), dialog.mNames().back().mToUTF8());
}

TEST(tArcadeSetupDialogTest, OkStoresACleanNameAndTheChoicesAndAsksForTheStart) {
  const struct {
    const char* fTyped;
    const char* fStored;
  } rows[] = {{"", " "}, {"Ann=Lee\r\n", "AnnLee"}, {"Bo", "Bo"}};
  // A new stage and dialog for each row keep one row's queue from reaching the next, which the
  // count of exactly one event relies on.
  for (const auto& row : rows) {
    tSetupStage stage;
    tArcadeDialog dialog;
    dialog.mAttach(nullptr);
    dialog.mAfterLoad(nullptr);
    dialog.fPlayerName.mSet(tString(row.fTyped));
    // The choice arrives as a list event, so the handler has to update the field mOnOk reads;
    // choice 1 then becomes 60 seconds.
    tEvtRecord timer = gChosen(tArcadeDialog::kTimerListId, 1);
    EXPECT_TRUE(dialog.mHandleEvent(timer));
    tEvtRecord difficulty = gChosen(tArcadeDialog::kDifficultyListId, 3);
    EXPECT_TRUE(dialog.mHandleEvent(difficulty));
    dialog.fHelps.mSet(0);
    dialog.mOnOk();
    EXPECT_EQ(stage.fTexts["PlayerName"].mToUTF8(), row.fStored) << row.fTyped;
    EXPECT_EQ(stage.fInts["ArcadeTimer"], 1);
    EXPECT_EQ(stage.fInts["ArcadeDifficulty"], 3);
    EXPECT_EQ(stage.fInts["HelpAndBack"], 0);
    EXPECT_EQ(gArcadeSetup.fTimerSeconds, 60);
    EXPECT_EQ(gArcadeSetup.fDifficulty, 3);
    EXPECT_EQ(gArcadeSetup.fHelpsOn, 0);
    EXPECT_EQ(gArcadeSetup.fPlayerName.mToUTF8(), row.fStored);
    ASSERT_EQ(stage.fQueued.size(), 1u);
    EXPECT_TRUE(tAppEvent::mIs(stage.fQueued[0], tArcadeDialog::kArcadeStartEvent));
  }
}

TEST(tArcadeSetupDialogTest, ChoosingTheDefaultNameKeepsAFreshOneAtTheEnd) {
  tSetupStage stage;
  tArcadeDialog dialog;
  dialog.mAttach(nullptr);
  dialog.mAfterLoad(nullptr);
  const size_t count = dialog.mNames().size();
  // The last index is the default entry; taking it must append another, so the list grows by one.
  tEvtRecord last = gChosen(tArcadeDialog::kNameListId, int32_t(count - 1));
  EXPECT_TRUE(dialog.mHandleEvent(last));
  EXPECT_EQ(dialog.mNames().size(), count + 1);
  EXPECT_EQ(dialog.mNames().back().mToUTF8(), "tSoloMultiplayerDefaultName");
  tEvtRecord escape = tKeyEvent{27}.mRecord();
  // Escape counts as handled, yet the queue stays empty, so the name choice before it queued
  // nothing either.
  EXPECT_TRUE(dialog.mHandleEvent(escape));
  EXPECT_TRUE(stage.fQueued.empty()) << "Escape starts nothing";
}

}  // namespace
