/*
 * Keeps a tree of screen objects in doubly linked sibling lists and passes drawing, idle calls,
 * events, focus and capture along it. Changes of place, picture or visibility report a rectangle
 * through mInvalidateRect, which climbs the parents until an override takes it. Drawing walks the
 * children from the last, while idle and event passes start at the first and keep their place in a
 * member cursor, so that mSpliceOut can move it when the visited child leaves. Focus and capture
 * are chains with one child link per level, and taking either may need the ancestors' consent.
 */
#include "engine/gfx/tObjBase.h"

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/gfx/tAssetDirectory.h"
#include "engine/gfx/tEngineImage.h"
#include "engine/gfx/tStageHost.h"
#include "engine/gfx/tRectList.h"
#include "engine/gfx/tSpanImage.h"
#include "engine/gfx/tStageBase.h"
#include "engine/gfx/tSurface.h"

tObjBase::~tObjBase() {
  // Whoever deletes an object directly must not leave its parent or children pointing at it.
  if (fParent != nullptr) fParent->mUnlink(this);
  // The children are orphaned, not deleted. Their next pointer is read first because the loop
  // clears it.
  for (tObjBase* child = fFirstChild; child != nullptr;) {
    tObjBase* next = child->fNext;
    child->fParent = nullptr;
    child->fNext = child->fPrevious = nullptr;
    child = next;
  }
}

void tObjBase::mSetWantsIdle(bool wants) {
  mSetFlag(kObjWantsIdle, wants);
  // mIdle skips a child without the flag, so a request has to climb through the ancestors.
  // Clearing stays local, since a sibling may still need the pass.
  if (wants && fParent != nullptr) fParent->mSetWantsIdle(true);
}

// Without a focused child here, the parent must first accept this object; otherwise the present
// holder further down has to let go. A parentless object with no focused child refuses.
bool tObjBase::mTakeFocus(tObjBase* target) {
  if (fFocusedChild == nullptr) {
    if (fParent == nullptr || !fParent->mTakeFocus(this)) return false;
  } else if (!mReleaseFocus()) {
    return false;
  }
  // An object taking the focus for itself leaves its own link null, which is what mHasFocus looks
  // for.
  if (target != this) fFocusedChild = target;
  return true;
}

bool tObjBase::mReleaseFocus() {
  if (fFocusedChild != nullptr) {
    // The request runs down to the end of the chain, where mOnFocusLost is called. Links are
    // cleared on the way back, so an override that refuses leaves the links above it standing.
    if (!fFocusedChild->mReleaseFocus()) return false;
    fFocusedChild = nullptr;
    return true;
  }
  mOnFocusLost();
  mInvalidateBounds();
  return true;
}

// Sets sibling links alone. Parent and count are left to the caller, so the reordering methods can
// use it too.
void tObjBase::mLinkBefore(tObjBase* child, tObjBase* before) {
  child->fNext = before;
  child->fPrevious = before != nullptr ? before->fPrevious : fLastChild;
  if (child->fPrevious != nullptr)
    child->fPrevious->fNext = child;
  else
    fFirstChild = child;
  if (before != nullptr)
    before->fPrevious = child;
  else
    fLastChild = child;
}

void tObjBase::mSpliceOut(tObjBase* child) {
  // A running idle pass or dispatch that is visiting the child goes on with its next sibling.
  if (fIdleCursor == child) {
    fIdleCursor = child->fNext;
    // Tells the loop not to step through the visited child's fNext, which is cleared below and may
    // belong to a deleted object by then.
    fIdleFlags |= kIdleVisitRemoved;
  }
  if (fEventCursor == child) {
    fEventCursor = child->fNext;
    fIdleFlags |= kEventVisitRemoved;
  }
  if (child->fPrevious != nullptr)
    child->fPrevious->fNext = child->fNext;
  else if (fFirstChild == child)
    fFirstChild = child->fNext;
  if (child->fNext != nullptr)
    child->fNext->fPrevious = child->fPrevious;
  else if (fLastChild == child)
    fLastChild = child->fPrevious;
  child->fNext = child->fPrevious = nullptr;
}

void tObjBase::mUnlink(tObjBase* child) {
  mSpliceOut(child);
  if (fCapturedChild == child) fCapturedChild = nullptr;
  if (fFocusedChild == child) fFocusedChild = nullptr;
  if (fChildCount > 0) --fChildCount;
  child->fParent = nullptr;
}

