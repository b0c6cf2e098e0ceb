// The lobby rooms' menu bars on a started stage with a menu part over the headless window: the
// bars as built (golden lists), built again without a second copy and beside the title's bar,
// the item groups switched only when they flip; the game room's Players items by selection,
// host, kind and seats (a table of cases); and the mah-jongg rule options of the lobby's options
// message, packed and unpacked for every rule set.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine/ui/tMenuFunctions.h"
#include "engine/ui/twMenuPart.h"
#include "game/app/tLobbyMJOptions.h"
#include "game/app/tLobbyMenus.h"
#include "game/app/tTitleMenu.h"
#include "platform/headless/tHeadlessWindow.h"
#include "tMenuDump.h"
#include "tStageFixture.h"

namespace {

class tLobbyMenusTest : public tStageTest {
 protected:
  void SetUp() override {
    tStageTest::SetUp();
    gHeadlessWindow().mReset(-1);
    gHeadlessWindow().mCreateWindow("test", 960, 720, false);
    fMenus = std::make_unique<twMenuPart>();
    ASSERT_TRUE(mStartStage());
  }
  void TearDown() override {
    tStageTest::TearDown();
    fMenus.reset();
    gHeadlessWindow().mReset(-1);
  }
  // A menu's entries as "id[key]" words, "-" a separator, "(id)" a sub-menu.
  static std::string mDump(int32_t id) { return gDumpMenu(id); }
  static bool mOn(int32_t id) { return gMenuIsItemEnabled(gFindMenuPart()->mGetMenuBar(), id); }

