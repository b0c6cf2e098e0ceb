/*
 * Paints a layout into a grid of palette entries and turns that picture into BMP or RGB bytes.
 * gRenderThumbnail lays the felt, then the boxes, then the tiles from low layers to high, and
 * relies on later fills covering earlier ones. Boxes and tiles go through tCanvas::mFill, which
 * clips to the picture. Both converters take the finished entries and apply gGameFixedPalette.
 */
#include "tLayoutThumbnail.h"

#include <algorithm>
#include <array>

#include "engine/castformat/tGamePalette.h"
#include "game/board/tTileLayout.h"
#include "engine/core/tBmpWriter.h"

namespace {

// Fixed game colours: dark green felt, near-black box panels, the tile bodies' browns, and the
// faces from sand (layer 0) through cream to white (layer 3 and up).
constexpr uint8_t kFelt = 45;
constexpr uint8_t kBoxPanel = 11;
constexpr uint8_t kOutline = 14;
constexpr uint8_t kSide = 13;
constexpr std::array<uint8_t, 4> kFaces = {19, 16, 12, 10};

struct tCanvas {
  tThumbnail& fPicture;
  void mFill(int32_t x0, int32_t y0, int32_t w, int32_t h, uint8_t entry) {
    for (int32_t y = std::max(0, y0); y < std::min(fPicture.fHeight, y0 + h); ++y)
      for (int32_t x = std::max(0, x0); x < std::min(fPicture.fWidth, x0 + w); ++x)
        fPicture.fEntries[static_cast<size_t>(y * fPicture.fWidth + x)] = entry;
  }
};

}  // namespace

tThumbnail gRenderThumbnail(const tTileLayout& layout, int32_t scale) {
  const int32_t lift = std::max(1, scale / 2);  // a layer's lift, in pixels
  // At scale 5 the lift is 2 and the margin 10, so a tile at x 0 stays whole up to layer 5; above
  // that mFill clips it.
  const int32_t margin = 2 * scale;
  tThumbnail picture;
  picture.fWidth = (tTileLayout::kGridWidth + 1) * scale + 2 * margin;
  picture.fHeight = (tTileLayout::kGridHeight + 1) * scale + 2 * margin;
  picture.fEntries.assign(static_cast<size_t>(picture.fWidth * picture.fHeight), kFelt);
  tCanvas canvas{picture};
  for (int32_t i = 0; i < layout.mNumBoxes(); ++i) {
    const tInfoBoxRecord& box = layout.mBoxAt(i);
    canvas.mFill(margin + box.x * scale, margin + box.y * scale, 4 * scale, 3 * scale, kBoxPanel);
  }
  std::vector<const tTilePos*> order;
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) order.push_back(layout.mPositionAt(i));
  // Back to front: low layers first, then from the top left, so nearer tiles cover farther ones.
  std::stable_sort(order.begin(), order.end(), [](const tTilePos* a, const tTilePos* b) {
    if (a->z != b->z) return a->z < b->z;
    // Tiles with the same sum keep the layout's order, as the sort is stable.
    return a->x + a->y < b->x + b->y;
  });
  const int32_t tile = 2 * scale;
  const int32_t depth = std::max(1, scale / 2);
  for (const tTilePos* p : order) {
    const int32_t x = margin + p->x * scale - p->z * lift;
    const int32_t y = margin + p->y * scale - p->z * lift;
    // Body first, face over it. At scale 5 the body is 12 pixels wide, its side colour fills
    // columns 1 to 10 and the face covers 0 to 9, which leaves one column of side and one of
    // outline at the right, and the same below.
    canvas.mFill(x, y, tile + depth, tile + depth, kOutline);
    canvas.mFill(x + 1, y + 1, tile + depth - 2, tile + depth - 2, kSide);
    canvas.mFill(x, y, tile, tile, kOutline);
    canvas.mFill(x + 1, y + 1, tile - 2, tile - 2, kFaces[static_cast<size_t>(std::min<int32_t>(p->z, 3))]);
  }
  return picture;
}

std::vector<uint8_t> gThumbnailBmp8(const tThumbnail& picture) {
  return gEncodeBmp8(picture.fWidth, picture.fHeight, picture.fEntries.data(), gGameFixedPalette().data());
}

std::vector<uint8_t> gThumbnailRgb(const tThumbnail& picture) {
  const tPalette palette = gGameFixedPalette();
  std::vector<uint8_t> rgb;
  rgb.reserve(picture.fEntries.size() * 3);
  for (const uint8_t entry : picture.fEntries) {
    const tPaletteEntry& c = palette[entry];
    rgb.insert(rgb.end(), {c.fRed, c.fGreen, c.fBlue});
  }
  return rgb;
}
