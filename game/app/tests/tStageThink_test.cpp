// The think's rules as tables: the three timers, the 250 ms flow step, the every-frame flows and
// the pointer packet's arithmetic; and the think itself over a play manager and the cursors.
#include "game/app/tStageThink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/tMyStage.h"
#include "game/app/tTilePlayMode.h"
#include "game/app/tStageObjects.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPairlockCursor.h"
#include "game/play/tPlayManager.h"

namespace {

// A play screen's view: a single-board game, one seat, every player caught up.
tThinkView gPlaying() {
  // Fields not set here keep the defaults of tThinkView. The tables rely on these being a game
  // with everyone caught up and no dialog, animation or bonus round.
  tThinkView view;
  view.fPlayManager = true;
  view.fCursors = true;
  view.fNetwork = true;
  view.fGameLayer = true;
  view.fPlayerKind = 2;
  view.fGameType = 0;
  view.fTakenSeats = 1;
  return view;
}

// The rows fix the waits in microseconds: 2000000 for the disc poll, 250000 for the flow check,
// 100000 for the pointers. A gap equal to the wait is not yet due. Latency stretches the pointer
// wait, and the rows fit 100 ms plus latency times seats: 100 + 2 * 50 = 200 ms, 100 + 3 * 50 =
// 250 ms.
TEST(tStageThinkRules, TheTimersFireOnlyOnceTheirIntervalIsExceeded) {
  struct tCase {
    const char* fWhat;
    double fNow;
    // Last times of the disc poll, the flow check and the pointer packet, in that order. At
    // 2000001 with {0, 1750000, 1900000} each gap is one past its wait.
    tThinkTimers fTimers;
    int32_t fSeats;
    uint32_t fLatency;
    bool fDisc, fFlow, fPointer;
  };
  const std::vector<tCase> cases = {
      {"at start", 0, {}, 2, 0, false, false, false},
      {"just past the pointer wait", 100001, {}, 2, 0, false, false, true},
      {"the strict edges", 2000000, {0, 1750000, 1900000}, 2, 0, false, false, false},
      {"a microsecond past each", 2000001, {0, 1750000, 1900000}, 2, 0, true, true, true},
      {"50 ms of latency and two seats: every 200 ms", 1200000, {0, 0, 1000000}, 2, 50, false, true, false},
      {"... and a microsecond later", 1200001, {0, 0, 1000000}, 2, 50, false, true, true},
      {"three seats at 50 ms wait 250 ms", 1250000, {0, 0, 1000000}, 3, 50, false, true, false},
      {"playing alone sends no pointers", 9e9, {}, 1, 0, true, true, false},
  };
  for (const tCase& test : cases) {
    tThinkView view = gPlaying();
    // The flow and pointer rules read the time from the view, while the disc poll takes it as an
    // argument, so both must hold the same moment.
    view.fFrameTime = test.fNow;
    view.fTakenSeats = test.fSeats;
    view.fMaxLatency = test.fLatency;
    EXPECT_EQ(gDiscPollDue(test.fNow, test.fTimers), test.fDisc) << test.fWhat;
    EXPECT_EQ(gFlowCheckDue(view, test.fTimers), test.fFlow) << test.fWhat;
    EXPECT_EQ(gPointerPacketDue(view, test.fTimers), test.fPointer) << test.fWhat;
  }
}

TEST(tStageThinkRules, TheFlowCheckAndThePointersWaitForTheCursorsTheNetworkAndTheLaggards) {
  // Left at zero, so at the ten seconds set below the waits are long over and a false answer comes
  // from the condition the row changed.
  const tThinkTimers timers;
  struct tCase {
    const char* fWhat;
    void (*fChange)(tThinkView&);
    bool fFlow, fPointer;
  };
  const std::vector<tCase> cases = {
      {"as it stands", [](tThinkView&) {}, true, true},
      {"no cursors", [](tThinkView& v) { v.fCursors = false; }, false, false},
      {"no network object", [](tThinkView& v) { v.fNetwork = false; }, false, false},
      {"a player behind", [](tThinkView& v) { v.fAllCaughtUp = false; }, false, false},
      {"no game", [](tThinkView& v) { v.fPlayManager = false; }, false, false},
      {"Ravelstone", [](tThinkView& v) { v.fPlayManager = false, v.fRVManager = true; }, true, true},
      {"a dialog up: the screens still refresh", [](tThinkView& v) { v.fDialogUp = true; }, true, true},
  };
  for (const tCase& test : cases) {
    tThinkView view = gPlaying();
    view.fFrameTime = 1e7;
    // A lone player sends no pointers; with the one seat of gPlaying the whole pointer column
    // would be false.
    view.fTakenSeats = 2;
    test.fChange(view);
    EXPECT_EQ(gFlowCheckDue(view, timers), test.fFlow) << test.fWhat;
    EXPECT_EQ(gPointerPacketDue(view, timers), test.fPointer) << test.fWhat;
  }
}

TEST(tStageThinkRules, TheTimedFlowStepIsTheFirstWhoseConditionHolds) {
  struct tCase {
    const char* fWhat;
    int32_t fGameType;
    // 0 is no bonus round; rounds 1 and 3 lead to kBonusRoundA, 4 to kBonusRoundB. Type 10 is
    // chosen ahead of its bonus round, while type 9 without names falls through to it.
    int32_t fBonusRound;
    bool fNames, fCaughtUp, fDialogUp, fPlayManager;
    eTimedFlow fExpected;
  };
  const std::vector<tCase> cases = {
      {"classic", 0, 0, false, true, false, true, eTimedFlow::kNone},
      {"Corvane with its names", 9, 0, true, true, false, true, eTimedFlow::kCorvane},
      {"Corvane before the names falls through", 9, 0, false, true, false, true, eTimedFlow::kNone},
      {"Corvane before the names, in a bonus round", 9, 1, false, true, false, true, eTimedFlow::kBonusRoundA},
      {"Corvane with a laggard", 9, 0, true, false, false, true, eTimedFlow::kNone},
      {"Duvizevozir", 10, 0, false, true, false, true, eTimedFlow::kDuvizevozir},
      {"Duvizevozir before its bonus round", 10, 2, false, true, false, true, eTimedFlow::kDuvizevozir},
      {"a guessing bonus round", 5, 3, false, true, false, true, eTimedFlow::kBonusRoundA},
      {"a timed bonus round", 5, 4, false, true, false, true, eTimedFlow::kBonusRoundB},
      {"the arcade", 5, 0, false, true, false, true, eTimedFlow::kArcade},
      {"the arcade under a dialog", 5, 0, false, true, true, true, eTimedFlow::kNone},
      {"Ravelstone only", 5, 0, false, true, false, false, eTimedFlow::kNone},
  };
  for (const tCase& test : cases) {
    tThinkView view = gPlaying();
    view.fGameType = test.fGameType;
    view.fBonusRound = test.fBonusRound;
    view.fPlayerNames = test.fNames;
    view.fAllCaughtUp = test.fCaughtUp;
    view.fDialogUp = test.fDialogUp;
    view.fPlayManager = test.fPlayManager;
    EXPECT_EQ(gChooseTimedFlow(view), test.fExpected) << test.fWhat;
  }
}

// The network counts as busy once names have arrived and a player is still behind; a laggard
// without names blocks nothing. A bonus round stops the single-board flow but not the multi-board
// one, as the row with player kind 4 and round 2 shows.
TEST(tStageThinkRules, TheFlowsOfEveryFrameWaitForAFreeNetworkAStillBoardAndNoDialog) {
  struct tCase {
    const char* fWhat;
    void (*fChange)(tThinkView&);
    // At most one is true in a row, as each flow wants its own game: fRVManager, player kind 2 or
    // player kind 4.
    bool fRavelstone, fSingle, fMulti;
  };
  const std::vector<tCase> cases = {
      {"a single board", [](tThinkView&) {}, false, true, false},
      {"a tile animating", [](tThinkView& v) { v.fTileAnimating = true; }, false, false, false},
      {"a bonus round", [](tThinkView& v) { v.fBonusRound = 2; }, false, false, false},
      {"a dialog up", [](tThinkView& v) { v.fDialogUp = true; }, false, false, false},
      {"no game dialog layer", [](tThinkView& v) { v.fGameLayer = false; }, false, false, false},
      {"names arrived, a laggard", [](tThinkView& v) { v.fPlayerNames = true, v.fAllCaughtUp = false; }, false, false,
       false},
      {"names arrived, all caught up", [](tThinkView& v) { v.fPlayerNames = true; }, false, true, false},
      {"no names, a laggard: still free", [](tThinkView& v) { v.fAllCaughtUp = false; }, false, true, false},
      {"the local board of several", [](tThinkView& v) { v.fPlayerKind = 4, v.fBonusRound = 2; }, false, false, true},
      {"the layout editor", [](tThinkView& v) { v.fPlayerKind = 1; }, false, false, false},
      {"Ravelstone", [](tThinkView& v) { v.fPlayManager = false, v.fRVManager = true; }, true, false, false},
      {"Ravelstone animating", [](tThinkView& v) { v.fPlayManager = false, v.fRVManager = v.fRVTileAnimating = true; },
       false, false, false},
  };
  for (const tCase& test : cases) {
    tThinkView view = gPlaying();
    test.fChange(view);
    EXPECT_EQ(gFrameFlowDue(view, eFrameFlow::kRavelstone), test.fRavelstone) << test.fWhat;
    EXPECT_EQ(gFrameFlowDue(view, eFrameFlow::kSingleBoard), test.fSingle) << test.fWhat;
    EXPECT_EQ(gFrameFlowDue(view, eFrameFlow::kMultiBoard), test.fMulti) << test.fWhat;
  }
  tThinkView bonus = gPlaying();
  bonus.fBonusRound = 4;
  EXPECT_TRUE(gBonusRoundEveryFrame(bonus));
  bonus.fDialogUp = true;
  EXPECT_FALSE(gBonusRoundEveryFrame(bonus));
}

// Each result is (position - origin) * 16 / step, the step first cut to a whole number: (300 -
// 100) * 16 / 20 = 160. Division drops the fraction toward zero, so (40 - 50) * 16 / 30 gives -5,
// kept as its unsigned bit pattern. A step of 0.5 is cut to 0 and cannot divide; then both outputs
// become kNoPointer, even the y whose step is usable.
TEST(tStageThinkRules, PointerPositionsBecomeSixteenthsOfAGridStepIn16BitArithmetic) {
  struct tCase {
    int32_t fX, fY, fOriginX, fOriginY;
    double fStepX, fStepY;
    uint16_t fOutX, fOutY;
  };
  const std::vector<tCase> cases = {
      {300, 200, 100, 50, 20.0, 30.0, 160, 80},
      {100, 50, 100, 50, 20.0, 30.0, 0, 0},
      {90, 40, 100, 50, 20.9, 30.9, uint16_t(-8), uint16_t(-5)},   // left of the origin; steps truncated
      {2148, 0, 0, 0, 1.0, 1.0, uint16_t(int16_t(2148 * 16)), 0},  // the product wraps at 16 bits
      {300, 200, 0, 0, 0.5, 30.0, kNoPointer, kNoPointer},         // a step below one pixel
  };
  for (const tCase& test : cases) {
    uint16_t x = 0, y = 0;
    gToBoardUnits(test.fX, test.fY, test.fOriginX, test.fOriginY, test.fStepX, test.fStepY, x, y);
    EXPECT_EQ(x, test.fOutX) << test.fX;
    EXPECT_EQ(y, test.fOutY) << test.fY;
  }
  // The scale is two thirds, fraction dropped: 719 gives 479. Values count as signed, so -30 gives
  // -20, where the unsigned 65506 would give 43670. kNoPointer has to pass unscaled or it would
  // turn into an ordinary position.
  uint16_t x = 960, y = 719;
  gScaleToSmallScreen(x, y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 479);
  x = uint16_t(-30);
  gScaleToSmallScreen(x, y);
  EXPECT_EQ(x, uint16_t(-20));
  x = y = kNoPointer;
  gScaleToSmallScreen(x, y);
  EXPECT_EQ(x, kNoPointer);
  EXPECT_EQ(y, kNoPointer);
}

// The think over a play manager of the tile-play mode: what it refreshes, when, and what it leaves
// alone.
struct tCountingManager : tPlayManager {
  void mRefreshPlayScreen() override { ++fRefreshes; }
  int32_t fRefreshes = 0;
};

class tStageThinkTest : public testing::Test {
 protected:
  void SetUp() override {
    // These times are globals and outlive a test; values left by an earlier one would shift the
    // waits.
    gLastDiscPollTime = gLastFlowCheckTime = gLastPointerPacketTime = 0;
    fNet = std::make_unique<tPairlockNetworkObj>(fStage);
    gPairlockNet = fNet.get();
    // The fixture keeps this bare pointer only to read the count and does not delete the manager.
    fManager = new tCountingManager();
    fStage.mEnterMode(std::make_unique<tTilePlayMode>(*fManager));
    gPlayerCursors = &fCursors;
  }
  void TearDown() override {
    fStage.mLeaveMode();
    // The globals are cleared because the objects they point at die with the fixture.
    gPairlockNet = nullptr;
    gPlayerCursors = nullptr;
  }
  void mThinkAt(double frameTime) {
    gFrameTime = frameTime;
    fStage.mThinkStage();
  }

