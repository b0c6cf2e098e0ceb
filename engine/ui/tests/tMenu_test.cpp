// The menu part, its menus and the cursor part, over the headless window and menus: the menus'
// tables (ids, order, texts, shortcut letters, enabled and check marks), the native menus built
// from them, pop-ups answered by scripted choices, and the window shell turning chosen entries
// and Control letters into menu events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tPart.h"
#include "engine/shell/tAppShell.h"
#include "engine/ui/tCursorPart.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/twMenuPart.h"
#include "platform/headless/tFakeSystemClock.h"
#include "platform/headless/tHeadlessMenus.h"
#include "platform/headless/tHeadlessWindow.h"
#include "testsupport/tHeadlessMenuParts.h"

namespace {

// The text a call threw, or "" when it threw nothing.
std::string gThrown(const std::function<void()>& call) {
  // Only tAssertFailure is turned into text; an exception of another type leaves this function and
  // fails the test that made the call.
  try {
    call();
  } catch (const tAssertFailure& failure) {
    return failure.what();
  }
  return "";
}

// Pops until the queue is empty, so the records come in the order the manager hands them out and
// the next check starts with nothing left over.
std::vector<tEvtRecord> gDrainEvents() {
  std::vector<tEvtRecord> events;
  tEvtRecord record;
  while (gGetEvtMgr().mPopEvent(record)) events.push_back(record);
  return events;
}

// A started menu part of type tPartType on the headless window and menus.
template <class tPartType>
class tMenuPartTest : public ::testing::Test, protected tHeadlessMenuPartsOf<tPartType> {
 protected:
  using tHeadlessMenuPartsOf<tPartType>::fClock;
  using tHeadlessMenuPartsOf<tPartType>::fPart;

  // The part answers through the first argument as well as by its return value, and the handle
  // starts as null so that it is never an uninitialised pointer.
  tMenuHandle mMenu(int32_t id, const char* title) {
    tMenuHandle menu = nullptr;
    fPart->mCreateMenu(menu, id, title, 0);
    return menu;
  }

  // Game (New Game Ctrl+N, Undo Ctrl+Z grayed, separator, Layouts >, Sound checked) and
  // Layouts (Classic checked, Pyramid) on a bar.
  void mBuildBar() {
    // The three menus are made first because the sub-menu calls below take handles that the part
    // must already hold. Game is the bar's sole entry and Layouts hangs under Game, so Classic and
    // Pyramid are two levels below the bar.
    fBar = mMenu(1, "Bar");
    fGame = mMenu(10, "Game");
    fLayouts = mMenu(11, "Layouts");
    gMenuAppendItem(fGame, 101, "New Game", 'n');
    gMenuAppendItem(fGame, 102, "Undo", 'z');
    // Appending takes no enabled or checked flag, so an entry is appended first and its flag is
    // then set by its id.
    gMenuEnableItem(fGame, 102, false);
    gMenuAppendSeparator(fGame);
    gMenuAppendSubMenu(fGame, fLayouts);
    gMenuAppendItem(fGame, 103, "Sound", tMenuItem::kNoKey);
    gMenuCheckItem(fGame, 103, true);
    gMenuAppendItem(fLayouts, 111, "Classic", tMenuItem::kNoKey);
    gMenuAppendItem(fLayouts, 112, "Pyramid", tMenuItem::kNoKey);
    gMenuCheckItem(fLayouts, 111, true);
    gMenuAppendSubMenu(fBar, fGame);
    // Showing the bar comes last because this call builds the native menus from the tables as they
    // stand; a text changed afterwards would reach the native menu at the next show.
    fPart->mSetMenuBar(fBar);
  }

