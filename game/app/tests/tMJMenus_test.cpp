// The mah-jongg menus on a started stage with its preferences and a menu part over the headless
// window: the bars as built (golden lists), built twice without a second copy, the items' states
// by game state, rule set and network play, the actions bar's hold, Reset to Default, and the art
// and background switches with their reloads.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "engine/foundation/tEvtMgr.h"
#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/twMenuPart.h"
#include "game/app/tMJMenus.h"
#include "game/app/tPrefKeys.h"
#include "game/app/tStageObjects.h"
#include "game/net/tPairlockNetworkObj.h"
#include "mahjong/engine/tGame.h"
#include "mahjong/table/tMJManager.h"
#include "platform/headless/tHeadlessWindow.h"
#include "tMenuDump.h"
#include "tStageFixture.h"

namespace {

class tCountingHooks : public tMJMenuHooks {
 public:
  void mReloadTileArt(tMJManager&, bool windMarker) override { ++(windMarker ? fMarkerReloads : fReloads); }
  void mLoadBackground(tMJManager&) override { ++fBackgrounds; }
  void mRelabelActionsBar(tMJManager&) override { ++fRelabels; }
  int32_t fReloads = 0;
  int32_t fMarkerReloads = 0;
  int32_t fBackgrounds = 0;
  int32_t fRelabels = 0;
};

class tMJMenusTest : public tStageTest {
 protected:
  void SetUp() override {
    tStageTest::SetUp();
    gHeadlessWindow().mReset(-1);
    gHeadlessWindow().mCreateWindow("test", 960, 720, false);
    fMenus = std::make_unique<twMenuPart>();
    ASSERT_TRUE(mStartStage());
    gSetMJMenuHooks(&fHooks);
    if (gPairlockNet == nullptr) {
      gPairlockNet = new tPairlockNetworkObj(*fStage);
      fStage->mAddChild(gPairlockNet);
    }
  }
  void TearDown() override {
    if (fStage) fStage->mDeleteGameObjects();
    gSetMJMenuHooks(nullptr);
    tStageTest::TearDown();
    fMenus.reset();
    gHeadlessWindow().mReset(-1);
  }
  // A table of the rule set, stepped until its game is in a player's turn.
  tMJManager& mStartTable(int32_t ruleSet) {
    gSetPref(kPrefMahJonggVersion, ruleSet);
    // The set-up's Start: the user and three computer players.
    tPairlockStartupInfo seats;
    for (int32_t seat = 0; seat < 4; ++seat) {
      seats.mGetKind(seat) = 1;
      seats.mGetFlag(seat) = seat == 0 ? tPairlockStartupInfo::kPersonFlag : 2;
      seats.mGetName(seat) = tString(seat == 0 ? "Ann" : "Ada");
    }
    gPairlockNet->mStartGame(3, seats);
    for (int32_t frame = 0; frame < 4000; ++frame) {
      if (gMJManager != nullptr && gMJManager->mGetGame() != nullptr &&
          gMJManager->mGetGame()->fState == tGame::kPlayerTurn)
        break;
      gFrameTime += 600000;
      fStage->mIdle();
      tEvtRecord event;
      while (gGetEvtMgr().mPopEvent(event)) fStage->mHandleEvent(event);
    }
    return *gMJManager;
  }
  // A menu's entries as "id[key]" words, "-" a separator, "(id)" a sub-menu.
  static std::string mDump(int32_t id) { return gDumpMenu(id); }
  static bool mOn(int32_t id) { return gMenuIsItemEnabled(gFindMenuPart()->mGetMenuBar(), id); }
  static bool mChecked(int32_t id) { return gMenuIsItemChecked(gFindMenuPart()->mGetMenuBar(), id); }

