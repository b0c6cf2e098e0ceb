// The tile the mah-jongg dialogs show (the joker dialog, the card editor and viewer): the names
// of its four cast images in the tile-art style the player chose, its context-menu tag, its draw
// order keys, and the joker dialog's grid of candidates. A dialog tile stands for a tile kind
// (45 the blank face); the joker dialog's candidates also link the joker they would resolve.
// Plain functions and values: the dialogs place their sprites from them.
#pragma once

#include <cstdint>
#include <string>

class tMJStageHooks;

struct tMJDialogTileImages {
  std::string fFace;
  std::string fShadow;
  std::string fEdge;
  std::string fHilite;
};

// The images of a kind under the preferences ("BlackStyleMJArt", "JapaneseStyleMJArt",
// "ChineseStyleMJArt", "JapaneseMJArt"), on a stage of that width ("S" at exactly 640, else "L").
tMJDialogTileImages gMJDialogTileImages(int32_t kind, tMJStageHooks& stage, int32_t stageWidth);
// The context menu's text tag of a kind: "tMJG" and two two-digit numbers (kind 7: "tMJG0203").
std::string gMJDialogTileContextTag(int32_t kind);

// Draw order keys: the tile, its highlight (just above), its border and its shadow (below).
constexpr int32_t kMJDialogTileOrder = 100000;
constexpr int32_t kMJDialogHiliteOrder = kMJDialogTileOrder + 1;
constexpr int32_t kMJDialogBorderOrder = kMJDialogTileOrder - 600;
constexpr int32_t kMJDialogShadowOrder = kMJDialogTileOrder - 1200;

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
