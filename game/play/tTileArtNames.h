// The naming scheme of the tile art and the numbers the tile layers are drawn by: the cast
// names of a tile's body, back, shadow and highlights for a scene, screen size and view
// direction; the cell of a face in the tile-set sheet; the draw-order keys of the layers; the
// removal sequence's name; the catalogue grid of the show-what's-left mode.
//
// Pure functions of their arguments, so the table of names and keys is tested without a screen.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

struct tTileArtNames {
  tString fFront;  // the body, face up
  tString fBack;   // the body, face down (only the mah-jongg sets have their own)
  tString fShadow;
  tString fHighlight;  // the highlight base: the selection picture adds "2", the free-tile one "7"
};

// `code` the scene's tile art code; `smallSet` the small mah-jongg scene; `direction` 0 to 3
// (other values add no digit).
tTileArtNames gTileArtNames(const tString& code, bool largeScreen, bool smallSet, int32_t direction);
// The play manager's own highlight picture: the base with the digit 1 + direction ("1" for a
// direction outside 0 to 3), then "5".
tString gManagerHighlightName(bool largeScreen, bool smallSet, int32_t direction);

// Cells of the tile-set sheet: 12 columns by 7 rows of tile-sized cells.
struct tFaceCell {
  int32_t fRow = 6;
  int32_t fColumn = 0;
};
constexpr int32_t kSheetColumns = 12;
constexpr int32_t kSheetRows = 7;
constexpr tFaceCell kBackCell{6, 0};
constexpr tFaceCell kSpecialCell{6, 1};
// The cell of face 0 to 144 (144 the back); false for any other face.
bool gFaceCell(int32_t face, tFaceCell& cell);

// Draw-order keys of the layers of a tile at grid point (x, y, layer) under the manager's draw
// factors (plus or minus 2).
struct tDrawKeys {
  int32_t fShadow, fBody, fFace, fHighlight;
};
constexpr int32_t kOnTopKey = 0x7FFFFFFF;
tDrawKeys gDrawKeys(int32_t x, int32_t y, int32_t layer, int32_t factorX, int32_t factorY);
// A highlight owned by a Ravelstone board space.
int32_t gSpaceHighlightKey(int32_t x, int32_t y, int32_t layer, int32_t factorX, int32_t factorY);

// `base` followed by one decimal digit (or number).
tString gWithDigit(const tString& base, int32_t digit);

// The removal animation of a face: prefix, "A" and the kind 1 to 36 in two digits; empty for
// faces of 144 and more.
tString gRemovalSequenceName(const tString& prefix, int32_t face);

// Where the show-what's-left mode puts a face: its kind in 4 rows of 9 cells 3 by 5 grid units,
// its copies half a tile apart.
void gCatalogueGridPoint(int32_t face, int32_t& x, int32_t& y);