  // These stay null in a test that does not call mBuildBar. The part holds the menus behind them,
  // so nothing here deletes them.
  tMenuHandle fBar = nullptr, fGame = nullptr, fLayouts = nullptr;
};

using tMenuTest = tMenuPartTest<twMenuPart>;
using tGenericMenuTest = tMenuPartTest<tgMenuPart>;

// Builds one menu with each kind of entry and compares it row by row with a table of what each
// entry must answer.
TEST_F(tMenuTest, EntriesKeepTheirOrderAndAnswerByKind) {
  tMenuHandle menu = mMenu(5, "Game");
  tMenuHandle sub = mMenu(6, "Layouts");
  gMenuAppendItem(menu, 51, "Quit", 'q');
  gMenuAppendPlainItem(menu, 52, "Plain", 'p');
  gMenuAppendSeparator(menu);
  gMenuAppendSubMenu(menu, sub);
  gMenuAppendItem(menu, 53, "No key", tMenuItem::kNoKey);
  gMenuAppendItem(menu, 54, "Eacute", 0xE9);  // not a letter of the C library's upper case
  // The first number is the id of the entry to insert before, the second the new entry's own id,
  // so 50 lands ahead of 51.
  gMenuInsertItem(menu, 51, 50, "Inserted", 'i');
  // Six appended entries and one inserted make seven, so index 7 is the count itself and the entry
  // goes to the end.
  gMenuInsertItemAt(menu, 7, 55, "Last", 'l');

  struct tRow {
    uint32_t fKind;
    int32_t fId;
    const char* fText;
    uint8_t fKey;
  };
  // Plain entries and separators answer -1 for their id, even though 52 was passed for the plain
  // one. A sub-menu entry has no id or text of its own and answers with those of its sub-menu.
  // Appended keys are turned to upper case, so 'q' becomes 'Q'.
  const tRow rows[] = {
      {tMenuItem::kCommand, 50, "Inserted", 'i'},  // inserted keys stay as given
      {tMenuItem::kCommand, 51, "Quit", 'Q'},
      {tMenuItem::kPlain, -1, "Plain", 'P'},
      {tMenuItem::kSeparator, -1, "", tMenuItem::kNoKey},
      {tMenuItem::kSubMenu, 6, "Layouts", tMenuItem::kNoKey},
      {tMenuItem::kCommand, 53, "No key", tMenuItem::kNoKey},
      {tMenuItem::kCommand, 54, "Eacute", 0xE9},
      {tMenuItem::kCommand, 55, "Last", 'l'},
  };
  // The counts must agree before the loop, which would otherwise step past the end of the shorter
  // list.
  ASSERT_EQ(std::size(rows), size_t(gMenuItemsEnd(menu) - gMenuItemsBegin(menu)));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const tMenuItem& item = *(gMenuItemsBegin(menu) + std::ptrdiff_t(i));
    EXPECT_EQ(rows[i].fKind, item.fKind) << i;
    EXPECT_EQ(rows[i].fId, item.mGetId()) << i;
    EXPECT_EQ(std::string(rows[i].fText), item.mGetText().mToUTF8()) << i;
    EXPECT_EQ(rows[i].fKey, item.fKey) << i;
    EXPECT_TRUE(item.mIsEnabled()) << i;
    EXPECT_FALSE(item.fChecked) << i;
    EXPECT_EQ(tMenuItem::kNoData, item.fData) << i;
  }
  // A plain entry is never found by id; a sub-menu entry by its sub-menu's id.
  EXPECT_EQ(gMenuItemsEnd(menu), gMenuFindItem(menu, -2));
  // Four entries stand before the sub-menu: Inserted, Quit, Plain and the separator.
  EXPECT_EQ(gMenuItemsBegin(menu) + 4, gMenuFindItem(menu, 6));
  // A lookup through gMenuFindItem answers the end iterator for an unknown id, while a query such
  // as this one throws.
  EXPECT_EQ("The Menu ID was not found!", gThrown([&] { gMenuIsItemEnabled(menu, 52); }));
  // Setting a text: a command's own, a sub-menu's title; a plain entry keeps its text.
  gMenuSetItemText(menu, 51, "Exit");
  // The text set through the sub-menu's id is stored as that menu's title, which is why it is read
  // back from sub and not from the entry.
  gMenuSetItemText(menu, 6, "Boards");
  EXPECT_EQ("Exit", gMenuFindItem(menu, 51)->mGetText().mToUTF8());
  EXPECT_EQ("Boards", gMenuGetTitle(sub).mToUTF8());
  EXPECT_EQ(5, gMenuGetID(menu));
}

