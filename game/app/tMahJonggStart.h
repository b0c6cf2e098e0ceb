// The stage's mah-jongg branch: the title's choice of a rule set starts a game of the user and
// three computer players through the network object, and the network object's game start of kind
// 3 makes the table of the rule set in "MahJonggVersion" (a number outside 1-4 is 1) with its
// game, or, when the running table keeps its game for the next hand and has that rule set,
// starts the next hand on it. The table lives in the stage's mah-jongg mode, which deletes it
// (and with it the game) when it leaves. Main thread only.
#pragma once

#include <cstdint>

class tMyStage;

// The title's Mah-Jongg choice (the rule set already stored in "MahJonggVersion").
void gStartMahJonggGame();
// The network object's game start of a mah-jongg game; 1, handled.
int32_t gStartMahJonggTable(tMyStage& stage);
// The running table keeps its game for the next hand: the stage's teardown leaves it standing
// and only resets the game's counters.
bool gKeepMahJonggTable(tMyStage& stage);
