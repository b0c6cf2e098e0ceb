// The session library against a real relay on 127.0.0.1 (a free port): servers, sessions and
// players, stamped messages, notices, the host, joins locked, freeze and resume, injected delay
// and loss, and a client that sends random frames. Loops are bounded in rounds; the library's
// time limits read a fake clock the tests move.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/session/relay/tRelayServer.h"
#include "platform/session/tDpWire.h"
#include "engine/core/tByteOrder.h"
#include "platform/tKavoLibrary.h"

namespace {

// One received message. A notice from the relay has source 0, two letters of kind and a
// little-endian id from byte 2: "d1" and then the new player's id. Messages too short for these
// give an empty kind or id 0 instead of a read past the end.
struct tMessage {
  dpid_t fFrom = 0, fTo = 0;
  std::vector<uint8_t> fBytes;
  std::string mKind() const { return fBytes.size() >= 2 ? std::string(fBytes.begin(), fBytes.begin() + 2) : ""; }
  uint16_t mId() const { return fBytes.size() >= 4 ? gReadLE16(&fBytes[2]) : 0; }
};

// The context is the address of the fixture's fNow, so a test moves the library's time by adding
// to that field.
uint64_t gFakeClock(void* context) { return *static_cast<uint64_t*>(context); }

// Sets no session id, which is what makes dpOpen create a session. Opening a description that came
// back from the relay, with its id, joins that session instead.
tDpSessionDesc gNewSession(const char* name, uint16_t type = 778, uint16_t maxPlayers = 8) {
  tDpSessionDesc desc;
  gWriteLE16(desc.fBytes + kDpDescType, type);
  gWriteLE16(desc.fBytes + kDpDescMaxPlayers, maxPlayers);
  gWriteLE16(desc.fBytes + kDpDescFlags, 3);
  std::strncpy(reinterpret_cast<char*>(desc.fBytes + kDpDescName), name, kDpMaxSessionName);
  desc.fBytes[kDpDescUserFlags] = 1;
  return desc;
}

// fDone says that an answer came, fOk that it carried a description. A refused open ends with
// fDone true and fOk false, so a test can tell refusal from silence.
struct tOpenAnswer {
  bool fDone = false;
  bool fOk = false;
  tDpSessionDesc fDesc;
};

// The description is copied, so the test does not depend on the pointer after the callback
// returns.
int gOnOpen(const tDpSessionDesc* desc, int32_t*, int32_t, void* context) {
  auto* answer = static_cast<tOpenAnswer*>(context);
  answer->fDone = true;
  answer->fOk = desc != nullptr;
  if (desc != nullptr) answer->fDesc = *desc;
  return 1;
}

struct tPlayerList {
  bool fDone = false;
  std::vector<std::pair<dpid_t, std::string>> fPlayers;
  std::vector<int32_t> fFlags;
};

// A call with kDpIdNone is the end marker and is not stored. A refused create brings only that
// marker, which leaves the list empty.
void gOnPlayer(dpid_t id, const char* name, int32_t flags, void* context) {
  auto* list = static_cast<tPlayerList*>(context);
  if (id == kDpIdNone) {
    list->fDone = true;
    return;
  }
  list->fPlayers.emplace_back(id, name);
  list->fFlags.push_back(flags);
}

struct tSessionList {
  bool fDone = false;
  std::vector<tDpSessionDesc> fSessions;
};

// A null description marks the end of the list.
int gOnSession(const tDpSessionDesc* desc, int32_t*, int32_t, void* context) {
  auto* list = static_cast<tSessionList*>(context);
  if (desc == nullptr)
    list->fDone = true;
  else
    list->fSessions.push_back(*desc);
  return 1;
}

// One real relay and up to three library instances, all in one thread: nothing moves unless a test
// pumps. ENet runs on real time while the library's limits run on fNow, so a slow machine does not
// use up a request's time limit.
class RelayTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fRelay->mStart("127.0.0.1", 0, "Test relay"));
    // Per relay port: the test programs run side by side.
    fIni = testing::TempDir() + "relay_test_dp_" + std::to_string(fRelay->mPort()) + ".ini";
    // The file carries the relay's port, so it can be written only after mStart and must exist
    // before the instances are created.
    mWriteIni("");
    fA = mConnect();
    fB = mConnect();
    ASSERT_TRUE(fA != nullptr && fB != nullptr);
  }

  // Runs before the fixture's members are destroyed, so the instances close while the relay object
  // still exists, unless the test dropped it. Tests that destroy an instance themselves set its
  // pointer to null, which is skipped here.
  void TearDown() override {
    for (dp_t dp : {fA, fB, fC})
      if (dp != nullptr) dpDestroy(dp, 0);
    dpini_SetFile(nullptr);
    std::remove(fIni.c_str());
  }

  void mWriteIni(const std::string& extra) {
    std::FILE* file = std::fopen(fIni.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "[Relay]\nRelayAddress=127.0.0.1\nRelayPort=%u\n%s", unsigned(fRelay->mPort()), extra.c_str());
    // Closing writes the buffered text out before the library is pointed at the file.
    std::fclose(file);
    dpini_SetFile(fIni.c_str());
  }

  // A file name given as frozen makes the new instance resume from that file; null starts it
  // without a session. The clock is set before the instance is first drained.
  dp_t mConnect(const char* frozen = nullptr) {
    dp_t dp = nullptr;
    if (dpCreate(&dp, nullptr, nullptr, frozen) != kDpOk) return nullptr;
    dpSetClock(dp, gFakeClock, &fNow);
    return dp;
  }

  // Serves the relay and drains every instance until `done` holds; at most `rounds` rounds of at
  // most 2 ms each.
  bool mPumpUntil(const std::function<bool()>& done, int rounds = 1500) {
    // The condition is asked after each round, so at least one round runs. A condition that is
    // never true makes this a pump of fixed length, which the tests use to show that something
    // does not arrive.
    for (int i = 0; i < rounds; ++i) {
      // One test destroys the relay, hence the check.
      if (fRelay) fRelay->mPoll(1);
      mDrain(fA, fInA);
      mDrain(fB, fInB);
      mDrain(fC, fInC);
      if (done()) return true;
    }
    return false;
  }

  void mDrain(dp_t dp, std::vector<tMessage>& into) {
    if (dp == nullptr) return;
    // The bound keeps a flood of messages from holding the loop; what is left waits for the next
    // round.
    for (int i = 0; i < 64; ++i) {
      uint8_t buffer[514];
      // dpReceive takes the buffer's capacity in size and puts the message's length there, so size
      // is set anew for each message.
      size_t size = sizeof buffer;
      tMessage message;
      if (dpReceive(dp, &message.fFrom, &message.fTo, 0, buffer, &size) != kDpOk) return;
      message.fBytes.assign(buffer, buffer + size);
      into.push_back(std::move(message));
    }
  }

  // Serves for creating and for joining. The returned description holds the id the relay gave the
  // session, so it can be passed to another instance's open.
  tDpSessionDesc mOpen(dp_t dp, const tDpSessionDesc& desc) {
    tOpenAnswer answer;
    EXPECT_EQ(dpOpen(dp, &desc, gOnOpen, &answer), kDpOk);
    EXPECT_TRUE(mPumpUntil([&] { return answer.fDone; }));
    EXPECT_TRUE(answer.fOk);
    return answer.fDesc;
  }

  dpid_t mCreatePlayer(dp_t dp, const char* name) {
    tPlayerList created;
    EXPECT_EQ(dpCreatePlayer(dp, gOnPlayer, &created, name), kDpOk);
    // Ends at the first player or at the end marker, whichever comes first. A refusal has only the
    // marker, and the result is then kDpIdNone.
    EXPECT_TRUE(mPumpUntil([&] { return created.fDone || !created.fPlayers.empty(); }));
    return created.fPlayers.empty() ? kDpIdNone : created.fPlayers[0].first;
  }

  std::vector<tDpSessionDesc> mListSessions(dp_t dp) {
    tSessionList list;
    tDpSessionDesc filter = gNewSession("");
    // The 1750 ms are counted on the fake clock, which stands still here, so the list has to end
    // by the relay's answer and not by its time limit.
    EXPECT_EQ(dpEnumSessions(dp, &filter, 0, 1750, gOnSession, &list), kDpOk);
    EXPECT_TRUE(mPumpUntil([&] { return list.fDone; }));
    return list.fSessions;
  }

  // Session 0 stands for the session the instance is in.
  tPlayerList mListPlayers(dp_t dp, uint16_t session = 0) {
    tPlayerList list;
    EXPECT_EQ(dpEnumPlayers(dp, session, gOnPlayer, &list, 1750), kDpOk);
    EXPECT_TRUE(mPumpUntil([&] { return list.fDone; }));
    return list;
  }

  // Only messages with source 0 count, so a player's message that happens to begin with the same
  // letters is not taken for a notice.
  static bool mHas(const std::vector<tMessage>& in, const std::string& kind, dpid_t id) {
    for (const tMessage& message : in)
      if (message.fFrom == 0 && message.mKind() == kind && message.mId() == id) return true;
    return false;
  }

  // A joined pair: A hosts "Table" with Ann, B joins with Bo.
  void mJoinedPair() {
    fSession = mOpen(fA, gNewSession("Table"));
    // Ann comes before B's open because a session without a player cannot be joined.
    fAnn = mCreatePlayer(fA, "Ann");
    const uint16_t id = gReadLE16(fSession.fBytes + kDpDescId);
    ASSERT_NE(id, 0);
    mOpen(fB, fSession);
    fBo = mCreatePlayer(fB, "Bo");
    // A must have heard of Bo before the inboxes are cleared, or the late notice would turn up
    // among the messages a test counts.
    ASSERT_TRUE(mPumpUntil([&] { return mHas(fInA, "d1", fBo); }));
    for (const tMessage& message : fInA)
      if (message.mKind() == "d1") {
        // "Bo" and its end byte take offsets 16 to 18, so the notice needs at least 19 bytes
        // before the name is read.
        ASSERT_GT(message.fBytes.size(), 18u);
        EXPECT_STREQ(reinterpret_cast<const char*>(&message.fBytes[16]), "Bo") << "the name from offset 16";
      }
    fInA.clear();
    fInB.clear();
  }

  uint64_t fNow = 1000;
  std::vector<std::string> fLog;
  // Declared after fLog and so destroyed before it: the callback cannot write to a list that is
  // already gone.
  std::unique_ptr<tRelayServer> fRelay =
      std::make_unique<tRelayServer>([this](const std::string& line) { fLog.push_back(line); });
  std::string fIni;
  dp_t fA = nullptr, fB = nullptr, fC = nullptr;
  std::vector<tMessage> fInA, fInB, fInC;
  tDpSessionDesc fSession;
  dpid_t fAnn = kDpIdNone, fBo = kDpIdNone;
};

