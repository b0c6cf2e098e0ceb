// The menu state of the play and editor bars: which items are enabled and checked, from the
// game's state, recomputed whole at every call. The enable rules are a table of item and rule.
#include <cstddef>

#include "engine/ui/tMenuFunctions.h"
#include "game/board/tTileGameTypes.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayMenus.h"
#include "game/play/tPlayPrefKeys.h"
#include "game/play/tPlayStage.h"

namespace {

// What the rules read, taken once per call.
struct tMenuFacts {
  // A rule sees nothing but these facts, so a new condition needs a field here and a line in
  // mUpdateMenus that fills it.
  bool fLobby = false;
  int32_t fKind = 0;
  int32_t fType = 0;
  // gCheckedGame writes this on every path, so the initial 36 never reaches a rule.
  int32_t fCheckedGame = 36;
  // Also written by gCheckedGame. It is true for an arcade game too, whose helps depend on the two
  // counts below instead.
  bool fHelpsBarred = false;
  bool fBonusRound = false;
  bool fKids = false;
  bool fKidsTwoPlayer = false;
  // True when the stage's current board index is -1.
  bool fSingleBoard = true;
  bool fComputer = false;
  // This count and the next stay 0 when the stage has no current play manager, which grays the
  // arcade helps.
  int32_t fMovesLeft = 0;
  int32_t fBacksLeft = 0;
  bool fTimerOn = false;  // option 0, the timer of the set in force
};

// Tests the checked menu item and not the game type, so the three two-player types are covered by
// one comparison. Corvane is not among them.
bool gRaceItem(const tMenuFacts& f) {
  return f.fCheckedGame == kCmdTournament || f.fCheckedGame == kCmdArcade || f.fCheckedGame == kCmdTwoPlayer ||
         f.fCheckedGame == kCmdDuvizevozir;
}
// The one board meant here is the board kind kWholeBoard; fSingleBoard plays no part. A computer
// opponent takes the helps away even where the game type allows them.
bool gHelpsOnOneBoard(const tMenuFacts& f) {
  return !f.fHelpsBarred && f.fKind == tTileGameUIManager::kWholeBoard && !f.fComputer;
}

using tRule = bool (*)(const tMenuFacts&);
// The rule is a plain function pointer, so the lambdas in the table cannot capture anything. An
// item without a row keeps whatever state other code gave it.
struct tEnableRow {
  int32_t fItem;
  tRule fRule;
};

// The enable rules of the play bar, item by item.
const tEnableRow kEnableRules[] = {
    {kCmdAbout, [](const tMenuFacts& f) { return !f.fLobby && f.fKind != 4 && f.fType != kGameDuvizevozir; }},
    {kCmdWallOfFame, [](const tMenuFacts& f) { return f.fType != kGameDuvizevozir; }},
    {kCmdNewGame, [](const tMenuFacts& f) { return !f.fLobby; }},
    {kCmdLoadGame,
     [](const tMenuFacts& f) { return !f.fLobby && f.fKind != 4 && !f.fBonusRound && f.fType != kGameDuvizevozir; }},
    {kCmdSaveGame,
     [](const tMenuFacts& f) { return !f.fLobby && f.fKind != 4 && !f.fBonusRound && f.fType != kGameDuvizevozir; }},
    {kCmdPauseGame,
     [](const tMenuFacts& f) {
       // One of these is enough to make the game pausable, but a lobby game or a bonus round
       // overrides them all. A classic game on the whole board with the timer option off meets
       // none, so Pause is gray.
       const bool timed = f.fTimerOn || f.fKind == 4 ||
                          (f.fType >= kGameTournament && f.fType <= kGameTwoPlayerCompetition) ||
                          f.fType == kGameDuvizevozir;
       return !f.fLobby && !f.fBonusRound && timed;
     }},
    {kCmdQuitGame, [](const tMenuFacts&) { return true; }},
    {kCmdTimer, [](const tMenuFacts& f) { return !f.fKids && !gRaceItem(f) && f.fSingleBoard; }},
    {kCmdSoundMusic, [](const tMenuFacts&) { return true; }},
    {kCmdTileAnimation, [](const tMenuFacts&) { return true; }},
    {kCmdBackgroundPicture, [](const tMenuFacts&) { return true; }},
    {kCmdCursorEffects, [](const tMenuFacts&) { return true; }},
    {kCmdGuaranteedWinnable, [](const tMenuFacts& f) { return !f.fBonusRound && !f.fKids && !f.fKidsTwoPlayer; }},
    {kCmdHiliteFreeTiles, [](const tMenuFacts& f) { return f.fKids; }},
    {kCmdPrompts, [](const tMenuFacts& f) { return !f.fKids && f.fSingleBoard && !f.fBonusRound && !gRaceItem(f); }},
    {kCmdTileCount, [](const tMenuFacts& f) { return !f.fBonusRound; }},
    {kCmdArabicNumerals, [](const tMenuFacts&) { return true; }},
    {kCmdClassic, [](const tMenuFacts& f) { return !f.fLobby; }},
    {kCmdWindstorm, [](const tMenuFacts& f) { return !f.fLobby; }},
    {kCmdKids, [](const tMenuFacts& f) { return !f.fLobby; }},
    {kCmdRavelstone, [](const tMenuFacts& f) { return !f.fLobby; }},
    {kCmdArcade, [](const tMenuFacts& f) { return !f.fLobby; }},
    {kCmdTwoPlayer, [](const tMenuFacts& f) { return !f.fLobby; }},
    {kCmdCorvane, [](const tMenuFacts& f) { return !f.fLobby; }},
    {kCmdDuvizevozir, [](const tMenuFacts& f) { return !f.fLobby; }},
    {kCmdMahJongg, [](const tMenuFacts& f) { return !f.fLobby; }},
    {kCmdMultiPlay, [](const tMenuFacts&) { return true; }},
    {kCmdGuideToTileSets,
     [](const tMenuFacts& f) { return (gHelpsOnOneBoard(f) && !f.fBonusRound) || (f.fKind == 4 && !f.fLobby); }},
    {kCmdGuideToLayouts,
     [](const tMenuFacts& f) { return (gHelpsOnOneBoard(f) && !f.fBonusRound) || (f.fKind == 4 && !f.fLobby); }},
    {kCmdCreateLayout, [](const tMenuFacts& f) { return gHelpsOnOneBoard(f) && !f.fBonusRound && !f.fKids; }},
    {kCmdCustomLayouts, [](const tMenuFacts& f) { return !f.fBonusRound; }},
    {kCmdRulesAndStrategy, [](const tMenuFacts& f) { return !f.fLobby && !f.fBonusRound; }},
    {kCmdBackOneMove,
     [](const tMenuFacts& f) {
       // An arcade game has its helps barred, so the second half is false and the count decides:
       // with 2 take-backs left the item is enabled, with 0 it is gray. Other games are decided by
       // the second half alone.
       return (f.fType == kGameArcade && !f.fBonusRound && f.fBacksLeft > 0) || gHelpsOnOneBoard(f);
     }},
    {kCmdShuffleTiles, [](const tMenuFacts& f) { return gHelpsOnOneBoard(f) && !f.fBonusRound; }},
    {kCmdShowAllMoves,
     [](const tMenuFacts& f) {
       // Works like Back One Move, with the count of arcade moves in place of the take-backs.
       return (f.fType == kGameArcade && !f.fBonusRound && f.fMovesLeft > 0) || gHelpsOnOneBoard(f);
     }},
    {kCmdShowWhatsLeft, [](const tMenuFacts& f) { return gHelpsOnOneBoard(f); }},
    {kCmdStartOver, [](const tMenuFacts& f) { return gHelpsOnOneBoard(f); }},
};

// The check mark a game type puts on the Games menu, and whether it bars the helps.
void gCheckedGame(int32_t type, bool windstorm, int32_t& item, bool& barred) {
  // The windstorm flag matters only for kGameTimer and for the default case; the other types name
  // their item outright.
  const int32_t game = windstorm ? kCmdWindstorm : kCmdClassic;
  switch (type) {
    case kGameTimer: item = game, barred = true; return;
    case kGameKids: item = kCmdKids, barred = false; return;
    case kGameTournament: item = kCmdTournament, barred = true; return;
    case kGameArcade: item = kCmdArcade, barred = true; return;
    case kGameTwoPlayerTime:
    case kGameTwoPlayerTiles:
    case kGameTwoPlayerCompetition: item = kCmdTwoPlayer, barred = true; return;
    case kGameCorvane: item = kCmdCorvane, barred = true; return;
    case kGameDuvizevozir: item = kCmdDuvizevozir, barred = true; return;
    case kGameRavelstone: item = kCmdRavelstone, barred = true; return;
    // Types without a case of their own are shown as Classic or Windstorm, with the helps allowed.
    default: item = game, barred = false; return;
  }
}

}  // namespace