tObjBase* tObjBase::mAddChild(tObjBase* child) {
  if (child == nullptr) return child;
  J8_ASSERT(child->fParent == nullptr && child != this, "an added child has no parent and is not the object itself");
  tObjBase* before = fFirstChild;
  // A key of -1 goes to the front. Otherwise the child goes before the first sibling whose key is
  // not smaller: with keys 10, 20, 30, a new 20 lands between 10 and the old 20.
  if (child->fZKey != -1 && fFirstChild != nullptr) {
    before = nullptr;
    for (tObjBase* at = fFirstChild; at != nullptr; at = at->fNext) {
      if (at->fZKey >= child->fZKey) {
        before = at;
        break;
      }
    }
  }
  mLinkBefore(child, before);
  ++fChildCount;
  // Set before mSetStage and mShow, because both report the child's area through its parent.
  child->fParent = this;
  child->mSetStage(fStage);
  child->mShow();
  // A request made before the child had a parent could not climb, so it is passed on now.
  if (child->mWantsIdle()) mSetWantsIdle(true);
  return child;
}

tObjBase* tObjBase::mRemoveChild(tObjBase* child, bool hide) {
  if (child == nullptr) return child;
  if (fFocusedChild == child) {
    child->mReleaseFocus();
    fFocusedChild = nullptr;
  }
  if (child->fParent != this) return child;
  // Hiding needs the parent link, both to report the vacated area and to release the capture, so
  // it comes before the unlinking.
  if (hide) child->mHide();
  // Noted before mUnlink clears the link; the ancestors may still route the mouse to this object.
  const bool heldCapture = fCapturedChild == child;
  mUnlink(child);
  if (heldCapture && fParent != nullptr) fParent->mReleaseCapture(this);
  child->mSetFlag(kObjShown, false);
  child->mSetStage(nullptr);
  return child;
}

void tObjBase::mMoveTo(int32_t x, int32_t y) {
  // The step in 32-bit wrapping arithmetic: any x lands on its 16-bit place.
  mMoveBy(int32_t(uint32_t(x) - uint32_t(fX)), int32_t(uint32_t(y) - uint32_t(fY)));
}

void tObjBase::mMoveBy(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  // The old area is reported before the step and the new one after it. Children move by the same
  // step because their places are in stage coordinates too.
  mInvalidateBounds();
  fX = gMoved16(fX, dx);
  fY = gMoved16(fY, dy);
  fBounds.mOffset(dx, dy);
  for (tObjBase* child = fFirstChild; child != nullptr; child = child->fNext) child->mMoveBy(dx, dy);
  mInvalidateBounds();
}

// The object's own shown flag is not tested here; a parent tests it before calling.
void tObjBase::mDraw(const tRect* clip) {
  if (fStage == nullptr) return;
  if (fSprite != nullptr && fSurface != nullptr) {
    // Fetched at the first draw and kept until the sprite is set again. If the cache yields
    // nothing, the image itself is drawn.
    if (!fSpans) fSpans = fStage->mGetSpanCache().mGet(fSprite);
    if (fSpans)
      fSurface->mDrawSpanImage(*fSpans, fX, fY, clip);
    else
      fSurface->mDrawImage(fSprite, fX, fY, clip);
  }
  for (tObjBase* child = fLastChild; child != nullptr; child = child->fPrevious)
    if (child->mIsShown()) child->mDraw(clip);
}

void tObjBase::mSetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  mInvalidateBounds();
  fBounds = tRect(left, top, right, bottom);
  // The parent may alter the request, so the area reported next is the constrained one.
  if (fParent != nullptr) fBounds = fParent->mConstrainChildRect(fBounds);
  mInvalidateBounds();
}

// True at the end of the focus chain alone: a parent whose child holds the focus answers false.
bool tObjBase::mHasFocus() { return fParent != nullptr && fParent->fFocusedChild == this && fFocusedChild == nullptr; }

void tObjBase::mSetDisabled(bool disabled) {
  for (tObjBase* child = fFirstChild; child != nullptr; child = child->fNext) child->mSetDisabled(disabled);
}