// Checks the limits of the index calls and the answers for ids that are not in the menu.
TEST_F(tMenuTest, InsertsAndRemovesByIdAndIndexWithinTheMenu) {
  tMenuHandle menu = mMenu(5, "Game");
  gMenuAppendItem(menu, 1, "One", tMenuItem::kNoKey);
  gMenuAppendItem(menu, 2, "Two", tMenuItem::kNoKey);
  EXPECT_TRUE(gMenuInsertSeparatorAt(menu, 2));  // at the count: appended
  EXPECT_EQ(tMenuItem::kSeparator, (gMenuItemsBegin(menu) + 2)->fKind);
  // With three entries, removal takes the indexes 0 to 2 while insertion also takes 3, the place
  // after the last. Hence 3 is already refused here, but in the next check it takes a 4 to be
  // refused.
  EXPECT_EQ("The menu isn't that big!", gThrown([&] { gMenuRemoveItemAt(menu, 3); }));
  EXPECT_EQ("The menu isn't that big!", gThrown([&] { gMenuInsertItemAt(menu, 4, 9, "Nine", 'n'); }));
  EXPECT_EQ("The menu isn't that big!", gThrown([&] { gMenuInsertItemAt(menu, -1, 9, "Nine", 'n'); }));
  EXPECT_EQ("The Menu ID was not found!", gThrown([&] { gMenuInsertSeparator(menu, 7); }));
  EXPECT_EQ("The Menu ID was not found!", gThrown([&] { gMenuRemoveItem(menu, 7); }));
  EXPECT_TRUE(gMenuRemoveItem(menu, 1));
  // Removing One has moved the others up: Two is now at index 0 and the separator at index 1, so
  // this takes the separator and leaves Two alone.
  EXPECT_TRUE(gMenuRemoveItemAt(menu, 1));
  ASSERT_EQ(1, gMenuItemsEnd(menu) - gMenuItemsBegin(menu));
  EXPECT_EQ(2, gMenuItemsBegin(menu)->mGetId());
  // Entry 1 is gone by now. Setting data answers false for a missing id, where removing by id
  // throws.
  EXPECT_FALSE(gMenuSetItemData(menu, 1, 7));
  EXPECT_TRUE(gMenuSetItemData(menu, 2, 7));
  // The lookup runs backwards from the data to the id, with -1 when no entry carries that data.
  EXPECT_EQ(2, gMenuGetIDByData(menu, 7));
  EXPECT_EQ(-1, gMenuGetIDByData(menu, 8));
}

// Two sub-menus hold an entry with the same id 7, so a call on their parent shows whether it acts
// on one match or on both.
TEST_F(tMenuTest, SettersReachEveryMatchAndQueriesTheFirstDepthFirst) {
  tMenuHandle top = mMenu(1, "Top");
  tMenuHandle first = mMenu(2, "First");
  tMenuHandle second = mMenu(3, "Second");
  gMenuAppendSubMenu(top, first);
  gMenuAppendSubMenu(top, second);
  gMenuAppendItem(first, 7, "Seven", tMenuItem::kNoKey);
  gMenuAppendItem(second, 7, "Seven again", tMenuItem::kNoKey);
  gMenuEnableItem(top, 7, false);
  gMenuCheckItem(top, 7, true);
  EXPECT_FALSE(gMenuFindItem(first, 7)->fEnabled);
  EXPECT_FALSE(gMenuFindItem(second, 7)->fEnabled);
  EXPECT_TRUE(gMenuFindItem(second, 7)->fChecked);
  // Called on the second sub-menu, the setter leaves the first one alone. The two entries now
  // differ, which lets the next check tell which of them a query on the parent reads.
  gMenuEnableItem(second, 7, true);
  EXPECT_FALSE(gMenuIsItemEnabled(top, 7));  // the first, in the first sub-menu
  EXPECT_EQ("Seven", gMenuFindItem(top, 7)->fText.mToUTF8());
  // Setting a text goes to both matches, as the flags did; the second sub-menu is the one checked,
  // since a setter stopping at the first match would miss it.
  gMenuSetItemText(top, 7, "Both");
  EXPECT_EQ("Both", gMenuFindItem(second, 7)->fText.mToUTF8());
  // A sub-menu entry enabled by its sub-menu's id sets the sub-menu's own flag.
  gMenuEnableItem(top, 3, false);
  EXPECT_FALSE(gMenuGetEnabled(second));
  EXPECT_FALSE(gMenuIsItemEnabled(top, 3));
  EXPECT_TRUE(gMenuContainsSubMenu(top, second));
  EXPECT_FALSE(gMenuContainsSubMenu(first, second));
}