TEST_F(RelayTest, ListsTheServerWithItsPing) {
  struct tServers {
    std::vector<std::string> fNames;
    bool fDone = false;
  } servers;
  auto onServer = [](const char* name, uint16_t, int32_t, int32_t, void* context) {
    auto* list = static_cast<tServers*>(context);
    // A null name ends the list, as a null description does for sessions.
    if (name == nullptr)
      list->fDone = true;
    else
      list->fNames.push_back(name);
    return 1;
  };
  ASSERT_EQ(dpEnumServers(fA, 2000, onServer, &servers), kDpOk);
  ASSERT_TRUE(mPumpUntil([&] { return servers.fDone; }));
  EXPECT_EQ(servers.fNames, std::vector<std::string>{"Test relay"});
  // The name the relay was started with is accepted; a name no server has is refused.
  EXPECT_EQ(dpSetGameServer(fA, "Test relay"), kDpOk);
  EXPECT_EQ(dpSetGameServer(fA, "Elsewhere"), kDpNoSuchSession);
}

TEST_F(RelayTest, OpensListsAndJoinsASessionWithIncreasingPlayerIds) {
  EXPECT_TRUE(mListSessions(fB).empty());
  const tDpSessionDesc opened = mOpen(fA, gNewSession("Table"));
  EXPECT_STREQ(reinterpret_cast<const char*>(opened.fBytes + kDpDescName), "Table");
  // Listed, but not joinable before it has a player; then joinable.
  std::vector<tDpSessionDesc> listed = mListSessions(fB);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_FALSE(gDpSessionJoinable(listed[0]));
  const dpid_t ann = mCreatePlayer(fA, "Ann");
  const dpid_t al = mCreatePlayer(fA, "Al");
  EXPECT_LT(ann, al);
  // The name is refused even though the same machine owns the first Ann.
  EXPECT_EQ(mCreatePlayer(fA, "Ann"), kDpIdNone) << "a name taken is refused";
  listed = mListSessions(fB);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(gDpSessionJoinable(listed[0]));
  // Ann and Al are counted; the refused second Ann is not.
  EXPECT_EQ(gReadLE16(listed[0].fBytes + kDpDescPlayers), 2);

  mOpen(fB, listed[0]);
  const dpid_t bo = mCreatePlayer(fB, "Bo");
  // Ids rise across machines too, not just within one.
  EXPECT_LT(al, bo);
  const tPlayerList players = mListPlayers(fB);
  ASSERT_EQ(players.fPlayers.size(), 3u);
  EXPECT_EQ(players.fPlayers[0], std::make_pair(ann, std::string("Ann")));
  EXPECT_EQ(players.fFlags, (std::vector<int32_t>{0, 0, 1})) << "only Bo is B's";
  char name[kDpMaxName + 1];
  // B joined after Al was created, so the name has to be known without having seen Al arrive.
  ASSERT_EQ(dpGetPlayerName(fB, al, name, sizeof name), kDpOk);
  EXPECT_STREQ(name, "Al");

  ASSERT_EQ(dpDestroyPlayer(fA, al), kDpOk);
  // B must have heard the leave first: below, the answer for a player that exists but is another's
  // differs from the answer for one that is gone.
  ASSERT_TRUE(mPumpUntil([&] { return mHas(fInB, "d2", al); }));
  EXPECT_EQ(mListPlayers(fB).fPlayers.size(), 2u);
  EXPECT_EQ(dpDestroyPlayer(fB, ann), kDpNotOwner);
  EXPECT_EQ(dpDestroyPlayer(fB, al), kDpEmpty) << "already gone";
}

