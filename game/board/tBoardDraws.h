// Draws from the shared generator for the board's searches, which take some 13,000 numbers for one
// deal. The numbers are the generator's own, in its order, made ahead in a window: each straight
// from the window's first state by the generator's k-step jump (x -> A_k x + C_k), so that no
// number waits on the one before and a whole window is made with vector arithmetic.
//
// A search asks for the numbers it may need (raw, or reduced to its range), uses some of them and
// takes those: the generator is left at the state of the last number taken. The window outlives
// the search and serves the next one as long as the generator still stands where the last search
// left it; if anything else drew in between, the next search starts a new window at the
// generator's state. A reduction is one multiply and a shift instead of a division.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// x mod d for every draw x (below 2^15) and 1 <= d < 2^15, without a division: with
// s = 17 + floor(log2 d) and M = ceil(2^s / d), (x * M) >> s is x / d exactly and x * M fits in
// 32 bits (checked for every d and x in the tests).
class tDrawRange {
 public:
  explicit tDrawRange(uint32_t d) : fD(d), fShift(17 + (31 - static_cast<uint32_t>(__builtin_clz(d | 1)))) {
    fM = d != 0 ? static_cast<uint32_t>(((uint64_t{1} << fShift) + d - 1) / d) : 0;
  }
  uint32_t mOf(uint32_t x) const { return x - ((x * fM) >> fShift) * fD; }
  uint32_t mRange() const { return fD; }
  uint32_t mMultiplier() const { return fM; }
  uint32_t mShift() const { return fShift; }

 private:
  uint32_t fD;
  uint32_t fShift;
  uint32_t fM = 0;
};

// The processor has 512-bit vectors with byte and word lanes (the board's wide loops), which
// the functions marked J8_WIDE_VECTORS may then use.
bool gHasWideVectors();
#define J8_WIDE_VECTORS __attribute__((target("avx512f,avx512bw,popcnt")))

class tBoardDraws {
 public:
  // Without `wideVectors` the portable loops run even where the processor has 512-bit vectors, so
  // that tests cover both.
  explicit tBoardDraws(bool wideVectors = true);

  static constexpr int32_t kWindow = 2048;
  // Room past the window's end, so that callers may read a vector's width beyond what they asked.
  static constexpr int32_t kSlack = 64;

  // At least `count` (at most kWindow) numbers from the generator's state on, 0 to 32767.
  const uint16_t* mRaw(int32_t count);
  // The same numbers reduced by the range (1 to 256). Two slots keep two ranges' numbers at once.
  static constexpr int32_t kSlots = 2;
  const uint8_t* mReduced(const tDrawRange& range, int32_t count, int32_t slot = 0);
  // The first `count` numbers of the last request are used up.
  void mTake(int32_t count);

  // `count` numbers below 2^15 reduced by the range (1 to 256), with 512-bit vectors where
  // `wide` and the processor has them; these may read and write up to kSlack past the count.
  static void mReduce(uint8_t* out, const uint16_t* raw, int32_t count, const tDrawRange& range, bool wide);

 private:
  void mPrepare(int32_t count);

  bool fWide;
  uint32_t fOrigin = 0;  // the generator's state before the window's first number
  int32_t fAt = 0;       // the window's next number
  int32_t fMade = 0;     // numbers made in the window (0 or kWindow)
  // Per slot: the range, and how far its numbers are reduced (from fAt on).
  struct tReducedSlot {
    uint32_t fRange = 0;
    int32_t fEnd = 0;
    alignas(64) std::array<uint8_t, kWindow + kSlack> fNumbers{};
  };
  alignas(64) std::array<uint16_t, kWindow + kSlack> fRaw{};
  std::array<tReducedSlot, kSlots> fReduced{};
};