// The table has 21 entries for scenes 8 to 28, indexed by scene - 8: scene 9 gives item 47, scene
// 18 gives 53 and scene 28 gives 63. Scenes 8 and 23 share item 68. A scene outside the range is
// marked as custom tiles. The bounds in the test must change with the length of the table.
int32_t gTileSetItemOfScene(int32_t scene) {
  static constexpr int32_t kItems[] = {68, 47, 48, 49, 50, 51, 52, 61, 65, 66, 53,
                                       54, 55, 59, 60, 68, 64, 57, 58, 67, 63};
  return scene >= 8 && scene <= 28 ? kItems[scene - 8] : kCmdCustomTiles;
}

namespace {

// Installs the bar only when it is not the current one; otherwise the current bar is just shown
// again, so that its changed items appear.
void gShowBar(int32_t id) {
  if (tMenuHandle bar = gFindTileMenu(id)) {
    tgMenuPart* part = gFindMenuPart();
    if (part != nullptr && part->mGetMenuBar() != bar)
      part->mSetMenuBar(bar);
    else
      gMenuShowAsMenuBar(bar);
  }
}

}  // namespace

// Grays the commands of the play bar but leaves its menus open to browsing. On boards other than
// these two kinds it returns at once, so the editor's bar keeps its state.
void tPlayManager::mDisableAllMenus() {
  if (fBoardKind != kWholeBoard && fBoardKind != kLeftHalf) return;
  tMenuHandle bar = gFindTileMenu(kMenuMain);
  if (bar == nullptr) return;
  for (int32_t menu :
       {kMenuFile, kMenuPreferences, kMenuGames, kMenuTiles, kMenuLayouts, kMenuHelp, kMenuCorvaneLayouts,
        kMenuKidsLayouts, kMenuEasyLayouts, kMenuNormalLayouts, kMenuAdvancedLayouts, kMenuMasterLayouts}) {
    tMenuHandle handle = gFindTileMenu(menu);
    if (handle == nullptr) continue;
    for (tMenuItem& item : handle->mItems())
      if (item.fKind == tMenuItem::kCommand) item.fEnabled = false;
    // The menu itself is enabled again because mUpdateMenus may have disabled it earlier, as it
    // does with the layout menus in a lobby game.
    handle->mSetEnabled(true);
  }
}

