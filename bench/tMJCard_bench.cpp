// The American card engine over the shipped card "2000": the evaluation of the card at the start
// of a hand (every hand expanded into its hands in play), and the matcher for a computer
// player's decision at the depths the skills use, over a fixed set of dealt hands.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "mahjong/card/tMJCardDB.h"
#include "mahjong/engine/tMJTileKinds.h"

namespace {

std::vector<uint8_t> gRead(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

tMJCardDB& gCard() {
  static tMJCardDB db;
  static const bool loaded = db.mLoad(gRead(J8_MELD_FILE), gRead(J8_CARD_FILE));
  (void)loaded;
  return db;
}

// Fourteen tiles dealt by the game's generator from the whole set, and what the holder has not seen.
struct tDeal {
  tMJTileCounts fTiles, fUnseen;
};

std::vector<tDeal> gDeals() {
  std::vector<tDeal> deals;
  uint32_t seed = 2000;
  for (int32_t d = 0; d < 32; ++d) {
    std::vector<int32_t> wall;
    for (int32_t k = 0; k <= kMJRed; ++k) wall.insert(wall.end(), 4, k);
    wall.insert(wall.end(), 8, kMJAnyBonus);
    wall.insert(wall.end(), 8, kMJJoker);
    tDeal deal;
    deal.fTiles.mCompact();
    deal.fUnseen.mCompact();
    for (int32_t i = 0; i < 14; ++i) {
      seed = seed * 1103515245 + 12345;
      const size_t at = ((seed >> 16) & 0x7fff) % wall.size();
      deal.fTiles.mAdd(wall[at], 1);
      wall.erase(wall.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (int32_t k : wall) deal.fUnseen.mAdd(k, 1);
    deals.push_back(deal);
  }
  return deals;
}

void BM_EvaluateCard(benchmark::State& state) {
  tMJCardDB& db = gCard();
  for (auto _ : state) benchmark::DoNotOptimize(db.mEvaluateCard(0));
  state.counters["hands in play"] = static_cast<double>(db.mGetMatchResult(db.mCardResult())->fHands.size());
  state.counters["arrangements"] = static_cast<double>(db.mTileCountsCount());
}
BENCHMARK(BM_EvaluateCard)->Unit(benchmark::kMillisecond);

// One decision: a player's copy of the card result matched against a deal (a new set of tiles).
void BM_MatchCard(benchmark::State& state) {
  tMJCardDB& db = gCard();
  db.mEvaluateCard(0);
  const uint32_t result = db.mCopyResult(db.mCardResult());
  const std::vector<tDeal> deals = gDeals();
  size_t i = 0;
  for (auto _ : state) {
    const tDeal& deal = deals[i++ % deals.size()];
    db.mReleaseResultCandidates(result);
    benchmark::DoNotOptimize(
        db.mMatchCard(result, 3, deal.fTiles, deal.fUnseen, static_cast<uint32_t>(state.range(0)), 2));
  }
  db.mReleaseMatchResult(result, true);
}
BENCHMARK(BM_MatchCard)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
