// The saved player names through a real preference file in a temporary folder: the round trip,
// the dense renumbering with duplicates collapsed (also names that differ only by what a
// preference cannot hold), the two-player numbering, the clamped selections, and the layout lists.
#include "game/modes/tPlayerNameStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tgPrefs.h"
#include "game/modes/tRaceSeats.h"
#include "game/net/tPairlockStartupInfo.h"
#include "testsupport/tPrefsFixture.h"
#include "tModesTestSupport.h"

namespace {

// Turns a name list into UTF-8 strings, so that a whole list is compared in one EXPECT_EQ, with
// its order and length, and a failure prints readable names.
std::vector<std::string> gTexts(const tNameList& list) {
  std::vector<std::string> out;
  for (const tString& name : list) out.push_back(name.mToUTF8());
  return out;
}

tNameList gNames(const std::vector<std::string>& texts) {
  tNameList out;
  for (const std::string& text : texts) out.push_back(tString::mFromUTF8(text));
  return out;
}

class tNameStoreTest : public tPrefsPartTest {
 protected:
  // The base goes first, and mStart comes before mOpen, because mOpen asks mPart() for the
  // preference file.
  void SetUp() override {
    tPrefsPartTest::SetUp();
    mStart();
    mOpen();
  }
  // The stage and the preference file it holds go before the base tears down the fixture they were
  // opened from.
  void TearDown() override {
    fStage.reset();
    tPrefsPartTest::TearDown();
  }
  tPath mPrefsPath() { return mHomePath("Corvane2 Preferences"); }
  // Without the reset, the assignment would destroy the old stage only after the new one was
  // built, and the old destructor would clear the play stage the new one had just set. Once fFile
  // is open, the stage's preference calls go to the file and not to its maps.
  void mOpen() {
    fStage.reset();  // the old stage takes the installed one down with it
    fStage = std::make_unique<modes_test::tModesStage>();
    fStage->fFile = mPart().mOpenPrefs(mPrefsPath());
  }
  // Writes the file, closes it and opens it again, as a later start of the game would.
  void mReopen() {
    mPart().mSaveAndClosePrefs(fStage->fFile);
    mOpen();
  }

  std::unique_ptr<modes_test::tModesStage> fStage;
};

// A new file gives a list of the default name alone, and choosing it stores no name: the count is
// 0 and so is the selection. The fallback of -1 tells a stored 0 from a missing key.
TEST_F(tNameStoreTest, NamesRoundTripThroughThePreferenceFile) {
  tNameList list;
  gFillPlayerNameList(list);
  EXPECT_EQ(gTexts(list), (std::vector<std::string>{"tSoloMultiplayerDefaultName"}));
  gStorePlayerName(list, 0);
  mReopen();
  EXPECT_EQ(fStage->mGetPref("NumPlayerNames", -1), 0);
  EXPECT_EQ(fStage->mGetPref("CurrentPlayerName", -1), 0);

  // Duplicates collapse onto their first place, also when they differ only by a stripped "=";
  // the default and empty entries are never stored and record index 0 when chosen.
  list = gNames({"Ann", "Bo", "", "B=o", "tSoloMultiplayerDefaultName", "Cy", "Ann"});
  // Only Ann, Bo and Cy get numbers: 0, 1 and 2. So place 3, "B=o", records Bo's 1, place 5, Cy,
  // records 2, and the second Ann at place 6 records 0. The places 99 and -1 lie outside the list
  // and record 0.
  const struct {
    int32_t fChosen;
    int32_t fRecorded;
  } choices[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 2}, {6, 0}, {99, 0}, {-1, 0}};
  for (const auto& choice : choices) {
    gStorePlayerName(list, choice.fChosen);
    EXPECT_EQ(fStage->mGetPref("CurrentPlayerName", -1), choice.fRecorded) << "chosen " << choice.fChosen;
  }
  mReopen();
  EXPECT_EQ(fStage->mGetPref("NumPlayerNames", -1), 3);
  gFillPlayerNameList(list);
  EXPECT_EQ(gTexts(list), (std::vector<std::string>{"Ann", "Bo", "Cy", "tSoloMultiplayerDefaultName"}));
  // Keys are numbered from 000, so three names end at PlayerName002; a PlayerName003 would mean
  // that a duplicate or the default had been written too.
  EXPECT_EQ(mReadBack("home/Corvane2 Preferences").find("PlayerName003"), std::string::npos);
  EXPECT_NE(mReadBack("home/Corvane2 Preferences").find("PlayerName002"), std::string::npos);
}

// The first list numbers Ann 0 and Bo 1, and the second adds only Cy as 2. Choosing place 1
// records Bo's 1 for the first player, but Ann's 0 for the second.
TEST_F(tNameStoreTest, TwoListsShareOneNumbering) {
  gStoreTwoPlayerNames(gNames({"Ann", "Bo", "tSoloMultiplayerDefaultName"}), 1,
                       gNames({"Cy", "Ann", "tSoloMultiplayerDefaultName2", "tSoloMultiplayerDefaultName"}), 1);
  mReopen();
  EXPECT_EQ(fStage->mGetPref("NumPlayerNames", -1), 3);
  EXPECT_EQ(fStage->mGetPref("CurrentPlayerName", -1), 1);
  EXPECT_EQ(fStage->mGetPref("CurrentPlayer2Name", -1), 0) << "list 2's Ann is list 1's";
  tNameList one, two;
  gFillPlayerNameList2(one, two);
  EXPECT_EQ(gTexts(one), (std::vector<std::string>{"Ann", "Bo", "Cy", "tSoloMultiplayerDefaultName"}));
  EXPECT_EQ(gTexts(two), (std::vector<std::string>{"Ann", "Bo", "Cy", "tSoloMultiplayerDefaultName2"}));
  // Both lists now hold the shared names in stored order, each with its own default last, so place
  // 2 of the second list is Cy, number 2.
  gStoreTwoPlayerNames(one, 3, two, 2);
  EXPECT_EQ(fStage->mGetPref("CurrentPlayer2Name", -1), 2);
}

