/*
 * Tests the dissolve from the bottom up: the shift register that yields pixel numbers, the bucket
 * that turns a mode into an order of positions, the fader that copies pixels in that order, and a
 * stage fade that runs through a real fader. The fader is driven by hand, with an idle pass before
 * each draw, and the results are read back from the blitter's memory. The clock is a fake one, so
 * pacing gives exact numbers.
 */
#include "engine/gfx/tFader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tFillObj.h"
#include "engine/shell/tMainStage.h"
#include "engine/gfx/tSurface.h"
#include "engine/gfx/twBlt.h"
#include "engine/foundation/tClock.h"
#include "engine/foundation/tEvtMgr.h"
#include "platform/tDisplayBackend.h"
#include "platform/headless/tHeadlessDisplay.h"
#include "platform/tSystemClock.h"
#include "platform/headless/tFakeSystemClock.h"

namespace {

TEST(tLfsrTest, EveryWidthRunsItsFullPeriodWithoutZero) {
  for (int32_t width = 1; width <= 20; ++width) {
    gLfsrSetWidth(width);
    gLfsrSetState(1);
    // A register of n bits can hold 2^n - 1 nonzero values, 7 for width 3. Seeing each value once
    // and ending on the starting state 1 proves the full cycle.
    const uint32_t period = (1u << width) - 1;
    std::vector<bool> seen(size_t(period) + 1, false);
    for (uint32_t n = 0; n < period; ++n) {
      const uint32_t value = gLfsrStep();
      ASSERT_GE(value, 1u) << "width " << width;
      ASSERT_LE(value, period) << "width " << width;
      ASSERT_FALSE(seen[value]) << "width " << width << " repeats " << value;
      seen[value] = true;
    }
    EXPECT_EQ(1u, gLfsrState()) << "width " << width;
  }
  // Width 0 is the degenerate case: the state 1 steps to itself.
  gLfsrSetWidth(0);
  gLfsrSetState(1);
  EXPECT_EQ(1u, gLfsrStep());
  EXPECT_EQ(1u, gLfsrStep());
}

TEST(tBucketTest, GeometricOrders) {
  struct tCase {
    int32_t fMode, fWidth, fHeight;
    std::vector<uint32_t> fFirst;
  };
  const auto p = [](uint32_t x, uint32_t y) { return gPackPosition(x, y); };
  // Mode 0 goes row by row and starts again after the last position, as its seventh entry shows.
  // Mode 1 goes column by column, and modes 3 and 4 are those two run backwards from the bottom
  // right corner. A list may be just the beginning of its order.
  const std::vector<tCase> cases = {
      {0, 3, 2, {p(0, 0), p(1, 0), p(2, 0), p(0, 1), p(1, 1), p(2, 1), p(0, 0)}},
      {1, 3, 2, {p(0, 0), p(0, 1), p(1, 0), p(1, 1), p(2, 0)}},
      {3, 3, 2, {p(2, 1), p(1, 1), p(0, 1), p(2, 0)}},
      {4, 3, 2, {p(2, 1), p(2, 0), p(1, 1)}},
      // The inward spiral covers a 4 x 3 area once.
      {5,
       4,
       3,
       {p(0, 0), p(1, 0), p(2, 0), p(3, 0), p(3, 1), p(3, 2), p(2, 2), p(1, 2), p(0, 2), p(0, 1), p(1, 1), p(2, 1)}},
      // The outward spiral of a 10 x 4 area starts at (2, 1) and moves right first.
      {6, 10, 4, {p(2, 1), p(3, 1), p(4, 1), p(5, 1)}},
  };
  for (const tCase& c : cases) {
    tBucket bucket;
    ASSERT_EQ(5, bucket.mSetMode(c.fMode));
    auto* list = static_cast<uint32_t*>(gGlobalAllocLock(0, 4 * sizeof(uint32_t)));
    ASSERT_EQ(5, bucket.mInit(c.fWidth, c.fHeight, list, 0, 0));
    std::vector<uint32_t> got;
    for (size_t i = 0; i < c.fFirst.size(); ++i) got.push_back(bucket.mNext());
    EXPECT_EQ(c.fFirst, got) << "mode " << c.fMode;
  }
  tBucket bucket;
  EXPECT_EQ(1, bucket.mSetMode(9));
  EXPECT_EQ(1, bucket.mSetMode(-2));
  // -1 is accepted although it names no order itself; the bucket then reports a mode below 8.
  EXPECT_EQ(5, bucket.mSetMode(-1));
  EXPECT_LT(bucket.mGetMode(), 8);
}

// A main stage over the headless blitter, a fake clock, and fresh fader settings.
class tFaderTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 16;
  static constexpr int32_t kHeight = 8;