TEST_F(tMenuTest, ShortcutsAreUpperCaseLettersOfEnabledEntriesOfTheMenuBar) {
  EXPECT_EQ(-1, fPart->mGetIDByShortcut('N'));  // no menu bar: -1, no throw
  mBuildBar();
  // The entry was appended with 'n' but keeps 'N', and the lookup compares exactly, so the small
  // letter in the next check finds nothing.
  EXPECT_EQ(101, fPart->mGetIDByShortcut('N'));
  EXPECT_EQ(-1, fPart->mGetIDByShortcut('n'));
  EXPECT_EQ(-1, fPart->mGetIDByShortcut('Z'));  // Undo is grayed
  // Shortcut lookups read the menu's own table, so a changed flag counts at once, without showing
  // the bar again.
  gMenuEnableItem(fGame, 102, true);
  EXPECT_EQ(102, fPart->mGetIDByShortcut('Z'));
  gMenuEnableItem(fGame, 101, false);
  EXPECT_EQ(-1, fPart->mGetIDByShortcut('N'));
  // A grayed sub-menu offers none of its shortcuts.
  tMenuHandle other = mMenu(2, "Other");
  gMenuAppendItem(other, 201, "Open", 'o');
  EXPECT_EQ(-1, fPart->mGetIDByShortcut('O'));  // not on the bar
  // Small letters of the plain alphabet become capitals; the byte values 0xFF and 0xE9 below come
  // back unchanged.
  EXPECT_EQ(uint8_t('Q'), gMenuShortcutKey('q'));
  EXPECT_EQ(uint8_t(0xFF), gMenuShortcutKey(0xFF));
  EXPECT_EQ(uint8_t(0xE9), gMenuShortcutKey(0xE9));
}

