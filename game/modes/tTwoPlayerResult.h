// The two-player games on one screen (types 6 best time, 7 most tiles, 8 competition): the
// hand-over to the second player, who gets exactly the deal the first player started from, and
// the comparison that decides the winner at the end. The stage calls them; the half-time and
// winner dialogs show them. The competition game's shuffle counts live on the play manager
// (tPlayManager::mAddTwoPlayerCount). Main thread only.
#pragma once

#include <cstdint>

class tPairlockBase;
class tPlayManager;

enum eTwoPlayerResult : int32_t {
  kPlayerOneWins = 0,
  kPlayerTwoWins = 1,
  kPlayersTie = 2,
};

// The second half: every step undone, the screen built again, the other player current and
// that player's clock set to the board's pause time.
void gSwitchToSecondPlayer(tPlayManager& manager);
// The winner of a finished game of that type: best time and competition by the turn times cut to
// whole seconds (lower wins), most tiles by the tiles each removed (more wins).
eTwoPlayerResult gCompareTwoPlayerResult(tPairlockBase& board, int32_t gameType);
