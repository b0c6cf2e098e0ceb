/*
 * Pops the deal's build pairs one by one and takes each off the board, stopping at the first that
 * is gone, unmatched or blocked.
 */
#include "game/board/tBuildPlayback.h"

#include "game/board/tPairlockBase.h"
#include "game/board/tTileObj.h"

int32_t gPlayBuildPairs(tPairlockBase& board, int32_t limit) {
  int32_t taken = 0;
  int32_t wind = board.mGetWind();
  tPositionPair pair;
  while (taken < limit && board.mPopBuildPair(pair)) {
    tTileObj* a = pair.fFirst->fTileObj;
    tTileObj* b = pair.fSecond->fTileObj;
    if (a == nullptr || b == nullptr || pair.fFirst->fRemoved != 0 || pair.fSecond->fRemoved != 0) break;
    if (!gTilesMatch(*a, *b) || !pair.fFirst->mIsFree(wind) || !pair.fSecond->mIsFree(wind)) break;
    pair.fFirst->fRemoved = pair.fSecond->fRemoved = 1;
    a->fState = b->fState = tTileObj::kStateRemoved;
    // The wind this pair leaves decides whether the next pair is free; the board's own wind is set
    // after the loop.
    wind = board.mWindForFace(a->fTileface, wind);
    ++taken;
  }
  board.mSetWind(wind);
  return taken;
}