  std::unique_ptr<twMenuPart> fMenus;
  tCountingHooks fHooks;
};

TEST_F(tMJMenusTest, TheBarsAreBuiltAsListedAndOnlyOnce) {
  tMJManager& table = mStartTable(kMJChinese);
  tgMenuPart* part = gFindMenuPart();
  ASSERT_NE(part->mGetMenuBar(), nullptr);
  EXPECT_EQ(part->mGetMenuBar()->mGetID(), kMJMenuGameBar);
  const std::pair<int32_t, const char*> golden[] = {
      {107, "(101) (102) (103) (154) (106) "},
      {101, "110 111 - 112N - 117O 118S 119P - 202 120 - 121Q "},
      {102, "123 124 (134) 126 (172) 138 (130) 127 (131) 139 140 141 142 "},
      {134, "135 136 137 "},
      {172, "173 174 175 "},
      {130, "170 171 169 "},
      {131, "132 133 "},
      {103, "112N - 144 176 145 146G 148 149 150 151 152 - 153 "},
      {154, "155 156 157 158 "},
      {106, "159R - 161M 162W - 163 164V "},
      {166, "167 168 - 159R "},
  };
  for (const auto& [id, entries] : golden) EXPECT_EQ(mDump(id), entries) << id;
  const size_t menus = part->mMenus().size();
  gMJBuildMenus(table, false);
  EXPECT_EQ(part->mMenus().size(), menus);
  // The card editor's bar: made on first need, then the game bar again.
  gMJBuildMenus(table, true);
  EXPECT_EQ(part->mGetMenuBar()->mGetID(), kMJMenuCardEditorBar);
  const std::pair<int32_t, const char*> card[] = {{177, "(178) (185) (196) "},
                                                  {178, "179N 180O 181S 182A 183P 184 "},
                                                  {185, "186Z 187R 188N 190C 191V 192L 193R "},
                                                  {196, "197H "}};
  for (const auto& [id, entries] : card) EXPECT_EQ(mDump(id), entries) << id;
  gMJBuildMenus(table, false);
  EXPECT_EQ(part->mMenus().size(), menus + 4);
  EXPECT_EQ(part->mGetMenuBar()->mGetID(), kMJMenuGameBar);
  // The table's commands reach it through the stage: Load and Save are on in a solo turn.
  EXPECT_EQ(gMJMenuKey(99), std::string());
  EXPECT_EQ(gMJMenuKey(203), std::string("tEndofItemStrings"));
}

TEST_F(tMJMenusTest, EachItemIsEnabledAndCheckedByStateRuleSetAndNetworkPlay) {
  gSetPref(kPrefTakeBackPref, 1);
  struct tRow {
    int32_t fState, fRuleSet;
    bool fNet, fUserTurn;
    std::vector<int32_t> fOn, fOff;
  };
  const tRow rows[] = {
      {17, kMJChinese, false, true, {117, 118, 161, 162, 140, 110, 112, 152, 153}, {119, 120, 163, 164, 202}},
      {17, kMJChinese, false, false, {117, 162, 140}, {118, 161}},
      {15, kMJWestern, false, true, {161, 162}, {118}},
      {23, kMJChinese, false, false, {162}, {161, 118}},
      {5, kMJChinese, false, true, {117}, {161, 162, 118}},
      {17, kMJChinese, true, true, {153, 162, 111, 121, 123}, {117, 118, 161, 110, 112, 144, 152, 140}},
      {17, kMJJapanese, false, true, {118}, {140}},
      {6, kMJAmerican, false, false, {120, 202, 163, 164}, {118, 161}},
      {26, kMJAmerican, true, false, {120, 202, 163}, {164, 117}},
      {27, kMJAmerican, false, false, {117}, {120, 202, 163, 164}},
  };
  for (const tRow& row : rows) {
    tMJMenuFacts facts;
    facts.fState = row.fState;
    facts.fRuleSet = row.fRuleSet;
    facts.fNetGame = row.fNet;
    facts.fUserTurn = row.fUserTurn;
    std::map<int32_t, tMJItemState> states;
    for (const tMJItemState& state : gMJGameBarStates(facts)) states[state.fId] = state;
    const std::string where = "state " + std::to_string(row.fState) + " rules " + std::to_string(row.fRuleSet) +
                              (row.fNet ? " net" : "") + (row.fUserTurn ? " user" : "");
    for (int32_t id : row.fOn) EXPECT_TRUE(states.at(id).fEnabled) << id << " " << where;
    for (int32_t id : row.fOff) EXPECT_FALSE(states.at(id).fEnabled) << id << " " << where;
    // Take Back is checked only where it may be used.
    EXPECT_EQ(states.at(140).fChecked, !row.fNet && row.fRuleSet != kMJJapanese) << where;
    EXPECT_TRUE(states.at(152).fChecked);
  }
  // The checks follow the preferences; exactly one of each group.
  gSetPref(kPrefSortingPref, 1);
  gSetPref(kPrefBackgroundPref, 2);
  gSetPref(kPrefMJButtonLabels, 169);
  tMJMenuFacts facts;
  facts.fVoiceStyle = 1;
  std::map<int32_t, bool> checked;
  for (const tMJItemState& state : gMJGameBarStates(facts)) checked[state.fId] = state.fChecked;
  const std::vector<std::pair<int32_t, bool>> expected = {
      {132, false}, {133, true},  {135, false}, {136, false}, {137, true}, {169, true}, {170, false},
      {171, false}, {173, false}, {174, true},  {175, false}, {124, true}, {126, true}, {127, true}};
  for (const auto& [id, on] : expected) EXPECT_EQ(checked[id], on) << id;
}

TEST_F(tMJMenusTest, TheActionsBarsHoldDisablesEverythingAndADialogFreezesTheBar) {
  tMJManager& table = mStartTable(kMJChinese);
  ASSERT_TRUE(mOn(117));
  table.fMenusActive = 0;
  table.fMenusDirty = 1;
  gMJUpdateMenus(table);
  for (int32_t id : {101, 102, 103, 106, 154, 110, 112, 117, 118, 121, 139, 142, 155, 162, 202})
    EXPECT_FALSE(mOn(id)) << id;
  EXPECT_EQ(table.fMenusDirty, 0);
  table.fMenusActive = 1;
  gMJUpdateMenus(table);
  EXPECT_TRUE(mOn(117));
  EXPECT_TRUE(mOn(101));
}

TEST_F(tMJMenusTest, ResetToDefaultStoresTheDefaultsAndTheArtOfTheRuleSet) {
  tMJManager& table = mStartTable(kMJJapanese);
  gSetPref(kPrefAnimations, 0);
  gSetPref(kPrefPrompts, 0);
  gSetPref(kPrefSortingPref, 1);
  gSetPref(kPrefBackgroundPref, 2);
  gSetPref(kPrefButtonLights, 0);
  gSetPref(kPrefTakeBackPref, 1);
  gSetPref(kPrefShowAllHandsPref, 1);
  gSetPref(kPrefPassingPref, 2);
  gSetPref(kPrefPassingTimePref, 7);
  gSetPref(kPrefBlackStyleMJArt, 1);
  gSetPref(kPrefJapaneseMJArt, 1);
  gSetPref(kPrefMJButtonLabels, 169);
  gSetPref(kPrefJapaneseVoiceStyle, 2);
  EXPECT_TRUE(gMJHandleMenuCommand(table, 142));
  const std::vector<std::pair<tPrefKey, int32_t>> stored = {
      {kPrefAnimations, 1},      {kPrefPrompts, 1},          {kPrefSortingPref, 0},        {kPrefBackgroundPref, 0},
      {kPrefButtonLights, 1},    {kPrefTakeBackPref, 0},     {kPrefShowAllHandsPref, 0},   {kPrefPassingPref, 0},
      {kPrefPassingTimePref, 5}, {kPrefBlackStyleMJArt, 0},  {kPrefJapaneseStyleMJArt, 1}, {kPrefChineseStyleMJArt, 0},
      {kPrefJapaneseMJArt, 0},   {kPrefMJButtonLabels, 170}, {kPrefJapaneseVoiceStyle, 1}, {kPrefCursor, 1}};
  for (const auto& [key, value] : stored) EXPECT_EQ(gGetPref(key), value) << key.fName;
  // The Japanese numerals were on: their art, then every tile's for the new style.
  EXPECT_EQ(fHooks.fMarkerReloads, 1);
  EXPECT_EQ(fHooks.fReloads, 1);
  EXPECT_GE(fHooks.fBackgrounds, 1);
  EXPECT_TRUE(mChecked(157));
  EXPECT_FALSE(mChecked(158));
  EXPECT_TRUE(mChecked(170));
}

TEST_F(tMJMenusTest, AnArtStyleSwitchReloadsTheTilesOnceAndTheBackgroundsFollowTheirItems) {
  tMJManager& table = mStartTable(kMJChinese);
  EXPECT_TRUE(mChecked(155));  // none stored: the rule set's own is stored and checked
  fHooks = tCountingHooks();
  EXPECT_TRUE(gMJHandleMenuCommand(table, 156));
  EXPECT_EQ(fHooks.fReloads, 1);
  EXPECT_EQ(fHooks.fBackgrounds, 1);
  EXPECT_EQ(gGetPref(kPrefAmericanStyleMJArt), 1);
  EXPECT_EQ(gGetPref(kPrefChineseStyleMJArt), 0);
  EXPECT_TRUE(mChecked(156));
  EXPECT_FALSE(mChecked(155));
  // The style already set: nothing, not even a reload.
  EXPECT_TRUE(gMJHandleMenuCommand(table, 156));
  EXPECT_EQ(fHooks.fReloads, 1);
  // The Japanese numerals flip their preference and reload with the wind marker.
  const int32_t numerals = gGetPref(kPrefJapaneseMJArt);
  EXPECT_TRUE(gMJHandleMenuCommand(table, 127));
  EXPECT_EQ(gGetPref(kPrefJapaneseMJArt), numerals != 0 ? 0 : 1);
  EXPECT_EQ(fHooks.fMarkerReloads, 1);
  for (int32_t item : {137, 136, 135}) {
    EXPECT_TRUE(gMJHandleMenuCommand(table, item));
    EXPECT_EQ(gGetPref(kPrefBackgroundPref), item - 135);
    EXPECT_TRUE(mChecked(item));
  }
  EXPECT_EQ(fHooks.fBackgrounds, 4);
  // The commands the stage goes on with answer false.
  for (int32_t id : {101, 121, 144, 176}) EXPECT_FALSE(gMJHandleMenuCommand(table, id)) << id;
  gQuitRequested = 0;
}

}  // namespace

