// The play screen's menus: the bars built from the tag table (ids, order, shortcut letters, built
// once, a change by id reaching every copy), the menu state from the game's state, the commands
// (the timer and prompts, Reset to Default, the tile sets, the pause and the modal bracket on a
// fake clock), on a started menu part over the headless window and menus.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tPart.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/tDialogHandlerBase.h"
#include "engine/ui/twMenuPart.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/board/tTileGameTypes.h"
#include "game/play/tMenuTagTable.h"
#include "game/play/tPlayMenus.h"
#include "game/play/tPlayPrefKeys.h"
#include "game/play/tPlayShowcase.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessMenus.h"
#include "platform/headless/tHeadlessWindow.h"
#include "testsupport/tHeadlessMenuParts.h"
#include "tPlayTestSupport.h"

namespace {

// Times in these tests are counted in microseconds, so 10 * kSecond is 10,000,000 on either of the
// stage's clocks.
constexpr double kSecond = 1000000.0;

// The stage with what the menus ask recorded, its clock a fake one.
class tMenuStage : public tTestPlayStage {
 public:
  bool mIsLobbyGame() override { return fLobby; }
  int32_t mBonusRoundKind() override { return fBonusRound; }
  int32_t mArcadeMovesLeft() override { return fMovesLeft; }
  int32_t mArcadeBacksLeft() override { return fBacksLeft; }
  // This clock is separate from fNow, the frame time the pause tests set. A test can move the two
  // by different amounts, as happens when a modal box is up.
  double mClockNow() override { return fClock; }
  void mShowMessage(const tString& text, bool) override { fMessages.push_back(text.mToUTF8()); }
  void mOpenHelpPage(const tString& page) override { fMessages.push_back("page " + page.mToUTF8()); }
  // The hook runs where a real box would be on the screen, so a test can look at the manager and
  // move the clocks between the start and the end of the modal bracket.
  bool mShowCredits() override {
    if (fDuringModal) fDuringModal();
    return true;
  }
  void mOpenPauseDialog(tPlayManager&, bool) override { fMessages.push_back("pause dialog"); }
  // The argument is written into the message, so a test can tell a temporary save ("save tile game
  // 1") from another one. Returning true reports success to the command that asked.
  bool mSaveTileGame(int32_t temporary) override {
    fMessages.push_back("save tile game " + std::to_string(temporary));
    return true;
  }
  // The stage owns the handler it is given and deletes it here, so the group name has to be copied
  // into the message first. Nothing may use the handler after this returns.
  bool mOpenDialog(tDialogHandlerBase* handler) override {
    fMessages.push_back("dialog " + handler->mGetGroupName().mToUTF8());
    delete handler;
    return true;
  }
  void mRequestQuit() override { ++fQuits; }

  bool fLobby = false;
  int32_t fBonusRound = 0, fMovesLeft = 0, fBacksLeft = 0, fQuits = 0;
  double fClock = 0;
  // An empty function means that nothing happens while the credits are up; mShowCredits tests for
  // that before the call, since calling an empty std::function throws.
  std::function<void()> fDuringModal;
  std::vector<std::string> fMessages;
};

// The headless menu parts are a base class, so they are constructed before the stage and the
// manager and destroyed after both. The constructor then makes the manager the current one, deals
// a board, builds the play screen and builds the bar, so each test starts with a full board and
// finished menus.
class tPlayMenusTest : public ::testing::Test, protected tHeadlessMenuParts {
 public:
  tPlayMenusTest() {
    fStage.fCurrent = &fManager;
    gDealBuiltInBoard(fManager.mGetBoard2(), 4);
    fManager.mBuildPlayScreen();
    fManager.mBuildMenuBar();
  }

