// The computer player's decisions on fixed tables: the discard choice of a fourteen-tile hand at
// each skill, and the claim decision on a discard (the copy of the hand, the kong, pung and chow
// searches and the weighing), as the claim window asks every seat.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tAI.h"
#include "testsupport/tMJScoringTexts.h"
#include "testsupport/tMJTestTable.h"

namespace {

struct tBenchTable {
  std::unique_ptr<tGame> fGame;
  tMJShippedTextStage fStage;
  tAI fAI;
};

std::unique_ptr<tBenchTable> gBenchTable(int32_t skill) {
  auto table = std::make_unique<tBenchTable>();
  table->fGame = std::make_unique<tChineseGame>();
  tGame& game = *table->fGame;
  game.fStage = &table->fStage;
  game.mCreatePlayersAndWall({tPlayer::kHuman, skill, skill, skill});
  gRandomSeed = 1;
  game.fWall->mReset();
  tMJTableSpec spec;
  spec.fSeats[1].fHand = "? 2k 3k 4k 6k 6b 7b 9b 1d 3d 5d 5d E N | ? Wh";
  spec.fSeats[0].fDiscards = "9k 1b S Rd 8d";
  spec.fSeats[2].fDiscards = "W 2d 9b Gr";
  spec.fSeats[3].fHand = "+Rd Rd Rd";
  spec.fSeats[3].fDiscards = "1k N 7k";
  spec.fDiscard = "7k";
  spec.fDiscarder = 0;
  spec.fWallLeft = 60;
  gSetTable(game, spec);
  gInstallComputerPlayers(game, table->fAI);
  return table;
}

void gDiscardChoice(benchmark::State& state) {
  gDebugQuiet = 1;
  const auto table = gBenchTable(static_cast<int32_t>(state.range(0)));
  tPlayer& player = *table->fGame->fPlayers[1];
  gRandomSeed = 5;
  const tMJLogicTile* chosen = nullptr;
  for (auto _ : state) {
    chosen = table->fAI.mChooseDiscard(player, 0, 1);
    benchmark::DoNotOptimize(chosen);
  }
  state.SetLabel("skill " + std::to_string(state.range(0)));
}

void gClaimDecision(benchmark::State& state) {
  gDebugQuiet = 1;
  const auto table = gBenchTable(static_cast<int32_t>(state.range(0)));
  tPlayer& player = *table->fGame->fPlayers[1];
  gRandomSeed = 5;
  for (auto _ : state) table->fAI.mConsiderClaim(player);
  state.SetLabel("skill " + std::to_string(state.range(0)));
}

}  // namespace

BENCHMARK(gDiscardChoice)->DenseRange(1, 3);
BENCHMARK(gClaimDecision)->DenseRange(1, 3);
