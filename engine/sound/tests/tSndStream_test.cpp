/*
 * Plays short generated WAV and AIFF files and cast sounds through a stream on the test fixture's
 * null device, and checks the buffers, events and errors that result. A typical test writes a file
 * under "prog/", loads or plays it by its bare name, then runs mixer and stream step by step until
 * the end event arrives. Playback advances only when a test steps it, so the order of events is
 * repeatable. What the device received is compared with the source samples, which shows lost,
 * doubled or reordered chunks. Refused input is checked by the exact error name.
 */
#include "engine/sound/tSndStream.h"

#include <gtest/gtest.h>

#include "engine/shell/tMainStage.h"
#include "testsupport/tSoundFixtures.h"
#include "engine/core/tByteOrder.h"

namespace {

using namespace sound_test;

// Tests that compare played sound clear fDevice.fPlayed before a further pass in the same test,
// because the device's record keeps growing from one stream to the next.
class tSndStreamTest : public tSoundTest {
 protected:
  // One timer step of the mixer (six buffers on the null device) and one idle step of the stream.
  std::vector<tEvtRecord> mStep(tSndStream& stream) {
    // The mixer goes first, the stream's idle pass second and the drain last, so events posted by
    // either of the two are returned by the same step.
    gPCMTimerProc();
    stream.mIdle();
    return mDrain(&stream);
  }
  // Steps until the stream ends (event 11), with a bound; answers every event seen.
  std::vector<tEvtRecord> mRunToEnd(tSndStream& stream) {
    std::vector<tEvtRecord> all;
    // The bound turns a stream that never ends into a failed comparison instead of a hanging test:
    // after 200 steps the list is returned without its kEvtStreamDone. Only the last event of a
    // step is looked at, so the end event has to be the final one for the loop to stop.
    for (int i = 0; i < 200; ++i) {
      for (const tEvtRecord& event : mStep(stream)) all.push_back(event);
      if (!all.empty() && all.back().fType == kEvtStreamDone) break;
    }
    return all;
  }
  // What the device played, 16-bit samples with the silence left out.
  std::vector<uint8_t> mPlayedSound() const {
    std::vector<uint8_t> sound;
    // Walks whole 16-bit samples, so a sample such as 0x0100 with one zero byte is kept. A sample
    // of exactly 0 is dropped even when it belongs to the sound, so data compared with this result
    // must not contain any.
    for (size_t i = 0; i + 1 < fDevice.fPlayed.size(); i += 2)
      if (fDevice.fPlayed[i] != 0 || fDevice.fPlayed[i + 1] != 0)
        sound.insert(sound.end(), fDevice.fPlayed.begin() + long(i), fDevice.fPlayed.begin() + long(i) + 2);
    return sound;
  }
};

TEST_F(tSndStreamTest, SoundsUpToTheThresholdLoadWholeAndLargerOnesStreamInChunks) {
  struct tCase {
    size_t fBytes;
    bool fStreamed;
    size_t fFirst, fSecond;
  };
  // 49152 bytes is the largest size loaded whole, and it is also the size of one chunk. Two bytes
  // more, a single 16-bit sample, switch to streaming: 49154 - 49152 leaves 2 bytes for the second
  // buffer. For the sound in memory that buffer stays empty.
  for (const tCase& test : std::vector<tCase>{{49152, false, 49152, 0}, {49154, true, 49152, 2}}) {
    mWriteBytes("prog/size.wav", gMakeWav(1, 16, 22050, gSamples16(test.fBytes / 2)));
    tSndStream stream;
    stream.mPrepareStreamFile("size");
    EXPECT_EQ(stream.mIsStreaming(), test.fStreamed) << test.fBytes;
    EXPECT_EQ(stream.mIsInMemory(), !test.fStreamed);
    stream.mPlay(1, 127, 64);
    EXPECT_EQ(stream.mGetBuffer(0).size(), test.fFirst);
    EXPECT_EQ(stream.mGetBuffer(1).size(), test.fSecond);  // the start reads the second chunk
    EXPECT_EQ(mTypes(mRunToEnd(stream)), std::vector<int32_t>{kEvtStreamDone});
    stream.mStop();
  }
  // The odd byte of 49153 bytes is streamed too, and the channel gets whole frames only.
  mWriteBytes("prog/odd.wav", gMakeWav(1, 8, 22050, std::vector<uint8_t>(49153, 0x90)));
  tSndStream odd;
  odd.mPrepareStreamFile("odd");
  EXPECT_TRUE(odd.mIsStreaming());
  odd.mPlay(1, 127, 64);
  EXPECT_EQ(odd.mGetBuffer(1).size(), 1u);
  odd.mStop();
}

TEST_F(tSndStreamTest, InMemoryLoopsPostALoopEventPerNewPassThenTheEnd) {
  const std::vector<uint8_t> data = gSamples16(300);
  mWriteBytes("prog/blip.wav", gMakeWav(1, 16, 22050, data));
  // Each pair is the requested loop count and the loop events expected. Counts of 0 and 1 both
  // play the data once and post no loop event; a count of 3 makes three passes and posts two,
  // since the last pass finishes with kEvtStreamDone instead.
  for (const auto& [loops, looped] : std::vector<std::pair<int32_t, size_t>>{{0, 0}, {1, 0}, {3, 2}}) {
    fDevice.fPlayed.clear();
    tSndStream stream;
    stream.mPlayFile("blip", loops, 127, 64);
    EXPECT_TRUE(stream.mIsInMemory());
    const std::vector<tEvtRecord> events = mRunToEnd(stream);
    // This must be an ASSERT, because the lines below index the events and call back() on them,
    // which a shorter or empty list would not allow.
    ASSERT_EQ(events.size(), looped + 1) << loops;
    for (size_t i = 0; i < looped; ++i) EXPECT_EQ(events[i].fType, kEvtStreamLooped);
    EXPECT_EQ(events.back().fType, kEvtStreamDone);
    EXPECT_EQ(tSenderEvent::mFrom(events.back()).fSenderId, intptr_t(stream.mGetStreamId()));
    EXPECT_EQ(tSenderEvent::mFrom(events.back()).fSender, &stream);
    std::vector<uint8_t> expected;
    for (size_t pass = 0; pass <= looped; ++pass) expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(mPlayedSound(), expected);
    stream.mStop();
    EXPECT_TRUE(stream.mIsInMemory());  // kept for replay
  }
}

TEST_F(tSndStreamTest, StreamedSoundLoopsTwiceWithOneLoopEventAndEveryByte) {
  // 60000 bytes make a chunk of 49152 and a rest of 10848; 98304 bytes fill two chunks exactly, so
  // the wrap to the second pass falls on a chunk border with no short read to announce it. Both
  // sizes must give the same events.
  for (size_t bytes : {60000u, 2u * 49152u}) {  // a short last chunk, and data that ends on a chunk
    fDevice.fPlayed.clear();
    const std::vector<uint8_t> data = gSamples16(bytes / 2);
    mWriteBytes("prog/long.wav", gMakeWav(1, 16, 22050, data));
    tSndStream stream;
    stream.mPlayFile("long", 2, 127, 64);
    ASSERT_TRUE(stream.mIsStreaming());
    const std::vector<tEvtRecord> events = mRunToEnd(stream);
    EXPECT_EQ(mTypes(events), (std::vector<int32_t>{kEvtStreamLooped, kEvtStreamDone})) << bytes;
    std::vector<uint8_t> expected = data;
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_TRUE(mPlayedSound() == expected) << bytes;
    stream.mStop();
    // Unlike a sound held in memory, a streamed one is given up by mStop, so it has to be prepared
    // again before the next mPlay.
    EXPECT_FALSE(stream.mIsPrepared());
    EXPECT_EQ(mErrorOf([&] { stream.mPlay(1, 127, 64); }), "tJ8Error_J8STREAM_NotLoaded");
  }
}

TEST_F(tSndStreamTest, SamplesComeFromTheDataChunkWhereverItLies) {
  std::vector<uint8_t> list;
  gPutId(list, "LIST");
  // The LIST chunk takes 18 bytes, 8 of header and 10 of content, and stands between format and
  // samples. The samples then start at 12 (RIFF header) + 24 (format chunk) + 18 + 8 (data header)
  // = 62.
  gAppendLE32(list, 10);
  list.insert(list.end(), 10, 0xEE);
  const std::vector<uint8_t> data = gSamples16(40);
  mWriteBytes("prog/tagged.wav", gMakeWav(1, 16, 22050, data, list));
  tSndStream stream;
  stream.mLoadFile("tagged");
  EXPECT_EQ(stream.mGetDataStart(), 12u + 24u + 18u + 8u);
  EXPECT_EQ(stream.mGetBuffer(0), data);

  for (const auto& [name, file] : std::vector<std::pair<std::string, std::vector<uint8_t>>>{
           {"nodata", gMakeWav(1, 16, 22050, data, {}, false)},
           {"short", std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}}}) {
    mWriteBytes("prog/" + name + ".wav", file);
    tSndStream bad;
    EXPECT_EQ(mErrorOf([&] { bad.mLoadFile(name.c_str()); }), "tJ8Error_J8STREAM_InternalLoad") << name;
  }
  // A size field past the end of the file is cut to the samples there are.
  std::vector<uint8_t> cut = gMakeWav(1, 16, 22050, data);
  // The data chunk still claims 80 bytes while only 60 are left in the file, and the stream must
  // report 60.
  cut.resize(cut.size() - 20);
  mWriteBytes("prog/cut.wav", cut);
  tSndStream truncated;
  truncated.mLoadFile("cut");
  EXPECT_EQ(truncated.mGetDataSize(), data.size() - 20);
}