TEST_F(RelayTest, RelaysMessagesStampedWithTheirSource) {
  mJoinedPair();
  fC = mConnect();
  mOpen(fC, fSession);
  const dpid_t cy = mCreatePlayer(fC, "Cy");
  // Both notices have to be in before the inboxes are cleared, since the wait further down
  // compares exact message counts.
  ASSERT_TRUE(mPumpUntil([&] { return mHas(fInA, "d1", cy) && mHas(fInB, "d1", cy); }));
  fInA.clear();
  fInB.clear();
  fInC.clear();
  const uint8_t reliable[] = {'D', 1, 2, 3};
  const uint8_t unreliable[] = {'D', 9};
  ASSERT_EQ(dpSend(fA, fAnn, fBo, 1, reliable, sizeof reliable), kDpOk);
  ASSERT_EQ(dpSend(fA, fAnn, fBo, 0, unreliable, sizeof unreliable), kDpOk);
  // Only the first two bytes of the array are sent. Being sent to everybody, the message should
  // reach A and C but not come back to B.
  ASSERT_EQ(dpSend(fB, fBo, kDpIdAll, 1, reliable, 2), kDpOk);
  // B has the two messages from Ann; A and C have one each from Bo.
  ASSERT_TRUE(mPumpUntil([&] { return fInB.size() == 2 && fInA.size() == 1 && fInC.size() == 1; }));

  EXPECT_EQ(fInB[0].fFrom, fAnn);
  EXPECT_EQ(fInB[0].fTo, fBo);
  EXPECT_EQ(fInB[0].fBytes, std::vector<uint8_t>(reliable, reliable + 4));
  EXPECT_EQ(fInB[1].fBytes, std::vector<uint8_t>(unreliable, unreliable + 2));
  EXPECT_EQ(fInA[0].fFrom, fBo);
  // A message sent to everybody arrives addressed to the receiver's own player, not to kDpIdAll.
  EXPECT_EQ(fInA[0].fTo, fAnn);
  EXPECT_EQ(fInC[0].fFrom, fBo);
  EXPECT_EQ(fInC[0].fTo, cy);
  // A machine cannot send for another's player, nor to a player not in the session.
  EXPECT_EQ(dpSend(fA, fBo, fAnn, 1, reliable, 4), kDpNotOwner);
  EXPECT_EQ(dpSend(fA, fAnn, 4000, 1, reliable, 4), kDpNoSuchPlayer);
  // One byte over the limit is refused at the call, before anything is sent.
  std::vector<uint8_t> big(kDpMaxMessage + 1, 'D');
  EXPECT_EQ(dpSend(fA, fAnn, fBo, 1, big.data(), big.size()), kDpBadParam);
  // A message too large for the receiver's buffer: asked without a buffer it stays, given a
  // buffer too small it is dropped, so no sender can block the queue.
  ASSERT_EQ(dpSend(fA, fAnn, fBo, 1, big.data(), 300), kDpOk);
  dpid_t from = 0, to = 0;
  size_t size = 0;
  bool waiting = false;
  // The loop is written out because mPumpUntil would drain B with a larger buffer and take the
  // message away.
  for (int i = 0; i < 1500 && !waiting; ++i) {
    fRelay->mPoll(1);
    size = 0;
    waiting = dpReceive(fB, &from, &to, 0, nullptr, &size) == kDpBufferTooSmall;
  }
  ASSERT_TRUE(waiting);
  EXPECT_EQ(size, 300u);
  uint8_t small[255];
  size = sizeof small;
  EXPECT_EQ(dpReceive(fB, &from, &to, 0, small, &size), kDpBufferTooSmall);
  size = sizeof small;
  // The queue is empty now, so the failed read before this one did remove the message.
  EXPECT_EQ(dpReceive(fB, &from, &to, 0, small, &size), kDpEmpty);
}

