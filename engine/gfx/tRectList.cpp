/*
 * Adds a rectangle to a list in one walk, leaving out covered ones.
 */
#include "engine/gfx/tRectList.h"

void tRectList::mAdd(const tRect& rect) {
  bool placed = false;
  for (size_t i = 0; i < fRects.size();) {
    const tRect listed = fRects[i];
    if (!listed.mOverlaps(rect)) {
      ++i;
      continue;
    }
    if (listed.mContainsRect(rect)) return;
    if (rect.mContainsRect(listed)) {
      if (!placed) {
        fRects[i] = rect;
        placed = true;
        ++i;
      } else {
        // The index stays, since the next rectangle has moved into this slot.
        fRects.erase(fRects.begin() + ptrdiff_t(i));
      }
      continue;
    }
    ++i;
  }
  if (!placed) fRects.push_back(rect);
}
