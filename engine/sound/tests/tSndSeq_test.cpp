#include "engine/sound/tSndSeq.h"

#include <gtest/gtest.h>

#include "engine/cast/tBtnBase.h"
#include "engine/shell/tMainStage.h"
#include "testsupport/tSoundFixtures.h"

namespace {

using namespace sound_test;

// Sprites 1 to 3, a short sound (4) and a long one (5), then the sequences a test adds.
class tSeqTest : public tSoundTest {
 protected:
  void SetUp() override {
    tSoundTest::SetUp();
    fCast.mAddSprite("a", 4, 4);
    fCast.mAddSprite("b", 6, 6);
    fCast.mAddSprite("c", 8, 8);
    fCast.mAddSound("short", gSamples16(200));
    fCast.mAddSound("long", gSamples16(100000));  // outlasts 300 ms of frames on the null device
  }
  void TearDown() override {
    fSeq.reset();
    if (fStage) {
      for (tObjBase* child = fStage->mGetFirstChild(); child != nullptr; child = fStage->mGetFirstChild())
        fStage->mRemoveChild(child, false);
      fStage.reset();
    }
    tSoundTest::TearDown();
  }
  uint32_t mAdd(std::vector<uint8_t> blob) { return fCast.mAddSequence("seq", std::move(blob)); }
  // Loads the cast and the sequence, on a stage when asked.
  void mLoad(uint32_t id, int32_t soundMode = 3, bool onStage = false) {
    mLoadCast(fCast);
    if (onStage) fStage = std::make_unique<tMainStage>();
    fSeq = std::make_unique<tSndSeq>();
    fSeq->mSetZKey(10);
    if (onStage) fStage->mAddChild(fSeq.get());
    ASSERT_TRUE(fSeq->mLoad(int32_t(id), soundMode, nullptr));
  }
  // One frame: the mixer's timer step, the idle pass and the events; answers the event types.
  std::vector<int32_t> mFrame() {
    gPCMTimerProc();
    if (fStage) {
      fStage->mIdle();
      return mTypes(mDrain(fStage.get()));
    }
    fSeq->mIdle();
    return mTypes(mDrain(fSeq.get()));
  }
  uint32_t mShown(int32_t channel = 0) const { return fSeq->mGetChannel(channel)->fAssetId; }

