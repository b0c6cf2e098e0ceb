/*
 * Builds, edits and searches menus through handles. A handle passes gChecked before its menu is
 * touched, and misuse throws one of the constant texts. Searches by id have two ranges: inserting,
 * removing and setting data look only at the menu's own entries, while enabling, checking,
 * retitling and finding also descend into valid sub-menus. Ids are compared through mGetId, so a
 * sub-menu entry is found by its menu's id. Adding or removing entries can invalidate positions
 * handed out earlier.
 */
#include "engine/ui/tMenuFunctions.h"

#include <cctype>

#include "engine/foundation/tJ8EngineErr.h"

namespace {

constexpr const char* kNotFound = "The Menu ID was not found!";
constexpr const char* kTooSmall = "The menu isn't that big!";
// Sub-menus nested deeper than this are not entered: a menu that holds itself (directly or
// through others) ends the walk there instead of the stack.
constexpr int32_t kDeepestMenu = 16;

// Validity is tested before the handle is dereferenced, so a handle the menu part does not accept
// throws instead of being followed.
tMenuClass& gChecked(tMenuHandle menu) {
  tgMenuPart* part = gFindMenuPart();
  J8_ASSERT(part != nullptr && part->mIsValidMenu(menu), tgMenuPart::kInvalidMenu);
  return *menu;
}

// Visits every entry depth first in entry order, entering valid sub-menus after their entry;
// stops at the first visit that answers true, and answers whether one did. A visit gets the
// entry's position in the menu that holds it.
template <typename tVisit>
bool gWalkPositions(tMenuClass& menu, tVisit&& visit, int32_t depth = 0) {
  // A visit must not add or remove entries of a menu being walked, since this loop holds an
  // iterator into its vector.
  for (tMenuPosition at = menu.mItems().begin(); at != menu.mItems().end(); ++at) {
    if (visit(at)) return true;
    // Depth starts at 0, so a menu that holds itself once is walked at depths 0 to 16, 17 times in
    // all, before the walk turns back.
    if (tMenuClass* sub = at->mValidSubMenu(); sub != nullptr && depth < kDeepestMenu)
      if (gWalkPositions(*sub, visit, depth + 1)) return true;
  }
  return false;
}

template <typename tVisit>
bool gWalk(tMenuClass& menu, tVisit&& visit) {
  return gWalkPositions(menu, [&visit](tMenuPosition at) { return visit(*at); });
}

// The first entry with the id, recursive; null when there is none.
tMenuItem* gFindFirst(tMenuClass& menu, int32_t id) {
  // The pointer leads into a menu's vector, so it is good only until entries are added or removed
  // there.
  tMenuItem* found = nullptr;
  gWalk(menu, [&](tMenuItem& item) {
    if (item.mGetId() != id) return false;
    found = &item;
    return true;
  });
  return found;
}

tMenuItem gCommandItem(int32_t id, const tString& text, uint8_t key) {
  tMenuItem item;
  item.fKind = tMenuItem::kCommand;
  item.fId = id;
  item.fText = text;
  item.fKey = key;
  return item;
}

// fId stays -1, because the entry answers with its sub-menu's id while that menu is valid.
tMenuItem gSubMenuItem(tMenuHandle subMenu) {
  gChecked(subMenu);
  tMenuItem item;
  item.fKind = tMenuItem::kSubMenu;
  item.fSubMenu = subMenu;
  return item;
}

tMenuItem gSeparatorItem() {
  tMenuItem item;
  item.fKind = tMenuItem::kSeparator;
  return item;
}

// The index of the first top-level entry with the id.
size_t gTopLevelIndex(tMenuClass& menu, int32_t id) {
  for (size_t i = 0; i < menu.mItems().size(); ++i)
    if (menu.mItems()[i].mGetId() == id) return i;
  // Throwing here means callers reach their insert or erase only with an index below the size.
  J8_UNREACHABLE(kNotFound);
}

bool gInsertAt(tMenuClass& menu, size_t index, const tMenuItem& item) {
  // The size itself is allowed: with 3 entries, index 3 appends and index 4 throws.
  J8_ASSERT(index <= menu.mItems().size(), kTooSmall);
  menu.mItems().insert(menu.mItems().begin() + std::ptrdiff_t(index), item);
  return true;
}

size_t gIndex(int32_t index) {
  // Tested before the cast, which would turn -1 into the largest size_t.
  J8_ASSERT(index >= 0, kTooSmall);
  return size_t(index);
}

}  // namespace

