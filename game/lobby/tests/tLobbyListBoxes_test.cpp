// The lobby's tables, kept without a screen: rows beyond the limit ignored, the newest row first in
// every column, a removed middle row closing the gap in order, the cells' texts (" - " for an
// unmeasured ping, nothing for a person's level), and keys without a row changing nothing.
#include "game/lobby/tLobbyListBoxes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/foundation/tMessageBox.h"

namespace {

tString gTestTags(const char* tag) {
  static const std::map<std::string, std::string> kTexts = {
      {"tAIEasy", "Easy"}, {"tAIHard", "Hard"}, {"tAbbrevGame6NameSelectText", "Corvane"}};
  const auto found = kTexts.find(tag);
  return tString(found == kTexts.end() ? "???" : found->second.c_str());
}

class tLobbyListBoxesTest : public testing::Test {
 protected:
  // The tag source is global to the program, so TearDown takes it back before another test can
  // read these texts.
  void SetUp() override { gSetTagTextSource(&gTestTags); }
  void TearDown() override { gSetTagTextSource(nullptr); }
  // A column's texts, as it shows them from the top.
  static std::vector<std::string> mColumn(tLobbyTable& table, size_t column) {
    std::vector<std::string> texts;
    for (const tVisTextListBoxElement* element : table.mColumn(column).mGetElements())
      texts.push_back(element->mGetText().mToUTF8());
    return texts;
  }
  // The defaults describe a person who is not the host: level 4 marks a person, and ping 0 counts
  // as unmeasured.
  static tPlayerRowInfo mPlayer(uint32_t id, const char* name, int32_t level = 4, uint32_t ping = 0, uint8_t host = 0) {
    tPlayerRowInfo info;
    info.fId = id;
    info.fName = tString(name);
    info.fLevel = level;
    info.fPing = ping;
    info.fHost = host;
    return info;
  }
};

TEST_F(tLobbyListBoxesTest, TheRoomsPlayersFillFiveRowsNewestFirstAndCloseTheGapInOrder) {
  tNetListBox room;
  room.mAddPlayer(mPlayer(7, "Ann", 4, 0, 1));
  room.mAddPlayer(mPlayer(9, "Ben", 4, 35));
  room.mAddPlayer(mPlayer(tPlayerRowInfo::kFirstComputerId, "AI #1", 1, 0));
  // Columns read from the top, so Ann, who was added first and is the host, has her "*" in the
  // last place.
  EXPECT_EQ(mColumn(room, 0), (std::vector<std::string>{"", "", "*"}));
  EXPECT_EQ(mColumn(room, 1), (std::vector<std::string>{"AI #1", "Ben", "Ann"}));
  EXPECT_EQ(mColumn(room, 2), (std::vector<std::string>{" - ", "35", " - "}));
  // Only the computer player's level is written out: level 1 becomes "Easy" through the tag
  // source, while level 4 leaves the cell empty.
  EXPECT_EQ(mColumn(room, 3), (std::vector<std::string>{"Easy", "", ""}));
  EXPECT_EQ(room.mComputerRowCount(), 1);

  room.mRemovePlayer(9);  // the middle row
  EXPECT_EQ(mColumn(room, 1), (std::vector<std::string>{"AI #1", "Ann"}));
  EXPECT_EQ(mColumn(room, 2), (std::vector<std::string>{" - ", " - "}));
  // Cleo goes above the two remaining rows, and removing the computer row from between them must
  // leave Cleo over Ann.
  room.mAddPlayer(mPlayer(11, "Cleo"));
  room.mRemovePlayer(tPlayerRowInfo::kFirstComputerId);
  EXPECT_EQ(mColumn(room, 1), (std::vector<std::string>{"Cleo", "Ann"}));
  EXPECT_EQ(mColumn(room, 3), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(room.mComputerRowCount(), 0);

  // Two rows are held here, so ids 20, 21 and 22 fill the table to five and ids 23 and 24 find no
  // place.
  for (uint32_t id = 20; id < 25; ++id) room.mAddPlayer(mPlayer(id, "More"));
  EXPECT_EQ(room.mRowCount(), 5) << "a sixth row is ignored";
  EXPECT_TRUE(room.mIsFull());
  EXPECT_EQ(mColumn(room, 1).size(), 5u);

  // Updates move a row in and out of the computer players; unknown keys change nothing.
  room.mUpdatePlayer(11, mPlayer(11, "Cleo", 3, 12));
  // Level 3 still counts as a computer player and level 4 as a person, so the same row enters the
  // count and leaves it again.
  EXPECT_EQ(room.mComputerRowCount(), 1);
  room.mUpdatePlayer(11, mPlayer(11, "Cleo", 4, 12));
  EXPECT_EQ(room.mComputerRowCount(), 0);
  room.mSetPlayerName(7, tString("Anna"));
  const std::vector<std::string> before = mColumn(room, 1);
  // Key 7 is the oldest row, so the new name shows at the bottom.
  EXPECT_EQ(before.back(), "Anna");
  room.mUpdatePlayer(tLobbyTable::kNone, mPlayer(tLobbyTable::kNone, "Nobody"));
  room.mUpdatePlayer(99, mPlayer(99, "Nobody"));
  room.mSetPlayerName(99, tString("Nobody"));
  room.mRemovePlayer(99);
  EXPECT_EQ(mColumn(room, 1), before);
  EXPECT_EQ(room.mRowCount(), 5);
  EXPECT_EQ(room.mSelectedKey(), tLobbyTable::kNone);
  EXPECT_FALSE(room.mIsSelectedComputer());
}

TEST_F(tLobbyListBoxesTest, GamesAndServersKeepTheirLimitsAndTexts) {
  tGameListBox games;
  for (uint32_t key = 1; key <= 26; ++key) {
    tGameRowInfo info;
    info.fKey = key;
    info.fName = tString(("Game " + std::to_string(key)).c_str());
    info.fKind = 6;
    // Players cycle through 1, 2 and 0 of a maximum of 2. Game 25 shows "1/2", game 2 is full and
    // game 3 is empty. Game 26 would be full as well, but it got no row, so it reads as not full.
    info.fPlayers = key % 3;
    info.fMaximum = 2;
    games.mAddGame(info);
  }
  EXPECT_EQ(games.mRowCount(), 25) << "a 26th game is ignored";
  EXPECT_EQ(mColumn(games, 0).front(), "Game 25");
  EXPECT_EQ(mColumn(games, 1).front(), "Corvane");
  EXPECT_EQ(mColumn(games, 2).front(), "1/2");
  EXPECT_TRUE(games.mIsGameFull(2));
  EXPECT_FALSE(games.mIsGameFull(3));
  EXPECT_FALSE(games.mIsGameFull(26));

  tServerListBox servers;
  // Indexes 0 to 20 make 21 servers. Index 20 is ignored, which leaves 19 on top, and index 0 at
  // the bottom has ping 0 and shows " - ".
  for (uint32_t index = 0; index <= 20; ++index) {
    tServerRowInfo info;
    info.fIndex = index;
    info.fName = tString("Relay");
    info.fPlayers = index;
    info.fPing = index * 10;
    servers.mAddServer(info);
  }
  EXPECT_EQ(servers.mRowCount(), 20) << "a 21st server is ignored";
  EXPECT_EQ(mColumn(servers, 1).back(), " - ");
  EXPECT_EQ(mColumn(servers, 2).front(), "19");
  servers.mRemoveServer(0);
  EXPECT_EQ(mColumn(servers, 2).back(), "1");
  EXPECT_EQ(servers.mRowCount(), 19);
}

}  // namespace
