/*
 * Builds the mah-jongg menu bars from constant tables, keeps their items' enabled and checked
 * states in step with the game and the preferences, and carries out the chosen commands. The item
 * id ties this together: it indexes the text key, stands in the menu tables and selects the case
 * in the command switch. A command ends in gMJUpdateMenus, which works out the wanted states and
 * applies those that differ. Art, background, labels and the card editor are reached through a
 * replaceable hooks object. A bar has to be built first, as updates do nothing without one.
 */
#include "game/app/tMJMenus.h"

#include <array>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/ui/tMenuFunctions.h"
#include "game/app/tCardEditorStart.h"
#include "game/app/tMJDialogSupport.h"
#include "game/app/tMJPassingOptions.h"
#include "game/app/tMJSaveGameFile.h"
#include "game/app/tMyStage.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageLinks.h"
#include "game/app/tStageObjects.h"
#include "game/modes/tWallOfFameDialog.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayMenus.h"
#include "game/play/tPlayStage.h"
#include "mahjong/card/tMJCardDB.h"
#include "mahjong/cardedit/tMJCardEditorDialog.h"
#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/table/tMJActionsBar.h"
#include "mahjong/table/tMJManager.h"
#include "mahjong/table/tMJResults.h"

namespace {

// Text keys by id, without gaps: the first entry is id 100, so id 112 finds kKeys[12],
// tMenu_NewGame. The numbers in between give the id of the entry that follows. Adding or removing
// an entry in the middle shifts the later ones away from the ids in the menu tables and the
// command switch.
constexpr const char* kKeys[] = {
    "tMenu_Reserved.", "tMenu_File", "tMenu_Preferences", "tMenu_Games", "tMenu_Tiles", "tMenu_Layouts", "tMenu_Help",
    "tMenu_Main", "tMenu_MJMain", "tEndofMenuStrings",
    // 110
    "tMenu_About", "tMenu_WallofFame", "tMenu_NewGame", "tMenu_BackOneMove", "tMenu_FindaMatch", "tMenu_ShowAllMoves",
    "tMenu_ShuffleTiles", "tMenu_LoadaGame", "tMenu_SaveaGame", "tMenu_PauseGame", "tMenu_CustomCardEditor",
    "tMenu_QuitGame", "tMenu_Timer", "tMenu_SoundMusic", "tMenu_TileAnimation", "tMenu_BackgroundPicture",
    "tMenu_Prompts", "tMenu_ArabicNumerals",
    // 128
    "tMJMenu_Jokers", "tMJMenu_Flowers", "tMJMenu_ButtonLabels", "tMJMenu_Sorting", "tMJMenu_ChineseSorting",
    "tMJMenu_WesternSorting", "tMJMenu_BackgroundPics", "tMJMenu_GreenBackgroundPic", "tMJMenu_PairlockBackgroundPic",
    "tMJMenu_BlueBackgroundPic", "tMJMenu_ButtonLights", "tMJMenu_Passing", "tMJMenu_TakeBack", "tMJMenu_ShowAllHands",
    "tMenu_ResettoDefault",
    // 143
    "tMenu_NewGame", "tMenu_PairlockClassic", "tMenu_Kids", "tMenu_Ravelstone", "tMenu_Tournament", "tMenu_Arcade",
    "tMenu_TwoPlayer", "tMenu_Corvane", "tMenu_Duvizevozir", "tMenu_MahJonggOptions", "tMenu_MultiPlay",
    // 154
    "tMenu_MJTilesMenu", "tMenu_MJTilesChineseStyle", "tMenu_MJTilesAmericanStyle", "tMenu_MJTilesJapaneseStyle",
    "tMenu_MJTilesBlackStyle", "tMenu_RulesandStrategy", "tMenu_BackOneMove", "tMJMenu_SuggestMove", "tMJMenu_Win",
    "tMJMenu_ViewCard", "tMJMenu_ViewCloseHands", "tMenu_LMain", "tContextMenuTile", "tContextMenuTileName",
    "tContextMenuTileState",
    // 169
    "tMJMenu_EnglishLabels", "tMJMenu_ChineseLabels", "tMJMenu_JapaneseLabels", "tMJMenu_VoiceCallouts",
    "tMJMenu_AmericanVoices", "tMJMenu_JapaneseVoices", "tMJMenu_InternationalVoices", "tMenu_Windstorm",
    // 177
    "tMenu_MJCEMain", "tMenu_MJCEFile", "tMenu_MJCENew", "tMenu_MJCELoad", "tMenu_MJCESave", "tMenu_MJCESaveAs",
    "tMenu_MJCESaveHTML", "tMenu_MJCEExit", "tMenu_MJCEEdit", "tMenu_MJCEUndo", "tMenu_MJCEPreviousHand",
    "tMenu_MJCENextHand", "tMenu_MJCECutHand", "tMenu_MJCECopyHand", "tMenu_MJCEPasteHand", "tMenu_MJCEClearHand",
    "tMenu_MJCESortHand", "tMenu_ToFixBug1", "tMenu_ToFixBug2", "tMenu_MJCEHelp", "tMenu_MJCEHelpHelp",
    // 198 to 201: kept for their ids, on no menu
    "", "", "", "", "tMenu_MJNewCard", "tEndofItemStrings"};
// 104 entries cover the ids 100 to 203. This catches a dropped or doubled entry, but not two that
// changed places.
static_assert(std::size(kKeys) == 104);

// Lies outside the range of the text keys, and gBuildMenu tests for it before it looks at the
// submenu flag.
constexpr int32_t kSeparator = -1;
#define J8_ITEM(id, key) \
  { id, key, false }
// The id of a submenu must also be a case in gMJMenuEntries, or gBuildMenu finds no entries for it
// and leaves it out.
#define J8_SUB(id) \
  { id, 0, true }
constexpr tMJMenuEntry kSep{kSeparator, 0, false};

constexpr tMJMenuEntry kGameBar[] = {J8_SUB(101), J8_SUB(102), J8_SUB(103), J8_SUB(154), J8_SUB(106)};
constexpr tMJMenuEntry kFile[] = {J8_ITEM(110, 0),
                                  J8_ITEM(111, 0),
                                  kSep,
                                  J8_ITEM(112, 'N'),
                                  kSep,
                                  J8_ITEM(117, 'O'),
                                  J8_ITEM(118, 'S'),
                                  J8_ITEM(119, 'P'),
                                  kSep,
                                  J8_ITEM(202, 0),
                                  J8_ITEM(120, 0),
                                  kSep,
                                  J8_ITEM(121, 'Q')};
constexpr tMJMenuEntry kPreferences[] = {
    J8_ITEM(123, 0), J8_ITEM(124, 0), J8_SUB(134),     J8_ITEM(126, 0), J8_SUB(172),     J8_ITEM(138, 0), J8_SUB(130),
    J8_ITEM(127, 0), J8_SUB(131),     J8_ITEM(139, 0), J8_ITEM(140, 0), J8_ITEM(141, 0), J8_ITEM(142, 0)};
constexpr tMJMenuEntry kBackgrounds[] = {J8_ITEM(135, 0), J8_ITEM(136, 0), J8_ITEM(137, 0)};
constexpr tMJMenuEntry kVoices[] = {J8_ITEM(173, 0), J8_ITEM(174, 0), J8_ITEM(175, 0)};
constexpr tMJMenuEntry kLabels[] = {J8_ITEM(170, 0), J8_ITEM(171, 0), J8_ITEM(169, 0)};
constexpr tMJMenuEntry kSorting[] = {J8_ITEM(132, 0), J8_ITEM(133, 0)};
constexpr tMJMenuEntry kGames[] = {J8_ITEM(112, 'N'), kSep,
                                   J8_ITEM(144, 0),   J8_ITEM(176, 0),
                                   J8_ITEM(145, 0),   J8_ITEM(146, 'G'),
                                   J8_ITEM(148, 0),   J8_ITEM(149, 0),
                                   J8_ITEM(150, 0),   J8_ITEM(151, 0),
                                   J8_ITEM(152, 0),   kSep,
                                   J8_ITEM(153, 0)};
constexpr tMJMenuEntry kTiles[] = {J8_ITEM(155, 0), J8_ITEM(156, 0), J8_ITEM(157, 0), J8_ITEM(158, 0)};
constexpr tMJMenuEntry kHelp[] = {J8_ITEM(159, 'R'), kSep, J8_ITEM(161, 'M'), J8_ITEM(162, 'W'), kSep, J8_ITEM(163, 0),
                                  J8_ITEM(164, 'V')};
constexpr tMJMenuEntry kTilePopup[] = {J8_ITEM(167, 0), J8_ITEM(168, 0), kSep, J8_ITEM(159, 'R')};
constexpr tMJMenuEntry kCardBar[] = {J8_SUB(178), J8_SUB(185), J8_SUB(196)};
constexpr tMJMenuEntry kCardFile[] = {J8_ITEM(179, 'N'), J8_ITEM(180, 'O'), J8_ITEM(181, 'S'),
                                      J8_ITEM(182, 'A'), J8_ITEM(183, 'P'), J8_ITEM(184, 0)};
constexpr tMJMenuEntry kCardEdit[] = {J8_ITEM(186, 'Z'), J8_ITEM(187, 'R'), J8_ITEM(188, 'N'), J8_ITEM(190, 'C'),
                                      J8_ITEM(191, 'V'), J8_ITEM(192, 'L'), J8_ITEM(193, 'R')};
constexpr tMJMenuEntry kCardHelp[] = {J8_ITEM(197, 'H')};
#undef J8_ITEM
#undef J8_SUB

// The five submenus of kGameBar. gMJDisableAllMenuItems switches them off and gMJGameBarStates
// asks for them on again.
constexpr int32_t kDisabledMenus[] = {101, 102, 103, 106, 154};
// A game bar item added here also needs a state in gMJGameBarStates, because that is where it gets
// enabled again.
constexpr int32_t kDisabledItems[] = {110, 111, 112, 114, 116, 117, 118, 119, 120, 121, 123, 124, 126,
                                      127, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141,
                                      142, 144, 145, 146, 148, 149, 150, 151, 152, 153, 155, 156, 157,
                                      158, 159, 161, 162, 172, 173, 174, 175, 176, 202};

constexpr int32_t kSoundSuggest = 2;
constexpr int32_t kSoundSort = 366;
constexpr uint32_t kMahJonggKind = 3;

tMJMenuHooks gDefaultHooks;
tMJMenuHooks* gHooks = nullptr;

int32_t gPref(const char* key, int32_t fallback) {
  return gMainPrefs.mIsOpen() ? gGetPref(gReaderKey(key), fallback) : fallback;
}
// With the preferences closed the value is dropped, so code that reads it back gets its fallback.
void gStore(const char* key, int32_t value) {
  if (gMainPrefs.mIsOpen()) gSetPref(gReaderKey(key), value);
}
// The default comes from the key here, so callers name no fallback.
int32_t gPref(const tPrefKey& key) { return gMainPrefs.mIsOpen() ? gGetPref(key) : gPrefDefault(key); }

void gSay(const char* tag) { gStageLinks().mShowMessage(tag); }

bool gNetGame() { return gPairlockNet != nullptr && gPairlockNet->mIsStarting(); }

// The art preferences in the order of the Tiles items 155 to 158.
constexpr const char* kArtKeys[] = {"ChineseStyleMJArt", "AmericanStyleMJArt", "JapaneseStyleMJArt", "BlackStyleMJArt"};

// Clears the four styles before setting one, so that a single style is left on. Without a game the
// rule set is ignored and the Chinese style is taken; with one, a rule set that is neither Chinese
// nor Japanese gets the American style.
void gStoreArtFor(int32_t ruleSet, bool game) {
  for (const char* key : kArtKeys) gStore(key, 0);
  const char* chosen = !game || ruleSet == kMJChinese ? "ChineseStyleMJArt"
                       : ruleSet == kMJJapanese       ? "JapaneseStyleMJArt"
                                                      : "AmericanStyleMJArt";
  gStore(chosen, 1);
}

// The menu part's menu of that id, or null (the tile bars' lookup: ids never overlap).
tMenuHandle gFind(int32_t id) { return gFindTileMenu(id); }

// The menu with its entries, made once.
tMenuHandle gBuildMenu(int32_t id) {
  // Returning the existing menu also keeps a second call from appending the entries again.
  if (tMenuHandle menu = gFind(id)) return menu;
  tgMenuPart* part = gFindMenuPart();
  int32_t count = 0;
  const tMJMenuEntry* entries = gMJMenuEntries(id, count);
  if (part == nullptr || entries == nullptr) return nullptr;
  tMenuHandle menu = nullptr;
  part->mCreateMenu(menu, id, gTextForTag(gMJMenuKey(id)), 0);
  if (menu == nullptr) return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    const tMJMenuEntry& entry = entries[i];
    if (entry.fId == kSeparator) {
      gMenuAppendSeparator(menu);
    } else if (entry.fSubMenu) {
      // The submenu is filled before it is attached. One that cannot be made is left out, and the
      // rest of the menu is still built.
      if (tMenuHandle sub = gBuildMenu(entry.fId)) gMenuAppendSubMenu(menu, sub);
    } else {
      // A key of 0 in the tables means no shortcut and is turned into kNoKey.
      gMenuAppendItem(menu, entry.fId, gTextForTag(gMJMenuKey(entry.fId)),
                      entry.fKey != 0 ? uint8_t(entry.fKey) : tMenuItem::kNoKey);
    }
  }
  return menu;
}

