/*
 * Tests the board's rules with a fake clock, screen, stage and network, so that each message and
 * voice can be compared exactly. A click is first requested, which marks the tile as pending, and
 * then queued for the host, whose answer selects the tile or refuses it. Two matching selections
 * form a queued pair, which the host confirms; removing it scores, may pass the turn, and leaves
 * an undo entry. The network double only records what is sent, so the tests call the next step
 * themselves. Hints, undo and the solution order are checked on the same small board.
 */
#include "game/board/tPairlockBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/tClock.h"
#include "engine/foundation/tRandom.h"
#include "game/board/tBoardNetwork.h"
#include "game/board/tBoardRavelstone.h"
#include "game/board/tBuiltInLayouts.h"
#include "tBoardTestSupport.h"

namespace {

// Time stands still until a test sets fNow, so turn times and clocks can be compared as exact
// numbers.
class tFakeClockPart : public tClockPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  void mStart() override {}
  void mStop() override {}
  double mNow() override { return fNow; }
  double fNow = 0;
};

// One flat record for every kind of message. The type number comes first and decides what the
// other fields hold; fields a message does not use are zero, so whole lists can be compared.
struct tSent {
  int32_t fType;
  int32_t a, b, c;
  uint32_t d;
  bool operator==(const tSent&) const = default;
};

class tRecordingNetwork : public tBoardNetwork {
 public:
  bool mHasPlayerNames() override { return fNames; }
  // Tests set the net time in milliseconds, the unit of the click stamps, while the board is given
  // microseconds.
  double mGetNetTime() override { return fNowMs * 1000.0; }
  uint32_t mGetMaxLatency() override { return fLatency; }
  // This answer decides whether the board acts as host: with fHost false it confirms and refuses
  // nothing.
  bool mIsIdle() override { return fHost; }
  int32_t mCountSeatedPlayers() override { return fSeats; }
  bool mIsLocalPlayer(int32_t seat) override { return seat == 0; }
  // Seats from fSeats on are empty and give -1, which is how a test sets the number of players.
  int32_t mGetPlayerId(int32_t seat) override { return seat < fSeats ? seat + 10 : -1; }
  // Each move as its packet type and fields.
  void mSend(const tBoardCommand& command) override {
    // Commands of other types, such as a click, fall through and are not recorded.
    if (const auto* ack = std::get_if<tClickAckCommand>(&command)) {
      fSent.push_back({4, ack->fPlayer, ack->fTile, ack->fAccepted ? 1 : 0, ack->fTime});
    } else if (const auto* pair = std::get_if<tPairRemovalCommand>(&command)) {
      fSent.push_back({15, pair->fFirstPlayer, pair->fSecondPlayer, pair->fFirstTile, uint32_t(pair->fSecondTile)});
    } else if (const auto* wind = std::get_if<tWindChangeCommand>(&command)) {
      fSent.push_back({41, wind->fPlayer, 0, 0, wind->fWind});
    }
  }
  void mSendPowerTile(uint8_t p, uint8_t power) override { fSent.push_back({14, p, power, 0, 0}); }
  bool fNames = false, fHost = true;
  double fNowMs = 0;
  uint32_t fLatency = 0;
  int32_t fSeats = 1;
  std::vector<tSent> fSent;
};

// A board on the eight-place bonus layout, where every tile is free.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is emptied before the fake clock is made and the parts are started afterwards,
    // so nothing from an earlier test takes the clock's place.
    tPartRegistry::mGet().mResetForTests();
    fClock = std::make_unique<tFakeClockPart>();
    gPartsCheckAvailable();
    gPartsInit();
    mFresh();
  }
  // A new board and new doubles, for each row of a table.
  void mFresh() {
    fClock->fNow = 0;
    // The doubles are assigned over and keep their addresses, but their settings are lost. A test
    // that needs an arcade, a latency or a seat count must set it again after each call.
    fScreen = tFakePlayScreen();
    fNet = tRecordingNetwork();
    fStage = tFakeStage();
    fBoardHolder = std::make_unique<tTestBoard>();
    fBoard = fBoardHolder.get();
    // The layout has to exist before the deal, which makes one tile for each of its positions.
    gBuildBonusRound1Layout(fBoard->mGetLayout());
    fScreen.fBoard = fBoard;
    fBoard->mAttachNetwork(&fNet);
    fBoard->mAttachStage(&fStage);
    fBoard->mAttachScreen(&fScreen);
    mDeal({0, 1, 2, 3, 4, 5, 8, 12});
  }
  void TearDown() override {
    fClock.reset();
    tPartRegistry::mGet().mResetForTests();
  }
  void mDeal(const std::vector<int32_t>& faces) { fBoard->mPlaceFaces(faces); }
  // Selects a tile for a player through the protocol, alone.
  void mClickAndAck(int32_t player, int32_t tile) {
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_TRUE(fBoard->mRequestClick(player, tile, 0));
    fBoard->mOnTileClick(player, tile, 0);
  }

  std::unique_ptr<tFakeClockPart> fClock;
  std::unique_ptr<tTestBoard> fBoardHolder;
  tTestBoard* fBoard = nullptr;
  tFakePlayScreen fScreen;
  tRecordingNetwork fNet;
  tFakeStage fStage;
};