TEST_F(tSndStreamTest, FormatsFromTheHeaders) {
  struct tCase {
    int32_t fChannels, fBits, fFormat;
  };
  // The format number is the channel count for 8-bit sound and the channel count plus 2 for 16-bit
  // sound, so stereo at 16 bits gives 2 + 2 = 4.
  for (const tCase& test : std::vector<tCase>{{1, 8, 1}, {2, 8, 2}, {1, 16, 3}, {2, 16, 4}}) {
    mWriteBytes("prog/f.wav", gMakeWav(test.fChannels, test.fBits, 22050, std::vector<uint8_t>(16, 0x81)));
    tSndStream stream;
    stream.mLoadFile("f");
    EXPECT_EQ(stream.mGetFormat(), test.fFormat) << test.fChannels << "x" << test.fBits;
  }
}

TEST_F(tSndStreamTest, AiffSamplesAreConvertedAndBadAiffRefused) {
  // 22050 Hz: exponent 0x400D, mantissa top 0xAC44; 16-bit big-endian becomes little-endian.
  mWriteBytes("prog/voice.aif", gMakeAiff(1, 16, 0x400D, 0xAC44, {0x12, 0x34, 0xFF, 0xFE}));
  tSndStream voice;
  voice.mLoadFile("voice");
  EXPECT_TRUE(voice.mIsAiff());
  EXPECT_EQ(voice.mGetRate(), 22050);
  EXPECT_EQ(voice.mGetBuffer(0), (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF}));

  mWriteBytes("prog/signed.aif", gMakeAiff(1, 8, 0x400D, 0xAC44, {0x00, 0x7F, 0x80}));
  tSndStream eight;
  eight.mLoadFile("signed");
  // AIFF stores 8-bit samples signed, while the mixer's format is unsigned with its middle at
  // 0x80. Each byte therefore moves up by 128: 0x00 becomes 0x80, 0x7F becomes 0xFF, and 0x80, the
  // lowest signed value, becomes 0x00.
  EXPECT_EQ(eight.mGetBuffer(0), (std::vector<uint8_t>{0x80, 0xFF, 0x00}));

  // Uncompressed AIFC plays like AIFF, and the pad bytes before the sound data's offset are no sound.
  mWriteBytes("prog/plain.aif", gMakeAiff(1, 16, 0x400D, 0xAC44, {0x12, 0x34, 0xFF, 0xFE}, "AIFC", "NONE", 6));
  tSndStream plain;
  plain.mLoadFile("plain");
  EXPECT_EQ(plain.mGetBuffer(0), (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF}));

  struct tBad {
    std::string fName;
    std::vector<uint8_t> fFile;
    const char* fError;
  };
  // A compressed AIFC has an error of its own, AiffFormat. An unknown form type, an unusable rate,
  // a 12-bit depth and a file without samples share AiffProcessing.
  const std::vector<tBad> bad = {
      {"packed", gMakeAiff(1, 16, 0x400D, 0xAC44, {1, 2}, "AIFC", "ima4"), "tJ8Error_J8STREAM_AiffFormat"},
      {"other", gMakeAiff(1, 16, 0x400D, 0xAC44, {1, 2}, "ABCD"), "tJ8Error_J8STREAM_AiffProcessing"},
      {"shift", gMakeAiff(1, 16, 0x400F, 0xAC44, {1, 2}), "tJ8Error_J8STREAM_AiffProcessing"},  // 14 - 15 < 0
      {"bits", gMakeAiff(1, 12, 0x400D, 0xAC44, {1, 2}), "tJ8Error_J8STREAM_AiffProcessing"},
      {"empty", gMakeAiff(1, 16, 0x400D, 0xAC44, {}), "tJ8Error_J8STREAM_AiffProcessing"},
  };
  for (const tBad& test : bad) {
    mWriteBytes("prog/" + test.fName + ".aif", test.fFile);
    tSndStream stream;
    EXPECT_EQ(mErrorOf([&] { stream.mLoadFile(test.fName.c_str()); }), test.fError) << test.fName;
  }
}

