/*
 * Collects race rounds and decides the game when the latest winner, counted together with its
 * earlier wins from the oldest on, reaches the number needed.
 */
#include "game/play/tRoundWinnerScore.h"

void tRoundWinnerScore::mAddRound(const tString& name, uint32_t score, int32_t winner) {
  if (fDecided != 0) return;
  fNames.push_back(name);
  fScores.push_back(score);
  fWinners.push_back(winner);
  ++fRounds;
  if (fRounds >= 2 && winner != -1) {
    // Provisional until fDecided is set; every later won round starts the sum afresh.
    fWinnerTotal = score;
    uint32_t wins = 1;
    for (uint32_t i = 0; i + 1 < fRounds; ++i) {
      if (fWinners[i] != winner) continue;
      fWinnerTotal += fScores[i];
      if (++wins >= fRoundsNeeded) {
        fWinnerName = name;
        fDecided = 1;
        return;
      }
    }
  }
  fDecided = 0;
}
