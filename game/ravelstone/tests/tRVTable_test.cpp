// Whole games headless: the computer opponent against the greedy player in both roles, at one
// machine and between two machines behind a delayed network with one host.
#include <gtest/gtest.h>

#include "engine/foundation/tRandom.h"
#include "game/ravelstone/tRVTable.h"

#ifndef J8_RV_SEEDS
#define J8_RV_SEEDS 500
#endif

namespace {

constexpr int64_t kFrameBound = 40000;  // 2000 s of play at 20 frames a second

TEST(RVGames, EveryGameEndsWithinTheFrameBoundInBothRoles) {
  int32_t outcomes[6] = {};
  for (bool personIsMaster : {false, true})
    for (uint32_t seed = 1; seed <= J8_RV_SEEDS; ++seed) {
      tRVTableOptions options;
      options.fSeed = seed;
      options.fPersonIsMaster = personIsMaster;
      tRVTable table(options);
      ASSERT_TRUE(table.mPlay(kFrameBound)) << "seed " << seed << (personIsMaster ? ", person Master" : "");
      ++outcomes[table.mManager(0).mGetOutcome()];
    }
  EXPECT_EQ(outcomes[0], 0);
  EXPECT_GT(outcomes[1] + outcomes[3], 0);  // each role wins some
  EXPECT_GT(outcomes[2] + outcomes[4], 0);
}

TEST(RVGames, TwoMachinesKeepTheSameBoardChangeByChange) {
  for (bool personIsMaster : {false, true})
    for (uint32_t seed = 1; seed <= J8_RV_SEEDS; ++seed) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << (personIsMaster ? ", person Master" : ""));
      tRVTableOptions options;
      options.fSeed = seed;
      options.fPersonIsMaster = personIsMaster;
      options.fTwoMachines = true;
      options.fKeepHistory = true;
      tRVTable table(options);
      ASSERT_TRUE(table.mPlay(kFrameBound));
      ASSERT_EQ(table.mHistory(0), table.mHistory(1));
      ASSERT_EQ(gRVBoardLine(table.mGame(0)), gRVBoardLine(table.mGame(1)));
      ASSERT_EQ(table.mManager(0).mGetOutcome(), table.mManager(1).mGetOutcome());
      ASSERT_FALSE(table.mHistory(0).empty());
    }
}

}  // namespace

namespace {

TEST(RVGames, ALongerDelayThanTheFramesStillKeepsTheBoardsTheSame) {
  for (uint32_t seed = 1; seed <= J8_RV_SEEDS / 5; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    tRVTableOptions options;
    options.fSeed = seed;
    options.fPersonIsMaster = seed % 2 == 0;
    options.fTwoMachines = true;
    options.fKeepHistory = true;
    options.fDelayMicros = 230000;  // several frames in flight each way
    options.fLatencyMs = 250;
    tRVTable table(options);
    ASSERT_TRUE(table.mPlay(kFrameBound));
    ASSERT_EQ(table.mHistory(0), table.mHistory(1));
    ASSERT_EQ(table.mManager(0).mGetOutcome(), table.mManager(1).mGetOutcome());
  }
}

}  // namespace

namespace {

// Every machine that builds a dealt board stores its layout id and power-tile choice, and tells
// the others it is ready, once per arrangement.
TEST(RVGames, AnArrangementStoresItsChoicesAndSendsReadyOnEveryMachine) {
  for (bool power : {false, true}) {
    SCOPED_TRACE(power ? "power tiles" : "no power tiles");
    tRVTableOptions options;
    options.fTwoMachines = true;
    options.fPowerTiles = power;
    tRVTable table(options);
    table.mStage(1).fPowerTiles = power ? 0 : 1;  // the guest's own choice, overwritten by the host's
    table.mPlay(40);
    for (int32_t machine = 0; machine < 2; ++machine) {
      EXPECT_EQ(table.mStage(machine).fLayoutId, 197);
      EXPECT_EQ(table.mStage(machine).fPowerTiles, power ? 1 : 0);
      EXPECT_EQ(table.mNet(machine).fReadies, 1);
    }
  }
}

}  // namespace

namespace {

// The game at one machine draws from its own generator, seeded from the shared one at the deal:
// the same seed plays the same moves whatever the frame pacing and however often the rest of the
// program (timers, sounds, music, whose draws follow real time) draws from the shared generator.
TEST(RVGames, TheSameSeedPlaysTheSameMovesAtAnyPacingAndWithOtherDrawsBetweenFrames) {
  struct tPacing {
    double fFrameMicros;
    int32_t fDrawsPerFrame;
  };
  for (uint32_t seed : {4242u, 7u, 31337u})
    for (bool personIsMaster : {false, true}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << (personIsMaster ? ", person Master" : ""));
      std::vector<std::string> first;
      int32_t firstOutcome = 0;
      for (const tPacing pacing : {tPacing{50000, 0}, tPacing{150000, 3}, tPacing{70000, 1}}) {
        tRVTableOptions options;
        options.fPersonIsMaster = personIsMaster;
        options.fKeepHistory = true;
        options.fFrameMicros = pacing.fFrameMicros;
        options.fAfterFrame = [&] {
          for (int32_t i = 0; i < pacing.fDrawsPerFrame; ++i) gRandomNext();
        };
        tRVTable table(options);
        table.mGame(0).mSetRandomState(nullptr);
        gRandomSeed = seed;
        ASSERT_TRUE(table.mPlay(kFrameBound));
        ASSERT_FALSE(table.mHistory(0).empty());
        if (first.empty()) {
          first = table.mHistory(0);
          firstOutcome = table.mManager(0).mGetOutcome();
          continue;
        }
        EXPECT_EQ(table.mHistory(0), first) << "frames of " << pacing.fFrameMicros << " us";
        EXPECT_EQ(table.mManager(0).mGetOutcome(), firstOutcome);
      }
    }
}

}  // namespace
