// tBltPart: the blitter part, owner of the 8-bit back buffer.
//
// The start-up creates the back buffer with the stage's size; the stage builds its surface over
// the buffer, changes the palette through mBeforePaletteChange / mSetPalette /
// mAfterPaletteChange, and copies its dirty rectangles to the screen with mBlit between
// mBeginDraw and mEndDraw. twBlt is the implementation; it presents through the platform's
// display backend. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tPart.h"
#include "engine/core/tPaletteEntry.h"

class tBltPart : public tPart {
 public:
  // The back buffer or its drawing context could not be made.
  class KolvaBltException : public tJ8EngineErr {
   public:
    KolvaBltException() : tJ8EngineErr("Could not make the blitter's back buffer.", 2) {}
  };

  virtual bool mCreate(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void mDestroy() = 0;
  virtual bool mResize(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual bool mBeforePaletteChange() = 0;
  virtual bool mSetPalette(const tPaletteEntry entries[kPaletteSize]) = 0;
  virtual bool mAfterPaletteChange() = 0;
  virtual bool mBeginDraw() = 0;
  virtual bool mBlit(int32_t destX, int32_t destY, int32_t width, int32_t height, int32_t sourceX, int32_t sourceY) = 0;
  virtual bool mEndDraw() = 0;

  // The back buffer: null until created.
  virtual uint8_t* mGetBits() = 0;
  virtual int32_t mGetWidth() = 0;
  virtual int32_t mGetHeight() = 0;
  virtual int32_t mGetRowBytes() = 0;
  virtual bool mIsBottomUp() = 0;
};

// The started blitter part, or null when there is none.
tBltPart* gGetBltPart();
