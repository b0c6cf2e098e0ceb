// twBlt: the blitter part over the platform's display backend.
//
// Owns a top-down 8-bit back buffer whose rows are the width rounded up to 4 bytes. Its colour
// table is the game palette in entries 10 to 245 and the system's colours in 0 to 9 and 246 to
// 255; what is shown follows the system's palette rules (no static colours: entry 0 black and 255
// white; static colours: the reserved first and last entries keep the system's own colours).
#pragma once

#include <memory>

#include "engine/gfx/tBltPart.h"

class twBlt : public tBltPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  bool mIsSame(const tPart* other) const override { return dynamic_cast<const tBltPart*>(other) != nullptr; }
  void mStart() override;
  void mStop() override { mDestroy(); }

  // Throws KolvaBltException when the back buffer cannot be had.
  bool mCreate(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void mDestroy() override;
  bool mResize(int32_t x, int32_t y, int32_t width, int32_t height) override;
  bool mBeforePaletteChange() override { return true; }
  bool mSetPalette(const tPaletteEntry entries[kPaletteSize]) override;
  bool mAfterPaletteChange() override { return true; }
  bool mBeginDraw() override;
  bool mBlit(int32_t destX, int32_t destY, int32_t width, int32_t height, int32_t sourceX, int32_t sourceY) override;
  bool mEndDraw() override;

  uint8_t* mGetBits() override { return fBits.get(); }
  int32_t mGetWidth() override { return fWidth; }
  int32_t mGetHeight() override { return fHeight; }
  int32_t mGetRowBytes() override { return fRowBytes; }
  bool mIsBottomUp() override { return false; }

  bool mIsCreated() const { return fCreated; }
  // The back buffer's colour table, and the colours the display was last given.
  const tPaletteEntry* mGetColourTable() const { return fColourTable; }
  const tPaletteEntry* mGetShownPalette() const { return fShown; }

 private:
  bool mMakeBuffer(int32_t x, int32_t y, int32_t width, int32_t height);

  bool fCreated = false;
  bool fDrawing = false;
  std::unique_ptr<uint8_t[]> fBits;
  int32_t fRowBytes = 0;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  int16_t fDestX = 0;
  int16_t fDestY = 0;
  tPaletteEntry fSystemColours[kPaletteSize];
  tPaletteEntry fColourTable[kPaletteSize];
  tPaletteEntry fShown[kPaletteSize];
};
