// The guaranteed-winnable deal and the shuffle on the default 144-position layout.
#include <benchmark/benchmark.h>

#include "engine/foundation/tRandom.h"
#include "game/board/tBoardPlayScreen.h"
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

struct tBenchBoard {
  tBenchBoard() : fScreen(&fBoard) {
    gCurrentPlayManager = &fScreen;
    gBuildDefaultLayout(fBoard.mGetLayout());
    fBoard.mGetLayout().mRenumberPositions();
    fBoard.mGetLayout().mLinkNeighbours();
  }
  ~tBenchBoard() { gCurrentPlayManager = nullptr; }
  tPairlockBase fBoard;
  tWinnableScreen fScreen;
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

// A shuffle of the full board after the deal, and one with twenty pairs taken off.
void BM_Shuffle(benchmark::State& state) {
  tBenchBoard bench;
  const auto removed = static_cast<int32_t>(state.range(0));
  uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    gRandomSeed = seed++;
    bench.fBoard.mNewGame();
    for (int32_t k = 0; k < removed; ++k) {
      bench.fBoard.mRemoveNextBuildPair();
      bench.fBoard.mFinishRemovals();
    }
    bench.fBoard.mClearUndoList();
    state.ResumeTiming();
    bench.fBoard.mShuffle();
    benchmark::DoNotOptimize(bench.fBoard.mBuildList().data());
  }
}
BENCHMARK(BM_Shuffle)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
