/*
 * Keeps the 8-bit back buffer and hands rectangles of it to the display backend, along with the
 * colours to show them in. mCreate makes the buffer and loads the first palette, and mResize
 * replaces the buffer alone. A frame runs from mBeginDraw through any number of mBlit calls to
 * mEndDraw, and mBlit refuses outside that span.
 */
#include "engine/gfx/twBlt.h"

#include <algorithm>
#include <new>

#include "platform/tDisplayBackend.h"

tBltPart* gGetBltPart() { return tPart::mFindPart<tBltPart>(); }

void twBlt::mStart() {
  fCreated = false;
  fDrawing = false;
  fBits.reset();
  fRowBytes = fWidth = fHeight = 0;
  fDestX = fDestY = 0;
}

bool twBlt::mMakeBuffer(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  // Rounds up to a multiple of 4: a width of 5 gives rows of 8 bytes.
  const int32_t rowBytes = (width + 3) & ~3;
  std::unique_ptr<uint8_t[]> bits(new (std::nothrow) uint8_t[size_t(rowBytes) * size_t(height)]());
  if (!bits) return false;
  if (!gDisplayBackend().mSetFrameSize(x + width, y + height)) return false;
  // The members change only after both the allocation and the frame size have succeeded, so a
  // failed resize keeps the old buffer and its dimensions.
  fBits = std::move(bits);
  fDestX = int16_t(x);
  fDestY = int16_t(y);
  fWidth = width;
  fHeight = height;
  fRowBytes = rowBytes;
  return true;
}

bool twBlt::mCreate(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (fCreated) return true;
  if (!mMakeBuffer(x, y, width, height)) throw KolvaBltException();
  fCreated = true;
  // The system colours must be read before mSetPalette, which takes the first and last ten entries
  // from them.
  gDisplayBackend().mGetSystemPalette(fSystemColours);
  for (tPaletteEntry& entry : fSystemColours) entry.fReserved = 0;
  mSetPalette(fSystemColours);
  return true;
}

void twBlt::mDestroy() {
  if (!fCreated) return;
  fCreated = false;
  fDrawing = false;
  fBits.reset();
}

bool twBlt::mResize(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!mMakeBuffer(x, y, width, height)) return false;
  fCreated = true;
  return true;
}

bool twBlt::mSetPalette(const tPaletteEntry entries[kPaletteSize]) {
  if (entries == nullptr) return false;
  for (int32_t i = 0; i < kPaletteSize; ++i) {
    fColourTable[i] = (i < 10 || i >= 246) ? fSystemColours[i] : entries[i];
    fColourTable[i].fReserved = 0;
  }
  tDisplayBackend& display = gDisplayBackend();
  std::copy(fColourTable, fColourTable + kPaletteSize, fShown);
  switch (display.mGetPaletteUse()) {
    case kPaletteUseNoStatic:
      fShown[0] = gPaletteEntry(0, 0, 0);
      fShown[255] = gPaletteEntry(255, 255, 255);
      break;
    case kPaletteUseStatic: {
      tPaletteEntry system[kPaletteSize];
      display.mGetSystemPalette(system);
      // The reserved entries are split between both ends: 20 gives 10 at each end, 7 gives 3.
      const int32_t half = std::clamp(display.mGetReservedEntries(), 0, 20) / 2;
      for (int32_t i = 0; i < half; ++i) {
        fShown[i] = system[i];
        fShown[kPaletteSize - 1 - i] = system[kPaletteSize - 1 - i];
      }
      break;
    }
    case kPaletteUseOther: break;
  }
  for (tPaletteEntry& entry : fShown) entry.fReserved = 0;
  return display.mSetPalette(fShown);
}

bool twBlt::mBeginDraw() {
  // A refused mBeginPresent leaves fDrawing false; this call still returns true, and the refusal
  // shows in mBlit.
  if (!fDrawing) fDrawing = gDisplayBackend().mBeginPresent();
  return true;
}

bool twBlt::mBlit(int32_t destX, int32_t destY, int32_t width, int32_t height, int32_t sourceX, int32_t sourceY) {
  if (!fCreated || !fDrawing || !fBits) return false;
  return gDisplayBackend().mPresent(fBits.get(), fRowBytes, fWidth, fHeight, sourceX, sourceY, width, height,
                                    fDestX + destX, fDestY + destY);
}

bool twBlt::mEndDraw() {
  if (fDrawing) gDisplayBackend().mEndPresent();
  fDrawing = false;
  return true;
}
