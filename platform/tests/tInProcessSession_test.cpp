// The in-process session service: sessions and players, the sender stamped by the service, the
// notices, and the injected loss and latency.
#include "platform/session/tInProcessSession.h"

#include <gtest/gtest.h>

namespace {

// Drains the connection: it reads until mReceive returns something other than kSessionOk. What it
// returns is consumed, so a second call gives only what arrived in between.
std::vector<tSessionLibrary::tMessage> gReceiveAll(tSessionLibrary& connection) {
  std::vector<tSessionLibrary::tMessage> out;
  tSessionLibrary::tMessage message;
  while (connection.mReceive(message) == kSessionOk) out.push_back(message);
  return out;
}

class InProcessSessionTest : public testing::Test {
 protected:
  // A must create the session before B can join it. The closing drains discard notices from this
  // setup, so the tests can count exactly the messages they cause.
  void SetUp() override {
    ASSERT_EQ(fA->mCreateSession("Pairlock"), kSessionOk);
    ASSERT_EQ(fB->mJoinSession("Pairlock"), kSessionOk);
    ASSERT_EQ(fA->mCreatePlayer("Ann", fAnn), kSessionOk);
    ASSERT_EQ(fB->mCreatePlayer("Bo", fBo), kSessionOk);
    gReceiveAll(*fA);
    gReceiveAll(*fB);
  }
  tInProcessSessionHub fHub;
  // Declared after fHub, so the connections are destroyed before the hub. fC starts outside the
  // session.
  std::unique_ptr<tSessionLibrary> fA = fHub.mConnect(), fB = fHub.mConnect(), fC = fHub.mConnect();
  uint16_t fAnn = 0, fBo = 0;
};

TEST_F(InProcessSessionTest, SessionsAndPlayers) {
  EXPECT_EQ(fC->mCreateSession("Pairlock"), kSessionExists);
  EXPECT_EQ(fC->mJoinSession("Other"), kSessionNoSuchSession);
  uint16_t id = 0;
  EXPECT_EQ(fC->mCreatePlayer("Cy", id), kSessionNotOpen);
  EXPECT_EQ(id, tSessionLibrary::kNoPlayer);
  ASSERT_EQ(fC->mJoinSession("Pairlock"), kSessionOk);
  EXPECT_EQ(fC->mCreatePlayer("Ann", id), kSessionNameTaken);
  ASSERT_EQ(fC->mCreatePlayer("Cy", id), kSessionOk);
  // Ann and Bo already exist, so the two refused attempts above used up no id.
  EXPECT_EQ(id, 3);
  const auto players = fB->mListPlayers();
  ASSERT_EQ(players.size(), 3u);
  EXPECT_EQ(players[1].fName, "Bo");
  EXPECT_TRUE(players[1].fLocal);
  EXPECT_FALSE(players[0].fLocal);
  EXPECT_EQ(fA->mListSessions(), (std::vector<std::string>{"Pairlock"}));
  // One notice only: C joining the session is silent, and creating its player is what A hears of.
  const auto joined = gReceiveAll(*fA);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].fKind, tSessionLibrary::tMessage::kPlayerJoined);
  EXPECT_EQ(joined[0].fName, "Cy");
  EXPECT_EQ(fA->mDestroyPlayer(id), kSessionNoSuchPlayer) << "not its player";
  // Closing the session also removes C's player. B has not read since SetUp, so it finds the join
  // at index 0 and the leave at index 1.
  fC->mCloseSession();
  const auto left = gReceiveAll(*fB);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[1].fKind, tSessionLibrary::tMessage::kPlayerLeft);
  EXPECT_EQ(left[1].fFrom, id);
}

TEST_F(InProcessSessionTest, TheServiceStampsTheSender) {
  const uint8_t bytes[] = {1, 2, 3};
  // Ann belongs to A, so B cannot send in her name, and nothing reaches A.
  EXPECT_EQ(fB->mSend(fAnn, tSessionLibrary::kEveryone, true, bytes, 3), kSessionNoSuchPlayer);
  EXPECT_TRUE(gReceiveAll(*fA).empty());
  ASSERT_EQ(fB->mSend(fBo, tSessionLibrary::kEveryone, true, bytes, 3), kSessionOk);
  const auto got = gReceiveAll(*fA);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].fFrom, fBo);
  // Although sent to kEveryone, the message arrives addressed to the receiving player.
  EXPECT_EQ(got[0].fTo, fAnn);
  EXPECT_EQ(got[0].fBytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(gReceiveAll(*fB).empty()) << "never to the sender itself";
  EXPECT_EQ(fA->mSend(fAnn, 99, true, bytes, 3), kSessionNoSuchPlayer);
}

TEST_F(InProcessSessionTest, InjectedLossAndLatency) {
  const uint8_t byte = 7;
  // With 2, four unreliable sends lose two. The reliable one is not dropped, so 2 + 1 = 3 arrive.
  fHub.mSetUnreliableLoss(2);
  for (int32_t i = 0; i < 4; ++i) fA->mSend(fAnn, fBo, false, &byte, 1);
  fA->mSend(fAnn, fBo, true, &byte, 1);
  EXPECT_EQ(gReceiveAll(*fB).size(), 3u) << "every second unreliable one lost";
  // Held messages are delayed rather than lost: the send below shows up once the hold ends.
  fHub.mHoldDeliveries(true);
  fA->mSend(fAnn, fBo, true, &byte, 1);
  EXPECT_TRUE(gReceiveAll(*fB).empty());
  fHub.mHoldDeliveries(false);
  EXPECT_EQ(gReceiveAll(*fB).size(), 1u);
}

TEST_F(InProcessSessionTest, ACutConnectionIsToldAndItsPlayersLeave) {
  // B hears only that its connection is lost, while A hears that Bo left and still lists Ann.
  fHub.mCutConnection(*fB);
  const auto lost = gReceiveAll(*fB);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].fKind, tSessionLibrary::tMessage::kConnectionLost);
  const auto left = gReceiveAll(*fA);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].fKind, tSessionLibrary::tMessage::kPlayerLeft);
  EXPECT_EQ(fA->mListPlayers().size(), 1u);
  const uint8_t byte = 0;
  EXPECT_EQ(fB->mSend(fBo, fAnn, true, &byte, 1), kSessionNotOpen);
}

}  // namespace
