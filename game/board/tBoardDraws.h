// Runs of draws from the shared generator for the board's searches, which draw some 13,000
// numbers for one deal. The numbers are the generator's own, in its order; they are made ahead
// in blocks, each state straight from the last one of the block before by the generator's
// k-step jump (x -> A_k x + C_k), so the states of a block do not wait on each other. When the run
// ends, the generator is left at the state of the last number taken. Nothing else may draw while
// a run is open. A draw is reduced to its range by one multiply instead of a division.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/foundation/tRandom.h"

// The generator's k-step jumps for k = 1 to 64: x -> fA[k - 1] x + fC[k - 1].
struct tBoardDrawJumps {
  static constexpr int32_t kCount = 64;
  std::array<uint32_t, kCount> fA{}, fC{};
  constexpr tBoardDrawJumps() {
    uint32_t a = 1, c = 0;
    for (size_t k = 0; k < kCount; ++k) {
      a *= 1103515245u;
      c = c * 1103515245u + 12345u;
      fA[k] = a;
      fC[k] = c;
    }
  }
};
inline constexpr tBoardDrawJumps kBoardDrawJumps{};

class tBoardDraws {
 public:
  static constexpr int32_t kBlock = tBoardDrawJumps::kCount;

  tBoardDraws() : fLast(gRandomSeed) {}
  ~tBoardDraws() { gRandomSeed = fLast; }
  tBoardDraws(const tBoardDraws&) = delete;
  tBoardDraws& operator=(const tBoardDraws&) = delete;

  // The next number, 0 to 32767.
  uint32_t mNext() {
    if (fAt == fEnd) mRefill();
    fLast = fStates[static_cast<size_t>(fAt++)];
    return (fLast >> 16) & 0x7FFFu;
  }

 private:

  void mRefill() {
    const uint32_t from = fLast;
    for (size_t k = 0; k < kBlock; ++k) fStates[k] = kBoardDrawJumps.fA[k] * from + kBoardDrawJumps.fC[k];
    fAt = 0;
    fEnd = kBlock;
  }

  std::array<uint32_t, kBlock> fStates{};
  int32_t fAt = 0;
  int32_t fEnd = 0;
  uint32_t fLast;
};

// x mod d for every draw x (below 2^15) and 1 <= d < 2^15: with M = ceil(2^32 / d) the error
// M * d - 2^32 is below d, so x times it stays below 2^32 and (x * M) >> 32 is x / d exactly.
class tDrawRange {
 public:
  explicit tDrawRange(uint32_t d) : fD(d), fM(d != 0 ? 0xFFFFFFFFull / d + 1 : 0) {}
  uint32_t mOf(uint32_t x) const {
    const auto q = static_cast<uint32_t>((static_cast<uint64_t>(x) * fM) >> 32);
    return x - q * fD;
  }

 private:
  uint32_t fD;
  uint64_t fM;
};
