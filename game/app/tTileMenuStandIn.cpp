/*
 * Builds a one-menu bar in the menu part, runs its commands on a manager's board and enables those
 * that can act. No menu pointer is kept here: menus are looked up by id in the part's own list
 * each time. Commands that change the tiles share one update and layout at the end, while the
 * others return early.
 */
#include "game/app/tTileMenuStandIn.h"

#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/tgMenuPart.h"
#include "game/app/tStageObjects.h"
#include "game/play/tPlayManager.h"

namespace {

constexpr int32_t kBarId = 7;   // "tMenu_Main"
constexpr int32_t kMenuId = 1;  // "tMenu_File"

tMenuHandle gFindMenu(tgMenuPart& part, int32_t id) {
  for (const auto& menu : part.mMenus())
    if (menu->mGetID() == id) return menu.get();
  return nullptr;
}

}  // namespace

void gBuildTileMenuBar() {
  tgMenuPart* part = gFindMenuPart();
  if (part == nullptr) return;
  if (tMenuHandle bar = gFindMenu(*part, kBarId)) {
    if (part->mGetMenuBar() != bar) part->mSetMenuBar(bar);
    return;
  }
  tMenuHandle bar = nullptr, game = nullptr;
  part->mCreateMenu(bar, kBarId, gTextForTag("tMenu_Main"), 0);
  part->mCreateMenu(game, kMenuId, gTextForTag("tMenu_File"), 0);
  // If either menu could not be made, the part's current bar stays as it was.
  if (bar == nullptr || game == nullptr) return;
  gMenuAppendItem(game, kTileCmdNewGame, gTextForTag("tMenu_NewGame"), 'n');
  gMenuAppendSeparator(game);
  gMenuAppendItem(game, kTileCmdBackOneMove, gTextForTag("tMenu_BackOneMove"), 'z');
  gMenuAppendItem(game, kTileCmdFindAMatch, gTextForTag("tMenu_FindaMatch"), 'h');
  gMenuAppendItem(game, kTileCmdShuffle, gTextForTag("tMenu_ShuffleTiles"), 's');
  gMenuAppendSeparator(game);
  gMenuAppendItem(game, kTileCmdQuitGame, gTextForTag("tMenu_QuitGame"), 'q');
  gMenuAppendSubMenu(bar, game);
  part->mSetMenuBar(bar);
}

void gTileMenuCommand(tPlayManager& manager, int32_t command) {
  // Cleared for every command, so an earlier quit request does not outlast the next choice.
  gQuitRequested = 0;
  tPairlockBase& board = manager.mGetBoard2();
  switch (command) {
    case kTileCmdQuitGame: gQuitRequested = 1; return;
    case kTileCmdBackOneMove:
      // Zero means nothing was taken back, so the move list and layout stay as they are.
      if (board.mUndo() == 0) return;
      break;
    case kTileCmdFindAMatch:
      if (!board.mNextHint()) return;
      // A hint needs only a redraw, not a new move list or layout.
      manager.mRefreshPlayScreen();
      return;
    case kTileCmdShuffle:
      if (board.mNumTiles() == 0) return;
      board.mShuffle();
      break;
    default: return;
  }
  // Only a successful undo or a shuffle gets here; the move list is brought up to date before the
  // tiles are laid out.
  board.mUpdateMoveList();
  manager.mLayOutTiles(true);
}

void gUpdateTileMenu(tPlayManager& manager) {
  tgMenuPart* part = gFindMenuPart();
  tMenuHandle game = part != nullptr ? gFindMenu(*part, kMenuId) : nullptr;
  if (game == nullptr) return;
  tPairlockBase& board = manager.mGetBoard2();
  gMenuEnableItem(game, kTileCmdBackOneMove, !board.mUndoList().empty());
  gMenuEnableItem(game, kTileCmdFindAMatch, board.mHasMoves());
  gMenuEnableItem(game, kTileCmdShuffle, board.mNumTiles() > 0);
}
