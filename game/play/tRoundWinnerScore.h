// tRoundWinnerScore: the results of the rounds of a Corvane race, one record for the process that
// the stage resets for a new game. A round names its winner's seat (-1 for none); the game is
// decided once one seat has won the rounds needed, never by the first round alone, and a decided
// record takes no further rounds.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

class tRoundWinnerScore {
 public:
  explicit tRoundWinnerScore(uint32_t roundsNeeded = 2) : fRoundsNeeded(roundsNeeded) {}

  void mAddRound(const tString& name, uint32_t score, int32_t winner);

  uint32_t mRounds() const { return fRounds; }
  bool mIsDecided() const { return fDecided != 0; }
  const tString& mWinnerName() const { return fWinnerName; }
  uint32_t mWinnerTotal() const { return fWinnerTotal; }
  const std::vector<int32_t>& mWinners() const { return fWinners; }

 private:
  uint32_t fRounds = 0;
  std::vector<tString> fNames;
  std::vector<uint32_t> fScores;
  std::vector<int32_t> fWinners;
  uint32_t fRoundsNeeded;
  uint8_t fDecided = 0;
  tString fWinnerName;
  uint32_t fWinnerTotal = 0;
};
