/*
 * Keeps menus as plain records looked up by handle, and answers whether a command can be reached
 * from one. An entry that opens another menu stores that menu's handle in its command field, so
 * menus refer to each other by number and not by pointer. Such a handle may outlive its menu, and
 * lookups must expect to find nothing.
 */
#include "platform/headless/tMenuModel.h"

namespace {

// Menus opened from menus, deeper than any a person could follow: past it, a loop of menus
// that open each other ends the search.
constexpr int32_t kDeepestMenu = 16;

}  // namespace

// "Save\tCtrl+S" gives "Save" here and "Ctrl+S" below. Without a tab, find returns npos and substr
// takes the whole text.
std::string tNativeMenuItem::mLabel() const { return fText.substr(0, fText.find('\t')); }

std::string tNativeMenuItem::mShortcut() const {
  const size_t tab = fText.find('\t');
  return tab == std::string::npos ? std::string() : fText.substr(tab + 1);
}

tNativeMenu tMenuModel::mCreateMenu(bool bar) {
  // Handles start at 1, as 0 means no menu, and are not handed out again, even after mClearMenus,
  // so an old handle cannot name a newer menu.
  const tNativeMenu handle = fNext++;
  fMenus[handle].fBar = bar;
  return handle;
}

bool tMenuModel::mDestroyMenu(tNativeMenu menu) {
  // Menus opened from this one stay and must be destroyed by themselves.
  if (fMenus.erase(menu) == 0) return false;
  if (fWindowMenu == menu) fWindowMenu = 0;
  return true;
}

bool tMenuModel::mAppendItem(tNativeMenu menu, uint32_t flags, intptr_t command, const std::string& text) {
  auto at = fMenus.find(menu);
  if (at == fMenus.end()) return false;
  tNativeMenuItem item;
  item.fFlags = flags;
  item.fCommand = command;
  if ((flags & kNativeSeparator) == 0) item.fText = text;
  at->second.fItems.push_back(std::move(item));
  return true;
}

bool tMenuModel::mSetWindowMenu(tNativeMenu menu) {
  // Zero is accepted and takes the bar away.
  if (menu != 0 && fMenus.count(menu) == 0) return false;
  fWindowMenu = menu;
  return true;
}

const tNativeMenuData* tMenuModel::mFind(tNativeMenu menu) const {
  auto at = fMenus.find(menu);
  // The pointer holds while other menus come and go, as map entries do not move, but ends when
  // this menu is destroyed.
  return at == fMenus.end() ? nullptr : &at->second;
}

bool tMenuModel::mCanChoose(tNativeMenu menu, intptr_t command) const { return mCanChoose(menu, command, 0); }

bool tMenuModel::mCanChoose(tNativeMenu menu, intptr_t command, int32_t depth) const {
  const tNativeMenuData* data = mFind(menu);
  // The first menu has depth 0, so a menu that opens itself is searched at depths 0 to 16 and then
  // given up.
  if (data == nullptr || depth > kDeepestMenu) return false;
  for (const tNativeMenuItem& item : data->fItems) {
    if (item.mIsSeparator()) continue;
    if (item.mIsGrayed()) continue;  // neither chosen nor opened
    if (item.mOpensMenu()) {
      // Here fCommand is a handle, so it is followed and not compared: a submenu with handle 5 is
      // no match for command 5.
      if (mCanChoose(item.fCommand, command, depth + 1)) return true;
    } else if (item.fCommand == command) {
      return true;
    }
  }
  return false;
}

void tMenuModel::mClearMenus() {
  fMenus.clear();
  fWindowMenu = 0;
  fBarDraws = 0;
}
