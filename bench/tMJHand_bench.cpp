// The mah-jongg hand's searches over a fixed set of fourteen-tile hands: the win search (every
// complete arrangement, validated by its rule set, as the claim checks run it once per player;
// and its search alone, neither building nor testing the arrangements), beside a plain reference of the benchmark's own
// (every arrangement of the 34 tile counts and the jokers, recursively), and the meld search (chows, pungs, kongs and
// pairs of every tile of the hand).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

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

// The game of the benchmark's hand, dealt to player 0, with the debug lines kept quiet.
struct tBenchTable {
  explicit tBenchTable(const benchmark::State& state)
      : fQuiet(mQuiet()), fHand(kHands[state.range(0)]), fGame(gBenchGame(fHand, fStage)) {}
  static bool mQuiet() {
    gDebugQuiet = 1;
    return true;
  }
  bool fQuiet;
  const tBenchHand& fHand;
  tMJShippedTextStage fStage;
  std::unique_ptr<tGame> fGame;
};

void gWinSearch(benchmark::State& state) {
  tBenchTable table(state);
  const tBenchHand& hand = table.fHand;
  std::unique_ptr<tGame>& game = table.fGame;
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

// The win search's own work, like for like with the reference: every complete arrangement it
// reaches, neither built into a hand nor tested by the rule set.
void gWinSearchAlone(benchmark::State& state) {
  tBenchTable table(state);
  const tBenchHand& hand = table.fHand;
  tHand& held = *table.fGame->fPlayers[0]->fHand;
  size_t reached = 0;
  for (auto _ : state) {
    reached = held.mCountArrangements();
    benchmark::DoNotOptimize(reached);
  }
  state.SetLabel(std::string(hand.fName) + ", " + std::to_string(reached) + " reached");
}

// The reference: the hand as 34 counts and a joker count; every way of taking a pung, a chow or
// the one pair at the lowest kind left (a joker standing in any place of a pung or a chow) until
// five melds are made, each arrangement written out as its five melds of kinds.
class tReferenceSearch {
 public:
  using tMeld = std::array<int8_t, 3>;
  using tArrangement = std::array<tMeld, 5>;

  explicit tReferenceSearch(const tHand& hand) {
    for (const tMJLogicTile* tile : hand.fConcealed) {
      if (tile->fKind == kMJJoker)
        ++fJokers;
      else if (tile->fKind < 34)
        ++fCounts[static_cast<size_t>(tile->fKind)];
    }
    fMelds = static_cast<int32_t>(hand.fSets.size());
    fFound.reserve(64);
  }
  size_t mRun() {
    fFound.clear();
    mSearch(fMelds, false);
    return fFound.size();
  }

 private:
  static constexpr int8_t kJoker = 43;

  // Takes one tile of the kind, or a joker for it; the kind written, or -1.
  int8_t mTake(int32_t kind, bool joker) {
    if (joker) {
      if (fJokers == 0) return -1;
      --fJokers;
      return kJoker;
    }
    if (kind >= 34 || fCounts[static_cast<size_t>(kind)] == 0) return -1;
    --fCounts[static_cast<size_t>(kind)];
    return static_cast<int8_t>(kind);
  }
  void mGive(int8_t taken) {
    if (taken == kJoker)
      ++fJokers;
    else if (taken >= 0)
      ++fCounts[static_cast<size_t>(taken)];
  }
  // The meld of the three places (each a kind, with a joker allowed there or not) at level melds.
  void mTry(int32_t melds, bool pair, const int32_t (&kinds)[3], int32_t jokerMask, int32_t size) {
    tMeld meld{-1, -1, -1};
    bool ok = true;
    for (int32_t i = 0; i < size && ok; ++i) {
      meld[static_cast<size_t>(i)] = mTake(kinds[i], (jokerMask >> i & 1) != 0);
      ok = meld[static_cast<size_t>(i)] >= 0;
    }
    if (ok) {
      fCurrent[static_cast<size_t>(melds)] = meld;
      mSearch(melds + 1, pair || size == 2);
    }
    for (const int8_t taken : meld) mGive(taken);
  }
  void mSearch(int32_t melds, bool pair) {
    if (melds == 5) {
      fFound.push_back(fCurrent);
      return;
    }
    int32_t k = 0;
    while (k < 34 && fCounts[static_cast<size_t>(k)] == 0) ++k;
    if (k == 34) return;
    const int32_t masks = fJokers > 0 ? 4 : 1;
    for (int32_t mask = 0; mask < masks; ++mask) {
      const int32_t pung[3] = {k, k, k};
      mTry(melds, pair, pung, mask << 1, 3);
    }
    if (k < 27 && k % 9 <= 6) {
      for (int32_t mask = 0; mask < masks; ++mask) {
        const int32_t chow[3] = {k, k + 1, k + 2};
        mTry(melds, pair, chow, mask << 1, 3);
      }
    }
    if (!pair) {
      const int32_t two[3] = {k, k, k};
      mTry(melds, pair, two, 0, 2);
    }
  }

  std::array<int32_t, 34> fCounts{};
  int32_t fJokers = 0;
  int32_t fMelds = 0;
  tArrangement fCurrent{};
  std::vector<tArrangement> fFound;
};

void gReferenceSearch(benchmark::State& state) {
  tBenchTable table(state);
  const tBenchHand& hand = table.fHand;
  std::unique_ptr<tGame>& game = table.fGame;
  size_t found = 0;
  for (auto _ : state) {
    tReferenceSearch search(*game->fPlayers[0]->fHand);
    found = search.mRun();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(std::string(hand.fName) + ", " + std::to_string(found) + " found");
}

// The search alone, the whole call and the reference on one hand, taken in turns in short
// batches, so that a change of the machine's speed during the run (a shared machine's often
// does) falls on all three alike: the ratios are the figures to read.
void gSearchAgainstReference(benchmark::State& state) {
  using tClock = std::chrono::steady_clock;
  constexpr int32_t kBatch = 32;
  tBenchTable table(state);
  tPlayer& player = *table.fGame->fPlayers[0];
  tHand& held = *player.fHand;
  std::array<tClock::duration, 3> spent{};
  const auto batch = [&spent](size_t at, auto&& run) {
    const tClock::time_point start = tClock::now();
    for (int32_t i = 0; i < kBatch; ++i) run();
    spent[at] += tClock::now() - start;
  };
  for (auto _ : state) {
    batch(0, [&held] { benchmark::DoNotOptimize(held.mCountArrangements()); });
    if (state.range(1) != 0)
      batch(1, [&player] {
        player.mDeleteWinningArrangements();
        benchmark::DoNotOptimize(player.fHand->mFindWinningArrangements(player.fWinningArrangements));
      });
    batch(2, [&held] {
      tReferenceSearch search(held);
      benchmark::DoNotOptimize(search.mRun());
    });
  }
  const auto each = [&state](tClock::duration spentOn) {
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    return std::chrono::duration<double, std::nano>(spentOn).count() / std::max(calls, 1.0);
  };
  state.counters["alone_ns"] = each(spent[0]);
  state.counters["whole_ns"] = each(spent[1]);
  state.counters["reference_ns"] = each(spent[2]);
  state.counters["alone_x"] = each(spent[0]) / each(spent[2]);
  state.counters["whole_x"] = each(spent[1]) / each(spent[2]);
  state.SetLabel(table.fHand.fName);
}

void gMeldSearch(benchmark::State& state) {
  tBenchTable table(state);
  const tBenchHand& hand = table.fHand;
  std::unique_ptr<tGame>& game = table.fGame;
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

// The parts of a winning hand's time outside the search: the owned copy of the hand that each
// arrangement is, and the rule set's test of the first arrangement found.
void gArrangementCopy(benchmark::State& state) {
  tBenchTable table(state);
  const tBenchHand& hand = table.fHand;
  std::unique_ptr<tGame>& game = table.fGame;
  const tHand& held = *game->fPlayers[0]->fHand;
  for (auto _ : state) {
    auto* copy = new tHand(held);
    benchmark::DoNotOptimize(copy);
    delete copy;
  }
  state.SetLabel(hand.fName);
}

void gArrangementTest(benchmark::State& state) {
  tBenchTable table(state);
  const tBenchHand& hand = table.fHand;
  std::unique_ptr<tGame>& game = table.fGame;
  tPlayer& player = *game->fPlayers[0];
  player.fHand->mFindWinningArrangements(player.fWinningArrangements);
  if (player.fWinningArrangements.empty()) {
    state.SkipWithError("the hand does not win");
    return;
  }
  tHand& arrangement = *player.fWinningArrangements.front();
  bool passes = false;
  for (auto _ : state) {
    passes = player.fHand->mPassesWinTest(arrangement);
    benchmark::DoNotOptimize(passes);
  }
  state.SetLabel(hand.fName);
}

}  // namespace

BENCHMARK(gWinSearch)->DenseRange(0, std::size(kHands) - 1);
BENCHMARK(gWinSearchAlone)->DenseRange(0, std::size(kHands) - 1);
BENCHMARK(gReferenceSearch)->DenseRange(0, std::size(kHands) - 1);
BENCHMARK(gSearchAgainstReference)->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kHands) - 1, 1), {0, 1}});
BENCHMARK(gMeldSearch)->DenseRange(0, std::size(kHands) - 1);
BENCHMARK(gArrangementCopy)->Arg(0)->Arg(3);
BENCHMARK(gArrangementTest)->Arg(0)->Arg(1)->Arg(3)->Arg(4);