TEST_F(tSndStreamTest, OtherRatesAreResampledToTheMixerRate) {
  // 11025 Hz doubles: every second sample lies halfway between its neighbours.
  std::vector<uint8_t> data;
  for (int16_t s : {0, 1000, 3000, -1000}) gAppendLE16(data, uint16_t(s));
  mWriteBytes("prog/low.wav", gMakeWav(1, 16, 11025, data));
  tSndStream stream;
  stream.mLoadFile("low");
  EXPECT_EQ(stream.mGetRate(), 11025);
  EXPECT_EQ(stream.mGetPlayRate(), 22050);
  std::vector<int16_t> samples;
  const std::vector<uint8_t>& out = stream.mGetBuffer(0);
  for (size_t i = 0; i + 1 < out.size(); i += 2) samples.push_back(int16_t(gReadLE16(&out[i])));
  // Between 3000 and -1000 the inserted sample is (3000 - 1000) / 2 = 1000. The last sample has no
  // right neighbour to blend with, so it is repeated. mGetRate keeps the file's 11025, but the
  // channel must run at the play rate of 22050, or the converted data would sound at half speed.
  EXPECT_EQ(samples, (std::vector<int16_t>{0, 500, 1000, 2000, 3000, 1000, -1000, -1000}));
  stream.mPlay(1, 127, 64);
  EXPECT_EQ(static_cast<tPCMChanDW*>(stream.mGetChannel())->mGetRate(), 22050);
  stream.mStop();
}