  std::unique_ptr<twMenuPart> fMenus;
};

TEST_F(tLobbyMenusTest, BothBarsAreBuiltAsListedOnceAndLiveBesideTheTitlesBar) {
  tgMenuPart* part = gFindMenuPart();
  ASSERT_NE(part, nullptr);
  gBuildTitleMenuBar();
  const size_t before = part->mMenus().size();
  gBuildLobbyMenuBar(true);
  ASSERT_NE(part->mGetMenuBar(), nullptr);
  EXPECT_EQ(part->mGetMenuBar()->mGetID(), kLobbyRoomBar);
  const std::pair<int32_t, const char*> room[] = {
      {204, "(206) (207) (209) (211) "},     {206, "212 213 "},     {207, "214 "},
      {209, "222 223 224 - 225 226 (227) "}, {227, "201 202 203 "}, {211, "228 "},
  };
  for (const auto& [id, entries] : room) EXPECT_EQ(mDump(id), entries) << id;
  EXPECT_EQ(part->mMenus().size(), before + 6);
  gBuildLobbyMenuBar(false);
  EXPECT_EQ(part->mGetMenuBar()->mGetID(), kLobbyMatchBar);
  EXPECT_EQ(mDump(205), "(206) (207) (210) (211) ");
  EXPECT_EQ(mDump(210), "222 223 ");
  EXPECT_EQ(part->mMenus().size(), before + 8) << "the match room shares File, Preferences and Help";
  // A room opened a second time reuses its menus.
  gBuildLobbyMenuBar(true);
  gBuildLobbyMenuBar(false);
  EXPECT_EQ(part->mMenus().size(), before + 8);
  gShowTitleMenuBarAgain();
  EXPECT_EQ(part->mGetMenuBar()->mGetID(), kTitleMenuBar);
  EXPECT_TRUE(mOn(kTitleQuitGame)) << "the title's bar as the title shows it";
  EXPECT_EQ(gLobbyMenuTag(199), std::string());
  EXPECT_EQ(gLobbyMenuTag(227), std::string("tMenu_AIDifficulty"));
  EXPECT_EQ(gLobbyMenuTag(230), std::string("tEndofItemStrings"));
}

TEST_F(tLobbyMenusTest, AGroupSwitchesItsItemsOnlyWhenItFlipsAndAllLeavesPreferencesAndHelp) {
  gBuildLobbyMenuBar(true);
  tLobbyMenuGroups groups(true);
  groups.mEnableAll();
  for (int32_t id : {212, 213, 214, 222, 223, 224, 225, 226, 227, 201, 228}) EXPECT_TRUE(mOn(id)) << id;
  EXPECT_FALSE(groups.mSet(tLobbyMenuGroups::kKick, true)) << "no flip, no change";
  EXPECT_TRUE(groups.mSet(tLobbyMenuGroups::kKick, false));
  EXPECT_FALSE(mOn(224));
  EXPECT_TRUE(groups.mSet(tLobbyMenuGroups::kDifficulty, false));
  for (int32_t id : {227, 201, 202, 203}) EXPECT_FALSE(mOn(id)) << id;
  // An option dialog over the room: everything but Preferences and Help waits.
  EXPECT_TRUE(groups.mSet(tLobbyMenuGroups::kAll, false));
  for (int32_t id : {206, 212, 213, 209}) EXPECT_FALSE(mOn(id)) << id;
  for (int32_t id : {207, 214, 211, 228}) EXPECT_TRUE(mOn(id)) << id;
  EXPECT_TRUE(groups.mSet(tLobbyMenuGroups::kAll, true));
  EXPECT_TRUE(mOn(212));
  // The match room's groups: All and Info and Mute.
  gBuildLobbyMenuBar(false);
  tLobbyMenuGroups match(false);
  match.mEnableAll();
  EXPECT_TRUE(match.mSet(tLobbyMenuGroups::kInfoMute, false));
  EXPECT_FALSE(mOn(222));
  EXPECT_FALSE(mOn(223));
  EXPECT_TRUE(mOn(212));
}

TEST(tLobbyRoomGroups, PlayersItemsFollowSelectionHostKindAndSeats) {
  using S = tLobbyRoomFacts;
  struct tRow {
    S::eSelection fSelection;
    bool fHost;
    int32_t fKind, fRows, fPeople, fComputers;
    tLobbyRoomGroupStates fWant;  // info and mute, kick, remove, add, difficulty
    const char* fWhy;
  };
  const tRow rows[] = {
      {S::kNothing, true, 6, 2, 2, 0, {false, false, false, true, false}, "a race with room: Add for the host"},
      {S::kNothing, false, 6, 2, 2, 0, {false, false, false, false, false}, "a guest adds nobody"},
      {S::kNothing, true, 2, 4, 1, 3, {false, false, false, false, false}, "Add in a Chinese room: not a race"},
      {S::kNothing, true, 7, 5, 3, 2, {false, false, false, false, false}, "five rows: no room"},
      {S::kNothing, true, 7, 4, 2, 2, {false, false, false, true, false}, "four of five seats"},
      {S::kComputer, true, 6, 3, 1, 2, {false, false, true, true, true}, "the host's computer in a race"},
      {S::kComputer, true, 1, 4, 1, 3, {false, false, false, false, true}, "mah-jongg: its level, never its removal"},
      {S::kComputer, false, 6, 3, 1, 2, {false, false, false, false, false}, "a guest's view of a computer"},
      {S::kPerson, true, 6, 2, 2, 0, {true, true, false, true, false}, "the host kicks anybody, himself too"},
      {S::kPerson, false, 5, 2, 2, 0, {true, false, false, false, false}, "a guest: Info and Mute only"},
  };
  for (const tRow& row : rows) {
    S facts;
    facts.fSelection = row.fSelection;
    facts.fHost = row.fHost;
    facts.fKind = row.fKind;
    facts.fRows = row.fRows;
    facts.fPeople = row.fPeople;
    facts.fComputers = row.fComputers;
    EXPECT_EQ(gLobbyRoomGroupStates(facts), row.fWant) << row.fWhy;
  }
}

TEST(tLobbyMJOptions, EveryRuleSetTravelsInTheOptionsMessageAndKeepsWhatItDoesNotCarry) {
  tLobbyMJRules host;
  host.fAmerican.MJDealerWall = 2;
  host.fAmerican.MJHotWall = 1;
  host.fAmerican.MJMish = 1;
  host.fCardId = 1;
  host.fCardName = "/home/ann/cards/custom.crd";
  host.fChinese.MJCFlowers = 0;
  host.fChinese.MJJewelHands = 1;
  host.fChinese.MJLimit = 4;
  host.fChinese.MJPayment = 1;
  host.fChinese.MJMinimumScore = 3;
  host.fJapanese.MJKuitan = 0;
  host.fJapanese.MJYakitori = 1;
  host.fJapanese.MJEastRoundOnly = 1;
  host.fJapanese.MJPointSpread = 2;
  host.fJapanese.MJOpeningStake = 5;
  host.fWestern.MJKittyOn = 1;
  host.fWestern.MJDoubleDice = 1;
  host.fWestern.MJSpecialHandsUsage = 2;
  host.fWestern.MJWinRestrictions = 2;
  host.fWestern.MJGoulash = 0;  // not carried
  for (int32_t kind = 1; kind <= 4; ++kind) {
    tNetOptions sent;
    sent.fKind = uint8_t(kind);
    gPackLobbyMJRules(kind, host, sent);
    tNetOptions got;
    ASSERT_TRUE(gDecodeNetOptions(gEncodeNetOptions(sent), got)) << kind;
    tLobbyMJRules guest;
    ASSERT_TRUE(gUnpackLobbyMJRules(kind, got, guest)) << kind;
    if (kind == 1) {
      EXPECT_EQ(guest.fAmerican, host.fAmerican);
      EXPECT_EQ(guest.fCardId, 1);
      EXPECT_EQ(guest.fCardName, "custom.crd") << "only the card's own name travels";
    }
    if (kind == 2) {
      EXPECT_EQ(guest.fChinese, host.fChinese);
    }
    if (kind == 3) {
      EXPECT_EQ(guest.fJapanese, host.fJapanese);
    }
    if (kind == 4) {
      EXPECT_EQ(guest.fWestern.MJGoulash, 1) << "what the message does not carry stays the guest's";
      tMJWesternRules expected = host.fWestern;
      expected.MJGoulash = 1;
      EXPECT_EQ(guest.fWestern, expected);
    }
  }
  // A peer's card that is no bare card file gives the default card.
  for (const char* bad : {"../../etc/passwd", "notes.txt", ".crd", "a:b.crd"}) {
    tNetOptions options;
    options.fKind = 1;
    std::memcpy(options.fRuleBytes + 1, bad, std::strlen(bad));
    tLobbyMJRules guest;
    guest.fCardName = "mine.crd";
    ASSERT_TRUE(gUnpackLobbyMJRules(1, options, guest));
    EXPECT_EQ(guest.fCardName, tLobbyMJRules::kDefaultCard) << bad;
  }
  // Bits beyond an option's table are held to it; a tile game's kind unpacks nothing.
  tNetOptions wild;
  wild.fKind = 3;
  std::memset(wild.fRuleBytes, 0xFF, sizeof wild.fRuleBytes);
  tLobbyMJRules guest;
  ASSERT_TRUE(gUnpackLobbyMJRules(3, wild, guest));
  EXPECT_EQ(guest.fJapanese.MJOpeningStake, 5u) << "7 held to the stakes' last";
  EXPECT_EQ(guest.fJapanese.MJPointSpread, 3u);
  EXPECT_FALSE(gUnpackLobbyMJRules(6, wild, guest));
}

}  // namespace
