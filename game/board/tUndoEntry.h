// One record of the board's undo list: a pair removal (its two positions) or a board snapshot
// (every position's face, last position first, and the build list) taken before a shuffle.
#pragma once

#include <cstdint>
#include <vector>

#include "game/board/tTileLayout.h"

struct tUndoSnapshot {
  std::vector<int32_t> fFaces;
  std::vector<tPositionPair> fBuildPairs;
  uint8_t fFlag = 0;
};

struct tUndoEntry {
  enum eKind : int32_t { kNone = 0, kPairRemoval = 1, kSnapshot = 2 };
  int32_t fKind = kNone;
  tTilePos* fFirst = nullptr;
  tTilePos* fSecond = nullptr;
  tUndoSnapshot fSnapshot;
};
