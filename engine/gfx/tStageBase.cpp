/*
 * Runs the screen as a dirty-rectangle loop: invalidated areas gather in fDirty, mRedraw repaints
 * what lies under the merged rectangles, and mBlitRects passes them to the blitter. mSetup has to
 * succeed first, because it lays the surface over the blitter's memory and gives fDirty the clip
 * that later serves as the screen size for fills and blits. mReset does the same again for a
 * replaced buffer. Palette changes go through the blitter, while fPalette keeps the last table
 * given.
 */
#include "engine/gfx/tStageBase.h"

#include <algorithm>

#include "engine/gfx/tBltPart.h"
#include "engine/gfx/tAssetDirectory.h"
#include "engine/gfx/tFillObj.h"
#include "engine/gfx/tSurface.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tEvtMgr.h"

tStageBase::tStageBase() = default;

tStageBase::~tStageBase() {
  // fOwnedFill is about to delete this object, so the plain pointer to it is cleared before the
  // members and the base class go.
  if (fBackground == fOwnedFill.get()) fBackground = nullptr;
}

bool tStageBase::mQuit() {
  gGetEvtMgr().mRequestQuit(0, true);
  return true;
}

void tStageBase::mShutDown() {
  if (mGetStage() != nullptr) mSetStage(nullptr);
}

void tStageBase::mDispatchEvents() {
  tEvtMgr& events = gGetEvtMgr();
  tEvtRecord record;
  while (events.mPopEvent(record)) {
    mHandleEvent(record);
    events.mDisposeEvent(record);
  }
}

void tStageBase::mFlushEvents() {
  tEvtMgr& events = gGetEvtMgr();
  tEvtRecord record;
  while (events.mPopEvent(record)) events.mDisposeEvent(record);
}

void tStageBase::mInitBackground() {
  // The game palette is the cast's first asset; a cast without one keeps the palette as it is.
  const tAssetDirectory* cast = gGetAssetDirectory();
  if (cast != nullptr && cast->mHasAsset(1)) mSetPaletteFromAsset(1);
  // The fill takes its size from the clip of fDirty, so mSetup has to come before this call.
  mAddFill(0);
}

bool tStageBase::mSetPaletteFromAsset(uint32_t id) {
  tAssetDirectory* cast = gGetAssetDirectory();
  if (cast == nullptr) return false;
  tPaletteEntry entries[kPaletteSize];
  // An engine error while reading counts as an unreadable palette; other exceptions pass through
  // to the caller.
  try {
    if (!cast->mReadPalette(id, entries)) return false;
  } catch (const tJ8EngineErr&) {
    return false;
  }
  return mSetPalette(entries);
}

void tStageBase::mFrame() {
  // Idle work and events come before drawing, so that what they invalidate appears in this same
  // frame.
  mIdle();
  mDispatchEvents();
  mRedraw(false);
}

void tStageBase::mInvalidateRect(const tRect& rect) { fDirty.mAdd(rect); }

bool tStageBase::mTakeFocus(tObjBase* target) {
  // The present holder has to let go first; if it refuses, the focus stays where it was.
  if (mGetFocusedChild() != nullptr && !mReleaseFocus()) return false;
  // As the root it needs no parent's consent.
  mSetFocusedChild(target != this ? target : nullptr);
  return true;
}

bool tStageBase::mSetup() {
  tBltPart* blitter = gGetBltPart();
  if (blitter == nullptr || blitter->mGetBits() == nullptr) return false;
  const int32_t width = blitter->mGetWidth();
  const int32_t height = blitter->mGetHeight();
  fBackBuffer = std::make_unique<tSurface>(blitter->mGetBits(), 0, 0, width, height, blitter->mGetRowBytes(), false,
                                           blitter->mIsBottomUp());
  mSetSurface(fBackBuffer.get());
  mSetStage(this);
  fDirty.mEmpty();
  fDirty.mSetClip(tRect(0, 0, width, height));
  return true;
}

bool tStageBase::mReset() {
  tSurface* const current = mGetSurface();
  tBltPart* blitter = gGetBltPart();
  if (blitter == nullptr || blitter->mGetBits() == nullptr) return false;
  // The tree must stop using a surface other than the back buffer, such as the fade surface,
  // before the next line may delete it.
  if (current != fBackBuffer.get()) mSetSurface(nullptr);
  if (current == fFadeSurface.get()) fFadeSurface.reset();
  const int32_t width = blitter->mGetWidth();
  const int32_t height = blitter->mGetHeight();
  fBackBuffer = std::make_unique<tSurface>(blitter->mGetBits(), 0, 0, width, height, blitter->mGetRowBytes(), false,
                                           blitter->mIsBottomUp());
  mSetSurface(fBackBuffer.get());
  mSetStage(this);
  // mSetBackground does not link the background in as a child, so it is attached separately. Only
  // the stage's own fill is stretched to the new size; another background keeps its bounds.
  if (fBackground != nullptr) {
    fBackground->mSetStage(this);
    if (fBackground == fOwnedFill.get()) fBackground->mSetBounds(0, 0, width, height);
  }
  fDirty.mEmpty();
  fDirty.mSetClip(tRect(0, 0, width, height));
  fDirty.mAdd(fDirty.mGetClip());
  return true;
}

