/*
 * Keeps rectangles cut to one clip area and reduces them to a set in which none overlap. mAdd
 * filters and stores; mMerge works on what is stored and gives up for a single clip-sized
 * rectangle when the clock shows it has run too long.
 */
#include "engine/gfx/tDirtyRectList.h"

#include "engine/foundation/tClock.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tDebugPart.h"
#include "engine/foundation/tSay.h"

namespace {

// The clock part's time, or none when no clock part runs (then the merge has no budget).
bool gNow(double& now) {
  tClockPart* clock = tPart::mFindPart<tClockPart>();
  if (clock == nullptr) return false;
  now = clock->mNow();
  return true;
}

void gReportAbort() { gDebugReport("tDirtyRectList::mMerge(void) over 30ms... Aborting."); }

}  // namespace

bool tDirtyRectList::mAdd(const tRect& rect) {
  if (rect.mIsEmpty()) return false;
  tRect cut = rect;
  if (!fClip.mContainsRect(rect)) {
    cut = rect.mIntersect(fClip);
    if (cut.mIsEmpty()) return false;
  }
  fRects.push_front(cut);
  return true;
}

bool tDirtyRectList::mMerge() {
  if (fRects.empty()) return false;
  double deadline = 0;
  const bool timed = gNow(deadline);
  deadline += kMergeBudgetMicroseconds;

  // A union can reach a rectangle that its parts did not touch, even one nearer the head, so each
  // join starts a new search. Only a full pass without an overlap ends the loop.
  bool merged = true;
  while (merged) {
    merged = false;
    for (auto first = fRects.begin(); first != fRects.end() && !merged; ++first) {
      for (auto later = std::next(first); later != fRects.end(); ++later) {
        if (first->mOverlaps(*later)) {
          first->mUnion(*later);
          fRects.erase(later);
          merged = true;  // restart at the head
          break;
        }
      }
      double now = 0;
      // The time is read once per outer rectangle, after a join as well, not for each pair.
      if (timed && gNow(now) && now > deadline) {
        gReportAbort();
        fRects.clear();
        fRects.push_front(fClip);
        return true;
      }
    }
  }
  return true;
}
