// The Corvane race's own rules on three seats' boards of a local session (the person in seat 0,
// computer opponents in seats 1 and 2): which board kind each seat gets, which boards a power tile
// changes and which of them go out again as their seat's arrangement (each taken whole by a copy
// after pairs were played), a round's scores (the winner, the boards paused, no board reversed),
// the seats' values while the race runs, the first cleared board's round sent once, the reshuffle
// when every board is out of moves, the pause packet, and the round dialog's rows and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/tEvtMgr.h"
#include "engine/foundation/tEvtViews.h"
#include "engine/foundation/tRandom.h"
#include "engine/foundation/tMessageBox.h"
#include "game/app/tCorvaneRace.h"
#include "game/app/tRaceDialogs.h"
#include "game/app/tMyStage.h"
#include "game/app/tStageObjects.h"
#include "game/app/tStageRaces.h"
#include "game/app/tests/tLocalRaceSession.h"
#include "game/modes/tDuvizevozirAI.h"
#include "game/modes/tRoundWinnerScore.h"
#include "game/net/tPairlockGamePackets.h"
#include "game/net/tPairlockNetworkObj.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPowerTiles.h"

namespace {

// Seats are indexes into the result: the local seat gets kind 4, a sole opponent gets 5, and with
// more opponents the others take 6, 7, 8, 9 in rising seat order. Entries past the player count
// are 0.
TEST(tCorvaneBoards, EverySeatGetsItsBoardKind) {
  struct tCase {
    int32_t fPlayers, fLocal;
    std::vector<int32_t> fKinds;
  };
  // For five players with seat 2 local, seats 0 and 1 take 6 and 7, seat 2 takes 4, and the count
  // goes on with 8 and 9 for seats 3 and 4. The local seat uses up no small-board number.
  const tCase cases[] = {
      {2, 0, {4, 5, 0, 0, 0}},  // one opponent: the other half
      {3, 0, {4, 6, 7, 0, 0}}, {5, 0, {4, 6, 7, 8, 9}},
      {5, 2, {6, 7, 4, 8, 9}},  // the small boards in seat order, whatever the seats
      {3, 1, {6, 4, 7, 0, 0}}, {1, 0, {4, 0, 0, 0, 0}},
  };
  for (const tCase& c : cases) {
    // Filled with -1, which no row expects, so an entry the function leaves unwritten fails the
    // comparison instead of passing as an unused 0.
    int32_t kinds[5] = {-1, -1, -1, -1, -1};
    gCorvaneBoardKinds(c.fPlayers, c.fLocal, kinds);
    EXPECT_EQ(std::vector<int32_t>(kinds, kinds + 5), c.fKinds) << c.fPlayers << " players, local " << c.fLocal;
  }
}

// The fixture owns the three boards, while the program's globals hold plain pointers to them.
// Tests change a board or call a race function, then read the outcome from the boards, the globals
// and the packets gathered by mSent.
class tCorvaneRaceTest : public tLocalRaceSession {
 protected:
  // The seed is set before any deal so that the boards repeat from run to run. All three boards
  // are registered in gSeatPlayManagers before the opponents are started, and the closing drain
  // keeps the events of the setup out of the first check.
  void SetUp() override {
    gRandomSeed = 1234;
    mStartSession(0);
    // The same kinds gCorvaneBoardKinds gives for three players with seat 0 local.
    const int32_t kinds[kSeats] = {4, 6, 7};
    for (int32_t seat = 0; seat < kSeats; ++seat) {
      fBoards[seat] = std::make_unique<tPlayManager>(kinds[seat], seat);
      tPlayManager& board = *fBoards[seat];
      board.mInitFromPattern();
      board.mGetBoard2().mSetGameType(kGameCorvane);
      board.mGetBoard2().mNewGame();
      gSeatPlayManagers[seat] = &board;
    }
    gPlayManager = fBoards[0].get();
    gLocalBoardSeat = 0;
    gStartRaceOpponents(*gPlayManager);
    mDrain();
  }
  // The opponents go first, while the boards still exist. The globals are emptied here because
  // fBoards is destroyed only with the fixture object, after this method; a pointer left behind
  // would dangle in the next test, and a kept result or pending flag would leak into it.
  void TearDown() override {
    gDeleteRaceOpponents();
    gClearRaceResults();
    gCorvaneResultPending = 0;
    for (tPlayManager*& board : gSeatPlayManagers) board = nullptr;
    gPlayManager = nullptr;
    gLocalBoardSeat = -1;
    mEndSession();
  }
  // The arrangements sent meanwhile: tag (the seat) to length; and every scores packet.
  struct tSent {
    // Both maps keep the last arrangement of a seat, so a second one sent in the same span
    // replaces the first; fScores keeps one entry per packet in order of arrival.
    std::map<int32_t, int32_t> fArrangements;
    std::map<int32_t, std::vector<uint8_t>> fBlobs;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> fScores;
  };
  // Empties the whole event queue, dropping whatever is not a packet. A call whose result is
  // ignored therefore serves to discard what was sent before the step under test.
  tSent mSent() {
    fNet.mIdle();
    tSent sent;
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      if (!tPacketEvent::mIs(event)) continue;
      fNet.mHandleEvent(event);  // the pieces of a large packet make it whole again
      if (const auto* arrangement = fNet.mGetPacket<tPairlockArrangementPacket>(event)) {
        sent.fArrangements[arrangement->mGetTag()] = arrangement->mGetLength();
        // The bytes are copied because the packet is deleted at the end of this pass, and the
        // tests read the blob later.
        sent.fBlobs[arrangement->mGetTag()].assign(arrangement->mGetData(),
                                                   arrangement->mGetData() + arrangement->mGetLength());
      }
      if (const auto* scores = fNet.mGetPacket<tPairlockScoresPacket>(event)) {
        std::vector<std::pair<int32_t, int32_t>> entries;
        for (int32_t i = 0; i < scores->mGetCount(); ++i)
          entries.emplace_back(scores->mGetPlayer(i), scores->mGetScore(i));
        sent.fScores.push_back(entries);
      }
      fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
    return sent;
  }
  // A race packet from this machine, the host, through the stage's handling.
  void mDeliver(tPairlockNetPacket& packet) {
    gSendPacket(fNet, packet);
    fNet.mIdle();
    tEvtRecord event;
    while (gGetEvtMgr().mPopEvent(event)) {
      if (!tPacketEvent::mIs(event)) continue;
      // Each packet event that arrives must be claimed by the race's handler; one it does not
      // recognise fails the test here.
      EXPECT_TRUE(gHandleRacePacket(event));
      fNet.mDeletePacket(tPacketEvent::mFrom(event).fPacketId);
    }
  }
  bool mActive(int32_t seat, int32_t effect) { return fBoards[seat]->mPowerTiles().mIsActive(effect); }
  // Length of an arrangement that carries the undo pairs: the encoded board, the undo pairs, and
  // one extra byte for each of the two blocks. It is computed from the board as it stands, so it
  // must be asked after the power has changed the board.
  int32_t mFullLength(int32_t seat) {
    tPairlockBase& tiles = fBoards[seat]->mGetBoard2();
    return int32_t(tiles.mEncodedSize() + 1 + tiles.mUndoPairsSize() + 1);
  }