// Sets the states that differ; true when one did.
bool gApply(tMenuHandle bar, const std::vector<tMJItemState>& states) {
  bool changed = false;
  for (const tMJItemState& state : states) {
    // The states may name an item that this bar does not hold; such a state is skipped.
    if (gMenuFindItem(bar, state.fId) == gMenuItemsEnd(bar)) continue;
    if (gMenuIsItemEnabled(bar, state.fId) != state.fEnabled) {
      gMenuEnableItem(bar, state.fId, state.fEnabled);
      changed = true;
    }
    if (gMenuIsItemChecked(bar, state.fId) != state.fChecked) {
      gMenuCheckItem(bar, state.fId, state.fChecked);
      changed = true;
    }
  }
  // Callers redraw the bar only on true, so a pass that finds nothing to change causes no drawing.
  return changed;
}

void gRedraw(tMenuHandle bar) {
  if (bar != nullptr) gMenuShowAsMenuBar(bar);
}

// Any nonzero value counts as on. The fallback has to match the one used where the key is read
// elsewhere: an unset "Animations" reads as 1, so its first flip stores 0.
void gFlip(const char* key, int32_t fallback) { gStore(key, gPref(key, fallback) != 0 ? 0 : 1); }

void gSortUserHand(tMJManager& table, int32_t mode) {
  tPlayer* user = table.mGetUserPlayer();
  if (user == nullptr || user->fHand == nullptr) return;
  // mSortTiles is given no mode, so the hand's own has to be set before the call.
  user->fHand->fSortMode = mode;
  user->fHand->mSortTiles();
  table.fStage.mPlaySound(kSoundSort);
  table.mDisplayHand(user);
}

