// Presenting through the SDL display on SDL's dummy video driver (no X server, the software
// renderer): a whole 960 by 720 frame, and one 64 by 64 dirty rectangle. What is timed is the
// processor's share of a present: converting the 8-bit pixels through the palette, uploading
// them and handing the texture to the renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/tSdlDisplay.h"

namespace {

struct tPresentBench {
  static constexpr int32_t kWidth = 960;
  static constexpr int32_t kHeight = 720;

  tPresentBench() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    fWindow = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (fWindow == nullptr || !fDisplay.mAttach(fWindow) || !fDisplay.mSetFrameSize(kWidth, kHeight)) return;
    tPaletteEntry palette[kPaletteSize];
    for (int32_t i = 0; i < kPaletteSize; ++i)
      palette[i] = gPaletteEntry(uint8_t(i * 37), uint8_t(255 - i * 11), uint8_t(i * 3));
    fDisplay.mSetPalette(palette);
    uint32_t seed = 99;
    for (uint8_t& pixel : fPixels) {
      seed = seed * 1103515245u + 12345u;
      pixel = uint8_t(seed >> 16);
    }
    fReady = mPresent(0, 0, kWidth, kHeight);  // the first present makes everything
  }
  ~tPresentBench() {
    fDisplay.mDetach();
    if (fWindow != nullptr) SDL_DestroyWindow(fWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool mPresent(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!fDisplay.mBeginPresent()) return false;
    const bool ok = fDisplay.mPresent(fPixels.data(), kWidth, kWidth, kHeight, x, y, width, height, x, y);
    fDisplay.mEndPresent();
    return ok;
  }

  SDL_Window* fWindow = nullptr;
  tSdlDisplay fDisplay;
  std::vector<uint8_t> fPixels = std::vector<uint8_t>(size_t(kWidth) * kHeight);
  bool fReady = false;
};

void BM_PresentFullFrame(benchmark::State& state) {
  tPresentBench bench;
  if (!bench.fReady) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) bench.mPresent(0, 0, tPresentBench::kWidth, tPresentBench::kHeight);
}
BENCHMARK(BM_PresentFullFrame);

void BM_PresentOneRectangle(benchmark::State& state) {
  tPresentBench bench;
  if (!bench.fReady) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  int32_t step = 0;
  for (auto _ : state) {
    // A 64 by 64 rectangle that wanders over the frame.
    const int32_t x = (step * 67) % (tPresentBench::kWidth - 64);
    const int32_t y = (step * 41) % (tPresentBench::kHeight - 64);
    ++step;
    bench.mPresent(x, y, 64, 64);
  }
}
BENCHMARK(BM_PresentOneRectangle);

}  // namespace
