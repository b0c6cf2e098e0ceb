// The tile-game type codes: what a board's game type (tTileGameManager::mGetGameType) means. The
// stage sets the type when a game starts, the board scores and deals by it, the play screen and the
// network read it. The numbers are kept in saved games and sent to peers, so they never change.
#pragma once

#include <cstdint>

enum eTileGameType : int32_t {
  kGameClassic = 0,
  kGameTimer = 1,
  kGameTimed = 2,  // started like the timer game
  kGameKids = 3,
  kGameTournament = 4,
  kGameArcade = 5,
  kGameTwoPlayerTime = 6,         // two players, best time
  kGameTwoPlayerTiles = 7,        // two players, most tiles
  kGameTwoPlayerCompetition = 8,  // two players, competition
  kGameCorvane = 9,
  kGameDuvizevozir = 10,
  kGameRavelstone = 11,  // the Ravelstone game model's board
};

// The three two-player types.
constexpr bool gIsTwoPlayerGame(int32_t type) {
  return type >= kGameTwoPlayerTime && type <= kGameTwoPlayerCompetition;
}