void gReloadArt(tMJManager& table, bool windMarker) {
  tStageLinks& links = gStageLinks();
  links.mShowBusyCursor();
  gMJMenuHooks().mReloadTileArt(table, windMarker);
  links.mRestoreCursor();
}

// The item must be 155 to 158, because it indexes kArtKeys: 157 gives entry 2, the Japanese style.
void gChooseArt(tMJManager& table, int32_t item) {
  const char* key = kArtKeys[item - 155];
  // With nothing stored the first style counts as chosen, so picking 155 then returns without a
  // reload.
  const bool set = gPref(key, item == 155 ? 1 : 0) != 0;
  if (set) return;
  // Writes the whole group, so choosing one style clears the others.
  for (const char* other : kArtKeys) gStore(other, other == key ? 1 : 0);
  gMJMenuHooks().mLoadBackground(table);
  gReloadArt(table, false);
}

void gSetLabels(tMJManager& table, int32_t item) {
  // The item id itself is the stored value, 169 to 171, and gMJGameBarStates compares with the
  // same numbers.
  gStore("MJButtonLabels", item);
  gMJMenuHooks().mRelabelActionsBar(table);
}

// American, Japanese and Chinese rules each keep a voice style of their own; other rule sets share
// the western key.
const char* gVoiceKey(int32_t ruleSet) {
  switch (ruleSet) {
    case kMJAmerican: return "kAmerMJVoiceStyle";
    case kMJJapanese: return "kJapaneseVoiceStyle";
    case kMJChinese: return "kChineseVoiceStyle";
    default: return "kWesternVoiceStyle";
  }
}