  // Indexed by seat. These own the boards that gSeatPlayManagers and gPlayManager point to.
  std::unique_ptr<tPlayManager> fBoards[kSeats];
};

// All rows run on the same three boards, one after another, so tiles changed by one row stay
// changed for the next; effects and queued packets are cleared between rows.
TEST_F(tCorvaneRaceTest, APowerTileChangesTheBoardsItsRowNamesAndSendsThoseThatChanged) {
  // The rows depend on who is a computer: seats 1 and 2 have an opponent object, seat 0 has none.
  ASSERT_NE(gSeatAIs[1], nullptr);
  ASSERT_NE(gSeatAIs[2], nullptr);
  ASSERT_EQ(gSeatAIs[0], nullptr);
  struct tCase {
    const char* fWhy;
    int32_t fPlayer, fPower;
    std::vector<int32_t> fSentTo;  // the seats whose arrangement goes out
    bool fFull;                    // with the undo pairs
    int32_t fEffect;               // the timed effect, -1 none
    std::vector<int32_t> fEffectOn;
  };
  // Powers 0 to 4 change tiles and may send arrangements; 5 to 7 start a timed effect and send
  // nothing. Facedown shows the seat rule: used by seat 0 it would fall on seats 1 and 2, both
  // computers, so no board gets it; used by seat 2 it skips computer seat 1 and reaches seat 0.
  const tCase cases[] = {
      {"shuffle: every other board", 0, 0, {1, 2}, true, -1, {}},
      {"shuffle by a computer", 1, 0, {0, 2}, true, -1, {}},
      {"backup: every other board", 0, 1, {1, 2}, true, -1, {}},
      {"remove: the person's own board", 0, 2, {0}, true, -1, {}},
      {"remove by a computer takes nothing", 2, 2, {}, true, -1, {}},
      {"restore: every other board", 0, 3, {1, 2}, true, -1, {}},
      {"scramble: the boards only", 0, 4, {1, 2}, false, -1, {}},
      {"help: the person's own board", 0, 5, {}, true, tPowerTiles::kEffectHelp, {0}},
      {"help for a computer: nobody", 1, 5, {}, true, tPowerTiles::kEffectHelp, {}},
      {"facedown leaves the computers' boards face up", 0, 6, {}, true, tPowerTiles::kEffectFacedown, {}},
      {"facedown by a computer: the person's board", 2, 6, {}, true, tPowerTiles::kEffectFacedown, {0}},
      {"reverse: every other board, computers' too", 0, 7, {}, true, tPowerTiles::kEffectReverse, {1, 2}},
      {"a power beyond the table does nothing", 0, 8, {}, true, -1, {}},
  };
  for (const tCase& c : cases) {
    // An effect left from an earlier row, such as help on seat 0, would otherwise still be active
    // and fail the later rows.
    for (auto& board : fBoards)
      for (int32_t effect = 0; effect < tPowerTiles::kEffects; ++effect) board->mPowerTiles().mDropEffect(effect);
    mSent();
    gApplyCorvanePower(c.fPlayer, c.fPower);
    const tSent sent = mSent();
    // The map yields its keys in rising order, so this list is sorted by seat whatever the order
    // of sending, and fSentTo has to be written in that order.
    std::vector<int32_t> to;
    for (const auto& [tag, length] : sent.fArrangements) {
      to.push_back(tag);
      if (c.fFull) {
        EXPECT_EQ(length, mFullLength(tag)) << c.fWhy;
      } else {
        // The board and an empty undo-pairs block.
        EXPECT_EQ(length, int32_t(fBoards[tag]->mGetBoard2().mEncodedSize() + 2)) << c.fWhy;
      }
    }
    EXPECT_EQ(to, c.fSentTo) << c.fWhy;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
      const bool wanted = std::find(c.fEffectOn.begin(), c.fEffectOn.end(), seat) != c.fEffectOn.end();
      // Each effect is checked on each seat, so one that starts on the wrong board fails as well
      // as one that is missing. With fEffect at -1 no effect matches, and all must be inactive.
      for (int32_t effect = 0; effect < tPowerTiles::kEffects; ++effect)
        EXPECT_EQ(mActive(seat, effect), wanted && effect == c.fEffect) << c.fWhy << ", seat " << seat;
    }
  }
}

