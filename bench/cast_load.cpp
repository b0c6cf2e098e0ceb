// Loading the project's cast (the "main.jdx" the build writes into the data tree), and taking
// and releasing every sprite in it.
#include <benchmark/benchmark.h>

#include "engine/display/tAsset.h"
#include "engine/display/tCastMgr.h"
#include "engine/foundation/tDebug.h"

namespace {

void BM_LoadCast(benchmark::State& state) {
  gDebugQuiet = 1;
  tCastMgr cast;
  for (auto _ : state) {
    cast.mLoadCast("main.jdx");
    benchmark::DoNotOptimize(cast.mGetAssetCount());
    cast.mRelease();
  }
}
BENCHMARK(BM_LoadCast);

void BM_TakeEverySprite(benchmark::State& state) {
  gDebugQuiet = 1;
  tCastMgr cast;
  cast.mLoadCast("main.jdx");
  for (auto _ : state) {
    for (uint32_t id = 1; id <= cast.mGetAssetCount(); ++id) {
      if (cast.mGetAsset(id)->fType != 1) continue;
      benchmark::DoNotOptimize(cast.mGetSprite(id));
      cast.mReleaseSprite(id);
    }
  }
}
BENCHMARK(BM_TakeEverySprite);

}  // namespace
