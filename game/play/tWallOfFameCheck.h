// Whether a finished tile game's result enters the wall of fame: the value a category ranks by,
// read from the board, and the test against the tenth entry of that category in the tile games'
// wall-of-fame file. The categories are the wall of fame's pages (tWallOfFamePages.h), whose
// prefixes and orders decide: 0 "PkT" classic time, 1 "WsT" windstorm time (microseconds), 2 "2PU"
// and 4 "2PC" the two-player times (seconds), 3 "2PD" the two-player tiles, 5 "Pnd" the best
// player value, 6 "Arc" the arcade's score per try, 7 "MJC" and 8 "MJW" (their callers bring the
// value). Main thread only.
#pragma once

#include <cstdint>

class tPairlockBase;

constexpr uint32_t kWallOfFameCategories = 9;

// The entry prefix of a category; null above 8.
const char* gWallOfFamePrefix(uint32_t category);
// The largest of the five player values, from player 0 on.
double gBestPlayerValue(tPairlockBase& board);
// The value a category ranks the board's game by (0 for the categories whose caller brings its
// own, and above 8); the tournament's is the arcade score divided by the tries.
double gWallOfFameValue(tPairlockBase& board, uint32_t category, uint32_t arcadeScore, uint32_t arcadeTries);
// True when the value beats the category's tenth entry (or that place is free). Equal values
// and a two-player result of 0 do not qualify; a damaged entry counts as a free place.
bool gIsWallOfFameResult(double value, uint32_t category);
