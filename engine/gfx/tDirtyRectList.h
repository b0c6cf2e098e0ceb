// tDirtyRectList: the screen areas to redraw this frame.
//
// Rectangles are cut to the clip rectangle (the stage's area) as they are added and kept newest
// first. Before a redraw, mMerge joins overlapping rectangles into their unions; it has a budget
// of 30 ms on the clock part and, past it, falls back to one rectangle over the whole clip.
#pragma once

#include <cstddef>
#include <list>

#include "engine/gfx/tRect.h"

class tDirtyRectList {
 public:
  static constexpr double kMergeBudgetMicroseconds = 30000;

  virtual ~tDirtyRectList() = default;

  void mSetClip(const tRect& clip) { fClip = clip; }
  const tRect& mGetClip() const { return fClip; }

  // False for an empty rectangle or one wholly outside the clip.
  bool mAdd(const tRect& rect);
  // False when there is nothing to merge.
  bool mMerge();
  void mEmpty() { fRects.clear(); }

  bool mIsEmpty() const { return fRects.empty(); }
  size_t mCount() const { return fRects.size(); }
  const std::list<tRect>& mRects() const { return fRects; }  // newest first

 private:
  tRect fClip;
  std::list<tRect> fRects;
};
