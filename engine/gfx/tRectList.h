// tRectList: an ordered, growable list of rectangles that drops rectangles covered by others.
// Objects collect their screen areas into one (tObjBase::mCollectRects).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/gfx/tRect.h"

class tRectList {
 public:
  // Adds `rect` unless a listed rectangle contains it; a listed rectangle that `rect` contains
  // is replaced by it (the first one) or removed (any later one).
  void mAdd(const tRect& rect);

  size_t mCount() const { return fRects.size(); }
  const tRect& operator[](size_t index) const { return fRects[index]; }
  const std::vector<tRect>& mRects() const { return fRects; }
  void mClear() { fRects.clear(); }

 private:
  std::vector<tRect> fRects;
};