// The other machines keep their copy of a seat's board from the arrangement its own machine sends
// when a power changes it: after pairs were played, every changed board must go out and be taken
// whole by a copy, or the copies drift apart and the host answers clicks on a board the seat no
// longer has.
TEST_F(tCorvaneRaceTest, EveryBoardAPowerChangesReachesTheOtherMachinesWhole) {
  // The powers that alter other seats' tiles. Seat 0 uses them, so the boards to follow are those
  // of seats 1 and 2.
  const struct {
    const char* fWhy;
    int32_t fPower;
  } cases[] = {{"shuffle", 0}, {"backup", 1}, {"restore", 3}, {"scramble", 4}};
  for (const auto& c : cases) {
    for (int32_t seat = 1; seat < kSeats; ++seat) {
      tPairlockBase& tiles = fBoards[seat]->mGetBoard2();
      // A fresh deal for each power, so the pairs taken for the previous one do not add up.
      tiles.mNewGame();
      // Up to three pairs as a player takes them (a fresh deal of the small board may stick sooner).
      for (int32_t k = 0; k < 3 && tiles.mUpdateMoveList() > 0; ++k) {
        const tPositionPair pair = tiles.mMoveList().front();
        ASSERT_TRUE(tiles.mRemovePair(seat, seat, pair.fFirst->mGetTileObj()->fTileIndex,
                                      pair.fSecond->mGetTileObj()->fTileIndex));
        tiles.mFinishRemovals();
      }
      // At least one pair has to be gone, or the arrangement would be tested without any removed
      // tile or played pair.
      ASSERT_LT(tiles.mNumTiles(), tiles.mGetLayout().mNumPositions()) << c.fWhy << ", seat " << seat;
    }
    mSent();
    gApplyCorvanePower(0, c.fPower);
    const tSent sent = mSent();
    for (int32_t seat = 1; seat < kSeats; ++seat) {
      // Asserted before the lookup below, since at() throws for a seat that sent nothing.
      ASSERT_EQ(sent.fBlobs.count(seat), 1u) << c.fWhy << ": seat " << seat << "'s board goes out";
      const std::vector<uint8_t>& blob = sent.fBlobs.at(seat);
      // The copy starts without any knowledge of the seat's board, so whatever matches afterwards
      // came out of the sent bytes.
      tPairlockBase copy;
      ASSERT_TRUE(copy.mDecodeBoard(blob.data(), blob.size())) << c.fWhy << ", seat " << seat;
      tPairlockBase& own = fBoards[seat]->mGetBoard2();
      EXPECT_EQ(copy.mNumTiles(), own.mNumTiles()) << c.fWhy << ", seat " << seat;
      // Places are compared one by one, removed ones included: an equal tile count alone would not
      // show two tiles that had changed places.
      for (int32_t i = 0; i < own.mGetLayout().mNumPositions(); ++i) {
        const tTilePos* p = own.mGetLayout().mPositionAt(i);
        const tTilePos* q = copy.mGetLayout().mPositionAt(i);
        ASSERT_EQ(q->fRemoved, p->fRemoved) << c.fWhy << ", seat " << seat << ", place " << i;
        ASSERT_EQ(q->fTileObj->fTileface, p->fTileObj->fTileface) << c.fWhy << ", seat " << seat << ", place " << i;
      }
    }
  }
}