  tFaderTest() {
    // The clock is replaced before the parts are initialised, and the blitter has its 16 x 8
    // surface before the stage is set up and its background made.
    gSetSystemClock(&fClock);
    gHeadlessDisplay().mReset();
    gSetDisplayBackend(nullptr);
    gGetEvtMgr().mInit();
    gPartsCheckAvailable();
    gPartsInit();
    fBlt.mCreate(0, 0, kWidth, kHeight);
    EXPECT_TRUE(fStage.mSetup());
    fStage.mInitBackground();
    gResetFaderGlobals();
  }
  ~tFaderTest() override {
    fStage.mEmptyTrash();
    // The first child is asked for again after each removal because the list has just changed.
    // Children are detached without being deleted, since the tests here add faders that live on
    // their own stack.
    for (tObjBase* child = fStage.mGetFirstChild(); child != nullptr; child = fStage.mGetFirstChild())
      fStage.mRemoveChild(child, false);
    gPartsShutdown();
    tPartRegistry::mGet().mResetForTests();
    // The fake clock is a member and dies with the fixture, so the global pointer to it has to go
    // first.
    gSetSystemClock(nullptr);
    gResetFaderGlobals();
  }
  // Steps by the surface's row size, which need not equal its width.
  uint8_t mBack(int32_t x, int32_t y) { return fBlt.mGetBits()[y * fBlt.mGetRowBytes() + x]; }

  struct tFreshRegistry {
    tFreshRegistry() { tPartRegistry::mGet().mResetForTests(); }
  } fFresh;  // before the parts below register
  tFakeSystemClock fClock;
  twBlt fBlt;
  tMainStage fStage;
};

// The callback is a plain function with no object behind it, so it leaves its results in these
// globals. A test that counts calls must set gCalls to 0 first.
int32_t gCalls = 0;
int32_t gFirst = -1, gSecond = -1;
void gCount(int32_t first, int32_t second) {
  ++gCalls;
  gFirst = first;
  gSecond = second;
}

TEST_F(tFaderTest, OperationsCheckTheirStateAndArguments) {
  const std::vector<uint8_t> source(12, 1);
  tFader fader;
  EXPECT_TRUE(fader.mIsReady());
  EXPECT_EQ(kFaderNotInitialised, fader.mDissolveStep(4));
  EXPECT_EQ(kFaderNotInitialised, fader.mSetDissolveOrigin(1, 1));
  EXPECT_EQ(kFaderNotInitialised, fader.mStartDissolve(gCount, 0, 0, 0));
  EXPECT_EQ(kFaderFailure, fader.mSetDissolveArea(nullptr, 4, 3));
  EXPECT_EQ(kFaderDone, fader.mSetDissolveArea(source.data(), 4, 3));
  // The area has 4 x 3 = 12 pixels, and a step must lie between 1 and that number: 0 and 13 are
  // refused, 12 is taken.
  EXPECT_EQ(kFaderBadArgument, fader.mDissolveStep(0));
  EXPECT_EQ(kFaderBadArgument, fader.mDissolveStep(13));
  EXPECT_EQ(kFaderDone, fader.mDissolveStep(12));
  EXPECT_EQ(12, gGetBucketSize());
  EXPECT_EQ(kFaderDone, fader.mSetDissolveOrigin(2, 3));
  EXPECT_EQ(tRect(2, 3, 6, 6), fader.mGetBounds());
  EXPECT_EQ(kFaderDone, fader.mStartDissolve(gCount, 0, 0, 3));
  // From here on the fader is busy and the setup calls are refused. The state is checked before
  // the arguments: even a start with 9, which the bucket rejects as a mode, answers "not ready".
  EXPECT_FALSE(fader.mIsReady());
  EXPECT_EQ(kFaderNotReady, fader.mSetDissolveArea(source.data(), 4, 3));
  EXPECT_EQ(kFaderNotReady, fader.mDissolveStep(4));
  EXPECT_EQ(kFaderNotReady, fader.mSetDissolveOrigin(0, 0));
  EXPECT_EQ(kFaderNotReady, fader.mStartDissolve(gCount, 0, 0, 9));
}

TEST_F(tFaderTest, RandomModeCopiesPixelZeroThenTheRegisterOrderOnce) {
  std::vector<uint8_t> source(16);
  // Each source pixel has its own value, so a byte found in the back buffer tells which pixel was
  // copied.
  for (int32_t i = 0; i < 16; ++i) source[size_t(i)] = uint8_t(100 + i);
  tFader fader;
  ASSERT_EQ(kFaderDone, fader.mSetDissolveArea(source.data(), 4, 4));
  fStage.mAddChild(&fader);
  gSetFaderGlobalA(1);
  gCalls = 0;
  ASSERT_EQ(kFaderDone, fader.mStartDissolve(gCount, 4, 5, 7));
  // The register never yields 0, so pixel 0 is copied separately and first. The other 15 follow a
  // 4-bit register: shift right, and if a 1 falls out, exclusive-or with 12. From 1 this gives 12,
  // then 6, 3 and 13, and it ends on 1.
  const std::vector<int32_t> expected = {0, 12, 6, 3, 13, 10, 5, 14, 7, 15, 11, 9, 8, 4, 2, 1};
  std::vector<int32_t> order;
  std::vector<bool> copied(16, false);
  for (int32_t draw = 0; draw < 16; ++draw) {
    fader.mIdle();
    fader.mDraw(nullptr);
    for (int32_t i = 0; i < 16; ++i)
      if (!copied[size_t(i)] && mBack(i % 4, i / 4) == 100 + i) {
        copied[size_t(i)] = true;
        order.push_back(i);
      }
    // The callback must come with the sixteenth draw, the one that completes the picture, and not
    // before.
    EXPECT_EQ(draw == 15 ? 1 : 0, gCalls) << "draw " << draw;
  }
  EXPECT_EQ(expected, order);
  EXPECT_EQ(4, gFirst);
  EXPECT_EQ(5, gSecond);
  // One more idle pass follows the last draw before the fader is expected to be ready again.
  fader.mIdle();
  EXPECT_TRUE(fader.mIsReady());
  fStage.mRemoveChild(&fader, false);
}