// The table must have a game, which the command switch checks before calling.
void gSuggestMove(tMJManager& table) {
  tGame* game = table.mGetGame();
  tPlayer* user = table.mGetUserPlayer();
  const int32_t state = game->mGetState();
  // A suggestion is a discard, so it is made only while the user is the current player and has
  // just drawn or is in the turn state.
  if ((state == tGame::kPlayerJustDrew || state == tGame::kPlayerTurn) && user != nullptr &&
      game->fCurrentPlayer == user) {
    // A tile that is already selected is not selected again, but the sound below still plays as
    // the answer to the command.
    if (tMJLogicTile* tile = table.fAI.mChooseDiscard(*user, 0, 1); tile != nullptr && tile != game->fSelectedTile) {
      game->mSelectTile(tile);
      table.mDisplayHand(user);
    }
    table.fStage.mPlaySound(kSoundSuggest);
  }
  table.fView.mUpdateActionsBar(0);
}

void gDeclareWin(tMJManager& table) {
  tGame* game = table.mGetGame();
  tPlayer* user = table.mGetUserPlayer();
  const int32_t ruleSet = game->mGetRuleSet();
  // Under these preferences the user may declare a win that fCanWin does not allow: Chinese rules
  // with MJPenalty on, or American rules with MJMajInError on.
  const bool mayTry = (ruleSet == kMJChinese && gPref("MJPenalty", 0) != 0) ||
                      (ruleSet == kMJAmerican && gPref("MJMajInError", 0) != 0);
  if (user != nullptr && (user->fCanWin != 0 || mayTry)) {
    gMJMenuHooks().mDeclareWin(table);
    return;
  }
  gSay("tMJWinWhenNotWinnable");
}

// A card file of the user's choice, then a new game with it.
void gChooseCardFile() {
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr || gPairlockNet == nullptr) return;
  const tDir program = session->mGetApplicationPath().mGetDir();
  const tDir cards = program.mGetChildDir(tString("Cards"));
  // The choice starts in the Cards folder when that exists, otherwise in the program's own folder.
  const tPath path =
      session->mChooseFileToOpen(tString("*"), tString("crd"), cards.mIsValid() && cards.mExists() ? cards : program);
  // Without a valid path neither the preferences nor the running game change.
  if (!path.mIsValid()) return;
  tString text = gGetFileSystemPart()->mGetOSPath(path);
  // Collects the path without its control characters, those below 0x20, for the preference.
  tString clean;
  for (int32_t i = 0; i < text.mGetLength(); ++i)
    if (text[i] >= 0x20) clean.mAppendChar(text[i]);
  if (gMainPrefs.mIsOpen()) gSetPrefString(gTextKey("kCurrentAmericanCardPref"), clean);
  gStore("kCurrentAmericanCardID", 1);
  // The current startup info is handed back to the network object, so the new game is set up from
  // the same values as this one.
  const tPairlockStartupInfo info = gPairlockNet->mGetStartupInfo();
  gPairlockNet->mStartGame(kMahJonggKind, info);
}

// Both waiting flags are already up when the ready message goes out.
void gNewGame(tMJManager& table) {
  table.fAwaitingPacket = 1;
  table.fNetwork.fNet.mGetWaitingFlag() = 1;
  table.fNetwork.mSendReady();
}

}  // namespace

const char* gMJMenuKey(int32_t id) {
  // An id outside the table gives an empty key instead of an index past the table's ends.
  return id >= kMJMenuFirstKey && id <= kMJMenuLastKey ? kKeys[id - kMJMenuFirstKey] : "";
}

const tMJMenuEntry* gMJMenuEntries(int32_t menuId, int32_t& count) {
  // Takes the table by reference so that it stays an array and std::size can count it. The
  // returned pointer leads to a constant that lives as long as the program, so callers may keep it
  // and must not free it.
  const auto answer = [&count](const auto& table) {
    count = int32_t(std::size(table));
    return table;
  };
  switch (menuId) {
    case kMJMenuGameBar: return answer(kGameBar);
    case kMJMenuFile: return answer(kFile);
    case kMJMenuPreferences: return answer(kPreferences);
    case kMJMenuBackgrounds: return answer(kBackgrounds);
    case kMJMenuVoices: return answer(kVoices);
    case kMJMenuButtonLabels: return answer(kLabels);
    case kMJMenuSorting: return answer(kSorting);
    case kMJMenuGames: return answer(kGames);
    case kMJMenuTiles: return answer(kTiles);
    case kMJMenuHelp: return answer(kHelp);
    case kMJMenuTilePopup: return answer(kTilePopup);
    case kMJMenuCardEditorBar: return answer(kCardBar);
    case kMJMenuCardFile: return answer(kCardFile);
    case kMJMenuCardEdit: return answer(kCardEdit);
    case kMJMenuCardHelp: return answer(kCardHelp);
    // Null with a count of zero tells gBuildMenu that the id is no menu.
    default: count = 0; return nullptr;
  }
}

