/*
 * Runs and draws the menus in two halves that meet in fTracker. Outside a menu, mTakeEvent picks
 * the events that belong to the bar and, when one opens a menu, calls mRun, a nested loop that
 * reads SDL itself and feeds the tracker until it is done; the chosen command then goes into the
 * window's queue. Changes don't draw: they set fDirty and ask the display to repaint, and
 * mDrawOverlay later rebuilds the textures and copies them over the frame. The tracker needs the
 * font and the current window size before it can place or hit anything, so mSizeTracker comes
 * before such calls.
 */
#include "platform/sdl/tSdlMenus.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/tMenuCanvas.h"
#include "platform/sdl/tSdlKeys.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tDebugDevices.h"
#include "platform/tTerminationSignals.h"
#include "platform/tUserFolders.h"

namespace {

// The look: a light bar and white menus with a blue highlight, as desktops draw them today.
constexpr uint32_t kBarBackground = 0xFFF3F3F3;
// These colours are written alpha, red, green, blue, the order of the ARGB8888 textures in
// mDrawOverlay.
constexpr uint32_t kBarLine = 0xFFD9D9D9;
constexpr uint32_t kTitleHover = 0xFFE1E1E1;
constexpr uint32_t kTitleOpen = 0xFFD2E0F5;
constexpr uint32_t kMenuBorder = 0xFFC6C6C6;
constexpr uint32_t kMenuBody = 0xFFFFFFFF;
constexpr uint32_t kSeparator = 0xFFE3E3E3;
constexpr uint32_t kHighlight = 0xFF2F6FD6;
constexpr uint32_t kHighlightGrayed = 0xFFEEEEEE;
constexpr uint32_t kText = 0xFF1C1C1C;
constexpr uint32_t kTextGrayed = 0xFFA4A4A4;
constexpr uint32_t kTextOnHighlight = 0xFFFFFFFF;
constexpr uint32_t kShortcutText = 0xFF6E6E6E;
constexpr uint32_t kShortcutGrayed = 0xFFC0C0C0;
constexpr uint32_t kShortcutOnHighlight = 0xFFE3ECFA;
constexpr int32_t kMenuRadius = 7;
constexpr int32_t kRowRadius = 5;
constexpr int32_t kShadowDrop = 3;
constexpr uint8_t kShadowAlpha = 64;
// The longest the loop waits between looks at the window's queue.
constexpr uint32_t kLongestWaitMs = 50;

const char* const kCheckMark = "\xE2\x9C\x93";     // U+2713
const char* const kSubMenuArrow = "\xE2\x80\xBA";  // U+203A

const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Centres ascent plus descent in the row and returns the baseline: top 0, height 20, ascent 12 and
// descent 4 give (20 - 12 - 4) / 2 + 12 = 14.
int32_t gBaseline(const tMenuFont& font, int32_t top, int32_t height) {
  return top + (height - font.mAscent() - font.mDescent()) / 2 + font.mAscent();
}

}  // namespace

tSdlMenus::tSdlMenus(tSdlWindow& window) : fWindow(window), fTracker(*this, fFont) {}

// The textures are dropped, not destroyed: SDL frees a renderer's textures with the renderer, so
// these pointers may already be dead.
tSdlMenus::~tSdlMenus() { mForgetTextures(false); }

// fFontTried is set before the attempts, so a missing font is looked for and reported once and not
// again at each draw.
void tSdlMenus::mOpenFont() {
  if (fFontTried) return;
  fFontTried = true;
  std::string reason, second;
  if (fFont.mOpen(gProgramFolder() + "/Fonts/DejaVuSans.ttf", tMenuTracker::kFontPixels, reason)) return;
  if (fFont.mOpen(kSystemFont, tMenuTracker::kFontPixels, second)) return;
  gDebugDevices().mWriteStandardError(("pairlock: the menus have no font (" + reason + "; " + second + ")\n").c_str());
}

// Menus are placed within the window, so its size is read afresh before each use. Without a window
// the size is 0 by 0.
void tSdlMenus::mSizeTracker() {
  mOpenFont();
  int width = 0, height = 0;
  if (SDL_Window* window = fWindow.mGetWindow()) SDL_GetWindowSize(window, &width, &height);
  fTracker.mSetWindowSize(width, height);
}

// An ordinary window shows its bar whenever it has one. A popup window shows it while the pointer
// is at the top, or while a menu opened from the bar is up, even if the pointer has moved down
// into that menu.
bool tSdlMenus::mBarShown() const {
  if (!fHasBar) return false;
  if (!fPopupWindow) return true;
  return fPointerAtTop || (fInLoop && fTracker.mFromBar());
}