// A rate far below the mixer's would make the resampled copy many times the file's size (a
// header claiming 1 Hz asks for 22050 bytes per byte of samples): such a sound is refused.
TEST_F(tSndStreamTest, RatesFarBelowTheMixerRateAreRefused) {
  // At 100 Hz the copy would grow 220.5 times and is refused; at 8000 Hz it grows only 2.75 times
  // and is accepted.
  mWriteBytes("prog/slow.wav", gMakeWav(1, 16, 100, gSamples16(200)));
  mWriteBytes("prog/phone.wav", gMakeWav(1, 16, 8000, gSamples16(200)));
  tSndStream slow;
  EXPECT_EQ(mErrorOf([&] { slow.mLoadFile("slow"); }), "tJ8Error_J8STREAM_AllocBuffer");
  tSndStream phone;
  phone.mLoadFile("phone");
  EXPECT_EQ(phone.mGetPlayRate(), 22050);
}

TEST_F(tSndStreamTest, AMissingNamedSoundPlaysTheFallback) {
  tSndStream stream;
  // With neither the named file nor cdfill.wav present, the error is that of the fallback load.
  // Once cdfill.wav exists, the same name loads without an error.
  EXPECT_EQ(mErrorOf([&] { stream.mLoadFile("missing"); }), "tJ8Error_J8STREAM_DefaultLoad");
  const std::vector<uint8_t> silence(64, 0);
  mWriteBytes("prog/cdfill.wav", gMakeWav(1, 16, 22050, silence));
  tSndStream fallback;
  fallback.mPlayFile("missing", 1, 127, 64);
  EXPECT_FALSE(fallback.mIsAiff());
  // The fallback is compared through the buffer, since mPlayedSound drops zero samples and would
  // return nothing for silence.
  EXPECT_EQ(fallback.mGetBuffer(0), silence);
  EXPECT_EQ(mTypes(mRunToEnd(fallback)), std::vector<int32_t>{kEvtStreamDone});
  fallback.mStop();
}

