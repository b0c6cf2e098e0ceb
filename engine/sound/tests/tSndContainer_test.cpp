/*
 * Plays sounds from a small test cast through a container attached to a stage, and checks which
 * records the container keeps. Sounds advance only when mRunUntilEnd steps the mixer, idles the
 * stage and drains its events, so a test must call it before it can expect a sound to have ended.
 * One-off sounds, preloaded ones, a long streamed one and failing calls are each followed through
 * the container's count and the stream ids it returns.
 */
#include "engine/sound/tSndContainer.h"

#include <gtest/gtest.h>

#include "engine/shell/tMainStage.h"
#include "testsupport/tSoundFixtures.h"

namespace {

using namespace sound_test;

// A container on a stage, with a cast of one short sound, one long sound and a sprite.
class tSndContainerTest : public tSoundTest {
 protected:
  void SetUp() override {
    tSoundTest::SetUp();
    tTestCast cast;
    fShort = int32_t(cast.mAddSound("tick", gSamples16(200)));
    // Long enough to be streamed, and to be still playing when the replay test asks for it again.
    fLong = int32_t(cast.mAddSound("hum", gSamples16(30000)));
    fSprite = int32_t(cast.mAddSprite("dot", 2, 2));
    mLoadCast(cast);
    fStage = std::make_unique<tMainStage>();
    fSounds = std::make_unique<tSndContainer>();
    // With no owner given, the container ends up under the main stage, which therefore has to
    // exist by now.
    fSounds->mSetOwner(nullptr);
  }
  void TearDown() override {
    fSounds.reset();
    // Each removal changes the child list, so the first child is fetched afresh until none is
    // left.
    for (tObjBase* child = fStage->mGetFirstChild(); child != nullptr; child = fStage->mGetFirstChild())
      fStage->mRemoveChild(child, false);
    fStage.reset();
    tSoundTest::TearDown();
  }
  // Mixer steps and frames (idle, then events through the stage) until an event 11 passes.
  std::vector<tEvtRecord> mRunUntilEnd() {
    std::vector<tEvtRecord> seen;
    // The limit keeps a sound that never ends from hanging the test; the caller then finds no end
    // event last.
    for (int i = 0; i < 100; ++i) {
      gPCMTimerProc();
      fStage->mIdle();
      bool ended = false;
      for (const tEvtRecord& event : mDrain(fStage.get())) {
        seen.push_back(event);
        ended = ended || event.fType == kEvtStreamDone;
      }
      // Tested after the whole batch, so events drained together with the end event are returned
      // too.
      if (ended) break;
    }
    return seen;
  }

  int32_t fShort = 0, fLong = 0, fSprite = 0;
  // Declared before the container, so the container is destroyed first if TearDown has not already
  // released both.
  std::unique_ptr<tMainStage> fStage;
  std::unique_ptr<tSndContainer> fSounds;
};

TEST_F(tSndContainerTest, OneOffSoundsLeaveTheListWhenTheyEnd) {
  EXPECT_EQ(fSounds->mGetParent(), fStage.get());
  const uint32_t streamId = fSounds->mPlay(fShort, 1, 127);
  ASSERT_NE(streamId, 0u);
  EXPECT_EQ(fSounds->mCount(), 1);
  const std::vector<tEvtRecord> events = mRunUntilEnd();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().fType, kEvtStreamDone);
  EXPECT_EQ(tSenderEvent::mFrom(events.back()).fSenderId, intptr_t(streamId));
  EXPECT_EQ(tSenderEvent::mFrom(events.back()).fSender, nullptr);  // later handlers never see the deleted stream
  EXPECT_EQ(fSounds->mCount(), 0);
}

TEST_F(tSndContainerTest, PreloadedSoundsReplayAndBusyOnesAreLeftAlone) {
  EXPECT_TRUE(fSounds->mPreload(fShort));
  EXPECT_TRUE(fSounds->mPreload(fShort));  // once only
  const uint32_t first = fSounds->mPlay(fShort, 1, 127);
  mRunUntilEnd();
  EXPECT_EQ(fSounds->mCount(), 1);  // kept for replay
  // The same id means the kept stream was reused; only its volume is new.
  EXPECT_EQ(fSounds->mPlay(fShort, 1, 100), first);
  EXPECT_EQ(fSounds->mFindById(fShort)->fStream->mGetVolume(), 100);

  const uint32_t streamed = fSounds->mPlay(fLong, 1, 127);
  ASSERT_NE(streamed, 0u);
  EXPECT_TRUE(fSounds->mFindById(fLong)->fStream->mIsStreaming());
  // The fade serves as a marker: a restart of the busy stream would not leave its count at 5.
  fSounds->mFindById(fLong)->fStream->mFade(-5, 500);
  EXPECT_EQ(fSounds->mPlay(fLong, 1, 127), streamed);  // still playing: left alone
  EXPECT_EQ(fSounds->mFindById(fLong)->fStream->mGetFadeCount(), 5);
  EXPECT_EQ(fSounds->mCount(), 2);

  EXPECT_TRUE(fSounds->mPauseById(fLong));
  EXPECT_FALSE(fSounds->mPauseById(fLong));  // already paused
  // Paused by cast id and resumed by stream id: both keys reach the same record.
  EXPECT_TRUE(fSounds->mResumeByStreamId(streamed));
  EXPECT_EQ(fSounds->mFindById(fLong)->fStream->mGetFadeCount(), 0);  // the resume cancels the fade
  EXPECT_FALSE(fSounds->mResumeById(fLong));
  EXPECT_TRUE(fSounds->mRemoveSound(streamed));
  EXPECT_FALSE(fSounds->mRemoveSound(streamed));
  EXPECT_TRUE(fSounds->mRemoveById(fShort));
  EXPECT_EQ(fSounds->mCount(), 0);
}

TEST_F(tSndContainerTest, ErrorsAreReportedAndLeaveNoRecord) {
  EXPECT_EQ(fSounds->mPlay(fSprite, 1, 127), 0u);
  EXPECT_EQ(fSounds->mCount(), 0);
  EXPECT_FALSE(gGetEvtMgr().mIsRunning());  // reported through the error-and-quit path
  // The failed play stopped the event manager, so it is initialised again before the next call
  // that fails.
  gGetEvtMgr().mInit();
  EXPECT_FALSE(fSounds->mPreload(77));
  EXPECT_EQ(fSounds->mCount(), 0);
  gGetEvtMgr().mInit();
  fSounds->mRemoveAllAndDetach();
  EXPECT_EQ(fSounds->mGetParent(), nullptr);
}

}  // namespace
