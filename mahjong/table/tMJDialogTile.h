// The joker dialog's tiles as data (their pictures are tMJGenericTile's): a dialog tile stands for
// a tile kind (45 the blank face); the joker dialog's candidates also link the joker they would
// resolve, and sit on a grid. Plain functions and values: the dialogs place their sprites from them.
#pragma once

#include <cstdint>

#include "mahjong/dialogs/tMJGenericTile.h"

// One tile of a dialog: its kind, its home (base) position, where it stands now, and whether it is
// raised and highlighted (the joker's current choice).
struct tMJDialogTile {
  int32_t fKind = 45;
  int32_t fHomeX = 0;
  int32_t fHomeY = 0;
  int32_t fX = 0;
  int32_t fY = 0;
  bool fHilite = false;
  bool fCandidate = false;  // linked to the joker
};

// The joker grid's pitch and row step: 39 x 54 on a stage wider than 640, else 26 x 36.
int32_t gMJJokerPitch(bool large);
int32_t gMJJokerStep(bool large);
// A candidate placed on the grid from its home: rows of nine (characters row 1, bamboos 2, dots
// 3, honours 4) at column kind minus the row's first kind, raised 10 pixels and highlighted when
// its kind is the joker's choice.
void gMJPlaceJokerCandidate(tMJDialogTile& tile, int32_t jokerKind, bool large);
