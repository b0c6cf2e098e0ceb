/*
 * Turns small per-id entry lists into menus held by the menu part, then switches their items on
 * and off in groups. A bar is built recursively, so asking for one also makes the sub-menus under
 * it, and an id already in the part is handed back unchanged. Enabling works on whatever bar the
 * part currently shows, so a room has to install its bar before it touches a tLobbyMenuGroups. The
 * groups remember what they last set, and a separate pure function decides from the room's facts
 * which of them should be on.
 */
#include "game/app/tLobbyMenus.h"

#include <vector>

#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tMenuFunctions.h"
#include "game/app/tTitleMenu.h"

namespace {

// Indexed by id - kLobbyMenuFirst, so the order is fixed: id 212 reads row 12, "tMenu_Back". A new
// id in the middle of the enum needs its row at the same place, or later titles shift.
constexpr const char* kTags[kLobbyMenuLast - kLobbyMenuFirst + 1] = {"tMenu_Reserved.",  "tAIEasy",
                                                                     "tAIMedium",        "tAIHard",
                                                                     "tMenu_Main",       "tMenu_Main",
                                                                     "tMenu_File",       "tMenu_Preferences",
                                                                     "tMenu_Games",      "tMenu_Players",
                                                                     "tMenu_Players",    "tMenu_Help",
                                                                     "tMenu_Back",       "tMenu_Exit",
                                                                     "tMenu_Sounds",     "tMenu_MJAmerican",
                                                                     "tMenu_MJChinese",  "tMenu_MJJapanese",
                                                                     "tMenu_MJWestern",  "tMenu_PKRavelstone",
                                                                     "tMenu_PKCorvane",  "tMenu_PKDuvizevozir",
                                                                     "tMenu_Info",       "tMenu_Mute",
                                                                     "tMenu_Kick",       "tMenu_AddAI",
                                                                     "tMenu_RemoveAI",   "tMenu_AIDifficulty",
                                                                     "tMenu_Help",       "tMenu_HelpHelp",
                                                                     "tEndofItemStrings"};

// Lies outside the ids 200 to 230, so it cannot be mistaken for an item.
constexpr int32_t kSeparator = -1;
constexpr int32_t kTitleStep = 14;

// A menu's entries: an item, a separator or (fSubMenu) a sub-menu by its id.
struct tEntry {
  int32_t fId;
  bool fSubMenu;
};

// An id without a list gives an empty vector, so gBuildMenu would create that menu with a title
// and no entries.
std::vector<tEntry> gEntries(int32_t id) {
  switch (id) {
    case kLobbyRoomBar:
      return {{kLobbyMenuFile, true}, {kLobbyMenuPreferences, true}, {kLobbyRoomPlayers, true}, {kLobbyMenuHelp, true}};
    case kLobbyMatchBar:
      return {
          {kLobbyMenuFile, true}, {kLobbyMenuPreferences, true}, {kLobbyMatchPlayers, true}, {kLobbyMenuHelp, true}};
    case kLobbyMenuFile: return {{kLobbyBack, false}, {kLobbyExit, false}};
    case kLobbyMenuPreferences: return {{kLobbySounds, false}};
    case kLobbyRoomPlayers:
      return {{kLobbyInfo, false},  {kLobbyMute, false},     {kLobbyKick, false},       {kSeparator, false},
              {kLobbyAddAI, false}, {kLobbyRemoveAI, false}, {kLobbyAIDifficulty, true}};
    case kLobbyMatchPlayers: return {{kLobbyInfo, false}, {kLobbyMute, false}};
    case kLobbyAIDifficulty: return {{kLobbyAIEasy, false}, {kLobbyAIMedium, false}, {kLobbyAIHard, false}};
    case kLobbyMenuHelp: return {{kLobbyHelpItem, false}};
    default: return {};
  }
}

// The part keeps ownership; the handle is a borrowed pointer, and nullptr means either no part or
// no such menu.
tMenuHandle gFindMenu(int32_t id) {
  tgMenuPart* part = gFindMenuPart();
  if (part == nullptr) return nullptr;
  for (const auto& menu : part->mMenus())
    if (menu->mGetID() == id) return menu.get();
  return nullptr;
}

tMenuHandle gBuildMenu(int32_t id) {
  // Both bars list File, Preferences and Help. This early return makes the second bar share the
  // first one's menus, and keeps entries from being appended twice.
  if (tMenuHandle menu = gFindMenu(id)) return menu;
  tgMenuPart* part = gFindMenuPart();
  if (part == nullptr) return nullptr;
  tMenuHandle menu = nullptr;
  part->mCreateMenu(menu, id, gTextForTag(gLobbyMenuTag(id)), 0);
  if (menu == nullptr) return nullptr;
  for (const tEntry& entry : gEntries(id)) {
    if (entry.fId == kSeparator) {
      gMenuAppendSeparator(menu);
    } else if (entry.fSubMenu) {
      // The recursion ends because no list leads back to its own menu; the deepest path is room
      // bar, Players, difficulty. A sub-menu that cannot be created is left out and the rest of
      // the menu is still built.
      if (tMenuHandle sub = gBuildMenu(entry.fId)) gMenuAppendSubMenu(menu, sub);
    } else {
      gMenuAppendItem(menu, entry.fId, gTextForTag(gLobbyMenuTag(entry.fId)), tMenuItem::kNoKey);
    }
  }
  return menu;
}

}  // namespace