// Marks the pictures stale without asking for a repaint. If the menu is open, mRun notices through
// mDropVanished on its next turn.
bool tSdlMenus::mDestroyMenu(tNativeMenu menu) {
  if (!tMenuModel::mDestroyMenu(menu)) return false;
  fDirty = true;
  return true;
}

bool tSdlMenus::mSetWindowMenu(tNativeMenu menu) {
  if (!tMenuModel::mSetWindowMenu(menu)) return false;
  const bool had = fHasBar;
  fHasBar = menu != 0;
  fDirty = true;
  // The window is resized only when a bar appears or goes, not when one menu replaces another.
  // fHasBar must be up to date by now, because mMenuBarChanged asks mClientTop for the new height.
  if (had != fHasBar) fWindow.mMenuBarChanged();
  return true;
}

void tSdlMenus::mDrawMenuBar() {
  tMenuModel::mDrawMenuBar();
  fDirty = true;
  mRepaint();
}

void tSdlMenus::mRepaint() {
  fDirty = true;
  fWindow.mGetDisplay().mRepaint();
}

bool tSdlMenus::mTakeEvent(const SDL_Event& event) {
  if (fInLoop) return false;
  // fHasBar says a strip is shown, bar that its menu can still be found. With the first and not
  // the second, the strip still takes presses but opens nothing.
  const bool bar = fHasBar && mFind(mGetWindowMenu()) != nullptr;
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (!fHasBar) return false;
      const int32_t y = event.motion.y;
      if (fPopupWindow) {
        // The bar shows when the pointer reaches the top row and goes when it leaves the bar.
        const bool atTop = fPointerAtTop ? y < tMenuTracker::kBarHeight : y <= 0;
        if (atTop != fPointerAtTop) {
          fPointerAtTop = atTop;
          fTracker.mSetHover(-1);
          mRepaint();
        }
      }
      // Off the bar the highlight goes and the motion is passed on, so the window still sees the
      // pointer move.
      if (!mBarShown() || y >= tMenuTracker::kBarHeight) {
        if (fTracker.mSetHover(-1)) mRepaint();
        return false;
      }
      mSizeTracker();
      if (fTracker.mSetHover(bar ? fTracker.mTitleAt(event.motion.x, y) : -1)) mRepaint();
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // A button used while Alt is held means Alt was not pressed alone.
      fAltAlone = false;
      if (!mBarShown() || event.button.y >= tMenuTracker::kBarHeight) return false;
      // Releases and the other buttons are swallowed over the bar; passed on, they would reach the
      // window as clicks above its client area or on the stage under the bar.
      if (event.type == SDL_MOUSEBUTTONUP || event.button.button != SDL_BUTTON_LEFT || !bar) return true;
      mSizeTracker();
      const int32_t title = fTracker.mTitleAt(event.button.x, event.button.y);
      if (title < 0) return true;
      fTracker.mSelectTitle(title);
      fTracker.mMouseDown(event.button.x, event.button.y);
      mRun(true);  // its release chooses a command that stands on the bar itself
      return true;
    }
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_LALT || event.key.keysym.sym == SDLK_RALT) {
        // An auto-repeated Alt, or one pressed with Control or Shift, does not count as alone. The
        // key is still left to the window.
        fAltAlone = event.key.repeat == 0 && (event.key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT)) == 0;
        return false;
      }
      fAltAlone = false;
      if (bar && (event.key.keysym.mod & KMOD_ALT) != 0 && (event.key.keysym.mod & KMOD_CTRL) == 0 &&
          event.key.keysym.sym >= SDLK_a && event.key.keysym.sym <= SDLK_z) {
        // Alt and a title's first letter open that menu.
        mSizeTracker();
        // The keycodes of the letters run in order, so SDLK_f gives 'a' + 5 = 'f'. When no title
        // has the letter, the window gets the key.
        const int32_t title = fTracker.mTitleWithLetter(char('a' + (event.key.keysym.sym - SDLK_a)));
        if (title < 0) return false;
        fTracker.mOpenTitle(title, true);
        mRun(false);
        return true;
      }
      if (event.key.keysym.sym != SDLK_F10 || (event.key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT)) != 0 || !bar)
        return false;
      mSizeTracker();
      fTracker.mSelectTitle(0);
      mRun(false);
      return true;
    case SDL_KEYUP:
      if ((event.key.keysym.sym != SDLK_LALT && event.key.keysym.sym != SDLK_RALT) || !fAltAlone) return false;
      fAltAlone = false;
      if (!bar) return false;
      mSizeTracker();
      fTracker.mSelectTitle(0);
      mRun(false);
      return true;
    case SDL_WINDOWEVENT:
      // Switching away with Alt+Tab takes the focus while Alt is down; without this a later
      // release could open the bar.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) fAltAlone = false;
      return false;
    default: return false;
  }
}