TEST_F(tNameStoreTest, DamagedCountsAndSelectionsStayInsideTheirLists) {
  // The count is about a billion while no name is stored. The list must stop at
  // kMaxSavedPlayerNames entries plus the default, whatever the file claims.
  fStage->mSetPref("NumPlayerNames", 1 << 30);
  tNameList list;
  gFillPlayerNameList(list);
  EXPECT_EQ(list.size(), size_t(kMaxSavedPlayerNames) + 1);
  EXPECT_EQ(list.back().mToUTF8(), "tSoloMultiplayerDefaultName");
  // A negative count reads as no names. The list still held the long result from before, so a size
  // of 1 also shows that filling replaces the old contents.
  fStage->mSetPref("NumPlayerNames", -4);
  gFillPlayerNameList(list);
  EXPECT_EQ(list.size(), 1u);
  // With four entries the valid selections are 0 to 3; one outside goes to 0 on either side, not
  // to the nearest end.
  EXPECT_EQ(gClampSelection(3, 4), 3);
  EXPECT_EQ(gClampSelection(4, 4), 0);
  EXPECT_EQ(gClampSelection(-1, 4), 0);

  // Race levels from the file play as 1 to 3; the opponents keep their default names.
  fStage->mSetPref("CorvaneAI1", 9);
  // Seat 0 is the person, so the number in a key is also the seat. Level 9 becomes 3 and 0 becomes
  // 1; seat 4, whose keys were not written, takes part at level 1. "CorvaneAI3In" set to 0 leaves
  // seat 3 out, with kind 0.
  fStage->mSetPref("CorvaneAI2", 0);
  fStage->mSetPref("CorvaneAI3In", 0);
  tPairlockStartupInfo seats;
  gReadRaceSeats(seats, eRace::kCorvane, tString("Ann"));
  EXPECT_EQ(seats.mGetFlag(0), tPairlockStartupInfo::kPersonFlag);
  EXPECT_EQ(seats.mGetName(0).mToUTF8(), "Ann");
  EXPECT_EQ(seats.mGetFlag(1), 3u);
  EXPECT_EQ(seats.mGetFlag(2), 1u);
  EXPECT_EQ(seats.mGetFlag(4), 1u);
  EXPECT_EQ(seats.mGetKind(3), 0);
  EXPECT_EQ(seats.mGetKind(4), 1);
  EXPECT_EQ(seats.mGetName(2).mToUTF8(), "tSoloMultiplayerAI2DefaultName");
  // The same seats are filled again: seat 1 falls from 3 to 1, since the 9 in "CorvaneAI1" does
  // not count for this race.
  fStage->mSetPref("DuvizAI4", -7);
  gReadRaceSeats(seats, eRace::kDuvizevozir, tString("Bo"));
  EXPECT_EQ(seats.mGetFlag(4), 1u);
  EXPECT_EQ(seats.mGetFlag(1), 1u) << "Duvizevozir reads its own keys";
}

TEST(LayoutListTest, TheRaceListsHoldTheirCatalogueLayoutsAndTheCustomEntry) {
  // The stage must exist before the lists are filled: it installs the tag source that makes each
  // layout name read as its tag.
  modes_test::tModesStage stage;
  tNameList list;
  gFillLayoutListCorvane(list);
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list.front().mToUTF8(), "tMenuLayoutCyclops");
  EXPECT_EQ(list[2].mToUTF8(), "tMenuLayoutDoubleCross");
  EXPECT_EQ(list[18].mToUTF8(), "tMenuLayoutZigZag");
  EXPECT_EQ(list.back().mToUTF8(), "tCustom");
  gFillLayoutListDuvizevozir(list);
  ASSERT_EQ(list.size(), 62u);
  EXPECT_EQ(list.front().mToUTF8(), "tMenuLayout4By4");
  EXPECT_EQ(list[60].mToUTF8(), "tMenuLayoutYinYang");
  EXPECT_EQ(list.back().mToUTF8(), "tCustom");

  // Inside a range the entry is the id less the first id: 103 - 101 = 2 and 191 - 131 = 60. Id 76
  // gives the custom entry, last in both lists (19 and 61). The other ids outside, 120 and 100,
  // give a fixed entry of their list, 2 and 11.
  const struct {
    int32_t fId;
    const tLayoutRange& fRange;
    int32_t fEntry;
  } cases[] = {
      {103, kCorvaneLayouts, 2},      {119, kCorvaneLayouts, 18},    {120, kCorvaneLayouts, 2},
      {76, kCorvaneLayouts, 19},      {131, kDuvizevozirLayouts, 0}, {191, kDuvizevozirLayouts, 60},
      {100, kDuvizevozirLayouts, 11}, {76, kDuvizevozirLayouts, 61},
  };
  for (const auto& c : cases) EXPECT_EQ(gLayoutListEntry(c.fId, c.fRange), c.fEntry) << "id " << c.fId;
}

}  // namespace
