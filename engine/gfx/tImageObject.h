// tImageObject: a picture that is not an engine image but can copy parts of itself into 8-bit
// pixels (decoded pictures, images of the help browser). tSurface::mDrawImageObject draws one.
#pragma once

#include <cstdint>

#include "engine/gfx/tRect.h"

class tImageObject {
 public:
  virtual ~tImageObject() = default;
  virtual int32_t mGetWidth() const = 0;
  virtual int32_t mGetHeight() const = 0;
  virtual int32_t mGetDepth() const = 0;  // bits per pixel; only 8 is drawn
  // Copies `region` (image coordinates, inside the image) so that its top row lands at
  // `firstRow`; each further row is `rowStep` bytes on (negative for a bottom-up destination).
  virtual void mCopyRegion(const tRect& region, uint8_t* firstRow, intptr_t rowStep) const = 0;
};
