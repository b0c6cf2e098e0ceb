/*
 * Holds the contents of the menus as constant tables and turns them into menu objects on demand.
 * gBuildTileMenuBar picks the main menu for a board kind, and gBuildTileMenu builds it from its
 * table, making the sub-menus first by calling itself. The finished menus live in the shared menu
 * part, where gFindTileMenu looks them up by id, so a menu is built once and reused afterwards.
 * The layout lists are generated from id ranges at first use. Once a bar with a Games menu exists,
 * gRenameGamesMenu rewrites some of its item texts to suit the running game.
 */
#include "game/play/tPlayMenus.h"

#include <vector>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tMenuFunctions.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/board/tTileGameTypes.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

// Must differ from every real command id, since gBuildTileMenu recognises a separator by this
// value alone.
constexpr int32_t kSeparator = -1;
constexpr tTileMenuEntry kSep{kSeparator, 0, false};

// Each entry gives an id, a shortcut key or 0 for none, and whether the id names a sub-menu. The
// order of the entries is the order on screen.
constexpr tTileMenuEntry kFile[] = {
    {kCmdAbout, 0, false},
    {kCmdWallOfFame, 0, false},
    kSep,
    {kCmdNewGame, 'N', false},
    {kCmdBackOneMove, 'B', false},
    {kCmdShowAllMoves, 'M', false},
    {kCmdShuffleTiles, 'F', false},
    kSep,
    {kCmdLoadGame, 'O', false},
    {kCmdSaveGame, 'S', false},
    {kCmdPauseGame, 'P', false},
    kSep,
    {kCmdQuitGame, 'Q', false},
};
constexpr tTileMenuEntry kPreferences[] = {
    {kCmdTimer, 0, false},
    kSep,
    {kCmdSoundMusic, 0, false},
    {kCmdTileAnimation, 0, false},
    {kCmdBackgroundPicture, 0, false},
    {kCmdCursorEffects, 0, false},
    {kCmdGuaranteedWinnable, 0, false},
    {kCmdHiliteFreeTiles, 0, false},
    {kCmdPrompts, 0, false},
    {kCmdTileCount, 0, false},
    {kCmdArabicNumerals, 0, false},
    {kCmdResetToDefault, 0, false},
};
// The texts of several of these items depend on the running game; gRenameGamesMenu sets them after
// the menu is built.
constexpr tTileMenuEntry kGames[] = {
    {kCmdNewGame, 'N', false}, kSep,
    {kCmdClassic, 0, false},   {kCmdWindstorm, 0, false},
    {kCmdKids, 0, false},      {kCmdRavelstone, 'G', false},
    {kCmdArcade, 0, false},    {kCmdTwoPlayer, 0, false},
    {kCmdCorvane, 0, false},   {kCmdDuvizevozir, 0, false},
    {kCmdMahJongg, 0, false},  kSep,
    {kCmdMultiPlay, 0, false},
};
// Listed in display order, not by id. The ids that gTileSetItemOfScene returns from its table must
// appear here for their check marks to show.
constexpr tTileMenuEntry kTiles[] = {
    {46, 0, false}, {51, 0, false}, {49, 0, false}, {47, 0, false}, {48, 0, false}, {50, 0, false},
    {52, 0, false}, {53, 0, false}, {54, 0, false}, {55, 0, false}, {56, 0, false}, {57, 0, false},
    {58, 0, false}, {59, 0, false}, {61, 0, false}, {60, 0, false}, {62, 0, false}, {63, 0, false},
    {64, 0, false}, {65, 0, false}, {66, 0, false}, {67, 0, false}, {68, 0, false}, {86, 0, false},
};
constexpr tTileMenuEntry kLayouts[] = {
    {kCmdCreateLayout, 'E', false},
    kSep,
    {kMenuCorvaneLayouts, 0, true},
    {kMenuKidsLayouts, 0, true},
    {kMenuEasyLayouts, 0, true},
    {kMenuNormalLayouts, 0, true},
    {kMenuAdvancedLayouts, 0, true},
    {kMenuMasterLayouts, 0, true},
    kSep,
    {kCmdCustomLayouts, 0, false},
    {kCmdGuideToLayouts, 0, false},
};
// Repeats some commands of the File menu. Keep their keys the same in both lists, because
// gTileMenuShortcut reports only the first entry it finds.
constexpr tTileMenuEntry kHelp[] = {
    {kCmdRulesAndStrategy, 'R', false}, kSep,
    {kCmdBackOneMove, 'B', false},      {kCmdShowAllMoves, 'M', false},
    {kCmdShuffleTiles, 'F', false},     {kCmdShowWhatsLeft, 0, false},
    {kCmdStartOver, 0, false},
};
constexpr tTileMenuEntry kMain[] = {
    {kMenuFile, 0, true},  {kMenuPreferences, 0, true}, {kMenuGames, 0, true},
    {kMenuTiles, 0, true}, {kMenuLayouts, 0, true},     {kMenuHelp, 0, true},
};
// Belongs to no bar, so gBuildTileMenuBar builds it separately.
constexpr tTileMenuEntry kTileContext[] = {
    {kCmdTileName, 0, false},   {kCmdTileState, 0, false},          kSep,
    {kCmdFindAMatch, 0, false}, {kCmdRulesAndStrategy, 'R', false},
};
constexpr tTileMenuEntry kEditorFile[] = {
    {kCmdLoadLayout, 'O', false},
    {kCmdSaveLayout, 'S', false},
    kSep,
    {kCmdQuitGame, 'Q', false},
};
// Some keys here mean something else on the play bar: P is Pause there. gTileMenuShortcut does not
// look in the editor's lists.
constexpr tTileMenuEntry kEditorLayouts[] = {
    {kCmdPlayThisLayout, 'P', false}, {kCmdCancelReturnToGame, 'C', false}, kSep,
    {kCmdInsertTiles, 0, false},      {kCmdInsertBoxes, 0, false},          {kCmdSelectItems, 0, false},
    {kCmdClearLayout, 'X', false},
};
constexpr tTileMenuEntry kEditorHelp[] = {{kCmdRulesAndStrategy, 'R', false}};
constexpr tTileMenuEntry kEditorMain[] = {
    {kMenuEditorFile, 0, true}, {kMenuEditorLayouts, 0, true}, {kMenuEditorHelp, 0, true}};
