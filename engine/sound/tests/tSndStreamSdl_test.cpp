#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/sound/tSndStream.h"
#include "testsupport/tSoundFixtures.h"
#include "platform/sdl/tSdlAudioDevice.h"

namespace {

using namespace sound_test;

// A WAV file played through SDL's audio, on the dummy driver that needs no sound card.
class tSndStreamSdlTest : public tSoundTest {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    tSoundTest::SetUp();
    gGetPCMMgr().mShutdown();
    gSetAudioDevice(&fSdl);
    ASSERT_EQ(gGetPCMMgr().mInit(kPCMMono16, 22050), kPCMOk);
  }
  void TearDown() override {
    gGetPCMMgr().mShutdown();
    tSoundTest::TearDown();
  }
  tSdlAudioDevice fSdl;
};

TEST_F(tSndStreamSdlTest, AWavIsMixedAndQueuedToTheDevice) {
  mWriteBytes("prog/tone.wav", gMakeWav(1, 16, 22050, gSamples16(4000)));
  tSndStream stream;
  stream.mPlayFile("tone", 1, 127, 64);
  EXPECT_TRUE(fSdl.mIsOpen());  // the channel's start opened the device
  EXPECT_TRUE(gGetPCMMgr().mIsRunning());
  EXPECT_EQ(gGetPCMMgr().mGetQueuedCount(), tWinPCMMgr::kBufferCount);
  EXPECT_EQ(gGetPCMMgr().mGetStatus(), kPCMOk);
  gPCMTimerProc();  // a refill while the device holds the queue never fails
  EXPECT_EQ(gGetPCMMgr().mGetStatus(), kPCMOk);
  stream.mStop();
  gGetPCMMgr().mStop();
  EXPECT_FALSE(fSdl.mIsOpen());
}

}  // namespace
