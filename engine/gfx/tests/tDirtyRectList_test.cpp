// The dirty-rectangle merge's time budget, on the clock part over a fake system clock that moves
// by a fixed step at every reading.
#include "engine/gfx/tDirtyRectList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tPart.h"
#include "testsupport/tDebugCapture.h"
#include "platform/tSystemClock.h"
#include "platform/headless/tFakeSystemClock.h"

namespace {

// Every reading of the counter moves it on by fStep microseconds (a 1 MHz counter).
class tSteppingClock : public tFakeSystemClock {
 public:
  uint64_t mCounter() override {
    const uint64_t now = fCount;
    fCount += fStep;
    return now;
  }
  uint64_t fStep = 0;
};

const char kAbortText[] = "tDirtyRectList::mMerge(void) over 30ms... Aborting.";

class tDirtyRectMergeTest : public testing::Test {
 protected:
  void SetUp() override {
    fQuiet = gDebugQuiet;
    gDebugQuiet = 0;
    tPartRegistry::mGet().mResetForTests();
    gSetSystemClock(&fClock);
    setenv("MLDEBUG", "DBWIN", 1);
    fClockPart = std::make_unique<twClock>();
    fDebugPart = std::make_unique<twDebugPart>();
    gPartsCheckAvailable();
    gPartsInit();
    gParseDebugOptions();
    fDevices.fDebugger.clear();
    fList.mSetClip(tRect(0, 0, 640, 480));
  }
  void TearDown() override {
    unsetenv("MLDEBUG");
    gDebugQuiet = 1;  // turns the debug output off again without a greeting
    gParseDebugOptions();
    gDebugQuiet = fQuiet;
    gCloseDebugOutputs();
    gPartsShutdown();
    tPartRegistry::mGet().mResetForTests();
    fDebugPart.reset();
    fClockPart.reset();
    gSetSystemClock(nullptr);
  }
  // `count` rectangles apart from each other, so that no pass merges anything.
  void mAddApart(int32_t count) {
    for (int32_t i = 0; i < count; ++i) fList.mAdd(tRect(int16_t(20 * i), 0, int16_t(20 * i + 10), 10));
  }
  size_t mAbortReports() const {
    size_t found = 0;
    for (size_t at = fDevices.fDebugger.find(kAbortText); at != std::string::npos;
         at = fDevices.fDebugger.find(kAbortText, at + 1))
      ++found;
    return found;
  }

  uint8_t fQuiet = 0;
  tCaptureDebugDevices fDevices;
  tSteppingClock fClock;
  std::unique_ptr<twClock> fClockPart;
  std::unique_ptr<twDebugPart> fDebugPart;
  tDirtyRectList fList;
};

// One reading sets the deadline 30000 us ahead, then one reading follows each node's comparisons;
// the merge gives up only once a reading lies past the deadline.
TEST_F(tDirtyRectMergeTest, GivesUpPastThirtyMillisecondsWithOneWholeClipRectangle) {
  struct tCase {
    int32_t fNodes;
    uint64_t fStep;
    bool fAborts;
  } cases[] = {
      {3, 10000, false},  // the last reading lands exactly on the deadline
      {4, 10000, true},   // the fourth reading is past it
      {30, 1, false},
      {2, 31000, true},  // already past after the first node
  };
  for (const tCase& test : cases) {
    fList.mEmpty();
    fDevices.fDebugger.clear();
    fClock.fStep = test.fStep;
    mAddApart(test.fNodes);
    EXPECT_TRUE(fList.mMerge());
    if (test.fAborts) {
      ASSERT_EQ(1u, fList.mCount()) << test.fNodes;
      EXPECT_EQ(tRect(0, 0, 640, 480), fList.mRects().front());
      // Once through the debug output, once through the debug channel.
      EXPECT_EQ(2u, mAbortReports());
    } else {
      EXPECT_EQ(size_t(test.fNodes), fList.mCount());
      EXPECT_EQ(0u, mAbortReports());
    }
  }
}

TEST_F(tDirtyRectMergeTest, QuietAbortStillFallsBackToTheWholeClip) {
  gDebugQuiet = 1;
  fClock.fStep = 40000;
  mAddApart(2);
  EXPECT_TRUE(fList.mMerge());
  ASSERT_EQ(1u, fList.mCount());
  EXPECT_EQ(tRect(0, 0, 640, 480), fList.mRects().front());
  EXPECT_EQ(0u, mAbortReports());
}

TEST_F(tDirtyRectMergeTest, WithoutAClockPartTheMergeHasNoBudget) {
  gPartsShutdown();
  tPartRegistry::mGet().mResetForTests();
  fClock.fStep = 1000000;
  mAddApart(5);
  fList.mAdd(tRect(5, 5, 25, 8));  // joins the first two
  EXPECT_TRUE(fList.mMerge());
  EXPECT_EQ(4u, fList.mCount());
}

}  // namespace
