// Sequence scenes and their buttons: frame timing on a fake clock, the end event, looping, cell
// kinds changing, the checks against damaged blobs, the script's pause, resume and finish, the
// blob's tail, and the button's mouse road.
#include <gtest/gtest.h>

#include <vector>

#include "engine/castformat/tCastBlobs.h"
#include "engine/foundation/tClock.h"
#include "engine/script/tScriptHost.h"
#include "engine/ui/tSeqButton.h"
#include "engine/ui/tVisGroup.h"
#include "engine/ui/tSeqScene.h"
#include "engine/ui/tests/tToolkitFixture.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/tSystemClock.h"
#include "testsupport/tDebugCapture.h"
#include "tools/scriptasm/tScriptAssembler.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr const char* kSeqCast = R"(
file seq
palette gamePalette cube
sprite a rect 10 10 20
sprite b rect 12 10 21
sprite c rect 14 10 22
sprite d rect 16 10 23
sprite e rect 18 10 24
sprite btnDown rect 30 12 41
sprite btnHover rect 30 12 42
sprite btnUp rect 30 12 43
sequence five a b c d e
sequence fiveLoop loop=2 a b c d e
sequence single loop=0 a
sequence kinds cells=2 0:1:a:0:0+1:1:b:20:0 0:0 0:1:c:5:5 0:2:btnUp:5:5 0:1:d:5:5
sequence button 0:2:btnUp:10:10
)";

class tSeqSceneTest : public tToolkitTest {
 protected:
  void SetUp() override {
    tToolkitTest::SetUp();
    gSetSystemClock(&fClock);
    gResetTicksForTests();
    fStage.mSetStage(&fStage);
  }
  void TearDown() override {
    tToolkitTest::TearDown();
    gSetSystemClock(nullptr);
    gResetTicksForTests();
  }
  // The description's cast with raw sequence blobs after it, by name.
  void mLoadWith(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& blobs) {
    tCastWriter writer;
    std::string error;
    ASSERT_TRUE(gBuildCastFromDescription(kSeqCast, fFolder.string(), writer, error)) << error;
    for (const auto& [name, blob] : blobs) {
      std::unique_ptr<tAsset> asset = gCreateAsset(kAssetSequence, 1);
      asset->fName = tString::mFromUTF8(name);
      writer.mAdd(std::move(asset), blob);
    }
    mLoadWriter(writer);
  }
  // Advances the clock to `at` ms, runs an idle pass and answers the types of the events posted.
  std::vector<int32_t> mPassAt(tSeqScene& scene, uint32_t at) {
    fClock.mAdvanceMilliseconds(at - fNow);
    fNow = at;
    scene.mIdle();
    std::vector<int32_t> types;
    for (const tEvtRecord& event : mDrain()) {
      types.push_back(event.fType);
      if (event.fType == kEvtSequenceDone) {
        EXPECT_EQ(tSenderEvent::mFrom(event).fSenderId, scene.mGetObjectId());
        EXPECT_EQ(tSenderEvent::mFrom(event).fSender, &scene);
      }
    }
    return types;
  }
  // The asset id of the sprite cell 0 shows.
  static uint32_t mShown(const tSeqScene& scene) { return scene.mGetCell(0)->fAssetId; }

  tFakeSystemClock fClock;
  uint32_t fNow = 0;
};

TEST_F(tSeqSceneTest, FramesAreDueAtTheirTimesAndTheEndLoopsOrStops) {
  mLoadWith({});
  const std::vector<int32_t> ended = {kEvtSequenceDone}, none;
  struct tStep {
    uint32_t fAt;
    const char* fShown;
    uint32_t fFrame;
    bool fEnded;
    bool fPlaying;
  };
  struct tCase {
    const char* fSequence;
    std::vector<tStep> fSteps;
  };
  const std::vector<tCase> cases = {
      // Five frames at 10 a second: the end comes at 500 ms, once.
      {"five",
       {{0, "a", 1, false, true},
        {99, "a", 1, false, true},
        {100, "b", 2, false, true},
        {450, "e", 5, false, true},
        {500, "e", 5, true, false},
        {2000, "e", 5, false, false}}},
      // Looping to frame 2: at every pass of frames 2 to 4 (300 ms) the end is posted again.
      {"fiveLoop",
       {{0, "a", 1, false, true},
        {500, "c", 2, true, true},
        {500, "c", 3, false, true},
        {700, "e", 5, false, true},
        {800, "c", 2, true, true},
        {1100, "c", 2, true, true},
        {1150, "c", 3, false, true}}},
      // One frame with a loop frame ends once and stops.
      {"single", {{0, "a", 1, false, true}, {100, "a", 1, true, false}, {1000, "a", 1, false, false}}},
  };
  for (const tCase& test : cases) {
    fNow = 0;
    fClock = tFakeSystemClock();
    gResetTicksForTests();
    auto* scene = mMake<tSeqScene>(test.fSequence);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(mShown(*scene), mId("a")) << "frame 0 is shown on loading";
    EXPECT_FALSE(scene->mIsPlaying());
    scene->mStart();
    for (const tStep& step : test.fSteps) {
      EXPECT_EQ(mPassAt(*scene, step.fAt), step.fEnded ? ended : none) << test.fSequence << " at " << step.fAt;
      EXPECT_EQ(mShown(*scene), mId(step.fShown)) << test.fSequence << " at " << step.fAt;
      EXPECT_EQ(scene->mGetFrame(), step.fFrame) << test.fSequence << " at " << step.fAt;
      EXPECT_EQ(scene->mIsPlaying(), step.fPlaying) << test.fSequence << " at " << step.fAt;
    }
    fStage.mRemoveChild(scene, false);
    delete scene;
  }
}