// Runs a list of menu calls with a null handle and with a menu the part does not hold; both must
// be refused with the same message.
TEST_F(tMenuTest, HandlesNotHeldByThePartAreRefusedEverywhere) {
  tMenuHandle real = mMenu(5, "Real");
  // Made directly and not through mCreateMenu, this is a real menu object that the part has no
  // record of. A check for null alone would let it through.
  tMenuClass stray(6, "Stray", 0);
  // Each call is wrapped to take just the handle under test, so the loop can run it twice. Where a
  // call needs a second menu it gets the held one, which leaves the first argument as the cause of
  // the refusal.
  const std::function<void(tMenuHandle)> calls[] = {
      [](tMenuHandle m) { gMenuShowAsMenuBar(m); },
      [](tMenuHandle m) { gMenuTrackPopup(m, 1, 1); },
      [](tMenuHandle m) { gMenuDestroyNative(m); },
      [](tMenuHandle m) { gMenuBuildNative(m); },
      [](tMenuHandle m) { gMenuAppendPlainItem(m, 1, "a", 'a'); },
      [](tMenuHandle m) { gMenuAppendItem(m, 1, "a", 'a'); },
      [](tMenuHandle m) { gMenuAppendSeparator(m); },
      [&](tMenuHandle m) { gMenuAppendSubMenu(m, real); },
      [](tMenuHandle m) { gMenuInsertItemAt(m, 0, 1, "a", 'a'); },
      [](tMenuHandle m) { gMenuRemoveItemAt(m, 0); },
      [](tMenuHandle m) { gMenuEnableItem(m, 1, true); },
      [](tMenuHandle m) { gMenuIsItemChecked(m, 1); },
      [](tMenuHandle m) { gMenuSetItemText(m, 1, "b"); },
      [](tMenuHandle m) { gMenuGetIDByShortcut(m, 'A'); },
      [](tMenuHandle m) { gMenuFindItem(m, 1); },
      [](tMenuHandle m) { gMenuGetTitle(m); },
      [&](tMenuHandle m) { gMenuContainsSubMenu(m, real); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    EXPECT_EQ("Invalid menu object.", gThrown([&] { calls[i](nullptr); })) << i;
    EXPECT_EQ("Invalid menu object.", gThrown([&] { calls[i](&stray); })) << i;
  }
  // The sub-menu argument is checked as well, even when the menu it is added to is held by the
  // part.
  EXPECT_EQ("Invalid menu object.", gThrown([&] { gMenuAppendSubMenu(real, &stray); }));
  EXPECT_EQ("Invalid menu object.", gThrown([&] { fPart->mTrackPopupMenu(&stray, 0, 0); }));
  // This form names no menu and pops up the bar, so without a bar it fails as a bad handle does.
  EXPECT_EQ("Invalid menu object.", gThrown([&] { fPart->mTrackPopup(0, 0); }));  // no bar
  // An id that no menu has throws here and does not come back as a null handle.
  EXPECT_EQ("Invalid menu id.", gThrown([&] { fPart->mGetMenuByID(9); }));
  EXPECT_EQ(real, fPart->mGetMenuByID(5));
}

TEST_F(tGenericMenuTest, TheGenericPartMakesNoMenus) {
  // A made-up non-null value that is never followed; it is there so that the null seen below
  // proves mCreateMenu wrote to the handle.
  tMenuHandle menu = reinterpret_cast<tMenuHandle>(1);
  EXPECT_EQ(nullptr, fPart->mCreateMenu(menu, 5, "Game", 0));
  EXPECT_EQ(nullptr, menu);
  EXPECT_EQ("Invalid menu object.", gThrown([&] { gMenuAppendItem(menu, 1, "a", 'a'); }));
  EXPECT_FALSE(fPart->mRemoveMenuBar());
  EXPECT_FALSE(fPart->mRestoreMenuBar());
  // The base menu class can be made by itself, but its four calls that would need a native menu
  // throw kGenericError.
  tMenuClass generic(5, "Game", 0);
  EXPECT_EQ(tMenuClass::kGenericError, gThrown([&] { generic.mShowAsMenuBar(); }));
  EXPECT_EQ(tMenuClass::kGenericError, gThrown([&] { generic.mTrackPopup(0, 0); }));
  EXPECT_EQ(tMenuClass::kGenericError, gThrown([&] { generic.mBuildNative(); }));
  EXPECT_EQ(tMenuClass::kGenericError, gThrown([&] { generic.mDestroyNative(); }));
}

TEST_F(tMenuTest, MenuIdsAreUniqueAndZeroIsRefused) {
  tMenuHandle first = mMenu(5, "Game");
  // Asking for an id already in use gives back the same menu with the new title, so the part still
  // holds one menu afterwards.
  EXPECT_EQ(first, mMenu(5, "Renamed"));
  EXPECT_EQ("Renamed", gMenuGetTitle(first).mToUTF8());
  EXPECT_EQ(1u, fPart->mMenus().size());
  // Id 0 makes no menu: the call throws kReservedId.
  EXPECT_EQ(twMenuPart::kReservedId, gThrown([&] { mMenu(0, "Zero"); }));
}

TEST_F(tMenuTest, TheBarBecomesTheWindowsNativeMenuWithShortcutTextsAndFlags) {
  mBuildBar();
  const tHeadlessMenus& native = gHeadlessMenus();
  // The window knows its menu by a native number, and mFind turns that number into the menu's
  // data. A native sub-menu entry carries the number of its own menu in fCommand, so the same
  // lookup leads from the bar to Game and on to Layouts.
  const tNativeMenuData* bar = native.mFind(native.mGetWindowMenu());
  ASSERT_NE(nullptr, bar);
  EXPECT_TRUE(bar->fBar);
  ASSERT_EQ(1u, bar->fItems.size());
  EXPECT_EQ(kNativePopup, bar->fItems[0].fFlags);
  EXPECT_EQ("Game", bar->fItems[0].fText);
  const tNativeMenuData* game = native.mFind(bar->fItems[0].fCommand);
  ASSERT_NE(nullptr, game);
  struct tRow {
    uint32_t fFlags;
    intptr_t fCommand;
    const char* fText;
  };
  // A native text is the entry's text, a tab and "Ctrl+" with the letter; an entry without a key
  // has its text alone, and a grayed one still shows its shortcut. The -1 marks a command the loop
  // skips, because the native number of Layouts is not fixed.
  const tRow rows[] = {
      {0, 101, "New Game\tCtrl+N"},  {kNativeGrayed, 102, "Undo\tCtrl+Z"}, {kNativeSeparator, 0, ""},
      {kNativePopup, -1, "Layouts"}, {kNativeChecked, 103, "Sound"},
  };
  ASSERT_EQ(std::size(rows), game->fItems.size());
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(rows[i].fFlags, game->fItems[i].fFlags) << i;
    if (rows[i].fCommand != -1) {
      EXPECT_EQ(rows[i].fCommand, game->fItems[i].fCommand) << i;
    }
    EXPECT_EQ(std::string(rows[i].fText), game->fItems[i].fText) << i;
  }
  // Layouts is the fourth entry of Game, after New Game, Undo and the separator, so it stands at
  // index 3.
  const tNativeMenuData* layouts = native.mFind(game->fItems[3].fCommand);
  ASSERT_NE(nullptr, layouts);
  EXPECT_EQ(kNativeChecked, layouts->fItems[0].fFlags);
  // Built commands carry their ids as data, which maps the native number back.
  EXPECT_EQ(101u, gMenuFindItem(fGame, 101)->fData);
  EXPECT_EQ(112, fPart->mGetIDByData(112));
  EXPECT_EQ(-1, fPart->mGetIDByData(999));
  // Changes show at the next show; a new bar takes the old one's native menus down.
  gMenuSetItemText(fGame, 101, "Start");
  // Setting the bar that is already shown still builds it again, which is how the new text gets
  // out.
  fPart->mSetMenuBar(fBar);
  // Looked up afresh from the window, since the pointers taken earlier belong to native menus that
  // the rebuild replaced.
  const tNativeMenuData* again = native.mFind(native.mFind(native.mGetWindowMenu())->fItems[0].fCommand);
  EXPECT_EQ("Start\tCtrl+N", again->fItems[0].fText);
  const size_t menus = native.mMenuCount();
  // Bar, Game and Layouts gave way to Layouts alone, so the number of native menus must drop, and
  // the window's menu now has the two entries Classic and Pyramid.
  fPart->mSetMenuBar(fLayouts);
  EXPECT_LT(native.mMenuCount(), menus);
  EXPECT_EQ(2u, native.mFind(native.mGetWindowMenu())->fItems.size());
}

