// The table's packets: the queue decision of a network game, the sender checks, the fields
// checked before anything changes, and the processing cases of single packets.
#include <gtest/gtest.h>

#include "game/net/tMahJonggPackets.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tWall.h"
#include "tMJTableHarness.h"

namespace {

struct tWaitCase {
  int32_t fType, fState, fRequested;
  bool fCaughtUp, fWaits;
};

TEST(MJPacketDecision, WhatWaitsInANetworkGame) {
  const tWaitCase kCases[] = {
      {21, 17, 17, true, false},                            // caught up, no change pending: at once
      {21, 17, 19, true, true},                             // a change pending: queued
      {21, 1, 2, true, false},                              // ... but not while the hand starts
      {31, 23, 24, true, false},                            // the wall order never waits for a change
      {20, 15, 15, true, true},                             // a discard outside the player's turn
      {20, 17, 17, false, false}, {27, 6, 6, false, true},  // not caught up: Charleston, joker and vote packets wait
      {22, 17, 17, false, true},  {28, 14, 14, false, true}, {21, 22, 23, false, false},  // not caught up, a claim runs
  };
  for (const tWaitCase& c : kCases)
    EXPECT_EQ(gMJPacketWaits(c.fType, c.fState, c.fRequested, c.fCaughtUp), c.fWaits)
        << "type " << c.fType << " state " << c.fState << " requested " << c.fRequested;
}

class MJTablePackets : public testing::Test {
 protected:
  // A Chinese hand of four people, dealt and at the first player's turn (nobody moves).
  void SetUp() override {
    ASSERT_TRUE(fTable.mRunUntil([&] { return fTable.mGame().fState == tGame::kPlayerTurn; }, 5000))
        << fTable.fFault << " state " << fTable.mGame().fState << " req " << fTable.mGame().fRequestedState << " await "
        << int(fTable.fTable->fAwaitingPacket);
  }
  // Each packet, alone, changes nothing of the game.
  void mExpectDropped(tPairlockNetPacket& packet, int32_t sender, bool fromSelf) {
    const std::vector<uint8_t> before = fTable.mRecord();
    const int32_t requested = fTable.mGame().fRequestedState;
    fTable.mInject(packet, sender, fromSelf);
    fTable.mDeliver();
    EXPECT_EQ(fTable.mRecord(), before) << "packet " << int(packet.mGetType());
    EXPECT_EQ(fTable.mGame().fRequestedState, requested);
    EXPECT_EQ(fTable.fTable->mQueuedPackets(), 0u);
  }
  tTableHarness fTable{kMJChinese, 4242, tPlayer::kHuman};
};

TEST_F(MJTablePackets, MalformedPacketsChangeNothing) {
  tGame& game = fTable.mGame();
  const int32_t current = game.mGetPlayerNumber(game.fCurrentPlayer);
  const int32_t held = static_cast<int32_t>(game.fCurrentPlayer->fHand->fConcealed.front()->fSerial);
  const int32_t tiles = game.fWall->mGetTileCount();
  tMahJonggDiscardPacket outside(current, tiles, 0);
  mExpectDropped(outside, 0, true);
  tMahJonggDiscardPacket negative(current, -1, 0);
  mExpectDropped(negative, 0, true);
  tMahJonggDiscardPacket noPlayer(7, held, 0);
  mExpectDropped(noPlayer, 0, true);
  tMahJonggDiscardPacket notHisTurn((current + 1) % 4, held, 0);
  mExpectDropped(notHisTurn, 0, true);
  const int32_t twice[3] = {held, held, 5};
  tMahJonggCharlestonPacket repeated(current, twice, 3);
  mExpectDropped(repeated, 0, true);
  tMahJonggDicePacket seven(7, 1);
  mExpectDropped(seven, 0, true);
  // A wall order while tiles are in play, and one naming a tile twice.
  const uint8_t order[4] = {2, 5, 5, 0};
  tMahJonggArrangementPacket arrangement(0, order, 4);
  mExpectDropped(arrangement, 0, true);
  tMahJonggOptionsPacket options(1, nullptr, 0);
  mExpectDropped(options, 0, true);
  tMahJonggJokerResolvePacket resolve(0xFFFFFFFFu, 3);
  mExpectDropped(resolve, 0, true);
}

TEST_F(MJTablePackets, OnlyTheHostDealsAndOnlyASeatsMachineActsForIt) {
  tGame& game = fTable.mGame();
  const int32_t current = game.mGetPlayerNumber(game.fCurrentPlayer);
  const int32_t held = static_cast<int32_t>(game.fCurrentPlayer->fHand->fConcealed.front()->fSerial);
  // From another machine while this one plays alone.
  tMahJonggDiscardPacket discard(current, held, 0);
  mExpectDropped(discard, 2, false);
  tMahJonggDicePacket dice(3, 4);
  mExpectDropped(dice, 2, false);
  // The same discard from this machine is the player's move.
  fTable.mInject(discard, 0, true);
  fTable.mDeliver();
  EXPECT_EQ(game.fCurrentDiscard, game.fWall->mGetTile(static_cast<uint32_t>(held)));
}

TEST(MJTableProcessing, TheFirstDiceChooseTheDealerAndLaterDiceKeepTheOrder) {
  tTableHarness table(kMJChinese, 99);
  ASSERT_TRUE(table.mRunUntil([&] { return table.mGame().fState == tGame::kWaitWall; }, 100)) << table.fFault;
  tGame& game = table.mGame();
  game.fHandResult = tGame::kNoHandYet;
  tMahJonggDicePacket first(6, 1);
  table.mInject(first, 0, true);
  table.mDeliver();
  EXPECT_EQ(game.fSeatOrder[0], game.fPlayers[2]);  // (6 + 1 - 1) mod 4
  EXPECT_EQ(game.fTurnOrder[1], game.fPlayers[3]);
  EXPECT_EQ(game.fCurrentPlayer, game.fPlayers[2]);
  EXPECT_EQ(game.fDice[0], 6);
  game.fHandResult = 2;
  tMahJonggDicePacket later(2, 2);
  table.mInject(later, 0, true);
  table.mDeliver();
  EXPECT_EQ(game.fSeatOrder[0], game.fPlayers[2]);
  EXPECT_EQ(game.fDice[1], 2);
}

TEST(MJTableProcessing, DeadHandsUrgesAndRedealChoices) {
  tTableHarness table(kMJChinese, 5, tPlayer::kHuman);
  ASSERT_TRUE(table.mRunUntil([&] { return table.mGame().fState == tGame::kPlayerTurn; }, 5000)) << table.fFault;
  tGame& game = table.mGame();
  // An urge with the voices off plays nothing.
  table.fStage.fPrefs["Voices"] = 0;
  table.fStage.fSounds.clear();
  tMahJonggUrgePacket urge(1);
  table.mInject(urge, 0, true);
  table.mDeliver();
  EXPECT_TRUE(table.fStage.fSounds.empty());
  // A redeal choice under Chinese rules changes nothing.
  const std::vector<uint8_t> before = table.mRecord();
  tMahJonggNagareChoicePacket choice(1, 2);
  table.mInject(choice, 0, true);
  table.mDeliver();
  EXPECT_EQ(table.mRecord(), before);
  // The dead hand of the last live player ends the hand with every hand dead.
  for (int32_t i = 0; i < 3; ++i) game.fPlayers[static_cast<size_t>(i)]->fDeadHand = 1;
  tDeadHandPacket dead(3);
  table.mInject(dead, 0, true);
  table.mDeliver();
  EXPECT_EQ(game.fHandResult, tGame::kAllDead);
  EXPECT_EQ(game.fRequestedState, tGame::kHandOver);
}

}  // namespace