TEST_F(tCorvaneRaceTest, ARoundsScoresPauseTheBoardsEndTheReverseAndTheSecondWinEndsTheSeries) {
  fBoards[1]->mPowerReverse();
  // The two lists run in parallel, one entry per round, and each call sends the series from its
  // first round: {2, 1} with {50, 30} means seat 2 won with 50, then seat 1 with 30.
  auto deliver = [&](std::vector<uint8_t> players, std::vector<uint16_t> scores) {
    tPairlockScoresPacket packet(0, uint8_t(players.size()), players.data(), scores.data());
    mDeliver(packet);
  };
  deliver({2}, {50});
  ASSERT_NE(gRoundWinnerScore, nullptr);
  EXPECT_FALSE(gRoundWinnerScore->mIsGameOver()) << "the first round never ends the series";
  EXPECT_EQ(gCorvaneResultPending, 1) << "without a winner's picture the round's scores show at once";
  EXPECT_FALSE(mActive(1, tPowerTiles::kEffectReverse));
  for (int32_t seat = 0; seat < kSeats; ++seat) EXPECT_GT(fBoards[seat]->mPowerTiles().mPauseDepth(), 0) << seat;
  // A key in the round dialog clears this flag; no dialog is open here, so the test does it before
  // the next round's packet.
  gCorvaneResultPending = 0;
  deliver({2, 1}, {50, 30});
  EXPECT_FALSE(gRoundWinnerScore->mIsGameOver());
  // Seat 2 now has its second win, which ends the series. Its total is 50 + 70 = 120; the 30 of
  // seat 1 is not part of it.
  deliver({2, 1, 2}, {50, 30, 70});
  ASSERT_TRUE(gRoundWinnerScore->mIsGameOver());
  EXPECT_EQ(gRoundWinnerScore->mWinnerSeat(), 2);
  EXPECT_EQ(gRoundWinnerScore->mWinnerName(), tString("Boris"));
  EXPECT_EQ(gRoundWinnerScore->mWinnerTotal(), 120u);
}

