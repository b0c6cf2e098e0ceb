/*
 * Steps linear congruential generators in unsigned 32-bit arithmetic, whose wrap-around is well
 * defined, and answers 15 high bits, never negative.
 */
#include "engine/foundation/tRandom.h"

uint32_t gRandomSeed = 0;

namespace {
uint32_t gSecondSeed = 1;
}

int32_t gRandomNext(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

// The state advances even for a range below 1, so such a call still uses up one value.
int32_t gRandomModulo(uint32_t& state, int32_t range) {
  const int32_t value = gRandomNext(state);
  return range > 0 ? value % range : 0;
}

int32_t gRandomNext() { return gRandomNext(gRandomSeed); }

int32_t gRandomModulo(int32_t range) { return gRandomModulo(gRandomSeed, range); }

void gSecondRandomSeed(uint32_t seed) { gSecondSeed = seed; }

int32_t gSecondRandomNext() {
  gSecondSeed = gSecondSeed * 214013u + 2531011u;
  return static_cast<int32_t>((gSecondSeed >> 16) & 0x7FFF);
}