  // A menu as "id[key]" entries, "-" for a separator and "<id>" for a sub-menu.
  static std::string mListing(int32_t id) {
    // The menu is looked up anew by its id on each call, so a listing shows the menu as it is now.
    // An id that was never built gives "missing", which fails the comparison with a readable text
    // instead of dereferencing null.
    tMenuHandle menu = gFindTileMenu(id);
    if (menu == nullptr) return "missing";
    std::string out;
    for (const tMenuItem& item : menu->mItems()) {
      if (!out.empty()) out += ' ';
      if (item.fKind == tMenuItem::kSeparator) {
        out += '-';
      } else if (item.fKind == tMenuItem::kSubMenu) {
        out.push_back('<');
        out += std::to_string(item.mGetId());
        out.push_back('>');
      } else {
        out += std::to_string(item.fId);
        // An item without a shortcut prints its bare id, one with a shortcut adds the letter: item
        // 12 with the key N becomes "12[N]", item 10 stays "10".
        if (item.fKey != tMenuItem::kNoKey) {
          out.push_back('[');
          out.push_back(char(item.fKey));
          out.push_back(']');
        }
      }
    }
    return out;
  }
  // The main bar itself holds only the six sub-menus, so these lookups depend on the menu
  // functions searching down into them. An item that is found only in a context menu has to be
  // asked of that menu instead.
  bool mEnabled(int32_t id) { return gMenuIsItemEnabled(gFindTileMenu(kMenuMain), id); }
  bool mChecked(int32_t id) { return gMenuIsItemChecked(gFindTileMenu(kMenuMain), id); }
  tPairlockBase& mBoard() { return fManager.mGetBoard2(); }
  // Takes one pair off, so that there is a move to take back.
  bool mTakeAPair() {
    mBoard().mUpdateMoveList();
    if (mBoard().mMoveList().empty()) return false;
    // The pair is copied, not referenced, because the list it comes from is rebuilt before this
    // method returns.
    const tPositionPair pair = mBoard().mMoveList().front();
    const bool removed =
        mBoard().mRemovePair(0, 0, pair.fFirst->fTileObj->fTileIndex, pair.fSecond->fTileObj->fTileIndex);
    // The removal is finished before the moves are listed again. The result was kept in a variable
    // because these two steps come between it and the return.
    mBoard().mFinishRemovals();
    mBoard().mUpdateMoveList();
    return removed;
  }

