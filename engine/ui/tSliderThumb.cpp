#include "engine/ui/tSliderThumb.h"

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