// Blocks until the pop-up closes. True says that it was shown, not that something was chosen: a
// choice arrives afterwards as kMsgMenuCommand. A second pop-up is refused while the loop runs.
// The tracker works in window coordinates, so the bar's height is added to the client y.
bool tSdlMenus::mTrackPopup(tNativeMenu menu, int32_t x, int32_t y, bool alignRight) {
  if (mFind(menu) == nullptr || fInLoop || fWindow.mGetWindow() == nullptr) return false;
  mSizeTracker();
  fTracker.mOpenPopup(menu, x, y + mClientTop(), alignRight);
  mRun(false);
  return true;
}

// Each turn handles one thing, in this order: a queued message, an SDL event, one idle message,
// then a wait. Queued messages go to the menu window procedure, so the program keeps working
// behind the open menu.
void tSdlMenus::mRun(bool armed) {
  if (fTracker.mIsDone()) return;
  fInLoop = true;
  fArmed = armed;
  fAltAlone = false;
  // Puts the state back on each way out, an exception from the procedure included. It runs after
  // the last lines of mRun, which matters: mChosen must be read before mClose resets the tracker.
  struct tLeave {
    tSdlMenus& fMenus;
    ~tLeave() {
      fMenus.fInLoop = false;
      fMenus.fTracker.mClose();
      fMenus.fTracker.mSetHover(-1);
      fMenus.mRepaint();
    }
  } leave{*this};
  mRepaint();
  tWindowQueue& queue = fWindow.mGetQueue();
  bool idleSent = false;
  while (!fTracker.mIsDone()) {
    if (gTerminationRequestPending()) {  // the window's own loop ends the program
      fTracker.mCancel();
      break;
    }
    // A message handled on the last turn may have destroyed an open menu, so its levels are
    // dropped before anything uses them.
    if (fTracker.mDropVanished()) mRepaint();
    if (fTracker.mIsDone()) break;
    const tMenuWindowProcedure procedure = gMenuWindowProcedure();
    tWindowMessage message;
    if (procedure != nullptr && queue.mPop(message)) {
      // The loop ends for a quit or a close, which the window's own loop then takes.
      if (message.fMessage == kMsgQuit || message.fMessage == kMsgClose || message.fMessage == kMsgDestroy) {
        // The message has already been popped, so it is posted again; otherwise the window's own
        // loop would not see the quit or close.
        queue.mPost(message);
        fTracker.mCancel();
        break;
      }
      procedure(message);
      continue;
    }
    SDL_Event event;
    if (SDL_PollEvent(&event) != 0) {
      mLoopEvent(event);
      idleSent = false;
      continue;
    }
    // Sent once when both queues run dry, and again only after another SDL event. Queued messages
    // don't reset idleSent, so a procedure that posts something in answer to the idle message
    // can't keep the loop spinning.
    if (!idleSent && procedure != nullptr) {
      tWindowMessage idle;
      idle.fMessage = kMsgEnterMenuIdle;
      procedure(idle);
      idleSent = true;
      continue;
    }
    uint32_t wait = kLongestWaitMs;
    uint32_t toTimer = 0;
    // Waits for the next timer within 1 to 50 ms: a timer due now gives 1, one in 20 ms gives 20,
    // one in 400 ms gives 50. The upper limit also bounds how long a termination request goes
    // unnoticed.
    if (procedure != nullptr && queue.mMillisecondsToTimer(toTimer)) wait = std::clamp<uint32_t>(toTimer, 1, wait);
    if (SDL_WaitEventTimeout(&event, int(wait)) != 0) {
      mLoopEvent(event);
      idleSent = false;
    }
  }
  // -1 means that the menu closed without a choice, and nothing is posted.
  const intptr_t chosen = fTracker.mChosen();
  if (chosen != -1) queue.mPost(kMsgMenuCommand, chosen);
}