TEST_F(tCorvaneRaceTest, TheFirstClearedBoardWinsTheRoundOnceWithTheTilesLeftElsewhere) {
  // The seats' values are kept on the local board, which is also seat 0's own playing board.
  tPairlockBase& values = gPlayManager->mGetBoard2();
  const int32_t tiles = fBoards[0]->mGetBoard2().mNumTiles();
  ASSERT_GT(tiles, 0);
  gThinkCorvaneRace();
  // A seat's value is the number of tiles on the other two boards. That all three equal twice seat
  // 0's count also shows that the boards start with equally many tiles.
  for (int32_t seat = 0; seat < kSeats; ++seat) EXPECT_EQ(values.mGetPlayerValue(seat), 2 * tiles) << seat;
  EXPECT_EQ(gPlayManager->mGetFlagB(), 1) << "the race runs";
  EXPECT_TRUE(mSent().fScores.empty());
  // Seat 1 clears its board: its round, with the tiles of the two others, goes out once.
  tPairlockBase& cleared = fBoards[1]->mGetBoard2();
  // Marking the places removed empties the board without playing it, so no move or undo entry is
  // made on the way.
  for (int32_t i = 0; i < cleared.mGetLayout().mNumPositions(); ++i) cleared.mGetLayout().mPositionAt(i)->fRemoved = 1;
  ASSERT_EQ(cleared.mNumTiles(), 0);
  // The second call sees the same cleared board and must not send the round again.
  gThinkCorvaneRace();
  gThinkCorvaneRace();
  const tSent sent = mSent();
  ASSERT_EQ(sent.fScores.size(), 1u);
  EXPECT_EQ(sent.fScores[0], (std::vector<std::pair<int32_t, int32_t>>{{1, 2 * tiles}}));
  EXPECT_EQ(gPlayManager->mGetFlagA(), 1);
}