// Ravelstone's own File, Preferences and Layouts menus come from its manager; the bar takes them
// when they exist.
constexpr tTileMenuEntry kRVMain[] = {
    {kMenuRVFile, 0, true}, {kMenuRVPreferences, 0, true}, {kMenuGames, 0, true},
    {kMenuTiles, 0, true},  {kMenuRVLayouts, 0, true},     {kMenuRVHelp, 0, true},
};
// gTileMenuEntries returns this list and the Ravelstone lists below, so gBuildTileMenu can make
// those menus itself when none with their id is registered yet.
constexpr tTileMenuEntry kRVFile[] = {
    {kCmdAbout, 0, false},      {kCmdWallOfFame, 0, false}, kSep, {kCmdNewGame, 'N', false}, kSep,
    {kCmdLoadGame, 'O', false}, {kCmdSaveGame, 'S', false}, kSep, {kCmdQuitGame, 'Q', false}};
constexpr tTileMenuEntry kRVPreferences[] = {{kCmdSoundMusic, 0, false},        {kCmdTileAnimation, 0, false},
                                             {kCmdBackgroundPicture, 0, false}, {kCmdCursorEffects, 0, false},
                                             {kCmdArabicNumerals, 0, false},    {kCmdResetToDefault, 0, false}};
// These ids lie beyond 191, the last one in the catalogue ranges below.
constexpr tTileMenuEntry kRVLayouts[] = {{197, 0, false}, {198, 0, false}, {199, 0, false}, {200, 0, false}};
constexpr tTileMenuEntry kRVTileContext[] = {
    {kCmdTileName, 0, false}, {kCmdTileState, 0, false}, kSep, {kCmdRulesAndStrategy, 'R', false}};

