// The game room's seats and messages kept without a screen: the tables' computer rows follow the
// people, a chat or kick only counts from a seated sender (the kick from the host), options only
// from the host, the version lines, Mute and Kick, the Ravelstone launch rule and the people's
// names blocking a launch until they differ. And the player-information sets in the preferences.
#include "game/lobby/tLobbyRoom.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/tByteOrder.h"
#include "engine/foundation/tMessageBox.h"
#include "game/lobby/tLobbyListBoxes.h"
#include "game/lobby/tNetPlayerSets.h"
#include "game/lobby/tServerListWatch.h"

namespace {

// Gives each tag back as its own text, so no text table is needed.
tString gTags(const char* tag) { return tString(tag); }

class tLobbyRoomTest : public testing::Test {
 protected:
  void SetUp() override { gSetTagTextSource(&gTags); }
  void TearDown() override { gSetTagTextSource(nullptr); }
  static std::vector<std::string> mNames(tNetListBox& table) {
    // Column 1 holds the names, read from the top row down.
    std::vector<std::string> names;
    for (const tVisTextListBoxElement* element : table.mColumn(1).mGetElements())
      names.push_back(element->mGetText().mToUTF8());
    return names;
  }
  void mRefresh(const std::vector<tLobbySeatRecord>& records, double now = 0) {
    // The local player is id 7 at version 206.0 in each refresh of this fixture; tests that make
    // their own room pass the same values.
    fRoom.mRefreshPlayers(records, 7, 206, 0, now);
  }
  static tKavoConnection::tMessage mFrom(uint16_t sender, tKavoConnection::tMessage message) {
    // The sender sits in the first two bytes, low byte first. The message is taken by value, so
    // only this copy is stamped.
    gWriteLE16(message.fBytes, sender);
    return message;
  }
  tNetListBox fTable;
  // The room keeps a pointer to fTable. The table is declared first, so it is built before the
  // room and destroyed after it.
  tLobbyRoom fRoom{&fTable};
};

TEST_F(tLobbyRoomTest, TheComputerRowsFollowThePeopleAndTheSeatsRefreshInPlace) {
  fRoom.mSetKind(kLobbyChinese);
  // One person at a table of four leaves three seats, which the computer players fill without
  // being added.
  mRefresh({{7, "Ann", 0, 12}});
  EXPECT_EQ(mNames(fTable), (std::vector<std::string>{"AI #3", "AI #2", "AI #1", "Ann"}));
  EXPECT_EQ(fRoom.mLevel(1), 1) << "a new computer player is Easy";
  mRefresh({{7, "Ann", 0, 12}, {9, "Bo", 0, 30}});
  // Number 3 goes and Bo enters as the newest row, so he stands on top while the other rows keep
  // their order.
  EXPECT_EQ(mNames(fTable), (std::vector<std::string>{"Bo", "AI #2", "AI #1", "Ann"})) << "Bo takes number 3's place";
  // A seat another player takes is his row; a leave frees the seat's version.
  mRefresh({{7, "Ann", 0, 40}, {11, "Cy", 0, 30}});
  // Cy has another id but the same seat, so his name appears where Bo's was and no computer player
  // comes in between.
  EXPECT_EQ(mNames(fTable), (std::vector<std::string>{"Cy", "AI #2", "AI #1", "Ann"}));
  EXPECT_EQ(fRoom.mSeatMajor(1), tLobbyRoom::kOldMajor) << "until his version message arrives";
  EXPECT_EQ(fRoom.mSeatMajor(0), 206u) << "the local player's own";
  mRefresh({{7, "Ann", 0, 40}});
  EXPECT_EQ(fRoom.mSeatMajor(1), 0xFFFFFFFFu) << "an empty seat";
  EXPECT_EQ(fRoom.mPeople(), 1);
  // A five-seat race: the host's count, never more than the free seats.
  fRoom.mSetKind(kLobbyCorvane);
  EXPECT_FALSE(fRoom.mAddComputer(false)) << "only the host";
  // Ann holds one of five seats, so the first four calls add a computer player and the last two
  // find no free seat.
  for (int32_t i = 0; i < 6; ++i) fRoom.mAddComputer(true);
  EXPECT_EQ(fRoom.mComputers(), 4);
  fRoom.mSetKind(kLobbyChinese);
  EXPECT_FALSE(fRoom.mAddComputer(true)) << "a mah-jongg table fills itself";
}

TEST_F(tLobbyRoomTest, OnlySeatedSendersChatOnlyTheHostKicksOrSetsOptionsAndMuteToggles) {
  mRefresh({{7, "Ann", 0, 0}, {9, "Bo", 0, 0}});
  // The second argument of mReceive is the host's id, here 7. Chat is accepted from any seated
  // sender, while a kick or options must come from that id.
  fRoom.mReceive(mFrom(9, tLobbyRoom::mChatMessage(tString("hello"))), 7);
  // Nobody with id 4242 is seated, so the line never reaches the history, which holds Bo's alone.
  fRoom.mReceive(mFrom(4242, tLobbyRoom::mChatMessage(tString("forged"))), 7);
  EXPECT_EQ(fRoom.mChatHistory().mToUTF8(), "Bo: hello");
  EXPECT_TRUE(fRoom.mToggleMute(9));
  fRoom.mReceive(mFrom(9, tLobbyRoom::mChatMessage(tString("muted"))), 7);
  // The muted line was dropped, not stored and hidden, so the count stays at 1.
  EXPECT_EQ(fRoom.mChatLineCount(), 1u);
  // The result says whether a seated player was found, not whether he is now muted: it is true for
  // muting and unmuting alike.
  EXPECT_TRUE(fRoom.mToggleMute(9)) << "Mute on a muted player unmutes him";
  EXPECT_FALSE(fRoom.mIsMuted(9));
  EXPECT_FALSE(fRoom.mToggleMute(4242)) << "nobody seated";
  // A muted player who leaves and comes back is heard again.
  fRoom.mToggleMute(9);
  // Leaving the seat must clear the mute, or Bo would come back silenced under the same id.
  mRefresh({{7, "Ann", 0, 0}});
  mRefresh({{7, "Ann", 0, 0}, {9, "Bo", 0, 0}});
  EXPECT_FALSE(fRoom.mIsMuted(9));

  fRoom.mReceive(mFrom(9, tLobbyRoom::mKickMessage()), 7);
  EXPECT_FALSE(fRoom.mWasKicked()) << "a guest's kick";
  EXPECT_TRUE(fRoom.mMayKick(7, true)) << "the host may kick every person, himself included";
  EXPECT_FALSE(fRoom.mMayKick(9, false));
  // Ids just above 64001 belong to computer players; 64002 is number 1.
  EXPECT_FALSE(fRoom.mMayKick(64002, true)) << "a computer player is removed, not kicked";
  fRoom.mReceive(mFrom(7, tLobbyRoom::mKickMessage()), 7);
  EXPECT_TRUE(fRoom.mWasKicked());

  fRoom.mSetKind(kLobbyCorvane);
  tNetOptions options;
  options.fKind = kLobbyDuvizevozir;
  options.fComputers = 2;
  // The same options are sent twice, first by guest Bo and then by host Ann, so the sender alone
  // decides whether the kind changes.
  fRoom.mReceive(mFrom(9, gEncodeNetOptions(options)), 7);
  EXPECT_EQ(fRoom.mKind(), kLobbyCorvane) << "options from a guest change nothing";
  fRoom.mReceive(mFrom(7, gEncodeNetOptions(options)), 7);
  EXPECT_EQ(fRoom.mKind(), kLobbyDuvizevozir);
  EXPECT_EQ(fRoom.mComputers(), 2);
}

TEST_F(tLobbyRoomTest, AHostsLevelChangeMovesTheComputerRowToTheTop) {
  fRoom.mSetKind(kLobbyCorvane);
  // Ann is seated before the computer players are added, and the refresh after them gives the
  // starting order, with the newer number 2 on top.
  mRefresh({{7, "Ann", 0, 0}});
  fRoom.mAddComputer(true);
  fRoom.mAddComputer(true);
  mRefresh({{7, "Ann", 0, 0}});
  EXPECT_EQ(mNames(fTable), (std::vector<std::string>{"AI #2", "AI #1", "Ann"}));
  tNetOptions options;
  options.fKind = kLobbyCorvane;
  options.fComputers = 2;
  // fLevels[0] belongs to number 1, which rises from Easy (1) to 3. Number 2 keeps level 1, so
  // only number 1's row is put in anew, and it lands on top.
  options.fLevels[0] = 3;
  options.fLevels[1] = 1;
  // The two ids are the sender and the host; being equal, they let the options through.
  EXPECT_TRUE(fRoom.mApplyOptions(options, 7, 7));
  EXPECT_EQ(mNames(fTable), (std::vector<std::string>{"AI #1", "AI #2", "Ann"}));
  EXPECT_EQ(fRoom.mLevel(1), 3);
  // Computer player n has id 64001 + n and its level in fLevels[n - 1]. With two of them, 64004
  // has no row, while 64003 is number 2 and sets fLevels[1].
  EXPECT_FALSE(fRoom.mSetComputerLevel(64001 + 3, 2)) << "no third computer row";
  EXPECT_TRUE(fRoom.mSetComputerLevel(64001 + 2, 2));
  EXPECT_EQ(fRoom.mOptions(tNetOptions()).fLevels[1], 2);
}

TEST_F(tLobbyRoomTest, VersionsAreHeardOnlyFromTheirOwnPlayerAndListedWithTheWarning) {
  mRefresh({{7, "Ann", 0, 0}, {9, "Bo", 0, 0}});
  // Bo's seat holds the old version as a placeholder. It counts as old here, but the comparison of
  // versions passes over it until he is heard.
  EXPECT_TRUE(fRoom.mAnySeatAtOldVersion());
  EXPECT_FALSE(fRoom.mSeatVersionKnown(1));
  EXPECT_TRUE(fRoom.mVersionsAgree()) << "the 205 a seat holds until it hears is no version to warn of";
  // The message names player 9 but is stamped with sender 7, so it must not change Bo's seat. The
  // next one, with 9 in both places, does.
  fRoom.mReceive(mFrom(7, tLobbyRoom::mVersionMessage(9, 206, 0)), 7);
  EXPECT_EQ(fRoom.mSeatMajor(1), tLobbyRoom::kOldMajor) << "Ann cannot speak for Bo";
  fRoom.mReceive(mFrom(9, tLobbyRoom::mVersionMessage(9, 206, 0)), 7);
  EXPECT_TRUE(fRoom.mVersionsAgree());
  EXPECT_FALSE(fRoom.mAnySeatAtOldVersion());
  fRoom.mReceive(mFrom(9, tLobbyRoom::mVersionMessage(9, 207, 3)), 7);
  const std::vector<tString> lines = fRoom.mVersionLines();
  // One line for each of the two people, then the warning.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].mToUTF8(), "Ann has version 206.0.");
  EXPECT_EQ(lines[1].mToUTF8(), "Bo has version 207.3.");
  EXPECT_EQ(lines[2].mToUTF8(), " Game may not work properly.");
}

// Whether a launch warns, seat by seat: only versions heard are compared, so two equal builds
// never warn however late a version message comes; a heard difference of major version does.
TEST_F(tLobbyRoomTest, OnlyHeardVersionsOfTheSeatsDecideTheWarning) {
  struct tCase {
    // Each sender reports only his own version, applied in the order listed.
    std::vector<std::pair<uint16_t, std::pair<uint32_t, uint32_t>>> fHeard;  // sender, version
    bool fAgree;
    std::vector<std::string> fLines;
    const char* fWhy;
  };
  // The fourth case reports exactly the placeholder 205.2, which shows that being heard matters
  // and not the number itself. Cy stays unheard there, yet his placeholder is listed in the lines
  // once Bo's version has caused the warning.
  const std::vector<tCase> cases = {
      {{}, true, {}, "Bo not heard yet: his placeholder 205.2 is not compared"},
      {{{9, {206, 0}}}, true, {}, "the same build"},
      {{{9, {206, 4}}}, true, {}, "a minor difference"},
      {{{9, {205, 2}}},
       false,
       {"Ann has version 206.0.", "Bo has version 205.2.", "Cy has version 205.2."},
       "Bo heard at the old version"},
      {{{9, {207, 0}}, {11, {206, 0}}},
       false,
       {"Ann has version 206.0.", "Bo has version 207.0.", "Cy has version 206.0."},
       "Bo heard at a newer major"},
  };
  for (const tCase& c : cases) {
    // A room without a table keeps its seats and versions all the same, and a fresh one for each
    // case carries nothing over.
    tLobbyRoom room(nullptr);
    room.mRefreshPlayers({{7, "Ann", 0, 0}, {9, "Bo", 0, 0}, {11, "Cy", 0, 0}}, 7, 206, 0, 0);
    for (const auto& [sender, version] : c.fHeard)
      room.mReceive(mFrom(sender, tLobbyRoom::mVersionMessage(sender, version.first, version.second)), 7);
    // The local seat's own version comes back with every refresh.
    room.mRefreshPlayers({{7, "Ann", 0, 0}, {9, "Bo", 0, 0}, {11, "Cy", 0, 0}}, 7, 206, 0, 0);
    EXPECT_EQ(room.mVersionsAgree(), c.fAgree) << c.fWhy;
    // The lines are compared only where the versions disagree.
    if (c.fAgree) continue;
    std::vector<std::string> lines;
    for (const tString& line : room.mVersionLines()) lines.push_back(line.mToUTF8());
    std::vector<std::string> expected = c.fLines;
    // The cases list the seats' lines alone; the closing warning is the same for each.
    expected.push_back(" Game may not work properly.");
    EXPECT_EQ(lines, expected) << c.fWhy;
  }
  // A seat that another player takes is unknown again until he is heard.
  tLobbyRoom room(nullptr);
  room.mRefreshPlayers({{7, "Ann", 0, 0}, {9, "Bo", 0, 0}}, 7, 206, 0, 0);
  room.mReceive(mFrom(9, tLobbyRoom::mVersionMessage(9, 207, 0)), 7);
  EXPECT_FALSE(room.mVersionsAgree());
  // Di takes the seat in which 207 was heard. If that version stayed behind, the room would go on
  // warning about a player who has left.
  room.mRefreshPlayers({{7, "Ann", 0, 0}, {12, "Di", 0, 0}}, 7, 206, 0, 0);
  EXPECT_FALSE(room.mSeatVersionKnown(1));
  EXPECT_TRUE(room.mVersionsAgree());
}

TEST_F(tLobbyRoomTest, LaunchWaitsForEveryPersonTheRavelstoneRuleAndDistinctNames) {
  struct tCase {
    int32_t fKind;
    std::vector<tLobbySeatRecord> fSeats;
    bool fReady;
    const char* fWhy;
  };
  // The third value of a seat is its launch flag. In the third case both flags are set, so only
  // the equal names hold the launch back.
  const std::vector<tCase> cases = {
      {kLobbyCorvane, {{7, "Ann", 1, 0}, {9, "Bo", 1, 0}}, true, "both launched"},
      {kLobbyCorvane, {{7, "Ann", 1, 0}, {9, "Bo", 0, 0}}, false, "Bo has not launched"},
      {kLobbyCorvane, {{7, "Ann", 1, 0}, {9, "Ann", 1, 0}}, false, "two people named alike"},
      {kLobbyCorvane, {{7, "Ann", 1, 0}}, true, "a host alone with computer players"},
      {kLobbyRavelstone, {{7, "Ann", 1, 0}}, false, "Ravelstone takes two people"},
      {kLobbyRavelstone, {{7, "Ann", 1, 0}, {9, "Bo", 1, 0}}, true, "Ravelstone with two"},
  };
  for (const tCase& c : cases) {
    tLobbyRoom room(nullptr);
    room.mSetKind(c.fKind);
    // The local player asks to launch before the seats arrive, so a case that is not ready fails
    // because of its seats and not for want of this request.
    EXPECT_TRUE(room.mToggleLaunch());
    room.mRefreshPlayers(c.fSeats, 7, 206, 0, 0);
    EXPECT_EQ(room.mReadyToLaunch(), c.fReady) << c.fWhy;
  }
  tLobbyRoom room(nullptr);
  room.mToggleLaunch();
  // The result is the new state of the request, so the second call gives false.
  EXPECT_FALSE(room.mToggleLaunch()) << "Launch twice withdraws";
  // A launch and an unlaunch are told in the chat.
  room.mRefreshPlayers({{7, "Ann", 1, 0}}, 7, 206, 0, 0);
  room.mRefreshPlayers({{7, "Ann", 0, 0}}, 7, 206, 0, 0);
  EXPECT_EQ(room.mChatHistory().mToUTF8(), "SYSTEM: Ann has launched.\nSYSTEM: Ann has unlaunched.");
  // After the name was shortened, the refreshes of the next 5 s request the launch again.
  room.mNoteRenamed(1e6);
  room.mRefreshPlayers({{7, "Ann", 0, 0}}, 7, 206, 0, 5.9e6);
  EXPECT_TRUE(room.mLaunchRequested());
  // Withdrawn first; otherwise the request made at 5.9 s would still stand and hide what the late
  // refresh does.
  room.mWithdrawLaunch();
  room.mRefreshPlayers({{7, "Ann", 0, 0}}, 7, 206, 0, 6.1e6);
  EXPECT_FALSE(room.mLaunchRequested());
}

TEST_F(tLobbyRoomTest, TheChatKeepsTheNewestHundredLinesAndRefusesEmptyOnes) {
  tLobbyRoom room(nullptr);
  // Refused lines take no place, so the count below covers the numbered lines only.
  EXPECT_FALSE(room.mAddChatLine(tString("Ann"), tString()));
  // Numbers 0 to 100 make 101 lines, one over the limit, so "Ann: 0" is dropped and "Ann: 1"
  // becomes the first.
  for (int32_t i = 0; i <= 100; ++i) room.mAddChatLine(tString("Ann"), tString(std::to_string(i).c_str()));
  EXPECT_EQ(room.mChatLineCount(), 100u);
  const std::string history = room.mChatHistory().mToUTF8();
  EXPECT_EQ(history.substr(0, 7), "Ann: 1\n");
  // The last eight characters are the whole last line, so no line break follows it.
  EXPECT_EQ(history.substr(history.size() - 8), "Ann: 100");
  // A sent line is cut to 198 bytes on whole characters and always ends in the buffer.
  const tKavoConnection::tMessage long_line = tLobbyRoom::mChatMessage(tString(std::string(300, 'z').c_str()));
  // The text starts at byte 4. Its last kept character, number 198, is at 4 + 197, and the closing
  // zero follows at 4 + 198.
  EXPECT_EQ(long_line.fBytes[4 + 197], 'z');
  EXPECT_EQ(long_line.fBytes[4 + 198], 0);
}

TEST(NetPlayerSets, TheListEndsWithTheNewSetAndOnlyNamedSetsAreSaved) {
  std::map<std::string, int32_t> ints;
  std::map<std::string, std::string> texts;
  // The preferences are two maps captured by reference, so the test can read and change what the
  // functions store.
  const tNetPlayerPrefs prefs{
      [&](const std::string& key, int32_t fallback) { return ints.count(key) != 0 ? ints[key] : fallback; },
      [&](const std::string& key, int32_t value) { ints[key] = value; },
      [&](const std::string& key) { return tString::mFromUTF8(texts.count(key) != 0 ? texts[key] : ""); },
      [&](const std::string& key, const tString& value) { texts[key] = value.mToUTF8(); }};
  const tString fresh("New player");
  std::vector<tNetPlayerInfoSet> sets = gLoadNetPlayerSets(prefs, fresh);
  ASSERT_EQ(sets.size(), 2u) << "no saved sets: the new-set entry twice";
  EXPECT_EQ(sets[1].mName().mToUTF8(), "New player");
  // Renaming entry 1 makes it a set worth saving, while entry 0 still carries the default name and
  // is skipped.
  sets[1].fFields[0] = tString("Ann");
  sets[1].fFields[1] = tString(std::string(40, 'c').c_str());
  gSaveNetPlayerSets(prefs, sets, 1, fresh);
  EXPECT_EQ(ints["NumNetPlayerTags"], 1) << "the unnamed and the new-set entries are not saved";
  // Ann was entry 1 in the list but is the first set saved, so her stored place is 0.
  EXPECT_EQ(ints["CurrentNetPlayerName"], 0);
  EXPECT_EQ(texts["NetPlayerName000"], "Ann");
  sets = gLoadNetPlayerSets(prefs, fresh);
  ASSERT_EQ(sets.size(), 2u);
  // The card leaves out the name, so its first text is the city, cut to that text's own limit.
  EXPECT_EQ(gNetPlayerCard(sets[0]).fTexts[0], std::string(28, 'c')) << "a city of 40 keeps its first 28";
  // The list holds two entries, Ann and the new-set entry, so 9 falls outside it.
  ints["CurrentNetPlayerName"] = 9;
  EXPECT_EQ(gCurrentNetPlayerSet(prefs, fresh).mName().mToUTF8(), "Ann") << "beyond the list: the first";
  EXPECT_EQ(gNetPlayerWireName(tNetPlayerInfoSet{{tString(std::string(40, 'n').c_str())}}).size(), 29u);
}

}  // namespace

