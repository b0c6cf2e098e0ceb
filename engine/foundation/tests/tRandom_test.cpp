/*
 * Pins two number generators to known sequences, setting each one's seed before it is read.
 */
#include "engine/foundation/tRandom.h"

#include <gtest/gtest.h>

namespace {

TEST(tRandom, SharedGeneratorSequence) {
  gRandomSeed = 1;
  // x = 1 * 1103515245 + 12345 = 1103527590; (x >> 16) & 0x7fff = 16838
  EXPECT_EQ(gRandomNext(), 16838);
  EXPECT_EQ(gRandomSeed, 1103527590u);
  EXPECT_EQ(gRandomNext(), 5758);
  EXPECT_EQ(gRandomNext(), 10113);
  // The same seed is set twice so both calls draw the same number and must agree once it is
  // reduced modulo 144.
  gRandomSeed = 12345;
  const int32_t a = gRandomModulo(144);
  gRandomSeed = 12345;
  EXPECT_EQ(gRandomNext() % 144, a);
  EXPECT_EQ(gRandomModulo(0), 0);
}

TEST(tRandom, SecondGeneratorStartsFromOne) {
  gSecondRandomSeed(1);
  // The C library's sequence from seed 1: 41, 18467, 6334.
  EXPECT_EQ(gSecondRandomNext(), 41);
  EXPECT_EQ(gSecondRandomNext(), 18467);
  EXPECT_EQ(gSecondRandomNext(), 6334);
}

}  // namespace