// Turns one SDL event into a tracker call and repaints if the tracker reports a change. Events
// without a case here, such as text input and key releases, are swallowed, so typing in a menu
// does not reach the window.
void tSdlMenus::mLoopEvent(const SDL_Event& event) {
  bool changed = false;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      fArmed = true;
      changed = fTracker.mMouseMove(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      fArmed = true;
      changed = fTracker.mMouseDown(event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      // The release of the press that opened a pop-up chooses nothing.
      if (fArmed) changed = fTracker.mMouseUp(event.button.x, event.button.y);
      break;
    case SDL_KEYDOWN:
      // The keys that open the bar also close it.
      if (event.key.keysym.sym == SDLK_F10 || event.key.keysym.sym == SDLK_LALT || event.key.keysym.sym == SDLK_RALT) {
        fTracker.mCancel();
        changed = true;
      } else {
        changed = fTracker.mKey(gSdlKeyCodes(event.key.keysym.sym).fVirtual);
      }
      break;
    case SDL_QUIT:
      fWindow.mGetQueue().mPost(kMsgClose);
      // Cancelling ends the loop before it could pop the close just posted, which is thus left for
      // the window's own loop.
      fTracker.mCancel();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        fWindow.mGetQueue().mPost(kMsgClose);
        fTracker.mCancel();
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        fTracker.mCancel();  // menus close when the window loses the keyboard
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        changed = true;
      }
      break;
    default: break;
  }
  if (changed) mRepaint();
}

// Pass true only while the renderer that made the textures still exists. Either way the pictures
// are rebuilt at the next draw.
void tSdlMenus::mForgetTextures(bool destroy) {
  for (tPanel& panel : fPanels)
    if (destroy && panel.fTexture != nullptr) SDL_DestroyTexture(panel.fTexture);
  fPanels.clear();
  fDirty = true;
}

void tSdlMenus::mRendererGone() {
  mForgetTextures(false);  // they went with the renderer
  fRenderer = nullptr;
}

void tSdlMenus::mPaintBar(tMenuCanvas& canvas) {
  mOpenFont();
  canvas.mFillRect(0, 0, canvas.mWidth(), tMenuTracker::kBarHeight, kBarBackground);
  // The line takes the strip's last row, so the titles below are centred in kBarHeight - 1.
  canvas.mFillRect(0, tMenuTracker::kBarHeight - 1, canvas.mWidth(), 1, kBarLine);
  const tNativeMenuData* bar = mFind(mGetWindowMenu());
  if (bar == nullptr) return;
  const std::vector<tMenuRect> titles = fTracker.mTitles();
  for (size_t i = 0; i < titles.size(); ++i) {
    const tNativeMenuItem& item = bar->fItems[i];
    if (item.mIsSeparator()) continue;
    const tMenuRect& title = titles[i];
    // While a menu is open its title alone is marked; the hover highlight counts only when all are
    // closed.
    const bool open = fTracker.mMode() != tMenuTracker::kClosed && fTracker.mTitle() == int32_t(i);
    const bool hover = fTracker.mMode() == tMenuTracker::kClosed && fTracker.mHover() == int32_t(i);
    if (open || hover)
      canvas.mFillRounded(title.fX, title.fY + 3, title.fWidth, title.fHeight - 6, kRowRadius,
                          open ? kTitleOpen : kTitleHover);
    fFont.mDraw(canvas, title.fX + tMenuTracker::kTitlePad, gBaseline(fFont, 0, tMenuTracker::kBarHeight - 1),
                item.mLabel(), item.mIsGrayed() ? kTextGrayed : kText);
  }
}

