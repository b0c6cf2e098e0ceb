// The lobby connection against a relay on 127.0.0.1 (a free port): a session opened and joined,
// lobby messages kept to their lengths, status bytes, the FIFO of messages and events, the host's
// leave; and the reader alone on messages no relay would send. Rounds are bounded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/tByteOrder.h"
#include "game/net/tKavoConnection.h"
#include "game/net/tNetOptions.h"
#include "platform/session/relay/tRelayServer.h"
#include "game/net/tPairlockNetPacket.h"
#include "tNetTestSupport.h"

namespace {

// The context is the fixture's fNow, so library time moves only when a test or an idle round adds
// to it.
uint64_t gFakeClock(void* context) { return *static_cast<uint64_t*>(context); }

// One relay and two clients, Ann and Bo, share a single thread. The relay does nothing until mPoll
// is called, so each helper that waits for an answer must also serve it.
class KavoConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fRelay.mStart("127.0.0.1", 0, "Test relay"));
    // The relay's own port is part of the file name, so fixtures running side by side write
    // different files.
    fIni = testing::TempDir() + "lobby_test_dp_" + std::to_string(fRelay.mPort()) + ".ini";
    std::FILE* file = std::fopen(fIni.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "[Relay]\nRelayAddress=127.0.0.1\nRelayPort=%u\n", unsigned(fRelay.mPort()));
    std::fclose(file);
    for (tKavoConnection* connection : {fAnn.get(), fBo.get()}) {
      ASSERT_EQ(connection->mOpenTransport(fIni), 0);
      // The clock is set through the library handle, so this comes after mOpenTransport.
      mFakeTime(*connection);
    }
  }
  // The connections go before the ini file is released and deleted. A test may have reset fAnn
  // already; resetting an empty pointer does nothing.
  void TearDown() override {
    fAnn.reset();
    fBo.reset();
    dpini_SetFile(nullptr);
    std::remove(fIni.c_str());
  }

  // The library's time limits read a clock that each round of a wait moves 50 ms.
  void mFakeTime(tKavoConnection& connection) {
    dpSetClock(connection.mGetHandle(), gFakeClock, &fNow);
    // A blocking call such as mGetSessionList runs this on each round of its wait. Without the
    // poll the relay could not answer in this thread, and without the step the time limit would
    // never come: 40 rounds make 2000 ms.
    connection.mSetWaitIdle([this] {
      fRelay.mPoll(1);
      fNow += 50;
    });
  }

  // Serves the relay and lets `connection` take what arrived until `done`; at most 1500 rounds.
  bool mUntil(tKavoConnection& connection, const std::function<bool(tKavoConnection::tMessage&)>& done) {
    // The loop does not move fNow itself. It stops at the first message that satisfies done and
    // leaves later ones queued; each message is freed after its turn, so done must copy what it
    // wants to keep.
    for (int32_t round = 0; round < 1500; ++round) {
      fRelay.mPoll(1);
      while (std::unique_ptr<tKavoConnection::tMessage> message = connection.mReceive())
        if (done(*message)) return true;
    }
    return false;
  }
  // Waits for a state rather than a message and throws away what it receives, so messages a test
  // still needs must be read first. The condition is tested before the first round and once more
  // after the last.
  bool mUntilState(tKavoConnection& connection, const std::function<bool()>& done) {
    for (int32_t round = 0; round < 1500 && !done(); ++round) {
      fRelay.mPoll(1);
      while (connection.mReceive() != nullptr) {}
    }
    return done();
  }
  // Gives the relay time to handle what was sent, without taking messages from either client.
  void mServe(int32_t rounds) {
    for (int32_t i = 0; i < rounds; ++i) fRelay.mPoll(1);
  }
  // Both in one session: Ann opens it, Bo finds it and joins.
  void mSeated() {
    // The name is too long on purpose: Bo's list must show it cut to kMaxSessionName. A failed
    // ASSERT in this helper ends the helper, not the test that called it.
    ASSERT_TRUE(fAnn->mOpenSession("A game of Pairlock with a name far too long for the session record", 5, 6));
    ASSERT_TRUE(fAnn->mCreateLocalPlayer("Ann"));
    std::vector<tDpSessionDesc> sessions = fBo->mGetSessionList();
    ASSERT_EQ(sessions.size(), 1u);
    const char* name = reinterpret_cast<const char*>(sessions[0].fBytes + kDpDescName);
    EXPECT_EQ(std::string(name).size(), tKavoConnection::kMaxSessionName);
    EXPECT_EQ(sessions[0].fBytes[kDpDescUserFlags], 6) << "the game byte";
    ASSERT_TRUE(fBo->mJoinSession(gReadLE16(sessions[0].fBytes + kDpDescId)));
    ASSERT_TRUE(fBo->mCreateLocalPlayer("Bo"));
  }

  // The clock and the relay are declared before the connections, so they are destroyed after them;
  // the connections hold a pointer to fNow and an idle step that polls fRelay.
  uint64_t fNow = 1000;
  tRelayServer fRelay;
  std::string fIni;
  std::unique_ptr<tKavoConnection> fAnn = std::make_unique<tKavoConnection>();
  std::unique_ptr<tKavoConnection> fBo = std::make_unique<tKavoConnection>();
};