namespace {

TEST(ServerListWatch, WarnsOnceWhenNoShownServerAnswersWithinTenSeconds) {
  struct tCase {
    const char* fName;
    uint32_t fPing;
    bool fWarns;
    const char* fWhy;
  };
  // In the first case the ping of 0 would pass as an answer, but a slot without a name is not a
  // shown server. In the second, 9999 is not below the limit and so counts as no answer.
  const tCase cases[] = {
      {"", 0, true, "no server listed"},
      {"Pairlock relay", 9999, true, "a server that does not answer"},
      {"Pairlock relay", 12, false, "the relay answers"},
  };
  for (const tCase& c : cases) {
    // Opened at 1 s: the first check comes after 9.9 s and the second after 10.1 s.
    tServerListWatch watch(1e6);
    watch.mSlot(0).fName = c.fName;
    watch.mSlot(0).fPing = c.fPing;
    EXPECT_FALSE(watch.mWarnNow(10.9e6)) << "not before 10 s: " << c.fWhy;
    EXPECT_EQ(watch.mWarnNow(11.1e6), c.fWarns) << c.fWhy;
    // The first two cases stay quiet because the warning was given, the third because the relay
    // still answers.
    EXPECT_FALSE(watch.mWarnNow(30e6)) << "never twice: " << c.fWhy;
  }
}

}  // namespace
