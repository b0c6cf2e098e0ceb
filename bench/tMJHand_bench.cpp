// The mah-jongg hand's searches over a fixed set of fourteen-tile hands: the win search (every
// complete arrangement, validated by its rule set, as the claim checks run it once per player)
// and the meld search (chows, pungs, kongs and pairs of every tile of the hand).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tRandom.h"
#include "testsupport/tMJScoringTexts.h"
#include "testsupport/tMJTestTiles.h"

namespace {

struct tBenchHand {
  const char* fName;
  int32_t fRuleSet;
  const char* fTiles;
  size_t fFound;  // arrangements the win search finds: a row that finds others times something else
};

const tBenchHand kHands[] = {
    {"Chinese, one arrangement", kMJChinese, "1k 2k 3k 4b 5b 6b 7d 8d 9d E E E N N", 1},
    {"Chinese, pungs or chows", kMJChinese, "1k 1k 1k 2k 2k 2k 3k 3k 3k 5d 6d 7d 9b 9b", 2},
    {"Chinese, no win", kMJChinese, "1k 4k 7k 2b 5b 8b 3d 6d 9d E S W N Wh", 0},
    {"Japanese, all chows", kMJJapanese, "2k 3k 4k 3b 4b 5b 6d 7d 8d 5k 6k 7k 9d 9d", 1},
    {"Japanese, nine gates", kMJJapanese, "1k 1k 1k 2k 3k 4k 5k 6k 7k 8k 9k 9k 9k 5k", 1},
    {"Western, four jokers", kMJWestern, "1k 2k J 4b 5b J 7d J 9d E E J N N", 2},
    {"Western, eight jokers", kMJWestern, "J J J J J J J J 1k 1k 2k 3k 5b 5b", 16},
};

// The game answers its texts from the shipped tables: the Japanese win search validates each
// arrangement by its han, whose values are scoring texts.
std::unique_ptr<tGame> gBenchGame(const tBenchHand& hand, tMJStageHooks& stage) {
  std::unique_ptr<tGame> game;
  switch (hand.fRuleSet) {
    case kMJChinese: game = std::make_unique<tChineseGame>(); break;
    case kMJJapanese: game = std::make_unique<tJapaneseGame>(); break;
    default: game = std::make_unique<tWesternGame>(); break;
  }
  game->fStage = &stage;
  game->mCreatePlayersAndWall({tPlayer::kHuman, 2, 2, 2});
  gRandomSeed = 1;
  game->fWall->mReset();
  gDealTiles(*game, *game->fPlayers[0], hand.fTiles);
  return game;
}

void gWinSearch(benchmark::State& state) {
  const tBenchHand& hand = kHands[state.range(0)];
  gDebugQuiet = 1;
  tMJShippedTextStage stage;
  std::unique_ptr<tGame> game = gBenchGame(hand, stage);
  tPlayer& player = *game->fPlayers[0];
  size_t found = 0;
  for (auto _ : state) {
    player.mDeleteWinningArrangements();
    player.fHand->mFindWinningArrangements(player.fWinningArrangements);
    found = player.fWinningArrangements.size();
    benchmark::DoNotOptimize(found);
  }
  if (found != hand.fFound) state.SkipWithError("the win search found another number of arrangements");
  state.SetLabel(std::string(hand.fName) + ", " + std::to_string(found) + " found");
}

void gMeldSearch(benchmark::State& state) {
  const tBenchHand& hand = kHands[state.range(0)];
  gDebugQuiet = 1;
  tMJShippedTextStage stage;
  std::unique_ptr<tGame> game = gBenchGame(hand, stage);
  const tHand& held = *game->fPlayers[0]->fHand;
  std::vector<tTileSet> found;
  found.reserve(128);
  size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (tMJLogicTile* tile : held.fConcealed) {
      for (const int32_t mode : {tHand::kFindChows, tHand::kFindPungs, tHand::kFindKongs, tHand::kFindPairs}) {
        found.clear();
        held.mFindMelds(tile, mode, found);
        total += found.size();
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetLabel(std::string(hand.fName) + ", " + std::to_string(total) + " melds");
}

}  // namespace

BENCHMARK(gWinSearch)->DenseRange(0, std::size(kHands) - 1);
BENCHMARK(gMeldSearch)->DenseRange(0, std::size(kHands) - 1);