TEST_F(tCorvaneRaceTest, EveryBoardOutOfMovesIsReshuffledForItsSeatAndOneOutOfMovesAloneIsNot) {
  // The flags are set by hand, so the boards need not really be stuck. Two of three must not be
  // enough to trigger the reshuffle.
  fBoards[0]->fNoMoreMoves = 1;
  fBoards[1]->fNoMoreMoves = 1;
  gThinkCorvaneRace();
  EXPECT_TRUE(mSent().fArrangements.empty()) << "seat 2 still has moves";
  fBoards[2]->fNoMoreMoves = 1;
  gThinkCorvaneRace();
  std::vector<int32_t> to;
  for (const auto& [tag, length] : mSent().fArrangements) {
    to.push_back(tag);
    // The reshuffled boards travel with their undo pairs, like the shuffle power's.
    EXPECT_EQ(length, mFullLength(tag));
  }
  EXPECT_EQ(to, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(tCorvaneRaceTest, APausePacketFromTheHostPausesAndResumesEveryLocalBoard) {
  // The order matters: the packet with 0 is delivered to boards the packet with 1 has just paused,
  // so the second pass shows a real resume.
  for (uint8_t state : {1, 0}) {
    tPairlockTurnPauseOnPacket packet(state);
    mDeliver(packet);
    for (int32_t seat = 0; seat < kSeats; ++seat)
      EXPECT_EQ(fBoards[seat]->mPowerTiles().mPauseDepth() > 0, state != 0) << int32_t(state) << ", seat " << seat;
    if (state != 0) {
      EXPECT_EQ(gSeatAIs[1]->mTargetPair().fFirst, nullptr) << "the opponents drop their pairs";
    }
  }
}

TEST_F(tCorvaneRaceTest, ASeatThisMachineNowPlaysGetsAnOpponentAtItsLevelOnItsOwnBoard) {
  tDuvizevozirAI* kept = gSeatAIs[1];
  // Imitates a seat without an opponent. The object is taken out of its parent before it is
  // deleted, so the parent keeps no pointer to it, and the slot is nulled because an empty slot is
  // what marks the seat to be filled.
  if (tObjBase* parent = gSeatAIs[2]->mGetParent()) parent->mRemoveChild(gSeatAIs[2], false);
  delete gSeatAIs[2];
  gSeatAIs[2] = nullptr;
  gTakeOverLostSeats();
  EXPECT_EQ(gSeatAIs[0], nullptr) << "the local player's own seat stays the person's";
  EXPECT_EQ(gSeatAIs[1], kept) << "a seat with an opponent keeps it";
  ASSERT_NE(gSeatAIs[2], nullptr);
  EXPECT_EQ(gSeatAIs[2]->mLevel(), 2);
  EXPECT_EQ(gSeatAIs[2]->mPlayer(), 2u);
}

// A text source that answers with the tag's own name, so the expected rows do not depend on the
// texts in the data.
tString gTagItself(const char* tag) { return tString(tag); }

// The round dialog's rows without its resource: a row per round with a winner, the series' end.
class tRoundRows : public tRoundWinnerScoreDialog {
 public:
  // Attached to nothing, so the dialog can be filled and sent events without a window.
  tRoundRows() : tRoundWinnerScoreDialog(nullptr) { mAttach(nullptr); }
  void mFill() { mFillRows(); }
};

TEST_F(tCorvaneRaceTest, TheRoundDialogShowsEveryWonRoundAndTheSeriesWinnerWithTheSumOfTheTwoRounds) {
  gSetTagTextSource(gTagItself);
  struct tCase {
    const char* fWhy;
    std::vector<int32_t> fWinners;
    std::vector<std::vector<std::string>> fRows;  // rows 1 to 7
    std::string fText1;
  };
  const std::vector<std::string> spaces = {"tDSpaces", "tDSpaces", "tDSpaces"};
  // In the first case the second round has winner -1 and takes no row. In the second, round n
  // scores 10n, so seat 3 wins with 40 and 60 and the last row shows 100. The player tag counts
  // from one: seat 3 is tP4.
  const tCase cases[] = {
      {"two rounds, one without a winner",
       {1, -1},
       {{"1", "tP2 S1", "10"}, {}, {}, {}, {}, spaces, spaces},
       "tDTwoRoundsToWin"},
      {"five winners, then the second win of the fourth",
       {0, 1, 2, 3, 4, 3},
       {{"1", "tP1 S0", "10"},
        {"2", "tP2 S1", "20"},
        {"3", "tP3 S2", "30"},
        {"4", "tP4 S3", "40"},
        {"5", "tP5 S4", "50"},
        {"6", "tP4 S3", "60"},
        {"tDWinner", "S3", "100"}},
       "tDSpaces"},
  };
  for (const tCase& c : cases) {
    gClearRaceResults();
    gRoundWinnerScore = new tRoundWinnerScore();
    uint32_t score = 0;
    for (int32_t seat : c.fWinners) {
      score += 10;
      gRoundWinnerScore->mAddRound(tString("S") + tString(std::to_string(seat).c_str()), score, seat);
    }
    tRoundRows dialog;
    EXPECT_EQ(dialog.mGetGroupName(),
              tString(gRoundWinnerScore->mIsGameOver() ? "dCorvaneGameWinnerScore" : "dRoundWinnerScore"))
        << c.fWhy;
    dialog.mFill();
    for (int32_t row = 1; row <= 7; ++row) {
      // The dialog's rows count from 1 and the table's from 0; an empty entry stands for three
      // empty cells.
      const std::vector<std::string>& want = c.fRows[size_t(row - 1)];
      for (int32_t column = 0; column < 3; ++column)
        EXPECT_EQ(dialog.mCell(row, column).mToUTF8(), want.empty() ? "" : want[size_t(column)])
            << c.fWhy << ", row " << row << ", column " << column;
    }
    EXPECT_EQ(dialog.mWinnerText(1).mToUTF8(), c.fText1) << c.fWhy;
  }
  // The source is a global, so it is taken back for the tests that follow.
  gSetTagTextSource(nullptr);
}

TEST_F(tCorvaneRaceTest, GoingOnIsReadyForTheNextRoundAndAfterTheSeriesStartsAfresh) {
  gSetTagTextSource(gTagItself);
  struct tCase {
    const char* fWhy;
    std::vector<int32_t> fWinners;
    int32_t fKey;
    bool fRecordKept, fReady;
  };
  // Enter (13) sets the waiting flag in both of its rows, but the record survives only while the
  // series is open: {1, 1} is a second win for seat 1, so that record is dropped. Escape (27)
  // drops the record and leaves the flag at 0.
  const tCase cases[] = {
      {"Enter after a round keeps the series", {1}, 13, true, true},
      {"Enter after the series' end starts afresh", {1, 1}, 13, false, true},
      {"Escape leaves and forgets the series", {1}, 27, false, false},
  };
  for (const tCase& c : cases) {
    gClearRaceResults();
    // Cleared for each row, or the flag set by Enter would still stand when the Escape row expects
    // 0.
    fNet.mGetWaitingFlag() = 0;
    gRoundWinnerScore = new tRoundWinnerScore();
    for (int32_t seat : c.fWinners) gRoundWinnerScore->mAddRound(tString("S"), 10, seat);
    gCorvaneResultPending = 1;
    tRoundRows dialog;
    // An unrelated key is swallowed without closing the dialog, which the next key shows by still
    // being handled.
    tEvtRecord other = tKeyEvent{'x'}.mRecord();
    EXPECT_TRUE(dialog.mHandleEvent(other)) << "every key is used";
    tEvtRecord key = tKeyEvent{c.fKey}.mRecord();
    EXPECT_TRUE(dialog.mHandleEvent(key)) << c.fWhy;
    EXPECT_EQ(gRoundWinnerScore != nullptr, c.fRecordKept) << c.fWhy;
    EXPECT_EQ(fNet.mGetWaitingFlag() != 0, c.fReady) << c.fWhy;
    EXPECT_EQ(gCorvaneResultPending, 0) << c.fWhy;
    EXPECT_FALSE(dialog.mHandleEvent(key)) << c.fWhy << ": closed, it hears nothing more";
    // Discards what the key caused to be queued, so the next row starts with an empty queue.
    mSent();
  }
  gSetTagTextSource(nullptr);
}

}  // namespace