// The flag for the wind marker makes no difference here; the view's tiles are updated either way.
void tMJMenuHooks::mReloadTileArt(tMJManager& table, bool) { table.fView.mUpdateTiles(); }
void tMJMenuHooks::mLoadBackground(tMJManager& table) { table.fView.mLoadBackground(); }
void tMJMenuHooks::mRelabelActionsBar(tMJManager& table) {
  if (tMJActionsBar* bar = table.mGetActionsBar()) bar->mSetButtonLabels();
}
bool tMJMenuHooks::mHasActionsBar(tMJManager& table) { return table.mGetActionsBar() != nullptr; }
void tMJMenuHooks::mDeclareWin(tMJManager& table) {
  if (tMJActionsBar* bar = table.mGetActionsBar()) bar->mOnWin();
}
// The editor (or the viewer of the card in play) opens over the table under the card-editor bar;
// when it cannot open, the game bar stays.
void tMJMenuHooks::mOpenCardEditor(tMJManager& table, bool view) {
  // Clearing the mode is how a failure is reported: commands 120 and 163 test it afterwards to put
  // the game bar back. Hooks that replace this one must do the same.
  if (!gOpenCardEditor(view)) table.fCardEditorMode = 0;
}

bool tMJMenuHooks::mCardEditorAllows(int32_t item) {
  // Without an editor no item is allowed.
  return gCardEditor != nullptr && gCardEditor->mAllowsCommand(item);
}

void tMJMenuHooks::mCardEditorCommand(int32_t item) {
  if (gCardEditor != nullptr) gCardEditor->mDoCommand(item);
}

// The user's concealed tiles and the tiles they cannot see, matched against a copy of the card's
// evaluation (the computer players keep theirs) with a narrower tolerance while more than seven
// hands match; the viewer then shows those hands by closeness.
bool tMJMenuHooks::mShowCloseHands(tMJManager& table) {
  tGame* game = table.mGetGame();
  tPlayer* user = table.mGetUserPlayer();
  auto* db = game != nullptr ? dynamic_cast<tMJCardDB*>(game->fCards) : nullptr;
  const std::vector<uint8_t>* card = game != nullptr ? game->mCardText() : nullptr;
  // These tests come before the result is copied, so this way out has nothing to release. A card
  // source that is not a tMJCardDB gives null in the cast and also ends here.
  if (user == nullptr || user->fHand == nullptr || db == nullptr || card == nullptr || card->empty()) return false;
  tHand& hand = *user->fHand;
  const tMJTileCounts unseen = hand.mCountUnseenTiles();
  const uint32_t match = db->mCopyResult(db->mCardResult());
  int32_t n = 0;
  for (const double tolerance : {1.5, 1.0, 0.5}) {
    // Each pass matches into the same result again. With 20 hands at 1.5, 9 at 1.0 and 5 at 0.5,
    // the last 5 are kept; if more than seven remain even at 0.5, they are all used.
    n = db->mMatchCard(match, 3, hand.fConcealedCounts, unseen, 100, tolerance);
    if (n <= 7) break;
  }
  std::vector<tMJCloseHand> close;
  for (int32_t i = 0; i < n; ++i) {
    const tMJCardCandidate* candidate = db->mGetResultCandidate(match, i);
    const tMJCardHandRecord* cardHand = candidate != nullptr ? candidate->mGetCardHand(*db) : nullptr;
    if (cardHand != nullptr) close.push_back({cardHand->fTag.fText, candidate->fScore});
  }
  // The candidates are read from the match result, so it is released only after the loop, and
  // before the empty test so that both ways out give it back.
  db->mReleaseMatchResult(match, true);
  if (close.empty()) return false;
  // Mode and bar change before the viewer opens, and both are put back if it does not.
  table.fCardEditorMode = 1;
  gMJBuildMenus(table, true);
  if (gOpenCardEditor(true, &close)) {
    table.fCardViewMode = 1;
  } else {
    table.fCardEditorMode = 0;
    gMJBuildMenus(table, false);
  }
  // Also true when the viewer could not open: close hands were found, so the caller must not say
  // that there are none.
  return true;
}

bool tMJMenuHooks::mCardEditorExists() { return gCardEditor != nullptr; }

// The default hooks answer until others are set, so callers need no null test.
tMJMenuHooks& gMJMenuHooks() { return gHooks != nullptr ? *gHooks : gDefaultHooks; }
// Only the pointer is kept. The hooks must stay alive while they are set, and null brings the
// defaults back.
void gSetMJMenuHooks(tMJMenuHooks* hooks) { gHooks = hooks; }

tMJMenuFacts gMJMenuFactsOf(tMJManager& table) {
  tMJMenuFacts facts;
  // The table must have a game; both callers test for it first.
  tGame& game = *table.mGetGame();
  facts.fState = game.mGetState();
  facts.fRuleSet = game.mGetRuleSet();
  facts.fVoiceStyle = game.mGetVoiceStyle();
  facts.fNetGame = gNetGame();
  tPlayer* user = table.mGetUserPlayer();
  facts.fUserTurn = user != nullptr && game.fCurrentPlayer == user;
  return facts;
}

