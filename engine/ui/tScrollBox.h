// tScrollBox: a clipping container whose contents scroll. Its scroll notifier (members "" and
// "box") tells bound controls, a navigator box, when the offset or the extent changes; its two
// scroll ranges (members "horizontal" and "vertical") are bounded integers sliders bind to: the
// value is how far the contents are scrolled, the maximum how far they can be, the page size the
// box's size. The offset is the contents' top-left corner relative to the box, never above 0 and
// never so low that the contents end inside the view. Main thread only.
#pragma once

#include <cstdint>

#include "engine/bind/tConnector.h"
#include "engine/bind/tValue.h"
#include "engine/ui/tControl.h"

class tScrollBox;

class tScrollNotifier : public tNotifier {
 public:
  // Clamped into the contents; notifies and moves the box's children when it changed. Unless
  // quiet, the box's ranges follow.
  void mSetOffset(int32_t x, int32_t y, bool quiet);
  void mSetExtent(int32_t x, int32_t y, int32_t width, int32_t height);
  // All fields 0, no owner.
  void mReset();
  void mSetViewSize(int32_t width, int32_t height) {
    fViewWidth = width;
    fViewHeight = height;
  }
  void mSetOwner(tScrollBox* owner) { fOwner = owner; }
  bool mIsBusy() const { return fBusy; }
  void mSetBusy(bool busy) { fBusy = busy; }

  int32_t fOffsetX = 0, fOffsetY = 0;
  int32_t fContentWidth = 0, fContentHeight = 0;
  int32_t fViewWidth = 0, fViewHeight = 0;

 private:
  bool fBusy = false;
  tScrollBox* fOwner = nullptr;
};

// A scroll box's range: setting its value scrolls the box's contents.
class tScrollRange : public tSubRangeInt {
 public:
  tScrollRange() : tSubRangeInt(0, 1, 0) { mSetPageSize(1); }
  void mSet(const int32_t& value) override;
  void mSetOwner(tScrollBox* owner) { fOwner = owner; }
  tScrollBox* mGetOwner() const { return fOwner; }

 private:
  tScrollBox* fOwner = nullptr;
};

class tScrollBox : public tControl, public tConnector {
 public:
  tScrollBox();

  void mInitFromAsset(const tAsset& asset) override;
  tObjBase* mAddChild(tObjBase* child) override;
  tObjBase* mRemoveChild(tObjBase* child, bool hide) override;
  tRect mConstrainChildRect(const tRect& rect) override;
  void mDraw(const tRect* clip) override;
  void mInvalidateRect(const tRect& rect) override;
  void mCollectRects(tRectList& list) override;
  bool mHandleEvent(tEvtRecord& event) override;
  int32_t mGetPropertyType(const tString& name) override;
  bool mSetIntProperty(const tString& name, int32_t value) override;
  bool mGetIntProperty(const tString& name, int32_t& out) override;
  void mConnect(tNotifiee* notifiee, const tString& member) override;

  void mScrollTo(int32_t x, int32_t y);
  // A positive dx shows contents further right.
  void mScrollBy(int32_t dx, int32_t dy) { mScrollTo(fScroll.fOffsetX - dx, fScroll.fOffsetY - dy); }
  void mAppendChild(tObjBase* object);
  void mAppendObject(int32_t assetId);
  void mLayoutContents();
  void mUpdateRanges();

  tScrollNotifier& mGetScroll() { return fScroll; }
  tScrollRange& mGetHorizontal() { return fHorizontal; }
  tScrollRange& mGetVertical() { return fVertical; }

 private:
  tScrollNotifier fScroll;
  tScrollRange fHorizontal;
  tScrollRange fVertical;
  bool fLayingOut = false;
  int32_t fLayoutShiftX = 0, fLayoutShiftY = 0;
};