TEST_F(RelayTest, SendsEveryNoticeAndKeepsTheHost) {
  mJoinedPair();
  dpid_t host = 0;
  ASSERT_EQ(dpGetCurrentHostId(fB, &host), kDpOk);
  EXPECT_EQ(host, fAnn);
  // Capabilities: the local flag, and the latency the relay measured at the last listing.
  mListPlayers(fA);
  tDpPlayerCaps caps;
  ASSERT_EQ(dpGetPlayerCaps(fA, fAnn, &caps, 0), kDpOk);
  EXPECT_EQ(caps.fBytes[4] & 1, 1);
  ASSERT_EQ(dpGetPlayerCaps(fA, fBo, &caps, 0), kDpOk);
  EXPECT_EQ(caps.fBytes[4] & 1, 0);
  EXPECT_LT(gReadLE16(caps.fBytes + 8), 1000) << "127.0.0.1 answers in well under a second";
  tDpAppVersion version;
  ASSERT_EQ(dpGetAppVersion(fA, &version), kDpOk);
  // The two 16-bit parts are joined into one number for the comparison: 205 and 2 give 205002.
  EXPECT_NE(gReadLE16(version.fBytes + 25) * 1000 + gReadLE16(version.fBytes + 27), 205 * 1000 + 2)
      << "never the version a seat shows before its version message";
  // A name and data change, a description change.
  ASSERT_EQ(dpSetPlayerName(fB, fBo, "Bob"), kDpOk);
  // The length 5 includes the end byte of "gold", so the other side can compare the data as a
  // string.
  ASSERT_EQ(dpSetPlayerData(fB, fBo, 1, "gold", 5), kDpOk);
  ASSERT_TRUE(mPumpUntil([&] {
    // Set anew on each try, because the call overwrites it with the length it found.
    size_t size = 8;
    char data[8];
    return dpGetPlayerData(fA, fBo, 1, data, &size) == kDpOk && size == 5 && std::strcmp(data, "gold") == 0;
  }));
  EXPECT_TRUE(mHas(fInA, "d3", fBo));
  char name[kDpMaxName + 1];
  ASSERT_EQ(dpGetPlayerName(fA, fBo, name, sizeof name), kDpOk);
  EXPECT_STREQ(name, "Bob");
  EXPECT_EQ(dpSetPlayerName(fA, fBo, "Mallory"), kDpNotOwner);
  tDpSessionDesc desc;
  size_t size = sizeof desc.fBytes;
  ASSERT_EQ(dpGetSessionDesc(fA, &desc, &size), kDpOk);
  // One byte of the description just fetched is changed, so the other fields go back to the relay
  // as they were.
  desc.fBytes[kDpDescUserFlags] = 7;
  EXPECT_EQ(dpSetSessionDesc(fB, &desc, 0), kDpNotOwner) << "only the host changes the description";
  ASSERT_EQ(dpSetSessionDesc(fA, &desc, 0), kDpOk);
  ASSERT_TRUE(mPumpUntil([&] { return mHas(fInB, "d7", 0); }));
  ASSERT_EQ(dpGetSessionDesc(fB, &desc, &size), kDpOk);
  EXPECT_EQ(desc.fBytes[kDpDescUserFlags], 7);
  // The host's machine leaves: Bo's machine hosts, and hears Ann leave.
  ASSERT_EQ(dpClose(fA), kDpOk);
  // The wait needs both the leave and the new host, in whichever order they come.
  ASSERT_TRUE(mPumpUntil([&] { return mHas(fInB, "d2", fAnn) && mHas(fInB, "d6", fBo); }));
  ASSERT_EQ(dpGetCurrentHostId(fB, &host), kDpOk);
  EXPECT_EQ(host, fBo);
}

