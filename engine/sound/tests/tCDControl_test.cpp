/*
 * Checks the CD control against a fake disc that logs each command as text, so most tests play
 * something and compare the last command. End notices are fed in by hand, through the control
 * itself or through the hooks, to see whether a range repeats, stays current or is left alone. The
 * remaining tests cover failing devices and the mapping of volume 0 to 255 onto a fader, with a
 * last one that runs without a disc on a null audio device.
 */
#include "engine/sound/tCDControl.h"
#include "engine/foundation/tHookTable.h"
#include "platform/tAudioDevice.h"
#include "platform/headless/tNullAudioDevice.h"
#include "testsupport/tFakeDisc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(twCDControl, PlayCommandsAndClamping) {
  // The control keeps using the disc it is given, so the disc is declared first and destroyed
  // last.
  tFakeDisc disc;
  twCDControl cd(&disc);
  struct tCase {
    uint32_t fTrack;
    int32_t fMode;
    const char* fCommand;
  };
  // The second number is the track at whose start the play stops, so "play 3-4" is track 3 alone.
  // Track 0 is raised to 1 and track 12 lowered to 10.
  for (const tCase c : {tCase{3, 0, "play 3-11"}, tCase{3, 1, "play 3-4"}, tCase{0, 1, "play 1-2"},
                        tCase{12, 1, "play 10 to end"}, tCase{10, 0, "play 10 to end"}}) {
    ASSERT_TRUE(cd.mPlayTrack(c.fTrack, c.fMode));
    EXPECT_EQ(disc.mLast(), c.fCommand);
  }
  // The last track is included: 0 to 4 becomes 1 to 4 and stops at the start of 5.
  ASSERT_TRUE(cd.mPlayTracks(0, 4, false));
  EXPECT_EQ(disc.mLast(), "play 1-5");
  ASSERT_TRUE(cd.mPlayTracks(2, 99, true));
  EXPECT_EQ(disc.mLast(), "play 2 to end");
  EXPECT_EQ(std::count(disc.fLog.begin(), disc.fLog.end(), "open"), 1);  // stays open between plays
}

TEST(twCDControl, LoopingRangeReplaysFromItsFirstTrack) {
  tFakeDisc disc;
  twCDControl cd(&disc);
  // The range is 2 to 5 but the first pass starts at 4; later passes take the whole range, hence
  // "play 2-6" after the notice.
  ASSERT_TRUE(cd.mPlayTracksFrom(2, 5, 4));
  EXPECT_EQ(disc.mLast(), "play 4-6");
  EXPECT_EQ(cd.mGetCurrentTrack(), 4u);
  EXPECT_TRUE(gCDNotifyHook(twCDControl::kNotifyMessage, kDiscNotifySuccessful, 0));
  EXPECT_EQ(disc.mLast(), "play 2-6");
  EXPECT_EQ(cd.mGetCurrentTrack(), 2u);
  // Emptied so that a command sent in answer to the superseded notice would show.
  disc.fLog.clear();
  cd.mOnMCINotify(953, kDiscNotifySuperseded, 0);
  EXPECT_TRUE(disc.fLog.empty());
  EXPECT_FALSE(gCDNotifyHook(1, kDiscNotifySuccessful, 0));
  // The notice also arrives as a window message through the shell's hook table.
  EXPECT_TRUE(gHookTableCall(twCDControl::kNotifyMessage, kDiscNotifySuccessful, 0));
  EXPECT_EQ(disc.mLast(), "play 2-6");
  cd.mStop();
  EXPECT_FALSE(gHookTableCall(twCDControl::kNotifyMessage, kDiscNotifySuccessful, 0));
}

