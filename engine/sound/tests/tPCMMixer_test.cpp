#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/sound/tPCMMgr.h"
#include "platform/tAudioDevice.h"
#include "platform/headless/tNullAudioDevice.h"
#include "engine/core/tByteOrder.h"

namespace {

std::vector<uint8_t> gMono16(std::initializer_list<int16_t> samples) {
  std::vector<uint8_t> bytes;
  for (int16_t s : samples) gAppendLE16(bytes, uint16_t(s));
  return bytes;
}

int16_t gOut16(const std::vector<uint8_t>& out, size_t index) { return int16_t(gReadLE16(&out[2 * index])); }

// A mixer on its own (no device), as the manager embeds it.
class tMixerTest : public testing::Test {
 protected:
  void mInit(int32_t format, int32_t bytes = 16) {
    ASSERT_TRUE(fMixer.mInit(format, bytes));
    fOut.assign(bytes, 0xAA);
  }
  tPCMChanDW* mPlaying(int32_t format, const std::vector<uint8_t>& data, bool oneShot = true) {
    tPCMChanDW* ch = fMixer.mNewChannel();
    ch->mSetFormat(format);
    ch->mSetBuffer(data.data(), static_cast<int32_t>(data.size()), 0);
    ch->mSetOneShot(oneShot);
    ch->fState = kChanPlaying;  // as a start would, without a device
    return ch;
  }
  void mMix() { fMixer.mMix(fOut.data(), static_cast<int32_t>(fOut.size())); }