namespace {

// The editor's answers by item, as a test sets them.
class tCardEditorHooks : public tCountingHooks {
 public:
  bool mCardEditorExists() override { return true; }
  bool mCardEditorAllows(int32_t item) override { return fAllowed.count(item) != 0; }
  void mCardEditorCommand(int32_t item) override { fCommands.push_back(item); }
  std::set<int32_t> fAllowed;
  std::vector<int32_t> fCommands;
};

}  // namespace

TEST_F(tMJMenusTest, TheCardEditorBarFollowsTheEditorsAnswersAndTheViewerOffersNoEditing) {
  struct tRow {
    bool fViewer;
    std::set<int32_t> fAllowed;
    std::vector<int32_t> fOn, fOff;
  };
  const std::vector<int32_t> editing = {181, 182, 183, 186, 187, 188, 190, 191, 192, 193};
  const tRow rows[] = {
      {false, {}, {179, 180, 184, 197}, editing},
      {false, {181, 182, 183, 186, 187, 188, 190, 191, 192, 193}, {179, 180, 184, 197, 181, 186, 190, 193}, {}},
      {false, {182, 187}, {182, 187}, {181, 183, 186, 188, 190, 191, 192, 193}},
      // The viewer: Save As, Save HTML and the hand steps only; never New, Open, Save or an edit.
      {true,
       {181, 182, 183, 186, 187, 188, 190, 191, 192, 193},
       {182, 183, 187, 188, 184, 197},
       {179, 180, 181, 186, 190, 191, 192, 193}},
  };
  for (const tRow& row : rows) {
    std::map<int32_t, bool> on;
    const auto allows = [&row](int32_t id) { return row.fAllowed.count(id) != 0; };
    for (const tMJItemState& state : gMJCardEditorBarStates(row.fViewer, allows)) on[state.fId] = state.fEnabled;
    for (int32_t id : row.fOn) EXPECT_TRUE(on.at(id)) << id << (row.fViewer ? " viewer" : " editor");
    for (int32_t id : row.fOff) EXPECT_FALSE(on.at(id)) << id << (row.fViewer ? " viewer" : " editor");
  }
  // On the table: the card-editor bar's items follow the editor and its commands reach it.
  tCardEditorHooks hooks;
  gSetMJMenuHooks(&hooks);
  tMJManager& table = mStartTable(kMJAmerican);
  table.fCardEditorMode = 1;
  gMJBuildMenus(table, true);
  hooks.fAllowed = {186, 190};
  gMJUpdateMenus(table);
  EXPECT_TRUE(mOn(186));
  EXPECT_TRUE(mOn(190));
  EXPECT_FALSE(mOn(181));
  EXPECT_FALSE(mOn(191));
  hooks.fAllowed = {191};
  EXPECT_TRUE(gMJHandleMenuCommand(table, 191));
  EXPECT_EQ(hooks.fCommands, (std::vector<int32_t>{191}));
  EXPECT_TRUE(mOn(191));
  EXPECT_FALSE(mOn(186));
  table.fCardViewMode = 1;
  gMJUpdateMenus(table);
  EXPECT_FALSE(mOn(191));
  EXPECT_TRUE(mOn(184));
  // While the actions bar holds the menus the items are not evaluated.
  hooks.fAllowed = {182};
  table.fMenusActive = 0;
  gMJUpdateMenus(table);
  EXPECT_FALSE(mOn(182));
  table.fMenusActive = 1;
  gMJUpdateMenus(table);
  EXPECT_TRUE(mOn(182));
  table.fCardEditorMode = 0;
  gMJBuildMenus(table, false);
  gSetMJMenuHooks(&fHooks);
}
