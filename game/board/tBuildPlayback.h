// The check that a deal can be won: the build pairs taken off the back of the build list, as a
// player would take them, each pair two matching tiles that are both free under the wind, the wind
// turning as the game turns it.
//
// It reads the tiles' own free test (tTilePos::mIsFree on the neighbour lists), not the masks the
// deal's searches place by, so a fault in either shows. Used by the board's tests and the layout
// tool; it changes the board (the pairs taken are removed, the wind is left as the last one).
#pragma once

#include <cstdint>

class tPairlockBase;

// Answers the number of pairs taken, at most `limit`; it stops at the first pair that cannot go.
int32_t gPlayBuildPairs(tPairlockBase& board, int32_t limit = 1 << 30);
