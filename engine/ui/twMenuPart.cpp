/*
 * Turns menu entries into native menus through the menu backend, then hangs them on the window or
 * tracks them as pop-ups. A build fills a new pop-up and, when a bar handle already exists, the
 * same entries go into the bar too, so the bar has to be created before the build. Sub-menus are
 * built recursively and joined to their parent by their pop-up handle. The part owns the menu
 * objects, and its removed flag decides whether a freshly built bar reaches the window.
 */
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/ui/twMenuPart.h"

#include "engine/shell/tAppShell.h"
#include "engine/ui/tMenuFunctions.h"
#include "platform/tMenuBackend.h"

namespace {

constexpr const char* kAppendFailed = "AppendMenu Failed!";

// Throws on the first entry the backend refuses. The menu is then partly filled, but its handles
// are already stored, so the next build or destroy still frees them.
void gAppend(tNativeMenu menu, uint32_t flags, intptr_t command, const std::string& text) {
  if (!gMenuBackend().mAppendItem(menu, flags, command, text)) throw tJ8EngineErr(kAppendFailed, 1);
}

twMenuPart* gPart() { return tPart::mFindPart<twMenuPart>(); }

}  // namespace

twMenuClass::~twMenuClass() {
  // The native menus go with the menu; the backend may already be gone at exit.
  if (fBarMenu != 0) gMenuBackend().mDestroyMenu(fBarMenu);
  if (fPopupMenu != 0) gMenuBackend().mDestroyMenu(fPopupMenu);
}

bool twMenuClass::mShowAsMenuBar() {
  // Each build stores a pop-up handle, so this one test also finds an earlier bar.
  if (fPopupMenu != 0) mDestroyNative();
  fBarMenu = gMenuBackend().mCreateMenu(true);
  mBuildNative();
  twMenuPart* part = gPart();
  // A removed bar is still built but stays off the window.
  if (part == nullptr || !part->mIsMenuBarRemoved()) {
    gMenuBackend().mSetWindowMenu(fBarMenu);
    gMenuBackend().mDrawMenuBar();
  }
  return true;
}

int32_t twMenuClass::mTrackPopup(int32_t x, int32_t y) {
  twMenuPart* part = gPart();
  tMenuHandle bar = part != nullptr ? part->mGetMenuBar() : nullptr;
  // A sub-menu has one pop-up handle, which the bar holds; rebuilding it here would destroy that
  // handle under the displayed bar.
  J8_ASSERT(part == nullptr || !part->mIsValidMenu(bar) || !gMenuContainsSubMenu(bar, this),
            "You currently cannot use a sub-menu of the displayed menu as a standalone popup menu.");
  if (bar == this) {
    // The bar menu needs the full rebuild: the other branch would destroy its native bar without
    // making a new one. This build also fills the pop-up tracked below.
    mShowAsMenuBar();
  } else {
    if (fPopupMenu != 0) mDestroyNative();
    mBuildNative();
  }
  // Left edge at the point in the window's left half, right edge in its right half.
  const bool alignRight = x >= gGetWindowWidth() / 2;
  // In a window 800 wide, x = 400 already counts as the right half, so the menu's right edge goes
  // there.
  gMenuBackend().mTrackPopup(fPopupMenu, x, y, alignRight);
  return -1;
}

bool twMenuClass::mDestroyNative() {
  if (fBarMenu != 0) gMenuBackend().mDestroyMenu(fBarMenu);
  if (fPopupMenu != 0) gMenuBackend().mDestroyMenu(fPopupMenu);
  // Zeroed handles keep a later build or the destructor from destroying the same menus twice.
  fBarMenu = fPopupMenu = 0;
  for (tMenuItem& item : mItems())
    if (tMenuClass* sub = item.mValidSubMenu()) gMenuDestroyNative(sub);
  return true;
}

