// The program's music device over the PCM mixer and a recording null audio device: tracks played
// through a range with the end notice, the music's own fader against the effects' volume, stop,
// pause, stale notices, and tracks that are missing or cannot be read.
#include "engine/sound/tMusicFileDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/gfx/tObjBase.h"
#include "engine/sound/tCDControl.h"
#include "platform/sdl/tSdlMusicDecoder.h"
#include "engine/core/tByteOrder.h"
#include "testsupport/tSoundFixtures.h"

namespace {

using namespace sound_test;

std::vector<std::pair<uint32_t, uint32_t>> gNotices;
void gRecordNotice(uint32_t flags, uint32_t serial) { gNotices.emplace_back(flags, serial); }

// `frames` frames of one constant value.
std::vector<uint8_t> gConstant(size_t frames, int16_t value, int32_t channels = 1) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < frames * size_t(channels); ++i) gAppendLE16(bytes, uint16_t(value));
  return bytes;
}

class tMusicFileDeviceTest : public tSoundTest {
 protected:
  void SetUp() override {
    tSoundTest::SetUp();
    gNotices.clear();
    gSetMusicDecoder(&gSdlMusicDecoder());
  }
  void TearDown() override {
    gSetMusicDecoder(nullptr);
    tSoundTest::TearDown();
  }
  void mTrack(uint32_t n, const std::vector<uint8_t>& wav) { mWriteBytes("prog/Music/" + gName(n), wav); }
  static std::string gName(uint32_t n) { return std::string("track0") + char('0' + n) + ".wav"; }
  // Mixer steps and idle passes; the samples the audio device was given since the last run (a
  // start mixes at once).
  std::vector<int16_t> mRun(tMusicFileDevice& device, int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) {
      gPCMTimerProc();
      device.mPoll();
    }
    std::vector<int16_t> out;
    for (size_t i = 0; i + 1 < fDevice.fPlayed.size(); i += 2) out.push_back(int16_t(gReadLE16(&fDevice.fPlayed[i])));
    fDevice.fPlayed.clear();
    return out;
  }
  static size_t mCount(const std::vector<int16_t>& samples, int16_t value) {
    return size_t(std::count(samples.begin(), samples.end(), value));
  }
};

TEST_F(tMusicFileDeviceTest, PlaysTheRangeTrackByTrackThenSendsItsNotice) {
  mTrack(1, gMakeWav(1, 16, 22050, gConstant(3000, 1000)));
  mTrack(2, gMakeWav(2, 16, 11025, gConstant(1000, -2000, 2)));  // stereo at half the rate
  mTrack(3, gMakeWav(1, 16, 22050, gConstant(3000, 3000)));
  tMusicFileDevice device(fProgram.string(), &gRecordNotice);
  ASSERT_EQ(device.mOpen(), 0u);
  uint32_t count = 0;
  device.mTrackCount(count);
  EXPECT_EQ(count, 3u);

  ASSERT_EQ(device.mPlay(1, 3, true), 0u);  // tracks 1 and 2, up to the start of track 3
  EXPECT_EQ(device.mGetPlayingTrack(), 1u);
  const std::vector<int16_t> out = mRun(device, 4);
  EXPECT_EQ(mCount(out, 1000), 3000u);
  EXPECT_EQ(mCount(out, -2000), 2000u);  // brought to the mixer's rate
  EXPECT_EQ(mCount(out, 3000), 0u);
  ASSERT_EQ(gNotices.size(), 1u);
  EXPECT_EQ(gNotices[0], std::make_pair(uint32_t(kDiscNotifySuccessful), device.mGetSerial()));
  EXPECT_EQ(device.mGetPlayingTrack(), 0u);

  // Without an end, the play runs to the end of the last track.
  ASSERT_EQ(device.mPlay(3, 0, false), 0u);
  EXPECT_EQ(mCount(mRun(device, 4), 3000), 3000u);
  EXPECT_EQ(gNotices.size(), 2u);
}

