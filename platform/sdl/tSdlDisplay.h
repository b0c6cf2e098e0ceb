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

// What the window draws over the frame at every present: its menus.
class tSdlDisplayOverlay {
 public:
  virtual ~tSdlDisplayOverlay() = default;
  virtual void mDrawOverlay(SDL_Renderer* renderer) = 0;
  // Whether it lies over the frame now (not only beside it), so that every present shows the
  // whole frame again beneath it.
  virtual bool mCoversFrame() const = 0;
  // The renderer went, and the textures made with it.
  virtual void mRendererGone() = 0;
};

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

  // The frame lands `top` rows below the window's top (the menu bar's rows are above it).
  void mSetFrameTop(int32_t top);
  void mSetOverlay(tSdlDisplayOverlay* overlay) { fOverlay = overlay; }
  // Shows the frame and the overlay again as they are (the overlay changed).
  void mRepaint();

  // Whether the next present converts the whole frame, and whether the renderer keeps its
  // picture between presents (for tests).
  bool mWholeFrameDue() const { return fWholeDue; }
  bool mRendererKeepsPicture() const { return fKeepsPicture; }

 private:
  bool mMakeTexture();
  void mShow();
  // The frame and the overlay into the renderer, before its present.
  void mCompose();
  // Converts and uploads one rectangle of the frame; false when the texture cannot be locked.
  bool mUpload(int32_t x, int32_t y, int32_t width, int32_t height);

  tHeadlessDisplay fFrame;
  tPaletteConverter fConverter;
  SDL_Renderer* fRenderer = nullptr;
  SDL_Texture* fTexture = nullptr;
  int32_t fTextureWidth = 0, fTextureHeight = 0;
  bool fKeepsPicture = false;
  bool fWholeDue = true;
  int32_t fTop = 0;
  tSdlDisplayOverlay* fOverlay = nullptr;
};