tNativeMenu twMenuClass::mBuildNative() {
  // A menu built again (a sub-menu that two menus hold) lets go of its earlier pop-up first.
  if (fPopupMenu != 0) gMenuBackend().mDestroyMenu(fPopupMenu);
  fPopupMenu = gMenuBackend().mCreateMenu(false);
  twMenuPart* part = gPart();
  const tString prefix = part != nullptr ? part->mGetShortcutPrefix() : tString("Ctrl+");
  // Entries may change the list (their data), so they are visited by index.
  for (size_t i = 0; i < mItems().size(); ++i) {
    uint32_t flags = 0;
    intptr_t command = 0;
    std::string text;
    const tMenuItem& item = mItems()[i];
    if (tMenuClass* sub = item.mValidSubMenu()) {
      flags = kNativePopup;
      command = gMenuBuildNative(sub);
      text = mItems()[i].mGetText().mToUTF8();
    } else if (item.fKind == tMenuItem::kSeparator) {
      gAppend(fPopupMenu, kNativeSeparator, 0, std::string());
      if (fBarMenu != 0) gAppend(fBarMenu, kNativeSeparator, 0, std::string());
      continue;
    } else {
      const int32_t id = item.mGetId();
      command = id;
      gMenuSetItemData(this, id, uint32_t(id));
      // Fetched again, because setting the data may have changed the list and left item stale.
      const tMenuItem& entry = mItems()[i];
      tString shown = entry.mGetText();
      if (entry.fKey != tMenuItem::kNoKey) {
        shown = shown + tString(u"\t") + prefix;
        shown = shown + tString(char16_t(gMenuShortcutKey(entry.fKey)));
      }
      text = shown.mToUTF8();
    }
    const tMenuItem& entry = mItems()[i];
    // The flags are or-ed in so that a sub-menu entry keeps kNativePopup.
    if (entry.fChecked) flags |= kNativeChecked;
    if (!entry.mIsEnabled()) flags |= kNativeGrayed;
    gAppend(fPopupMenu, flags, command, text);
    if (fBarMenu != 0) gAppend(fBarMenu, flags, command, text);
  }
  return fPopupMenu;
}

twMenuPart::~twMenuPart() { twMenuPart::mDestroyAllMenus(); }

bool twMenuPart::mBarHasWindow() const { return fMenuBar->mGetOwnerWindow() != 0 || gWindowBackend().mHasWindow(); }

tMenuHandle twMenuPart::mCreateMenu(tMenuHandle& out, int32_t menuId, const tString& title, intptr_t ownerWindow) {
  J8_ASSERT(menuId != 0, kReservedId);
  for (const std::unique_ptr<tMenuClass>& menu : fMenus)
    if (menu->mGetID() == menuId) {
      menu->mSetTitle(title);
      menu->mSetOwnerWindow(ownerWindow);
      out = menu.get();
      return out;
    }
  fMenus.push_back(std::make_unique<twMenuClass>(menuId, title, ownerWindow));
  // The pointer stays good while fMenus grows, since the vector moves only the owning pointers,
  // not the menus.
  out = fMenus.back().get();
  return out;
}

bool twMenuPart::mRemoveMenuBar() {
  if (fMenuBarRemoved || !mIsValidMenu(fMenuBar) || !mBarHasWindow()) return false;
  fMenuBarRemoved = true;
  gMenuBackend().mSetWindowMenu(0);
  gMenuBackend().mDrawMenuBar();
  return true;
}

bool twMenuPart::mRestoreMenuBar() {
  if (!fMenuBarRemoved || !mIsValidMenu(fMenuBar) || !mBarHasWindow()) return false;
  // Cleared first, because mShowAsMenuBar does not attach a bar while the flag is set.
  fMenuBarRemoved = false;
  mSetMenuBar(fMenuBar);
  return true;
}

void twMenuPart::mDestroyAllMenus() {
  // The bar leaves the window before its native menus are destroyed, so the window keeps no dead
  // handle.
  mRemoveMenuBar();
  if (mIsValidMenu(fMenuBar)) fMenuBar->mDestroyNative();
  tgMenuPart::mDestroyAllMenus();
}

twMenuPart* gGetTwMenuPart() { return tPart::mGetPart<twMenuPart>(); }