TEST_F(tFaderTest, PacingTakesTheFirstDrawAsSixtySixMillisecondsAndNeverDividesByZero) {
  const std::vector<uint8_t> source(960 * 720, 7);
  tFader fader;
  ASSERT_EQ(kFaderDone, fader.mSetDissolveArea(source.data(), 960, 720));
  fStage.mAddChild(&fader);
  gSetFaderGlobalB(1000);
  ASSERT_EQ(kFaderDone, fader.mStartDissolve(gCount, 0, 0, 7));
  fader.mIdle();
  fader.mDraw(nullptr);
  // A budget of 1000 ms at 66 ms a draw allows 15 draws in whole numbers, and 691200 pixels over
  // 15 draws are 46080 each.
  EXPECT_EQ(46080, gGetFaderPixelsPerDraw());
  EXPECT_EQ(1000, gGetFaderBudget());
  // The next draw in the same millisecond counts as 1 ms.
  const int32_t remaining = fader.mGetRemaining();
  fader.mIdle();
  fader.mDraw(nullptr);
  EXPECT_EQ(999, gGetFaderBudget());
  EXPECT_EQ(remaining / 999, gGetFaderPixelsPerDraw());
  fStage.mRemoveChild(&fader, false);
}

// A stage whose fade goes through the real fader.
TEST_F(tFaderTest, StageFadeRunsToTheIncomingPictureAndDeletesTheFader) {
  // Row order, the inward spiral and the register order of the random test, each on a fresh stage.
  for (int32_t mode : {0, 5, 7}) {
    tMainStage stage;
    ASSERT_TRUE(stage.mSetup());
    stage.mInitBackground();
    auto* oldBlock = new tFillObj(9);
    oldBlock->mSetBounds(0, 0, kWidth, kHeight);
    stage.mAddChild(oldBlock);
    // Puts the outgoing picture into the back buffer, so that the fade starts from the value 9
    // everywhere.
    stage.mRedraw(true);
    ASSERT_EQ(9, mBack(3, 3));
    auto* newFill = new tFillObj(33);
    newFill->mSetZKey(50);  // behind the old block until it goes
    newFill->mSetObjectId(55);
    newFill->mSetBounds(2, 2, 10, 6);
    stage.mAddChild(newFill);
    gCalls = 0;
    gResetFaderGlobals();
    // The old block leaves and object 55 comes in. The callback adds its result to gCalls, so the
    // total of 1 checked below stands for one call with the result 1.
    ASSERT_EQ(tMainStage::kFadeStarted,
              stage.mStartFade(
                  {oldBlock}, {55}, mode, 8, 5, 0, [](int32_t result, intptr_t) { gCalls += result; }, 1, 0));
    ASSERT_TRUE(stage.mIsFading());
    ASSERT_NE(nullptr, stage.mFindObject(tMainStage::kFaderObjectId));
    // The limit of 200 frames turns a fade that never ends into a failed check instead of a hang.
    for (int32_t frame = 0; frame < 200 && stage.mIsFading(); ++frame) stage.mRunFrame();
    EXPECT_FALSE(stage.mIsFading()) << "mode " << mode;
    EXPECT_EQ(1, gCalls) << "mode " << mode;
    EXPECT_EQ(nullptr, stage.mFindObject(tMainStage::kFaderObjectId));
    // The new fill shows inside its own bounds, columns 2 to 9 and rows 2 to 5. Elsewhere the
    // background's 0 must be back, with no 9 left from the old block.
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        ASSERT_EQ((x >= 2 && x < 10 && y >= 2 && y < 6) ? 33 : 0, mBack(x, y))
            << "mode " << mode << " at " << x << "," << y;
    // The trash goes first, then the children still attached. Removing with false keeps the object
    // alive, so these heap objects are deleted by hand.
    stage.mEmptyTrash();
    for (tObjBase* child = stage.mGetFirstChild(); child != nullptr; child = stage.mGetFirstChild()) {
      stage.mRemoveChild(child, false);
      delete child;
    }
  }
}

}  // namespace
