// The two-player games: the comparison table, the hand-over to the second player on the first
// player's starting deal, and the Duvizevozir race's result record.
#include "game/modes/tTwoPlayerResult.h"

#include <gtest/gtest.h>

#include "game/board/tTileGameTypes.h"
#include "game/modes/tDuvizevozirScore.h"
#include "game/net/tPairlockStartupInfo.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayShowcase.h"
#include "tModesTestSupport.h"

namespace {

// The board's times run at a million units to the second.
constexpr double kSecond = 1000000.0;

TEST(TwoPlayerResultTest, ComparisonTable) {
  modes_test::tModesStage stage;
  tPairlockBase board;
  // In the two timed games the lower time wins, compared in whole seconds: 10 against 9.99 is 10
  // against 9, a win for player two, while 9.2 and 9.7 are both 9 and tie. The 144 tiles in the
  // second row change nothing there. In the tiles game the higher count wins, and times of 1 and
  // 99 seconds play no part.
  const struct {
    int32_t fType;
    double fTime0, fTime1;
    int32_t fTiles0, fTiles1;
    eTwoPlayerResult fResult;
  } cases[] = {
      {kGameTwoPlayerTime, 61.2 * kSecond, 75 * kSecond, 0, 0, kPlayerOneWins},
      {kGameTwoPlayerTime, 80 * kSecond, 75 * kSecond, 144, 0, kPlayerTwoWins},
      {kGameTwoPlayerTime, 75.1 * kSecond, 75.9 * kSecond, 0, 0, kPlayersTie},  // the same whole second
      {kGameTwoPlayerCompetition, 10 * kSecond, 9.99 * kSecond, 0, 0, kPlayerTwoWins},
      {kGameTwoPlayerCompetition, 9.2 * kSecond, 9.7 * kSecond, 0, 0, kPlayersTie},
      {kGameTwoPlayerTiles, 1 * kSecond, 99 * kSecond, 40, 38, kPlayerOneWins},
      {kGameTwoPlayerTiles, 1 * kSecond, 99 * kSecond, 38, 40, kPlayerTwoWins},
      {kGameTwoPlayerTiles, 1 * kSecond, 99 * kSecond, 40, 40, kPlayersTie},
  };
  for (const auto& c : cases) {
    // Both getters return references, so the test writes the results straight into the board.
    board.mGetTurnTime(0) = c.fTime0;
    board.mGetTurnTime(1) = c.fTime1;
    board.mGetPlayerValue(0) = c.fTiles0;
    board.mGetPlayerValue(1) = c.fTiles1;
    EXPECT_EQ(gCompareTwoPlayerResult(board, c.fType), c.fResult)
        << "type " << c.fType << ": " << c.fTime0 << " / " << c.fTime1 << ", " << c.fTiles0 << " / " << c.fTiles1;
  }
}

// The faces are noted before any move and compared after the switch, index by index. Three pairs
// are removed in between, so a switch that kept the board as the first player left it would fail.
TEST(TwoPlayerResultTest, TheSecondPlayerGetsTheFirstPlayersStartingDeal) {
  modes_test::tModesStage stage;
  tPlayManager manager;
  tPairlockBase& board = manager.mGetBoard2();
  gDealBuiltInBoard(board, kShowcaseSeed);
  board.mSetGameType(kGameTwoPlayerCompetition);
  manager.mBuildPlayScreen();
  std::vector<int32_t> faces;
  for (int32_t i = 0; i < board.mNumTiles(); ++i) faces.push_back(board.mGetTile(i)->fTileface);
  for (int32_t n = 0; n < 3; ++n) {
    // The list is rebuilt on each pass, since the removal before it changed the board; front()
    // needs at least one pair in it.
    board.mUpdateMoveList();
    const tPositionPair pair = board.mMoveList().front();
    ASSERT_TRUE(
        board.mRemovePair(0, 0, pair.fFirst->mGetTileObj()->fTileIndex, pair.fSecond->mGetTileObj()->fTileIndex));
    // Completes the removal before the next pass looks for moves.
    board.mFinishRemovals();
  }
  // The second player's clock is expected to start from this pause time, 77 seconds.
  board.mSetPauseTime(77 * kSecond);
  manager.mAddTwoPlayerCount(0);
  // The calls for 1 and 7 both land on the second player, hence the counts of 1 and 2 below.
  manager.mAddTwoPlayerCount(1);
  manager.mAddTwoPlayerCount(7);  // any other player counts as the second
  gSwitchToSecondPlayer(manager);
  EXPECT_EQ(board.mNumTiles(), 144);
  for (int32_t i = 0; i < board.mNumTiles(); ++i) EXPECT_EQ(board.mGetTile(i)->fTileface, faces[size_t(i)]) << i;
  EXPECT_EQ(board.mGetCurrentPlayer(), 1);
  EXPECT_EQ(board.mGetPlayerClock(1), 77 * kSecond);
  EXPECT_EQ(manager.mGetTwoPlayerCount(0), 1);
  EXPECT_EQ(manager.mGetTwoPlayerCount(1), 2);
}

TEST(DuvizevozirScoreTest, WinnerAndTie) {
  const auto names = std::vector<tString>{tString("Ann"), tString("Bo"), tString("Cy")};
  // The winner is the first seat with the best score, also in a tie: 30, 50, 50 gives seat 1. A
  // tie needs the best score twice, and three zeros count as one, with seat 0 named.
  const struct {
    std::vector<uint32_t> fScores;
    uint32_t fWinner, fBest;
    bool fTie;
  } cases[] = {
      {{30, 50, 50}, 1, 50, true}, {{50, 30, 0}, 0, 50, false}, {{0, 0, 0}, 0, 0, true}, {{0, 0, 4}, 2, 4, false}};
  for (const auto& c : cases) {
    tDuvizevozirScore score(3, names, c.fScores);
    EXPECT_EQ(score.fWinner, c.fWinner);
    EXPECT_EQ(score.fBest, c.fBest);
    EXPECT_EQ(score.fWinnerName.mToUTF8(), names[c.fWinner].mToUTF8());
    EXPECT_EQ(score.mIsTie(), c.fTie);
  }
  // The lone player's best score is 0, as in the three-way tie above, but there is nobody to share
  // it with.
  EXPECT_FALSE(tDuvizevozirScore(1, {tString("Ann")}, {0}).mIsTie()) << "one player alone never ties";
  EXPECT_FALSE(tDuvizevozirScore().mIsTie());
}

// Two players fill rows 0 and 1; the other three get a score of 0, their seat number and a name of
// one space, not an empty one.
TEST(DuvizevozirScoreTest, CollectsTheSeatsAndPadsToFiveRows) {
  tPairlockBase board;
  tPairlockStartupInfo seats;
  seats.mGetName(0) = tString("Ann");
  seats.mGetName(1) = tString("Bo");
  board.mGetPlayerValue(0) = 12;
  board.mGetPlayerValue(1) = 30;
  tDuvizevozirScore score;
  score.mCollectScores(2, seats, board);
  EXPECT_EQ(score.fPlayers, 2u);
  ASSERT_EQ(score.fNames.size(), 5u);
  EXPECT_EQ(score.fNames[4].mToUTF8(), " ");
  EXPECT_EQ(score.fScores, (std::vector<uint32_t>{12, 30, 0, 0, 0}));
  EXPECT_EQ(score.fSeats, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(score.fWinnerName.mToUTF8(), "Bo");
  EXPECT_EQ(score.fBest, 30u);
  // The same record is filled again, with a player count above the number of seats.
  score.mCollectScores(9, seats, board);
  EXPECT_EQ(score.fPlayers, 5u) << "never more than the five seats";
}

}  // namespace