TEST_F(tSeqSceneTest, ALatePassCatchesUpAndTheScriptPausesResumesAndFinishes) {
  mLoadWith({});
  auto* scene = mMake<tSeqScene>("five", 100, 50);
  scene->mStart();
  EXPECT_TRUE(mPassAt(*scene, 320).empty());
  EXPECT_EQ(scene->mGetFrame(), 4u);  // frames 0 to 3 in one pass
  EXPECT_EQ(mShown(*scene), mId("d"));

  tScriptHost* host = gGetScriptHost();
  ASSERT_TRUE(host->mIsSeqScene(scene));
  EXPECT_FALSE(host->mIsSeqScene(&fStage));
  host->mSeqSceneOp(scene, kMediaPause);
  EXPECT_TRUE(mPassAt(*scene, 5000).empty());
  EXPECT_EQ(scene->mGetFrame(), 4u);
  host->mSeqSceneOp(scene, kMediaResume);  // frame 4 is due 400 ms after the new start
  EXPECT_EQ(scene->mGetStartTime(), gGetTicks() - 400);
  EXPECT_TRUE(mPassAt(*scene, 5000).empty());
  EXPECT_EQ(mShown(*scene), mId("e"));
  host->mSeqSceneOp(scene, kMediaPause);
  host->mSeqSceneOp(scene, kMediaStop);  // finishing plays on to the end at once
  EXPECT_EQ(mPassAt(*scene, 5001), std::vector<int32_t>{kEvtSequenceDone});
  EXPECT_FALSE(scene->mIsPlaying());
}

// A script that waits in a group or a scene goes on in the stage's idle pass once its time came.
TEST_F(tSeqSceneTest, AWaitInTheScriptOfAGroupOrASceneEndsInTheIdlePassAtItsTime) {
  mLoadWith({});
  tCapturedDebugOutput debug;
  auto* group = new tVisGroup;
  fStage.mAddChild(group);
  tVisGroup* owners[] = {group, mMake<tSeqScene>("five", 100, 50)};
  tAssembledScript assembled;
  std::string error;
  ASSERT_TRUE(gAssembleScript(".handler 0 go\ngo:\n  push 1\n  print\n  push 300\n  wait\n  push 2\n  print\n  end\n",
                              assembled, error))
      << error;
  for (tVisGroup* owner : owners) {
    ASSERT_NE(owner, nullptr);
    owner->mGetMachine().mCopyScript(assembled.fRecord);
    owner->mGetMachine().mRunHandler(owner, 0, 0, false);
    EXPECT_EQ(debug.mTake(), "1");
    fClock.mAdvanceMilliseconds(299);
    fStage.mIdle();
    EXPECT_EQ(debug.mTake(), "") << "woken early";
    fClock.mAdvanceMilliseconds(1);
    fStage.mIdle();
    EXPECT_EQ(debug.mTake(), "2");
    EXPECT_EQ(owner->mGetMachine().mLiveCount(), 0u);
  }
}