TEST_F(BoardTest, WindRule) {
  // Without the mode flag the wind passed in comes back, whatever the face.
  EXPECT_EQ(fBoard->mWindForFace(130, 1), 1) << "windstorm off";
  fBoard->mSetModeFlag(1);
  struct tCase {
    int32_t fFace, fWind;
  };
  // The faces do not fall into one range per wind: 108 and 119 give 0, but 112 between them gives
  // 1. Faces 136 and 0 have no wind of their own and return the 1 passed in.
  for (tCase c : {tCase{108, 0}, {119, 0}, {112, 1}, {123, 1}, {124, 2}, {135, 2}, {136, 1}, {0, 1}})
    EXPECT_EQ(fBoard->mWindForFace(c.fFace, 1), c.fWind) << c.fFace;
  fBoard->mSetWind(0);
  EXPECT_TRUE(fNet.fSent.empty()) << "an unchanged wind sends nothing";
  fBoard->mSetWind(2);
  EXPECT_EQ(fNet.fSent, (std::vector<tSent>{{41, 0, 0, 0, 2}}));
}

TEST_F(BoardTest, ClampsAndRefusals) {
  // The accessor returns a reference to the nearest valid player's value, so writing to player 7
  // changes player 4, and writing to -1 changes player 0.
  fBoard->mGetPlayerValue(7) = 3;
  EXPECT_EQ(fBoard->mGetPlayerValue(4), 3);
  fBoard->mGetPlayerValue(-1) = 9;
  EXPECT_EQ(fBoard->mGetPlayerValue(0), 9);
  fBoard->mSetCurrentPlayer(9);
  EXPECT_EQ(fBoard->mGetCurrentPlayer(), 4);
  fBoard->mSetCurrentPlayer(0);

  // Out-of-range players and tiles change nothing.
  EXPECT_FALSE(fBoard->mRequestClick(5, 0, 0));
  EXPECT_FALSE(fBoard->mRequestClick(0, 8, 0));
  EXPECT_FALSE(fBoard->mRequestClick(-1, 0, 0));
  fBoard->mQueueClick({0, 200, 0});
  fBoard->mQueueClick({6, 0, 0});
  EXPECT_TRUE(fBoard->mClickQueue().empty());
  EXPECT_EQ(fBoard->mOnTileClick(5, 0, 0), tPairlockBase::kGone);
  EXPECT_EQ(fBoard->mOnTileClick(0, -3, 0), tPairlockBase::kGone);
  EXPECT_FALSE(fBoard->mSelectTileWithForce(0, 99, true));
  EXPECT_FALSE(fBoard->mRemovePair(5, 0, 0, 1));
  EXPECT_FALSE(fBoard->mRemovePair(0, 0, 0, 100));
  // Faces match by kind, four to a kind: tile 0 has face 0 and tile 4 has face 4, the first of the
  // next kind.
  EXPECT_FALSE(fBoard->mRemovePair(0, 0, 0, 4)) << "no match";
  EXPECT_EQ(fBoard->mGetTile(8), nullptr);
  EXPECT_EQ(fBoard->mGetPendingClick(5), nullptr);
  fBoard->mRefuseClick(6, 0);
  fBoard->mRefuseClick(0, 8);
  EXPECT_FALSE(fBoard->mAnySelected());
  EXPECT_TRUE(fBoard->mUndoList().empty());

  // A pair is scored once only.
  fBoard->mSetGameType(10);
  // In this game type both players named get a point. The repeats must fail both while the tiles
  // are going and after they are gone, or the scores below would exceed 1.
  EXPECT_TRUE(fBoard->mRemovePair(1, 3, 0, 1));
  EXPECT_FALSE(fBoard->mRemovePair(1, 3, 0, 1)) << "already being removed";
  fBoard->mFinishRemovals();
  EXPECT_FALSE(fBoard->mRemovePair(1, 3, 0, 1)) << "removed";
  EXPECT_EQ(fBoard->mGetPlayerValue(1), 1);
  EXPECT_EQ(fBoard->mGetPlayerValue(3), 1);
}

