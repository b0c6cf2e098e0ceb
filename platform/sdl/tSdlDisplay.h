// The SDL display: it keeps the 8-bit frame and palette in a headless display and, at the end of
// every present, converts the frame through the palette into a streaming texture and presents it
// with vsync where the renderer offers it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/headless/tHeadlessDisplay.h"
#include "platform/tDisplayBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class tSdlDisplay : public tDisplayBackend {
 public:
  ~tSdlDisplay() override;
  bool mAttach(SDL_Window* window);
  void mDetach();

  bool mSetFrameSize(int32_t width, int32_t height) override;
  void mGetSystemPalette(tPaletteEntry out[kPaletteSize]) override { fFrame.mGetSystemPalette(out); }
  ePaletteUse mGetPaletteUse() override { return fFrame.mGetPaletteUse(); }
  int32_t mGetReservedEntries() override { return fFrame.mGetReservedEntries(); }
  bool mSetPalette(const tPaletteEntry colours[kPaletteSize]) override { return fFrame.mSetPalette(colours); }
  bool mBeginPresent() override { return fFrame.mBeginPresent(); }
  bool mPresent(const uint8_t* pixels, int32_t rowBytes, int32_t bufferWidth, int32_t bufferHeight, int32_t sourceX,
                int32_t sourceY, int32_t width, int32_t height, int32_t destX, int32_t destY) override {
    return fFrame.mPresent(pixels, rowBytes, bufferWidth, bufferHeight, sourceX, sourceY, width, height, destX, destY);
  }
  void mEndPresent() override;
  void mFillBlack() override;

  // Shows the last frame again and writes what the renderer holds as a BMP file.
  bool mScreenshot(const std::string& path);

 private:
  bool mMakeTexture();
  void mShow();

  tHeadlessDisplay fFrame;
  SDL_Renderer* fRenderer = nullptr;
  SDL_Texture* fTexture = nullptr;
  int32_t fTextureWidth = 0, fTextureHeight = 0;
};
