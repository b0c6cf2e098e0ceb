/*
 * Paints the part of its bounds inside the clip, or all of them when clip is null.
 */
#include "engine/gfx/tFillObj.h"

#include "engine/gfx/tSurface.h"

void tFillObj::mDraw(const tRect* clip) {
  if (!mIsShown() || mGetSurface() == nullptr) return;
  const tRect area = clip != nullptr ? clip->mIntersect(mGetBounds()) : mGetBounds();
  if (area.mIsEmpty()) return;
  mGetSurface()->mFillRect(fColour, &area, false, 0, 0);
}