TEST_F(KavoConnectionTest, LobbyMessagesTravelAtTheLengthOfTheirCode) {
  mSeated();
  tKavoConnection::tMessage chat;
  chat.mSetCode(0x4843);
  // Fills the message to its very last byte, so the zero found at byte 203 on arrival was not put
  // there by the sender.
  for (size_t i = 4; i < tKavoConnection::kMessageSize; ++i) chat.fBytes[i] = 'x';
  ASSERT_EQ(fAnn->mSend(chat, true), 0);
  // What arrives while Bo waits for a list is kept for him.
  fBo->mGetSessionList();
  EXPECT_GE(fBo->mQueued(), 1u);
  tKavoConnection::tMessage options;
  options.mSetCode(tKavoConnection::kCodeOptions);
  // Bytes 36 and 37 are filled as well, but the comparison below ends at byte 35.
  for (size_t i = 4; i < 38; ++i) options.fBytes[i] = uint8_t(i);
  ASSERT_EQ(fAnn->mSend(options, true), 0);
  ASSERT_EQ(fAnn->mSendStatusByte(3), 0);
  std::vector<tKavoConnection::tMessage> got;
  // Three sends, but only two messages are awaited: the status byte must show up in the player
  // list instead. The reference dies with the round, so got keeps copies.
  ASSERT_TRUE(mUntil(*fBo, [&](tKavoConnection::tMessage& m) {
    got.push_back(m);
    return got.size() == 2;
  }));
  EXPECT_EQ(got[0].mSender(), fAnn->mGetLocalPlayerID()) << "the relay's stamp";
  EXPECT_EQ(got[0].mCode(), 0x4843);
  EXPECT_EQ(got[0].fBytes[202], 'x');
  EXPECT_EQ(got[0].fBytes[203], 0) << "a text always ends inside the buffer";
  EXPECT_EQ(got[1].mCode(), tKavoConnection::kCodeOptions);
  for (size_t i = 4; i < 36; ++i) EXPECT_EQ(got[1].fBytes[i], uint8_t(i)) << i;
  // The status is no message: it is the player's.
  EXPECT_TRUE(mUntilState(*fBo, [&] {
    for (const auto& player : fBo->mGetPlayers())
      if (player.fId == fAnn->mGetLocalPlayerID()) return player.fStatus == 3;
    return false;
  }));
}

