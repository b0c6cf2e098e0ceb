// Loading the project's cast (the "main.jdx" the build writes into the data tree), and taking
// and releasing every sprite in it.
#include <benchmark/benchmark.h>

#include "engine/castformat/tAsset.h"
#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/twFileSystem.h"

namespace {

// The file parts, started once, so that the cast is found through the search folders.
void gStartFiles() {
  static tFSCookiePart cookies;
  static twFileSystemPart files;
  static tFileInitPart fileInit;
  static const bool started = [] {
    gPartsCheckAvailable();
    gPartsInit();
    return true;
  }();
  (void)started;
}

void BM_LoadCast(benchmark::State& state) {
  gDebugQuiet = 1;
  gStartFiles();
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
  gStartFiles();
  tCastMgr cast;
  cast.mLoadCast("main.jdx");
  for (auto _ : state) {
    for (uint32_t id = 1; id <= cast.mGetAssetCount(); ++id) {
      if (cast.mGetAsset(id)->fType != kAssetBitmap) continue;
      benchmark::DoNotOptimize(cast.mGetSprite(id));
      cast.mReleaseSprite(id);
    }
  }
}
BENCHMARK(BM_TakeEverySprite);

}  // namespace
