// The layout editor's snapping: where the cursor tile goes for a pointer position. A point of the
// stage is turned into the half-tile grid point of each layer (the tile centred on the pointer,
// rounding to the nearest cell), and the first layer, from the bottom, where a tile may stand
// becomes the cursor; failing that the neighbour cells on the side the pointer moved to are tried.
// The board's metrics and the placing rule are given, so the rule is tested without a screen.
#pragma once

#include <cstdint>
#include <functional>

struct tEditorMetrics {
  float fHalfWidth = 0, fHalfHeight = 0;
  int32_t fQuarter = 0, fOriginX = 0, fOriginY = 0, fStepX = 0, fStepY = 0;
};

struct tEditorCell {
  int32_t fX = -1, fY = -1, fLayer = -1;
  bool operator==(const tEditorCell&) const = default;
};

constexpr int32_t kEditorLayers = 7;

// The grid point of layer `layer` under stage point (x, y).
tEditorCell gEditorGridPoint(int32_t x, int32_t y, int32_t layer, const tEditorMetrics& m);
// The stage point at the centre of the tile at `cell`, where the pointer is put.
void gEditorCellCentre(const tEditorCell& cell, const tEditorMetrics& m, int32_t& x, int32_t& y);
// Moves `cursor` for the pointer at (x, y): true when it moved; `layers` is how many layers are
// searched (box mode searches only layer 0 first).
bool gEditorSnap(int32_t x, int32_t y, const tEditorMetrics& m, tEditorCell& cursor,
                 const std::function<bool(int32_t, int32_t, int32_t)>& canPlace, int32_t layers = kEditorLayers);