TEST_F(RelayTest, ObjectDeltasTellOfTheServerAndThePlayers) {
  mJoinedPair();
  // The first byte of each request, 10 or 3, is the kind that delta looks for at offset 16 of the
  // answers.
  const uint8_t servers[] = {10, 0x0A, 0x03}, players[] = {3, 1, 0};
  ASSERT_EQ(dpRequestObjectDeltas(fB, 1, servers, sizeof servers), kDpOk);
  ASSERT_EQ(dpRequestObjectDeltas(fB, 1, players, sizeof players), kDpOk);
  // Returns a pointer into fInB, which a further pump may move, so the tests call it again instead
  // of keeping the result. The size check covers the furthest field read below, the two bytes at
  // 118 and 119.
  auto delta = [&](uint8_t kind) -> const tMessage* {
    for (const tMessage& message : fInB)
      if (message.mKind() == "d+" && message.fBytes.size() >= 120 && message.fBytes[16] == kind) return &message;
    return nullptr;
  };
  ASSERT_TRUE(mPumpUntil([&] { return delta(10) != nullptr; }));
  EXPECT_STREQ(reinterpret_cast<const char*>(&delta(10)->fBytes[52]), "Test relay");
  EXPECT_EQ(gReadLE16(&delta(10)->fBytes[118]), 2) << "players on the server";
  // A delta about players is expected only after a change, so Ann has to leave before the wait.
  ASSERT_EQ(dpDestroyPlayer(fA, fAnn), kDpOk);
  ASSERT_TRUE(mPumpUntil([&] { return delta(3) != nullptr; }));
  const tMessage& left = *delta(3);
  EXPECT_EQ(gReadLE16(&left.fBytes[42]), fAnn);
  EXPECT_EQ(left.fBytes[6] & 2, 2);
  EXPECT_EQ(gReadLE32(&left.fBytes[10]), 21u);
  // An instance that asked for player deltas hears of the leave as "d+" and gets no "d2" besides.
  EXPECT_FALSE(mHas(fInB, "d2", fAnn)) << "a leave is told once";
}

TEST_F(RelayTest, LockedJoinsAreRefusedUntilUnlocked) {
  mJoinedPair();
  EXPECT_EQ(dpEnableNewPlayers(fB, 0), kDpNotOwner);
  ASSERT_EQ(dpEnableNewPlayers(fA, 0), kDpOk);
  // B learns of the lock as a changed description, the same notice as for dpSetSessionDesc.
  ASSERT_TRUE(mPumpUntil([&] { return mHas(fInB, "d7", 0); }));
  std::vector<tDpSessionDesc> listed = mListSessions(fB);
  // A locked session stays in the list; it is only marked as not joinable.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_FALSE(gDpSessionJoinable(listed[0]));
  fC = mConnect();
  tOpenAnswer refused;
  // The call itself succeeds; the refusal comes later, through the callback.
  ASSERT_EQ(dpOpen(fC, &fSession, gOnOpen, &refused), kDpOk);
  ASSERT_TRUE(mPumpUntil([&] { return refused.fDone; }));
  EXPECT_FALSE(refused.fOk);
  // The lock also holds for a machine that is already in the session.
  EXPECT_EQ(mCreatePlayer(fB, "Bea"), kDpIdNone) << "no new player while locked";
  ASSERT_EQ(dpEnableNewPlayers(fA, 1), kDpOk);
  // Each try runs a whole listing with its own pump inside, so 20 outer rounds are enough. If the
  // list were empty, at(0) would throw rather than read past the end.
  ASSERT_TRUE(mPumpUntil([&] { return gDpSessionJoinable(mListSessions(fB).at(0)); }, 20));
  mOpen(fC, fSession);
  EXPECT_NE(mCreatePlayer(fC, "Cy"), kDpIdNone);
}