TEST_F(KavoConnectionTest, TheHostsLeaveIsTwoEventsAndTheLockKeepsNewPlayersOut) {
  mSeated();
  // Kept now, because the id is still needed after fAnn is destroyed below.
  const uint16_t ann = fAnn->mGetLocalPlayerID();
  fBo->mReceive();
  EXPECT_EQ(fBo->mGetTrackedHost(), fBo->mGetLocalPlayerID()) << "only itself seen so far";
  // Bo has not yet noticed Ann as a possible host; hearing from her makes her lower id the tracked
  // one.
  ASSERT_EQ(fAnn->mSendStatusByte(1), 0);
  ASSERT_TRUE(mUntilState(*fBo, [&] { return fBo->mGetTrackedHost() == ann; })) << "the lowest id";
  fAnn->mSetJoinLocked(true);
  // The relay must have handled the lock before the third client asks for the list.
  mServe(20);
  tKavoConnection late;
  ASSERT_EQ(late.mOpenTransport(fIni), 0);
  mFakeTime(late);
  EXPECT_TRUE(late.mGetSessionList().empty()) << "a locked session is not listed";
  fAnn.reset();
  std::vector<std::pair<uint16_t, uint16_t>> events;
  ASSERT_TRUE(mUntil(*fBo, [&](tKavoConnection::tMessage& m) {
    // Other messages are passed over. The order of the two events matters: the change of host
    // comes first and names no player, then the leave with Ann's id.
    if (m.mCode() == tKavoConnection::kCodeEvent) events.emplace_back(m.mEventPlayer(), m.mEventKind());
    return events.size() == 2;
  }));
  EXPECT_EQ(events[0], std::make_pair(tKavoConnection::kNoPlayer, uint16_t(tKavoConnection::kEventNewHost)));
  EXPECT_EQ(events[1], std::make_pair(ann, uint16_t(tKavoConnection::kEventPlayerLeft)));
}

TEST_F(KavoConnectionTest, TheRelayIsAServerRowAndCardsAndTheGameByteReachTheOthers) {
  fAnn->mStartServerUpdates();
  for (int32_t round = 0; round < 400 && fAnn->mGetServerList().empty(); ++round) {
    // Nothing blocks in this loop, so the idle step does not run and the clock is moved by hand:
    // at most 400 rounds, or 20 seconds of fake time.
    fNow += 50;
    fRelay.mPoll(1);
    while (fAnn->mReceive() != nullptr) {}
  }
  const std::vector<tKavoConnection::tServer> servers = fAnn->mGetServerList();
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(servers[0].fName, "Test relay");
  EXPECT_LT(servers[0].fPing, 9999u);
  fAnn->mStopServerUpdates();
  EXPECT_EQ(fAnn->mSelectGameServer("Test relay"), 0);
  EXPECT_EQ(fAnn->mGetServerName(), "Test relay");

  mSeated();
  // Who is host is learnt from the relay, so both sides are polled until they agree instead of
  // being checked at once.
  EXPECT_TRUE(mUntilState(*fAnn, [&] { return fAnn->mGetHostID() == fAnn->mGetLocalPlayerID(); }))
      << "the opener is the host";
  EXPECT_TRUE(mUntilState(*fBo, [&] { return fBo->mGetHostID() == fAnn->mGetLocalPlayerID(); }));
  EXPECT_EQ(fAnn->mGetSessionGameByte(), 6);
  // These two settings are read back at the end by a client that was never in the session, from
  // the record the relay lists.
  fAnn->mSetSessionGameByte(7);
  fAnn->mSetMaxPlayers(3);
  tKavoConnection::tCard card;
  card.fTexts[0] = std::string(40, 'c');  // a city longer than its field
  card.fTexts[3] = "Slow and steady";
  ASSERT_TRUE(fAnn->mUpdateLocalPlayer("Annie", card));
  const uint16_t ann = fAnn->mGetLocalPlayerID();
  tKavoConnection::tCard seen;
  // Success alone is not enough, since the card's texts may still be empty; waiting for text 3
  // makes sure that Ann's update has come. The 40 letters of text 0 are then found cut to 28.
  ASSERT_TRUE(mUntilState(*fBo, [&] { return fBo->mGetPlayerData(ann, seen) && !seen.fTexts[3].empty(); }));
  EXPECT_EQ(seen.fTexts[0], std::string(28, 'c'));
  EXPECT_EQ(seen.fTexts[3], "Slow and steady");
  EXPECT_TRUE(mUntilState(*fBo, [&] { return fBo->mGetPlayerName(ann) == "Annie"; }));
  tKavoConnection late;
  ASSERT_EQ(late.mOpenTransport(fIni), 0);
  mFakeTime(late);
  const std::vector<tDpSessionDesc> sessions = late.mGetSessionList();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].fBytes[kDpDescUserFlags], 7) << "the kind the host wrote";
  EXPECT_EQ(gReadLE16(sessions[0].fBytes + kDpDescMaxPlayers), 3);
  tKavoConnection::tCard none;
  EXPECT_FALSE(fBo->mGetPlayerData(999, none)) << "nobody of the session";
}