// The layout sub-menus list their catalogue group's items in id order.
struct tLayoutMenu {
  // The first and last ids are both part of the menu.
  int32_t fId;
  int32_t fFirst;
  int32_t fLast;
};
// The ranges follow one another from 101 to 191 without a gap or an overlap. A new row also needs
// the two sixes in gLayoutEntries raised.
constexpr tLayoutMenu kLayoutMenus[] = {
    {kMenuCorvaneLayouts, 101, 119}, {kMenuKidsLayouts, 120, 130},     {kMenuEasyLayouts, 131, 145},
    {kMenuNormalLayouts, 146, 160},  {kMenuAdvancedLayouts, 161, 176}, {kMenuMasterLayouts, 177, 191},
};

// Fills a list the first time its menu is asked for: the kids' range 120 to 130 gives 11 entries.
// A filled list is not changed again by this code, so pointers into it stay valid. An id that is
// no layout menu gets an empty list.
std::vector<tTileMenuEntry>& gLayoutEntries(int32_t id) {
  static std::vector<tTileMenuEntry> lists[6];
  for (size_t i = 0; i < 6; ++i) {
    if (kLayoutMenus[i].fId != id) continue;
    if (lists[i].empty())
      for (int32_t item = kLayoutMenus[i].fFirst; item <= kLayoutMenus[i].fLast; ++item)
        lists[i].push_back({item, 0, false});
    return lists[i];
  }
  static std::vector<tTileMenuEntry> none;
  return none;
}

// Takes the length from the array type, so a table can grow without a count to maintain.
// Separators are counted too.
template <size_t N>
const tTileMenuEntry* gList(const tTileMenuEntry (&list)[N], int32_t& count) {
  count = int32_t(N);
  return list;
}

// The title row of a menu: Ravelstone's help menu shows the play bar's Help title.
int32_t gTitleRow(int32_t id) { return id == kMenuRVHelp ? kMenuHelp : id; }

// Menu titles and item texts share this lookup, from id to tag to text.
tString gRowText(int32_t id) { return gTextForTag(gMenuTag(id)); }

}  // namespace

// Returns a pointer to static storage, which callers must not free, and its length in count. An
// unknown id gives null and 0; gBuildTileMenu uses that null to tell a menu it can build from one
// it can only look up.
const tTileMenuEntry* gTileMenuEntries(int32_t menuId, int32_t& count) {
  count = 0;
  switch (menuId) {
    case kMenuFile: return gList(kFile, count);
    case kMenuPreferences: return gList(kPreferences, count);
    case kMenuGames: return gList(kGames, count);
    case kMenuTiles: return gList(kTiles, count);
    case kMenuLayouts: return gList(kLayouts, count);
    case kMenuHelp: return gList(kHelp, count);
    case kMenuMain: return gList(kMain, count);
    case kMenuTileContext: return gList(kTileContext, count);
    case kMenuEditorFile: return gList(kEditorFile, count);
    case kMenuEditorLayouts: return gList(kEditorLayouts, count);
    // Both help menus hold the same single command and share a list; only their titles are chosen
    // separately.
    case kMenuEditorHelp:
    case kMenuRVHelp: return gList(kEditorHelp, count);
    case kMenuEditorMain: return gList(kEditorMain, count);
    case kMenuRVMain: return gList(kRVMain, count);
    case kMenuRVFile: return gList(kRVFile, count);
    case kMenuRVPreferences: return gList(kRVPreferences, count);
    case kMenuRVLayouts: return gList(kRVLayouts, count);
    case kMenuRVTileContext: return gList(kRVTileContext, count);
    default: {
      std::vector<tTileMenuEntry>& list = gLayoutEntries(menuId);
      count = int32_t(list.size());
      return list.empty() ? nullptr : list.data();
    }
  }
}

