// The net-start reader: every machine deals the same seats from its own file, and what the file
// holds is checked (counts, levels, names) before a game starts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/foundation/tPrefsStore.h"
#include "game/app/tNetStartFile.h"

namespace {

// Holds a net-start file's entries before encoding, keyed by preference name, so a test can take
// an ordinary file from gPeople and then overwrite or erase single entries.
struct tFile {
  std::map<std::string, int32_t> fNumbers;
  std::map<std::string, std::string> fTexts;
  std::map<std::string, std::u16string> fRawTexts;  // what the writer refuses, as another program may write it
};

// Written and read back through the preference format, as the stage reads the lobby's file.
bool gRead(const tFile& file, tNetStartGame& game, tString& error) {
  tPrefsStore writer;
  for (const auto& [key, value] : file.fNumbers) writer.mSetLong(key.c_str(), value);
  for (const auto& [key, value] : file.fTexts) writer.mSetUnicodeString(key.c_str(), tString::mFromUTF8(value));
  std::vector<uint8_t> bytes = writer.mEncode();
  // Raw entries are appended by hand behind the encoded ones: the key, a 0xFE byte, the UTF-16
  // units high byte first, then 00 0D 0A, so u"A" becomes 00 41. A key also present in fTexts
  // would stand in the bytes twice.
  for (const auto& [key, value] : file.fRawTexts) {
    bytes.insert(bytes.end(), key.begin(), key.end());
    bytes.push_back(0xFE);
    for (char16_t unit : value) {
      bytes.push_back(uint8_t(unit >> 8));
      bytes.push_back(uint8_t(unit));
    }
    for (uint8_t end : {0x00, 0x0D, 0x0A}) bytes.push_back(end);
  }
  tPrefsStore store;
  store.mDecode(bytes.data(), bytes.size());
  return gReadNetStart(gNetStartKeysOf(store), game, error);
}

// NumPlayers follows the names given, whose keys count from 0 (Player0Name), while the computers'
// keys, which tests add themselves, count from 1 (AI1Name). The local number is an index into the
// names, not a seat.
tFile gPeople(const char* type, std::vector<std::string> names, int32_t local = 0) {
  tFile file;
  file.fTexts["GameType"] = type;
  file.fNumbers["NumPlayers"] = int32_t(names.size());
  file.fNumbers["LocalPlayerNumber"] = local;
  for (size_t i = 0; i < names.size(); ++i) file.fTexts["Player" + std::to_string(i) + "Name"] = names[i];
  return file;
}

std::string gName(const tNetStartGame& game, int32_t seat) { return game.fSeats.mSeat(seat).fName.mToUTF8(); }

TEST(tNetStartFileTest, EveryMachineDealsThePeopleByNameAndFindsItsOwnSeat) {
  // Each machine is player 0 of its own file; the seats come out the same everywhere.
  const std::vector<std::vector<std::string>> views = {{"bob", "Alice", "alice"}, {"Alice", "bob", "alice"}};
  // Uppercase sorts before lowercase, so both views come out as Alice, alice, bob; bob is entry 0
  // of the first list and entry 1 of the second, yet sits in seat 2 for both.
  const int32_t bobSeat = 2;
  for (const auto& names : views) {
    tFile file = gPeople("Corvane", names, names[0] == "bob" ? 0 : 1);
    file.fNumbers["NumAI"] = 1;
    file.fNumbers["AI1Level"] = 1;
    file.fTexts["AI1Name"] = "AI #1";
    tNetStartGame game;
    tString error;
    ASSERT_TRUE(gRead(file, game, error)) << error.mToUTF8();
    EXPECT_EQ(gName(game, 0), "Alice");
    EXPECT_EQ(gName(game, 1), "alice");
    EXPECT_EQ(gName(game, 2), "bob");
    EXPECT_EQ(game.fLocalSeat, bobSeat);
    EXPECT_EQ(game.fGameKind, kNetCorvane);
    EXPECT_EQ(gName(game, 3), "AI #1") << "a computer may carry a reserved name";
    // Level 1 in the file becomes flag 2. Three people and one computer fill seats 0 to 3, so seat
    // 4 stays empty.
    EXPECT_EQ(game.fSeats.mSeat(3).fFlag, 2u);
    EXPECT_EQ(game.fSeats.mSeat(4).fKind, 0);
  }
}

TEST(tNetStartFileTest, CountsLevelsAndNamesFromTheFileAreClampedAndCleaned) {
  tFile file = gPeople("Shared Tiles", {"", std::string(40, 'x')});
  // The plain text is erased so that the raw one is the key's sole entry; its outer blanks and the
  // control characters U+0007 and U+001F must go, leaving Ann.
  file.fTexts.erase("Player0Name");
  file.fRawTexts["Player0Name"] = u" A\u0007nn\u001F ";
  // Two people leave three of the five seats, so 9 computers are cut to 3; level 77 ends as flag 3
  // and level -5 as flag 1.
  file.fNumbers["NumAI"] = 9;
  file.fNumbers["AI1Level"] = 77;
  file.fNumbers["AI2Level"] = -5;
  tNetStartGame game;
  tString error;
  ASSERT_TRUE(gRead(file, game, error)) << error.mToUTF8();
  EXPECT_EQ(gName(game, 0), "Ann");
  EXPECT_EQ(gName(game, 1), std::string(31, 'x'));
  EXPECT_EQ(game.fComputers, 3) << "no more computers than seats";
  EXPECT_EQ(game.fSeats.mSeat(2).fFlag, 3u) << "the highest level";
  EXPECT_EQ(game.fSeats.mSeat(3).fFlag, 1u) << "the lowest level";
  EXPECT_EQ(game.fGameKind, kNetDuvizevozir);
  EXPECT_EQ(game.fBoardGameType, 0) << "the classic game on the shared board";
  // What the preference format reserves goes too, and a cut never splits a character.
  const std::pair<std::u16string, std::u16string> names[] = {
      {u"Ann=\r\n", u"Ann"}, {u"\u00FEBo\u00FF", u"Bo"}, {u"  ", u""}, {u"abc\U0001F600", u"abc"}};
  // With a limit of 4 units, abc and the emoji make 5, as the emoji is a surrogate pair; a cut
  // after the fourth would leave half of it, so the whole character is dropped.
  for (const auto& [raw, clean] : names) EXPECT_EQ(gCleanPlayerName(tString(raw.c_str()), 4), tString(clean.c_str()));
}

TEST(tNetStartFileTest, RefusedFilesGiveTheirReasonAndNoGame) {
  tFile noPeople = gPeople("Corvane", {});
  tFile noLocal = gPeople("Corvane", {"Ann", "Bo"});
  noLocal.fNumbers.erase("LocalPlayerNumber");
  tFile unknown = gPeople("Chess", {"Ann", "Bo"});
  tFile same = gPeople("Corvane", {"Ann", "Ann"});
  tFile sameAfterCleaning = gPeople("Corvane", {"Ann"});
  // gPeople counted one name, so the count is raised by hand for the raw second one. "Ann="
  // differs from "Ann" until it is cleaned, which pins the comparison to the cleaned names.
  sameAfterCleaning.fNumbers["NumPlayers"] = 2;
  sameAfterCleaning.fRawTexts["Player1Name"] = u"Ann=";
  tFile reserved = gPeople("Corvane", {"Ann", "all"});
  tFile computerName = gPeople("Corvane", {"AI #2", "Bo"});
  tFile ravelstoneThree = gPeople("Ravelstone", {"Ann", "Bo", "Cy"});
  // SlayerPlayer 0 is accepted with two people, as the Ravelstone case of the next test shows;
  // with three people the file is refused.
  ravelstoneThree.fNumbers["SlayerPlayer"] = 0;
  const std::pair<const char*, tFile*> cases[] = {
      {"NumPlayers = 0", &noPeople},
      {"LocalPlayerNumber = -1", &noLocal},
      {"know what kind", &unknown},
      {"share the name Ann", &same},
      {"share the name Ann", &sameAfterCleaning},
      {"empty or reserved: all", &reserved},
      {"empty or reserved: AI #2", &computerName},
      {"SlayerPlayer number", &ravelstoneThree},
  };
  for (const auto& [reason, file] : cases) {
    tNetStartGame game;
    // No file could yield -7 people, so a write made before the refusal would show.
    game.fPeople = -7;
    tString error;
    EXPECT_FALSE(gRead(*file, game, error)) << reason;
    EXPECT_NE(error.mToUTF8().find(reason), std::string::npos) << error.mToUTF8();
    EXPECT_EQ(game.fPeople, -7) << "nothing is written on a refusal";
  }
}

TEST(tNetStartFileTest, TheGameTypesStartTheirKinds) {
  {
    tNetStartGame game;
    tString error;
    tFile file = gPeople("Corvane", {"Ann", "Bo"});
    file.fTexts.erase("GameType");
    ASSERT_TRUE(gRead(file, game, error));
    EXPECT_EQ(game.fGameKind, kNetCorvane) << "no game type: Corvane";
  }
  {
    // The Slayer's seat is where the sorted names put him, not the file's number.
    tFile file = gPeople("Ravelstone", {"Zed", "Amy"});
    // Player 0 of the file is Zed; after sorting, Amy has seat 0 and Zed seat 1, so the number has
    // to be carried through the sort.
    file.fNumbers["SlayerPlayer"] = 0;
    tNetStartGame game;
    tString error;
    ASSERT_TRUE(gRead(file, game, error));
    EXPECT_EQ(game.fGameKind, kNetRavelstone);
    EXPECT_EQ(game.fSlayerSeat, 1);
  }
  {
    // Mah-jongg fills the table with computers whatever the count.
    tFile file = gPeople("western mah-jongg", {"Ann", "Bo"});
    tNetStartGame game;
    tString error;
    ASSERT_TRUE(gRead(file, game, error));
    EXPECT_EQ(game.fGameKind, kNetMahJongg);
    EXPECT_EQ(game.fMahJonggVersion, 4);
    // The file has no NumAI: the three computers come from filling five seats around two people.
    EXPECT_EQ(game.fComputers, 3);
    for (int32_t seat = 2; seat < 5; ++seat) EXPECT_EQ(game.fSeats.mSeat(seat).fKind, 1);
  }
  {
    // One person plays four computers, named by the texts when the file has none.
    tFile file = gPeople("Duvizevozir", {"Ann"});
    tNetStartGame game;
    tString error;
    ASSERT_TRUE(gRead(file, game, error));
    EXPECT_EQ(game.fComputers, 4);
    EXPECT_EQ(gName(game, 1), "tAI1");
    EXPECT_EQ(game.fBoardGameType, 10);
  }
}

}  // namespace