// Removing and restoring answer true only when they change something, and a window menu of 0 means
// that the window has none.
TEST_F(tMenuTest, TheMenuBarComesOffTheWindowAndBackOnce) {
  EXPECT_FALSE(fPart->mRemoveMenuBar());  // no bar
  mBuildBar();
  EXPECT_FALSE(fPart->mRestoreMenuBar());  // not removed
  EXPECT_TRUE(fPart->mRemoveMenuBar());
  EXPECT_EQ(0, gHeadlessMenus().mGetWindowMenu());
  EXPECT_FALSE(fPart->mRemoveMenuBar());
  // While removed, showing a bar builds it without putting it on the window.
  fPart->mSetMenuBar(fBar);
  EXPECT_EQ(0, gHeadlessMenus().mGetWindowMenu());
  // The restore puts on the window the bar that was built while it was off, and a second restore
  // has nothing left to do.
  EXPECT_TRUE(fPart->mRestoreMenuBar());
  EXPECT_NE(0, gHeadlessMenus().mGetWindowMenu());
  EXPECT_FALSE(fPart->mRestoreMenuBar());
  // Stopping the part takes every menu and the bar away.
  gPartsShutdown();
  EXPECT_TRUE(fPart->mMenus().empty());
  EXPECT_EQ(0, gHeadlessMenus().mGetWindowMenu());
  EXPECT_EQ(0u, gHeadlessMenus().mMenuCount());
}

