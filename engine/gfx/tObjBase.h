// tObjBase: the root of the visual object tree.
//
// Everything that lives under the stage derives from it: sprites, controls, dialogs, play
// objects, managers, timers, the fader. An object has a place among its parent's children
// (the first child is the front-most: drawing goes last to first, hit-tested dispatch first to
// last), a position and bounds in stage coordinates, an optional engine image as its sprite, the
// surface it draws into (taken from its stage), an idle pass (the per-frame think), event
// dispatch with mouse capture and hit testing, a keyboard-focus chain, and generic value, text and
// property slots that controls override.
//
// An object never deletes its children. One that is disposed during a frame (mDispose) is hidden
// at once, skipped by the think, dispatch and drawing, and only unlinked and deleted, children
// first, when the stage empties its trash at the end of the frame; so an object may dispose
// itself from its own event or think. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/tRect.h"
#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tString.h"

struct tImageHeader;
class tRectList;
class tSpanImage;
class tStageBase;
class tSurface;
class tObjBase;

using tObjEventHook = bool (*)(tEvtRecord& event, tObjBase* object);
using tObjIdleHook = void (*)(tObjBase* object);

enum eObjFlag : uint32_t {
  kObjShown = 1,
  kObjBoundsOnly = 2,  // hit test by the bounds alone
  kObjTakesMouse = 4,  // offered hit-tested mouse events
  kObjWantsIdle = 8,
  kObjNoHitTest = 16,  // offered mouse events without a hit test
  kObjDisposed = 32,
  kObjOwned = 64,  // held and deleted by another object (a member, say): disposing it does nothing
};

class tObjBase : public tEventTarget {
 public:
  tObjBase() = default;
  tObjBase(const tObjBase&) = delete;
  tObjBase& operator=(const tObjBase&) = delete;