TEST(twCDControl, PlayThroughStaysCurrentUntilStopped) {
  tFakeDisc disc;
  twCDControl cd(&disc);
  ASSERT_TRUE(cd.mPlayTrack(3, 0));
  // With mode 0 a successful end does not clear the state; the track stays current until
  // mStopPlay.
  cd.mOnMCINotify(953, kDiscNotifySuccessful, 0);
  EXPECT_TRUE(cd.mIsPlaying());
  EXPECT_EQ(cd.mGetCurrentTrack(), 3u);
  EXPECT_TRUE(cd.mIsCurrentTrack(3));
  cd.mStopPlay();
  EXPECT_FALSE(cd.mIsPlaying());
  EXPECT_EQ(cd.mGetMode(), twCDControl::kStopped);

  ASSERT_TRUE(cd.mPlayTrack(5, 1));  // repeating one track
  cd.mOnMCINotify(953, kDiscNotifySuccessful, 0);
  EXPECT_EQ(disc.mLast(), "play 5-6");
}

TEST(twCDControl, FailuresAndAClosedDevice) {
  tFakeDisc disc;
  twCDControl cd(&disc);
  EXPECT_EQ(cd.mPause(), 0u);
  EXPECT_EQ(cd.mResume(), 0u);
  EXPECT_TRUE(disc.fLog.empty());  // nothing is sent to a closed device

  disc.fTracks = 0;
  EXPECT_FALSE(cd.mPlayTrack(1, 0));
  EXPECT_EQ(cd.mGetTrackCount(), 0u);
  disc.fTracks = 10;
  disc.fPlayError = 1;
  EXPECT_FALSE(cd.mPlayTracks(1, 3, true));
  EXPECT_EQ(disc.mLast(), "close");  // a failed play closes the device
  EXPECT_TRUE(cd.mIsAudioTrack(2));
  EXPECT_FALSE(cd.mIsAudioTrack(7));

  // Without a fader even the play is refused, and the volume reads as 0.
  tFakeDisc noFader;
  noFader.fHasFader = false;
  twCDControl silent(&noFader);
  EXPECT_FALSE(silent.mPlayTrack(1, 0));
  EXPECT_FALSE(silent.mSetVolume(100));
  EXPECT_EQ(silent.mGetVolume(), 0u);
}

TEST(twCDControl, VolumeMapsOntoTheFaderRange) {
  tFakeDisc disc;
  twCDControl cd(&disc);
  ASSERT_TRUE(cd.mSetVolume(255));
  EXPECT_EQ(disc.fFader, 1100u);
  EXPECT_EQ(cd.mGetVolume(), 255u);
  ASSERT_TRUE(cd.mSetVolume(0));
  EXPECT_EQ(disc.fFader, 100u);
  EXPECT_EQ(cd.mGetVolume(), 0u);
  ASSERT_TRUE(cd.mSetVolume(128));
  // The fader runs from 100 to 1100: 128 * 1000 / 255 is 501.96, and 602 shows that it is rounded,
  // not cut to 601.
  EXPECT_EQ(disc.fFader, 602u);
  tMixerLineVolume line(&disc);
  ASSERT_TRUE(line.mOpen(0));
  // A level above the top of the range ends at the fader's maximum.
  EXPECT_TRUE(line.mSetLevel(3.0f));
  EXPECT_EQ(disc.fFader, 1100u);
  EXPECT_FALSE(tMixerLineVolume(&disc).mOpen(1));
}

TEST(twCDControl, TheProgramsMusicVolumeIsItsOwn) {
  tNullAudioDevice device;
  gSetAudioDevice(&device);
  twCDControl cd;
  for (uint8_t volume : {0, 100, 255}) {
    ASSERT_TRUE(cd.mSetVolume(volume));
    EXPECT_EQ(cd.mGetVolume(), volume);
  }
  ASSERT_TRUE(cd.mSetVolume(0));
  EXPECT_EQ(device.mGetVolume(), 0xFFFFu);  // the output's volume is the sound effects' too
  cd.mSetVolume(255);
  // The device is a local, so the global pointer to it must be cleared before the test returns.
  gSetAudioDevice(nullptr);
}

}  // namespace
