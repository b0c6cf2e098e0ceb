/*
 * Scrolls by moving the children themselves: a new offset is clamped, told to the notifier's
 * listeners and then applied to each child as a move. Adding or removing a child measures the
 * children again and derives the offset and extent from where they lie. A change can start at the
 * offset, at a range or at the children, so fBusy, fLayingOut and the briefly cleared owner of a
 * range keep one from setting off the others again.
 */
#include "engine/ui/tScrollBox.h"

#include <algorithm>

#include "engine/cast/tCastMgr.h"
#include "engine/castformat/tControlAsset.h"
#include "engine/foundation/tDebug.h"
#include "engine/gfx/tRectList.h"
#include "engine/script/tInterpreter.h"
#include "engine/shell/tMainStage.h"

void tScrollNotifier::mReset() {
  fOffsetX = fOffsetY = fContentWidth = fContentHeight = fViewWidth = fViewHeight = 0;
  fBusy = false;
  fOwner = nullptr;
}

void tScrollNotifier::mSetOffset(int32_t x, int32_t y, bool quiet) {
  if (fBusy) return;
  // The far edge of the contents may not come inside the view: contents 300 wide in a view of 100
  // stop at -200. Contents smaller than the view give a positive value here, which the minimum
  // with 0 takes back, so that step has to come second.
  if (fContentWidth + x < fViewWidth) x = fViewWidth - fContentWidth;
  if (fContentHeight + y < fViewHeight) y = fViewHeight - fContentHeight;
  x = std::min(x, 0);
  y = std::min(y, 0);
  if (x == fOffsetX && y == fOffsetY) return;
  const int32_t dx = x - fOffsetX, dy = y - fOffsetY;
  fOffsetX = x;
  fOffsetY = y;
  fBusy = true;
  // Listeners can read the new offset here, but the children have not moved yet. An offset set by
  // a listener during this call is ignored, as fBusy is on.
  mNotify(kNotifyChanged);
  if (fOwner != nullptr) {
    for (tObjBase* child = fOwner->mGetFirstChild(); child != nullptr; child = child->mGetNext())
      child->mMoveBy(dx, dy);
    if (!quiet) fOwner->mUpdateRanges();
  }
  fBusy = false;
}

void tScrollNotifier::mSetExtent(int32_t x, int32_t y, int32_t width, int32_t height) {
  // While an offset change or another notification is under way, the stored values stay and only
  // the ranges are refreshed. Otherwise listeners are told even when the values are the same as
  // before.
  if (!fBusy) {
    fOffsetX = x;
    fOffsetY = y;
    fContentWidth = width;
    fContentHeight = height;
    fBusy = true;
    mNotify(kNotifyChanged);
    fBusy = false;
  }
  if (fOwner != nullptr) fOwner->mUpdateRanges();
}

void tScrollRange::mSet(const int32_t& value) {
  const int32_t before = mGet();
  tSubRangeInt::mSet(value);
  // The stored values are compared, not the argument, since the base class may have bounded it; a
  // value pushed against the end of the range scrolls nothing.
  if (mGet() == before || fOwner == nullptr) return;
  tScrollNotifier& scroll = fOwner->mGetScroll();
  scroll.mSetOffset(-fOwner->mGetHorizontal().mGet(), -fOwner->mGetVertical().mGet(), true);
}

tScrollBox::tScrollBox() {
  fScroll.mSetOwner(this);
  fHorizontal.mSetOwner(this);
  fVertical.mSetOwner(this);
}

void tScrollBox::mConnect(tNotifiee* notifiee, const tString& member) {
  if (member.mIsEmpty() || member == "box")
    fScroll.mAttach(notifiee);
  else if (member == "horizontal")
    fHorizontal.mAttach(notifiee);
  else if (member == "vertical")
    fVertical.mAttach(notifiee);
  else
    gDebugReport("ScrollBox does not know '%s'\n", member.mToUTF8().c_str());
}