// Feeds bytes straight to mTake, with no transport open. Sender 0 marks a notice of the relay;
// other senders give lobby messages.
TEST(KavoConnectionReader, NoticesAndMessagesAreClampedAndUnknownLeavesIgnored) {
  tNetReportCapture reports;
  tKavoConnection connection;
  // A join notice: two letters, the player's id in bytes 2 and 3 with the low byte first (9), and
  // the name from byte 16, ended by the zeros that fill the rest.
  uint8_t join[24] = {'d', '1', 9, 0};
  std::memcpy(join + 16, "Dot", 4);
  connection.mTake(0, join, sizeof join);
  ASSERT_EQ(connection.mGetPlayers().size(), 1u);
  EXPECT_EQ(connection.mGetPlayers()[0].fName, "Dot");
  const uint8_t unknown[4] = {'d', '2', 77, 0};
  connection.mTake(0, unknown, sizeof unknown);
  EXPECT_EQ(reports.mCount("a leave of unknown player 77 ignored"), 1);
  // Neither the join nor the unknown leave queues anything, so the five entries counted below come
  // from the calls that follow.
  EXPECT_EQ(connection.mQueued(), 0u);
  // A message longer than any the lobby sends keeps what fits, and still ends in a zero byte.
  std::vector<uint8_t> huge(400, 'y');
  connection.mTake(9, huge.data(), huge.size());
  // A peer's message that looks like a notice is a message: only the relay's id 0 gives notices.
  const uint8_t forged[4] = {'d', '2', 9, 0};
  // The same bytes as the real leave below, but from sender 12: Dot must stay in the list, and the
  // bytes are queued as a message.
  connection.mTake(12, forged, sizeof forged);
  EXPECT_EQ(connection.mGetPlayers().size(), 1u);
  const uint8_t left[4] = {'d', '2', 9, 0};
  connection.mTake(0, left, sizeof left);
  const uint8_t lost[2] = {'d', '9'};
  connection.mTake(0, lost, sizeof lost);
  std::vector<std::unique_ptr<tKavoConnection::tMessage>> got;
  while (auto message = connection.mReceive()) got.push_back(std::move(message));
  // The five are the long message, the imitation notice, the new host, Dot's leave and the lost
  // connection. One leave notice makes two entries because Dot was the tracked host.
  ASSERT_EQ(got.size(), 5u) << "in the order they came";
  EXPECT_EQ(got[0]->mSender(), 9);
  EXPECT_EQ(got[0]->fBytes[tKavoConnection::kMessageSize - 2], 'y');
  EXPECT_EQ(got[0]->fBytes[tKavoConnection::kMessageSize - 1], 0);
  EXPECT_EQ(got[1]->mCode(), gReadLE16(forged));
  EXPECT_EQ(got[2]->mEventKind(), tKavoConnection::kEventNewHost) << "Dot (9) was the lowest id seen";
  EXPECT_EQ(got[3]->mEventPlayer(), 9);
  EXPECT_EQ(got[3]->mEventKind(), tKavoConnection::kEventPlayerLeft);
  EXPECT_EQ(got[4]->mEventKind(), tKavoConnection::kEventConnectionLost);
  EXPECT_EQ(tKavoConnection::mWireLength(tKavoConnection::kCodeStatus), 7u);
  EXPECT_EQ(tKavoConnection::mWireLength(tKavoConnection::kCodeRemove), 6u);
  // A code without a length of its own travels at the full 204 bytes.
  EXPECT_EQ(tKavoConnection::mWireLength(0x1234), 204u);
}