  tTestCast fCast;
  std::unique_ptr<tMainStage> fStage;
  std::unique_ptr<tSndSeq> fSeq;
};

// Three frames on channel 0 showing sprites 1, 2, 1 (the last one moved).
std::vector<uint8_t> gThreeFrames(uint16_t rate, int16_t loopOffset = -1, int16_t loopFrame = -1, uint16_t sound = 0) {
  return gMakeSequence(1, loopOffset, loopFrame, rate, sound,
                       {{{0, 1, 1, 0, 0}}, {{0, 1, 2, 0, 0}}, {{0, 1, 1, 3, 0}}});
}

TEST_F(tSeqTest, FramesAreDueAtTheirTimesAndTheEndPostsOnce) {
  for (uint16_t rate : {10, 0}) {  // a rate of 0 counts as 10
    fCast = tTestCast();
    SetUp();
    mLoad(mAdd(gThreeFrames(rate)));
    EXPECT_EQ(fSeq->mGetFrameRate(), 10);
    EXPECT_EQ(mShown(), 1u);  // frame 0 at once
    fSeq->mStart();
    struct tStep {
      uint32_t fAt;
      uint32_t fShown;
      int32_t fIndex;
      bool fEnded;
    };
    uint32_t now = 0;
    for (const tStep& step : std::vector<tStep>{{0, 1, 1, false},
                                                {99, 1, 1, false},
                                                {100, 2, 2, false},
                                                {200, 1, 3, false},
                                                {299, 1, 3, false},
                                                {300, 1, 3, true}}) {
      mAdvance(step.fAt - now);
      now = step.fAt;
      const std::vector<int32_t> events = mFrame();
      EXPECT_EQ(mShown(), step.fShown) << step.fAt;
      EXPECT_EQ(fSeq->mGetFrameIndex(), step.fIndex) << step.fAt;
      EXPECT_EQ(events, step.fEnded ? std::vector<int32_t>{kEvtSequenceDone} : std::vector<int32_t>{}) << step.fAt;
    }
    EXPECT_FALSE(fSeq->mIsPlaying());
    mAdvance(500);
    EXPECT_TRUE(mFrame().empty());
    TearDown();
  }
  SetUp();  // for the fixture's own tear-down
}

TEST_F(tSeqTest, ALateIdleCatchesUpEveryFrameDue) {
  mLoad(mAdd(gThreeFrames(10)));
  fSeq->mStart();
  mAdvance(1000);
  tEvtRecord ended;
  fSeq->mIdle();
  ASSERT_TRUE(gGetEvtMgr().mPopEvent(ended));
  EXPECT_EQ(ended.fType, kEvtSequenceDone);
  EXPECT_EQ(tSenderEvent::mFrom(ended).fSenderId, fSeq->mGetObjectId());
  EXPECT_EQ(tSenderEvent::mFrom(ended).fSender, fSeq.get());
  EXPECT_EQ(fSeq->mGetChannel(0)->fX, 3);
}

TEST_F(tSeqTest, LoopsGoBackToTheLoopFrameAndNeverEnd) {
  mLoad(mAdd(gThreeFrames(10, 10, 1)));  // frame 0 is 1 + 9 bytes long
  fSeq->mStart();
  for (uint32_t t = 0; t <= 1000; t += 50) {
    EXPECT_TRUE(mFrame().empty()) << t;
    if (t == 300) {
      EXPECT_EQ(fSeq->mGetFrameIndex(), 1);
      EXPECT_EQ(mShown(), 2u);
      EXPECT_EQ(fSeq->mGetStartTime(), gGetTicks() - 100);  // frame 1 is due now
    }
    mAdvance(50);
  }
  EXPECT_TRUE(fSeq->mIsPlaying());

  // One frame does not loop; a loop offset that is no frame's start is left out.
  for (const std::vector<uint8_t>& blob :
       {gMakeSequence(1, 0, 0, 10, 0, {{{0, 1, 1, 0, 0}}}), gThreeFrames(10, 4, 1)}) {
    TearDown();
    fCast = tTestCast();
    SetUp();
    mLoad(mAdd(blob));
    fSeq->mStart();
    std::vector<int32_t> events;
    for (int i = 0; i < 10; ++i, mAdvance(100))
      for (int32_t type : mFrame()) events.push_back(type);
    EXPECT_EQ(events, std::vector<int32_t>{kEvtSequenceDone});
  }
}

TEST_F(tSeqTest, ChannelsMoveChangeKindAndSkipRecordsPastTheChannelCount) {
  const uint32_t id = mAdd(gMakeSequence(2, -1, -1, 10, 0,
                                         {{{1, 1, 1, 0, 0}, {5, 1, 2, 0, 0}},  // channel 5 of 2: skipped
                                          {{1, 1, 1, 5, 2}},
                                          {{1, 2, 3, 5, 2}},
                                          {{1, 0, 0, 0, 0}}}));
  mLoad(id);
  fSeq->mMoveTo(100, 50);
  EXPECT_EQ(fSeq->mGetChildCount(), 1);
  tObjBase* sprite = fSeq->mGetChannel(1)->fObject;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->mGetZKey(), 9);
  fSeq->mStart();
  mFrame();
  mAdvance(100);
  mFrame();  // only the position changes: the same object moves
  EXPECT_EQ(fSeq->mGetChannel(1)->fObject, sprite);
  EXPECT_EQ(sprite->mGetX(), 105);
  EXPECT_EQ(sprite->mGetY(), 52);
  EXPECT_EQ(fSeq->mGetBounds(), sprite->mGetBounds());
  mAdvance(100);
  mFrame();  // kind 1 to 2: a state sprite in its place
  auto* button = dynamic_cast<tBtnBase*>(fSeq->mGetChannel(1)->fObject);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(fSeq->mGetChildCount(), 1);
  EXPECT_EQ(button->mGetZKey(), 9);
  EXPECT_EQ(button->mGetObjectId(), 3);
  EXPECT_FALSE(button->mHasFlag(kObjTakesMouse));
  EXPECT_EQ(button->mGetSpriteId(0), 3u);
  EXPECT_EQ(button->mGetSpriteId(1), 1u);
  EXPECT_EQ(button->mGetSpriteId(2), 2u);
  mAdvance(100);
  mFrame();  // kind 0 empties the channel
  EXPECT_EQ(fSeq->mGetChildCount(), 0);
  fSeq->mStop();
  for (uint32_t sprite = 1; sprite <= 3; ++sprite)
    EXPECT_EQ(gGetCastMgr().mGetCastItem(sprite)->fRefCount, 0) << sprite;
}

