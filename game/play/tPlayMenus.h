// The menus of the tile-game screens, built from the menu tag table: the play bar (main menu 7:
// File, Preferences, Games, Tiles, Layouts with its six layout sub-menus, Help), the tile context
// menu 98, the layout editor's bar (97) and the Ravelstone bar (9, with its help menu 203 and its
// context menu 232). A menu is built once, on first need, and kept in the menu part under its id;
// asking again answers the kept menu, so building twice adds nothing, and enabling, checking and
// renaming by id reach every copy of an item. Without a menu part that makes menus nothing is
// built. Main thread only.
#pragma once

#include <cstdint>

#include "engine/ui/tgMenuPart.h"

// The menu part's menu with that id, or null.
tMenuHandle gFindTileMenu(int32_t id);
// The menu with that id, built from its table when it is missing; null for an id without a
// table or without a menu part.
tMenuHandle gBuildTileMenu(int32_t id);
// The bar of a board kind (2 and 4 the play bar, 1 the editor's, 10 Ravelstone's), built when
// missing and made the window's menu bar, after the Games entries are renamed for the current
// game; clears the quit request first. Other kinds build nothing.
void gBuildTileMenuBar(int32_t boardKind);
// Relabels the Games entries 38 and 40 to 44 for the game in progress (their options dialog
// while that game runs).
void gRenameGamesMenu();
// The Tiles menu's item of a scene id (a scene without one: the custom entry), and the tile set
// of an item 47 to 68 (0 for a group header or another item; 8 the custom set).
int32_t gTileSetItemOfScene(int32_t scene);
int32_t gTileSetOfItem(int32_t item);
// The shortcut letter the tables give an item in the play bar, 0 for none (tests and the README).
char gTileMenuShortcut(int32_t id);

// The ids a menu's table lists, in order: -1 for a separator; a sub-menu by its id.
struct tTileMenuEntry {
  int32_t fId;
  char fKey;
  bool fSubMenu;
};
const tTileMenuEntry* gTileMenuEntries(int32_t menuId, int32_t& count);