void tScrollBox::mUpdateRanges() {
  const tRect& bounds = mGetBounds();
  const auto update = [](tScrollRange& range, int32_t offset, int32_t content, int32_t view, int32_t page) {
    // Quiet: the offset is already where the ranges say.
    tScrollBox* owner = range.mGetOwner();
    // Without an owner, tScrollRange::mSet stores the value and returns before it scrolls. The
    // maximum is set first so that the value meets its new bound: contents of 300 in a view of 100
    // give 200.
    range.mSetOwner(nullptr);
    range.mSetMaximum(std::max(0, content - view));
    range.mSet(-offset);
    range.mSetPageSize(std::max(0, page));
    range.mSetOwner(owner);
  };
  update(fHorizontal, fScroll.fOffsetX, fScroll.fContentWidth, fScroll.fViewWidth, bounds.mWidth());
  update(fVertical, fScroll.fOffsetY, fScroll.fContentHeight, fScroll.fViewHeight, bounds.mHeight());
}

void tScrollBox::mScrollTo(int32_t x, int32_t y) {
  fScroll.mSetOffset(x, y, true);
  // Needed even when the clamped offset did not change, because mSetOffset then returns early and
  // a quiet call leaves the ranges alone.
  mUpdateRanges();
}

void tScrollBox::mLayoutContents() {
  if (fLayingOut) return;
  fLayingOut = true;
  const tRect& bounds = mGetBounds();
  tObjBase* child = mGetFirstChild();
  fLayoutShiftX = fLayoutShiftY = 0;
  if (child != nullptr) {
    tRect all = child->mGetBounds();
    for (; child != nullptr; child = child->mGetNext()) {
      const tRect& r = child->mGetBounds();
      all = tRect(std::min(all.fLeft, r.fLeft), std::min(all.fTop, r.fTop), std::max(all.fRight, r.fRight),
                  std::max(all.fBottom, r.fBottom));
    }
    // Where the children's common rectangle starts, relative to the box, is the new offset if it
    // is not positive: -40 stays -40 and nothing moves. A gap is closed instead: a start of 15
    // gives offset 0 and a shift of -15 for every child.
    const int32_t left = all.fLeft - bounds.fLeft, top = all.fTop - bounds.fTop;
    const int32_t x = std::min(left, 0), y = std::min(top, 0);
    fLayoutShiftX = x - left;
    fLayoutShiftY = y - top;
    if (fLayoutShiftX != 0 || fLayoutShiftY != 0)
      for (tObjBase* at = mGetFirstChild(); at != nullptr; at = at->mGetNext())
        at->mMoveBy(fLayoutShiftX, fLayoutShiftY);
    fScroll.mSetExtent(x, y, std::max(0, all.mWidth()), std::max(0, all.mHeight()));
  } else {
    fScroll.mSetExtent(0, 0, 0, 0);
  }
  mUpdateRanges();
  mInvalidateBounds();
  fLayingOut = false;
}

tObjBase* tScrollBox::mAddChild(tObjBase* child) {
  if (child == nullptr) return child;
  const tRect& bounds = mGetBounds();
  const tRect& r = child->mGetBounds();
  // The child's own position is given up for the contents' origin, which moves with the scrolling:
  // in a box at 50 with an offset of -20 it goes to 30.
  child->mMoveBy(bounds.fLeft + fScroll.fOffsetX - r.fLeft, bounds.fTop + fScroll.fOffsetY - r.fTop);
  tControl::mAddChild(child);
  mLayoutContents();
  return child;
}

void tScrollBox::mAppendChild(tObjBase* object) {
  if (object == nullptr) return;
  const tRect& bounds = mGetBounds();
  const tRect& r = object->mGetBounds();
  // Placed at the left of the contents and directly below them: a box at 50, an offset of -20 and
  // contents 200 high give a top of 230.
  object->mMoveBy(bounds.fLeft + fScroll.fOffsetX - r.fLeft,
                  bounds.fTop + fScroll.fOffsetY + fScroll.fContentHeight - r.fTop);
  tControl::mAddChild(object);
  mLayoutContents();
}

void tScrollBox::mAppendObject(int32_t assetId) {
  tMainStage* stage = gGetMainStage();
  if (stage == nullptr) return;
  tObjBase* object = stage->mFindOrCreateObject(assetId, nullptr);
  if (object != nullptr && object->mGetParent() == nullptr) mAppendChild(object);
}

tObjBase* tScrollBox::mRemoveChild(tObjBase* child, bool hide) {
  tObjBase* removed = tControl::mRemoveChild(child, hide);
  mLayoutContents();
  return removed;
}

