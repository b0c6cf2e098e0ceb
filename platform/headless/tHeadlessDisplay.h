#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tDisplayBackend.h"

// The headless display: an 8-bit frame and its colours in memory.
class tHeadlessDisplay : public tDisplayBackend {
 public:
  struct tPresented {
    int32_t fX, fY, fWidth, fHeight;  // where in the frame, after cutting
  };

  tHeadlessDisplay();

  bool mSetFrameSize(int32_t width, int32_t height) override;
  void mGetSystemPalette(tPaletteEntry out[kPaletteSize]) override;
  ePaletteUse mGetPaletteUse() override { return fPaletteUse; }
  int32_t mGetReservedEntries() override { return fReservedEntries; }
  bool mSetPalette(const tPaletteEntry colours[kPaletteSize]) override;
  bool mBeginPresent() override;
  bool mPresent(const uint8_t* pixels, int32_t rowBytes, int32_t bufferWidth, int32_t bufferHeight, int32_t sourceX,
                int32_t sourceY, int32_t width, int32_t height, int32_t destX, int32_t destY) override;
  void mEndPresent() override;
  // Counted only: the frame holds palette indices, not colours.
  void mFillBlack() override { ++fBlackFills; }
  int32_t mGetBlackFills() const { return fBlackFills; }

  int32_t mGetWidth() const { return fWidth; }
  int32_t mGetHeight() const { return fHeight; }
  uint8_t mPixel(int32_t x, int32_t y) const;
  const std::vector<uint8_t>& mFrame() const { return fFrame; }
  const tPaletteEntry* mPalette() const { return fPalette; }
  // Frames ended so far, and the rectangles presented in the last one.
  int32_t mGetFrameCount() const { return fFrameCount; }
  const std::vector<tPresented>& mLastFrameRects() const { return fLastRects; }

  // The frame as an 8-bit BMP file with its palette (bottom-up rows, padded to 4 bytes).
  std::vector<uint8_t> mEncodeBMP() const;
  bool mDumpFrame(const std::string& path) const;
  // Back to a new display's state (no frame, nothing presented, default system palette).
  void mReset();

  // What the headless "system" answers; tests change them.
  ePaletteUse fPaletteUse = kPaletteUseNoStatic;
  int32_t fReservedEntries = 20;
  tPaletteEntry fSystemPalette[kPaletteSize];

 private:
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  std::vector<uint8_t> fFrame;
  tPaletteEntry fPalette[kPaletteSize];
  bool fPresenting = false;
  int32_t fFrameCount = 0;
  int32_t fBlackFills = 0;
  std::vector<tPresented> fCurrentRects;
  std::vector<tPresented> fLastRects;
};

tHeadlessDisplay& gHeadlessDisplay();