// Works in passes whose order matters. The special modes come first and return early, then the
// layout marks, the facts, the check marks and the rule table, and after that the steps that gray
// items the table had enabled. A nonzero tileSets also recomputes the tile-set mark.
void tPlayManager::mUpdateMenus(int32_t tileSets) {
  if (gFindTileMenu(kMenuMain) == nullptr && fBoardKind != kEditorBoard) mBuildMenuBar();
  if (fBoardKind == kEditorBoard && gFindTileMenu(kMenuEditorMain) == nullptr) mBuildMenuBar();
  const int32_t barId = fBoardKind == kEditorBoard ? kMenuEditorMain : kMenuMain;
  tMenuHandle bar = gFindTileMenu(barId);
  // Building can fail, for instance when there is no menu part, so the bar may still be missing
  // here.
  if (bar == nullptr) return;
  if (fMenusEnabled == 0) {
    mDisableAllMenus();
    gShowBar(barId);
    return;
  }
  // In this mode the item that switches it off is the only command left enabled. It has to be
  // enabled after mDisableAllMenus, which grays it with the rest.
  if (fShowAllMoves != 0 && fHelpActive == 0) {
    mDisableAllMenus();
    gMenuEnableItem(bar, kCmdShowAllMoves, true);
    gMenuCheckItem(bar, kCmdShowAllMoves, true);
    gShowBar(barId);
    return;
  }
  gMenuCheckItem(bar, kCmdShowAllMoves, false);
  if (fShowWhatsLeft != 0) {
    mDisableAllMenus();
    gMenuEnableItem(bar, kCmdShowWhatsLeft, true);
    gMenuCheckItem(bar, kCmdShowWhatsLeft, true);
    gShowBar(barId);
    return;
  }
  gMenuCheckItem(bar, kCmdShowWhatsLeft, false);
  tPlayStage& stage = gPlayStage();
  // The marks are cleared over the whole id range first, so that the one set below is the only
  // layout checked. Whether a layout can be reached is settled later by enabling or disabling its
  // whole menu.
  for (int32_t id = kCmdFirstLayout; id <= kCmdLastLayout; ++id) {
    gMenuCheckItem(bar, id, false);
    gMenuEnableItem(bar, id, true);
  }
  gMenuCheckItem(bar, kCmdCustomLayouts, false);
  // The layout in use; an id of 0 is repaired to its kind's default.
  const char* layoutKey = fBoardKind == kLeftHalf ? "CurrentCorvaneLayoutID"
                          : fKidsGame == 0        ? "CurrentLayoutID"
                                                  : "CurrentKidsLayoutID";
  // The defaults lie in the matching lists of tPlayMenus.cpp: 103 in the Corvane range 101 to 119,
  // 142 in the easy range 131 to 145, and 120 at the start of the kids' range.
  const int32_t layoutDefault = fBoardKind == kLeftHalf ? 103 : fKidsGame == 0 ? 142 : 120;
  int32_t layout = stage.mGetPref(layoutKey, layoutDefault);
  // The default is stored as well as used, so other readers of the preference also stop seeing 0.
  if (layout == 0) {
    stage.mSetPref(layoutKey, layoutDefault);
    layout = stage.mGetPref(layoutKey, layoutDefault);
  }
  gMenuCheckItem(bar, layout, true);

  // The editor's bar needs none of the game facts, so it is finished here. The loop relies on the
  // editor's commands having consecutive ids.
  if (fBoardKind == kEditorBoard) {
    gMenuEnableItem(bar, kCmdQuitGame, true);
    for (int32_t id = kCmdPlayThisLayout; id <= kCmdClearLayout; ++id) gMenuEnableItem(bar, id, true);
    gMenuEnableItem(bar, kCmdRulesAndStrategy, true);
    gShowBar(barId);
    return;
  }
  if (fBoardKind != kWholeBoard && fBoardKind != kLeftHalf) return;

  tMenuFacts f;
  f.fLobby = stage.mIsLobbyGame();
  f.fKind = fBoardKind;
  f.fType = fBoard2.mGetGameType();
  // Fills two facts through references and needs fType, so it must follow the line above.
  gCheckedGame(f.fType, fBoard2.mGetModeFlag() != 0, f.fCheckedGame, f.fHelpsBarred);
  f.fBonusRound = stage.mBonusRoundKind() != 0;
  f.fKids = fKidsGame != 0;
  f.fKidsTwoPlayer = fKidsTwoPlayer != 0;
  f.fSingleBoard = stage.mCurrentBoardIndex() == -1;
  f.fComputer = stage.mHasComputerOpponents();
  if (stage.mCurrentPlayManager() != nullptr) {
    f.fMovesLeft = stage.mArcadeMovesLeft();
    f.fBacksLeft = stage.mArcadeBacksLeft();
  }
  f.fTimerOn = gReadPlayPref(kCmdTimer, *this) != 0;

  for (int32_t id :
       {kCmdClassic, kCmdWindstorm, kCmdKids, kCmdRavelstone, kCmdCorvane, kCmdArcade, kCmdTwoPlayer, kCmdDuvizevozir})
    gMenuCheckItem(bar, id, false);
  // The old marks are cleared first; otherwise going from Kids to Corvane would leave both
  // checked.
  gMenuCheckItem(bar, f.fCheckedGame, true);
  gMenuEnableItem(bar, kCmdResetToDefault, !f.fLobby);
  for (int32_t id : {kCmdForGrownups, kCmdForEverybody, kCmdForKids}) gMenuEnableItem(bar, id, true);
  // The tile context menu hangs under no bar, so its item has to be set through its own handle.
  if (tMenuHandle context = gFindTileMenu(kMenuTileContext))
    gMenuEnableItem(context, kCmdFindAMatch,
                    !(f.fType >= kGameTournament && f.fType <= kGameTwoPlayerCompetition) && fBoard2.mHasMoves());

  gMenuCheckItem(bar, kCmdTimer, f.fTimerOn);
  for (int32_t id : {kCmdTileAnimation, kCmdBackgroundPicture, kCmdCursorEffects, kCmdGuaranteedWinnable, kCmdTileCount,
                     kCmdArabicNumerals})
    gMenuCheckItem(bar, id, gReadPlayPref(id, *this) != 0);
  // The mark shows only in a kids' game for one player, whatever the stored preference says.
  gMenuCheckItem(bar, kCmdHiliteFreeTiles,
                 f.fKids && !f.fKidsTwoPlayer && gReadPlayPref(kCmdHiliteFreeTiles, *this) != 0);
  // Only the value 1 checks this item, while the options above are checked by any nonzero value.
  gMenuCheckItem(bar, kCmdPrompts, gReadPlayPref(kCmdPrompts, *this) == 1);

  if (tileSets != 0) {
    gMenuCheckItem(bar, kCmdShowAllMoves, false);
    gMenuCheckItem(bar, kCmdShowWhatsLeft, false);
    // The two audience items are skipped because they are no tile sets and their marks are not
    // decided here.
    for (int32_t id = kCmdFirstTileSet; id <= kCmdCustomTiles; ++id)
      if (id != kCmdForEverybody && id != kCmdForKids) gMenuCheckItem(bar, id, false);
    gMenuCheckItem(bar, gTileSetItemOfScene(stage.mSceneState().mGetSceneId()), true);
  }

  // Must run before the steps below, which gray some of the same items; run later, it would enable
  // them again.
  for (const tEnableRow& row : kEnableRules) gMenuEnableItem(bar, row.fItem, row.fRule(f));

  // The Layouts menu: the race layouts on a race's board, the others on one board.
  const bool race = fBoardKind == kLeftHalf;
  if (tMenuHandle layouts = gFindTileMenu(kMenuLayouts)) layouts->mSetEnabled(true);
  // Comparing the two conditions enables one side and disables the other: on a race's board only
  // the Corvane menu is enabled, elsewhere all but that one. The loop needs the layout menu ids to
  // be consecutive.
  for (int32_t menu = kMenuCorvaneLayouts; menu <= kMenuMasterLayouts; ++menu)
    if (tMenuHandle handle = gFindTileMenu(menu)) handle->mSetEnabled(race == (menu == kMenuCorvaneLayouts));

  // The timer option takes the helps away outside kids' games. A classic game with the timer on
  // had Back One Move enabled by the table and loses it here. Arcade is exempt only from the
  // barred test, since its counts have already decided.
  const bool timerBars = f.fTimerOn && !f.fKids;
  if (timerBars || gIsTwoPlayerGame(f.fType) || (f.fHelpsBarred && f.fType != kGameArcade))
    for (int32_t id : {kCmdBackOneMove, kCmdShuffleTiles, kCmdShowAllMoves, kCmdShowWhatsLeft})
      gMenuEnableItem(bar, id, false);
  // Nothing to take back, or no pair to show, leaves those items grayed.
  if (f.fType != kGameArcade) {
    // An arcade game is left out because its take-backs are counted by the stage.
    if (fBoard2.mUndoList().empty()) {
      gMenuEnableItem(bar, kCmdBackOneMove, false);
      gMenuEnableItem(bar, kCmdStartOver, false);
    }
  }
  // In these games the layout cannot be chosen from the menu, so this overrides the race test
  // above and closes every layout menu.
  if (f.fLobby || f.fType == kGameTournament || f.fType == kGameArcade) {
    for (int32_t menu = kMenuCorvaneLayouts; menu <= kMenuMasterLayouts; ++menu)
      if (tMenuHandle handle = gFindTileMenu(menu)) handle->mSetEnabled(false);
    if (tMenuHandle layouts = gFindTileMenu(kMenuLayouts)) layouts->mSetEnabled(false);
    gMenuEnableItem(bar, kCmdCustomLayouts, false);
  }
  if (tMenuHandle tiles = gFindTileMenu(kMenuTiles)) tiles->mSetEnabled(!f.fBonusRound);
  for (int32_t id = kCmdForGrownups; id <= kCmdCustomTiles; ++id) gMenuEnableItem(bar, id, !f.fBonusRound);
  // Shown last, so that the bar appears with its final state.
  gShowBar(barId);
}
