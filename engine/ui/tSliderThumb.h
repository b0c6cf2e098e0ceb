// The thumb of a slider or drag bar: a drag object kept on the track right behind it, which tells
// its owner (the parent) as its drag starts, moves and ends.
#pragma once

#include <cstdint>

#include "engine/ui/tControl.h"

class tThumbOwner {
 public:
  virtual ~tThumbOwner() = default;
  // The drag states of tDragObject: 0 starts, 1 moved, 2 ends.
  virtual void mOnThumbDrag(int32_t state) = 0;
  // False pins the thumb where it is on the track (an empty range).
  virtual bool mThumbCanMove() const = 0;
};

class tSliderThumb : public tDragObject {
 public:
  // The track's rectangle; its top-left corner alone when the owner's range is empty.
  tRect mGetDragBounds() override;
  void mOnDragState(int32_t state) override;
  // Joins its owner with the picture of the thumb asset `thumbId` (none when 0 or not in the
  // cast) and stands where a drag would keep it: the left and top edges win.
  void mJoin(tObjBase& owner, uint32_t thumbId);

 private:
  tThumbOwner* mOwner() const { return dynamic_cast<tThumbOwner*>(mGetParent()); }
};
