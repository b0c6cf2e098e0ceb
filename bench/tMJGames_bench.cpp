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

// The strength measure at a larger size: J8_GAMES="hands seeds [table]" plays the mixed table
// (by default Easy, Medium, Hard, Medium; "1233" one Easy, one Medium and two Hard) that many hands
// from each of that many seeds and prints, per skill, the mean over the seeds with its standard
// error of: the score change a hand, the hand value of the score record, the win rate and the
// value of a won hand; then the gaps Medium - Easy and Hard - Medium of the score change, seed by
// seed (the environment is the benchmark's own knob).
void gMeasureMixedTables(int32_t ruleSet) {
  int32_t hands = 0, seeds = 0;
  char table[8] = "1232";
  const char* size = std::getenv("J8_GAMES");
  if (size == nullptr || std::sscanf(size, "%d %d %7s", &hands, &seeds, table) < 2 || hands <= 0 || seeds <= 1) return;
  std::array<int32_t, 4> skills{};
  for (size_t i = 0; i < 4; ++i) {
    skills[i] = table[i] - '0';
    if (skills[i] < 1 || skills[i] > 3) {
      std::printf("J8_GAMES: the table is four skills 1-3, not \"%s\"\n", table);
      return;
    }
  }
  // Per measure, the sum and the sum of squares over the seeds.
  struct tMoments {
    double fSum = 0, fSquares = 0;
    void mAdd(double x) {
      fSum += x;
      fSquares += x * x;
    }
    double mMean(int32_t n) const { return fSum / n; }
    double mError(int32_t n) const {
      const double mean = mMean(n);
      return std::sqrt(std::max(0.0, (fSquares / n - mean * mean) / (n - 1.0)));
    }
  };
  std::array<tMoments, 4> change, value, wins, won, income, paid, settled;
  tMoments mediumGap, hardGap;
  const auto seated = [&skills](int32_t k) { return std::find(skills.begin(), skills.end(), k) != skills.end(); };
  for (int32_t s = 0; s < seeds; ++s) {
    const tComputerGames games =
        gPlayComputerGames(ruleSet, 3000 + static_cast<uint32_t>(s), hands, skills,
                           ruleSet == kMJAmerican ? gInstallCard : std::function<void(tTurnDriver&)>());
    if (!games.fFault.empty()) {
      std::printf("rule set %d, seed %d: %s\n", ruleSet, 3000 + s, games.fFault.c_str());
      return;
    }
    for (int32_t k = 1; k <= 3; ++k) {
      const auto i = static_cast<size_t>(k);
      const double n = std::max(1, games.fHandsBySkill[i]);
      change[i].mAdd(games.mAverage(k));
      value[i].mAdd(games.fHandValueBySkill[i] / n);
      wins[i].mAdd(100.0 * games.fWinsBySkill[i] / n);
      won[i].mAdd(games.fWinsBySkill[i] > 0 ? games.fWinValueBySkill[i] / games.fWinsBySkill[i] : 0);
      income[i].mAdd(games.fWinIncomeBySkill[i] / n);
      paid[i].mAdd(games.fPaidToWinnerBySkill[i] / n);
      settled[i].mAdd(games.fLosersSettledBySkill[i] / n);
    }
    if (seated(1) && seated(2)) mediumGap.mAdd(games.mAverage(2) - games.mAverage(1));
    if (seated(2) && seated(3)) hardGap.mAdd(games.mAverage(3) - games.mAverage(2));
  }
  std::printf("rule set %d, mixed table %s, %d seeds of %d hands (mean, standard error):\n", ruleSet, table, seeds,
              hands);
  static const char* const kSkillNames[] = {"", "Easy", "Medium", "Hard"};
  for (int32_t k = 1; k <= 3; ++k) {
    const auto i = static_cast<size_t>(k);
    if (!seated(k)) continue;
    std::printf(
        "  %-6s score change %7.1f (%4.1f), hand value %6.1f (%4.1f), wins %5.1f %% (%3.1f), won hand %6.1f (%4.1f)\n",
        kSkillNames[k], change[i].mMean(seeds), change[i].mError(seeds), value[i].mMean(seeds), value[i].mError(seeds),
        wins[i].mMean(seeds), wins[i].mError(seeds), won[i].mMean(seeds), won[i].mError(seeds));
    std::printf("         a hand: won %6.1f (%4.1f), paid to winners %6.1f (%4.1f), settled as a loser %6.1f (%4.1f)\n",
                income[i].mMean(seeds), income[i].mError(seeds), paid[i].mMean(seeds), paid[i].mError(seeds),
                settled[i].mMean(seeds), settled[i].mError(seeds));
  }
  if (seated(1) && seated(2))
    std::printf("  Medium - Easy %.1f (%.1f)\n", mediumGap.mMean(seeds), mediumGap.mError(seeds));
  if (seated(2) && seated(3)) std::printf("  Hard - Medium %.1f (%.1f)\n", hardGap.mMean(seeds), hardGap.mError(seeds));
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
