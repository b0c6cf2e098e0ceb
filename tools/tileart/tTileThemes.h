// The tile-set scenes and their looks: which scene draws with which code, art prefix and palette,
// how many backgrounds it has and what its faces, bodies and backgrounds look like.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tileart/tKidsFaces.h"

enum class eBackdrop {
  kFelt,
  kWood,
  kStars,
  kGrid,
  kDots,
  kPlaid,
  kBricks,
  kLattice,
  kMountains,
  kBamboo,
  kPitch,
  kRock
};

struct tTileTheme {
  uint32_t fFaceTop, fFaceBottom;  // the face's gradient
  uint32_t fSlab;                  // the bone layer of the walls
  uint32_t fBack, fBackAccent;     // the back layer and the back's emblem
  float fCorner;                   // corner radius, a fraction of the tile width
  int fBorder;                     // 0 none, 1 a thin inner line, 2 a double line
  uint32_t fBorderInk;
  uint32_t fCharacters, fWan, fBamboo, fCircles, fWinds, fRed, fGreen, fWhite;
  uint32_t fFlowers[4], fSeasons[4];
  uint32_t fNumeral;
  eBackdrop fBackdrop;
  uint32_t fBgA, fBgB, fBgC;
  eFaceSet fFaces = eFaceSet::kMahJongg;  // what the faces show
};

struct tTileScene {
  int fId;
  std::string fCode;    // tile-set, background and body code
  std::string fPrefix;  // art prefix: cursors and the fade palette
  int fBackgrounds;     // background variants
  bool fHalfSize;       // the small mah-jongg set
  tTileTheme fTheme;
};

// Scenes 9 to 28, in id order.
const std::vector<tTileScene>& gTileScenes();
// The scenes that share the palette of an art prefix.
std::vector<const tTileScene*> gScenesOfPrefix(const std::string& prefix);
// Every art prefix once, in scene order.
std::vector<std::string> gArtPrefixes();