TEST_F(tMusicFileDeviceTest, TheFaderScalesTheMusicAloneAndStopAndPauseSilenceIt) {
  mTrack(1, gMakeWav(1, 16, 22050, gConstant(200000, 1000)));
  tMusicFileDevice device(fProgram.string(), &gRecordNotice);
  device.mOpen();
  ASSERT_EQ(device.mPlay(1, 2, true), 0u);
  std::vector<int16_t> out = mRun(device, 1);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(mCount(out, 1000), out.size());

  // An effect on a channel of its own, at full volume, beside the music turned down.
  tPCMChan* effect = gGetPCMMgr().mNewChannel();
  const std::vector<uint8_t> effectSamples = gConstant(200000, 100);
  effect->mSetBuffer(effectSamples.data(), int32_t(effectSamples.size()), 0);
  effect->mSetFormat(kPCMMono16);
  effect->mSetOneShot(true);
  effect->mStart();
  ASSERT_TRUE(device.mSetFader(0));
  out = mRun(device, 1);
  EXPECT_EQ(mCount(out, 100), out.size());
  uint32_t value = 0, minimum = 1, maximum = 0;
  ASSERT_TRUE(device.mGetFader(value, minimum, maximum));
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(minimum, 0u);
  EXPECT_EQ(maximum, 255u);
  for (const auto& [fader, volume] :
       std::vector<std::pair<uint32_t, int32_t>>{{0, 0}, {128, 64}, {255, 127}, {999, 127}})
    EXPECT_EQ(tMusicFileDevice::mChannelVolume(fader), volume) << fader;
  device.mSetFader(128);
  out = mRun(device, 1);
  ASSERT_FALSE(out.empty());
  const int16_t half = out[0];
  EXPECT_EQ(mCount(out, half), out.size());
  EXPECT_NEAR(half, 100 + 500, 20);
  gGetPCMMgr().mDeleteChannel(effect);

  device.mPause();
  out = mRun(device, 1);
  EXPECT_EQ(mCount(out, 0), out.size());
  device.mResume();
  EXPECT_GT(mCount(mRun(device, 1), int16_t(half - 100)), 0u);
  device.mStop();
  out = mRun(device, 1);
  EXPECT_EQ(mCount(out, 0), out.size());
  EXPECT_TRUE(gNotices.empty());  // a stop sends no notice
}

TEST_F(tMusicFileDeviceTest, MissingAndUnreadableTracksStaySilent) {
  tMusicFileDevice device(fProgram.string(), &gRecordNotice);
  device.mOpen();
  uint32_t count = 9;
  device.mTrackCount(count);
  EXPECT_EQ(count, 0u);
  EXPECT_NE(device.mPlay(1, 2, true), 0u);

  mTrack(1, gBytesOf("not a sound at all"));
  mTrack(2, gMakeWav(1, 16, 22050, gConstant(500, 700)));
  mTrack(4, gMakeWav(1, 16, 22050, gConstant(500, 700)));  // after the gap: not a track
  device.mOpen();
  device.mTrackCount(count);
  EXPECT_EQ(count, 2u);
  EXPECT_NE(device.mPlay(1, 3, true), 0u);
  EXPECT_EQ(device.mGetPlayingTrack(), 0u);
  const std::vector<int16_t> out = mRun(device, 2);
  EXPECT_EQ(mCount(out, 0), out.size());
  EXPECT_NE(device.mPlay(4, 0, false), 0u);
  EXPECT_TRUE(gNotices.empty());
}

