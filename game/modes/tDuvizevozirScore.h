// tDuvizevozirScore: the result of a Duvizevozir race, one game: every player's name and score
// (the tiles each removed), the winner (the first of the highest scores) and whether the highest
// score is shared. The stage makes it when the race ends, keeps it in gDuvizevozirScore and sends
// it as the scores packet; the result dialog shows it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

class tPairlockStartupInfo;
class tTileGameManager;

class tDuvizevozirScore {
 public:
  // The result dialog's rows: the record pads to this many players.
  static constexpr uint32_t kRows = 5;

  tDuvizevozirScore() = default;
  tDuvizevozirScore(uint32_t players, const std::vector<tString>& names, const std::vector<uint32_t>& scores);
  virtual ~tDuvizevozirScore() = default;

  // Fills an empty record from the running game: the first `players` seats of the start-up
  // record with the board's player values, padded to five rows of " " and 0 (fPlayers keeps the
  // real count).
  void mCollectScores(int32_t players, const tPairlockStartupInfo& seats, tTileGameManager& board);
  // More than one score equals the highest; all-zero scores of two or more players count.
  bool mIsTie() const;

  uint32_t fPlayers = 0;
  std::vector<tString> fNames;
  std::vector<uint32_t> fScores;
  std::vector<uint32_t> fSeats;
  tString fWinnerName;
  uint32_t fWinner = 0;
  uint32_t fBest = 0;

 private:
  void mFindWinner();
};
