// tRoundWinnerScore: the rounds of a Corvane series as the scores packets report them: per round
// the winner's name, the round's score and the winner's seat (-1: a round without a winner). The
// first player to win two rounds wins the series; no round is added after that. The record keeps
// at most kMaxRounds rounds (what one scores packet carries). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

class tRoundWinnerScore {
 public:
  static constexpr int32_t kMaxRounds = 7;
  static constexpr int32_t kWinsToWin = 2;

  struct tRound {
    tString fName;
    uint32_t fScore = 0;
    int32_t fSeat = -1;
  };

  virtual ~tRoundWinnerScore() = default;

  // False (nothing changes) once the series is over or the rows are full.
  bool mAddRound(const tString& name, uint32_t score, int32_t seat);
  int32_t mRounds() const { return int32_t(fRounds.size()); }
  const tRound& mRound(int32_t i) const { return fRounds[size_t(i)]; }
  bool mIsGameOver() const { return fGameOver != 0; }
  const tString& mWinnerName() const { return fWinnerName; }
  uint32_t mWinnerTotal() const { return fWinnerTotal; }
  int32_t mWinnerSeat() const { return fWinnerSeat; }
  int32_t mWins(int32_t seat) const;

 private:
  std::vector<tRound> fRounds;
  uint8_t fGameOver = 0;
  tString fWinnerName;
  uint32_t fWinnerTotal = 0;
  int32_t fWinnerSeat = -1;
};