TEST_F(tMusicFileDeviceTest, ThePartRepeatsThroughTheDeviceAndIgnoresAnEarlierPlaysNotice) {
  mTrack(1, gMakeWav(1, 16, 22050, gConstant(1000, 500)));
  mTrack(2, gMakeWav(1, 16, 22050, gConstant(1000, 600)));
  tMusicFileDevice device(fProgram.string(), &gRecordNotice);
  twCDControl cd(&device);
  ASSERT_TRUE(cd.mPlayTrack(2, twCDControl::kRepeat));
  mRun(device, 2);
  ASSERT_EQ(gNotices.size(), 1u);
  const uint32_t stale = gNotices[0].second;
  // The notice reaches the part through the shell's hooks; the repeat starts the track again.
  cd.mOnMCINotify(twCDControl::kNotifyMessage, gNotices[0].first, stale);
  EXPECT_EQ(device.mGetPlayingTrack(), 2u);
  EXPECT_EQ(mCount(mRun(device, 2), 600), 1000u);

  // A notice of a play that a later one replaced changes nothing.
  ASSERT_TRUE(cd.mPlayTrack(1, twCDControl::kPlayThrough));
  cd.mOnMCINotify(twCDControl::kNotifyMessage, kDiscNotifySuccessful, stale);
  EXPECT_EQ(device.mGetPlayingTrack(), 1u);
  EXPECT_EQ(device.mNoticeFlags(kDiscNotifySuccessful, stale), uint32_t(kDiscNotifySuperseded));
  cd.mStop();
}

}  // namespace

// A track whose sizes run past its end (a damaged or cut-off file) still plays the samples it has,
// from bytes and from a file (the cut itself, which keeps SDL from asking for what the sizes claim,
// is the next test's).
TEST_F(tMusicFileDeviceTest, ChunkSizesPastTheEndAreCutToTheTrack) {
  const std::vector<uint8_t> whole = gMakeWav(1, 16, 22050, gConstant(8, 700));
  struct tCase {
    size_t fAt;  // the size field changed
    uint32_t fSize;
  };
  const size_t dataSize = whole.size() - 16 - 4;  // the data chunk's size field
  for (const tCase& c : {tCase{dataSize, 0x66000008u}, tCase{dataSize, 0xFFFFFFFFu}, tCase{4, 0x7FFFFFF0u}}) {
    std::vector<uint8_t> wav = whole;
    gWriteLE32(&wav[c.fAt], c.fSize);
    tMusicPCM pcm;
    ASSERT_TRUE(gSdlMusicDecoder().mDecodeBytes(wav.data(), wav.size(), pcm)) << c.fAt;
    EXPECT_EQ(pcm.fSamples, std::vector<int16_t>(8, 700)) << c.fAt;
    // From a file too, which is read the same way.
    mTrack(1, wav);
    ASSERT_TRUE(gSdlMusicDecoder().mDecode((fProgram / "Music" / gName(1)).string(), pcm));
    EXPECT_EQ(pcm.fSamples.size(), 8u);
  }
}

TEST(tMusicChunkCut, OnlySizesPastTheEndAreCut) {
  const std::vector<uint8_t> wav = gMakeWav(1, 16, 22050, gConstant(8, 700));  // 44 + 16 bytes
  const size_t riff = 4, data = wav.size() - 16 - 4;
  struct tCase {
    size_t fAt;
    uint32_t fStated;
    uint32_t fCut;  // 0: nothing cut
  };
  for (const tCase& c : {tCase{riff, 52, 0}, tCase{riff, 53, 52}, tCase{data, 16, 0}, tCase{data, 17, 16},
                         tCase{data, 0xFFFFFFFFu, 16}}) {
    std::vector<uint8_t> bytes = wav, cut;
    gWriteLE32(&bytes[c.fAt], c.fStated);
    ASSERT_EQ(c.fCut != 0, gCutOverlongChunks(bytes.data(), bytes.size(), cut)) << c.fAt << " " << c.fStated;
    if (c.fCut == 0) continue;
    EXPECT_EQ(c.fCut, gReadLE32(&cut[c.fAt]));
    std::copy(bytes.begin() + long(c.fAt), bytes.begin() + long(c.fAt) + 4, cut.begin() + long(c.fAt));
    EXPECT_EQ(bytes, cut);  // nothing else changed
  }
  // Without the RIFF header the chunks start at once.
  std::vector<uint8_t> headless(wav.begin() + 8, wav.end()), cut;
  headless[data - 8] = 0xFF;
  ASSERT_TRUE(gCutOverlongChunks(headless.data(), headless.size(), cut));
  EXPECT_EQ(16u, gReadLE32(&cut[data - 8]));
  EXPECT_FALSE(gCutOverlongChunks(reinterpret_cast<const uint8_t*>("RIFX\xFF\xFF\xFF\xFFWAVE"), 12, cut));
}
