/*
 * Holds the program's menus and answers the window shell's lookups about them. Starting the part
 * registers it with the shell, and stopping withdraws it before the menus are destroyed, so the
 * shell can't ask about menus already gone. Handles are plain addresses, checked against fMenus
 * before they are used.
 */
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/ui/tgMenuPart.h"

#include "engine/ui/tMenuFunctions.h"

tgMenuPart::~tgMenuPart() {
  // Withdraws only its own registration, so another part installed since then stays in place.
  if (gGetShellMenus() == this) gSetShellMenus(nullptr);
}

void tgMenuPart::mStart() { gSetShellMenus(this); }

void tgMenuPart::mStop() {
  if (gGetShellMenus() == this) gSetShellMenus(nullptr);
  mDestroyAllMenus();
}

void tgMenuPart::mDestroyAllMenus() {
  fMenus.clear();
  // The bar points into fMenus and must not outlive the clear.
  fMenuBar = nullptr;
}

tMenuHandle tgMenuPart::mCreateMenu(tMenuHandle& out, int32_t, const tString&, intptr_t) {
  out = nullptr;
  return out;
}

tMenuHandle tgMenuPart::mGetMenuByID(int32_t menuId) const {
  for (const std::unique_ptr<tMenuClass>& menu : fMenus)
    if (menu->mGetID() == menuId) return menu.get();
  J8_UNREACHABLE("Invalid menu id.");
}

bool tgMenuPart::mSetMenuBar(tMenuHandle menu) {
  if (mIsValidMenu(fMenuBar)) fMenuBar->mDestroyNative();
  if (mIsValidMenu(menu)) menu->mShowAsMenuBar();
  fMenuBar = menu;
  return true;
}

int32_t tgMenuPart::mTrackPopupMenu(tMenuHandle menu, int32_t x, int32_t y) {
  J8_ASSERT(mIsValidMenu(menu), kInvalidMenu);
  return menu->mTrackPopup(x, y);
}

int32_t tgMenuPart::mTrackPopup(int32_t x, int32_t y) { return mTrackPopupMenu(fMenuBar, x, y); }

int32_t tgMenuPart::mGetIDByData(uint32_t data) {
  if (mIsValidMenu(fMenuBar)) {
    // The bar's match wins over other menus; after it they are tried in creation order, and -1
    // means no match.
    const int32_t id = gMenuGetIDByData(fMenuBar, data);
    if (id != -1) return id;
  }
  for (const std::unique_ptr<tMenuClass>& menu : fMenus) {
    const int32_t id = gMenuGetIDByData(menu.get(), data);
    if (id != -1) return id;
  }
  return -1;
}

int32_t tgMenuPart::mGetIDByShortcut(uint8_t key) {
  return mIsValidMenu(fMenuBar) ? gMenuGetIDByShortcut(fMenuBar, key) : -1;
}

bool tgMenuPart::mIsValidMenu(const tMenuClass* menu) const {
  if (menu == nullptr) return false;
  // Compares addresses without following the pointer, so a handle to a destroyed menu can be
  // tested.
  for (const std::unique_ptr<tMenuClass>& held : fMenus)
    if (held.get() == menu) return true;
  return false;
}

tgMenuPart* gGetMenuPart() { return tPart::mGetPart<tgMenuPart>(); }
tgMenuPart* gFindMenuPart() { return tPart::mFindPart<tgMenuPart>(); }
