// The handle-checked functions through which game code builds and changes its menus.
//
// Each first checks its handle against the started menu part's menus and throws
// "Invalid menu object." when it names none (also when no menu part runs). "Recursive" means
// the entries of valid sub-menus are searched or changed too, depth first in entry order: a
// search answers the first match, a setter changes every match. Lookups by id use the id an
// entry answers with (tMenuItem::mGetId), so plain entries are never found by id and a sub-menu
// entry is found by its sub-menu's id. Other misuse throws "The Menu ID was not found!" or
// "The menu isn't that big!". Main thread only.
#pragma once

#include <cstdint>

#include "engine/ui/tgMenuPart.h"

using tMenuPosition = tMenuClass::tItems::iterator;

void gMenuShowAsMenuBar(tMenuHandle menu);
int32_t gMenuTrackPopup(tMenuHandle menu, int32_t x, int32_t y);
void gMenuDestroyNative(tMenuHandle menu);
tNativeMenu gMenuBuildNative(tMenuHandle menu);

// Appending: the key is upper-cased (0xFF stays no key).
void gMenuAppendPlainItem(tMenuHandle menu, int32_t id, const tString& text, uint8_t key);
bool gMenuAppendItem(tMenuHandle menu, int32_t id, const tString& text, uint8_t key);
bool gMenuAppendSubMenu(tMenuHandle menu, tMenuHandle subMenu);
bool gMenuAppendSeparator(tMenuHandle menu);
// Inserting before the top-level entry with the id, or at an index (0 to the entry count); the
// key is stored as given.
bool gMenuInsertItem(tMenuHandle menu, int32_t beforeId, int32_t id, const tString& text, uint8_t key);
bool gMenuInsertSubMenu(tMenuHandle menu, int32_t beforeId, tMenuHandle subMenu);
bool gMenuInsertSeparator(tMenuHandle menu, int32_t beforeId);
bool gMenuInsertItemAt(tMenuHandle menu, int32_t index, int32_t id, const tString& text, uint8_t key);
bool gMenuInsertSubMenuAt(tMenuHandle menu, int32_t index, tMenuHandle subMenu);
bool gMenuInsertSeparatorAt(tMenuHandle menu, int32_t index);
bool gMenuRemoveItem(tMenuHandle menu, int32_t id);
bool gMenuRemoveItemAt(tMenuHandle menu, int32_t index);

void gMenuEnableItem(tMenuHandle menu, int32_t id, bool enabled);          // recursive, every match
bool gMenuIsItemEnabled(tMenuHandle menu, int32_t id);                     // recursive, first match
void gMenuCheckItem(tMenuHandle menu, int32_t id, bool checked);           // recursive, every match
bool gMenuIsItemChecked(tMenuHandle menu, int32_t id);                     // recursive, first match
bool gMenuSetItemText(tMenuHandle menu, int32_t id, const tString& text);  // recursive, every match
// The data of the first top-level entry with the id; false when there is none.
bool gMenuSetItemData(tMenuHandle menu, int32_t id, uint32_t data);
int32_t gMenuGetIDByData(tMenuHandle menu, uint32_t data);  // recursive; -1 for none
// The first enabled entry with the shortcut letter, recursive; -1 for none.
int32_t gMenuGetIDByShortcut(tMenuHandle menu, uint8_t key);
// The first entry with the id, recursive; the menu's own end when there is none.
tMenuPosition gMenuFindItem(tMenuHandle menu, int32_t id);
tMenuPosition gMenuItemsBegin(tMenuHandle menu);
tMenuPosition gMenuItemsEnd(tMenuHandle menu);

void gMenuSetTitle(tMenuHandle menu, const tString& title);
tString gMenuGetTitle(tMenuHandle menu);
int32_t gMenuGetID(tMenuHandle menu);
bool gMenuGetEnabled(tMenuHandle menu);
// Whether an entry of the menu, recursive, opens the sub-menu.
bool gMenuContainsSubMenu(tMenuHandle menu, tMenuHandle subMenu);

// The key as the append functions store it: the C library's upper case, taken through
// unsigned char; 0xFF stays no key.
uint8_t gMenuShortcutKey(uint8_t key);