tRect tScrollBox::mConstrainChildRect(const tRect& rect) {
  // The layout comes first because it works out the shift; the rectangle then gets the same shift
  // as the children.
  mLayoutContents();
  tRect moved = rect;
  moved.mOffset(fLayoutShiftX, fLayoutShiftY);
  return moved;
}

void tScrollBox::mInitFromAsset(const tAsset& asset) {
  tControl::mInitFromAsset(asset);
  const auto* box = dynamic_cast<const tScrollBoxAsset*>(&asset);
  if (box == nullptr) return;
  mSetBounds(0, 0, box->fWidth, box->fHeight);
  // The view size has to stand before the contents are added, as the layout takes the ranges'
  // maximum from it.
  fScroll.mSetViewSize(box->fWidth, box->fHeight);
  uint32_t contents = 0;
  // A name goes before the local id. One that is not found is reported and leaves the box without
  // contents; the local id is not tried.
  if (!box->fContentName.mIsEmpty()) {
    contents = gFindAssetId(box->fContentName);
    if (contents == 0)
      gDebugReport("scrollbox %d does not recognize '%s'\n", mGetObjectId(), box->fContentName.mToUTF8().c_str());
  } else {
    contents = mGlobalAssetId(box->fContentLocalId);
  }
  tMainStage* stage = gGetMainStage();
  if (contents == 0 || stage == nullptr) return;
  if (tObjBase* object = stage->mCreateObject(int32_t(contents), this, 0, 0, -1)) {
    if (object->mGetParent() == nullptr) mAddChild(object);
    if (auto* visual = dynamic_cast<tVisObject*>(object)) visual->mStart();
  }
}

void tScrollBox::mDraw(const tRect* clip) {
  tRect narrowed = mGetBounds();
  if (clip != nullptr) narrowed = narrowed.mIntersect(*clip);
  if (narrowed.mIsEmpty()) return;
  // Drawn from the last child to the first, so the first one ends up on top.
  for (tObjBase* child = mGetLastChild(); child != nullptr; child = child->mGetPrevious())
    if (child->mIsShown()) child->mDraw(&narrowed);
}

void tScrollBox::mInvalidateRect(const tRect& rect) {
  const tRect narrowed = rect.mIntersect(mGetBounds());
  if (!narrowed.mIsEmpty()) tControl::mInvalidateRect(narrowed);
}

void tScrollBox::mCollectRects(tRectList& list) {
  if (mIsShown()) list.mAdd(mGetBounds());
}

bool tScrollBox::mHandleEvent(tEvtRecord& event) {
  if (mIsDisabled() || !mIsShown()) return false;
  const tMouseEvent mouse = tMouseEvent::mOrNone(event);
  if (tMouseEvent::mIs(event) && !mGetBounds().mContains(mouse.fX, mouse.fY)) {
    // A point no child can hold, so that hovered children hear the mouse left.
    const tRect& bounds = mGetBounds();
    // The children get the caller's own record with a changed position, so it is put back
    // afterwards for whoever sees the event next. The false position lies 10 left of and above the
    // contents' corner.
    const tEvtRecord original = event;
    tMouseEvent away = mouse;
    away.fX = bounds.fLeft + fScroll.fOffsetX - 10;
    away.fY = bounds.fTop + fScroll.fOffsetY - 10;
    event = away.mRecord();
    tControl::mHandleEvent(event);
    event = original;
    return false;
  }
  return tControl::mHandleEvent(event);
}

int32_t tScrollBox::mGetPropertyType(const tString& name) {
  return name == "scrollx" || name == "scrolly" ? int32_t(tInterpreter::kTagInteger) : 0;
}

bool tScrollBox::mGetIntProperty(const tString& name, int32_t& out) {
  if (name == "scrollx")
    out = -fScroll.fOffsetX;
  else if (name == "scrolly")
    out = -fScroll.fOffsetY;
  else
    return false;
  return true;
}

// Scripts count the distance scrolled, the opposite sign of the offset: 40 sets an offset of -40.
// The offset is clamped, so reading the property back can give another value.
bool tScrollBox::mSetIntProperty(const tString& name, int32_t value) {
  if (name == "scrollx")
    mScrollTo(-value, fScroll.fOffsetY);
  else if (name == "scrolly")
    mScrollTo(fScroll.fOffsetX, -value);
  else
    return false;
  return true;
}