// The canvas starts at the shadow's corner, so the panel lies at (m, m) in it. The level must be
// the tracker's own element and not a copy, because its address is compared with the last level's
// to tell whether it is the deepest.
void tSdlMenus::mPaintLevel(const tMenuTracker::tLevel& level, tMenuCanvas& canvas) {
  mOpenFont();
  const int32_t m = kShadowMargin;
  const tMenuRect& panel = level.fPanel;
  canvas.mShadow(m, m + kShadowDrop, panel.fWidth, panel.fHeight, kMenuRadius, m - 1, kShadowAlpha);
  canvas.mFillRounded(m, m, panel.fWidth, panel.fHeight, kMenuRadius, kMenuBorder);
  // The body is one pixel smaller on each side than the border fill under it, which leaves a
  // one-pixel outline; the radius shrinks by one to match.
  canvas.mFillRounded(m + 1, m + 1, panel.fWidth - 2, panel.fHeight - 2, kMenuRadius - 1, kMenuBody);
  for (size_t i = 0; i < level.fRows.size(); ++i) {
    const tNativeMenuItem* item = fTracker.mItem(level, int32_t(i));
    if (item == nullptr) continue;
    // From window to canvas coordinates: a row at 35 in a panel at 30 lands at 35 - 30 + 10 = 15.
    const int32_t top = level.fRows[i].fY - panel.fY + m;
    if (item->mIsSeparator()) {
      canvas.mFillRect(m + 10, top + tMenuTracker::kSeparatorHeight / 2, panel.fWidth - 20, 1, kSeparator);
      continue;
    }
    const bool usable = fTracker.mIsUsable(*item);
    const bool selected = level.fSelected == int32_t(i);
    // The entry whose sub-menu is open keeps a lighter highlight; the pointer is in the sub-menu.
    const bool deepest = &level == &fTracker.mLevels().back();
    if (selected)
      canvas.mFillRounded(m + 5, top + 1, panel.fWidth - 10, tMenuTracker::kItemHeight - 2, kRowRadius,
                          !usable ? kHighlightGrayed : (deepest ? kHighlight : kTitleOpen));
    const bool onHighlight = selected && usable && deepest;
    const uint32_t text = onHighlight ? kTextOnHighlight : (usable ? kText : kTextGrayed);
    const int32_t baseline = gBaseline(fFont, top, tMenuTracker::kItemHeight);
    if (item->mIsChecked()) fFont.mDraw(canvas, m + 11, baseline, kCheckMark, text);
    fFont.mDraw(canvas, m + tMenuTracker::kTextLeft, baseline, item->mLabel(), text);
    int32_t right = m + panel.fWidth - tMenuTracker::kRightPad;
    if (item->mOpensMenu()) {
      fFont.mDraw(canvas, right - fFont.mMeasure(kSubMenuArrow), baseline, kSubMenuArrow, text);
      // The shortcut text ends left of the arrow when the entry has both.
      right -= tMenuTracker::kArrowWidth;
    }
    const std::string shortcut = item->mShortcut();
    if (!shortcut.empty())
      fFont.mDraw(canvas, right - fFont.mMeasure(shortcut), baseline, shortcut,
                  onHighlight ? kShortcutOnHighlight : (usable ? kShortcutText : kShortcutGrayed));
  }
}

void tSdlMenus::mDrawOverlay(SDL_Renderer* renderer) {
  // A new renderer can't use the old one's textures. Forgetting them also sets fDirty, so they are
  // made again just below.
  if (renderer != fRenderer) {
    mForgetTextures(false);  // made with a renderer that is gone
    fRenderer = renderer;
  }
  if (fDirty) {
    mForgetTextures(true);
    // Has to follow mForgetTextures, which sets the flag; the other way round the pictures would
    // be rebuilt at each draw.
    fDirty = false;
    mSizeTracker();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    std::vector<std::pair<tPanel, tMenuCanvas>> pictures;
    if (mBarShown()) {
      tMenuCanvas canvas(width, tMenuTracker::kBarHeight);
      mPaintBar(canvas);
      pictures.push_back({tPanel{nullptr, 0, 0, width, tMenuTracker::kBarHeight}, std::move(canvas)});
    }
    for (const tMenuTracker::tLevel& level : fTracker.mLevels()) {
      // Room for the shadow on all sides: a 200 by 120 panel gets a 220 by 140 canvas, placed 10
      // pixels up and left of the panel.
      tMenuCanvas canvas(level.fPanel.fWidth + 2 * kShadowMargin, level.fPanel.fHeight + 2 * kShadowMargin);
      mPaintLevel(level, canvas);
      pictures.push_back({tPanel{nullptr, level.fPanel.fX - kShadowMargin, level.fPanel.fY - kShadowMargin,
                                 canvas.mWidth(), canvas.mHeight()},
                          std::move(canvas)});
    }
    for (auto& [panel, canvas] : pictures) {
      panel.fTexture =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, panel.fWidth, panel.fHeight);
      // A picture without a texture is left out, and is not tried again until something sets
      // fDirty.
      if (panel.fTexture == nullptr) continue;
      SDL_SetTextureBlendMode(panel.fTexture, SDL_BLENDMODE_BLEND);
      SDL_UpdateTexture(panel.fTexture, nullptr, canvas.mPixels().data(), canvas.mWidth() * 4);
      fPanels.push_back(panel);
    }
  }
  // The order is the stacking: the bar, then the menus from the outermost to the deepest, so a
  // sub-menu covers its parent.
  for (const tPanel& panel : fPanels) {
    const SDL_Rect to{panel.fX, panel.fY, panel.fWidth, panel.fHeight};
    SDL_RenderCopy(renderer, panel.fTexture, nullptr, &to);
  }
}