  tMenuStage fStage;
  tPlayManager fManager;
};

TEST_F(tPlayMenusTest, EveryMenuListsItsIdsInOrderWithItsShortcuts) {
  // The same id may stand in several menus: 12[N] is in both File and Games, and 13[B], 15[M] and
  // 16[F] are in both File and Help. A new or moved item needs its row changed here in every menu
  // that shows it.
  const std::pair<int32_t, const char*> golden[] = {
      {kMenuMain, "<1> <2> <3> <4> <5> <6>"},
      {kMenuFile, "10 11 - 12[N] 13[B] 15[M] 16[F] - 17[O] 18[S] 19[P] - 20[Q]"},
      {kMenuPreferences, "21 - 22 26 27 28 29 224 30 32 33 34"},
      {kMenuGames, "12[N] - 36 196 37 38[G] 40 41 42 43 44 - 45"},
      {kMenuTiles, "46 51 49 47 48 50 52 53 54 55 56 57 58 59 61 60 62 63 64 65 66 67 68 86"},
      {kMenuLayouts, "69[E] - <70> <71> <72> <73> <74> <75> - 76 87"},
      {kMenuHelp, "77[R] - 13[B] 15[M] 16[F] 82 83"},
      {kMenuTileContext, "99 100 - 14 77[R]"},
      {kMenuCorvaneLayouts, "101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117 118 119"},
      {kMenuKidsLayouts, "120 121 122 123 124 125 126 127 128 129 130"},
      {kMenuMasterLayouts, "177 178 179 180 181 182 183 184 185 186 187 188 189 190 191"},
  };
  for (const auto& [id, listing] : golden) EXPECT_EQ(mListing(id), listing) << "menu " << id;
  // The Easy, Normal and Advanced menus are checked by their length alone, 15, 15 and 16 items, so
  // a swap inside one of them would not show up here.
  EXPECT_EQ(gFindTileMenu(kMenuEasyLayouts)->mItems().size(), 15u);
  EXPECT_EQ(gFindTileMenu(kMenuNormalLayouts)->mItems().size(), 15u);
  EXPECT_EQ(gFindTileMenu(kMenuAdvancedLayouts)->mItems().size(), 16u);
  EXPECT_EQ(fPart->mGetMenuBar(), gFindTileMenu(kMenuMain));
  // The editor's bar.
  fManager.mSetBoardKind(tTileGameUIManager::kEditorBoard);
  // The board kind decides which bar is built, so it is set before this call; afterwards the
  // part's current bar is the editor's and no longer the main one.
  fManager.mBuildMenuBar();
  EXPECT_EQ(mListing(kMenuEditorMain), "<193> <194> <195>");
  EXPECT_EQ(mListing(kMenuEditorFile), "95[O] 96[S] - 20[Q]");
  EXPECT_EQ(mListing(kMenuEditorLayouts), "89[P] 90[C] - 91 92 93 94[X]");
  EXPECT_EQ(mListing(kMenuEditorHelp), "77[R]");
  EXPECT_EQ(fPart->mGetMenuBar(), gFindTileMenu(kMenuEditorMain));
  // The layout items carry the catalogue's tags.
  for (int32_t index = 0; index < kCatalogueLayouts; ++index)
    EXPECT_EQ(gCatalogueMenuTag(index), gMenuTag(gCatalogueCommand(index))) << index;
}

TEST_F(tPlayMenusTest, BuildingAgainAddsNothingAndAChangeByIdReachesEveryCopy) {
  // Both counts are taken before the second build, one for the menus of the part and one for the
  // items inside a menu, since a rebuild could add to either.
  const size_t menus = fPart->mMenus().size();
  const size_t fileItems = gFindTileMenu(kMenuFile)->mItems().size();
  fManager.mBuildMenuBar();
  // The second build goes straight to the builder with the kind named, so the guard against
  // duplicates is tested without the manager in between.
  gBuildTileMenuBar(tTileGameUIManager::kWholeBoard);
  EXPECT_EQ(fPart->mMenus().size(), menus);
  EXPECT_EQ(gFindTileMenu(kMenuFile)->mItems().size(), fileItems);
  tMenuHandle bar = gFindTileMenu(kMenuMain);
  // Text and state are changed through the bar, yet the checks below read the File and Help menus
  // one by one. Changing only the first copy found would leave Help with the old text.
  gMenuSetItemText(bar, kCmdBackOneMove, tString("Undo"));
  gMenuEnableItem(bar, kCmdShuffleTiles, false);
  for (int32_t menu : {kMenuFile, kMenuHelp}) {
    // gMenuFindItem gives a position in the menu's item array, and subtracting the beginning turns
    // it into the index mItems() needs. The item must exist in the menu for that index to mean
    // anything.
    EXPECT_EQ(gFindTileMenu(menu)
                  ->mItems()[gMenuFindItem(gFindTileMenu(menu), kCmdBackOneMove) - gMenuItemsBegin(gFindTileMenu(menu))]
                  .fText.mToUTF8(),
              "Undo");
    EXPECT_FALSE(gMenuIsItemEnabled(gFindTileMenu(menu), kCmdShuffleTiles));
  }
  // The shortcut letters reach the enabled commands.
  fManager.mUpdateMenus(0);
  EXPECT_EQ(fPart->mGetIDByShortcut('N'), kCmdNewGame);
  EXPECT_EQ(fPart->mGetIDByShortcut('Q'), kCmdQuitGame);
}

TEST_F(tPlayMenusTest, TheGamesEntriesAreRenamedForTheGameInProgress) {
  mBoard().mSetGameType(kGameCorvane);
  fManager.mBuildMenuBar();
  tMenuHandle games = gFindTileMenu(kMenuGames);
  // The lambda keeps the menu handle but reads the text on each call, so the same handle shows the
  // new names after the menu is built again.
  const auto text = [games](int32_t id) {
    return games->mItems()[gMenuFindItem(games, id) - gMenuItemsBegin(games)].fText.mToUTF8();
  };
  EXPECT_EQ(text(kCmdCorvane), gTextForTag("tMenu_CorvaneOptions").mToUTF8());
  EXPECT_EQ(text(kCmdArcade), gTextForTag("tMenu_Arcade").mToUTF8());
  mBoard().mSetGameType(kGameClassic);
  // Going back to the classic game restores the plain entry: building again adds no items, but it
  // does rewrite the texts of those already there.
  fManager.mBuildMenuBar();
  EXPECT_EQ(text(kCmdCorvane), gTextForTag("tMenu_Corvane").mToUTF8());
}

// The state of the items in six games; each row sets the game up and names items that must be
// enabled and items that must be grayed.
TEST_F(tPlayMenusTest, TheMenuStateFollowsTheGame) {
  // The set-up receives the fixture, because the stage, the manager and the board can each be part
  // of a case. The id lists need not be complete; an item that a row doesn't name is not checked.
  struct tCase {
    const char* fName;
    std::function<void(tPlayMenusTest&)> fSetUp;
    std::vector<int32_t> fEnabled, fDisabled;
  };
  const tCase cases[] = {
      {"a fresh preference file, a move made",
       [](tPlayMenusTest& t) { ASSERT_TRUE(t.mTakeAPair()); },
       {kCmdBackOneMove, kCmdShuffleTiles, kCmdShowAllMoves, kCmdShowWhatsLeft, kCmdStartOver, kCmdTimer, kCmdPrompts,
        kCmdAbout, kCmdNewGame, kCmdSaveGame, kCmdCreateLayout},
       {kCmdPauseGame, kCmdHiliteFreeTiles}},
      {"a fresh game, nothing to take back",
       [](tPlayMenusTest&) {},
       {kCmdShuffleTiles},
       {kCmdBackOneMove, kCmdStartOver}},
      {"a lobby game",
       [](tPlayMenusTest& t) { t.fStage.fLobby = true; },
       {kCmdQuitGame, kCmdMultiPlay},
       {kCmdNewGame, kCmdLoadGame, kCmdSaveGame, kCmdAbout, kCmdPauseGame, kCmdResetToDefault, kCmdRulesAndStrategy,
        kCmdClassic, kCmdWindstorm, kCmdKids, kCmdMahJongg, kCmdCustomLayouts}},
      {"the Duvizevozir race",
       [](tPlayMenusTest& t) { t.mBoard().mSetGameType(kGameDuvizevozir); },
       {kCmdPauseGame, kCmdQuitGame},
       {kCmdAbout, kCmdWallOfFame, kCmdLoadGame, kCmdSaveGame, kCmdBackOneMove, kCmdShuffleTiles, kCmdTimer}},
      {"show all moves",
       [](tPlayMenusTest& t) { t.fManager.fShowAllMoves = 1; },
       {kCmdShowAllMoves},
       {kCmdQuitGame, kCmdNewGame, kCmdAbout, kCmdTimer, kCmdClassic}},
      {"the arcade with moves left",
       [](tPlayMenusTest& t) {
         t.mBoard().mSetGameType(kGameArcade);
         // Show all moves is expected to be enabled with two moves left; the loop sets the count
         // back to 0 before the next case.
         t.fStage.fMovesLeft = 2;
       },
       {kCmdShowAllMoves, kCmdPauseGame},
       {kCmdBackOneMove, kCmdShuffleTiles, kCmdCreateLayout, kCmdTimer, kCmdCustomLayouts}},
      {"the kids game",
       [](tPlayMenusTest& t) {
         t.fManager.mSetKidsGame(1);
         // An ASSERT leaves only the function it stands in, here the lambda. If it fails, the
         // failure is recorded and the loop still goes on to check this case's items.
         ASSERT_TRUE(t.mTakeAPair());
       },
       {kCmdHiliteFreeTiles, kCmdBackOneMove, kCmdShuffleTiles},
       {kCmdTimer, kCmdPrompts, kCmdGuaranteedWinnable, kCmdCreateLayout}},
  };
  for (const tCase& c : cases) {
    // Each case starts from the same state, so that the rows don't depend on their order. The
    // second row needs this most: it expects nothing to take back, although the first row has just
    // removed a pair.
    fStage.fLobby = false;
    fStage.fMovesLeft = 0;
    fManager.fShowAllMoves = 0;
    fManager.mSetKidsGame(0);
    gDealBuiltInBoard(mBoard(), 4);
    mBoard().mSetGameType(kGameClassic);
    c.fSetUp(*this);
    // The menus are updated only after the set-up, since changing the stage or the board directly
    // does not refresh the items.
    fManager.mUpdateMenus(9);
    for (int32_t id : c.fEnabled) EXPECT_TRUE(mEnabled(id)) << c.fName << ": item " << id << " grayed";
    for (int32_t id : c.fDisabled) EXPECT_FALSE(mEnabled(id)) << c.fName << ": item " << id << " enabled";
  }
  // The context menu's Find a Match goes gray once no pair is left to find.
  gDealBuiltInBoard(mBoard(), 4);
  fManager.mUpdateMenus(0);
  EXPECT_TRUE(gMenuIsItemEnabled(gFindTileMenu(kMenuTileContext), kCmdFindAMatch));
  while (mTakeAPair()) {}
  // The loop above also ends if a removal fails, so this makes sure it ended because no moves
  // remain. The board need not be empty: tiles that are all blocked give the same result.
  ASSERT_FALSE(mBoard().mHasMoves());
  fManager.mUpdateMenus(0);
  EXPECT_FALSE(gMenuIsItemEnabled(gFindTileMenu(kMenuTileContext), kCmdFindAMatch));
}

TEST_F(tPlayMenusTest, ALayoutIdOfZeroIsRepairedAndTheSceneChecksItsTileSet) {
  // Zero stands for no layout item, so the update is expected to write 142 back to the preferences
  // and to check that item, not merely to show it.
  fStage.fPrefs["CurrentLayoutID"] = 0;
  // Scene 18 is the set of item 53: the first tile item is 47, and entry 53 - 47 = 6 of the table
  // below is 18. Item 47, whose set is 9, stays unchecked.
  fStage.mSceneState().fSceneId = 18;
  fManager.mUpdateMenus(18);
  EXPECT_EQ(fStage.fPrefs["CurrentLayoutID"], 142);
  EXPECT_TRUE(mChecked(142));
  EXPECT_TRUE(mChecked(53));
  EXPECT_FALSE(mChecked(47));
  EXPECT_TRUE(mChecked(kCmdClassic));
  // Every tile item names its set; the headers none.
  const int32_t sets[] = {9, 10, 11, 12, 13, 14, 18, 19, 20, 0, 25, 26, 21, 22, 15, 0, 28, 24, 16, 17, 27, 8};
  for (int32_t item = kCmdFirstTileSet; item <= kCmdCustomTiles; ++item)
    EXPECT_EQ(gTileSetOfMenuItem(item), sets[item - kCmdFirstTileSet]) << item;
  // Item 59 is twelve past the first one, 47, and entry 12 of the table is 21. That number has to
  // reach both the preference and the stage's request for a tile set.
  fManager.mDoMenuCommand(59);
  EXPECT_EQ(fStage.fPrefs["LastTileset"], 21);
  // The list has to hold something before back() is called, because back() on an empty vector is
  // undefined.
  ASSERT_FALSE(fStage.fTileSetAsked.empty());
  EXPECT_EQ(fStage.fTileSetAsked.back(), 21);
}

TEST_F(tPlayMenusTest, TheTimerAndThePromptsExcludeEachOther) {
  EXPECT_FALSE(mChecked(kCmdTimer));  // never written: off
  fManager.mDoMenuCommand(kCmdTimer);
  // The prompts preference has three values in this test: 0 is off, 1 is on and 2 is on but held
  // back by the timer. Value 2 shows as unchecked in the menu.
  EXPECT_EQ(fStage.fPrefs["Timer"], 1);
  EXPECT_EQ(fStage.fPrefs["Prompts"], 2);  // held back while the clock runs
  EXPECT_EQ(mBoard().mGetGameType(), kGameTimer);
  // No menu update is called here, so the command itself has to refresh the check marks after
  // changing the preferences.
  EXPECT_TRUE(mChecked(kCmdTimer));
  EXPECT_FALSE(mChecked(kCmdPrompts));
  fManager.mDoMenuCommand(kCmdTimer);
  // Turning the timer off releases the held prompts, from 2 back to 1. Storing 0 when the timer
  // started would have lost the player's choice.
  EXPECT_EQ(fStage.fPrefs["Prompts"], 1);
  EXPECT_EQ(mBoard().mGetGameType(), kGameClassic);
  // Prompts on in a timer game turn the timer off.
  fManager.mDoMenuCommand(kCmdTimer);
  // From the held value 2 the command turns the prompts on instead of off, and ends the timer
  // game. Only the next use, starting from 1, brings them to 0.
  fManager.mDoMenuCommand(kCmdPrompts);
  EXPECT_EQ(fStage.fPrefs["Prompts"], 1);
  EXPECT_EQ(fStage.fPrefs["Timer"], 0);
  EXPECT_EQ(mBoard().mGetGameType(), kGameClassic);
  fManager.mDoMenuCommand(kCmdPrompts);
  EXPECT_EQ(fStage.fPrefs["Prompts"], 0);
}

TEST_F(tPlayMenusTest, ResetToDefaultPutsBackTheSetInForceAndTheOther) {
  for (const char* key : {"Animations", "Cursor", "Background", "GuaranteedWinnable", "TileCount", "Prompts"})
    fStage.fPrefs[key] = 0;
  // The timer and the free-tile highlight start at 1 because their default is 0, while the six
  // keys above default to 1. Every value must therefore move for the reset to pass.
  fStage.fPrefs["Timer"] = 1;
  fStage.fPrefs["HiliteFreeTilesPref"] = 1;
  fManager.mDoMenuCommand(kCmdResetToDefault);
  for (const char* key : {"Animations", "Cursor", "Background", "GuaranteedWinnable", "TileCount", "Prompts"}) {
    EXPECT_EQ(fStage.fPrefs[key], 1) << key;
    std::string kids = "Kids";
    kids += key;
    EXPECT_EQ(fStage.fPrefs[kids], 1) << key;
  }
  EXPECT_EQ(fStage.fPrefs["Timer"], 0);
  EXPECT_EQ(fStage.fPrefs["KidsTimer"], 0);
  // The highlight is kept out of the loop: its kids' key is not just "Kids" put before the other
  // name, and the defaults differ, off for the ordinary game and on for the kids' game.
  EXPECT_EQ(fStage.fPrefs["HiliteFreeTilesPref"], 0);
  EXPECT_EQ(fStage.fPrefs["KidsHiliteFreeTiles"], 1);
  // In the kids game the kids timer stays off and "Timer" is written only when it was on.
  fStage.fPrefs.clear();
  fManager.mSetKidsGame(1);
  fStage.fPrefs["KidsHiliteFreeTiles"] = 0;
  fManager.mDoMenuCommand(kCmdResetToDefault);
  // These use count() because reading a missing key with [] would create it, and the point is that
  // the reset never wrote either key.
  EXPECT_EQ(fStage.fPrefs.count("KidsTimer"), 0u);
  EXPECT_EQ(fStage.fPrefs.count("Timer"), 0u);
  EXPECT_EQ(fStage.fPrefs["KidsHiliteFreeTiles"], 1);
  EXPECT_EQ(fStage.fPrefs["HiliteFreeTilesPref"], 0);
}

TEST_F(tPlayMenusTest, PausesNestAndEveryTimedGameKeepsItsClock) {
  for (int32_t type : {kGameTimer, kGameTournament, kGameArcade, kGameCorvane, kGameDuvizevozir}) {
    mBoard().mSetGameType(type);
    // With the start at 0, the start time after the last resume is the length of the pause: paused
    // at 10 s and resumed at 20 s gives 10 s. The inner pause at 12 s and resume at 15 s must not
    // change that.
    mBoard().mSetStartTime(0);
    fStage.fNow = 10 * kSecond;
    fManager.mPauseGame(false);
    fStage.fNow = 12 * kSecond;
    fManager.mPauseGame(false);  // a dialog over the pause: the first time stands
    fStage.fNow = 15 * kSecond;
    fManager.mResumeGame(false);
    EXPECT_NE(fManager.fPaused, 0) << type << ": the inner resume ended the pause";
    EXPECT_EQ(mBoard().mGetStartTime(), 0) << type;
    fStage.fNow = 20 * kSecond;
    fManager.mResumeGame(false);
    EXPECT_EQ(fManager.fPaused, 0) << type;
    EXPECT_EQ(mBoard().mGetStartTime(), 10 * kSecond) << type << ": the paused ten seconds are not played";
  }
  // A two-player game moves only the clock of the player whose turn it is.
  mBoard().mSetGameType(kGameTwoPlayerTime);
  mBoard().mSetCurrentPlayer(1);
  // mGetPlayerClock returns a reference, so both clocks can be set to zero here. Player 1 has the
  // turn and gains 33 - 30 = 3 s; player 0 stays at 0.
  mBoard().mGetPlayerClock(0) = 0;
  mBoard().mGetPlayerClock(1) = 0;
  fStage.fNow = 30 * kSecond;
  fManager.mPauseGame(false);
  fStage.fNow = 33 * kSecond;
  fManager.mResumeGame(false);
  EXPECT_EQ(mBoard().mGetPlayerClock(0), 0);
  EXPECT_EQ(mBoard().mGetPlayerClock(1), 3 * kSecond);
}

TEST_F(tPlayMenusTest, TheModalBracketLeavesTheTimeOfTheAboutBoxUnplayed) {
  for (int32_t type : {kGameTimer, kGameTournament, kGameArcade}) {
    mBoard().mSetGameType(type);
    mBoard().mSetStartTime(0);
    fStage.fNow = 10 * kSecond;
    fStage.fClock = 100 * kSecond;
    // Seven seconds up, of which two ran as frames.
    fStage.fDuringModal = [this] {
      // This runs inside the About command, through the stage's mShowCredits, and shows that the
      // game is already paused while the box is up.
      EXPECT_NE(fManager.fPaused, 0);
      fStage.fClock += 7 * kSecond;
      fStage.fNow += 2 * kSecond;
    };
    fManager.mDoMenuCommand(kCmdAbout);
    EXPECT_EQ(fManager.fPaused, 0);
    // The frame time moved only from 10 s to 12 s, so a plain pause would shift the start by 2 s.
    // The other clock moved from 100 s to 107 s, and the full 7 s must be taken out of the playing
    // time.
    EXPECT_EQ(mBoard().mGetStartTime(), 7 * kSecond) << type;
  }
  // A classic game is not paused around it.
  mBoard().mSetGameType(kGameClassic);
  fStage.fDuringModal = [this] { EXPECT_EQ(fManager.fPaused, 0); };
  fManager.mDoMenuCommand(kCmdAbout);
}

TEST_F(tPlayMenusTest, WhilePausedOnlyQuitRuns) {
  fStage.fPrefs["Timer"] = 1;
  mBoard().mSetGameType(kGameTimer);
  fManager.mDoMenuCommand(kCmdPauseGame);
  ASSERT_NE(fManager.fPaused, 0);
  ASSERT_EQ(fStage.fMessages.back(), "pause dialog");
  const int32_t tiles = mBoard().mNumTiles();
  fManager.mDoMenuCommand(kCmdShuffleTiles);
  fManager.mDoMenuCommand(kCmdRulesAndStrategy);
  // Opening the rules would have recorded a "page" message after the pause dialog's, so an
  // unchanged last message shows that the command was dropped.
  EXPECT_EQ(fStage.fMessages.back(), "pause dialog");
  EXPECT_EQ(mBoard().mNumTiles(), tiles);
  fManager.mDoMenuCommand(kCmdQuitGame);
  EXPECT_EQ(fStage.fQuits, 1);
  // Commands whose screens are not built say so; the guides open, Create a Layout keeps the game.
  fManager.mTogglePause();
  EXPECT_EQ(fManager.fPaused, 0);
  // The casts give every element the type int32_t; the command constants mixed with the plain 101
  // would leave the list without a single type to deduce. Create a Layout switches to the editor,
  // so the two ids after it run with that board.
  for (int32_t id : {int32_t(kCmdWallOfFame), int32_t(kCmdGuideToTileSets), int32_t(kCmdGuideToLayouts),
                     int32_t(kCmdCreateLayout), int32_t(kCmdSoundMusic), 101}) {
    const size_t before = fStage.fMessages.size();
    // Fades are collected in one string, so it is emptied for each command and the editor's check
    // sees only its own "out in ".
    fStage.fFades.clear();
    fManager.mDoMenuCommand(id);
    EXPECT_EQ(fStage.fMessages.size(), before + 1) << "item " << id << " said nothing";
    if (id == kCmdGuideToTileSets) {
      EXPECT_EQ(fStage.fMessages.back(), "dialog dTileGuideL");
    }
    if (id == kCmdGuideToLayouts) {
      EXPECT_EQ(fStage.fMessages.back(), "dialog dGuideEasy1L");
    }
    if (id == kCmdCreateLayout) {
      EXPECT_EQ(fStage.fMessages.back(), "save tile game 1");
      EXPECT_EQ(fManager.mGetPlayerKind(), tTileGameUIManager::kEditorBoard);
      EXPECT_EQ(fStage.fFades, "out in ") << "the editor comes in through black";
    }
  }
}

TEST(tPlayPrefPathTest, APathThePreferencesCannotStoreIsRefused) {
  // Spaces and capitals are accepted. What is refused is an equals sign, a line feed, a carriage
  // return, the characters U+00FE and U+00FF, and the empty path.
  EXPECT_TRUE(gPathFitsPreferences(tString("/home/ann/Layouts/Custom/My layout.pat")));
  for (const char16_t* bad :
       {u"/tmp/a=b.pat", u"/tmp/a\nb.pat", u"/tmp/a\rb.pat", u"/tmp/\u00FE.bmp", u"/tmp/\u00FF.bmp", u""})
    EXPECT_FALSE(gPathFitsPreferences(tString(bad)));
}

}  // namespace