namespace {

// The dialogs of a table whose score dialog stays open until the test closes it.
class tHeldDialogs : public tMJTableDialogs {
 public:
  bool mIsDialogOpen() override { return fOpen != nullptr; }
  void mOpenScore(tMJManager& table, tScore&) override {
    fOpen = &table;
    ++fScores;
  }
  void mClose() {
    tMJManager* table = fOpen;
    fOpen = nullptr;
    table->mReadyForNextHand();
  }
  tMJManager* fOpen = nullptr;
  int32_t fScores = 0;
};

TEST(MJTableHooks, TheScoresWaitForTheirDialogAndClosingItReadiesTheNextHand) {
  tHeldDialogs dialogs;
  tTableHarness table(kMJChinese, 31, 2, &dialogs);
  ASSERT_TRUE(table.mRunUntil([&] { return dialogs.fOpen != nullptr; }, 20000)) << table.fFault;
  tGame& game = table.mGame();
  ASSERT_NE(game.fScoreList, nullptr);
  // While the dialog is open the table stands: no ready, no next hand.
  for (int32_t i = 0; i < 50; ++i) ASSERT_TRUE(table.mFrame()) << table.fFault;
  EXPECT_EQ(dialogs.fScores, 1);
  EXPECT_EQ(game.fState, tGame::kScoring);
  EXPECT_EQ(table.fNextHands, 0);
  EXPECT_FALSE(table.fTable->mKeepGameForNextHand());
  // Closing it readies the user: the game waits, the table keeps it and the network object is told.
  dialogs.mClose();
  EXPECT_EQ(game.fRequestedState, tGame::kWaitNextHand);
  EXPECT_TRUE(table.fTable->mKeepGameForNextHand());
  EXPECT_EQ(table.fNet.mGetWaitingFlag(), 1);
  EXPECT_EQ(table.fTable->fAwaitingPacket, 1);
  // The network object's next start is the next hand on the same game.
  ASSERT_TRUE(table.mRunUntil([&] { return table.fNextHands == 1; }, 20)) << table.fFault;
  EXPECT_FALSE(table.fTable->mKeepGameForNextHand());
  EXPECT_EQ(game.fRequestedState, tGame::kStartHand);
  // A game restored while its scores were shown opens the breakdown again.
  game.fState = game.fRequestedState = tGame::kScoring;
  table.fTable->mShowRestoredGame();
  EXPECT_EQ(dialogs.fScores, 2);
}

}  // namespace
