// The property every fuzz target that hands out engine images asserts: the image passes the
// structural check, and drawing it through a surface at any placement (inside, across each edge,
// far outside; into top-down and bottom-up rows) writes only inside the surface and inside the
// image's own rectangle, and hit-testing it never reads outside it. An 8-bit run-length image
// unpacked into spans (tSpanImage.h) draws exactly the same pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tSpanImage.h"
#include "engine/gfx/tSurface.h"
#include "fuzz/tFuzzSupport.h"

inline void gFuzzDrawImage(const uint8_t* block, size_t size) {
  J8_FUZZ_CHECK(gCheckImage(block, size, nullptr));
  // The image in a block of exactly its size, so reading past it is caught.
  const std::vector<uint8_t> copy(block, block + size);
  const auto* image = reinterpret_cast<const tImageHeader*>(copy.data());
  constexpr int32_t kWidth = 48, kHeight = 40, kRowBytes = 64, kGuardRows = 4;
  constexpr uint8_t kBlank = 0xA5;
  const int32_t w = image->fWidth, h = image->fHeight;
  const tSpanImage spans(image);
  const int32_t places[][2] = {{0, 0},           {5, 3},
                               {-w / 2, -h / 2}, {kWidth - w / 2, kHeight - h / 2},
                               {kWidth - 1, 0},  {-w + 1, kHeight - 1},
                               {-40000, 0},      {0, 40000}};
  for (bool bottomUp : {false, true}) {
    for (const auto& place : places) {
      std::vector<uint8_t> block8(size_t(kRowBytes) * (kHeight + 2 * kGuardRows), kBlank);
      uint8_t* pixels = block8.data() + size_t(kRowBytes) * kGuardRows;
      tSurface surface(pixels, 0, 0, kWidth, kHeight, kRowBytes, false, bottomUp);
      const int32_t left = place[0], top = place[1];
      surface.mDrawImage(image, left + image->fHotX, top + image->fHotY, nullptr);
      if (!spans.mIsEmpty()) {
        std::vector<uint8_t> spanBlock(block8.size(), kBlank);
        tSurface spanSurface(spanBlock.data() + size_t(kRowBytes) * kGuardRows, 0, 0, kWidth, kHeight, kRowBytes, false,
                             bottomUp);
        spanSurface.mDrawSpanImage(spans, left + image->fHotX, top + image->fHotY, nullptr);
        J8_FUZZ_CHECK(spanBlock == block8);
      }
      for (int32_t row = -kGuardRows; row < kHeight + kGuardRows; ++row) {
        const int32_t y = bottomUp ? kHeight - 1 - row : row;  // the surface row stored at `row`
        for (int32_t x = 0; x < kRowBytes; ++x) {
          const bool inside =
              row >= 0 && row < kHeight && x < kWidth && x >= left && x < left + w && y >= top && y < top + h;
          if (!inside) J8_FUZZ_CHECK(pixels[intptr_t(row) * kRowBytes + x] == kBlank);
        }
      }
    }
  }
  for (int32_t y = -1; y <= h; y += (h > 16 ? h / 8 : 1)) {
    for (int32_t x = -1; x <= w; x += (w > 16 ? w / 8 : 1)) {
      const bool hit = gSpriteHitTest(image, x - image->fHotX, y - image->fHotY);
      if (x < 0 || y < 0 || x >= w || y >= h) J8_FUZZ_CHECK(!hit);
    }
  }
}
