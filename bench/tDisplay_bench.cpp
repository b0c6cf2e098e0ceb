// Drawing frames: a full 960 by 720 stage of run-length sprites, and a few dirty rectangles.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/shell/tMainStage.h"
#include "engine/gfx/twBlt.h"
#include "testsupport/tImageFixtures.h"
#include "platform/tDisplayBackend.h"
#include "platform/headless/tHeadlessDisplay.h"

namespace {

// Builds a stage covered by a grid of overlapping disc sprites and times redrawing it, once with
// the whole area invalidated and once with a few sprites moved. Each benchmark constructs its own
// stage, whose constructor draws a first full frame before timing starts. The timed loops then
// change something, call mRedraw(false) and read the headless display's frame.
struct tBenchStage {
  static constexpr int32_t kWidth = 960;
  static constexpr int32_t kHeight = 720;

  tBenchStage() {
    tPartRegistry::mGet().mResetForTests();
    fBlt = std::make_unique<twBlt>();
    gPartsCheckAvailable();
    gPartsInit();
    fBlt->mCreate(0, 0, kWidth, kHeight);
    fStage = std::make_unique<tMainStage>();
    fStage->mSetup();
    fStage->mInitBackground();
    fImage = gMakeImage8(gDiscPixels(64, 64, 20), 64, 64, kImageRLE, 32, 32);
    // Overlapping rows of discs that cover the whole stage.
    for (int32_t y = 0; y <= kHeight; y += 48)
      for (int32_t x = 0; x <= kWidth; x += 48) {
        // Steps of 48 from 0 through 960 and 0 through 720 give 21 columns by 16 rows, 336
        // sprites; fSprites owns them, while the stage is handed raw pointers.
        auto sprite = std::make_unique<tObjBase>();
        sprite->mMoveTo(x, y);
        sprite->mSetSprite(gAsImage(fImage), false);
        fStage->mAddChild(sprite.get());
        fSprites.push_back(std::move(sprite));
      }
    fStage->mRedraw(true);
  }
  // Teardown reverses the setup: sprites leave the stage before it goes, and the parts shut down
  // while fBlt still exists.
  ~tBenchStage() {
    for (auto& sprite : fSprites) fStage->mRemoveChild(sprite.get(), false);
    fStage.reset();
    gPartsShutdown();
    fBlt.reset();
    tPartRegistry::mGet().mResetForTests();
  }

  std::unique_ptr<twBlt> fBlt;
  std::unique_ptr<tMainStage> fStage;
  std::vector<uint8_t> fImage;
  std::vector<std::unique_ptr<tObjBase>> fSprites;
};

void BM_FullFrameOfSprites(benchmark::State& state) {
  tBenchStage bench;
  for (auto _ : state) {
    // No sprite moves here, so the full area is marked again for every frame.
    bench.fStage->mInvalidateRect(tRect(0, 0, tBenchStage::kWidth, tBenchStage::kHeight));
    bench.fStage->mRedraw(false);
    benchmark::DoNotOptimize(gHeadlessDisplay().mFrame().data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(bench.fSprites.size()));
}
BENCHMARK(BM_FullFrameOfSprites);

void BM_FewDirtyRectangles(benchmark::State& state) {
  tBenchStage bench;
  int32_t step = 1;
  for (auto _ : state) {
    // Four sprites move: eight dirty rectangles, merged where they overlap.
    for (size_t i : {size_t(3), size_t(60), size_t(150), size_t(250)}) bench.fSprites[i]->mMoveBy(step, 0);
    // Alternating +1 and -1 keeps the sprites within a pixel of their start, however many
    // iterations run.
    step = -step;
    bench.fStage->mRedraw(false);
    benchmark::DoNotOptimize(gHeadlessDisplay().mFrame().data());
  }
}
BENCHMARK(BM_FewDirtyRectangles);

}  // namespace
