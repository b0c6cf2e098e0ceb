// The program's two random generators, written out so that every game replays from its seed.
//
// The shared generator serves the deal, the shuffle, the scramble, the power tiles, the dice and
// the computer players: x = x * 1103515245 + 12345, value (x >> 16) & 0x7fff. The stage seeds it
// once at start-up. The second generator (x * 214013 + 2531011, from seed 1) serves only the
// string-table manager's random texts. Main thread only.
#pragma once

#include <cstdint>

extern uint32_t gRandomSeed;

int32_t gRandomNext();                 // 0 to 32767
int32_t gRandomModulo(int32_t range);  // the next value modulo range (0 for a range below 1)
// The same steps on a state of the caller's (a simulation's copy of the shared state).
int32_t gRandomNext(uint32_t& state);
int32_t gRandomModulo(uint32_t& state, int32_t range);

void gSecondRandomSeed(uint32_t seed);
int32_t gSecondRandomNext();  // 0 to 32767
