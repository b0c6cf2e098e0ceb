/*
 * Ties a draggable thumb to its owner: the owner decides whether there is room to move and hears
 * of each drag state. mJoin must come first, as it loads the thumb and makes it the owner's child.
 */
#include "engine/ui/tSliderThumb.h"

#include <algorithm>

#include "engine/cast/tCastMgr.h"

tRect tSliderThumb::mGetDragBounds() {
  tRect bounds = tDragObject::mGetDragBounds();
  if (const tThumbOwner* owner = mOwner(); owner != nullptr && !owner->mThumbCanMove()) {
    bounds.fRight = bounds.fLeft;
    bounds.fBottom = bounds.fTop;
  }
  return bounds;
}

void tSliderThumb::mOnDragState(int32_t state) {
  if (tThumbOwner* owner = mOwner()) owner->mOnThumbDrag(state);
}

void tSliderThumb::mJoin(tObjBase& owner, uint32_t thumbId) {
  if (const tAsset* asset = thumbId != 0 ? gGetCastMgr().mGetAsset(thumbId) : nullptr) {
    mInitFromAsset(*asset);
    mSetSpriteById(thumbId);
  }
  owner.mAddChild(this);
  // While the owner's range is empty these bounds shrink to their left top corner, so the thumb
  // starts there.
  const tRect drag = mGetDragBounds();
  mMoveTo(std::max<int32_t>(std::min<int32_t>(mGetX(), drag.fRight), drag.fLeft),
          std::max<int32_t>(std::min<int32_t>(mGetY(), drag.fBottom), drag.fTop));
}