TEST_F(BoardTest, ClickRequestsAndRefusals) {
  EXPECT_TRUE(fBoard->mRequestClick(2, 0, 10));
  EXPECT_FALSE(fBoard->mRequestClick(2, 1, 11)) << "still pending";
  EXPECT_EQ(fBoard->mGetPendingClick(2), fBoard->mGetTile(0));
  EXPECT_TRUE(fBoard->mRequestClick(1, 4, 10));
  // A refusal for no player clears that tile only.
  fBoard->mRefuseClick(5, 0);
  // Player 5 is one past the last and stands for nobody, so the refusal goes by the tile; the
  // pending click of player 2 on that tile is released with it.
  EXPECT_EQ(fBoard->mGetTile(0)->fState, 0);
  EXPECT_EQ(fBoard->mGetPendingClick(2), nullptr);
  EXPECT_EQ(fBoard->mGetTile(4)->fState, 3);
  // With a real player the refusal goes by the player: it names tile 0, yet what is released is
  // tile 4, the one player 1 was waiting for.
  fBoard->mRefuseClick(1, 0);
  EXPECT_EQ(fBoard->mGetTile(4)->fState, 0);
  EXPECT_EQ(fBoard->mGetPendingClick(1), nullptr);
}

TEST_F(BoardTest, AcceptedClicks) {
  mClickAndAck(0, 0);
  EXPECT_EQ(fBoard->mGetSelectedTile(0), fBoard->mGetTile(0));
  EXPECT_EQ(fBoard->mGetTile(0)->fState, 7);
  EXPECT_EQ(fBoard->mOnTileClick(0, 0, 0), tPairlockBase::kDropped) << "clicking the held tile again";
  EXPECT_EQ(fBoard->mGetTile(0)->fState, 0);
  mClickAndAck(0, 4);
  // Tile 6 has face 8 and the held tile 4 has face 4. As they do not match, the selection moves
  // and the old tile returns to state 0. Tiles 1 and 2 are of one kind, so the last click forms a
  // pair instead.
  ASSERT_TRUE(fBoard->mRequestClick(0, 6, 0));
  EXPECT_EQ(fBoard->mOnTileClick(0, 6, 0), tPairlockBase::kSelectionMoved);
  EXPECT_EQ(fBoard->mGetTile(4)->fState, 0);
  ASSERT_TRUE(fBoard->mRequestClick(0, 1, 0));
  EXPECT_EQ(fBoard->mOnTileClick(0, 1, 0), tPairlockBase::kSelectionMoved);
  ASSERT_TRUE(fBoard->mRequestClick(0, 2, 0));
  EXPECT_EQ(fBoard->mOnTileClick(0, 2, 0), tPairlockBase::kPairFormed);
  ASSERT_EQ(fBoard->mPairQueue().size(), 1u);
  // Alone the pair is due at once and confirmed.
  fBoard->mHostRemovePair();
  EXPECT_EQ(fNet.fSent.back(), (tSent{15, 0, 0, 1, 2}));
  // The confirmation is only recorded and not delivered back, so the tile waits in state 15. The
  // removal itself would give the pair states 12 and 13.
  EXPECT_EQ(fBoard->mGetTile(1)->fState, 15);
  fBoard->mGetLayout().mPositionAt(1)->fRemoved = 1;
  EXPECT_EQ(fBoard->mOnTileClick(1, 1, 0), tPairlockBase::kGone);
}

// A move names its players and tiles; one off the board, a pair that does not match or an unknown
// wind is dropped before it touches anything, on every machine alike.
TEST_F(BoardTest, MovesOffTheBoardAreDroppedAndChangeNothing) {
  mClickAndAck(0, 0);  // a selection, so that a stray change would show
  ASSERT_TRUE(fBoard->mRequestClick(1, 4, 20));
  // Gathers tile states, click times, selections, pending clicks, queue lengths and the wind into
  // one list, so that a single comparison shows whether a command left a trace.
  auto snapshot = [&] {
    std::vector<int64_t> all;
    for (int32_t i = 0; i < fBoard->mTileCount(); ++i) {
      const tTileObj& tile = *fBoard->mGetTile(i);
      all.insert(all.end(), {tile.fState, tile.fClickTime, tile.fPos->fRemoved});
    }
    for (int32_t p = 0; p < tTileGameManager::kMaxPlayers; ++p)
      all.insert(all.end(), {fBoard->mGetSelectedTile(p) != nullptr, fBoard->mGetPendingClick(p) != nullptr});
    all.insert(all.end(), {int64_t(fBoard->mClickQueue().size()), int64_t(fBoard->mPairQueue().size()),
                           int64_t(fBoard->mUndoList().size()), fBoard->mGetWind()});
    return all;
  };
  const std::vector<int64_t> before = snapshot();
  // The limits are tried just past their ends: player 5 of 0 to 4, tile 8 of 0 to 7, wind 3 of 0
  // to 2. The last removal names valid tiles, but faces 0 and 4 are of different kinds.
  const tBoardCommand dropped[] = {
      tClickCommand{5, 1, 30},         tClickCommand{0, 8, 30},          tClickCommand{-1, 1, 30},
      tClickAckCommand{5, 1, true, 0}, tClickAckCommand{6, 1, false, 0}, tClickAckCommand{0, 8, true, 0},
      tPairRemovalCommand{0, 5, 0, 1}, tPairRemovalCommand{0, 0, 0, 8},  tPairRemovalCommand{0, 1, 0, 4},
      tWindChangeCommand{0, 3},
  };
  for (const tBoardCommand& command : dropped) {
    EXPECT_FALSE(fBoard->mExecute(command).fExecuted) << command.index();
    EXPECT_EQ(snapshot(), before) << command.index();
  }
  // The same road takes good moves: a click is queued, its answer selects, a matching pair goes.
  EXPECT_TRUE(fBoard->mExecute(tClickCommand{2, 5, 40}).fExecuted);
  EXPECT_EQ(fBoard->mClickQueue().size(), 1u);
  EXPECT_EQ(fBoard->mGetTile(5)->fState, 4);
  EXPECT_EQ(fBoard->mExecute(tClickAckCommand{1, 4, true, 20}).fClickResult, tPairlockBase::kSelected);
  EXPECT_TRUE(fBoard->mExecute(tPairRemovalCommand{0, 1, 0, 1}).fExecuted);
  // The removal does not depend on how the tiles were selected: tile 0 was held by player 0, tile
  // 1 by nobody. The first tile named gets state 12 and the second 13.
  EXPECT_EQ(fBoard->mGetTile(0)->fState, 12);
  EXPECT_EQ(fBoard->mGetTile(1)->fState, 13);
}

