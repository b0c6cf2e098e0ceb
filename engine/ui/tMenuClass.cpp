/*
 * Answers an entry's id, text and enabled flag, and gives the generic menu its throwing native
 * operations. A sub-menu entry is resolved through mValidSubMenu on each call: while its menu is
 * valid the entry reads and writes that menu's state, and otherwise reads fall back to the entry's
 * own fields.
 */
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/ui/tMenuClass.h"

#include "engine/ui/tgMenuPart.h"

// The menu part is asked before the pointer is handed on, since the entry does not own the menu.
tMenuClass* tMenuItem::mValidSubMenu() const {
  if (fKind != kSubMenu || fSubMenu == nullptr) return nullptr;
  tgMenuPart* part = gFindMenuPart();
  return part != nullptr && part->mIsValidMenu(fSubMenu) ? fSubMenu : nullptr;
}

int32_t tMenuItem::mGetId() const {
  switch (fKind) {
    case kPlain: return -1;
    case kSubMenu: {
      const tMenuClass* sub = mValidSubMenu();
      return sub != nullptr ? sub->mGetID() : fId;
    }
    default: return fId;
  }
}

const tString& tMenuItem::mGetText() const {
  const tMenuClass* sub = mValidSubMenu();
  return sub != nullptr ? sub->mGetTitle() : fText;
}

bool tMenuItem::mIsEnabled() const {
  const tMenuClass* sub = mValidSubMenu();
  return sub != nullptr ? sub->mGetEnabled() : fEnabled;
}

void tMenuItem::mSetEnabled(bool enabled) {
  if (tMenuClass* sub = mValidSubMenu()) {
    sub->mSetEnabled(enabled);
    return;
  }
  fEnabled = enabled;
}

// A new sub-menu title shows in every entry that leads to that menu.
void tMenuItem::mSetText(const tString& text) {
  if (fKind == kCommand) {
    fText = text;
  } else if (tMenuClass* sub = mValidSubMenu()) {
    sub->mSetTitle(text);
  }
}

tMenuClass::tMenuClass(int32_t menuId, const tString& title, intptr_t ownerWindow)
    : fTitle(title), fMenuId(menuId), fOwnerWindow(ownerWindow) {}

bool tMenuClass::mShowAsMenuBar() { J8_UNREACHABLE(kGenericError); }
int32_t tMenuClass::mTrackPopup(int32_t, int32_t) { J8_UNREACHABLE(kGenericError); }
bool tMenuClass::mDestroyNative() { J8_UNREACHABLE(kGenericError); }
tNativeMenu tMenuClass::mBuildNative() { J8_UNREACHABLE(kGenericError); }
void tMenuClass::mAddItem(const tMenuItem& item) { fItems.push_back(item); }
