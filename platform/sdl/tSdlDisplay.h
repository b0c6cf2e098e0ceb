// The SDL display: it keeps the 8-bit frame and palette in a headless display and, at the end of
// every present, converts what changed through the palette into a streaming texture and
// presents it with vsync where the renderer offers it.
//
// Only the rectangles presented in the frame are converted and uploaded; the whole frame is when
// they cover most of it, after the colours changed, and when the texture is new. A renderer that
// draws into the window's own pixels (SDL's software renderer) keeps its picture between
// presents, so it is given only the changed rectangles as well; any other renderer gets the
// whole texture every time, since what it shows after a present is not kept.
#pragma once

#include <cstdint>
#include <string>

#include "platform/headless/tHeadlessDisplay.h"
#include "platform/sdl/tPaletteConverter.h"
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
  bool mSetPalette(const tPaletteEntry colours[kPaletteSize]) override;
  bool mBeginPresent() override { return fFrame.mBeginPresent(); }
  bool mPresent(const uint8_t* pixels, int32_t rowBytes, int32_t bufferWidth, int32_t bufferHeight, int32_t sourceX,
                int32_t sourceY, int32_t width, int32_t height, int32_t destX, int32_t destY) override {
    return fFrame.mPresent(pixels, rowBytes, bufferWidth, bufferHeight, sourceX, sourceY, width, height, destX, destY);
  }
  void mEndPresent() override;
  void mFillBlack() override;

  // Shows the last frame again and writes what the renderer holds as a BMP file.
  bool mScreenshot(const std::string& path);

  // Whether the next present converts the whole frame, and whether the renderer keeps its
  // picture between presents (for tests).
  bool mWholeFrameDue() const { return fWholeDue; }
  bool mRendererKeepsPicture() const { return fKeepsPicture; }

 private:
  bool mMakeTexture();
  void mShow();
  // Converts and uploads one rectangle of the frame; false when the texture cannot be locked.
  bool mUpload(int32_t x, int32_t y, int32_t width, int32_t height);

  tHeadlessDisplay fFrame;
  tPaletteConverter fConverter;
  SDL_Renderer* fRenderer = nullptr;
  SDL_Texture* fTexture = nullptr;
  int32_t fTextureWidth = 0, fTextureHeight = 0;
  bool fKeepsPicture = false;
  bool fWholeDue = true;
};
