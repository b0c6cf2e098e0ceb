// The tournament's run on its board: each cleared layout brings the next of the forty with a fresh
// deal and a new result to send, the fortieth ends the run with its length, and outside a run the
// flow goes its usual way.
#include <gtest/gtest.h>

#include "game/app/tMyStage.h"
#include "game/app/tStageObjects.h"
#include "game/app/tTournament.h"
#include "game/board/tPairlockBase.h"
#include "game/play/tPlayManager.h"

namespace {

TEST(tTournament, EveryClearedLayoutBringsTheNextAndTheFortiethEndsTheRun) {
  tMyStage stage;
  tPlayManager manager;
  manager.mInitFromPattern();
  manager.mGetBoard2().mSetGameType(kGameTournament);
  gFrameTime = 1000000;
  gTournamentRunning = 1;
  gTournamentTime = gFrameTime;
  gTournamentGame = 0;
  for (uint32_t layout = 1; layout < uint32_t(kTournamentLength); ++layout) {
    manager.mSetFlagA(1);
    gFrameTime += 1000000;
    ASSERT_TRUE(gAdvanceTournament(manager));
    EXPECT_EQ(gTournamentGame, layout);
    EXPECT_EQ(gTournamentRunning, 1);
    EXPECT_EQ(manager.mGetFlagA(), 0) << "a new layout sends its own result";
    EXPECT_EQ(manager.mGetBoard2().mNumTiles(), manager.mGetBoard2().mGetLayout().mNumPositions()) << "a fresh deal";
  }
  gFrameTime += 500000;
  ASSERT_TRUE(gAdvanceTournament(manager));
  EXPECT_EQ(gTournamentRunning, 0);
  EXPECT_EQ(gTournamentGame, uint32_t(kTournamentLength));
  EXPECT_DOUBLE_EQ(gTournamentTime, 39 * 1000000.0 + 500000) << "the run's length";
  EXPECT_FALSE(gAdvanceTournament(manager)) << "outside a run the flow goes on as for any game";
  gFrameTime = 0;
  gTournamentTime = 0;
  gTournamentGame = 0;
}

}  // namespace