TEST(NetOptionsMessage, TheHostsChoiceIsCheckedOnReceipt) {
  tNetOptions corvane;
  corvane.fKind = 6;
  corvane.fComputers = 2;
  corvane.fLevels[0] = 2;
  corvane.fLayoutId = 103;
  corvane.fLayoutName = "double cross.pat";
  tNetOptions read;
  ASSERT_TRUE(gDecodeNetOptions(gEncodeNetOptions(corvane), read));
  EXPECT_EQ(read.fKind, 6);
  EXPECT_EQ(read.fComputers, 2);
  EXPECT_EQ(read.fLevels[0], 2);
  EXPECT_EQ(read.fLayoutId, 103u);
  EXPECT_EQ(read.fLayoutName, "double cross.pat");
  EXPECT_EQ(tKavoConnection::mWireLength(gEncodeNetOptions(corvane).mCode()), 36u);
  // What a peer may send: out-of-range counts and levels, a path for a layout, an unknown kind.
  tKavoConnection::tMessage forged = gEncodeNetOptions(corvane);
  // Byte 5 is the computer count, bytes 6 and 7 the first two levels. Values out of range are
  // moved to the nearest limit: 200 computers become 4, level 0 becomes 1 and level 99 becomes 3.
  forged.fBytes[5] = 200;
  forged.fBytes[6] = 0;
  forged.fBytes[7] = 99;
  // The 17 bytes include the closing zero. A bad name is only emptied; the rest of the message is
  // still accepted.
  std::memcpy(forged.fBytes + 16, "../../etc/passwd", 17);
  ASSERT_TRUE(gDecodeNetOptions(forged, read));
  EXPECT_EQ(read.fComputers, 4);
  EXPECT_EQ(read.fLevels[0], 1);
  EXPECT_EQ(read.fLevels[1], 3);
  EXPECT_TRUE(read.fLayoutName.empty()) << "no name outside the layouts' folder";
  // Byte 4 is the kind, and an unknown one refuses the whole message. The 77 shows that a refused
  // message leaves the output as it was.
  forged.fBytes[4] = 9;
  tNetOptions untouched;
  untouched.fComputers = 77;
  EXPECT_FALSE(gDecodeNetOptions(forged, untouched));
  EXPECT_EQ(untouched.fComputers, 77);
}

TEST(NetOptionsMessage, ALayoutIsABarePatternNameOrTheFileOfTheCatalogueIdSent) {
  tNetOptions corvane;
  corvane.fKind = 6;
  corvane.fLayoutId = 76;  // a custom layout: its name stands
  // Each pair is the name sent and the name kept. The extension may be in either case, but
  // something must stand before it and a folder is refused.
  const std::pair<const char*, const char*> names[] = {
      {"mine.pat", "mine.pat"}, {"mine.PAT", "mine.PAT"}, {"mine.txt", ""}, {".pat", ""}, {"a/b.pat", ""}};
  for (const auto& [sent, kept] : names) {
    corvane.fLayoutName = sent;
    tNetOptions read;
    ASSERT_TRUE(gDecodeNetOptions(gEncodeNetOptions(corvane), read)) << sent;
    EXPECT_EQ(read.fLayoutName, kept) << sent;
    EXPECT_EQ(gNetOptionsLayoutFile(read), kept) << sent;
  }
  // With this id the file comes from the catalogue and the name sent is ignored, unlike id 76
  // above.
  corvane.fLayoutId = 103;
  corvane.fLayoutName = "whatever.pat";
  EXPECT_EQ(gNetOptionsLayoutFile(corvane), "Double Cross.pat");
}

TEST(KavoSessionType, TheFirstSessionTypeWordOfTheInformationFile) {
  // An expected -1 means that no type is found, so a real type of -1 cannot be listed here. The
  // word must match whole and in case, and one without a number is passed over: the fourth text
  // skips "SessionTypes=3" and "x" and takes +7.
  const std::pair<std::string, int64_t> cases[] = {{"Version=2 SessionType=1234 SessionType=9", 1234},
                                                   {"\tSessionType=-5x\n", -5},
                                                   {"SessionType=", -1},
                                                   {"SessionTypes=3 SessionType=x SessionType=+7", 7},
                                                   {"", -1},
                                                   {"sessiontype=4", -1}};
  for (const auto& [text, expected] : cases) {
    uint32_t type = 0;
    const bool found = gParseSessionType(reinterpret_cast<const uint8_t*>(text.data()), text.size(), type);
    EXPECT_EQ(found, expected != -1) << text;
    if (found) {
      // The type is unsigned, so -5 is stored as 4294967291 and is cast back for the comparison.
      EXPECT_EQ(int32_t(type), expected) << text;
    }
  }
}

}  // namespace

