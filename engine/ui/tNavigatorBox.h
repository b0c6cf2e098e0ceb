// tNavigatorBox: a small overview picture of a scroll box (bound by name to its scroll notifier)
// with a frame, a tNavRect, that shows the visible part and scrolls the box when dragged.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tNotifier.h"
#include "engine/ui/tControl.h"

class tNavRect : public tDragObject {
 public:
  // Inside the box: from its top-left corner to its bottom-right less the frame's size.
  tRect mGetDragBounds() override;
  void mOnDragState(int32_t state) override;
  // Without a sprite, a one-pixel outline along the bounds.
  void mDraw(const tRect* clip) override;
};

class tNavigatorBox : public tControl, public tVisNotifiee {
 public:
  tNavigatorBox();

  void mInitFromAsset(const tAsset& asset) override;
  void mOnNotify(int32_t code) override;
  void mDraw(const tRect* clip) override;

  // The frame over the part of the overview the box shows.
  void mPlaceFrame();
  // Scrolls the box to the part under the frame.
  void mScrollToFrame();
  tNavRect* mGetFrame() const { return fFrame; }

 private:
  tNavRect* fFrame;
  bool fBusy = false;
};