// Two boards side by side, each with what was attached to it: one screen's open dialog or the
// Ravelstone faces reach only their own board, and a board with no screen selects nothing.
TEST_F(BoardTest, EachBoardAsksOnlyWhatIsAttachedToIt) {
  tTestBoard other;
  gBuildBonusRound1Layout(other.mGetLayout());
  other.mPlaceFaces({0, 1, 2, 3, 4, 5, 8, 12});
  tFakePlayScreen otherScreen;
  otherScreen.fBoard = &other;
  other.mAttachScreen(&otherScreen);
  fScreen.fDialogOpen = true;
  EXPECT_FALSE(fBoard->mRequestClick(0, 0, 10)) << "this board's screen has a dialog up";
  EXPECT_TRUE(other.mRequestClick(0, 0, 10));
  tBoardRVManager ravelstone;
  other.mAttachRavelstone(&ravelstone);
  tTileObj power1, power2;
  power1.fTileface = 145;
  power2.fTileface = 150;
  // Faces 145 and 150 match only on the board that has the Ravelstone manager attached.
  EXPECT_TRUE(other.mTilesMatch(power1, power2));
  EXPECT_FALSE(fBoard->mTilesMatch(power1, power2));
  tBoardRVOpponent computer;
  other.mAttachOpponents(&computer, nullptr);
  // The current player is still 0, so with a computer opponent attached player 2 may not click.
  EXPECT_FALSE(other.mCanRequestClick(2, 1, 10)) << "against a computer only the current player clicks";
  other.mAttachOpponents(nullptr, nullptr);
  EXPECT_TRUE(other.mCanRequestClick(2, 1, 10));
  // The manager and the screen are destroyed before the board, being declared after it, so they
  // are detached while they still exist.
  other.mAttachRavelstone(nullptr);
  other.mAttachScreen(nullptr);
  EXPECT_FALSE(other.mSelectTileWithForce(0, 0, true)) << "no screen shows the board";
}

TEST_F(BoardTest, HostArbitrationTiming) {
  fNet.fNames = true;
  fNet.fLatency = 40;
  // With a latency of 40 a click falls due once more than 140 ms have passed since its stamp. For
  // the stamp 1000 that makes 1140 still too early and 1141 the first moment it is answered.
  fNet.fNowMs = 1140;
  ASSERT_TRUE(fBoard->mRequestClick(0, 0, 1000));
  fBoard->mQueueClick({0, 0, 1000});
  fBoard->mHostProcessClicks();
  EXPECT_TRUE(fNet.fSent.empty()) << "not due at 1140";
  fNet.fNowMs = 1141;
  fBoard->mHostProcessClicks();
  EXPECT_EQ(fNet.fSent, (std::vector<tSent>{{4, 0, 0, 1, 1000}}));
  EXPECT_TRUE(fBoard->mClickQueue().empty());
}

TEST_F(BoardTest, EarlierClickWins) {
  // Player 1's click arrives second but was made first.
  ASSERT_TRUE(fBoard->mRequestClick(0, 3, 700));
  ASSERT_TRUE(fBoard->mRequestClick(1, 3, 500));
  fBoard->mQueueClick({0, 3, 700});
  fBoard->mQueueClick({1, 3, 500});
  fBoard->mHostProcessClicks();
  // The answers go out in order of the stamps, not of arrival: the click made at 500 is accepted,
  // and the one at 700 is refused because the tile is already taken.
  EXPECT_EQ(fNet.fSent, (std::vector<tSent>{{4, 1, 3, 1, 500}, {4, 0, 3, 0, 700}}));
  EXPECT_EQ(fBoard->mGetTile(3)->fState, 8);
}