const char* gLobbyMenuTag(int32_t id) {
  return id >= kLobbyMenuFirst && id <= kLobbyMenuLast ? kTags[id - kLobbyMenuFirst] : "";
}

void gBuildLobbyMenuBar(bool gameRoom) {
  tgMenuPart* part = gFindMenuPart();
  tMenuHandle bar = gBuildMenu(gameRoom ? kLobbyRoomBar : kLobbyMatchBar);
  if (part == nullptr || bar == nullptr) return;
  // A bar that is already installed is only shown again, not set a second time.
  if (part->mGetMenuBar() != bar)
    part->mSetMenuBar(bar);
  else
    gMenuShowAsMenuBar(bar);
}

void gShowTitleMenuBarAgain() {
  if (gFindMenuPart() == nullptr) return;
  gBuildTitleMenuBar();
  gEnableTitleMenu(kTitleStep);
}

void gEnableLobbyItems(std::initializer_list<int32_t> ids, bool on) {
  tgMenuPart* part = gFindMenuPart();
  if (part == nullptr) return;
  tMenuHandle bar = part->mGetMenuBar();
  if (!part->mIsValidMenu(bar)) return;
  // Ids the current bar lacks are skipped, so a caller may pass a list wider than the bar's
  // contents, as kAll does with the kind ids 215 to 221.
  for (int32_t id : ids)
    if (gMenuFindItem(bar, id) != gMenuItemsEnd(bar)) gMenuEnableItem(bar, id, on);
  gMenuShowAsMenuBar(bar);
}

bool tLobbyMenuGroups::mSet(eGroup group, bool on) {
  // A state is -1 until first set, which equals neither 0 nor 1, so the first call always goes
  // through whichever way it switches.
  if (fState[group] == (on ? 1 : 0)) return false;
  fState[group] = on ? 1 : 0;
  switch (group) {
    case kAll:
      // Preferences and Help stay on while the rest is off.
      if (fGameRoom)
        gEnableLobbyItems({kLobbyMenuFile, kLobbyBack, kLobbyExit, kLobbyMenuGames, 215, 216, 217, 218, 219, 220, 221,
                           kLobbyRoomPlayers},
                          on);
      else
        gEnableLobbyItems({kLobbyMenuFile, kLobbyBack, kLobbyExit, kLobbyMatchPlayers}, on);
      break;
    case kInfoMute: gEnableLobbyItems({kLobbyInfo, kLobbyMute}, on); break;
    case kKick: gEnableLobbyItems({kLobbyKick}, on); break;
    case kRemoveAI: gEnableLobbyItems({kLobbyRemoveAI}, on); break;
    case kAddAI: gEnableLobbyItems({kLobbyAddAI}, on); break;
    case kDifficulty: gEnableLobbyItems({kLobbyAIDifficulty, kLobbyAIEasy, kLobbyAIMedium, kLobbyAIHard}, on); break;
    default: break;
  }
  return true;
}

void tLobbyMenuGroups::mEnableAll() {
  // Going back to -1 forces the calls below to act even on groups already recorded as on. In a
  // match room the last four groups stay at -1, so mIsOn answers false for them.
  for (int8_t& state : fState) state = -1;
  mSet(kAll, true);
  mSet(kInfoMute, true);
  if (!fGameRoom) return;
  for (eGroup group : {kKick, kRemoveAI, kAddAI, kDifficulty}) mSet(group, true);
}

tLobbyRoomGroupStates gLobbyRoomGroupStates(const tLobbyRoomFacts& facts) {
  tLobbyRoomGroupStates states;
  // Computer players can be added or removed only in kinds 6 and 7; in the others the host may
  // still change the level of a selected one.
  const bool race = facts.fKind == 6 || facts.fKind == 7;
  if (facts.fSelection == tLobbyRoomFacts::kComputer) {
    states.fDifficulty = facts.fHost;
    states.fRemoveAI = facts.fHost && race;
  } else if (facts.fSelection == tLobbyRoomFacts::kPerson) {
    states.fKick = facts.fHost;
    states.fInfoMute = true;
  }
  // Independent of the selection. With a host, kind 6, 3 people, 1 computer and 4 rows, 4 < 5
  // holds twice and adding is on; one more computer makes both 5 and turns it off.
  states.fAddAI = facts.fHost && facts.fRows < 5 && race && facts.fPeople + facts.fComputers < 5;
  return states;
}
