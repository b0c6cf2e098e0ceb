/*
 * Turns the shared random generator into the contents of the bonus rounds, and maps stages to
 * rounds and right answers to awards. The functions keep no state of their own, so a result
 * depends on the arguments and the generator alone. Adding, dropping or reordering a draw
 * therefore changes what a seed replays.
 */
#include "game/modes/tBonusRoundDraws.h"

#include <utility>

#include "engine/foundation/tRandom.h"

tBonusNumbers gDrawBonusNumbers(int32_t kind) {
  tBonusNumbers numbers;
  const int32_t lo = kind == 3 ? 3 : 2, hi = kind == 3 ? 7 : 8;
  for (int32_t& base : numbers.fBase) base = lo + gRandomModulo(hi - lo + 1);
  for (size_t i = 0; i < 4; ++i) {
    int32_t n = gRandomModulo(9) + 1;
    if (n == numbers.fBase[i]) {
      const int32_t p = gRandomNext();
      // A clash moves n up or down at random, but 1 can only go up and 9 only down. A clash at 5
      // gives 6 to 9 or 1 to 4, and the modulus is never 0.
      if (((p & 1) != 0 || n == 1) && n != 9)
        n = n + 1 + gRandomModulo(9 - n);
      else
        n = n - 1 - gRandomModulo(n - 1);
    }
    numbers.fNext[i] = n;
  }
  const int32_t suit = gRandomModulo(3);
  std::array<int32_t, 10> used{};
  // A second 5 in suit 1 gives 16 + 1 + 36 = 53. The two numbers of a pair differ, so a number
  // occurs at most four times and its use count stays within its four faces.
  const auto face = [&](int32_t n) { return (n - 1) * 4 + used[size_t(n)]++ + 36 * suit; };
  for (size_t i = 0; i < 4; ++i) {
    numbers.fFaces[i] = face(numbers.fBase[i]);
    numbers.fFaces[i + 4] = face(numbers.fNext[i]);
  }
  return numbers;
}

std::array<int32_t, 5> gDealBonusRound2Faces() {
  std::array<int32_t, 42> kinds{};
  for (int32_t i = 0; i < 42; ++i) kinds[size_t(i)] = i;
  // Swapping only reorders the 42 kinds, so the five taken from the front are all different.
  for (size_t i = 0; i < kinds.size(); ++i) std::swap(kinds[i], kinds[size_t(gRandomModulo(42))]);
  std::array<int32_t, 5> faces{};
  for (size_t p = 0; p < faces.size(); ++p) faces[p] = kinds[p] < 34 ? kinds[p] * 4 : kinds[p] + 102;
  return faces;
}

tBonusSwaps gMakeBonusRound2Swaps(int32_t kind, int32_t target) {
  tBonusSwaps swaps;
  swaps.fCount = kind == 2 ? 12 : 16;
  int32_t t = target;
  for (int32_t i = 0; i < swaps.fCount; ++i) {
    const auto at = size_t(i);
    // t follows the marked tile: from place 2, a swap with 4 makes t 4. The other branch picks two
    // different places that both avoid t.
    if (gRandomModulo(4) != 0) {
      swaps.fFirst[at] = t;
      do swaps.fSecond[at] = gRandomModulo(5);
      while (swaps.fSecond[at] == t);
      t = swaps.fSecond[at];
    } else {
      do swaps.fFirst[at] = gRandomModulo(5);
      while (swaps.fFirst[at] == t);
      do swaps.fSecond[at] = gRandomModulo(5);
      while (swaps.fSecond[at] == t || swaps.fSecond[at] == swaps.fFirst[at]);
    }
  }
  swaps.fTargetAfter = t;
  return swaps;
}

tBonusAward gBonusAwardFor(int32_t right) {
  static constexpr tBonusAward kTable[] = {{0, 0, 0}, {1, 0, 500}, {1, 1, 1000}, {2, 1, 1500}, {2, 2, 2000}};
  return kTable[right < 0 ? 0 : right > 4 ? 4 : right];
}

int32_t gBonusKindAfterStage(int32_t advancedStage) {
  switch (advancedStage) {
    case 5: return 1;
    case 10: return 2;
    case 15: return 3;
    case 20: return 4;
    default: return 0;
  }
}
