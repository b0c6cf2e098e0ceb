// The mah-jongg menus: the game bar (107: File, Preferences, Games, Tiles, Help, with the tile
// pop-up 166 beside it) and the card-editor bar (177), built from one table of 104 string tags
// (entry i titles id 100 + i) and kept in the menu part, so building again reuses every menu.
// gMJHandleMenuCommand carries out a command of either bar for the running table and answers
// false where the stage goes on with the id (the menu ids, About, Wall of Fame, Quit, Sound and
// Music, Tile Animation, Rules and Strategy, New Game with a Card File, the Games items); every
// command ends with gMJUpdateMenus, which enables and checks the items from the game's state,
// the rule set, the preferences, network play and the card editor, and redraws the bar only when
// something changed. What the menus ask of screens other Parts build (the actions bar's labels
// and lights, the card editor and viewer, the table's background and tile art) goes through
// tMJMenuHooks: until those screens fill it, the defaults redraw the table or say that the
// screen comes later. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/foundation/tString.h"

class tMJManager;
class tPlayer;

enum eMJMenuId : int32_t {
  kMJMenuFirstKey = 100,
  kMJMenuFile = 101,
  kMJMenuPreferences = 102,
  kMJMenuGames = 103,
  kMJMenuHelp = 106,
  kMJMenuGameBar = 107,
  kMJMenuButtonLabels = 130,
  kMJMenuSorting = 131,
  kMJMenuBackgrounds = 134,
  kMJMenuTiles = 154,
  kMJMenuTilePopup = 166,
  kMJMenuVoices = 172,
  kMJMenuCardEditorBar = 177,
  kMJMenuCardFile = 178,
  kMJMenuCardEdit = 185,
  kMJMenuCardHelp = 196,
  kMJMenuLastKey = 203,
};

// The tag of id 100 to 203; "" outside.
const char* gMJMenuKey(int32_t id);

// A menu's entries in order: an item (fId, its shortcut letter or 0), a separator (-1) or a
// sub-menu (fSubMenu, fId its menu id).
struct tMJMenuEntry {
  int32_t fId;
  char fKey;
  bool fSubMenu;
};
// The entries of a menu of either bar or of the tile pop-up; null (count 0) for another id.
const tMJMenuEntry* gMJMenuEntries(int32_t menuId, int32_t& count);

// What the screens of other Parts do for the menus. The defaults: the table's own redraw for the
// art and the background, the table's actions bar (when a person plays), and the card editor.
class tMJMenuHooks {
 public:
  virtual ~tMJMenuHooks() = default;
  // The tile art of every wall tile, the Charleston placeholders and the extra winning tile
  // again (`windMarker`: the round-wind marker too).
  virtual void mReloadTileArt(tMJManager& table, bool windMarker);
  virtual void mLoadBackground(tMJManager& table);
  virtual void mRelabelActionsBar(tMJManager& table);
  virtual void mSetButtonLights(tMJManager& /*table*/, bool /*on*/) {}
  virtual bool mHasActionsBar(tMJManager& table);
  // The actions bar's Win.
  virtual void mDeclareWin(tMJManager& table);
  // The card editor (view: the read-only viewer) opened, and whether one is open now.
  virtual void mOpenCardEditor(tMJManager& table, bool view);
  virtual bool mCardEditorExists();
  // The card editor's predicates by item (181 Save, 182 Save As, ...) and its commands.
  virtual bool mCardEditorAllows(int32_t item);
  virtual void mCardEditorCommand(int32_t item);
  // The card viewer on the hands close to the user's tiles; false when none is close.
  virtual bool mShowCloseHands(tMJManager& table);
};
// The hooks in use: the defaults until another screen installs its own (null restores them).
tMJMenuHooks& gMJMenuHooks();
void gSetMJMenuHooks(tMJMenuHooks* hooks);

// Builds the bar when missing and makes it the menu bar; the game bar's states then follow the
// table.
void gMJBuildMenus(tMJManager& table, bool cardEditor);
// True when the command was carried out here and the stage has nothing more to do.
bool gMJHandleMenuCommand(tMJManager& table, int32_t id);
void gMJUpdateMenus(tMJManager& table);
// Reset to Default.
void gMJResetOptions(tMJManager& table);
// Every item the table's menus take away while the actions bar holds them.
void gMJDisableAllMenuItems();
// Suggest Move follows the game: on in states 15 and 17 with the user to act.
void gMJUpdateHelpItems(tMJManager& table);

// The game bar's state of each item, as gMJUpdateMenus sets it.
struct tMJItemState {
  int32_t fId;
  bool fEnabled;
  bool fChecked;
};
struct tMJMenuFacts {
  int32_t fState = 0;
  int32_t fRuleSet = 1;
  int32_t fVoiceStyle = 0;
  bool fNetGame = false;
  bool fUserTurn = false;
};
// The card-editor bar's states: `allows` answers the editor's predicate of an item (181 Save,
// 182 Save As, ...); the viewer (`viewer`) offers no editing.
std::vector<tMJItemState> gMJCardEditorBarStates(bool viewer, const std::function<bool(int32_t)>& allows);
// The facts of the table's game (it must have one).
tMJMenuFacts gMJMenuFactsOf(tMJManager& table);
// From the facts and the preferences; an art style is stored first when none of the four is.
std::vector<tMJItemState> gMJGameBarStates(const tMJMenuFacts& facts);
