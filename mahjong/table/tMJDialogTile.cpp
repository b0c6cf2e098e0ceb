/*
 * Works out where a joker candidate stands, starting from its home position on each call, so that
 * placing it again adds up no offsets.
 */
#include "mahjong/table/tMJDialogTile.h"

int32_t gMJJokerPitch(bool large) { return large ? 39 : 26; }
int32_t gMJJokerStep(bool large) { return large ? 54 : 36; }

void gMJPlaceJokerCandidate(tMJDialogTile& tile, int32_t jokerKind, bool large) {
  tile.fX = tile.fHomeX;
  tile.fY = tile.fHomeY;
  if (tile.fKind >= 0 && tile.fKind <= 33) {
    const int32_t row = tile.fKind < 9 ? 1 : tile.fKind < 18 ? 2 : tile.fKind < 27 ? 3 : 4;
    // Kind 20 falls in row 3, column 20 - 18 = 2.
    const int32_t column = tile.fKind - (row - 1) * 9;
    tile.fX = tile.fHomeX + column * gMJJokerPitch(large);
    tile.fY = tile.fHomeY + row * gMJJokerStep(large);
  }
  tile.fHilite = tile.fKind == jokerKind;
  if (tile.fHilite) tile.fY -= 10;
}
