// The SDL window's menus: the menu bar drawn in a strip above the stage (the window is taller by
// it) or, in a popup window, over the stage's top rows while the pointer is there; drop-down and
// pop-up menus drawn over the stage, with check marks, grayed entries, separators, sub-menus and
// right-aligned shortcut texts, in DejaVu Sans through FreeType, in true colour (so palette
// changes and fades of the stage leave them alone).
//
// The window hands every SDL event to mTakeEvent first. A press on a title, F10, or Alt pressed
// and released alone opens the bar; mTrackPopup opens a pop-up. Either runs the menus' loop
// (tMenuBackend.h) until they close, then posts the chosen command. The font is
// "Fonts/DejaVuSans.ttf" beside the program, else Debian's copy; without one the menus are
// drawn without their texts. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless/tMenuModel.h"
#include "platform/sdl/tMenuFont.h"
#include "platform/sdl/tMenuTracker.h"
#include "platform/sdl/tSdlDisplay.h"

class tSdlWindow;
class tMenuCanvas;
union SDL_Event;

class tSdlMenus : public tMenuModel, public tSdlDisplayOverlay {
 public:
  // The shadow's room around a menu.
  static constexpr int32_t kShadowMargin = 10;

  explicit tSdlMenus(tSdlWindow& window);
  ~tSdlMenus() override;

  bool mDestroyMenu(tNativeMenu menu) override;
  bool mSetWindowMenu(tNativeMenu menu) override;
  void mDrawMenuBar() override;
  bool mTrackPopup(tNativeMenu menu, int32_t x, int32_t y, bool alignRight) override;
  int32_t mGetMenuBarHeight() const override { return fHasBar ? tMenuTracker::kBarHeight : 0; }
  bool mIsBarOverClient() const override { return fPopupWindow && mBarShown(); }

  // The window is a popup (the bar then lies over the stage).
  void mSetPopupWindow(bool popup) { fPopupWindow = popup; }
  // Rows above the client area.
  int32_t mClientTop() const { return fHasBar && !fPopupWindow ? tMenuTracker::kBarHeight : 0; }
  // Takes the events that belong to the bar (and runs the menus' loop when one opens them);
  // false leaves the event to the window.
  bool mTakeEvent(const SDL_Event& event);
  bool mIsOpen() const { return fInLoop; }
  const tMenuTracker& mTracker() const { return fTracker; }

  void mDrawOverlay(SDL_Renderer* renderer) override;
  bool mCoversFrame() const override { return !fTracker.mLevels().empty() || mIsBarOverClient(); }
  void mRendererGone() override;

  // The pictures the overlay is made of (for tests): the bar, and each open menu with its shadow.
  void mPaintBar(tMenuCanvas& canvas);
  void mPaintLevel(const tMenuTracker::tLevel& level, tMenuCanvas& canvas);

 private:
  bool mBarShown() const;
  void mOpenFont();
  void mSizeTracker();
  // The menus' loop; unarmed, a button's release chooses nothing until the pointer moved or
  // pressed (the release of the press that opened a pop-up).
  void mRun(bool armed);
  void mLoopEvent(const SDL_Event& event);
  void mRepaint();
  void mForgetTextures(bool destroy);

  tSdlWindow& fWindow;
  tMenuFont fFont;
  bool fFontTried = false;
  tMenuTracker fTracker;
  bool fPopupWindow = false;
  bool fHasBar = false;
  bool fPointerAtTop = false;  // popup window: the pointer reached the top row
  bool fInLoop = false;
  bool fArmed = false;
  bool fAltAlone = false;
  bool fDirty = true;
  SDL_Renderer* fRenderer = nullptr;
  struct tPanel {
    SDL_Texture* fTexture = nullptr;
    int32_t fX = 0, fY = 0, fWidth = 0, fHeight = 0;
  };
  std::vector<tPanel> fPanels;  // the bar first when it shows
};