bool tStageBase::mSetPalette(const tPaletteEntry entries[kPaletteSize]) {
  if (entries == nullptr) return false;
  tBltPart* blitter = gGetBltPart();
  bool answered = false;
  if (blitter != nullptr) {
    blitter->mBeforePaletteChange();
    answered = blitter->mSetPalette(entries);
    blitter->mAfterPaletteChange();
  }
  // The table is kept even without a blitter or when the blitter refuses it; the result tells only
  // what the blitter answered.
  std::copy(entries, entries + kPaletteSize, fPalette);
  return answered;
}

bool tStageBase::mSetPaletteRange(const tPaletteEntry* entries, int32_t first, int32_t count) {
  if (entries == nullptr || first < 0 || count < 0 || first + count > kPaletteSize) return false;
  // The range is laid over a copy of the current table and the whole is set: first 10 and count 3
  // replace entries 10 to 12.
  tPaletteEntry table[kPaletteSize];
  std::copy(fPalette, fPalette + kPaletteSize, table);
  std::copy(entries, entries + count, table + first);
  return mSetPalette(table);
}

tObjBase* tStageBase::mSetBackground(tObjBase* background) {
  tObjBase* const previous = fBackground;
  fBackground = background;
  if (background != nullptr) {
    background->mSetZKey(0x7FFFFFFF);
    background->mSetStage(this);
    mInvalidateRect(background->mGetBounds());
  }
  return previous;
}

bool tStageBase::mAddFill(uint8_t colour) {
  auto fill = std::make_unique<tFillObj>(colour);
  const tRect area = fDirty.mGetClip();
  fill->mSetBounds(area.fLeft, area.fTop, area.fRight, area.fBottom);
  mSetBackground(fill.get());
  // The previous fill is deleted here, after fBackground has already moved to the new one.
  fOwnedFill = std::move(fill);
  return true;
}

void tStageBase::mRedraw(bool blitAll) {
  // During a fade the fader draws without a clip and the whole screen is blitted, so the collected
  // rectangles are simply dropped.
  if (fFading) {
    if (fFader != nullptr) fFader->mDraw(nullptr);
    mBlitRects(true);
    fDirty.mEmpty();
    return;
  }
  const bool dirty = fDirty.mMerge();
  if (dirty) {
    for (const tRect& rect : fDirty.mRects()) {
      if (fBackground != nullptr && fBackground->mGetBounds().mOverlaps(rect)) fBackground->mDraw(&rect);
      // Walking from the last child to the first paints back to front, so earlier children cover
      // later ones.
      for (tObjBase* child = mGetLastChild(); child != nullptr; child = child->mGetPrevious())
        if (child->mIsShown() && child->mGetBounds().mOverlaps(rect)) child->mDraw(&rect);
    }
  }
  if (!dirty && !blitAll) {
    fDirty.mEmpty();
    return;
  }
  // The blit reads the merged rectangles, so the list may be emptied only afterwards. With blitAll
  // the screen is sent even when nothing was dirty.
  mBlitRects(blitAll);
  fDirty.mEmpty();
}

void tStageBase::mBlitRects(bool whole) {
  tBltPart* blitter = gGetBltPart();
  if (blitter == nullptr) return;
  const tRect area = fDirty.mGetClip();
  const bool bottomUp = fBackBuffer != nullptr && fBackBuffer->mIsBottomUp();
  const int32_t bufferHeight = area.mHeight();
  blitter->mBeginDraw();
  if (whole) {
    blitter->mBlit(area.fLeft, area.fTop, area.mWidth(), area.mHeight(), area.fLeft, area.fTop);
  } else {
    for (const tRect& rect : fDirty.mRects()) {
      const int32_t width = std::max(rect.mWidth(), 0);
      const int32_t height = std::max(rect.mHeight(), 0);
      // In a bottom-up buffer the source row is counted from the other end: with height 480, a
      // rectangle at top 100 and 20 rows high starts at 360.
      const int32_t sourceY = bottomUp ? bufferHeight - rect.fTop - height : rect.fTop;
      blitter->mBlit(rect.fLeft, rect.fTop, width, height, rect.fLeft, sourceY);
    }
  }
  blitter->mEndDraw();
}
