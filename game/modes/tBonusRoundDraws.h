// The draws and the award of the arcade's bonus rounds, apart from any screen: round 1's shown and
// hidden numbers and their tile faces, round 2's five faces, its marked place and its swaps, and
// the award for the right answers. Every draw takes the program's shared generator (tRandom.h),
// one value per choice, so a round replays from the seed.
//
// Round 1 (kinds 1 and 3) shows four numbers (2..8 for kind 1, 3..7 for kind 3); each hidden
// number is 1..9 and never its shown number. Round 2 (kinds 2 and 4) swaps 12 or 16 times; three
// swaps in four move the marked tile. Main thread only.
#pragma once

#include <array>
#include <cstdint>

struct tBonusNumbers {
  std::array<int32_t, 4> fBase{};  // shown
  std::array<int32_t, 4> fNext{};  // hidden
  // Tiles 0..3 show fBase, tiles 4..7 hide fNext; n's face is (n - 1) x 4 + its use so far + 36 x suit.
  std::array<int32_t, 8> fFaces{};
};

struct tBonusSwaps {
  static constexpr int32_t kMaxSwaps = 16;
  int32_t fCount = 0;
  std::array<int32_t, kMaxSwaps> fFirst{};
  std::array<int32_t, kMaxSwaps> fSecond{};
  int32_t fTargetAfter = 0;  // where the marked tile ends
};

struct tBonusAward {
  int32_t fBacks = 0;
  int32_t fMoves = 0;
  int32_t fPoints = 0;
};

// Kind 1 or 3: the numbers, then the suit, then the faces.
tBonusNumbers gDrawBonusNumbers(int32_t kind);
// The five faces of round 2: kinds 0..33 give kind x 4, 34..41 the single faces kind + 102.
std::array<int32_t, 5> gDealBonusRound2Faces();
// Kind 2 swaps 12 times, any other kind 16, starting with the marked tile at `target`.
tBonusSwaps gMakeBonusRound2Swaps(int32_t kind, int32_t target);
// The award for 0..4 right answers (out of range clamps).
tBonusAward gBonusAwardFor(int32_t right);
// The round due once the status's stage has been advanced past a cleared stage: 5, 10, 15, 20
// give kinds 1, 2, 3, 4; any other stage none (0).
int32_t gBonusKindAfterStage(int32_t advancedStage);