void tObjBase::mHide() {
  if (!mIsShown()) return;
  for (tObjBase* child = fFirstChild; child != nullptr; child = child->fNext) child->mHide();
  mInvalidateBounds();
  mSetFlag(kObjShown, false);
  if (fParent != nullptr && (fCapturedChild != nullptr || fParent->fCapturedChild == this)) {
    fParent->mReleaseCapture(this);
    // mReleaseCapture clears links from the parent upward, so this object's own link is cleared
    // separately.
    fCapturedChild = nullptr;
  }
}

const tString& tObjBase::mGetText() {
  // Static, so the returned reference stays valid after the call.
  static const tString sEmpty;
  return sEmpty;
}

bool tObjBase::mGetStringProperty(const tString&, tString& out) {
  // The output is overwritten even though the answer is false.
  out = tString();
  return false;
}

bool tObjBase::mGetIntProperty(const tString&, int32_t& out) {
  out = 0;
  return false;
}

void tObjBase::mIdle() {
  // Kept so that an outer pass over the same children gets its place back when a nested one ends.
  tObjBase* const outerCursor = fIdleCursor;
  fIdleFlags &= ~uint32_t(kIdleVisitRemoved);
  fIdleCursor = fFirstChild;
  while (fIdleCursor != nullptr) {
    tObjBase* child = fIdleCursor;
    if (child->mWantsIdle() && !child->mIsDisposed()) {
      if (child->fIdleHook != nullptr) child->fIdleHook(child);
      child->mIdle();
    }
    if ((fIdleFlags & kIdleVisitRemoved) != 0)
      fIdleFlags &= ~uint32_t(kIdleVisitRemoved);  // the removal already moved the cursor on
    else
      fIdleCursor = child->fNext;
  }
  fIdleCursor = outerCursor;
}

// The hook comes first; true from it keeps the event from the child's handler.
bool tObjBase::mOfferEvent(tObjBase* child, tEvtRecord& event) {
  if (child->fEventHook != nullptr && child->fEventHook(event, child)) return true;
  return child->mHandleEvent(event);
}

bool tObjBase::mHandleEvent(tEvtRecord& event) {
  if (fEventHook != nullptr && fEventHook(event, this)) return true;
  const bool captured = tMouseEvent::mIs(event) && fCapturedChild != nullptr;
  // The captured child gets the mouse event before its siblings. If it declines, the walk below
  // still offers the event around.
  if (captured && !fCapturedChild->mIsDisposed() && mOfferEvent(fCapturedChild, event)) return true;

  const tMouseEvent mouse = captured ? tMouseEvent::mFrom(event) : tMouseEvent{};
  tObjBase* const outerCursor = fEventCursor;
  bool handled = false;
  fEventCursor = fFirstChild;
  while (fEventCursor != nullptr) {
    tObjBase* child = fEventCursor;
    fIdleFlags &= ~uint32_t(kEventVisitRemoved);
    bool offer = !child->mIsDisposed();
    if (offer && captured) {
      // After a declined capture, a child must be shown, take the mouse and lie under the pointer,
      // unless it is flagged to go without the hit test.
      offer = child->mIsShown() && child->mHasFlag(kObjTakesMouse) &&
              (child->mHasFlag(kObjNoHitTest) || child->mHitTest(mouse.fX, mouse.fY));
    }
    if (offer && mOfferEvent(child, event)) {
      handled = true;
      // Leaves without reading the child again, as its handler may have removed it.
      break;
    }
    if ((fIdleFlags & kEventVisitRemoved) != 0)
      fIdleFlags &= ~uint32_t(kEventVisitRemoved);
    else
      fEventCursor = child->fNext;
  }
  fEventCursor = outerCursor;
  return handled;
}

void tObjBase::mInvalidateRect(const tRect& rect) {
  if (fParent != nullptr) fParent->mInvalidateRect(rect);
}

void tObjBase::mInvalidateBounds() {
  // Goes straight to the parent, bypassing this object's own mInvalidateRect. Empty bounds report
  // nothing.
  if (fParent != nullptr && !fBounds.mIsEmpty()) fParent->mInvalidateRect(fBounds);
}

void tObjBase::mCollectRects(tRectList& list) {
  // A hidden object leaves out its whole subtree.
  if (!mIsShown()) return;
  list.mAdd(fBounds);
  for (tObjBase* child = fFirstChild; child != nullptr; child = child->fNext) child->mCollectRects(list);
}

void tObjBase::mSetStage(tStageBase* stage) {
  fStage = stage;
  mInvalidateBounds();
  for (tObjBase* child = fFirstChild; child != nullptr; child = child->fNext) child->mSetStage(stage);
  fSurface = stage != nullptr ? stage->mGetSurface() : nullptr;
}

