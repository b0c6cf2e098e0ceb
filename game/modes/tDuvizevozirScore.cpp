/*
 * Builds the race result either from lists handed in or from the running board; both ways end in
 * mFindWinner, so the winner fields agree with the lists at that moment. mIsTie works from the
 * scores again and leaves the stored winner alone.
 */
#include "game/modes/tDuvizevozirScore.h"

#include <algorithm>

#include "game/board/tTileGameManager.h"
#include "game/net/tPairlockStartupInfo.h"

tDuvizevozirScore::tDuvizevozirScore(uint32_t players, const std::vector<tString>& names,
                                     const std::vector<uint32_t>& scores)
    : fPlayers(players), fNames(names), fScores(scores) {
  mFindWinner();
}

void tDuvizevozirScore::mFindWinner() {
  fWinner = 0;
  fBest = 0;
  // The shortest of the three bounds the loop, so a player count above a list's length cannot read
  // past its end.
  const size_t count = std::min({size_t(fPlayers), fNames.size(), fScores.size()});
  for (size_t i = 0; i < count; ++i)
    if (i == 0 || fScores[i] > fBest) {
      fWinner = uint32_t(i);
      fBest = fScores[i];
    }
  fWinnerName = fWinner < fNames.size() ? fNames[fWinner] : tString();
}

void tDuvizevozirScore::mCollectScores(int32_t players, const tPairlockStartupInfo& seats, tTileGameManager& board) {
  const int32_t count = std::clamp(players, 0, int32_t(tPairlockStartupInfo::kSeats));
  fPlayers = uint32_t(count);
  fNames.clear();
  fScores.clear();
  fSeats.clear();
  for (int32_t i = 0; i < int32_t(kRows); ++i) {
    fSeats.push_back(uint32_t(i));
    fNames.push_back(i < count ? seats.mSeat(i).fName : tString(" "));
    // A negative board value counts as 0, since the cast would turn -1 into 4294967295.
    fScores.push_back(i < count ? uint32_t(std::max(board.mGetPlayerValue(i), 0)) : 0u);
  }
  mFindWinner();
}

bool tDuvizevozirScore::mIsTie() const {
  uint32_t highest = 0;
  int32_t holders = 0;
  const size_t count = std::min(size_t(fPlayers), fScores.size());
  // Scores 3, 7, 7 take holders through 1, 1, 2: a tie.
  for (size_t i = 0; i < count; ++i) {
    if (fScores[i] > highest) {
      highest = fScores[i];
      holders = 1;
    } else if (fScores[i] == highest) {
      ++holders;
    }
  }
  return holders > 1;
}