// Turns 'q' (0x71) into 'Q' (0x51). kNoKey bypasses toupper, so no locale's case mapping can turn
// the "no shortcut" mark into a letter.
uint8_t gMenuShortcutKey(uint8_t key) {
  return key == tMenuItem::kNoKey ? key : uint8_t(std::toupper(static_cast<unsigned char>(key)));
}

void gMenuShowAsMenuBar(tMenuHandle menu) { gChecked(menu).mShowAsMenuBar(); }
int32_t gMenuTrackPopup(tMenuHandle menu, int32_t x, int32_t y) { return gChecked(menu).mTrackPopup(x, y); }
void gMenuDestroyNative(tMenuHandle menu) { gChecked(menu).mDestroyNative(); }
tNativeMenu gMenuBuildNative(tMenuHandle menu) { return gChecked(menu).mBuildNative(); }

// The id is stored, but mGetId answers -1 for a plain entry, so searches for this id pass it by.
void gMenuAppendPlainItem(tMenuHandle menu, int32_t id, const tString& text, uint8_t key) {
  tMenuItem item = gCommandItem(id, text, gMenuShortcutKey(key));
  item.fKind = tMenuItem::kPlain;
  gChecked(menu).mAddItem(item);
}

bool gMenuAppendItem(tMenuHandle menu, int32_t id, const tString& text, uint8_t key) {
  gChecked(menu).mAddItem(gCommandItem(id, text, gMenuShortcutKey(key)));
  return true;
}

bool gMenuAppendSubMenu(tMenuHandle menu, tMenuHandle subMenu) {
  tMenuClass& checked = gChecked(menu);
  checked.mAddItem(gSubMenuItem(subMenu));
  return true;
}

bool gMenuAppendSeparator(tMenuHandle menu) {
  gChecked(menu).mAddItem(gSeparatorItem());
  return true;
}

// The new entry goes in front of the first top-level match; an id that occurs only inside a
// sub-menu throws.
bool gMenuInsertItem(tMenuHandle menu, int32_t beforeId, int32_t id, const tString& text, uint8_t key) {
  tMenuClass& checked = gChecked(menu);
  return gInsertAt(checked, gTopLevelIndex(checked, beforeId), gCommandItem(id, text, key));
}

bool gMenuInsertSubMenu(tMenuHandle menu, int32_t beforeId, tMenuHandle subMenu) {
  tMenuClass& checked = gChecked(menu);
  return gInsertAt(checked, gTopLevelIndex(checked, beforeId), gSubMenuItem(subMenu));
}

bool gMenuInsertSeparator(tMenuHandle menu, int32_t beforeId) {
  tMenuClass& checked = gChecked(menu);
  return gInsertAt(checked, gTopLevelIndex(checked, beforeId), gSeparatorItem());
}

bool gMenuInsertItemAt(tMenuHandle menu, int32_t index, int32_t id, const tString& text, uint8_t key) {
  tMenuClass& checked = gChecked(menu);
  return gInsertAt(checked, gIndex(index), gCommandItem(id, text, key));
}

bool gMenuInsertSubMenuAt(tMenuHandle menu, int32_t index, tMenuHandle subMenu) {
  tMenuClass& checked = gChecked(menu);
  return gInsertAt(checked, gIndex(index), gSubMenuItem(subMenu));
}

bool gMenuInsertSeparatorAt(tMenuHandle menu, int32_t index) {
  tMenuClass& checked = gChecked(menu);
  return gInsertAt(checked, gIndex(index), gSeparatorItem());
}

bool gMenuRemoveItem(tMenuHandle menu, int32_t id) {
  tMenuClass& checked = gChecked(menu);
  // Only the entry goes: a sub-menu it led to is not destroyed with it.
  checked.mItems().erase(checked.mItems().begin() + std::ptrdiff_t(gTopLevelIndex(checked, id)));
  return true;
}

bool gMenuRemoveItemAt(tMenuHandle menu, int32_t index) {
  tMenuClass& checked = gChecked(menu);
  const size_t at = gIndex(index);
  // Stricter than inserting: with 3 entries the last index that can be removed is 2.
  J8_ASSERT(at < checked.mItems().size(), kTooSmall);
  checked.mItems().erase(checked.mItems().begin() + std::ptrdiff_t(at));
  return true;
}

