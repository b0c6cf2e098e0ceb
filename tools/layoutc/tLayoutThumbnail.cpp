#include "tLayoutThumbnail.h"

#include <algorithm>
#include <array>

#include "game/board/tTileLayout.h"

namespace {

using tRgb = std::array<uint8_t, 3>;

constexpr tRgb kFelt = {28, 78, 52};
constexpr tRgb kBoxPanel = {18, 40, 30};
constexpr tRgb kOutline = {52, 40, 28};
constexpr tRgb kSide = {150, 118, 72};
// The face of layer 0 and of the highest layers; between them the face grows lighter.
constexpr tRgb kLowFace = {196, 184, 150};
constexpr tRgb kHighFace = {255, 250, 236};
constexpr int32_t kLayersToLightest = 6;

struct tCanvas {
  tThumbnail& fPicture;
  void mFill(int32_t x0, int32_t y0, int32_t w, int32_t h, const tRgb& c) {
    for (int32_t y = std::max(0, y0); y < std::min(fPicture.fHeight, y0 + h); ++y)
      for (int32_t x = std::max(0, x0); x < std::min(fPicture.fWidth, x0 + w); ++x)
        std::copy(c.begin(), c.end(), fPicture.fRgb.begin() + 3 * (y * fPicture.fWidth + x));
  }
};

tRgb gFaceOf(int32_t z) {
  const int32_t t = std::min(z, kLayersToLightest);
  tRgb c;
  for (size_t i = 0; i < 3; ++i)
    c[i] = static_cast<uint8_t>(kLowFace[i] + (kHighFace[i] - kLowFace[i]) * t / kLayersToLightest);
  return c;
}

}  // namespace

tThumbnail gRenderThumbnail(const tTileLayout& layout, int32_t scale) {
  const int32_t lift = std::max(1, scale / 2);  // a layer's lift, in pixels
  const int32_t margin = 2 * scale;
  tThumbnail picture;
  picture.fWidth = (tTileLayout::kGridWidth + 1) * scale + 2 * margin;
  picture.fHeight = (tTileLayout::kGridHeight + 1) * scale + 2 * margin;
  picture.fRgb.resize(static_cast<size_t>(picture.fWidth * picture.fHeight * 3));
  tCanvas canvas{picture};
  canvas.mFill(0, 0, picture.fWidth, picture.fHeight, kFelt);
  for (int32_t i = 0; i < layout.mNumBoxes(); ++i) {
    const tInfoBoxRecord& box = layout.mBoxAt(i);
    canvas.mFill(margin + box.x * scale, margin + box.y * scale, 4 * scale, 3 * scale, kBoxPanel);
  }
  std::vector<const tTilePos*> order;
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) order.push_back(layout.mPositionAt(i));
  // Back to front: low layers first, then from the top left, so nearer tiles cover farther ones.
  std::stable_sort(order.begin(), order.end(), [](const tTilePos* a, const tTilePos* b) {
    if (a->z != b->z) return a->z < b->z;
    return a->x + a->y < b->x + b->y;
  });
  const int32_t tile = 2 * scale;
  const int32_t depth = std::max(1, scale / 2);
  for (const tTilePos* p : order) {
    const int32_t x = margin + p->x * scale - p->z * lift;
    const int32_t y = margin + p->y * scale - p->z * lift;
    canvas.mFill(x, y, tile + depth, tile + depth, kOutline);
    canvas.mFill(x + 1, y + 1, tile + depth - 2, tile + depth - 2, kSide);
    canvas.mFill(x, y, tile, tile, kOutline);
    canvas.mFill(x + 1, y + 1, tile - 2, tile - 2, gFaceOf(p->z));
  }
  return picture;
}
