#include "game/board/tBoardDraws.h"

#include <algorithm>
#include <cassert>

#include "engine/foundation/tRandom.h"

namespace {

constexpr uint32_t kMultiplier = 1103515245u;
constexpr uint32_t kIncrement = 12345u;

// The generator's k-step jumps for k = 0 to kWindow: x -> fA[k] x + fC[k].
struct tJumps {
  std::array<uint32_t, tBoardDraws::kWindow + 1> fA{}, fC{};
  constexpr tJumps() {
    uint32_t a = 1, c = 0;
    for (size_t k = 0; k < fA.size(); ++k) {
      fA[k] = a;
      fC[k] = c;
      a *= kMultiplier;
      c = c * kMultiplier + kIncrement;
    }
  }
};
constexpr tJumps kJumps{};

uint32_t gStateAfter(uint32_t origin, int32_t steps) {
  return kJumps.fA[static_cast<size_t>(steps)] * origin + kJumps.fC[static_cast<size_t>(steps)];
}

// The window's numbers: each one's state straight from the origin, so the loop vectorises.
__attribute__((target_clones("avx2", "default"))) void gMakeNumbers(uint16_t* raw, uint32_t origin, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    raw[i] = static_cast<uint16_t>(
        ((kJumps.fA[static_cast<size_t>(i) + 1] * origin + kJumps.fC[static_cast<size_t>(i) + 1]) >> 16) & 0x7FFFu);
}

__attribute__((target_clones("avx2", "default"))) void gReduceNumbers(uint8_t* out, const uint16_t* raw, int32_t count,
                                                                      tDrawRange range) {
  for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(range.mOf(raw[i]));
}

}  // namespace

void tBoardDraws::mPrepare(int32_t count) {
  assert(count >= 0 && count <= kWindow);
  const uint32_t expected = gStateAfter(fOrigin, fAt);
  if (fMade == 0 || gRandomSeed != expected) {
    fOrigin = gRandomSeed;  // something else drew, or nothing was made yet: start at the generator
    fAt = 0;
    fMade = 0;
  } else if (fAt + count > fMade) {
    fOrigin = expected;  // the window is used up: the next one starts at the last number taken
    fAt = 0;
    fMade = 0;
  }
  if (fMade == 0) {
    gMakeNumbers(fRaw.data(), fOrigin, kWindow);
    fMade = kWindow;
    fReducedRange = 0;
    fReducedEnd = 0;
  }
}

const uint16_t* tBoardDraws::mRaw(int32_t count) {
  mPrepare(count);
  return fRaw.data() + fAt;
}

const uint8_t* tBoardDraws::mReduced(const tDrawRange& range, int32_t count) {
  assert(range.mRange() >= 1 && range.mRange() <= 256);
  mPrepare(count);
  if (range.mRange() != fReducedRange || fReducedEnd < fAt) {
    fReducedRange = range.mRange();
    fReducedEnd = fAt;
  }
  if (fReducedEnd < fAt + count) {
    // A little more than asked: the next search of the same range usually follows on.
    const int32_t end = std::min(fMade, std::max(fAt + count, fReducedEnd + 256));
    gReduceNumbers(fReduced.data() + fReducedEnd, fRaw.data() + fReducedEnd, end - fReducedEnd, range);
    fReducedEnd = end;
  }
  return fReduced.data() + fAt;
}

void tBoardDraws::mTake(int32_t count) {
  assert(count >= 0 && fAt + count <= fMade);
  if (count == 0) return;
  fAt += count;
  gRandomSeed = gStateAfter(fOrigin, fAt);
}