// Lists the wanted states for the given facts and leaves it to gApply to touch the menu. Most
// check marks come from preferences read here, so the facts alone do not decide the result. The
// call can also write: it stores an art style when none is set.
std::vector<tMJItemState> gMJGameBarStates(const tMJMenuFacts& f) {
  std::vector<tMJItemState> out;
  const auto add = [&out](int32_t id, bool on, bool checked = false) { out.push_back({id, on, checked}); };
  const bool net = f.fNetGame;
  const bool american = f.fRuleSet == kMJAmerican;
  // The items that work with the American card are open in the states 6 to 26, both included.
  const bool cardStates = american && f.fState >= 6 && f.fState <= 26;
  const bool drawOrTurn = f.fState == tGame::kPlayerJustDrew || f.fState == tGame::kPlayerTurn;
  for (int32_t id : kDisabledMenus) add(id, true);
  for (int32_t id : {110, 112, 144, 176, 145, 146, 148, 149, 150, 151}) add(id, !net);
  add(152, !net, true);
  add(153, true);
  // The same turn test as in gSuggestMove, with net games left out in addition.
  add(161, !net && drawOrTurn && f.fUserTurn);
  for (int32_t id : {120, 202, 163}) add(id, cardStates);
  add(164, cardStates && !net);
  for (int32_t id : {111, 121, 123}) add(id, true);
  // Stays off in every state, and its command does nothing.
  add(119, false);
  add(117, !net);
  // Saving needs the turn state itself; in kPlayerJustDrew the item is off, unlike the suggestion
  // above.
  add(118, !net && f.fState == tGame::kPlayerTurn && f.fUserTurn);
  add(124, true, gPref("Animations", 1) != 0);
  add(126, true, gPref("Prompts", 1) != 0);
  // The check is the reverse of the preference: a stored 0 shows it, a stored 1 removes it.
  add(127, true, gPref(kPrefJapaneseMJArt) == 0);
  for (int32_t id : {130, 131, 134, 139, 142, 159, 172}) add(id, true);
  const int32_t sorting = gPref("SortingPref", 0);
  add(132, true, sorting == 0);
  add(133, true, sorting != 0);
  const int32_t background = gPref("BackgroundPref", 0);
  add(135, true, background == 0);
  add(136, true, background == 1);
  // Takes any value other than 0 and 1, so one background is checked whatever is stored.
  add(137, true, background != 0 && background != 1);
  add(138, true, gPref("ButtonLights", 1) != 0);
  add(141, true, gPref("ShowAllHandsPref", 0) != 0);
  // In net games and under Japanese rules the item is off and unchecked even when the preference
  // is set; the stored value is not touched.
  add(140, !net && f.fRuleSet != kMJJapanese, !net && f.fRuleSet != kMJJapanese && gPref("TakeBackPref", 0) != 0);
  // An art style is always checked: with none stored, the rule set's own is stored first.
  bool anyArt = false;
  for (const char* key : kArtKeys) anyArt = anyArt || gPref(key, 0) == 1;
  // With the preferences closed this stores nothing, and the loop below then checks no style.
  if (!anyArt)
    gStore(f.fRuleSet == kMJJapanese  ? "JapaneseStyleMJArt"
           : f.fRuleSet == kMJChinese ? "ChineseStyleMJArt"
                                      : "AmericanStyleMJArt",
           1);
  for (int32_t i = 0; i < 4; ++i) add(155 + i, true, gPref(kArtKeys[i], 0) == 1);
  const int32_t labels = gPref(kPrefMJButtonLabels);
  add(169, true, labels == 169);
  // Takes any value other than 169 and 171, so one label style is checked in any case.
  add(170, true, labels != 169 && labels != 171);
  add(171, true, labels == 171);
  add(173, true, f.fVoiceStyle == 0);
  add(174, true, f.fVoiceStyle == 1);
  add(175, true, f.fVoiceStyle != 0 && f.fVoiceStyle != 1);
  // The user's turn is not required: gDeclareWin answers a win that is not allowed with a message.
  add(162, drawOrTurn || f.fState == tGame::kCollectClaims);
  return out;
}

// Editor and viewer share this bar. The viewer loses the items that stay bound to editing without
// allows being asked, while 182, 183, 187 and 188 depend on allows in both modes.
std::vector<tMJItemState> gMJCardEditorBarStates(bool viewer, const std::function<bool(int32_t)>& allows) {
  std::vector<tMJItemState> states;
  for (int32_t id : {179, 180}) states.push_back({id, !viewer, false});
  for (int32_t id : {184, 197}) states.push_back({id, true, false});
  for (int32_t id : {182, 183, 187, 188}) states.push_back({id, allows(id), false});
  for (int32_t id : {181, 186, 190, 191, 192, 193}) states.push_back({id, !viewer && allows(id), false});
  return states;
}

void gMJDisableAllMenuItems() {
  tgMenuPart* part = gFindMenuPart();
  // There may be no installed bar, or one that is no longer a valid menu; both end the call before
  // an item is touched.
  if (part == nullptr || part->mGetMenuBar() == nullptr || !part->mIsValidMenu(part->mGetMenuBar())) return;
  tMenuHandle bar = part->mGetMenuBar();
  for (int32_t id : kDisabledMenus) gMenuEnableItem(bar, id, false);
  for (int32_t id : kDisabledItems) gMenuEnableItem(bar, id, false);
}

void gMJUpdateHelpItems(tMJManager& table) {
  tMenuHandle bar = gFind(kMJMenuGameBar);
  if (bar == nullptr) return;
  gMenuEnableItem(bar, 159, false);
  // gMJMenuFactsOf dereferences the game, so without one default facts stand in and item 161 goes
  // off.
  const tMJMenuFacts facts = table.mGetGame() != nullptr ? gMJMenuFactsOf(table) : tMJMenuFacts{};
  const bool on = table.mGetGame() != nullptr &&
                  (facts.fState == tGame::kPlayerJustDrew || facts.fState == tGame::kPlayerTurn) && facts.fUserTurn;
  gMenuEnableItem(bar, 161, on);
  gRedraw(bar);
}