// A click's stamp is its sender's word: held within a latency of the net clock, so that a stamp far
// ahead still comes due and one far behind cannot jump the others; the queue stays in time order.
TEST_F(BoardTest, ClickStampsAreHeldNearTheNetClockAndQueuedInOrder) {
  fNet.fNames = true;
  fNet.fLatency = 40;
  // At 10000 with a latency of 40 stamps are held between 9960 and 10040, so 0 becomes 9960 and
  // 4000000000 becomes 10040, while 10010 and 9990 stay as they are.
  fNet.fNowMs = 10000;
  const struct {
    int32_t fTile;
    uint32_t fStamp, fQueued;
  } rows[] = {
      {0, 4000000000u, 10040}, {1, 10010, 10010}, {2, 0, 9960}, {3, 9990, 9990}, {4, 0xFFFFFFFFu, 10040},
  };
  for (const auto& row : rows)  // a player to each tile: every request is taken
    ASSERT_TRUE(fBoard->mExecute(tClickCommand{row.fTile, row.fTile, row.fStamp}).fExecuted);
  std::vector<std::pair<int32_t, uint32_t>> queued;
  for (const tClickRecord& click : fBoard->mClickQueue()) queued.push_back({click.fTile, click.fTime});
  // Tiles 0 and 4 end up with the same time and keep the order in which they arrived.
  EXPECT_EQ(queued,
            (std::vector<std::pair<int32_t, uint32_t>>{{2, 9960}, {3, 9990}, {1, 10010}, {0, 10040}, {4, 10040}}));
  EXPECT_EQ(fBoard->mGetTile(2)->fClickTime, 9960) << "the requested tile keeps the held time too";
  // One millisecond past the wait of 140 for the latest held stamp, so the whole queue is due.
  fNet.fNowMs = 10040 + 140 + 1;
  fBoard->mHostProcessClicks();
  EXPECT_TRUE(fBoard->mClickQueue().empty()) << "a stamp far ahead comes due";
  ASSERT_EQ(fNet.fSent.size(), 5u);
  EXPECT_EQ(fNet.fSent.back().d, 10040u);

  // Before the clock runs, stamps are kept: everything is due at once anyway.
  mFresh();
  ASSERT_TRUE(fBoard->mExecute(tClickCommand{0, 0, 4000000000u}).fExecuted);
  EXPECT_EQ(fBoard->mClickQueue().front().fTime, 4000000000u);
}

TEST_F(BoardTest, BadPairIsRefusedTileByTile) {
  mClickAndAck(0, 0);
  mClickAndAck(0, 1);
  ASSERT_EQ(fBoard->mPairQueue().size(), 1u);
  fBoard->mGetTile(1)->fState = 0;  // lost its selection
  fBoard->mHostRemovePair();
  // Each tile is refused by itself. Tile 0 is still held, so its refusal names player 0; tile 1 is
  // held by nobody any more, so its refusal goes to player 5.
  EXPECT_EQ(fNet.fSent, (std::vector<tSent>{{4, 0, 0, 0, 0}, {4, 5, 1, 0, 0}}));
  fNet.fSent.clear();
  fNet.fHost = false;
  mClickAndAck(1, 2);
  mClickAndAck(1, 3);
  fBoard->mHostRemovePair();
  EXPECT_TRUE(fNet.fSent.empty()) << "only the host answers";
  // A machine that is not the host still empties its pair queue, without sending anything.
  EXPECT_TRUE(fBoard->mPairQueue().empty());
}

