#include "platform/sdl/tSdlDisplay.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

namespace {

// Past this many rectangles, or this share of the frame, one upload of everything is cheaper.
constexpr size_t kMostRectangles = 64;
constexpr int64_t kMostAreaPercent = 50;

}  // namespace

tSdlDisplay::~tSdlDisplay() { mDetach(); }

bool tSdlDisplay::mAttach(SDL_Window* window) {
  mDetach();
  // The frame is an 8-bit picture drawn by the processor and presented by its changed rectangles:
  // SDL's own software renderer copies just those into the window's pixels, where a GL renderer
  // (often a software one itself on a desktop without a GPU driver) redraws the whole window each
  // present and costs a GL library and its threads in memory and at start-up.
  fRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (fRenderer == nullptr) fRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (fRenderer == nullptr) fRenderer = SDL_CreateRenderer(window, -1, 0);
  if (fRenderer == nullptr) return false;
  SDL_RendererInfo info;
  fKeepsPicture = SDL_GetRendererInfo(fRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  fWholeDue = true;
  return fFrame.mGetWidth() <= 0 || mMakeTexture();
}

void tSdlDisplay::mDetach() {
  if (fRenderer != nullptr && fOverlay != nullptr) fOverlay->mRendererGone();
  if (fTexture != nullptr) SDL_DestroyTexture(fTexture);
  if (fRenderer != nullptr) SDL_DestroyRenderer(fRenderer);
  fTexture = nullptr;
  fRenderer = nullptr;
  fTextureWidth = fTextureHeight = 0;
  fKeepsPicture = false;
}

bool tSdlDisplay::mMakeTexture() {
  if (fRenderer == nullptr) return true;
  if (fTexture != nullptr && fTextureWidth == fFrame.mGetWidth() && fTextureHeight == fFrame.mGetHeight()) return true;
  if (fTexture != nullptr) SDL_DestroyTexture(fTexture);
  // 0xFFRRGGBB words, in the window's own layout of them when it has one of the two, so that a
  // renderer drawing into the window's pixels copies rows as they are.
  const uint32_t windowFormat = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(fRenderer));
  const uint32_t format = windowFormat == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  fTexture = SDL_CreateTexture(fRenderer, format, SDL_TEXTUREACCESS_STREAMING, fFrame.mGetWidth(), fFrame.mGetHeight());
  // The frame is opaque: a copy, never a blend.
  if (fTexture != nullptr) SDL_SetTextureBlendMode(fTexture, SDL_BLENDMODE_NONE);
  fTextureWidth = fTexture != nullptr ? fFrame.mGetWidth() : 0;
  fTextureHeight = fTexture != nullptr ? fFrame.mGetHeight() : 0;
  fWholeDue = true;
  return fTexture != nullptr;
}

bool tSdlDisplay::mSetFrameSize(int32_t width, int32_t height) {
  fWholeDue = true;
  return fFrame.mSetFrameSize(width, height) && mMakeTexture();
}

bool tSdlDisplay::mSetPalette(const tPaletteEntry colours[kPaletteSize]) {
  if (!fFrame.mSetPalette(colours)) return false;
  // New colours show every pixel anew, at the next present as before.
  if (fConverter.mSetColours(colours)) fWholeDue = true;
  return true;
}

void tSdlDisplay::mEndPresent() {
  fFrame.mEndPresent();
  mShow();
}

void tSdlDisplay::mFillBlack() {
  if (fRenderer == nullptr) return;
  SDL_SetRenderDrawColor(fRenderer, 0, 0, 0, 255);
  SDL_RenderClear(fRenderer);
  if (fOverlay != nullptr) fOverlay->mDrawOverlay(fRenderer);
  SDL_RenderPresent(fRenderer);
  fWholeDue = true;  // the window no longer shows the texture
}

