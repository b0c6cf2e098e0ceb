#include "platform/sdl/tSdlDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "platform/sdl/tPaletteConverter.h"

namespace {

void gMakePalette(tPaletteEntry out[kPaletteSize], uint8_t salt) {
  for (int32_t i = 0; i < kPaletteSize; ++i)
    out[i] = gPaletteEntry(uint8_t(i * 37 + salt), uint8_t(255 - i * 11), uint8_t(i * 3 + salt));
}

uint32_t gExpected(const tPaletteEntry& entry) {
  return 0xFF000000u | (uint32_t(entry.fRed) << 16) | (uint32_t(entry.fGreen) << 8) | entry.fBlue;
}

// Every row length up to past two pair steps, from every start, between padded rows.
TEST(tPaletteConverterTest, PairsAndTailsGiveEachPixelItsColour) {
  tPaletteEntry palette[kPaletteSize];
  gMakePalette(palette, 5);
  tPaletteConverter converter;
  EXPECT_TRUE(converter.mSetColours(palette));
  EXPECT_FALSE(converter.mSetColours(palette));  // the same colours make nothing again
  std::vector<uint8_t> source(40 * 3);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 7 + 3);
  for (int32_t start = 0; start < 3; ++start)
    for (int32_t width = 1; width <= 19; ++width) {
      std::vector<uint32_t> out(24 * 3, 0xDEADBEEF);
      converter.mConvert(source.data() + start, 40, out.data(), 24 * 4, width, 3);
      for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 24; ++x) {
          const uint32_t want = x < width ? gExpected(palette[source[size_t(y * 40 + start + x)]]) : 0xDEADBEEF;
          ASSERT_EQ(want, out[size_t(y * 24 + x)])
              << "width " << width << " start " << start << " at " << x << "," << y;
        }
    }
}

// SDL's dummy video driver has the software renderer, which draws into the window's pixels.
class tSdlDisplayTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 40;
  static constexpr int32_t kHeight = 30;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    fWindow = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(nullptr, fWindow) << SDL_GetError();
    ASSERT_TRUE(fDisplay.mAttach(fWindow)) << SDL_GetError();
    ASSERT_TRUE(fDisplay.mSetFrameSize(kWidth, kHeight));
    for (size_t i = 0; i < fPixels.size(); ++i) fPixels[i] = uint8_t(i % 251);
  }
  void TearDown() override {
    fDisplay.mDetach();
    if (fWindow != nullptr) SDL_DestroyWindow(fWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void mPresent(int32_t x, int32_t y, int32_t width, int32_t height) {
    ASSERT_TRUE(fDisplay.mBeginPresent());
    fDisplay.mPresent(fPixels.data(), kWidth, kWidth, kHeight, x, y, width, height, x, y);
    fDisplay.mEndPresent();
  }

  // What the window shows is the frame through the palette, pixel for pixel.
  void mExpectWindowShows(const tPaletteEntry palette[kPaletteSize]) {
    SDL_Surface* surface = SDL_GetWindowSurface(fWindow);
    ASSERT_NE(nullptr, surface);
    ASSERT_EQ(4, surface->format->BytesPerPixel);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        const uint32_t shown = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                  y * surface->pitch + x * 4);
        ASSERT_EQ(gExpected(palette[fPixels[size_t(y * kWidth + x)]]) & 0xFFFFFF, shown & 0xFFFFFF) << x << "," << y;
      }
  }

  SDL_Window* fWindow = nullptr;
  tSdlDisplay fDisplay;
  std::vector<uint8_t> fPixels = std::vector<uint8_t>(size_t(kWidth) * kHeight);
};

TEST_F(tSdlDisplayTest, DirtyRectanglesAloneReachTheWindowAndNewColoursRedoTheWholeFrame) {
  EXPECT_TRUE(fDisplay.mRendererKeepsPicture());
  tPaletteEntry first[kPaletteSize], second[kPaletteSize];
  gMakePalette(first, 0);
  gMakePalette(second, 90);
  fDisplay.mSetPalette(first);
  EXPECT_TRUE(fDisplay.mWholeFrameDue());
  mPresent(0, 0, kWidth, kHeight);
  EXPECT_FALSE(fDisplay.mWholeFrameDue());
  mExpectWindowShows(first);

  // Two rectangles change; pixels outside them changed too but were not presented, so the
  // window keeps their old colours there.
  const std::vector<uint8_t> before = fPixels;
  for (uint8_t& pixel : fPixels) pixel = uint8_t(pixel + 100);
  mPresent(3, 4, 10, 6);
  mPresent(20, 15, 5, 5);
  std::vector<uint8_t> shown = before;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool inFirst = x >= 3 && x < 13 && y >= 4 && y < 10;
      const bool inSecond = x >= 20 && x < 25 && y >= 15 && y < 20;
      if (inFirst || inSecond) shown[size_t(y * kWidth + x)] = fPixels[size_t(y * kWidth + x)];
    }
  const std::vector<uint8_t> current = fPixels;
  fPixels = shown;
  mExpectWindowShows(first);
  fPixels = current;

  // The same colours again change nothing; new ones show the whole frame at the next present,
  // however small the rectangle.
  fDisplay.mSetPalette(first);
  EXPECT_FALSE(fDisplay.mWholeFrameDue());
  fDisplay.mSetPalette(second);
  EXPECT_TRUE(fDisplay.mWholeFrameDue());
  mPresent(0, 0, 1, 1);
  fPixels = shown;  // the frame the display holds: what was presented
  fPixels[0] = current[0];
  mExpectWindowShows(second);
}

}  // namespace
