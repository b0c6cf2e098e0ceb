#include "platform/sdl/tSdlDisplay.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

tSdlDisplay::~tSdlDisplay() { mDetach(); }

bool tSdlDisplay::mAttach(SDL_Window* window) {
  mDetach();
  fRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (fRenderer == nullptr) fRenderer = SDL_CreateRenderer(window, -1, 0);
  if (fRenderer == nullptr) return false;
  return fFrame.mGetWidth() <= 0 || mMakeTexture();
}

void tSdlDisplay::mDetach() {
  if (fTexture != nullptr) SDL_DestroyTexture(fTexture);
  if (fRenderer != nullptr) SDL_DestroyRenderer(fRenderer);
  fTexture = nullptr;
  fRenderer = nullptr;
  fTextureWidth = fTextureHeight = 0;
}

bool tSdlDisplay::mMakeTexture() {
  if (fRenderer == nullptr) return true;
  if (fTexture != nullptr && fTextureWidth == fFrame.mGetWidth() && fTextureHeight == fFrame.mGetHeight()) return true;
  if (fTexture != nullptr) SDL_DestroyTexture(fTexture);
  fTexture = SDL_CreateTexture(fRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fFrame.mGetWidth(),
                               fFrame.mGetHeight());
  fTextureWidth = fTexture != nullptr ? fFrame.mGetWidth() : 0;
  fTextureHeight = fTexture != nullptr ? fFrame.mGetHeight() : 0;
  return fTexture != nullptr;
}

bool tSdlDisplay::mSetFrameSize(int32_t width, int32_t height) {
  return fFrame.mSetFrameSize(width, height) && mMakeTexture();
}

void tSdlDisplay::mEndPresent() {
  fFrame.mEndPresent();
  mShow();
}

void tSdlDisplay::mFillBlack() {
  if (fRenderer == nullptr) return;
  SDL_SetRenderDrawColor(fRenderer, 0, 0, 0, 255);
  SDL_RenderClear(fRenderer);
  SDL_RenderPresent(fRenderer);
}

void tSdlDisplay::mShow() {
  if (fRenderer == nullptr || fTexture == nullptr) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(fTexture, nullptr, &pixels, &pitch) != 0) return;
  uint32_t colours[kPaletteSize];
  for (int32_t i = 0; i < kPaletteSize; ++i) {
    const tPaletteEntry& entry = fFrame.mPalette()[i];
    colours[i] = 0xFF000000u | (uint32_t(entry.fRed) << 16) | (uint32_t(entry.fGreen) << 8) | entry.fBlue;
  }
  const std::vector<uint8_t>& frame = fFrame.mFrame();
  for (int32_t y = 0; y < fTextureHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + intptr_t(y) * pitch);
    const uint8_t* source = frame.data() + size_t(y) * size_t(fFrame.mGetWidth());
    for (int32_t x = 0; x < fTextureWidth; ++x) row[x] = colours[source[x]];
  }
  SDL_UnlockTexture(fTexture);
  SDL_SetRenderDrawColor(fRenderer, 0, 0, 0, 255);
  SDL_RenderClear(fRenderer);
  SDL_RenderCopy(fRenderer, fTexture, nullptr, nullptr);
  SDL_RenderPresent(fRenderer);
}

bool tSdlDisplay::mScreenshot(const std::string& path) {
  if (fRenderer == nullptr || fTexture == nullptr) return false;
  // Read back before presenting: what is in the renderer after a present is undefined.
  SDL_SetRenderDrawColor(fRenderer, 0, 0, 0, 255);
  SDL_RenderClear(fRenderer);
  SDL_RenderCopy(fRenderer, fTexture, nullptr, nullptr);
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
