// tStageBase: the root of the object tree and the owner of the screen.
//
// The stage holds the back-buffer surface over the blitter part's buffer and the palette last
// set, collects every invalidated area of the tree as a dirty rectangle, and each frame redraws
// the merged rectangles (background first, then the overlapping children back to front) and
// hands exactly those to the blitter. It drains the event queue into the tree. The virtual hooks
// are where the game's own stage starts up, builds its contents and shuts down. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/tDirtyRectList.h"
#include "engine/gfx/tObjBase.h"
#include "engine/gfx/tSpanCache.h"
#include "engine/core/tPaletteEntry.h"

class tSurface;

class tStageBase : public tObjBase {
 public:
  tStageBase();
  ~tStageBase() override;

  virtual bool mStartUp() { return true; }
  virtual bool mPreShutdown() { return true; }
  // Asks the player, then asks the event manager to stop.
  virtual bool mQuit();
  virtual bool mCreateContents() { return true; }
  virtual void mShutDown();
  virtual void mDispatchEvents();
  virtual void mFlushEvents();
  virtual void mRedraw(bool blitAll);
  virtual void mReservedHookA() {}
  // Sets the cast's palette asset 1 when the cast has it, then a fill of colour 0 as the background.
  virtual void mInitBackground();
  virtual void mFrame();
  virtual void mReservedHookB(intptr_t) {}

  void mInvalidateRect(const tRect& rect) override;
  bool mTakeFocus(tObjBase* target) override;

  // Builds the back-buffer surface over the blitter part's buffer; false without a buffer.
  bool mSetup();
  // After the blitter's buffer was recreated: a new back buffer, the tree re-attached, all dirty.
  bool mReset();

  bool mSetPalette(const tPaletteEntry entries[kPaletteSize]);
  bool mSetPaletteRange(const tPaletteEntry* entries, int32_t first, int32_t count);
  const tPaletteEntry* mGetPalette() const { return fPalette; }
  // The palette asset of the cast; false when it cannot be read or set.
  bool mSetPaletteFromAsset(uint32_t id);

  // The background is drawn first under every dirty rectangle; the stage does not own it.
  tObjBase* mSetBackground(tObjBase* background);
  tObjBase* mGetBackground() const { return fBackground; }
  // A fill of `colour` over the whole back buffer as the background (owned by the stage).
  bool mAddFill(uint8_t colour);

  tSurface* mGetBackBuffer() const { return fBackBuffer.get(); }
  // The span images the objects of this stage draw their sprites with.
  tSpanCache& mGetSpanCache() { return fSpanCache; }
  tDirtyRectList& mGetDirtyList() { return fDirty; }
  const tDirtyRectList& mGetDirtyList() const { return fDirty; }
  bool mIsFading() const { return fFading; }

 protected:
  void mBlitRects(bool whole);

  bool fFading = false;
  tObjBase* fFader = nullptr;
  std::unique_ptr<tSurface> fFadeSurface;

 private:
  std::unique_ptr<tSurface> fBackBuffer;
  tPaletteEntry fPalette[kPaletteSize];
  tDirtyRectList fDirty;
  tSpanCache fSpanCache;
  tObjBase* fBackground = nullptr;
  std::unique_ptr<tObjBase> fOwnedFill;
};
