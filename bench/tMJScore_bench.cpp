// Scoring one complete mah-jongg hand: a fresh score record settled for a finished hand of each
// rule set (every player's elements, the hand values and the payments), as the table does at the
// end of every hand; and the end-of-hand arrangement of the losers' tiles that comes before it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tScore.h"
#include "testsupport/tMJScoringTexts.h"
#include "testsupport/tMJTestHands.h"

namespace {

struct tBenchDeal {
  const char* fName;
  int32_t fRuleSet;
  int32_t fWinner;
  int32_t fDiscarder;  // -1: self-drawn
  const char* fHands[4];
};

const tBenchDeal kDeals[] = {
    {"Chinese, self-drawn, four hands scored",
     kMJChinese,
     1,
     -1,
     {"+5k 5k 5k | 1b 2b 3b | 7d 8d 9d | ? 4d N S W", "+Rd Rd Rd | 2b 2b 2b | 9k 9k 9k | 3d 4d 5d! | Wh Wh | * f2",
      "E E E | 3k 4k 5k* | 1d 1d | ? 6b", "? 2k 4k 8k 3b 6b 9b 1d 4d 7d N"}},
    {"Western, on a discard, four hands scored",
     kMJWestern,
     2,
     3,
     {"Gr Gr Gr | 2k 3k 4k | 6d 6d | ? 5b 7b N", "+S S S | 3k 3k 3k | 5k 5k | ? 7d 8d 9b 1k 2k",
      "+E E E | 5d 5d 5d | 1b 1b 1b 1b | 6k 7k 8k | W W!", "1d 2d 3d | 4b 4b | ? 6k 8k N W E Rd"}},
    {"Japanese, riichi pinfu all simples self-drawn",
     kMJJapanese,
     1,
     -1,
     {"", "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | 6k 7k 8k! | 8b 8b", "", ""}},
    {"Japanese, open half flush on a discard",
     kMJJapanese,
     3,
     1,
     {"", "", "", "+Rd Rd Rd | 2k 3k 4k! | 6k 7k 8k | 9k 9k 9k | W W"}},
    {"American, self-drawn", kMJAmerican, 1, -1, {"", "+2k 2k J | 2b 2b 2b 2b | 2d 2d 2d | Gr Gr Gr | 2k 2d!", "", ""}},
};

std::unique_ptr<tGame> gBenchGame(const tBenchDeal& deal, tMJStageHooks& stage) {
  std::unique_ptr<tGame> game;
  switch (deal.fRuleSet) {
    case kMJChinese: game = std::make_unique<tChineseGame>(); break;
    case kMJJapanese: game = std::make_unique<tJapaneseGame>(); break;
    case kMJAmerican: game = std::make_unique<tAmericanGame>(); break;
    default: game = std::make_unique<tWesternGame>(); break;
  }
  game->fStage = &stage;
  game->mCreatePlayersAndWall({tPlayer::kHuman, 2, 2, 2});
  gRandomSeed = 1;
  game->fWall->mReset();
  game->fDiscardCount = 20;
  for (int32_t i = 0; i < 4; ++i) {
    tPlayer& player = *game->fPlayers[static_cast<size_t>(i)];
    player.fFirstTurn = 0;
    tMJHandBuild build;
    build.fDiscarder = deal.fDiscarder >= 0 ? game->fPlayers[static_cast<size_t>(deal.fDiscarder)] : nullptr;
    gBuildHand(*game, player, deal.fHands[i], build);
  }
  if (deal.fRuleSet == kMJJapanese) game->fPlayers[1]->fJapaneseDiscards = 1;
  if (deal.fRuleSet == kMJAmerican) game->fPlayers[1]->fHand->fCandidate.fHand.fValue = 25;
  game->fHandResult = deal.fWinner;
  return game;
}

void gScoreHand(benchmark::State& state) {
  const tBenchDeal& deal = kDeals[state.range(0)];
  gDebugQuiet = 1;
  tMJShippedTextStage stage;
  std::unique_ptr<tGame> game = gBenchGame(deal, stage);
  int32_t income = 0;
  for (auto _ : state) {
    tScore score(*game);
    score.mSettle();
    income = score.mGetWinnerIncome();
    benchmark::DoNotOptimize(income);
  }
  state.SetLabel(std::string(deal.fName) + ", the winner gets " + std::to_string(income));
}

// The arrangement of every player's concealed tiles at the end of a Western hand (the search of
// kongs and pungs) and of a Chinese one (three greedy passes), on fresh copies of the hands.
void gArrangeLosers(benchmark::State& state) {
  const tBenchDeal& deal = kDeals[state.range(0)];
  gDebugQuiet = 1;
  tMJShippedTextStage stage;
  std::unique_ptr<tGame> game = gBenchGame(deal, stage);
  std::vector<tHand> dealt;
  for (const tPlayer* player : game->fPlayers) dealt.push_back(*player->fHand);
  for (auto _ : state) {
    for (size_t i = 0; i < 4; ++i) {
      tPlayer& player = *game->fPlayers[i];
      *player.fHand = dealt[i];
      game->mStepSettlement(&player);
    }
    benchmark::DoNotOptimize(game->fPlayers[0]->fHand->fSets.size());
  }
  state.SetLabel(deal.fName);
}

}  // namespace

BENCHMARK(gScoreHand)->DenseRange(0, std::size(kDeals) - 1);
BENCHMARK(gArrangeLosers)->DenseRange(0, 1);