  tPCMMixer fMixer{nullptr};
  std::vector<uint8_t> fOut;
};

TEST_F(tMixerTest, SilenceWithNoChannel) {
  for (int32_t format : {kPCMMono8, kPCMStereo8}) {
    mInit(format);
    mMix();
    EXPECT_EQ(fOut, std::vector<uint8_t>(16, 0x80));
  }
  for (int32_t format : {kPCMMono16, kPCMStereo16}) {
    mInit(format);
    mMix();
    EXPECT_EQ(fOut, std::vector<uint8_t>(16, 0x00));
  }
}

TEST_F(tMixerTest, UnityMono16PassesSamplesAndSumsClamp) {
  mInit(kPCMMono16, 8);
  const std::vector<uint8_t> data = gMono16({1, -2, 30000, -32768});
  mPlaying(kPCMMono16, data);
  mMix();
  EXPECT_EQ(fOut, data);

  fMixer.mShutdown();
  mInit(kPCMMono16, 8);
  const std::vector<uint8_t> loud = gMono16({32767, -32768, 20000, 100});
  mPlaying(kPCMMono16, loud);
  mPlaying(kPCMMono16, loud);
  mMix();
  EXPECT_EQ(gOut16(fOut, 0), 32767);
  EXPECT_EQ(gOut16(fOut, 1), -32768);
  EXPECT_EQ(gOut16(fOut, 2), 32767);
  EXPECT_EQ(gOut16(fOut, 3), 200);
  EXPECT_EQ(fMixer.mGetActiveCount(), 2);
}

TEST_F(tMixerTest, UnityMono8IsThePlainConversion) {
  mInit(kPCMMono8, 4);
  const std::vector<uint8_t> data = {0x00, 0x80, 0xFF, 0x10};
  mPlaying(kPCMMono8, data);
  mMix();
  EXPECT_EQ(fOut, data);
}

TEST_F(tMixerTest, PanAndVolume) {
  // Pan 127 silences the left side of a stereo device.
  mInit(kPCMStereo16, 8);
  const std::vector<uint8_t> tone = gMono16({10000, -10000});
  tPCMChanDW* ch = mPlaying(kPCMMono16, tone);
  ch->mSetPan(127);
  mMix();
  EXPECT_EQ(gOut16(fOut, 0), 0);
  EXPECT_EQ(gOut16(fOut, 1), 10000);
  EXPECT_EQ(gOut16(fOut, 2), 0);
  EXPECT_EQ(gOut16(fOut, 3), -10000);
  fMixer.mShutdown();

  // On a mono device a 16-bit source at pan 127 is silent; an 8-bit one is not panned.
  mInit(kPCMMono16, 4);
  const std::vector<uint8_t> loud = gMono16({10000, 10000});
  mPlaying(kPCMMono16, loud)->mSetPan(127);
  mMix();
  EXPECT_EQ(gOut16(fOut, 0), 0);
  fMixer.mShutdown();
  mInit(kPCMMono16, 4);
  const std::vector<uint8_t> bytes = {0xC0, 0x40};
  mPlaying(kPCMMono8, bytes)->mSetPan(127);
  mMix();
  EXPECT_EQ(gOut16(fOut, 0), 0x40 * 256);
  EXPECT_EQ(gOut16(fOut, 1), -0x40 * 256);
  fMixer.mShutdown();

  // Volume 0 builds tables of zeros.
  mInit(kPCMMono8, 4);
  const std::vector<uint8_t> square = {0xFF, 0x00, 0xFF, 0x00};
  tPCMChanDW* quiet = mPlaying(kPCMMono8, square);
  quiet->mSetVolume(0);
  for (int32_t v : quiet->fLeft) ASSERT_EQ(v, 0);
  mMix();
  EXPECT_EQ(fOut, std::vector<uint8_t>(4, 0x80));
}

TEST_F(tMixerTest, PanLawAndMasterVolume) {
  EXPECT_EQ(gPanLeft(64), 128);
  EXPECT_EQ(gPanRight(64), 128);
  EXPECT_EQ(gPanLeft(127), 0);
  EXPECT_EQ(gPanRight(0), 0);
  EXPECT_EQ(gPanRight(62), 124);
  EXPECT_EQ(gPanLeft(65), 124);
  mInit(kPCMMono16);
  tPCMChanDW* ch = fMixer.mNewChannel();
  ch->mSetFormat(kPCMMono16);
  EXPECT_EQ(ch->fLeft[0], 128);
  fMixer.mSetMasterVolume(200);
  EXPECT_EQ(fMixer.mGetMasterVolume(), 127);
  fMixer.mSetMasterVolume(0);
  EXPECT_EQ(ch->fLeft[0], 0);  // every channel's tables follow the master volume
}

TEST_F(tMixerTest, OneShotFinishesEvenWithASecondBuffer) {
  mInit(kPCMMono8, 8);
  const std::vector<uint8_t> first = {0x90, 0x90}, second = {0x70, 0x70};
  tPCMChanDW* ch = mPlaying(kPCMMono8, first, true);
  ch->fSlots[1] = {second.data(), 0, 2, true};
  mMix();
  EXPECT_EQ(ch->mGetState(), kChanFinished);
  EXPECT_EQ(fOut, (std::vector<uint8_t>{0x90, 0x90, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));
}

TEST_F(tMixerTest, StreamedChannelSwitchesAndWaitsForItsRefill) {
  mInit(kPCMMono8, 4);
  const std::vector<uint8_t> a = {0x81, 0x82}, b = {0x83, 0x84, 0x85}, c = {0x86, 0x87, 0x88, 0x89};
  tPCMChanDW* ch = fMixer.mNewChannel();
  ch->mPrimeDoubleBuffer();
  ch->mSetBuffer(a.data(), 2, 0);
  EXPECT_EQ(ch->mNextFillBuffer(), 1);
  ch->mFillBuffer(b.data(), 3, false);
  ch->fState = kChanPlaying;
  mMix();  // a then the first two bytes of b
  EXPECT_EQ(fOut, (std::vector<uint8_t>{0x81, 0x82, 0x83, 0x84}));
  EXPECT_EQ(ch->mNextFillBuffer(), 0);  // the mixer moved on: refill the first buffer
  mMix();                               // the rest of b, then nothing: buffer 0 is expected but not refilled yet
  EXPECT_EQ(ch->mGetState(), kChanPlaying);
  EXPECT_EQ(fOut[0], 0x85);
  ch->mFillBuffer(c.data(), 4, true);
  mMix();
  EXPECT_EQ(fOut, (std::vector<uint8_t>{0x86, 0x87, 0x88, 0x89}));
  EXPECT_EQ(ch->mNextFillBuffer(), 1);
  ch->mFillBuffer(nullptr, 0, true);  // the data has ended
  mMix();
  EXPECT_EQ(ch->mGetState(), kChanFinished);
}

class tPCMMgrTest : public testing::Test {
 protected:
  void SetUp() override { gSetAudioDevice(&fDevice); }
  void TearDown() override {
    fMgr.mShutdown();
    gSetAudioDevice(nullptr);
  }
  tNullAudioDevice fDevice;
  tWinPCMMgr fMgr;
};

TEST_F(tPCMMgrTest, InitFallsBackToALowerFormatAndClosesTheDevice) {
  fDevice.fRefuseStereo16 = true;
  EXPECT_EQ(fMgr.mInit(kPCMStereo16, 22050), kPCMOk);
  EXPECT_EQ(fMgr.mGetFormat(), kPCMMono16);
  EXPECT_FALSE(fDevice.mIsOpen());
  EXPECT_EQ(fMgr.mInit(kPCMMono8, 11025), kPCMOk);  // already initialised
  EXPECT_EQ(fMgr.mGetRate(), 22050);
  tWinPCMMgr bad;
  EXPECT_EQ(bad.mInit(9, 22050), kPCMBadFormat);
  EXPECT_FALSE(bad.mStart());
  EXPECT_EQ(bad.mGetStatus(), kPCMNotInitialised);
}

TEST_F(tPCMMgrTest, AChannelStartOpensTheDeviceAndSilenceClosesIt) {
  fDevice.fRecord = true;
  ASSERT_EQ(fMgr.mInit(kPCMMono16, 22050), kPCMOk);
  const std::vector<uint8_t> data = gMono16({5, 6, 7});
  tPCMChan* ch = fMgr.mNewChannel();
  ch->mSetFormat(kPCMMono16);
  ch->mSetBuffer(data.data(), 6, 0);
  ch->mSetOneShot(true);
  ch->mStart();
  EXPECT_TRUE(fMgr.mIsRunning());
  ASSERT_GE(fDevice.fPlayed.size(), 6u);
  EXPECT_EQ(std::vector<uint8_t>(fDevice.fPlayed.begin(), fDevice.fPlayed.begin() + 6), data);
  EXPECT_EQ(ch->mGetState(), kChanFinished);
  // The null device plays at once: the first think queued six buffers, five of them silent; a
  // second think adds two more silent ones, more than six in a row, and the device closes.
  EXPECT_TRUE(fDevice.mIsOpen());
  fMgr.mThink();
  EXPECT_FALSE(fMgr.mIsRunning());
  EXPECT_FALSE(fDevice.mIsOpen());
  ch->mStart();  // finished, so start again from the top: reopens
  EXPECT_TRUE(fDevice.mIsOpen());
  EXPECT_EQ(fDevice.fOpenCount, 3);  // probe, first start, restart
}

TEST_F(tPCMMgrTest, HeldBuffersAreNotRefilledAndAWriteFailureStops) {
  fDevice.fHoldBuffers = true;
  ASSERT_EQ(fMgr.mInit(kPCMMono8, 22050), kPCMOk);
  ASSERT_TRUE(fMgr.mStart());
  EXPECT_EQ(fMgr.mGetQueuedCount(), 6);
  fMgr.mThink();
  EXPECT_EQ(fMgr.mGetQueuedCount(), 6);  // nothing finished yet
  fDevice.fWriteError = 34;
  fDevice.mCompleteAll();
  fMgr.mThink();
  EXPECT_FALSE(fMgr.mIsRunning());
  EXPECT_EQ(fMgr.mGetStatus(), kPCMWriteFailed);
}

}  // namespace

namespace {

TEST(tPCMMgrShutdown, DeletingAChannelAfterShutDownTouchesNothing) {
  tNullAudioDevice device;
  gSetAudioDevice(&device);
  tWinPCMMgr mgr;
  ASSERT_EQ(mgr.mInit(kPCMMono16, 22050), kPCMOk);
  tPCMChan* channel = mgr.mNewChannel();
  mgr.mShutdown();              // deletes every channel
  mgr.mDeleteChannel(channel);  // a stream stopped later: must not reach the freed channel
  EXPECT_EQ(mgr.mGetMixer().mGetChannels(), nullptr);
  gSetAudioDevice(nullptr);
}

}  // namespace
