/*
 * Hands the board to the second player at half-time and decides the winner from the two players'
 * counts or turn times.
 */
#include "game/modes/tTwoPlayerResult.h"

#include "game/board/tPairlockBase.h"
#include "game/board/tTileGameTypes.h"
#include "game/play/tPlayManager.h"
#include "game/play/tPlayStage.h"

namespace {

// Microseconds cut to whole seconds, still in microseconds.
double gWholeSeconds(double microseconds) {
  // The inner cast drops fractions of a microsecond, the outer one fractions of a second: 61900000
  // gives 61000000, so 61.9 and 61.2 seconds tie.
  return double(int64_t(double(int64_t(microseconds)) * 0.000001)) * 1000000.0;
}

}  // namespace

void gSwitchToSecondPlayer(tPlayManager& manager) {
  gPlayStage().mRedraw();
  tPairlockBase& board = manager.mGetBoard2();
  // The steps must be undone before the screen is built, so that it shows the starting deal.
  board.mUndoAll();
  manager.mBuildPlayScreen();
  manager.mRefreshPlayScreen();
  manager.mLayOutTiles(false);
  board.mEndTurn(0, 0);
  // Comes after mEndTurn, which changes the current player; earlier, the clock set would be the
  // first player's.
  board.mSetPlayerClock(board.mGetPauseTime());
}

eTwoPlayerResult gCompareTwoPlayerResult(tPairlockBase& board, int32_t gameType) {
  if (gameType == kGameTwoPlayerTiles) {
    const int32_t c0 = board.mGetPlayerValue(0), c1 = board.mGetPlayerValue(1);
    return c0 > c1 ? kPlayerOneWins : (c0 < c1 ? kPlayerTwoWins : kPlayersTie);
  }
  const double t0 = gWholeSeconds(board.mGetTurnTime(0)), t1 = gWholeSeconds(board.mGetTurnTime(1));
  return t0 < t1 ? kPlayerOneWins : (t0 > t1 ? kPlayerTwoWins : kPlayersTie);
}
