// tArtPalette: the 256-colour palettes of the art and the reduction of painted pictures to them.
//
// Every palette is in the game layout: entry 0 transparent black, the fixed game colours at
// their entries (the boxes draw with 0, 11, 12, 13, 19 and 40), the entries the display reserves
// (1-9, 246-254) left black, then a common block (22-38, 54-101) that is the same in every scene
// palette, so the shared sprites and backgrounds look alike under each, and the scene's own
// entries (102-245), chosen by median cut from the scene's pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/tPaletteEntry.h"
#include "tools/tileart/tArtCanvas.h"
#include "tools/toolfiles/tToolFiles.h"  // gReadPngRgb for the art's tests

class tArtPalette {
 public:
  static constexpr int kOwnFirst = 102;
  static constexpr int kOwnLast = 245;

  // The fixed game colours and the common block; the scene's own entries black and unused.
  tArtPalette();

  static bool mIsCommon(int entry) { return (entry >= 22 && entry <= 38) || (entry >= 54 && entry < kOwnFirst); }
  static bool mIsFixed(int entry) {
    return entry == 255 || (entry >= 10 && entry <= 21) || (entry >= 39 && entry <= 53);
  }

  // Leaves only the fixed game colours usable: pictures reduced then look the same under the
  // cube palette and every scene palette.
  void mKeepFixedOnly();

  // Chooses the scene's own entries from the colours of the pictures (opaque pixels only).
  void mChooseOwnColours(const std::vector<const tArtCanvas*>& pictures);

  // The picture as entries: pixels less than half covered become 0 (transparent) when
  // `transparent`, others take the nearest entry of the fixed colours, the common block and
  // (unless `commonOnly`) the scene's own; `dither` adds an ordered dither for gradients.
  std::vector<uint8_t> mReduce(const tArtCanvas& picture, bool transparent, bool commonOnly, bool dither);

  const tPalette& mColours() const { return fColours; }

 private:
  uint8_t mNearest(uint8_t r, uint8_t g, uint8_t b, bool commonOnly);

  tPalette fColours{};
  std::array<bool, 256> fUsable{};
  std::unordered_map<uint32_t, uint8_t> fCache;
};

// An 8-bit bottom-up BMP with a 256-entry colour table; replaces the file whole.
bool gWriteBmp8(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                const tPalette& palette);
// An 8-bit RGB PNG of entries through the palette, for people to look at.
bool gWritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
               const tPalette& palette);