TEST_F(RelayTest, FrozenSessionResumesWithItsPlayers) {
  mJoinedPair();
  const std::string frozen = testing::TempDir() + "relay_test_freeze_" + std::to_string(fRelay->mPort()) + ".dat";
  ASSERT_EQ(dpFreeze(fB, frozen.c_str()), kDpOk);
  // The instance must report that it is ready before it is destroyed, so that the freeze is
  // complete on both sides.
  ASSERT_TRUE(mPumpUntil([&] { return dpReadyToFreeze(fB) == kDpOk; }));
  dpDestroy(fB, 0);
  // A null pointer keeps the pump and TearDown away from the destroyed instance.
  fB = nullptr;
  // The relay keeps Bo for the resume: A hears no leave.
  mPumpUntil([] { return false; }, 30);
  EXPECT_FALSE(mHas(fInA, "d2", fBo));
  std::FILE* file = std::fopen(frozen.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  uint8_t record[18];
  ASSERT_EQ(std::fread(record, 1, sizeof record, file), sizeof record);
  std::fclose(file);
  // The token is 64 bits, low half at offset 10 and high half at 14. It is turned into decimal
  // text to search the log for it.
  const std::string token = std::to_string(uint64_t(gReadLE32(record + 10)) | uint64_t(gReadLE32(record + 14)) << 32);
  fB = mConnect(frozen.c_str());
  ASSERT_NE(fB, nullptr);
  tDpSessionDesc desc;
  size_t size = sizeof desc.fBytes;
  // Three answers tell the state of a resume: kDpEmpty while it runs, kDpOk once it succeeded,
  // kDpNotOpen when it failed.
  ASSERT_EQ(dpGetSessionDesc(fB, &desc, &size), kDpEmpty) << "still resuming";
  ASSERT_TRUE(mPumpUntil([&] { return dpGetSessionDesc(fB, &desc, &size) == kDpOk; }));
  EXPECT_EQ(gReadLE16(desc.fBytes + kDpDescId), gReadLE16(fSession.fBytes + kDpDescId));
  const uint8_t hello[] = {'D', 5};
  // No player was created after the resume: Bo keeps the old id and can send at once.
  ASSERT_EQ(dpSend(fB, fBo, fAnn, 1, hello, 2), kDpOk) << "Bo is this instance's again";
  ASSERT_TRUE(mPumpUntil([&] { return !fInA.empty() && fInA.back().fFrom == fBo; }));
  // A second resume with the same file finds nothing to take.
  fC = mConnect(frozen.c_str());
  ASSERT_TRUE(mPumpUntil([&] { return dpGetSessionDesc(fC, &desc, &size) != kDpEmpty; }));
  // The first resume used up the token, so the same file gives no session a second time.
  EXPECT_EQ(dpGetSessionDesc(fC, &desc, &size), kDpNotOpen);
  for (const std::string& line : fLog) EXPECT_EQ(line.find(token), std::string::npos) << "no secret in the log";
  std::remove(frozen.c_str());
}

TEST_F(RelayTest, RequestsEndInTimeAndALostRelayIsToldOnce) {
  mJoinedPair();
  // The relay is not served: the list ends at its time limit on the fake clock.
  tPlayerList never;
  // The test drains A directly from here on, since mPumpUntil would serve the relay and the list
  // would be answered.
  ASSERT_EQ(dpEnumPlayers(fA, 0, gOnPlayer, &never, 1750), kDpOk);
  // The limit is 1750 ms: at 1749 the request is still open, and one more millisecond ends it.
  fNow += 1749;
  mDrain(fA, fInA);
  EXPECT_FALSE(never.fDone);
  fNow += 1;
  mDrain(fA, fInA);
  EXPECT_TRUE(never.fDone);
  // A relay that stops lets its peers go: "d9" once, then sends fail.
  fRelay.reset();
  for (int i = 0; i < 1500 && !mHas(fInA, "d9", 0); ++i) mDrain(fA, fInA);
  ASSERT_TRUE(mHas(fInA, "d9", 0));
  // One more drain gives a second "d9" the chance to show up before they are counted.
  mDrain(fA, fInA);
  size_t lost = 0;
  for (const tMessage& message : fInA) lost += message.mKind() == "d9" ? 1 : 0;
  EXPECT_EQ(lost, 1u);
  const uint8_t bytes[] = {'D'};
  EXPECT_EQ(dpSend(fA, fAnn, fBo, 1, bytes, 1), kDpNotConnected);
}

TEST_F(RelayTest, ShutdownLeavesInOrder) {
  mJoinedPair();
  int32_t result = dpShutdown(fB, 0, 0, 0);
  // The first call only starts the shutdown. The caller repeats it until the answer is no longer
  // kDpBusy, with the relay served in between.
  EXPECT_EQ(result, kDpBusy);
  ASSERT_TRUE(mPumpUntil([&] { return (result = dpShutdown(fB, 0, 0, 0)) != kDpBusy; }));
  EXPECT_EQ(result, kDpOk);
  ASSERT_TRUE(mPumpUntil([&] { return mHas(fInA, "d2", fBo); })) << "the relay let Bo go at once";
  EXPECT_TRUE(std::none_of(fInB.begin(), fInB.end(), [](const tMessage& m) { return m.mKind() == "d9"; }))
      << "a shutdown is no lost connection";
}

TEST_F(RelayTest, InjectedDelayHoldsAndLossDropsOnlyUnreliableMessages) {
  mJoinedPair();
  // A delay of 100 ms, and one unreliable message in two lost.
  dpSetNetSim(fA, {100, 2});
  const uint8_t bytes[] = {'D', 1};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(dpSend(fA, fAnn, fBo, 0, bytes, 2), kDpOk);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(dpSend(fA, fAnn, fBo, 1, bytes, 2), kDpOk);
  // The clock stands still during these rounds, so nothing may come through however long they
  // take.
  mPumpUntil([] { return false; }, 30);
  EXPECT_TRUE(fInB.empty()) << "held for 100 ms of the clock";
  fNow += 100;
  // Of four unreliable messages two get through, and with the three reliable ones that makes five.
  ASSERT_TRUE(mPumpUntil([&] { return fInB.size() >= 5; }));
  // The wait above stops at five, so these rounds are there to catch a sixth.
  mPumpUntil([] { return false; }, 30);
  EXPECT_EQ(fInB.size(), 5u) << "two of four unreliable lost, every reliable one arrives";
}

TEST_F(RelayTest, SurvivesAClientSendingRandomFrames) {
  mJoinedPair();
  // A bare ENet host, without the session library, so no check on the sending side stands between
  // the random bytes and the relay.
  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(host, nullptr);
  ENetAddress address;
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = fRelay->mPort();
  ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
  bool connected = false;
  ASSERT_TRUE(mPumpUntil([&] {
    ENetEvent event;
    while (enet_host_service(host, &event, 0) > 0) connected |= event.type == ENET_EVENT_TYPE_CONNECT;
    return connected;
  }));
  // The fixed seed gives the same frames in each run, so a failure can be repeated.
  std::mt19937 random(63);
  const uint64_t droppedBefore = fRelay->mCore().mDropped();
  for (int frame = 0; frame < 2000; ++frame) {
    // Lengths run from 0 to 119, so empty messages are sent too.
    std::vector<uint8_t> bytes(random() % 120);
    for (auto& byte : bytes) byte = uint8_t(random());
    // Every fourth frame a known operation with random fields.
    if (!bytes.empty() && frame % 4 == 0) bytes[0] = uint8_t(1 + random() % dpwire::kResume);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), frame % 2 ? ENET_PACKET_FLAG_RELIABLE : 0);
    enet_peer_send(peer, uint8_t(frame % 2), packet);
    // Sending and serving in turns of 50 frames keeps the queues short on both sides.
    if (frame % 50 == 0) {
      enet_host_flush(host);
      fRelay->mPoll(0);
    }
  }
  enet_host_flush(host);
  mPumpUntil([&] {
    ENetEvent event;
    while (enet_host_service(host, &event, 0) > 0)
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    // Unreliable frames may get lost and some frames may be valid, so the wait asks for more than
    // 1000 drops out of 2000 frames, not for an exact number.
    return fRelay->mCore().mDropped() > droppedBefore + 1000;
  });
  EXPECT_GT(fRelay->mCore().mDropped(), droppedBefore);
  EXPECT_EQ(fLog.size(), fRelay->mCore().mDropped()) << "a debug line for every message dropped";
  enet_host_destroy(host);
  // The others play on.
  const uint8_t bytes[] = {'D', 7};
  ASSERT_EQ(dpSend(fA, fAnn, fBo, 1, bytes, 2), kDpOk);
  ASSERT_TRUE(mPumpUntil([&] { return !fInB.empty() && fInB.back().fFrom == fAnn; }));
}