bool tObjBase::mHitTest(int32_t x, int32_t y) {
  if (!fBounds.mContains(x, y)) return false;
  if (fSprite == nullptr || mHasFlag(kObjBoundsOnly)) return true;
  // Coordinates are relative to the object's position, not to the corner of its bounds: at fX 100,
  // a point at x 95 is passed as -5.
  return gSpriteHitTest(fSprite, x - fX, y - fY);
}

void tObjBase::mShow() {
  if (mIsDisposed()) return;  // a disposed object stays hidden until it is deleted
  mInvalidateBounds();
  mSetFlag(kObjShown, true);
  // Also shows children that were hidden separately before.
  for (tObjBase* child = fFirstChild; child != nullptr; child = child->fNext) child->mShow();
}

void tObjBase::mSetSprite(const tImageHeader* image, bool boundsOnly) {
  mInvalidateBounds();
  mSetFlag(kObjBoundsOnly, boundsOnly);
  fSprite = image;
  fSpans.reset();  // even for the same address: the picture there may be another by now
  if (image != nullptr) {
    // The hot spot sits on the object's position: fX 100, hot spot 10 and width 64 give edges 90
    // and 154. These bounds are not constrained by the parent.
    const int32_t left = fX - image->fHotX;
    const int32_t top = fY - image->fHotY;
    fBounds = tRect(left, top, left + image->fWidth, top + image->fHeight);
    mInvalidateBounds();
  } else {
    mSetBounds(0, 0, 0, 0);
  }
}

void tObjBase::mSetSurface(tSurface* surface) {
  // An unchanged surface ends the call here, so the children are not visited.
  if (surface == fSurface) return;
  fSurface = surface;
  for (tObjBase* child = fFirstChild; child != nullptr; child = child->fNext) child->mSetSurface(surface);
}

void tObjBase::mDrawImage(int32_t sourceWidth, const uint8_t* pixels, int32_t x, int32_t y, const tRect& clip,
                          bool transparent) {
  if (fStage == nullptr || fSurface == nullptr || fSurface->mGetPixels() == nullptr || pixels == nullptr) return;
  const int32_t ox = fSurface->mGetOriginX();
  const int32_t oy = fSurface->mGetOriginY();
  const tRect& surfaceClip = fSurface->mGetClip();
  // Stage coordinates become surface coordinates by subtracting the origin, then the surface's
  // clip narrows them: a clip edge of 100 with origin 80 gives 20.
  const int32_t left = std::max<int32_t>(clip.fLeft - ox, surfaceClip.fLeft);
  const int32_t top = std::max<int32_t>(clip.fTop - oy, surfaceClip.fTop);
  const int32_t right = std::min<int32_t>(clip.fRight - ox, surfaceClip.fRight);
  const int32_t bottom = std::min<int32_t>(clip.fBottom - oy, surfaceClip.fBottom);
  if (left >= right || top >= bottom) return;
  gDrawImageClipped(sourceWidth, pixels, x - ox, y - oy, left, top, right, bottom, fSurface->mGetPixels(),
                    fSurface->mGetRowBytes(), fSurface->mGetClipHeight(), fSurface->mIsBottomUp(), transparent);
}

void tObjBase::mGetChildrenBounds(bool throughSetBounds) {
  tRect all = tRect::mEmptyMarker();
  // Hidden children count as well.
  for (tObjBase* child = fFirstChild; child != nullptr; child = child->fNext) all.mUnion(child->fBounds);
  if (all.mEquals(fBounds)) return;
  if (throughSetBounds) {
    mSetBounds(all.fLeft, all.fTop, all.fRight, all.fBottom);
    return;
  }
  // This path reports no area for redrawing and bypasses overrides of mSetBounds.
  fBounds = all;
  if (fParent != nullptr) fBounds = fParent->mConstrainChildRect(fBounds);
}

bool tObjBase::mCapture(tObjBase* child) {
  if (fCapturedChild != nullptr) return false;
  // Ancestors are asked before the link is set, so a refusal higher up leaves no partial chain
  // behind.
  if (fParent != nullptr && !fParent->mCapture(this)) return false;
  fCapturedChild = child;
  return true;
}

