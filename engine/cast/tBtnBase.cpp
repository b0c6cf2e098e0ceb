/*
 * Keeps one cast reference for each state sprite it could take and shows the one for fState.
 * fTaken is kept apart from fSpriteIds because a refused id is stored too, and must not be
 * released later.
 */
#include "engine/cast/tBtnBase.h"

#include "engine/cast/tCastMgr.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/foundation/tDebug.h"

tBtnBase::tBtnBase() {
  mSetFlag(kObjBoundsOnly, false);
  mSetFlag(kObjTakesMouse, true);
}

tBtnBase::~tBtnBase() {
  for (int32_t i = 0; i < 3; ++i)
    if (fTaken[i]) gGetCastMgr().mReleaseSprite(fSpriteIds[i]);
}

bool tBtnBase::mSetSprites(uint32_t sprite0, uint32_t sprite1, uint32_t sprite2, bool boundsOnly) {
  const uint32_t ids[3] = {sprite0, sprite1, sprite2};
  bool all = true;
  for (int32_t i = 0; i < 3; ++i) {
    // An unchanged id keeps its reference, but one refused earlier is tried again.
    if (fSpriteIds[i] == ids[i] && (fTaken[i] || ids[i] == 0)) continue;
    if (fTaken[i]) gGetCastMgr().mReleaseSprite(fSpriteIds[i]);
    fTaken[i] = false;
    if (ids[i] != 0) {
      try {
        gGetCastMgr().mGetSprite(ids[i]);
        fTaken[i] = true;
      } catch (const tJ8EngineErr&) {
        all = false;
      }
    }
    fSpriteIds[i] = ids[i];
  }
  const uint32_t shown = fSpriteIds[fState % 3];
  mSetSprite(reinterpret_cast<const tImageHeader*>(fTaken[fState % 3] ? gGetCastMgr().mGetSpriteData(shown) : nullptr),
             boundsOnly);
  return all;
}

void tBtnBase::mShowState(int32_t state, bool boundsOnly) {
  fState = state % 3;
  // State 5 becomes 2, and falls back to sprite 0 if its id is 0. An id that was refused shows
  // nothing instead.
  const int32_t shown = fSpriteIds[fState] != 0 ? fState : 0;
  mSetSprite(
      reinterpret_cast<const tImageHeader*>(fTaken[shown] ? gGetCastMgr().mGetSpriteData(fSpriteIds[shown]) : nullptr),
      boundsOnly);
}
