/*
 * Computes picture names, sheet cells, sort keys and grid points for tiles by plain arithmetic on
 * the arguments, without shared state.
 */
#include "game/play/tTileArtNames.h"

namespace {

bool gValidDirection(int32_t direction) { return direction >= 0 && direction <= 3; }

}  // namespace

tTileArtNames gTileArtNames(const tString& code, bool largeScreen, bool smallSet, int32_t direction) {
  static constexpr int32_t kShadowDigit[4] = {3, 4, 1, 2};
  tTileArtNames names;
  const tString body = code + (largeScreen ? "EL0" : "E0");
  const tString family = smallSet ? "SMALL" : "";
  names.fFront = body;
  names.fBack = body;
  names.fShadow = family + (largeScreen ? "VARSHL0" : "VARSH0");
  names.fHighlight = family + (largeScreen ? "VARHBL" : "VARHB");
  if (gValidDirection(direction)) {
    // Front and back share one stem: direction 2 gives digit 3 for the front and 7 for the back.
    names.fFront += gWithDigit(tString(), 1 + direction);
    names.fBack += gWithDigit(tString(), 5 + direction);
    names.fShadow += gWithDigit(tString(), kShadowDigit[direction]);
    names.fHighlight += gWithDigit(tString(), 1 + direction);
  }
  return names;
}

tString gManagerHighlightName(bool largeScreen, bool smallSet, int32_t direction) {
  tString name = tString(smallSet ? "SMALL" : "") + (largeScreen ? "VARHBL" : "VARHB");
  name += gWithDigit(tString(), direction >= 1 && direction <= 3 ? 1 + direction : 1);
  name += "5";
  return name;
}

bool gFaceCell(int32_t face, tFaceCell& cell) {
  if (face >= 0 && face < 136) {
    // Two neighbouring faces share a cell: 50 and 51 both give row 2, column 1. Faces 136 to 143
    // have a cell of their own, in columns 8 to 11 of rows 5 and 6.
    cell = {face / 24, (face % 24) / 2};
  } else if (face >= 136 && face < 140) {
    cell = {5, face - 128};
  } else if (face >= 140 && face < 144) {
    cell = {6, face - 132};
  } else if (face == 144) {
    cell = kBackCell;
  } else {
    return false;
  }
  return true;
}

tString gWithDigit(const tString& base, int32_t digit) {
  tString out = base;
  out.mAppendNumber(digit, 1);
  return out;
}

tDrawKeys gDrawKeys(int32_t x, int32_t y, int32_t layer, int32_t factorX, int32_t factorY) {
  const int32_t b = factorY * y + factorX * x + 1000 * layer;
  // Doubling b leaves room for body, face and highlight on consecutive keys. At x = y = layer = 1
  // with factors of 2, b is 1004 and the keys are 1242, 2007, 2008 and 2009.
  return {2 * (1000 * layer - factorY * y - factorX * x) - 750, 2 * b - 1, 2 * b, 2 * b + 1};
}

int32_t gSpaceHighlightKey(int32_t x, int32_t y, int32_t layer, int32_t factorX, int32_t factorY) {
  return 2 * (factorY * y - 1000 * layer + factorX * x) - 1999;
}

tString gRemovalSequenceName(const tString& prefix, int32_t face) {
  // Four faces make a kind: 0 to 3 give "A01", 143 gives "A36".
  const int32_t kind = face / 4 + 1;
  if (face < 0 || kind > 36) return tString();
  tString name = prefix + "A";
  name.mAppendNumber(kind, 2);
  return name;
}

void gCatalogueGridPoint(int32_t face, int32_t& x, int32_t& y) {
  // Face 39 is kind 9, the first of the second row, and its last copy: x = 0 + 1, y = 5 + 1.
  x = ((face / 4) % 9) * 3 + face % 2;
  y = ((face / 4) / 9) * 5 + (face / 2) % 2;
}