bool tObjBase::mReleaseCapture(tObjBase* child) {
  if (child != fCapturedChild) return false;
  if (fParent != nullptr && !fParent->mReleaseCapture(this)) return false;
  fCapturedChild = nullptr;
  return true;
}

tObjBase* tObjBase::mFindChildById(int32_t id) {
  // -1 is the id of an object that was never given one, so it matches nothing here.
  if (id == -1) return nullptr;
  for (tObjBase* child = fFirstChild; child != nullptr; child = child->fNext)
    if (child->fObjectId == id) return child;
  return nullptr;
}

tObjBase* tObjBase::mFindDescendantById(int32_t id) {
  if (fObjectId == id) return this;
  for (tObjBase* child = fFirstChild; child != nullptr; child = child->fNext)
    if (tObjBase* found = child->mFindDescendantById(id)) return found;
  return nullptr;
}

tObjBase* tObjBase::mFindChildByName(const tString& name) {
  const tAssetDirectory* cast = gGetAssetDirectory();
  // 0 stands for a name that was not found or a missing directory. The search starts with this
  // object, which may itself be the answer.
  const uint32_t id = cast != nullptr ? cast->mFindAssetId(name) : 0;
  return id != 0 ? mFindDescendantById(int32_t(id)) : nullptr;
}

void tObjBase::mMoveChildBehind(tObjBase* child, tObjBase* reference) {
  J8_ASSERT(child != nullptr && child->fParent == this && child != reference,
            "the moved child is the object's own and not the reference");
  J8_ASSERT(reference == nullptr || reference->fParent == this, "the reference is the object's own child");
  // A null reference means the back of the list. From A, B, C, moving A behind B gives B, A, C.
  if (reference != nullptr ? reference->fNext == child : fLastChild == child) return;
  // Splicing without mUnlink keeps parent, count, focus and capture. The z key is not changed
  // either.
  mSpliceOut(child);
  mLinkBefore(child, reference != nullptr ? reference->fNext : nullptr);
  child->mInvalidateBounds();
}

void tObjBase::mMoveChildInFront(tObjBase* child, tObjBase* reference) {
  J8_ASSERT(child != nullptr && child->fParent == this && child != reference,
            "the moved child is the object's own and not the reference");
  J8_ASSERT(reference == nullptr || reference->fParent == this, "the reference is the object's own child");
  if (reference != nullptr ? reference->fPrevious == child : fFirstChild == child) return;
  mSpliceOut(child);
  // A null reference means the front of the list.
  mLinkBefore(child, reference != nullptr ? reference : fFirstChild);
  child->mInvalidateBounds();
}

void tObjBase::mDispose() {
  if (mIsDisposed() || mHasFlag(kObjOwned)) return;
  if (tStageHost* stage = gGetStageHost()) {
    stage->mAddToTrash(this);
    return;
  }
  // No stage runs frames, so nothing can be visiting this object later in one.
  mSetFlag(kObjDisposed, true);
  if (fParent != nullptr) fParent->mRemoveChild(this, true);
  gDeleteChildrenRecursive(this);
  delete this;
}

void gDisposeObject(tObjBase* object) {
  if (object != nullptr) object->mDispose();
}

void gDeleteChildrenRecursive(tObjBase* object) {
  if (object == nullptr) return;
  for (tObjBase* child = object->mGetFirstChild(); child != nullptr;) {
    // Read before the deletion, because the child's destructor takes it out of the list.
    tObjBase* next = child->mGetNext();
    gDeleteChildrenRecursive(child);
    delete child;
    child = next;
  }
}

int32_t gDeleteObject(tObjBase* object) {
  delete object;
  return 0;
}

uint32_t tObjBase::mGlobalAssetId(uint32_t localId) const {
  const tAssetDirectory* cast = gGetAssetDirectory();
  // Ids of 0 or below, such as the initial -1, name no asset and give 0.
  return fObjectId > 0 && cast != nullptr ? cast->mLocalToGlobalId(uint32_t(fObjectId), localId) : 0;
}

uint16_t tObjBase::mGetAssetVersion() const {
  const tAssetDirectory* cast = gGetAssetDirectory();
  uint16_t version = kAssetVersion;
  if (fObjectId > 0 && cast != nullptr && cast->mFindAssetVersion(uint32_t(fObjectId), version)) return version;
  // Returns the constant, not the variable, which a failed lookup may have changed.
  return kAssetVersion;
}