// Chooses between the card-editor bar and the game bar, then either disables items or applies the
// computed states. It can be called at any time, since a missing game, menu part or bar ends it
// early.
void gMJUpdateMenus(tMJManager& table) {
  if (table.mGetGame() == nullptr) return;
  tgMenuPart* part = gFindMenuPart();
  if (part == nullptr) return;
  tMJMenuHooks& hooks = gMJMenuHooks();
  // The mode alone is not enough: it is set before the editor opens, and until an editor exists
  // the game bar is the one looked after.
  if (table.fCardEditorMode != 0 && hooks.mCardEditorExists()) {
    tMenuHandle bar = gFind(kMJMenuCardEditorBar);
    if (bar == nullptr) return;
    if (table.fMenusActive == 0) {
      gMJDisableAllMenuItems();
      gRedraw(bar);
      return;
    }
    const auto allows = [&hooks](int32_t id) { return hooks.mCardEditorAllows(id); };
    if (gApply(bar, gMJCardEditorBarStates(table.fCardViewMode != 0, allows))) gRedraw(bar);
    return;
  }
  tMenuHandle bar = gFind(kMJMenuGameBar);
  if (bar == nullptr) return;
  if (table.fMenusActive == 0 || table.mIsDialogOpen()) {
    // The items are disabled once for each time fMenusDirty is raised; further calls while a
    // dialog stays open return here without drawing.
    if (table.fMenusDirty == 0) return;
    table.fMenusDirty = 0;
    gMJDisableAllMenuItems();
    gRedraw(bar);
    return;
  }
  if (gApply(bar, gMJGameBarStates(gMJMenuFactsOf(table)))) {
    gRedraw(bar);
    table.fMenusDirty = 0;
  }
}

void gMJBuildMenus(tMJManager& table, bool cardEditor) {
  tgMenuPart* part = gFindMenuPart();
  if (part == nullptr) return;
  // Both bars are made on demand and then kept, so switching between them only changes which one
  // is installed.
  tMenuHandle bar = gBuildMenu(cardEditor ? kMJMenuCardEditorBar : kMJMenuGameBar);
  // The popup hangs on no bar, so building the game bar does not make it.
  if (!cardEditor) gBuildMenu(kMJMenuTilePopup);
  if (bar == nullptr) return;
  part->mSetMenuBar(bar);
  // The id -1 matches no case, so this only runs the menu update at the end of the command
  // handler.
  if (!cardEditor) gMJHandleMenuCommand(table, -1);
}

// Stores the defaults group by group and applies them to the table as it goes. Numerals and labels
// follow the language, the art style follows the rule set, and the menus are brought up to date
// last, when the preferences are final.
void gMJResetOptions(tMJManager& table) {
  if (gFind(kMJMenuGameBar) == nullptr) gBuildMenu(kMJMenuGameBar);
  tMJMenuHooks& hooks = gMJMenuHooks();
  for (const char* key : {"Animations", "Sounds", "Voices", "Cursor", "Prompts"}) gStore(key, 1);
  gStore("SortingPref", 0);
  gStore("BackgroundPref", 0);
  hooks.mLoadBackground(table);
  gStore("ButtonLights", 1);
  gStore("TakeBackPref", 0);
  gStore("ShowAllHandsPref", 0);
  gStore("PassingPref", 0);
  gStore("PassingTimePref", 5);
  const bool japanese = gIsJapanese();
  const bool japaneseArt = gPref(kPrefJapaneseMJArt) != 0;
  // Comparing before storing shows whether the numerals change at all; without a change the reload
  // is spared.
  if (japanese != japaneseArt) {
    gStore("JapaneseMJArt", japanese ? 1 : 0);
    gReloadArt(table, true);
  }
  const int32_t labels = japanese ? 171 : 170;
  // The values are offsets from item 173, as the voice commands store them: 1 for Japanese rules
  // means item 174.
  gStore("kAmerMJVoiceStyle", 0);
  gStore("kJapaneseVoiceStyle", 1);
  gStore("kChineseVoiceStyle", 2);
  gStore("kWesternVoiceStyle", 2);
  tGame* game = table.mGetGame();
  // The 0 is only a filler, as gStoreArtFor ignores the rule set when there is no game.
  gStoreArtFor(game != nullptr ? game->mGetRuleSet() : 0, game != nullptr);
  if (game != nullptr) gReloadArt(table, false);
  gSetLabels(table, labels);
  if (hooks.mHasActionsBar(table)) {
    // gSetLabels relabelled the bar while the lights still had their old setting, so the labels
    // are done again after the lights.
    hooks.mSetButtonLights(table, true);
    hooks.mRelabelActionsBar(table);
  }
  tPlayer* user = table.mGetUserPlayer();
  // Sorting plays a sound and redraws the hand, so a hand already in this mode is left alone.
  if (user != nullptr && user->fHand != nullptr && user->fHand->fSortMode != tHand::kSortByKind)
    gSortUserHand(table, tHand::kSortByKind);
  gMJUpdateMenus(table);
}