TEST_F(KavoConnectionTest, TheMatchRoomListsThePlayersOfAGameItIsNotIn) {
  ASSERT_TRUE(fAnn->mOpenSession("Ann's race", 5, 6));
  ASSERT_TRUE(fAnn->mCreateLocalPlayer("Ann"));
  const std::vector<tDpSessionDesc> sessions = fBo->mGetSessionList();
  ASSERT_EQ(sessions.size(), 1u);
  // The id from the list is enough to ask about a game; Bo never joins it.
  const uint16_t key = gReadLE16(sessions[0].fBytes + kDpDescId);
  const std::vector<tKavoConnection::tPlayer> people = fBo->mGetSessionPlayers(key);
  ASSERT_EQ(people.size(), 1u) << "Bo looks in without joining";
  EXPECT_EQ(people[0].fName, "Ann");
  EXPECT_GE(people[0].fLatency, 0.0f);
  EXPECT_EQ(fBo->mGetLocalPlayerID(), tKavoConnection::kNoPlayer) << "looking is no joining";
  tDpPlayerCaps caps;
  EXPECT_EQ(dpGetPlayerCaps(fBo->mGetHandle(), people[0].fId, &caps, 0), kDpOk) << "the listed latency is kept";
  EXPECT_EQ(caps.fBytes[4], 0) << "and the player is nobody local";
  EXPECT_TRUE(fBo->mGetSessionPlayers(0).empty()) << "no game chosen: nobody";
  // Ann's is the only game on this relay, so an id 7 higher names none.
  EXPECT_TRUE(fBo->mGetSessionPlayers(uint16_t(key + 7)).empty()) << "a game that is not there: nobody";
}

// The lists the match room shows are taken without waiting: each poll returns at once, the answer
// is taken in a later one, a relay that does not answer ends the question empty at the library's
// time limit, and an answer about a game no longer chosen is let go.
TEST_F(KavoConnectionTest, TheMatchRoomsListsArePolledWithoutWaiting) {
  ASSERT_TRUE(fAnn->mOpenSession("Ann's race", 5, 6));
  ASSERT_TRUE(fAnn->mCreateLocalPlayer("Ann"));
  std::vector<tDpSessionDesc> sessions;
  EXPECT_FALSE(fBo->mPollSessionList(sessions)) << "asked, not yet answered: the caller goes on";
  // Limits the polling loop to 1500 tries. mServe leaves the clock alone, so the question cannot
  // end by its time limit here and the result must come from the relay.
  int32_t polls = 0;
  while (!fBo->mPollSessionList(sessions) && ++polls < 1500) mServe(1);
  ASSERT_EQ(sessions.size(), 1u);
  const uint16_t key = gReadLE16(sessions[0].fBytes + kDpDescId);
  std::vector<tKavoConnection::tPlayer> people;
  EXPECT_FALSE(fBo->mPollSessionPlayers(key, people));
  // The choice changes while the question is out: its answer is not the other game's.
  const uint16_t other = uint16_t(key + 7);
  polls = 0;
  while (!fBo->mPollSessionPlayers(other, people) && ++polls < 1500) mServe(1);
  EXPECT_TRUE(people.empty()) << "Ann's game's answer was let go and the other game asked about";
  EXPECT_TRUE(fBo->mPollSessionPlayers(0, people));
  EXPECT_TRUE(people.empty()) << "no game chosen: nobody, at once";
  polls = 0;
  while (!fBo->mPollSessionPlayers(key, people) && ++polls < 1500) mServe(1);
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0].fName, "Ann");
  // The relay stops answering: the polls still return at once, and the library's limit ends it.
  EXPECT_FALSE(fBo->mPollSessionList(sessions));
  // The relay is no longer polled and the clock has not moved, so a second look finds the question
  // still open.
  EXPECT_FALSE(fBo->mPollSessionList(sessions));
  // Moves the clock to where the library gives up. The next poll then reports an end, and the
  // list, which held Ann's game earlier, must be empty.
  fNow += 2000;
  EXPECT_TRUE(fBo->mPollSessionList(sessions));
  EXPECT_TRUE(sessions.empty());
}
