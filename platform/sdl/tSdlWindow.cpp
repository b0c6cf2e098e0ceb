#include "platform/sdl/tSdlWindow.h"
#include "platform/tEnvironment.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>
#include "platform/headless/tHeadlessDisplay.h"

namespace {

tWindowMessage gMessage(eWindowMessage message, intptr_t word = 0, intptr_t lng = 0, int32_t x = 0, int32_t y = 0,
                        uint32_t modifiers = 0) {
  tWindowMessage out;
  out.fMessage = message;
  out.fWord = word;
  out.fLong = lng;
  out.fX = x;
  out.fY = y;
  out.fModifiers = modifiers;
  return out;
}

uint32_t gCurrentModifiers() {
  int x = 0, y = 0;
  return gSdlModifiers(uint32_t(SDL_GetModState()), SDL_GetMouseState(&x, &y));
}

// UTF-8 text of one text-input event as UTF-16 units.
std::u16string gUtf16(const char* text) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    uint32_t code = *p;
    int extra = 0;
    if (code >= 0xF0) { code &= 0x07; extra = 3; }
    else if (code >= 0xE0) { code &= 0x0F; extra = 2; }
    else if (code >= 0xC0) { code &= 0x1F; extra = 1; }
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) code = (code << 6) | (*p & 0x3F);
    if (extra > 0) continue;  // cut short: dropped
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(char16_t(0xD800 + (code >> 10)));
      out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(char16_t(code));
    }
  }
  return out;
}

}  // namespace

int32_t gSdlKeyToVirtualKey(int32_t sdlKey) {
  switch (sdlKey) {
    case SDLK_BACKSPACE: return kVkBackspace;
    case SDLK_TAB: return kVkTab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return kVkEnter;
    case SDLK_ESCAPE: return kVkEscape;
    case SDLK_SPACE: return kVkSpace;
    case SDLK_PAGEUP: return kVkPageUp;
    case SDLK_PAGEDOWN: return kVkPageDown;
    case SDLK_END: return kVkEnd;
    case SDLK_HOME: return kVkHome;
    case SDLK_LEFT: return kVkLeft;
    case SDLK_UP: return kVkUp;
    case SDLK_RIGHT: return kVkRight;
    case SDLK_DOWN: return kVkDown;
    case SDLK_INSERT: return kVkInsert;
    case SDLK_DELETE: return kVkDelete;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return kVkShift;
    case SDLK_LCTRL: case SDLK_RCTRL: return kVkControl;
    default: break;
  }
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return kVkLetterA + (sdlKey - SDLK_a);
  if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return kVkF1 + (sdlKey - SDLK_F1);
  return 0;
}

uint32_t gSdlModifiers(uint32_t keyModifiers, uint32_t buttons) {
  uint32_t out = 0;
  if (buttons & SDL_BUTTON_LMASK) out |= kWinModLeft;
  if (buttons & SDL_BUTTON_RMASK) out |= kWinModRight;
  if (buttons & SDL_BUTTON_MMASK) out |= kWinModMiddle;
  if (keyModifiers & KMOD_SHIFT) out |= kWinModShift;
  if (keyModifiers & KMOD_CTRL) out |= kWinModControl;
  if (keyModifiers & KMOD_ALT) out |= kWinModAlt;
  return out;
}

// --- display ---------------------------------------------------------------------------------

tSdlDisplay::~tSdlDisplay() { mDetach(); }

bool tSdlDisplay::mAttach(SDL_Window* window) {
  mDetach();
  fRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (fRenderer == nullptr) fRenderer = SDL_CreateRenderer(window, -1, 0);
  if (fRenderer == nullptr) return false;
  return mGetWidth() <= 0 || mMakeTexture();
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
  if (fTexture != nullptr && fTextureWidth == mGetWidth() && fTextureHeight == mGetHeight()) return true;
  if (fTexture != nullptr) SDL_DestroyTexture(fTexture);
  fTexture = SDL_CreateTexture(fRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, mGetWidth(),
                               mGetHeight());
  fTextureWidth = fTexture != nullptr ? mGetWidth() : 0;
  fTextureHeight = fTexture != nullptr ? mGetHeight() : 0;
  return fTexture != nullptr;
}

bool tSdlDisplay::mSetFrameSize(int32_t width, int32_t height) {
  return tHeadlessDisplay::mSetFrameSize(width, height) && mMakeTexture();
}