TEST_F(tMenuTest, PopupsAlignBySideAndAnswerMinusOneWhileTheChoiceComesAsAnEvent) {
  mBuildBar();
  tMenuHandle popup = mMenu(20, "Tile");
  gMenuAppendItem(popup, 201, "Hint", tMenuItem::kNoKey);
  gMenuAppendItem(popup, 202, "Remove", tMenuItem::kNoKey);
  gMenuEnableItem(popup, 202, false);
  gSetMenuWindowProcedure(&gMainWndProc);
  // Scripted choices wait in a queue and each pop-up takes the next: the first gets 201, the
  // second 202, and the third finds none.
  gHeadlessMenus().mScriptChoice(201);
  gHeadlessMenus().mScriptChoice(202);  // grayed: nothing
  // The stage's middle decides the side. One pixel left of it the pop-up is not aligned right, and
  // at kStageWidth / 2 itself it is.
  EXPECT_EQ(-1, fPart->mTrackPopupMenu(popup, kStageWidth / 2 - 1, 100));
  EXPECT_EQ(-1, gMenuTrackPopup(popup, kStageWidth / 2, 100));
  EXPECT_EQ(-1, fPart->mTrackPopupMenu(popup, 10, 10));  // no choice left: dismissed
  const std::vector<tHeadlessMenus::tTracked>& tracked = gHeadlessMenus().mTracked();
  ASSERT_EQ(3u, tracked.size());
  EXPECT_FALSE(tracked[0].fAlignRight);
  EXPECT_TRUE(tracked[1].fAlignRight);
  EXPECT_EQ(201, tracked[0].fChosen);
  EXPECT_EQ(tHeadlessMenus::kDismiss, tracked[1].fChosen);
  // The chosen entry reaches the window, which posts the menu event.
  tWindowMessage message;
  std::vector<intptr_t> commands;
  // The pop-ups returned -1, so the choice has to travel on: the platform posts a window message,
  // the window procedure makes a menu event of it, and the queue is drained after each message.
  // The grayed and the dismissed pop-up must add nothing, which leaves a single 201.
  while (gHeadlessWindow().mPeekMessage(message)) {
    gMainWndProc(message);
    for (const tEvtRecord& event : gDrainEvents())
      if (tMenuEvent::mIs(event)) commands.push_back(tMenuEvent::mFrom(event).fCommand);
  }
  EXPECT_EQ(std::vector<intptr_t>{201}, commands);
  // A sub-menu of the shown bar is no pop-up of its own; the bar itself may be one.
  EXPECT_EQ("You currently cannot use a sub-menu of the displayed menu as a standalone popup menu.",
            gThrown([&] { fPart->mTrackPopupMenu(fLayouts, 0, 0); }));
  // 112 is an entry of Layouts, two levels below the bar, so the choice shows that the pop-up of
  // the bar includes its nested menus.
  gHeadlessMenus().mScriptChoice(112);
  EXPECT_EQ(-1, fPart->mTrackPopup(0, 0));
  EXPECT_EQ(112, gHeadlessMenus().mTracked().back().fChosen);
}

TEST_F(tMenuTest, TheShellPostsMenuEventsForEntriesAndControlLetters) {
  mBuildBar();
  // Each message made here carries the Control modifier, so the cases differ in their type and
  // word alone.
  const auto message = [](eWindowMessage type, intptr_t word) {
    tWindowMessage out;
    out.fMessage = type;
    out.fWord = word;
    out.fModifiers = kWinModControl;
    return out;
  };
  struct tCase {
    tWindowMessage fMessage;
    int32_t fType;   // the event posted, 0 for none
    intptr_t fWord;  // its first word
  };
  // Control with a letter arrives as the letter's code less 0x40: 'N' is 0x4E and gives 0x0E, 'Z'
  // is 0x5A and gives 0x1A. The word 0x010E has the same low byte as Control+N, so cutting it to a
  // byte would wrongly open a new game. Where no enabled entry takes the letter, a key event is
  // posted with kModControl added to the word.
  const tCase cases[] = {
      {message(kMsgMenuCommand, 101), kEvtMenu, 101},
      {message(kMsgMenuCommand, 999), 0, 0},                                                   // no entry carries it
      {message(kMsgChar, 'N' - 0x40), kEvtMenu, 101},                                          // Control+N
      {message(kMsgChar, 'Z' - 0x40), kEvtKey, ('Z' - 0x40) | kModControl},                    // Undo is grayed
      {message(kMsgChar, 0x0100 + 'N' - 0x40), kEvtKey, (0x0100 + 'N' - 0x40) | kModControl},  // a letter
      {message(kMsgChar, 'n'), kEvtKey, 'n' | kModControl},
  };
  for (const tCase& c : cases) {
    gMainWndProc(c.fMessage);
    const std::vector<tEvtRecord> events = gDrainEvents();
    if (c.fType == 0) {
      EXPECT_TRUE(events.empty()) << c.fMessage.fWord;
      continue;
    }
    ASSERT_EQ(1u, events.size()) << c.fMessage.fWord;
    EXPECT_EQ(c.fType, events[0].fType) << c.fMessage.fWord;
    // The two kinds of event keep their first word in different fields, so the record's type
    // decides which view reads it.
    const intptr_t word =
        tKeyEvent::mIs(events[0]) ? tKeyEvent::mFrom(events[0]).fKey : tMenuEvent::mFrom(events[0]).fCommand;
    EXPECT_EQ(c.fWord, word) << c.fMessage.fWord;
  }
  // The bar's own choice, as the player makes it.
  EXPECT_TRUE(gHeadlessMenus().mChooseFromBar(111));
  EXPECT_FALSE(gHeadlessMenus().mChooseFromBar(102));  // grayed
  tWindowMessage chosen;
  ASSERT_TRUE(gHeadlessWindow().mPeekMessage(chosen));
  gMainWndProc(chosen);
  const std::vector<tEvtRecord> events = gDrainEvents();
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(111, tMenuEvent::mFrom(events[0]).fCommand);
}

