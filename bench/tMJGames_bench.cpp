// Whole games of four computer players on the headless table, 1,000 hands per row, with the tile
// accounting checked after every engine call: per rule set, four players of one skill (the win
// rate, the wall-game rate and the time per hand), and a mixed table of Easy, Medium, Hard and
// Medium whose skills turn one seat further every game (each skill's average score change per
// hand: the strength of the skills against each other). The American rows play from the shipped
// card. A fault or a stall fails the row with its last states and moves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/foundation/tDebug.h"
#include "mahjong/card/tMJCardDB.h"
#include "testsupport/tMJTurnDriver.h"

namespace {

constexpr int32_t kHands = 1000;

std::vector<uint8_t> gRead(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void gInstallCard(tTurnDriver& driver) {
  static const std::vector<uint8_t> melds = gRead(J8_MELD_FILE);
  static const std::vector<uint8_t> card = gRead(J8_CARD_FILE);
  tGame& game = *driver.fGame;
  gInstallCardEngine(game);
  *game.mCardText() = card;
  game.fCards->mLoadCard(melds, card);
  game.fCards->mStartHand();
}

// The strength measure at a larger size: J8_GAMES="hands seeds" plays the mixed table that many
// hands from each of that many seeds and prints each skill's average score change a hand with
// its standard error over the seeds (the environment is the benchmark's own knob).
void gMeasureMixedTables(int32_t ruleSet) {
  int32_t hands = 0, seeds = 0;
  const char* size = std::getenv("J8_GAMES");
  if (size == nullptr || std::sscanf(size, "%d %d", &hands, &seeds) != 2 || hands <= 0 || seeds <= 1) return;
  std::array<double, 4> sum{}, squares{};
  for (int32_t s = 0; s < seeds; ++s) {
    const tComputerGames games =
        gPlayComputerGames(ruleSet, 3000 + static_cast<uint32_t>(s), hands, {1, 2, 3, 2},
                           ruleSet == kMJAmerican ? gInstallCard : std::function<void(tTurnDriver&)>());
    if (!games.fFault.empty()) {
      std::printf("rule set %d, seed %d: %s\n", ruleSet, 3000 + s, games.fFault.c_str());
      return;
    }
    for (int32_t k = 1; k <= 3; ++k) {
      sum[static_cast<size_t>(k)] += games.mAverage(k);
      squares[static_cast<size_t>(k)] += games.mAverage(k) * games.mAverage(k);
    }
  }
  std::printf("rule set %d, mixed tables, %d seeds of %d hands:", ruleSet, seeds, hands);
  static const char* const kSkillNames[] = {"", "Easy", "Medium", "Hard"};
  for (int32_t k = 1; k <= 3; ++k) {
    const double mean = sum[static_cast<size_t>(k)] / seeds;
    const double spread = std::sqrt(std::max(0.0, squares[static_cast<size_t>(k)] / seeds - mean * mean));
    std::printf(" %s %.1f (standard error %.1f)", kSkillNames[k], mean, spread / std::sqrt(seeds - 1.0));
  }
  std::printf("\n");
}

// range(0): the rule set; range(1): the skill of all four players, 0 the mixed table.
void gComputerGames(benchmark::State& state) {
  const auto ruleSet = static_cast<int32_t>(state.range(0));
  const auto skill = static_cast<int32_t>(state.range(1));
  gDebugQuiet = 1;
  const std::array<int32_t, 4> skills =
      skill == 0 ? std::array<int32_t, 4>{1, 2, 3, 2} : std::array<int32_t, 4>{skill, skill, skill, skill};
  tComputerGames games;
  for (auto _ : state) {
    games = gPlayComputerGames(ruleSet, 2026, kHands, skills,
                               ruleSet == kMJAmerican ? gInstallCard : std::function<void(tTurnDriver&)>());
  }
  if (!games.fFault.empty()) {
    state.SkipWithError(games.fFault.c_str());
    return;
  }
  const double hands = games.fHands;
  state.counters["hands"] = hands;
  state.counters["win%"] = 100.0 * games.fWins / hands;
  state.counters["wall%"] = 100.0 * games.fWallGames / hands;
  state.counters["ms/hand"] = 1000.0 * games.fSeconds / hands;
  if (skill == 0) {
    gMeasureMixedTables(ruleSet);
    state.counters["easy"] = games.mAverage(1);
    state.counters["medium"] = games.mAverage(2);
    state.counters["hard"] = games.mAverage(3);
    std::printf("rule set %d, mixed table: average score change a hand: Easy %.1f, Medium %.1f, Hard %.1f\n", ruleSet,
                games.mAverage(1), games.mAverage(2), games.mAverage(3));
  }
  static const char* const kNames[] = {"", "American", "Chinese", "Japanese", "Western"};
  static const char* const kSkills[] = {"mixed", "Easy", "Medium", "Hard"};
  state.SetLabel(std::string(kNames[ruleSet]) + ", " + kSkills[skill]);
}

}  // namespace

BENCHMARK(gComputerGames)
    ->ArgsProduct({{kMJChinese, kMJWestern, kMJJapanese}, {1, 2, 3, 0}})
    ->Args({kMJAmerican, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