// Runs the command and then updates the menus whatever the case. False is returned for unknown ids
// but also for commands that were carried out, such as 110 or 123, so it does not mean that
// nothing happened.
bool gMJHandleMenuCommand(tMJManager& table, int32_t id) {
  tPlayStage& stage = gPlayStage();
  tMJMenuHooks& hooks = gMJMenuHooks();
  tGame* game = table.mGetGame();
  bool handled = true;
  switch (id) {
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 106:
    case 107:
    case 108:
    case 177:
    case 178:
    case 185:
    case 196:
      // These ids are menus and not items, so all there is to do is redraw the installed bar.
      if (tgMenuPart* part = gFindMenuPart(); part != nullptr) gRedraw(part->mGetMenuBar());
      handled = false;
      break;
    case 110:
      stage.mShowCredits();
      handled = false;
      break;
    // gOpenMJDialog takes the new handler over, so nothing is freed here.
    case 111:
      // The page of the rule set; one dialog at a time, so not over the score dialogs.
      if (game != nullptr && !gMJDialogOpen())
        gOpenMJDialog(new tWallOfFameDialog(0, gMJWallOfFameCategory(game->mGetRuleSet()), true));
      handled = false;
      break;
    case 112:
    case 143: gNewGame(table); break;
    case 117: gLoadMahJonggGame(); break;
    case 118: gSaveMahJonggGame(); break;
    case 119: break;
    case 120:
      // The mode goes up before the bar is built. If the editor cannot open, the hook sets it back
      // to 0, and the test below then restores the game bar.
      table.fCardEditorMode = 1;
      gMJBuildMenus(table, true);
      table.fCardViewMode = 0;
      hooks.mOpenCardEditor(table, false);
      if (table.fCardEditorMode == 0) gMJBuildMenus(table, false);
      break;
    case 121:
      stage.mRequestQuit();
      handled = false;
      break;
    case 123:
      stage.mOpenSoundOptions();
      handled = false;
      break;
    case 124:
      gFlip("Animations", 1);
      handled = false;
      break;
    case 126:
      gFlip("Prompts", 1);
      table.fView.mRedraw();
      break;
    case 127:
      // An unset value is read with the key's own default here, where gFlip would need a fallback.
      gStore("JapaneseMJArt", gPref(kPrefJapaneseMJArt) != 0 ? 0 : 1);
      gReloadArt(table, true);
      break;
    case 132:
    case 133:
      gStore("SortingPref", id == 132 ? 0 : 1);
      hooks.mRelabelActionsBar(table);
      // The preference holds the choice, and the hand on the table is sorted anew at once.
      gSortUserHand(table, id == 132 ? tHand::kSortByKind : tHand::kSortByDisplayKey);
      break;
    case 135:
    case 136:
    case 137:
      // The items 135 to 137 store 0 to 2, the values gMJGameBarStates compares with.
      gStore("BackgroundPref", id - 135);
      hooks.mLoadBackground(table);
      break;
    case 138: {
      gFlip("ButtonLights", 1);
      // Reads the setting back instead of assuming the flip worked: with the preferences closed
      // nothing was stored, and the lights go to the fallback, on.
      hooks.mSetButtonLights(table, gPref("ButtonLights", 1) != 0);
      hooks.mRelabelActionsBar(table);
      break;
    }
    case 139: gOpenMJPassingOptions(); break;
    case 140: gFlip("TakeBackPref", 0); break;
    case 141:
      gFlip("ShowAllHandsPref", 0);
      table.mDisplayAllHands();
      break;
    case 142: gMJResetOptions(table); break;
    case 155:
    case 156:
    case 157:
    case 158: gChooseArt(table, id); break;
    case 159:
      stage.mOpenHelpPage(tString("manual.htm"));
      handled = false;
      break;
    case 161:
      if (game != nullptr) gSuggestMove(table);
      break;
    case 162:
      if (game != nullptr) gDeclareWin(table);
      break;
    case 163:
      table.fCardEditorMode = 1;
      gMJBuildMenus(table, true);
      hooks.mOpenCardEditor(table, true);
      // Copies the outcome of the opening: 1 when the viewer is there, 0 when the hook cleared the
      // mode.
      table.fCardViewMode = table.fCardEditorMode;
      if (table.fCardEditorMode == 0) gMJBuildMenus(table, false);
      break;
    case 164:
      // The order of the tests matters: hands are matched only under American rules with a user
      // present, and the message appears only when that search returns false.
      if (game != nullptr && game->mGetRuleSet() == kMJAmerican && table.mGetUserPlayer() != nullptr &&
          !hooks.mShowCloseHands(table))
        gSay("tNoCloseHands");
      break;
    case 169:
    case 170:
    case 171: gSetLabels(table, id); break;
    case 173:
    case 174:
    case 175:
      // Stores 0 to 2 for the rule set in play; without a game there is no rule set to choose the
      // key by.
      if (game != nullptr) gStore(gVoiceKey(game->mGetRuleSet()), id - 173);
      break;
    case 179:
    case 180:
    case 181:
    case 182:
    case 183:
    case 184:
    case 186:
    case 187:
    case 188:
    case 189:
    case 190:
    case 191:
    case 192:
    case 193:
    case 197:
      // The editor carries these out itself, and without one they do nothing.
      if (hooks.mCardEditorExists()) hooks.mCardEditorCommand(id);
      break;
    case 202:
      gChooseCardFile();
      handled = false;
      break;
    default: handled = false; break;
  }
  // Reached from every case, since each leaves the switch by break and none returns.
  gMJUpdateMenus(table);
  return handled;
}