TEST_F(tSeqSceneTest, CellsFollowTheirKindsAndPlaceRelativeToTheScene) {
  mLoadWith({});
  auto* scene = mMake<tSeqScene>("kinds", 100, 50);
  ASSERT_EQ(scene->mGetCellCount(), 2u);
  const tObjBase* first = scene->mGetCell(0)->fObject;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mGetX(), 100);
  EXPECT_EQ(scene->mGetCell(1)->fObject->mGetX(), 120);
  EXPECT_EQ(scene->mGetBounds(), tRect(100, 50, 132, 60)) << "the union of the cells";
  EXPECT_EQ(scene->mGetCell(1)->fObject->mGetZKey(), scene->mGetZKey() - 1);
  scene->mStart();
  mPassAt(*scene, 100);  // frame 1: cell 0 empties
  EXPECT_EQ(scene->mGetCell(0)->fObject, nullptr);
  EXPECT_EQ(scene->mGetChildCount(), 1);
  mPassAt(*scene, 200);  // frame 2: a sprite again
  ASSERT_NE(scene->mGetCell(0)->fObject, nullptr);
  EXPECT_EQ(scene->mGetCell(0)->fObject->mGetX(), 105);
  mPassAt(*scene, 300);  // frame 3: the sprite is replaced by a button
  auto* button = dynamic_cast<tSeqButton*>(scene->mGetCell(0)->fObject);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->mGetSpriteId(0), mId("btnUp"));
  EXPECT_EQ(button->mGetSpriteId(1), mId("btnDown"));
  EXPECT_EQ(button->mGetSpriteId(2), mId("btnHover"));
  mPassAt(*scene, 400);  // and back
  EXPECT_EQ(dynamic_cast<tSeqButton*>(scene->mGetCell(0)->fObject), nullptr);
  EXPECT_EQ(scene->mGetChildCount(), 2);
  scene->mRewind();
  EXPECT_EQ(mShown(*scene), mId("a"));
}

// A blob by hand: header, frames (raw bytes), then what follows.
std::vector<uint8_t> gRawSequence(uint16_t frames, uint16_t cells, int16_t loopOffset, int16_t loopFrame, uint16_t rate,
                                  const std::vector<uint8_t>& body) {
  std::vector<uint8_t> blob;
  for (uint16_t word : {frames, cells, uint16_t(loopOffset), uint16_t(loopFrame), rate, uint16_t(0)})
    gAppendLE16(blob, word);
  blob.insert(blob.end(), body.begin(), body.end());
  return blob;
}
// Records of kind 1 showing local sprite 2 ("a") at (0, 0), one for each cell given.
std::vector<uint8_t> gFrameOf(std::initializer_list<uint8_t> cells) {
  std::vector<uint8_t> frame = {uint8_t(cells.size())};
  for (uint8_t cell : cells) frame.insert(frame.end(), {cell, 1, 0, 2, 0, 0, 0, 0, 0});
  return frame;
}
std::vector<uint8_t> gJoin(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(tSeqSceneTest, DamagedBlobsAreCheckedAgainstTheirBytes) {
  tSequenceSpec tail;
  tail.fFrames = {{tSequenceElement{0, 1, 2, 0, 0}}};
  tail.fDataWord = 0xDEADBEEF;
  tail.fNames[0] = tString("first");
  tail.fNames[1] = tString("second");
  const std::vector<uint8_t> full = gMakeSequenceSceneBlob(tail);
  mLoadWith({
      {"farCell", gRawSequence(2, 1, -1, -1, 10, gJoin({gFrameOf({5, 0}), gFrameOf({0})}))},
      {"rateZero", gRawSequence(2, 1, -1, -1, 0, gJoin({gFrameOf({0}), gFrameOf({0})}))},
      {"badLoop", gRawSequence(3, 1, 4, 1, 10, gJoin({gFrameOf({0}), gFrameOf({0}), gFrameOf({0})}))},
      {"noTail", gRawSequence(2, 1, 10, 1, 10, gJoin({gFrameOf({0}), gFrameOf({0})}))},
      {"cutTail", std::vector<uint8_t>(full.begin(), full.end() - 3)},
      {"short", {1, 0, 1}},
      {"self", gRawSequence(1, 1, -1, -1, 10, {1, 0, 3, 0, 21, 0, 0, 0, 0, 0})},  // kind 3, local 21: the scene itself
  });
  struct tCase {
    const char* fName;
    bool fLoads;
    uint32_t fFrames;
    uint32_t fRate;
    int32_t fLoopFrame;
    int32_t fChildren;
  };
  for (const tCase& test : std::vector<tCase>{
           {"farCell", true, 2, 10, -1, 1},   // the record for cell 5 is left out, cell 0 still shows
           {"rateZero", true, 2, 10, -1, 1},  // a rate of 0 counts as 10
           {"badLoop", true, 3, 10, -1, 1},   // offset 4 is no frame's start: no loop
           {"noTail", true, 2, 10, 1, 1},     // frames without a tail still play
           {"cutTail", true, 1, 10, -1, 1},   // a tail cut short keeps the defaults
           {"short", false, 0, 10, -1, 0},    // no header: no data
           {"self", true, 1, 10, -1, 0},      // an object of the scene's own asset is never made
       }) {
    tSeqScene scene;
    fStage.mAddChild(&scene);
    EXPECT_EQ(scene.mLoadSequence(mId(test.fName), true), test.fLoads) << test.fName;
    EXPECT_EQ(scene.mGetFrameCount(), test.fFrames) << test.fName;
    EXPECT_EQ(scene.mGetRate(), test.fRate) << test.fName;
    EXPECT_EQ(scene.mGetLoopFrame(), test.fLoopFrame) << test.fName;
    EXPECT_EQ(scene.mGetChildCount(), test.fChildren) << test.fName;
    EXPECT_EQ(scene.mGetDataWord(), 0u) << test.fName;
    for (uint32_t at = 0; at <= 2000; at += 100) mPassAt(scene, fNow + 100);  // plays without harm
    fStage.mRemoveChild(&scene, false);
  }
  // The whole tail: the data word, the names the other way round.
  tSeqScene scene;
  fStage.mAddChild(&scene);
  gGetCastMgr().mRelease();
  mLoadWith({{"full", full}});
  ASSERT_TRUE(scene.mLoadSequence(mId("full"), false));
  EXPECT_EQ(scene.mGetDataWord(), 0xDEADBEEFu);
  EXPECT_EQ(scene.mGetName(0), tString("second"));
  EXPECT_EQ(scene.mGetName(1), tString("first"));
  fStage.mRemoveChild(&scene, false);
}

TEST_F(tSeqSceneTest, TheEndStartsTheNextObject) {
  tSequenceSpec first;
  first.fFrames = {{tSequenceElement{0, 1, 2, 0, 0}}};
  tSequenceSpec second = first;
  mLoadWith({{"second", gMakeSequenceSceneBlob(second)}, {"first", {}}});
  // The first names the second (known only now) as its next object.
  first.fNextObject = mId("second");
  gGetCastMgr().mRelease();
  mLoadWith({{"second", gMakeSequenceSceneBlob(second)}, {"first", gMakeSequenceSceneBlob(first)}});
  auto* scene = mMake<tSeqScene>("first");
  ASSERT_EQ(scene->mGetNextObject(), mId("second"));
  scene->mStart();
  mPassAt(*scene, 100);
  auto* next = dynamic_cast<tSeqScene*>(fStage.mFindObject(int32_t(mId("second"))));
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->mIsPlaying());
}