// The core alone: a forged source and out-of-bounds fields are dropped with a debug line.
TEST(RelayCoreTest, DropsForgedAndMalformedMessages) {
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> sent;
  std::vector<std::string> log;
  tRelayCore core(
      "Core", [&](uint32_t peer, uint8_t, const std::vector<uint8_t>& bytes) { sent.emplace_back(peer, bytes); },
      [&](const std::string& line) { log.push_back(line); });
  using namespace dpwire;
  // Passes the message straight to the core, with no network between, at time 0. The result is the
  // core's own verdict on it.
  auto handle = [&](uint32_t peer, const tWriter& message, uint8_t channel = kReliable) {
    return core.mHandle(peer, channel, message.mBytes().data(), message.mBytes().size(), 0);
  };
  ASSERT_TRUE(core.mConnect(1) && core.mConnect(2));
  tDesc desc{};
  std::memcpy(desc.data() + kDpDescName, "T", 2);
  ASSERT_TRUE(handle(1, tWriter(kOpen).mU32(1).mDesc(desc)));
  // The first session a core opens has id 1, so with that id in the description peer 2 joins it
  // instead of opening another.
  gWriteLE16(desc.data() + kDpDescId, 1);
  ASSERT_TRUE(handle(2, tWriter(kOpen).mU32(1).mDesc(desc)));
  // Player ids start at 1 as well: Ann is 1 and belongs to peer 1, Bo is 2 and belongs to peer 2.
  // The cases below rely on these numbers.
  ASSERT_TRUE(handle(1, tWriter(kCreatePlayer).mU32(2).mText("Ann")));
  ASSERT_TRUE(handle(2, tWriter(kCreatePlayer).mU32(2).mText("Bo")));
  // Cleared so that whatever is sent from here on is the answer to one of the cases.
  sent.clear();
  const uint8_t body[] = {'D'};
  // Peer 2, the owner of player 2 and not the host, sends each of these. Each case has one thing
  // wrong: the short blob announces 5 bytes and carries none, and the data key is the first value
  // past the allowed range.
  const struct {
    const char* fWhat;
    tWriter fMessage;
    uint8_t fChannel;
  } cases[] = {
      {"a send for another's player", tWriter(kSend).mU16(1).mU16(2).mBlob(body, 1), kReliable},
      {"a trailing byte", tWriter(kSend).mU16(2).mU16(1).mBlob(body, 1).mU8(0), kReliable},
      {"a short blob", tWriter(kSend).mU16(2).mU16(1).mU16(5), kReliable},
      {"a request on the unreliable channel", tWriter(kCreatePlayer).mU32(3).mText("Cy"), kUnreliable},
      {"a destroy of another's player", tWriter(kDestroyPlayer).mU16(1), kReliable},
      {"a rename of another's player", tWriter(kSetPlayerName).mU16(1).mText("Eve"), kReliable},
      {"a data key out of bounds", tWriter(kSetPlayerData).mU16(2).mU8(kMaxDataKeys).mBlob(body, 1), kReliable},
      {"a lock not from the host", tWriter(kEnableNewPlayers).mU8(0), kReliable},
      {"an unknown operation", tWriter(eOp(200)), kReliable},
  };
  for (const auto& c : cases) EXPECT_FALSE(handle(2, c.fMessage, c.fChannel)) << c.fWhat;
  // These drops are silent towards the peer; only the counter and the log show them.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(core.mDropped(), std::size(cases));
  EXPECT_EQ(log.size(), std::size(cases));
  // A name with a control character, or too long, is refused with the end marker.
  EXPECT_FALSE(handle(2, tWriter(kCreatePlayer).mU32(4).mText("Cy\n")));
  ASSERT_EQ(sent.size(), 1u);
  // The player id follows the operation byte and the four bytes of the request number, hence
  // offset 5.
  EXPECT_EQ(gReadLE16(sent[0].second.data() + 5), kDpIdNone);
  // The message laid out by hand: the operation, request number 5 in four bytes, a text length of
  // 64, and then that many letters.
  std::vector<uint8_t> longName = {kCreatePlayer, 5, 0, 0, 0, 64};
  longName.resize(longName.size() + 64, 'x');
  EXPECT_FALSE(core.mHandle(2, kReliable, longName.data(), longName.size(), 0));
}

}  // namespace