  // Declared first and so destroyed last: fNet is constructed from the stage and goes before it.
  tMyStage fStage;
  std::unique_ptr<tPairlockNetworkObj> fNet;
  tCountingManager* fManager = nullptr;  // the mode's
  tPairlockCursor fCursors;
};

// The think stores the frame time itself as the last check. After 250001 the gap at 500001 is
// exactly 250000 and nothing happens; at 500002 it is one more and the refresh comes.
TEST_F(tStageThinkTest, ThePlayScreenIsRefreshedEvery250MillisecondsAndTheStageStartsDrawing) {
  EXPECT_FALSE(fStage.mIsStarted());
  mThinkAt(100000);
  EXPECT_EQ(fManager->fRefreshes, 0);
  EXPECT_TRUE(fStage.mIsStarted());
  mThinkAt(250001);
  EXPECT_EQ(fManager->fRefreshes, 1);
  EXPECT_EQ(gLastFlowCheckTime, 250001);
  mThinkAt(250001);  // the same microsecond again
  mThinkAt(500001);
  EXPECT_EQ(fManager->fRefreshes, 1);
  mThinkAt(500002);
  EXPECT_EQ(fManager->fRefreshes, 2);
  EXPECT_EQ(gLastPointerPacketTime, 0);  // alone: no pointers
  // Almost six waits have passed since 500002, yet a single refresh follows: missed checks are not
  // made up for.
  mThinkAt(2000001);
  EXPECT_EQ(gLastDiscPollTime, 2000001);
  EXPECT_EQ(fManager->fRefreshes, 3);
  // Without the cursors no flow check happens at all.
  gPlayerCursors = nullptr;
  mThinkAt(9000000);
  EXPECT_EQ(fManager->fRefreshes, 3);
}

}  // namespace