TEST_F(BoardTest, ScoringTable) {
  struct tCase {
    int32_t fType;
    int32_t fPlayer1, fPlayer2;
    int32_t fValues[5];
    int32_t fCurrentAfter;
  };
  // Type 0 scores nothing, types 6 and 7 give 2 points and pass the turn, type 8 gives 2 to the
  // player who took the pair, and type 10 gives 1 to each of the two. In the type 7 row player 3
  // takes the pair, but the points go to player 0, whose turn it is.
  const tCase cases[] = {
      {0, 1, 2, {0, 0, 0, 0, 0}, 0}, {6, 0, 0, {2, 0, 0, 0, 0}, 1},  {7, 3, 3, {2, 0, 0, 0, 0}, 1},
      {8, 2, 2, {0, 0, 2, 0, 0}, 0}, {10, 1, 3, {0, 1, 0, 1, 0}, 0},
  };
  for (const tCase& c : cases) {
    mFresh();
    fBoard->mSetGameType(c.fType);
    fBoard->mGetPlayerClock(0) = 1000000;
    fClock->fNow = 3000000;
    ASSERT_TRUE(fBoard->mRemovePair(c.fPlayer1, c.fPlayer2, 0, 1)) << c.fType;
    for (int32_t p = 0; p < 5; ++p) EXPECT_EQ(fBoard->mGetPlayerValue(p), c.fValues[p]) << c.fType << " player " << p;
    EXPECT_EQ(fBoard->mGetCurrentPlayer(), c.fCurrentAfter) << c.fType;
    EXPECT_EQ(fBoard->mGetTile(0)->fState, 12);
    EXPECT_EQ(fBoard->mGetTile(1)->fState, 13);
    EXPECT_TRUE(fBoard->mLastUndoIsPair());
  }
  // The clocks of the timed two-player types.
  mFresh();
  fBoard->mSetGameType(6);
  fBoard->mGetPlayerClock(0) = 1000000;
  fClock->fNow = 3000000;
  fBoard->mRemovePair(0, 0, 0, 1);
  // Player 0's clock was set at 1000000 and the pair goes at 3000000, so the turn took 2000000.
  // The same moment becomes the start of player 1's clock.
  EXPECT_DOUBLE_EQ(fBoard->mGetTurnTime(0), 2000000);
  EXPECT_DOUBLE_EQ(fBoard->mGetPlayerClock(1), 3000000);
  EXPECT_EQ(fStage.fVoices, (std::vector<int32_t>{33}));
  mFresh();
  fBoard->mSetGameType(7);
  // In type 7 the next player's turn time comes from that player's own difficulty preference, here
  // 3 for player 1.
  fStage.fDifficultyTwo = 3;
  fBoard->mRemovePair(0, 0, 0, 1);
  EXPECT_DOUBLE_EQ(fBoard->mGetTurnTime(1), 30999999);
}

TEST_F(BoardTest, ArcadePoints) {
  tFakeArcade arcade;
  fScreen.fArcade = &arcade;
  mDeal({0, 1, 2, 3, 108, 109, 8, 12});
  fBoard->mSetGameType(5);
  arcade.fSince = 100000;
  fBoard->mRemovePair(0, 0, 0, 1);
  EXPECT_EQ(arcade.fChitPoints, 210);
  EXPECT_EQ(arcade.fChitTile, 1) << "the pair's second tile carries the chit";
  // The fake screen places tile 1 at x 100 + 1, and the chit is shown 20 to the left of it.
  EXPECT_EQ(arcade.fChitX, 101 - 20);
  EXPECT_TRUE(fScreen.fLabels.empty());
  arcade.fSince = 12000000;
  fBoard->mRemovePair(0, 0, 2, 3);  // completes the kind
  // A pair after a long pause is worth 110 instead of the 210 of a quick one. Taking the last two
  // of faces 0 to 3 adds 500.
  EXPECT_EQ(arcade.fChitPoints, 110 + 500);
  EXPECT_TRUE(arcade.fChitFour);
  EXPECT_EQ(fScreen.fLabels.size(), 2u);
  arcade.fSince = 0;
  fBoard->mRemovePair(0, 0, 4, 5);
  EXPECT_EQ(arcade.fChitPoints, 210 + 100);
  EXPECT_EQ(arcade.fScore, 210 + 610 + 310);
  // Each of the three pairs adds the 3 bonus seconds that the fake arcade grants.
  EXPECT_EQ(arcade.fTimerSeconds, 9);
  EXPECT_EQ(arcade.fMarks, 3);
}

TEST_F(BoardTest, PowerTilesDrawByTheSeed) {
  // Every draw starts from a new board and a given seed, so a repeated call must return the same
  // power. The pair uses faces of the power kind; its message is the last one sent.
  auto draw = [&](uint32_t seed, int32_t seats) {
    mFresh();
    mDeal({140, 141, 142, 143, 0, 1, 8, 12});
    fBoard->mSetGameType(9);
    fNet.fSeats = seats;
    gRandomSeed = seed;
    fBoard->mRemovePair(0, 1, 0, 1);
    EXPECT_EQ(fNet.fSent.back().fType, 14);
    return fNet.fSent.back().b;
  };
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    const int32_t power = draw(seed, 2);
    // With two seats taken, powers 2 and 3 must not come up; with four, nothing below 5 may.
    EXPECT_TRUE(power != 2 && power != 3) << power;
    EXPECT_EQ(power, draw(seed, 2));
    EXPECT_GE(draw(seed, 4), 5);
  }
  mFresh();
  fBoard->mSetGameType(9);
  fBoard->mRemovePair(0, 0, 0, 1);  // not the power kind
  EXPECT_TRUE(fNet.fSent.empty());
  mFresh();
  fNet.fSeats = 3;
  fBoard->mSetGameType(9);
  fBoard->mClearPlayerValues();
  EXPECT_EQ(fBoard->mGetPlayerValue(2), 8 * 2);
  EXPECT_EQ(fBoard->mGetPlayerValue(3), 0);
}