// The first listing of a command decides, in the order of the menus here. Back One Move is found
// in the File list with B, and the Help list is not reached. A command listed without a key gives
// 0, just like one that is not listed.
char gTileMenuShortcut(int32_t id) {
  for (int32_t menu : {kMenuFile, kMenuPreferences, kMenuGames, kMenuTiles, kMenuLayouts, kMenuHelp}) {
    int32_t count = 0;
    const tTileMenuEntry* entries = gTileMenuEntries(menu, count);
    for (int32_t i = 0; i < count; ++i)
      if (entries[i].fId == id && !entries[i].fSubMenu) return entries[i].fKey;
  }
  return 0;
}

// The handle is borrowed from the menu part, which keeps the menu. Null means either that there is
// no part or that no menu has this id.
tMenuHandle gFindTileMenu(int32_t id) {
  tgMenuPart* part = gFindMenuPart();
  if (part == nullptr) return nullptr;
  for (const auto& menu : part->mMenus())
    if (menu->mGetID() == id) return menu.get();
  return nullptr;
}

// Returns the existing menu unchanged if there is one, so a repeated call adds no second set of
// items. The recursion ends because no table leads back to a menu above it; the deepest path goes
// from the main bar through Layouts to a layout menu.
tMenuHandle gBuildTileMenu(int32_t id) {
  if (tMenuHandle menu = gFindTileMenu(id)) return menu;
  int32_t count = 0;
  const tTileMenuEntry* entries = gTileMenuEntries(id, count);
  tgMenuPart* part = gFindMenuPart();
  if (entries == nullptr || part == nullptr) return nullptr;
  // The sub-menus first, so that a sub-menu Ravelstone lacks is left out rather than empty.
  std::vector<tMenuHandle> subMenus(size_t(count), nullptr);
  for (int32_t i = 0; i < count; ++i) {
    if (!entries[i].fSubMenu) continue;
    int32_t subCount = 0;
    // A sub-menu with a list here is built; one without is only looked up and may be null. Its
    // slot has the same index as its entry, so the loop below can pair them.
    subMenus[size_t(i)] = gTileMenuEntries(entries[i].fId, subCount) != nullptr ? gBuildTileMenu(entries[i].fId)
                                                                                : gFindTileMenu(entries[i].fId);
  }
  tMenuHandle menu = nullptr;
  // mCreateMenu hands the new menu back through its first argument, which stays null if it fails.
  part->mCreateMenu(menu, id, gRowText(gTitleRow(id)), 0);
  if (menu == nullptr) return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    const tTileMenuEntry& entry = entries[i];
    // The sub-menu flag is tested before the separator id, and a sub-menu whose handle is null is
    // passed over without leaving a row.
    if (entry.fSubMenu) {
      if (subMenus[size_t(i)] != nullptr) gMenuAppendSubMenu(menu, subMenus[size_t(i)]);
    } else if (entry.fId == kSeparator) {
      gMenuAppendSeparator(menu);
    } else {
      // A key of 0 in the tables becomes kNoKey, the menu's own value for an item without a
      // shortcut.
      gMenuAppendItem(menu, entry.fId, gRowText(entry.fId), entry.fKey != 0 ? uint8_t(entry.fKey) : tMenuItem::kNoKey);
    }
  }
  return menu;
}

