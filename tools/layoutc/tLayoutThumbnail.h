// tLayoutThumbnail: a small picture of a layout for the guide pages, drawn from its positions.
//
// The whole board grid is drawn at `scale` pixels a half-tile step, so every thumbnail has the same
// size and shows where the layout stands on the board: tiles back to front, each higher layer a
// little lighter and lifted up and to the left as the play screen lifts them, the info boxes as
// dark panels. It is drawn in the fixed game colours alone, so the 8-bit form (the one the cast
// builder takes) is exact and looks the same under every scene's palette.
#pragma once

#include <cstdint>
#include <vector>

class tTileLayout;

struct tThumbnail {
  int32_t fWidth = 0, fHeight = 0;
  std::vector<uint8_t> fEntries;  // game palette entries, rows top-down
};

tThumbnail gRenderThumbnail(const tTileLayout& layout, int32_t scale = 5);

// The thumbnail as an 8-bit BMP with the game's fixed palette, and as RGB (three bytes a pixel,
// for a PNG to look at).
std::vector<uint8_t> gThumbnailBmp8(const tThumbnail& picture);
std::vector<uint8_t> gThumbnailRgb(const tThumbnail& picture);
