#include "engine/foundation/tRandom.h"

uint32_t gRandomSeed = 0;

namespace {
uint32_t gSecondSeed = 1;
}

int32_t gRandomNext() {
  gRandomSeed = gRandomSeed * 1103515245u + 12345u;
  return static_cast<int32_t>((gRandomSeed >> 16) & 0x7FFF);
}

int32_t gRandomModulo(int32_t range) {
  const int32_t value = gRandomNext();
  return range > 0 ? value % range : 0;
}

void gSecondRandomSeed(uint32_t seed) { gSecondSeed = seed; }

int32_t gSecondRandomNext() {
  gSecondSeed = gSecondSeed * 214013u + 2531011u;
  return static_cast<int32_t>((gSecondSeed >> 16) & 0x7FFF);
}