TEST_F(tSeqTest, DamagedOrWrongAssetsAreRefused) {
  std::vector<uint8_t> blob = gThreeFrames(10);
  blob.resize(blob.size() - 12);  // ends inside frame 1
  const uint32_t id = mAdd(blob);
  mLoadCast(fCast);
  tSndSeq sequence;
  EXPECT_EQ(mErrorOf([&] { sequence.mLoad(int32_t(id), 3, nullptr); }), "tJ8Error_J8CAST_ReadSequence");
  EXPECT_FALSE(sequence.mIsLoaded());
  EXPECT_EQ(gGetCastMgr().mGetCastItem(id)->fRefCount, 0);
  EXPECT_FALSE(sequence.mLoad(2, 3, nullptr));  // a sprite is no sequence
}

TEST(tSeqHeader, WordsTwoAndThreeAreUnsigned) {
  tCastMemStream stream;
  for (uint16_t word : {0xFFFF, 2, 0xFFFE, 0x8000, 0xFFFD, 7}) stream.mWriteU16(word);
  stream.mSeek(0);
  int32_t words[6] = {};
  gReadSeqHeader(stream, words);
  EXPECT_EQ(std::vector<int32_t>(words, words + 6), (std::vector<int32_t>{-1, 2, 0xFFFE, 0x8000, -3, 7}));
}

TEST_F(tSeqTest, PlayModesTieTheEndsOfSoundAndAnimation) {
  struct tCase {
    int32_t fMode;
    uint32_t fSound;  // local number: 4 short, 5 long
    uint16_t fRate;
    int32_t fSequenceEnds;  // events 10 seen
    bool fRewound;
    bool fSoundCut;
  };
  const std::vector<tCase> cases = {
      {1, 4, 1, 0, true, false},    // the short sound ends first: the animation stops on frame 0
      {2, 5, 10, 1, false, true},   // the animation ends first and cuts the long sound off
      {0, 5, 10, 2, false, false},  // each runs out; the sound's end is marked by a second event 10
  };
  for (const tCase& test : cases) {
    TearDown();
    fCast = tTestCast();
    SetUp();
    const uint32_t id = mAdd(gThreeFrames(test.fRate, -1, -1, uint16_t(test.fSound)));
    mLoad(id, 2, true);
    ASSERT_NE(fSeq->mGetStream(), nullptr);
    EXPECT_EQ(fSeq->mGetSoundId(), int32_t(test.fSound));
    fSeq->mPlayOnce(0, test.fMode);
    EXPECT_TRUE(fSeq->mIsSoundRunning());
    int32_t ends = 0;
    bool cutAtTheEnd = false;
    for (int i = 0; i < 60; ++i, mAdvance(50)) {
      const int32_t before = ends;
      for (int32_t type : mFrame()) ends += type == kEvtSequenceDone;
      if (before == 0 && ends == 1) cutAtTheEnd = !fSeq->mGetStream()->mHasChannel();
    }
    EXPECT_EQ(ends, test.fSequenceEnds) << test.fMode;
    EXPECT_EQ(!fSeq->mIsPlaying() && fSeq->mGetFrameIndex() == 0, test.fRewound) << test.fMode;
    EXPECT_EQ(cutAtTheEnd, test.fSoundCut) << test.fMode;
    EXPECT_FALSE(fSeq->mIsSoundRunning());
  }
}

}  // namespace