// The whole board and the left half share one bar; Ravelstone and the editor have their own.
// Another board kind leaves the present bar in place.
void gBuildTileMenuBar(int32_t boardKind) {
  tgMenuPart* part = gFindMenuPart();
  if (part == nullptr) return;
  int32_t mainId = -1;
  if (boardKind == tTileGameUIManager::kWholeBoard || boardKind == tTileGameUIManager::kLeftHalf) {
    mainId = kMenuMain;
    gBuildTileMenu(kMenuTileContext);
  } else if (boardKind == tTileGameUIManager::kRavelstoneBoard) {
    mainId = kMenuRVMain;
    gBuildTileMenu(kMenuRVTileContext);
  } else if (boardKind == tTileGameUIManager::kEditorBoard) {
    mainId = kMenuEditorMain;
  } else {
    return;
  }
  tMenuHandle bar = gBuildTileMenu(mainId);
  if (bar == nullptr) return;
  // Has to follow the build, because it changes items of the finished Games menu. The editor's bar
  // has no such menu.
  if (mainId != kMenuEditorMain) gRenameGamesMenu();
  // Setting the bar is kept for a real change; the current one is only shown again.
  if (part->mGetMenuBar() != bar)
    part->mSetMenuBar(bar);
  else
    gMenuShowAsMenuBar(bar);
}

// Gives the item of the running game its options text and the others their plain names. It can be
// called at any time, since it returns when the Games menu does not exist.
void gRenameGamesMenu() {
  tMenuHandle games = gFindTileMenu(kMenuGames);
  if (games == nullptr) return;
  tPlayStage& stage = gPlayStage();
  tPlayManager* play = stage.mCurrentPlayManager();
  tTileGameUIManager* rv = stage.mRavelstoneManager();
  // The play manager and its board may each be missing; the type is then -1, and without a manager
  // the kind is 0 and the flags are false.
  tTileGameManager* board = play != nullptr ? play->mGetBoard() : nullptr;
  const int32_t type = board != nullptr ? board->mGetGameType() : -1;
  const int32_t kind = play != nullptr ? play->mGetPlayerKind() : 0;
  const bool mode = board != nullptr && board->mGetModeFlag() != 0;
  const bool kids = play != nullptr && play->fKidsGame != 0;
  // Classic, Kids and Windstorm exclude one another through the kids and mode flags, so at most
  // one of them is true.
  const bool classic =
      kind == tTileGameUIManager::kWholeBoard && !kids && !mode && type >= kGameClassic && type <= kGameTimed;
  const bool kidsGame = kind == tTileGameUIManager::kWholeBoard && kids && !mode;
  const bool windstorm = kind == tTileGameUIManager::kWholeBoard && !kids && mode;
  const bool ravelstone = rv != nullptr && rv->mGetPlayerKind() == tTileGameUIManager::kRavelstoneBoard;
  const bool tournament = type == kGameTournament, arcade = type == kGameArcade;
  const bool twoPlayer = gIsTwoPlayerGame(type), corvane = type == kGameCorvane, duvizevozir = type == kGameDuvizevozir;
  // At most one of these should hold. A higher count is only reported, and the labels are still
  // written. Classic, Kids, Windstorm and Tournament are used for this count alone.
  const int32_t count = int32_t(classic) + int32_t(kidsGame) + int32_t(windstorm) + int32_t(ravelstone) +
                        int32_t(tournament) + int32_t(arcade) + int32_t(twoPlayer) + int32_t(corvane) +
                        int32_t(duvizevozir);
  if (count > 1) gDebugReport("Error tTileGameUIManager::mRenameGamesMenu numGameTypes=%d\n", count);
  // Writes the text in both cases, so an item goes back to its plain name once its game is no
  // longer running. With Corvane running its item takes row 229; otherwise it takes the row of its
  // own id.
  const auto label = [games](int32_t id, bool options, int32_t optionsRow) {
    gMenuSetItemText(games, id, gTextForTag(options ? gMenuTag(optionsRow) : gMenuTag(id)));
  };
  label(kCmdRavelstone, ravelstone, 225);
  label(kCmdArcade, arcade, 227);
  label(kCmdTwoPlayer, twoPlayer, 228);
  label(kCmdCorvane, corvane, 229);
  label(kCmdDuvizevozir, duvizevozir, 230);
  // This item has no options text, so it gets its own name every time.
  gMenuSetItemText(games, kCmdMahJongg, gTextForTag(gMenuTag(kCmdMahJongg)));
}