TEST_F(BoardTest, TurnChange) {
  // While the flag is set the turn does not pass, even when asked for.
  fBoard->mSetFlag(1);
  fBoard->mEndTurn(1, 1);
  EXPECT_EQ(fBoard->mGetCurrentPlayer(), 0) << "suspended";
  fBoard->mSetFlag(0);
  fBoard->mEndTurn(0, 0);
  EXPECT_EQ(fBoard->mGetCurrentPlayer(), 1);
  EXPECT_DOUBLE_EQ(fBoard->mGetTurnTime(1), 0);
  EXPECT_EQ(fStage.fCursor, 1);
  fStage.fDifficultyOne = 9;  // damaged preference
  fClock->fNow = 42;
  fBoard->mEndTurn(1, 0);
  EXPECT_EQ(fBoard->mGetCurrentPlayer(), 0);
  // A difficulty of 9 still yields a usable turn time instead of a wild one.
  EXPECT_DOUBLE_EQ(fBoard->mGetTurnTime(0), 60999999);
  EXPECT_DOUBLE_EQ(fBoard->mGetPlayerClock(0), 42);
  EXPECT_EQ(fStage.fVoices, (std::vector<int32_t>{33, 32}));
}

TEST_F(BoardTest, WonAndStuck) {
  EXPECT_FALSE(fBoard->mIsStuck());
  tTileLayout& layout = fBoard->mGetLayout();
  layout.mClear();
  // Two tiles stand on one place, one above the other, and the third is apart. With the third
  // removed, faces 0 and 1 would match, but the lower tile is covered, so no move is left.
  for (int32_t z = 0; z < 2; ++z) layout.mAddPosition(4, 4, z, false);
  layout.mAddPosition(10, 4, 0, false);
  layout.mLinkNeighbours();
  mDeal({0, 1, 8});
  layout.mPositionAt(2)->fRemoved = 1;
  fBoard->mUpdateMoveList();
  EXPECT_EQ(fBoard->mMoveList().size(), 0u) << "the lower tile is covered";
  EXPECT_TRUE(fBoard->mIsStuck());
  fScreen.fBonusRound = 1;
  // In a bonus round the same position does not count as stuck.
  EXPECT_FALSE(fBoard->mIsStuck());
  fScreen.fBonusRound = 0;
  layout.mPositionAt(0)->fRemoved = layout.mPositionAt(1)->fRemoved = 1;
  EXPECT_TRUE(fBoard->mIsWon());
  EXPECT_FALSE(fBoard->mIsStuck());
}

TEST_F(BoardTest, HintsCycle) {
  mDeal({0, 1, 4, 5, 8, 9, 12, 16});
  EXPECT_FALSE(fBoard->mNextHint()) << "the move list is stale";
  // A stale list counts as having moves, so a board is not declared lost before mUpdateMoveList
  // has run.
  EXPECT_TRUE(fBoard->mHasMoves());
  ASSERT_EQ(fBoard->mUpdateMoveList(), 3);
  std::vector<int32_t> shown;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(fBoard->mNextHint());
    tPositionPair hint;
    shown.push_back(fBoard->mGetHint(hint).fFirst->fIndex);
  }
  // The hint moves on before it is shown, so the first one is the second move. The three moves
  // begin at positions 2, 4 and 0, and then the round starts again.
  EXPECT_EQ(shown, (std::vector<int32_t>{2, 4, 0, 2}));
  fBoard->mEndHint();
  tPositionPair none;
  EXPECT_EQ(fBoard->mGetHint(none).fFirst, nullptr);

  // A selected tile of player 0 that is part of a move picks its move and is dropped.
  mClickAndAck(0, 5);
  fBoard->mUpdateMoveList();
  ASSERT_TRUE(fBoard->mNextHint());
  tPositionPair hint;
  EXPECT_EQ(fBoard->mGetHint(hint).fSecond->fIndex, 5);
  EXPECT_EQ(fBoard->mGetSelectedTile(0), nullptr);
  EXPECT_EQ(fBoard->mGetTile(5)->fState, 0);

  // Clicking a hinted tile with nothing selected removes the pair at once.
  ASSERT_TRUE(fBoard->mRequestClick(0, 4, 0));
  EXPECT_EQ(fBoard->mOnTileClick(0, 4, 0), tPairlockBase::kPairFormed);
  // The pair skips the queue and the host's confirmation: both tiles are already in their removal
  // states when the click returns.
  EXPECT_EQ(fBoard->mGetTile(4)->fState, 12);
  EXPECT_EQ(fBoard->mGetTile(5)->fState, 13);
  EXPECT_TRUE(fBoard->mLastUndoIsPair());
  EXPECT_TRUE(fBoard->mHasMoves()) << "stale right after a removal";
}