TEST_F(tMenuTest, AnOpenMenuKeepsFramesRunningOnTheMenuTimer) {
  static int sFrames;
  // The counter is static so that the callback can reach it without a capture; it is set back here
  // because a static keeps its value if the test runs again in the same process.
  sFrames = 0;
  gSetIdleCallback([] { ++sFrames; });
  mBuildBar();
  // The open menu needs the window procedure to run frames, because the message loop is not
  // running while a menu waits.
  gSetMenuWindowProcedure(&gMainWndProc);
  // Opening the bar's menu: the menu waits for input, which runs a frame and starts the timer.
  EXPECT_TRUE(gHeadlessMenus().mChooseFromBar(101));
  EXPECT_EQ(1, sFrames);
  tWindowMessage message;
  ASSERT_TRUE(gHeadlessWindow().mPeekMessage(message));
  EXPECT_EQ(kMsgMenuCommand, message.fMessage);
  // The clock is a fake one, so each step of one timer period brings exactly the next timer
  // message. Handling it runs one frame: one from the opening and four from the ticks make five.
  for (int32_t tick = 0; tick < 4; ++tick) {
    fClock.mAdvanceMilliseconds(kMenuTimerMilliseconds);
    ASSERT_TRUE(gHeadlessWindow().mPeekMessage(message));
    ASSERT_EQ(kMsgTimer, message.fMessage);
    EXPECT_EQ(kMenuTimerId, message.fWord);
    gMainWndProc(message);
  }
  EXPECT_EQ(5, sFrames);
  // Once the menu closed, the loop's next idle pass stops the timer (that frame then quits).
  gSetIdleCallback([] { gHeadlessWindow().mPostMessage(tWindowMessage{kMsgQuit}); });
  gMessageLoop();
  // Three periods would be ample for a timer still running to show itself in the messages read
  // next.
  fClock.mAdvanceMilliseconds(kMenuTimerMilliseconds * 3);
  while (gHeadlessWindow().mPeekMessage(message)) EXPECT_NE(kMenuTimerId, message.fWord);
}

TEST_F(tMenuTest, TheCursorPartShowsHidesShapesWarpsAndCaptures) {
  tgCursorPart& cursor = *gGetCursorPart();
  tHeadlessWindow& window = gHeadlessWindow();
  // The pointer is hidden first so that the next call can be seen to show it as well as to change
  // its shape.
  cursor.mHideCursor();
  EXPECT_FALSE(window.fPointerShown);
  cursor.mSetCursorB();
  EXPECT_TRUE(window.fPointerShown);
  EXPECT_EQ(kPointerWait, window.fPointerShape);
  cursor.mSetCursor();
  EXPECT_EQ(kPointerArrow, window.fPointerShape);
  // A position left of the window is passed on as it is and reads back unchanged, not clamped to
  // 0.
  cursor.mSetPositionB({-5, 300});
  EXPECT_EQ(-5, window.fPointerX);
  EXPECT_EQ(300, window.fPointerY);
  tCursorPoint point;
  cursor.mGetPositionB(point);
  EXPECT_EQ(-5, point.fX);
  EXPECT_EQ(300, point.fY);
  cursor.mCapture(0);
  cursor.mCapture(0);  // held already: nothing
  EXPECT_TRUE(cursor.mHasCapture());
  // Capture is held or not held, without a count: a single release ends it after two captures.
  cursor.mReleaseCapture();
  cursor.mRelease();  // not held: nothing
  EXPECT_FALSE(window.fCaptured);
  // The window is destroyed last, as the checks before it need one.
  window.mDestroyWindow();
  cursor.mCaptureWindow();  // without a window: nothing
  EXPECT_FALSE(window.fCaptured);
}

}  // namespace