void tSdlDisplay::mEndPresent() {
  tHeadlessDisplay::mEndPresent();
  mShow();
}

void tSdlDisplay::mShow() {
  if (fRenderer == nullptr || fTexture == nullptr) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(fTexture, nullptr, &pixels, &pitch) != 0) return;
  uint32_t colours[kPaletteSize];
  for (int32_t i = 0; i < kPaletteSize; ++i) {
    const tPaletteEntry& entry = mPalette()[i];
    colours[i] = 0xFF000000u | (uint32_t(entry.fRed) << 16) | (uint32_t(entry.fGreen) << 8) | entry.fBlue;
  }
  const std::vector<uint8_t>& frame = mFrame();
  for (int32_t y = 0; y < fTextureHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + intptr_t(y) * pitch);
    const uint8_t* source = frame.data() + size_t(y) * size_t(mGetWidth());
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

// --- window ----------------------------------------------------------------------------------

tSdlWindow::tSdlWindow() {
  fFrameLimit = gFrameLimitFromEnvironment();
  gEnvironmentValue("J8_SCREENSHOT", fScreenshotPath);
}

tSdlWindow::~tSdlWindow() {
  mDestroyWindow();
  fQueue.clear();
  if (fVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool tSdlWindow::mInit(std::string& reason) {
  if (fVideo) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  fVideo = true;
  return true;
}

void tSdlWindow::mGetScreenSize(int32_t& width, int32_t& height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    width = 1280;
    height = 1024;
    return;
  }
  width = mode.w;
  height = mode.h;
}

bool tSdlWindow::mCreateWindow(const std::string& title, int32_t width, int32_t height, bool popup) {
  if (fWindow != nullptr) return true;
  const uint32_t flags = uint32_t(SDL_WINDOW_HIDDEN) | (popup ? uint32_t(SDL_WINDOW_BORDERLESS) : 0u);
  const int x = popup ? 0 : int(SDL_WINDOWPOS_CENTERED);
  const int y = popup ? 0 : int(SDL_WINDOWPOS_CENTERED);
  fWindow = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
  if (fWindow == nullptr) return false;
  if (!fDisplay.mAttach(fWindow)) {
    SDL_DestroyWindow(fWindow);
    fWindow = nullptr;
    return false;
  }
  SDL_StartTextInput();
  return true;
}

void tSdlWindow::mShowWindow() {
  if (fWindow != nullptr) SDL_ShowWindow(fWindow);
}

void tSdlWindow::mDestroyWindow() {
  if (fWindow == nullptr) return;
  SDL_StopTextInput();
  if (fCaptured) SDL_CaptureMouse(SDL_FALSE);
  fCaptured = false;
  fDisplay.mDetach();
  SDL_DestroyWindow(fWindow);
  fWindow = nullptr;
  fQueue.push_back(gMessage(kMsgDestroy));
}

void tSdlWindow::mCheckTimers() {
  const uint64_t now = SDL_GetTicks64();
  for (tTimer& timer : fTimers) {
    if (now < timer.fDue) continue;
    timer.fDue = now + timer.fPeriod;
    fQueue.push_back(gMessage(kMsgTimer, timer.fId));
  }
}

bool tSdlWindow::mPeekMessage(tWindowMessage& out) {
  if (fQueue.empty()) {
    SDL_Event event;
    while (fQueue.empty() && SDL_PollEvent(&event) != 0) mTranslate(&event);
    if (fQueue.empty()) mCheckTimers();
  }
  if (fQueue.empty()) return false;
  out = fQueue.front();
  fQueue.pop_front();
  return true;
}

void tSdlWindow::mTranslate(const void* sdlEvent) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
  switch (event.type) {
    case SDL_QUIT:
      fQueue.push_back(gMessage(kMsgClose));
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: fQueue.push_back(gMessage(kMsgClose)); break;
        case SDL_WINDOWEVENT_EXPOSED: fQueue.push_back(gMessage(kMsgPaint)); break;
        case SDL_WINDOWEVENT_MOVED: fQueue.push_back(gMessage(kMsgMove, event.window.data1, event.window.data2)); break;
        case SDL_WINDOWEVENT_MAXIMIZED: fQueue.push_back(gMessage(kMsgSysCommand, kSysMaximise)); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      const uint32_t modifiers = gSdlModifiers(event.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
      const int32_t key = gSdlKeyToVirtualKey(event.key.keysym.sym);
      if (key == 0) break;
      fQueue.push_back(gMessage((modifiers & kWinModAlt) ? kMsgSysKeyDown : kMsgKeyDown, key, 0, 0, 0, modifiers));
      // Control with a letter types no text here; the shell expects the control character.
      if ((modifiers & kWinModControl) && !(modifiers & kWinModAlt) && key >= kVkLetterA && key < kVkLetterA + 26)
        fQueue.push_back(gMessage(kMsgChar, key - kVkLetterA + 1, 0, 0, 0, modifiers));
      break;
    }
    case SDL_TEXTINPUT: {
      const uint32_t modifiers = gCurrentModifiers();
      for (char16_t unit : gUtf16(event.text.text)) {
        if (unit == u' ') continue;  // Space arrives as its key
        fQueue.push_back(gMessage(kMsgChar, unit, 0, 0, 0, modifiers));
      }
      break;
    }
    case SDL_MOUSEMOTION:
      fQueue.push_back(gMessage(kMsgMouseMove, 0, 0, event.motion.x, event.motion.y,
                                gSdlModifiers(uint32_t(SDL_GetModState()), event.motion.state)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const bool twice = down && event.button.clicks >= 2;
      eWindowMessage message;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT: message = down ? (twice ? kMsgLeftDouble : kMsgLeftDown) : kMsgLeftUp; break;
        case SDL_BUTTON_RIGHT: message = down ? (twice ? kMsgRightDouble : kMsgRightDown) : kMsgRightUp; break;
        case SDL_BUTTON_MIDDLE: message = down ? (twice ? kMsgMiddleDouble : kMsgMiddleDown) : kMsgMiddleUp; break;
        default: return;
      }
      fQueue.push_back(gMessage(message, 0, 0, event.button.x, event.button.y, gCurrentModifiers()));
      break;
    }
    default:
      break;
  }
}

