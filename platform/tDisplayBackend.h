// The display as the blitter part presents through it.
//
// The engine draws into an 8-bit back buffer of its own; the backend only shows it. It keeps the
// frame the back buffer lands in (the window's client area), answers what the system's palette
// looks like (its static colours and how many entries it reserves), takes the 256 colours that
// the 8-bit values are to be shown in, and copies rectangles of the back buffer into its frame
// between mBeginPresent and mEndPresent. Presenting converts through the colours last set.
//
// Until a windowed backend installs itself, the headless one serves: a real 8-bit frame buffer
// with its palette that tests read and that can be written out as a BMP picture.
#pragma once

#include <cstdint>

#include "engine/core/tPaletteEntry.h"

enum ePaletteUse : int32_t {
  kPaletteUseNoStatic = 1,  // the game may use every entry; 0 shows black and 255 white
  kPaletteUseStatic = 2,    // the system keeps its static colours in the first and last entries
  kPaletteUseOther = 3,
};

class tDisplayBackend {
 public:
  virtual ~tDisplayBackend() = default;

  // The frame's size in pixels; false when it cannot be had.
  virtual bool mSetFrameSize(int32_t width, int32_t height) = 0;
  virtual void mGetSystemPalette(tPaletteEntry out[kPaletteSize]) = 0;
  virtual ePaletteUse mGetPaletteUse() = 0;
  virtual int32_t mGetReservedEntries() = 0;
  // The colours the 8-bit values are shown in from now on.
  virtual bool mSetPalette(const tPaletteEntry colours[kPaletteSize]) = 0;

  virtual bool mBeginPresent() = 0;
  // Copies width x height pixels at (sourceX, sourceY) of a top-down 8-bit buffer to
  // (destX, destY) of the frame; what falls outside either is cut.
  virtual bool mPresent(const uint8_t* pixels, int32_t rowBytes, int32_t bufferWidth, int32_t bufferHeight,
                        int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, int32_t destX,
                        int32_t destY) = 0;
  virtual void mEndPresent() = 0;
  // Shows the whole frame black at once: the window's first paint, before the stage has drawn.
  // The frame's pixels are left as they are; the next present shows them again.
  virtual void mFillBlack() = 0;
};

tDisplayBackend& gDisplayBackend();
// Installs a backend (the window, or a test's); null puts the headless one back.
void gSetDisplayBackend(tDisplayBackend* backend);
