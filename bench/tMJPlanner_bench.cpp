// The hand planner on dealt hands: forced planning of one seat (the median and the 99th
// percentile over the deals), the worst frame at a hand start with four planners stepping in
// their 15 ms slices, and how many description searches hit the 200 ms limit or the 1,000 cap.
// The stage's clock is the system's, as in the game.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tWall.h"
#include "mahjong/engine/tHandDesc.h"
#include "platform/tSystemClock.h"
#include "testsupport/tMJScoringTexts.h"

namespace {

class tClockStage : public tMJShippedTextStage {
 public:
  double mGetClockTime() override { return static_cast<double>(gSystemClock().mWallMicroseconds()); }
};

struct tDealtTable {
  std::unique_ptr<tGame> fGame;
  tClockStage fStage;
  tAI fAI;
};

// A Japanese or Chinese table after the deal: 14 tiles for the dealer, 13 for the others.
std::unique_ptr<tDealtTable> gDeal(int32_t ruleSet, uint32_t seed) {
  auto table = std::make_unique<tDealtTable>();
  table->fGame = gMJNewGame(ruleSet);
  tGame& game = *table->fGame;
  game.fStage = &table->fStage;
  game.mCreatePlayersAndWall({3, 3, 3, 3});
  gRandomSeed = seed;
  game.fWall->mReset();
  uint32_t state = seed * 2654435761u + 1;
  for (size_t seat = 0; seat < 4; ++seat) {
    tPlayer& player = *game.fPlayers[seat];
    for (int32_t n = 0; n < (seat == 0 ? 14 : 13); ++n) {
      auto& live = game.fWall->fLive;
      const size_t at = static_cast<size_t>(gRandomModulo(state, static_cast<int32_t>(live.size())));
      tMJLogicTile* tile = live[at];
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
      tile->fState = tMJLogicTile::kDrawn;
      tile->fOwner = &player;
      player.fHand->mAddTile(tile);
    }
  }
  game.fState = tGame::kPlayerTurn;
  game.fAI = &table->fAI;
  table->fAI.mCreatePlanners(game);
  return table;
}

double gPercentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

double gNow() { return static_cast<double>(gSystemClock().mWallMicroseconds()); }

// The thread's processor time, microseconds: on a loaded machine a frame's wall time also holds
// the time the thread waited for a core.
double gThreadTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void gForcedPlanning(benchmark::State& state) {
  gDebugQuiet = 1;
  const int32_t ruleSet = static_cast<int32_t>(state.range(0));
  std::vector<double> times;
  int32_t timeHits = 0, capHits = 0, searches = 0;
  uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    const auto table = gDeal(ruleSet, seed++);
    tHandEval& planner = *table->fAI.mPlannerOf(*table->fGame->fPlayers[0]);
    state.ResumeTiming();
    const double start = gNow();
    planner.mFinish();
    times.push_back(gNow() - start);
    for (int32_t i = 0; i < planner.mDescCount(); ++i) {
      timeHits += planner.fDescs[static_cast<size_t>(i)]->fTimeLimitHits;
      capHits += planner.fDescs[static_cast<size_t>(i)]->fConfigCapHits;
      ++searches;
    }
  }
  state.counters["median_ms"] = gPercentile(times, 0.5) / 1000;
  state.counters["p99_ms"] = gPercentile(times, 0.99) / 1000;
  state.counters["time_limit_hits"] = timeHits;
  state.counters["cap_hits"] = capHits;
  state.counters["searches"] = searches;
  state.SetLabel(ruleSet == kMJJapanese ? "Japanese" : "Chinese");
}

// A frame at the start of a hand: all four planners take their slice, none forced.
void gHandStartFrame(benchmark::State& state) {
  gDebugQuiet = 1;
  const int32_t ruleSet = static_cast<int32_t>(state.range(0));
  double worst = 0;
  std::vector<double> frames, cpuFrames;
  uint32_t seed = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    const auto table = gDeal(ruleSet, seed++);
    table->fGame->fState = tGame::kClaimWindow;
    for (tPlayer* p : table->fGame->fPlayers) table->fAI.mPlannerOf(*p)->fForce = 0;
    state.ResumeTiming();
    const double start = gNow();
    const double startCpu = gThreadTime();
    table->fAI.mStepPlanners(*table->fGame);
    const double frame = gNow() - start;
    cpuFrames.push_back(gThreadTime() - startCpu);
    frames.push_back(frame);
    worst = std::max(worst, frame);
  }
  state.counters["worst_frame_ms"] = worst / 1000;
  state.counters["median_frame_ms"] = gPercentile(frames, 0.5) / 1000;
  state.counters["p99_frame_ms"] = gPercentile(frames, 0.99) / 1000;
  state.counters["frames_over_16ms"] =
      static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 16000; }));
  state.counters["worst_cpu_ms"] = gPercentile(cpuFrames, 1.0) / 1000;
  state.SetLabel(ruleSet == kMJJapanese ? "Japanese" : "Chinese");
}

}  // namespace

BENCHMARK(gForcedPlanning)->Arg(kMJJapanese)->Arg(kMJChinese)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(gHandStartFrame)->Arg(kMJJapanese)->Arg(kMJChinese)->Iterations(100)->Unit(benchmark::kMillisecond);
