// tLayoutThumbnail: a small picture of a layout for the guide pages, drawn from its positions.
//
// The whole board grid is drawn at `scale` pixels a half-tile step, so every thumbnail has the same
// size and shows where the layout stands on the board: tiles back to front, each higher layer a
// little lighter and lifted up and to the left as the play screen lifts them, the info boxes as
// dark panels. RGB, three bytes a pixel, rows top-down.
#pragma once

#include <cstdint>
#include <vector>

class tTileLayout;

struct tThumbnail {
  int32_t fWidth = 0, fHeight = 0;
  std::vector<uint8_t> fRgb;
};

tThumbnail gRenderThumbnail(const tTileLayout& layout, int32_t scale = 5);