// The visit answers false to keep the walk going, so every entry it reaches with the id is
// changed, and an unknown id changes nothing. For a valid sub-menu entry the flag lands on the
// menu itself.
void gMenuEnableItem(tMenuHandle menu, int32_t id, bool enabled) {
  gWalk(gChecked(menu), [&](tMenuItem& item) {
    if (item.mGetId() == id) item.mSetEnabled(enabled);
    return false;
  });
}

// The first match in walk order decides, and an unknown id throws.
bool gMenuIsItemEnabled(tMenuHandle menu, int32_t id) {
  const tMenuItem* item = gFindFirst(gChecked(menu), id);
  J8_ASSERT(item != nullptr, kNotFound);
  return item->mIsEnabled();
}

// Unlike the enabled flag, the check mark stays on the entry, even when it leads to a sub-menu.
void gMenuCheckItem(tMenuHandle menu, int32_t id, bool checked) {
  gWalk(gChecked(menu), [&](tMenuItem& item) {
    if (item.mGetId() == id) item.fChecked = checked;
    return false;
  });
}

bool gMenuIsItemChecked(tMenuHandle menu, int32_t id) {
  const tMenuItem* item = gFindFirst(gChecked(menu), id);
  J8_ASSERT(item != nullptr, kNotFound);
  return item->fChecked;
}

bool gMenuSetItemText(tMenuHandle menu, int32_t id, const tString& text) {
  gWalk(gChecked(menu), [&](tMenuItem& item) {
    if (item.mGetId() == id) item.mSetText(text);
    return false;
  });
  // True even when no entry had the id.
  return true;
}

// Changes the first top-level match only and answers false when there is none, whereas
// gMenuGetIDByData also searches sub-menus.
bool gMenuSetItemData(tMenuHandle menu, int32_t id, uint32_t data) {
  for (tMenuItem& item : gChecked(menu).mItems())
    if (item.mGetId() == id) {
      item.fData = data;
      return true;
    }
  return false;
}

// The answer -1 means no match, but also comes from a matching entry without an id, such as a
// separator. Searching for kNoData finds the first entry whose number was never set.
int32_t gMenuGetIDByData(tMenuHandle menu, uint32_t data) {
  int32_t id = -1;
  gWalk(gChecked(menu), [&](tMenuItem& item) {
    if (item.fData != data) return false;
    id = item.mGetId();
    return true;
  });
  return id;
}

// The key is compared exactly, so a letter given to an appended entry must be asked for in upper
// case. A disabled entry is passed over, which lets a later enabled one with the same key answer.
int32_t gMenuGetIDByShortcut(tMenuHandle menu, uint8_t key) {
  int32_t id = -1;
  gWalk(gChecked(menu), [&](tMenuItem& item) {
    if (item.fKey != key || !item.mIsEnabled()) return false;
    id = item.mGetId();
    return true;
  });
  return id;
}

// The position found may lie in a sub-menu's vector, so it must not be used to erase from this
// menu. Failure is this menu's own end, to be compared with gMenuItemsEnd of the same handle.
tMenuPosition gMenuFindItem(tMenuHandle menu, int32_t id) {
  tMenuClass& checked = gChecked(menu);
  tMenuPosition found = checked.mItems().end();
  gWalkPositions(checked, [&](tMenuPosition at) {
    if (at->mGetId() != id) return false;
    found = at;
    return true;
  });
  return found;
}

tMenuPosition gMenuItemsBegin(tMenuHandle menu) { return gChecked(menu).mItems().begin(); }
tMenuPosition gMenuItemsEnd(tMenuHandle menu) { return gChecked(menu).mItems().end(); }

void gMenuSetTitle(tMenuHandle menu, const tString& title) { gChecked(menu).mSetTitle(title); }
tString gMenuGetTitle(tMenuHandle menu) { return gChecked(menu).mGetTitle(); }
int32_t gMenuGetID(tMenuHandle menu) { return gChecked(menu).mGetID(); }
bool gMenuGetEnabled(tMenuHandle menu) { return gChecked(menu).mGetEnabled(); }

// Only the stored pointer is compared, so subMenu itself is not checked for validity. A menu
// counts as containing itself only when one of the entries walked leads back to it.
bool gMenuContainsSubMenu(tMenuHandle menu, tMenuHandle subMenu) {
  return gWalk(gChecked(menu),
               [&](tMenuItem& item) { return item.fKind == tMenuItem::kSubMenu && item.fSubMenu == subMenu; });
}
