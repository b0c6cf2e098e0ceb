// The tile game's menu bar until the play manager builds its own: one menu with the commands a
// game on one board needs (a new game, back one move, find a match, shuffle, quit), with the ids
// of the tile menus' tag table, so that the input dispatch routes them as it will route the real
// bar's. The menu part owns the menus; building again only shows the bar that was built. Main
// thread only.
#pragma once

#include <cstdint>

class tPlayManager;

enum eTileMenuCommand : int32_t {
  kTileCmdNewGame = 12,
  kTileCmdBackOneMove = 13,
  kTileCmdFindAMatch = 14,
  kTileCmdShuffle = 16,
  kTileCmdQuitGame = 20,
  kTileCmdNewGameToo = 35,
};

// Builds (once) and shows the bar; nothing without a menu part that makes menus.
void gBuildTileMenuBar();
// A command of the bar on a manager's board: clears gQuitRequested first and sets it for Quit;
// back one move, find a match and shuffle act on the board and redraw it; the new game is the
// stage's (nothing here).
void gTileMenuCommand(tPlayManager& manager, int32_t command);
// Enables the board commands that can act now.
void gUpdateTileMenu(tPlayManager& manager);