TEST_F(tSeqSceneTest, TheButtonHoversPressesAndClicks) {
  mLoadWith({});
  auto* scene = mMake<tSeqScene>("button");
  auto* button = dynamic_cast<tSeqButton*>(scene->mGetCell(0)->fObject);
  ASSERT_NE(button, nullptr);
  const auto shows = [&](const char* sprite) {
    return button->mGetSprite() == reinterpret_cast<const tImageHeader*>(gGetCastMgr().mGetSpriteData(mId(sprite)));
  };
  EXPECT_TRUE(shows("btnUp"));
  struct tStep {
    int32_t fType;
    int32_t fX, fY;
    int32_t fState;
    const char* fShown;
    std::vector<int32_t> fEvents;
  };
  for (const tStep& step : std::vector<tStep>{
           {kEvtMouseMove, 15, 15, 2, "btnHover", {kEvtButtonNotice}},
           {kEvtMouseMove, 16, 15, 2, "btnHover", {}},
           {kEvtLeftDown, 16, 15, 1, "btnDown", {}},
           {kEvtMouseMove, 80, 80, 0, "btnUp", {kEvtButtonNotice2}},  // pressed, dragged out
           {kEvtMouseMove, 16, 15, 1, "btnDown", {}},
           {kEvtLeftUp, 16, 15, 2, "btnHover", {kEvtControl, kEvtButtonNotice}},
           {kEvtMouseMove, 80, 80, 0, "btnUp", {kEvtButtonNotice2}},
           {kEvtLeftDown, 80, 80, 0, "btnUp", {}},  // not on it: not its press
           {kEvtLeftUp, 80, 80, 0, "btnUp", {}},
       }) {
    mMouse(step.fType, step.fX, step.fY);
    std::vector<int32_t> types;
    for (const tEvtRecord& event : mDrain()) {
      types.push_back(event.fType);
      if (tControlEvent::mIs(event)) {
        EXPECT_EQ(tControlEvent::mFrom(event).fControl, button);
        EXPECT_EQ(tControlEvent::mFrom(event).fControlId, button->mGetObjectId());
      } else {
        EXPECT_EQ(tSenderEvent::mFrom(event).fSender, button);
        EXPECT_EQ(tSenderEvent::mFrom(event).fSenderId, intptr_t(mId("btnUp")));
      }
    }
    EXPECT_EQ(types, step.fEvents) << step.fType << " at " << step.fX;
    EXPECT_EQ(int32_t(button->mGetButtonFlags() & tSeqButton::kStateMask), step.fState) << step.fType;
    EXPECT_TRUE(shows(step.fShown)) << step.fType << " at " << step.fX;
  }
  EXPECT_EQ(fStage.mGetCapturedChild(), nullptr) << "the pointer left: the capture is given back";
  button->mReset();
  EXPECT_FALSE(button->mIsShown());
  EXPECT_EQ(button->mGetSpriteId(0), 0u);
}

}  // namespace
