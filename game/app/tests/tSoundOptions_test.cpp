// The sound options: the tune list by the disc's tracks, the entry of a stored tune, and the
// dialog over the generated data tree (its switches and sliders bound, Defaults leaving the
// volumes, Cancel putting back the settings of its opening), pinned as a picture.
#include <gtest/gtest.h>

#include "engine/ui/tDragBar.h"
#include "engine/ui/tSpinner.h"
#include "engine/ui/tToolkitEvents.h"
#include "game/app/tSoundOptionsDialog.h"
#include "testsupport/tDataDialogFixture.h"

namespace {

TEST(tSoundOptions, TheTuneListHasOneTuneATrackLessTheGameDiscsOwn) {
  struct tCase {
    uint32_t fTracks;
    bool fData;
    int32_t fTunes;
  };
  for (const tCase& c : {tCase{20, true, 16}, tCase{20, false, 20}, tCase{3, true, 0}, tCase{0, false, 0}})
    EXPECT_EQ(tSoundOptionsDialog::mTuneCount(c.fTracks, c.fData), c.fTunes) << c.fTracks << " " << c.fData;
  // The first tune of the game disc is its fourth track; without the disc tune n is track n.
  EXPECT_EQ(tSoundOptionsDialog::mTuneOfEntry(1, true), 4);
  EXPECT_EQ(tSoundOptionsDialog::mTuneOfEntry(1, false), 1);
  EXPECT_EQ(tSoundOptionsDialog::mTuneOfEntry(0, true), -2);
  struct tEntry {
    int32_t fTune;
    bool fData;
    int32_t fEntry;
  };
  for (const tEntry& c : {tEntry{-2, true, 0}, tEntry{0, true, 0}, tEntry{0, false, 0}, tEntry{101, false, 0},
                          tEntry{-7, false, 0}, tEntry{4, true, 1}, tEntry{7, false, 7}})
    EXPECT_EQ(tSoundOptionsDialog::mEntryOfTune(c.fTune, c.fData), c.fEntry) << c.fTune << " " << c.fData;
}

using tSoundOptionsDialogTest = tDataDialogTest;

TEST_F(tSoundOptionsDialogTest, TheSwitchesAndVolumesFollowTheControlsAndCancelPutsThemBack) {
  auto* dialog = new tSoundOptionsDialog;
  ASSERT_NE(fLayer->mOpen(dialog, false), nullptr);
  EXPECT_NE(dynamic_cast<tSpinnerList*>(fLayer->mFindChildByName(tString("cTuneList"))), nullptr);
  EXPECT_NE(dynamic_cast<tDragBar*>(fLayer->mFindChildByName(tString("gMusicVolSlider"))), nullptr);
  EXPECT_NE(dynamic_cast<tDragBar*>(fLayer->mFindChildByName(tString("gSoundVolSlider"))), nullptr);
  ASSERT_EQ(dialog->mTunes().size(), 1u) << "no disc: the cycle alone";
  EXPECT_EQ(dialog->mTuneList().mGet().fSelection, 0u);
  const tSoundSettings opened = dialog->mCurrent();
  for (const uint8_t on : opened.fSwitches) EXPECT_EQ(on, 1);
  mExpectPicture("sound_options.png", 22);

  // A click on the kids' voices switch turns it off at the next frame's reading.
  const auto [vx, vy] = mCentreOf("gVoicesKids");
  mClick(vx, vy);
  dialog->mIdle();
  EXPECT_EQ(dialog->mCurrent().fSwitches[7], 0);
  // The sound slider moved: its volume now; Defaults sets the switches back and keeps it.
  dialog->mSoundVolumeValue().mSet(40.0f);
  gPostEvent(tDragBarSetEvent{}.mRecord());
  fStage.mDispatchEvents();
  EXPECT_EQ(dialog->mCurrent().fSoundVolume, 40u);
  dialog->mDefaults();
  EXPECT_EQ(dialog->mCurrent().fSwitches[7], 1);
  EXPECT_EQ(dialog->mCurrent().fSoundVolume, 40u) << "Defaults leave the volumes";
  // Cancel: the settings of the opening, and the dialog closes.
  dialog->mSoundVolumeValue().mSet(90.0f);
  dialog->mCancel();
  EXPECT_EQ(dialog->mCurrent().fSoundVolume, opened.fSoundVolume);
  EXPECT_EQ(dialog->mSoundVolumeValue().mGet(), float(opened.fSoundVolume));
  EXPECT_FALSE(fLayer->mIsOpen());
}

TEST_F(tSoundOptionsDialogTest, EnterIsOkEscapeIsCancelAndTheCycleEntrySetsTheCycle) {
  auto* dialog = new tSoundOptionsDialog;
  ASSERT_NE(fLayer->mOpen(dialog, false), nullptr);
  gPostEvent(tListChosenEvent{0, tSoundOptionsDialog::kTuneListId}.mRecord());
  fStage.mDispatchEvents();
  EXPECT_EQ(dialog->mCurrent().fTune, tSoundSettings::kTuneCycle);
  EXPECT_TRUE(mKey('a')) << "every key is the dialog's";
  EXPECT_TRUE(fLayer->mIsOpen());
  EXPECT_TRUE(mKey(kKeyEscape));
  fStage.mEmptyTrash();
  EXPECT_FALSE(fLayer->mIsOpen());
  ASSERT_NE(fLayer->mOpen(new tSoundOptionsDialog, false), nullptr);
  EXPECT_TRUE(mKey(kKeyEnter));
  EXPECT_FALSE(fLayer->mIsOpen());
}

}  // namespace
