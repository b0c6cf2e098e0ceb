/*
 * Keeps the rounds of a series and, at a seat's second win, records that seat, its name and the
 * sum of its rounds' scores.
 */
#include "game/modes/tRoundWinnerScore.h"

#include <algorithm>

int32_t tRoundWinnerScore::mWins(int32_t seat) const {
  if (seat < 0) return 0;
  return int32_t(std::count_if(fRounds.begin(), fRounds.end(), [&](const tRound& r) { return r.fSeat == seat; }));
}

bool tRoundWinnerScore::mAddRound(const tString& name, uint32_t score, int32_t seat) {
  if (fGameOver != 0 || mRounds() >= kMaxRounds) return false;
  fRounds.push_back({name, score, seat < 0 || seat > 4 ? -1 : seat});
  // A seat outside 0 to 4 is stored as -1, for which mWins gives 0, so such a round never ends the
  // series.
  const int32_t winner = fRounds.back().fSeat;
  if (mWins(winner) < kWinsToWin) return true;
  fGameOver = 1;
  fWinnerSeat = winner;
  fWinnerName = name;
  fWinnerTotal = 0;
  for (const tRound& r : fRounds)
    if (r.fSeat == winner) fWinnerTotal += r.fScore;
  return true;
}