bool tSdlDisplay::mUpload(int32_t x, int32_t y, int32_t width, int32_t height) {
  const SDL_Rect area{x, y, width, height};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(fTexture, &area, &pixels, &pitch) != 0) return false;
  const size_t frameWidth = size_t(fFrame.mGetWidth());
  fConverter.mConvert(fFrame.mFrame().data() + size_t(y) * frameWidth + size_t(x), frameWidth,
                      static_cast<uint32_t*>(pixels), size_t(pitch), width, height);
  SDL_UnlockTexture(fTexture);
  return true;
}

void tSdlDisplay::mShow() {
  if (fRenderer == nullptr || fTexture == nullptr) return;
  const std::vector<tHeadlessDisplay::tPresented>& rects = fFrame.mLastFrameRects();
  const int64_t frameArea = int64_t(fTextureWidth) * fTextureHeight;
  int64_t area = 0;
  for (const tHeadlessDisplay::tPresented& rect : rects) area += int64_t(rect.fWidth) * rect.fHeight;
  const bool whole = fWholeDue || rects.size() > kMostRectangles || area * 100 >= frameArea * kMostAreaPercent;
  if (whole) {
    if (!mUpload(0, 0, fTextureWidth, fTextureHeight)) return;
    fWholeDue = false;
  } else {
    for (const tHeadlessDisplay::tPresented& rect : rects)
      if (!mUpload(rect.fX, rect.fY, rect.fWidth, rect.fHeight)) {
        fWholeDue = true;  // what the texture holds is behind: all of it next time
        return;
      }
  }
  if (fKeepsPicture && !whole && (fOverlay == nullptr || !fOverlay->mCoversFrame())) {
    for (const tHeadlessDisplay::tPresented& rect : rects) {
      const SDL_Rect part{rect.fX, rect.fY, rect.fWidth, rect.fHeight};
      const SDL_Rect to{rect.fX, rect.fY + fTop, rect.fWidth, rect.fHeight};
      SDL_RenderCopy(fRenderer, fTexture, &part, &to);
    }
    if (fOverlay != nullptr) fOverlay->mDrawOverlay(fRenderer);
  } else {
    mCompose();
  }
  SDL_RenderPresent(fRenderer);
}

void tSdlDisplay::mCompose() {
  // The frame and the overlay cover the whole window, so nothing needs clearing first.
  const SDL_Rect to{0, fTop, fTextureWidth, fTextureHeight};
  SDL_RenderCopy(fRenderer, fTexture, nullptr, &to);
  if (fOverlay != nullptr) fOverlay->mDrawOverlay(fRenderer);
}

void tSdlDisplay::mSetFrameTop(int32_t top) {
  if (top != fTop) fWholeDue = true;
  fTop = top;
}

void tSdlDisplay::mRepaint() {
  if (fRenderer == nullptr || fTexture == nullptr) return;
  if (fWholeDue) {
    if (!mUpload(0, 0, fTextureWidth, fTextureHeight)) return;
    fWholeDue = false;
  }
  mCompose();
  SDL_RenderPresent(fRenderer);
}

bool tSdlDisplay::mScreenshot(const std::string& path) {
  if (fRenderer == nullptr || fTexture == nullptr) return false;
  // Read back before presenting: what is in the renderer after a present is undefined.
  SDL_SetRenderDrawColor(fRenderer, 0, 0, 0, 255);
  SDL_RenderClear(fRenderer);
  mCompose();
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(fRenderer, &width, &height) != 0) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_BGR24);
  if (shot == nullptr) return false;
  bool ok = SDL_RenderReadPixels(fRenderer, nullptr, SDL_PIXELFORMAT_BGR24, shot->pixels, shot->pitch) == 0;
  SDL_RenderPresent(fRenderer);
  const std::string temporary = path + ".tmp";
  ok = ok && SDL_SaveBMP(shot, temporary.c_str()) == 0 && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  SDL_FreeSurface(shot);
  return ok;
}