  // Virtual operations, in the engine's slot order.
  virtual void mSetWantsIdle(bool wants);
  virtual bool mTakeFocus(tObjBase* target);
  virtual bool mReleaseFocus();
  ~tObjBase() override;
  virtual tObjBase* mAddChild(tObjBase* child);
  virtual tObjBase* mRemoveChild(tObjBase* child, bool hide);
  virtual void mMoveTo(int32_t x, int32_t y);
  virtual void mDraw(const tRect* clip);
  virtual void mSetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom);
  virtual bool mHasFocus();
  virtual bool mIsActive() { return false; }
  virtual void mOnFocusGained() {}
  virtual void mOnFocusLost() {}
  virtual bool mIsDisabled() { return false; }
  virtual void mSetDisabled(bool disabled);
  virtual bool mIsHilited() { return false; }
  virtual void mSetHilited(bool) {}
  virtual void mHide();
  virtual bool mHasValue() { return false; }
  virtual int32_t mGetValue() { return 0; }
  virtual void mSetValue(int32_t) {}
  virtual bool mHasText() { return false; }
  virtual const tString& mGetText();
  virtual void mSetText(const tString&) {}
  virtual int32_t mGetPropertyType(const tString&) { return 0; }
  virtual bool mSetStringProperty(const tString&, const tString&) { return false; }
  virtual bool mSetIntProperty(const tString&, int32_t) { return false; }
  virtual bool mGetStringProperty(const tString& name, tString& out);
  virtual bool mGetIntProperty(const tString& name, int32_t& out);
  virtual void mIdle();
  bool mHandleEvent(tEvtRecord& event) override;
  virtual void mInvalidateRect(const tRect& rect);
  virtual void mCollectRects(tRectList& list);
  virtual tRect mConstrainChildRect(const tRect& rect) { return rect; }
  virtual void mSetStage(tStageBase* stage);
  virtual bool mHitTest(int32_t x, int32_t y);

  // Position, bounds and drawing.
  void mMoveBy(int32_t dx, int32_t dy);
  void mShow();
  // The sprite is drawn from its span image (tSpanCache.h), unpacked once: a picture whose bytes
  // change in place is set again so that the next draw unpacks it anew.
  void mSetSprite(const tImageHeader* image, bool boundsOnly);
  void mSetSurface(tSurface* surface);
  void mInvalidateBounds();
  // Raw 8-bit pixels, `sourceWidth` bytes to a row, with their top-left at (x, y) in stage
  // coordinates, into this object's surface; `clip` must lie inside the pixels' rectangle.
  void mDrawImage(int32_t sourceWidth, const uint8_t* pixels, int32_t x, int32_t y, const tRect& clip,
                  bool transparent);
  // The union of the children's bounds (the empty marker without children) as the new bounds:
  // through mSetBounds when `throughSetBounds`, else stored and then constrained by the parent.
  void mGetChildrenBounds(bool throughSetBounds);

  // Capture: routes the mouse to `child` and asks the parents up to the root for the same.
  bool mCapture(tObjBase* child);
  bool mReleaseCapture(tObjBase* child);

  // Children.
  tObjBase* mFindChildById(int32_t id);
  tObjBase* mFindDescendantById(int32_t id);  // this object first, then depth-first
  // The descendant made from the cast asset of that name; null when none is.
  tObjBase* mFindChildByName(const tString& name);
  void mMoveChildBehind(tObjBase* child, tObjBase* reference);
  void mMoveChildInFront(tObjBase* child, tObjBase* reference);

  // Hides the object now and hands it to the main stage's trash, which unlinks and deletes it
  // (children first) at the end of the frame. A second dispose does nothing.
  void mDispose();

  tObjBase* mGetParent() const { return fParent; }
  tStageBase* mGetStage() const { return fStage; }
  tSurface* mGetSurface() const { return fSurface; }
  tObjBase* mGetFirstChild() const { return fFirstChild; }
  tObjBase* mGetLastChild() const { return fLastChild; }
  tObjBase* mGetNext() const { return fNext; }
  tObjBase* mGetPrevious() const { return fPrevious; }
  int32_t mGetChildCount() const { return fChildCount; }
  tObjBase* mGetCapturedChild() const { return fCapturedChild; }
  tObjBase* mGetFocusedChild() const { return fFocusedChild; }
  const tRect& mGetBounds() const { return fBounds; }
  int32_t mGetX() const { return fX; }
  int32_t mGetY() const { return fY; }
  const tImageHeader* mGetSprite() const { return fSprite; }

  uint32_t mGetFlags() const { return fFlags; }
  bool mHasFlag(uint32_t flag) const { return (fFlags & flag) != 0; }
  void mSetFlag(uint32_t flag, bool on) { fFlags = on ? (fFlags | flag) : (fFlags & ~flag); }
  bool mIsShown() const { return mHasFlag(kObjShown); }
  bool mWantsIdle() const { return mHasFlag(kObjWantsIdle); }
  bool mIsDisposed() const { return mHasFlag(kObjDisposed); }

  int32_t mGetZKey() const { return fZKey; }
  void mSetZKey(int32_t key) { fZKey = key; }
  int32_t mGetObjectId() const { return fObjectId; }
  void mSetObjectId(int32_t id) { fObjectId = id; }
  // An asset number local to the cast file of this object's asset as a global asset id.
  uint32_t mGlobalAssetId(uint32_t localId) const;
  // The version word of this object's asset; the current version when the cast lacks it.
  uint16_t mGetAssetVersion() const;
  void mSetEventHook(tObjEventHook hook) { fEventHook = hook; }
  void mSetIdleHook(tObjIdleHook hook) { fIdleHook = hook; }

 protected:
  // Stores bounds without invalidating (for classes that keep their own bounds rules).
  void mStoreBounds(const tRect& bounds) { fBounds = bounds; }
  // Forgets the sprite and redraws where it was; the bounds stay.
  void mDropSprite() {
    mInvalidateBounds();
    fSprite = nullptr;
  }
  void mSetFocusedChild(tObjBase* child) { fFocusedChild = child; }
  void mStorePosition(int32_t x, int32_t y) {
    fX = int16_t(x);
    fY = int16_t(y);
  }

 private:
  enum : uint32_t { kIdleVisitRemoved = 1, kEventVisitRemoved = 2 };
  void mSpliceOut(tObjBase* child);                     // out of the sibling list only
  void mUnlink(tObjBase* child);                        // and forgotten as a child
  void mLinkBefore(tObjBase* child, tObjBase* before);  // null `before`: as the last child
  bool mOfferEvent(tObjBase* child, tEvtRecord& event);

  tObjBase* fNext = nullptr;
  tObjBase* fPrevious = nullptr;
  tObjBase* fParent = nullptr;
  tStageBase* fStage = nullptr;
  tSurface* fSurface = nullptr;
  tObjBase* fIdleCursor = nullptr;
  uint32_t fIdleFlags = 0;
  int32_t fChildCount = 0;
  tObjBase* fFirstChild = nullptr;
  tObjBase* fLastChild = nullptr;
  tObjBase* fCapturedChild = nullptr;
  tObjBase* fFocusedChild = nullptr;
  tRect fBounds;
  int16_t fX = 0;
  int16_t fY = 0;
  uint32_t fFlags = kObjShown;
  int32_t fZKey = -1;
  int32_t fObjectId = -1;
  const tImageHeader* fSprite = nullptr;
  // The sprite unpacked for drawing (tSpanImage.h), from the stage's cache on the first draw
  // after mSetSprite.
  std::shared_ptr<const tSpanImage> fSpans;
  tObjEventHook fEventHook = nullptr;
  tObjIdleHook fIdleHook = nullptr;
  tObjBase* fEventCursor = nullptr;  // the child that the running dispatch visits
};

// mDispose for a possibly null object.
void gDisposeObject(tObjBase* object);
// Deletes every descendant of `object`, depth-first, without unlinking them.
void gDeleteChildrenRecursive(tObjBase* object);
// Deletes a possibly null object; answers 0.
int32_t gDeleteObject(tObjBase* object);
