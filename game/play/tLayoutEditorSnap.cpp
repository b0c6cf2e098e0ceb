/*
 * Turns pointer positions into cells of the layered half-tile grid and back, and picks the
 * cursor's cell. gEditorSnap works out the pointer's cell anew on each layer, since layers are
 * shifted against each other, and lets canPlace decide. The cursor is written only when a place is
 * found.
 */
#include "game/play/tLayoutEditorSnap.h"

tEditorCell gEditorGridPoint(int32_t x, int32_t y, int32_t layer, const tEditorMetrics& m) {
  // With a half width of 20, an origin of 100 and layer 0, x = 150 gives left 130, then (30 + 10)
  // / 20 = cell 2, whose centre is at 160.
  const int32_t left = int32_t(float(x) - m.fHalfWidth);
  const int32_t top = int32_t(float(y) - m.fHalfHeight);
  const int32_t gx = int32_t(
      float(int32_t(float(left - m.fStepX * m.fQuarter * layer - m.fOriginX) + m.fHalfWidth * 0.5f)) / m.fHalfWidth);
  const int32_t gy = int32_t(
      float(int32_t(float(top - m.fStepY * m.fQuarter * layer - m.fOriginY) + m.fHalfHeight * 0.5f)) / m.fHalfHeight);
  return {gx, gy, layer};
}

void gEditorCellCentre(const tEditorCell& cell, const tEditorMetrics& m, int32_t& x, int32_t& y) {
  x = int32_t(float(m.fOriginX + m.fStepX * m.fQuarter * cell.fLayer) + float(cell.fX + 1) * m.fHalfWidth);
  y = int32_t(float(m.fOriginY + m.fStepY * m.fQuarter * cell.fLayer) + float(cell.fY + 1) * m.fHalfHeight);
}

namespace {

// The neighbours on the side the pointer went: [0, 0] when still on the cursor's cell, else one
// cell towards the pointer.
void gRange(int32_t grid, int32_t current, int32_t& from, int32_t& to) {
  from = grid < current ? -1 : 0;
  to = grid > current ? 1 : 0;
}

}  // namespace

bool gEditorSnap(int32_t x, int32_t y, const tEditorMetrics& m, tEditorCell& cursor,
                 const std::function<bool(int32_t, int32_t, int32_t)>& canPlace, int32_t layers) {
  const tEditorCell here = gEditorGridPoint(x, y, cursor.fLayer < 0 ? 0 : cursor.fLayer, m);
  int32_t x0, x1, y0, y1;
  gRange(here.fX, cursor.fX, x0, x1);
  gRange(here.fY, cursor.fY, y0, y1);
  // A pointer still on the cursor's cell, seen on the cursor's own layer, changes nothing.
  for (int32_t l = 0; l < kEditorLayers; ++l)
    if (gEditorGridPoint(x, y, l, m) == cursor) return false;
  for (int32_t l = 0; l < layers; ++l) {
    const tEditorCell cell = gEditorGridPoint(x, y, l, m);
    if (canPlace(cell.fX, cell.fY, l)) {
      cursor = cell;
      return true;
    }
  }
  for (int32_t dx = x0; dx <= x1; ++dx)
    for (int32_t dy = y0; dy <= y1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      // Neighbours are tried on all layers, even when `layers` limited the search above.
      for (int32_t l = 0; l < kEditorLayers; ++l) {
        const tEditorCell cell = gEditorGridPoint(x, y, l, m);
        if (canPlace(cell.fX + dx, cell.fY + dy, l)) {
          cursor = {cell.fX + dx, cell.fY + dy, l};
          return true;
        }
      }
    }
  return false;
}