TEST_F(tSndStreamTest, CastSoundsAreSwappedAndBadIdsRefused) {
  tTestCast cast;
  const std::vector<uint8_t> data = gSamples16(50);
  const uint32_t sprite = cast.mAddSprite("dot", 2, 2);
  const uint32_t sound = cast.mAddSound("beep", data);
  // 30000 samples are 60000 bytes, above the 49152 that are loaded whole, so this cast sound takes
  // the streaming path.
  const uint32_t big = cast.mAddSound("hum", gSamples16(30000));
  mLoadCast(cast);
  tSndStream stream;
  stream.mLoadAsset(int32_t(sound));
  EXPECT_FALSE(stream.mIsFromFile());
  EXPECT_EQ(stream.mGetFormat(), kPCMMono16);
  EXPECT_EQ(stream.mGetBuffer(0), data);

  tSndStream streamed;
  streamed.mPlayAsset(int32_t(big), 1, 127, 64);
  EXPECT_TRUE(streamed.mIsStreaming());
  EXPECT_EQ(mTypes(mRunToEnd(streamed)), std::vector<int32_t>{kEvtStreamDone});
  EXPECT_EQ(mPlayedSound(), gSamples16(30000));
  streamed.mStop();

  for (int32_t id : {int32_t(sprite), 99, 0}) {
    tSndStream bad;
    EXPECT_EQ(mErrorOf([&] { bad.mLoadAsset(id); }), "tJ8Error_J8STREAM_CastInfo") << id;
  }
  // The cast was loaded before its file disappears, so the id is still known and the failure comes
  // from reading the samples: AssetLoad, not CastInfo.
  std::filesystem::remove(fProgram / "sounds.j8");
  tSndStream gone;
  EXPECT_EQ(mErrorOf([&] { gone.mPrepareStreamAsset(int32_t(sound)); }), "tJ8Error_J8STREAM_AssetLoad");
}

TEST_F(tSndStreamTest, PauseAndResumeNeedAStartedSound) {
  mWriteBytes("prog/blip.wav", gMakeWav(1, 16, 22050, gSamples16(20000)));
  tSndStream stream;
  EXPECT_EQ(mErrorOf([&] { stream.mPlay(1, 127, 64); }), "tJ8Error_J8STREAM_NotLoaded");
  EXPECT_EQ(mErrorOf([&] { stream.mPause(); }), "tJ8Error_J8STREAM_NotStarted");
  EXPECT_EQ(mErrorOf([&] { stream.mResume(); }), "tJ8Error_J8STREAM_ResumeNotStarted");
  stream.mPlayFile("blip", 1, 127, 64);
  stream.mPause();
  EXPECT_EQ(stream.mGetChannel()->mGetState(), kChanStopped);
  // A paused stream counts as not started, so a second mPause raises the same error as one before
  // any play.
  EXPECT_EQ(mErrorOf([&] { stream.mPause(); }), "tJ8Error_J8STREAM_NotStarted");
  stream.mResume();
  EXPECT_EQ(stream.mGetChannel()->mGetState(), kChanPlaying);
  stream.mStop();
  EXPECT_FALSE(stream.mHasChannel());
}

TEST_F(tSndStreamTest, FadesStepTheVolumeByTheStreamsOwnTimer) {
  tMainStage stage;  // the stream and its timer live on the stage
  mWriteBytes("prog/blip.wav", gMakeWav(1, 16, 22050, gSamples16(20000)));
  // The stage has to exist before the stream is constructed, because the stream and its fade timer
  // attach themselves to it at that point.
  tSndStream stream;
  EXPECT_EQ(stream.mGetParent(), &stage);
  EXPECT_EQ(stream.mGetFadeTimer().mGetParent(), &stage);
  stream.mPlayFile("blip", -1, 100, 64);
  const auto frame = [&] {
    stage.mIdle();
    mDrain(&stage);
  };
  stream.mFade(-3, 300);
  EXPECT_EQ(stream.mGetFadeTimer().mGetRepeatInterval(), 100u);
  frame();
  EXPECT_EQ(stream.mGetVolume(), 100);  // no step before the interval has passed
  // A change of -3 over 300 ms becomes three steps of 1, one per 100 ms. Advancing 101 ms passes
  // the interval every time; the fourth round shows that the volume stays at 97 and the timer has
  // stopped.
  for (int32_t expected : {99, 98, 97, 97}) {
    mAdvance(101);
    frame();
    EXPECT_EQ(stream.mGetVolume(), expected);
    EXPECT_EQ(stream.mGetChannel()->mGetVolume(), expected);
  }
  EXPECT_FALSE(stream.mGetFadeTimer().mIsRepeating());

  // A rising fade at full volume ends at its first step; (127, 1) only cancels.
  stream.mFade(-5, 500);
  stream.mFade(127, 1);
  EXPECT_FALSE(stream.mGetFadeTimer().mIsRepeating());
  stream.mStop();
  // The stream is a local object that is destroyed before the stage, so the children are detached
  // while both still exist. Asking for the first child again each time avoids stepping on from one
  // that was just removed.
  for (tObjBase* child = stage.mGetFirstChild(); child != nullptr; child = stage.mGetFirstChild())
    stage.mRemoveChild(child, false);
}

}  // namespace