TEST_F(BoardTest, OnePairShowsTheSameHint) {
  mDeal({0, 1, 4, 8, 12, 16, 20, 24});
  ASSERT_EQ(fBoard->mUpdateMoveList(), 1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(fBoard->mNextHint());
    tPositionPair hint;
    EXPECT_EQ(fBoard->mGetHint(hint).fFirst->fIndex, 0);
  }
  fBoard->mRemovePair(0, 0, 0, 1);
  fBoard->mFinishRemovals();
  EXPECT_TRUE(fBoard->mHasMoves());
  fBoard->mUpdateMoveList();
  // The removal made the list stale and the answer a provisional yes; only the update shows that
  // the remaining six tiles are all of different kinds.
  EXPECT_FALSE(fBoard->mHasMoves());
}

TEST_F(BoardTest, UndoPairsAndSnapshots) {
  fBoard->mSetModeFlag(1);
  mDeal({108, 109, 124, 125, 112, 113, 8, 12});
  fBoard->mRemovePair(0, 0, 0, 1);  // wind 0
  fBoard->mFinishRemovals();
  fBoard->mRemovePair(0, 0, 2, 3);  // wind 2
  fBoard->mFinishRemovals();
  EXPECT_EQ(fBoard->mGetWind(), 2);

  // A snapshot as a shuffle takes it: faces last position first.
  tUndoEntry snapshot;
  snapshot.fKind = tUndoEntry::kSnapshot;
  for (int32_t i = fBoard->mGetLayout().mNumPositions() - 1; i >= 0; --i)
    snapshot.fSnapshot.fFaces.push_back(fBoard->mGetLayout().mPositionAt(i)->fTileObj->fTileface);
  snapshot.fSnapshot.fBuildPairs = {{fBoard->mGetLayout().mPositionAt(4), fBoard->mGetLayout().mPositionAt(5)}};
  fBoard->mPushUndo(snapshot);
  // Overwrites the faces as a shuffle would, so the undo below has something to restore.
  for (int32_t i = 4; i < 8; ++i) fBoard->mGetTile(i)->fTileface = 140 + (i - 4);

  // The result tells what was undone: 2 for a snapshot, 1 for a pair, 0 when nothing is left. The
  // newest entry goes first.
  EXPECT_EQ(fBoard->mUndo(), 2);
  EXPECT_EQ(fBoard->mGetTile(4)->fTileface, 112);
  EXPECT_EQ(fBoard->mGetTile(7)->fTileface, 12);
  EXPECT_EQ(fBoard->mBuildList().size(), 1u);

  EXPECT_EQ(fBoard->mUndo(), 1);
  EXPECT_EQ(fBoard->mGetLayout().mPositionAt(2)->fRemoved, 0);
  EXPECT_EQ(fBoard->mGetWind(), 0) << "replayed from the removal of 108";
  // The pair given back is added to the build list, after the one the snapshot restored.
  EXPECT_EQ(fBoard->mBuildList().size(), 2u);

  // The solution step removes the pair just given back.
  EXPECT_TRUE(fBoard->mRemoveNextBuildPair());
  EXPECT_EQ(fBoard->mGetTile(2)->fState, 12);
  EXPECT_EQ(fBoard->mGetWind(), 2);
  fBoard->mFinishRemovals();

  fBoard->mUndoAll();
  EXPECT_TRUE(fBoard->mUndoList().empty());
  EXPECT_EQ(fBoard->mUndo(), 0);
  EXPECT_EQ(fBoard->mNumTiles(), 8);
  EXPECT_EQ(fBoard->mGetWind(), 0);
}

TEST_F(BoardTest, BlockedSolutionStepGivesUpTheBuildOrder) {
  tTileLayout& layout = fBoard->mGetLayout();
  layout.mClear();
  for (int32_t x : {0, 2, 4, 6}) layout.mAddPosition(x, 0, 0, false);
  layout.mLinkNeighbours();
  mDeal({0, 1, 2, 3});
  fBoard->mPushBuildPair({layout.mPositionAt(0), layout.mPositionAt(3)});
  // Steps are taken from the end of the list, so the inner pair is tried first. Both its tiles
  // have neighbours on either side and cannot go, and the whole list is dropped, including the
  // outer pair, which was free.
  fBoard->mPushBuildPair({layout.mPositionAt(1), layout.mPositionAt(2)});  // inner pair, blocked
  EXPECT_FALSE(fBoard->mRemoveNextBuildPair());
  EXPECT_TRUE(fBoard->mBuildList().empty());
  EXPECT_FALSE(fBoard->mRemoveNextBuildPair());
}

}  // namespace
