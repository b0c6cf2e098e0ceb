// The board's timed jobs on the default 144-position layout with "GuaranteedWinnable" on: the
// deal, the winnable shuffle of the full board and of 104 and 72 tiles left, and the hints (every
// free matching pair).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "engine/foundation/tRandom.h"
#include "game/board/tBoardPlayScreen.h"
#include "game/board/tBoardStage.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tPairlockBase.h"

namespace {

// A play screen with only "GuaranteedWinnable" on, showing the bench's board.
class tWinnableScreen : public tBoardPlayScreen {
 public:
  explicit tWinnableScreen(tTileGameManager* board) : fBoard(board) {}
  tTileGameManager* mGetBoard() override { return fBoard; }
  bool mGetOption(int32_t option) override { return option == 7; }

 private:
  tTileGameManager* fBoard;
};

// The preferences at their defaults.
class tDefaultStage : public tBoardStage {
 public:
  int32_t mGetPref(const char*, int32_t fallback) override { return fallback; }
};

struct tBenchBoard {
  tBenchBoard() : fScreen(&fBoard) {
    fBoard.mAttachScreen(&fScreen);
    fBoard.mAttachStage(&fStage);
    gBuildDefaultLayout(fBoard.mGetLayout());
    fBoard.mGetLayout().mRenumberPositions();
    fBoard.mGetLayout().mLinkNeighbours();
  }
  ~tBenchBoard() {
    fBoard.mAttachStage(nullptr);
    fBoard.mAttachScreen(nullptr);
  }
  // A fresh deal with `removed` build pairs played off.
  void mDealAndPlay(uint32_t seed, int32_t removed) {
    gRandomSeed = seed;
    fBoard.mNewGame();
    for (int32_t k = 0; k < removed; ++k) {
      fBoard.mRemoveNextBuildPair();
      fBoard.mFinishRemovals();
    }
    fBoard.mClearUndoList();
  }
  tPairlockBase fBoard;
  tWinnableScreen fScreen;
  tDefaultStage fStage;
};

void BM_WinnableDeal(benchmark::State& state) {
  tBenchBoard bench;
  uint32_t seed = 1;
  for (auto _ : state) {
    gRandomSeed = seed++;
    bench.fBoard.mNewGame();
    benchmark::DoNotOptimize(bench.fBoard.mBuildList().data());
  }
}
BENCHMARK(BM_WinnableDeal)->Unit(benchmark::kMicrosecond);

// The deal's build order of every position, which it works out for each pair it places.
void BM_DealOrder(benchmark::State& state) {
  tBenchBoard bench;
  tTileLayout& layout = bench.fBoard.mGetLayout();
  const int32_t n = layout.mNumPositions();
  std::array<uint8_t, tTileLayout::kReservedPositions> order{};
  gRandomSeed = 1;
  for (auto _ : state) {
    layout.mBuildOrder(order.data(), n, true);
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_DealOrder)->Unit(benchmark::kMicrosecond);

// The shuffle with 0, 20 and 36 pairs taken off: 144, 104 and 72 tiles. Each shuffle comes after a
// fresh deal and play, which the clock leaves out (timed by hand: pausing the benchmark's own clock
// costs more than a small shuffle).
void BM_Shuffle(benchmark::State& state) {
  tBenchBoard bench;
  const auto removed = static_cast<int32_t>(state.range(0));
  uint32_t seed = 1;
  for (auto _ : state) {
    bench.mDealAndPlay(seed++, removed);
    const auto start = std::chrono::steady_clock::now();
    bench.fBoard.mShuffle();
    benchmark::DoNotOptimize(bench.fBoard.mBuildList().data());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_Shuffle)->Arg(0)->Arg(20)->Arg(36)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The hints of a fresh deal: the move list rebuilt from the board.
void BM_Hints(benchmark::State& state) {
  tBenchBoard bench;
  bench.mDealAndPlay(1, 0);
  for (auto _ : state) benchmark::DoNotOptimize(bench.fBoard.mUpdateMoveList());
}
BENCHMARK(BM_Hints)->Unit(benchmark::kMicrosecond);

}  // namespace