// The server's lobby: opened without a description, it holds the players between games; what one
// sends to everybody reaches the others, stamped with its source; it is never listed, takes no
// freeze and has no host; a game opened from it leaves it.
TEST_F(RelayTest, TheServersLobbyCarriesTheMatchRoomsChatAndIsNeverListed) {
  EXPECT_EQ(dpOpen(fA, nullptr, gOnOpen, nullptr), kDpBadParam) << "the lobby's open takes no callback";
  // The lobby's open has no callback to report success, so having a session description serves as
  // the sign of being in.
  const auto inSession = [](dp_t dp) {
    tDpSessionDesc desc;
    size_t size = sizeof desc.fBytes;
    return dpGetSessionDesc(dp, &desc, &size) == kDpOk;
  };
  for (dp_t dp : {fA, fB}) {
    ASSERT_EQ(dpOpen(dp, nullptr, nullptr, nullptr), kDpOk);
    ASSERT_TRUE(mPumpUntil([&] { return inSession(dp); }));
  }
  const dpid_t ann = mCreatePlayer(fA, "Ann");
  const dpid_t bo = mCreatePlayer(fB, "Bo");
  ASSERT_NE(ann, kDpIdNone);
  ASSERT_NE(bo, kDpIdNone);
  // Bo's arrival has to be in before the inboxes are cleared, as the next message at A must be the
  // chat.
  ASSERT_TRUE(mPumpUntil([&] { return mHas(fInA, "d1", bo); }));
  fInA.clear();
  fInB.clear();
  const uint8_t chat[] = {0x43, 0x48, 'h', 'i', 0};
  ASSERT_EQ(dpSend(fB, bo, kDpIdAll, 1, chat, sizeof chat), kDpOk);
  ASSERT_TRUE(mPumpUntil([&] { return !fInA.empty(); }));
  EXPECT_EQ(fInA[0].fFrom, bo);
  EXPECT_EQ(fInA[0].fBytes, std::vector<uint8_t>(chat, chat + sizeof chat));
  dpid_t host = 0;
  EXPECT_EQ(dpGetCurrentHostId(fA, &host), kDpNoSuchPlayer);
  // The failed call also overwrites host, which was set to 0 before.
  EXPECT_EQ(host, kDpIdNone) << "nobody hosts the lobby";
  EXPECT_TRUE(mListSessions(fA).empty()) << "the lobby is no game";
  const size_t dropped = fRelay->mCore().mDropped();
  // The call succeeds on the library's side; the refusal happens in the relay and shows only in
  // its count of dropped messages, which is why the count is read beforehand.
  EXPECT_EQ(dpFreeze(fA, (testing::TempDir() + "lobby_freeze.dat").c_str()), kDpOk);
  ASSERT_TRUE(mPumpUntil([&] { return fRelay->mCore().mDropped() > dropped; })) << "no freeze in the lobby";
  // Ann opens a game: she leaves the lobby, and it is listed.
  mOpen(fA, gNewSession("Table"));
  ASSERT_TRUE(mPumpUntil([&] { return mHas(fInB, "d2", ann); }));
  // One entry, the game; the lobby, which B is still in, is not listed beside it.
  EXPECT_EQ(mListSessions(fB).size(), 1u);
}