void tSdlWindow::mFrameDone() {
  ++fFrames;
  if (fFrameLimit < 0 || fFrames != fFrameLimit) return;
  if (!fScreenshotPath.empty() && !fDisplay.mScreenshot(fScreenshotPath))
    std::fprintf(stderr, "could not write the screenshot %s: %s\n", fScreenshotPath.c_str(), SDL_GetError());
  fQueue.push_back(gMessage(kMsgClose));
}

void tSdlWindow::mStartTimer(int32_t id, uint32_t milliseconds) {
  mStopTimer(id);
  fTimers.push_back({id, milliseconds, SDL_GetTicks64() + milliseconds});
}

void tSdlWindow::mStopTimer(int32_t id) {
  for (auto at = fTimers.begin(); at != fTimers.end(); ++at)
    if (at->fId == id) {
      fTimers.erase(at);
      return;
    }
}

void tSdlWindow::mCaptureMouse(bool capture) {
  if (capture == fCaptured) return;
  SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
  fCaptured = capture;
}

void tSdlWindow::mShowPointer(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void tSdlWindow::mWarpPointer(int32_t x, int32_t y) {
  if (fWindow != nullptr) SDL_WarpMouseInWindow(fWindow, x, y);
}

void tSdlWindow::mInvalidate() { fQueue.push_back(gMessage(kMsgPaint)); }

// --- message boxes ---------------------------------------------------------------------------

int tSdlMessageBoxes::mShow(const std::string& title, const std::string& text, int kind) {
  std::vector<SDL_MessageBoxButtonData> buttons;
  const int flagEnter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  const int flagEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  switch (kind) {
    case 1: buttons = {{flagEnter, kAnswerOk, "OK"}, {flagEscape, kAnswerCancel, "Cancel"}}; break;
    case 2: buttons = {{flagEnter, kAnswerYes, "Yes"}, {flagEscape, kAnswerNo, "No"}}; break;
    case 3: buttons = {{flagEnter, kAnswerYes, "Yes"}, {0, kAnswerNo, "No"}, {flagEscape, kAnswerCancel, "Cancel"}}; break;
    default: kind = 0; buttons = {{flagEnter | flagEscape, kAnswerOk, "OK"}}; break;
  }
  SDL_MessageBoxData data{};
  data.flags = kind >= 2 ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
  data.window = fWindow.mGetWindow();
  data.title = title.c_str();
  data.message = text.c_str();
  data.numbuttons = int(buttons.size());
  data.buttons = buttons.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) return kind;
  return pressed;
}
