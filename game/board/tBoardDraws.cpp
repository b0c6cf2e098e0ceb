#include "game/board/tBoardDraws.h"

#include <immintrin.h>

#include <algorithm>

#include "engine/foundation/tJ8EngineErr.h"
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

// The same with 512-bit vectors: sixty-four running states, each stepped sixty-four numbers on.
// (The zero-masked forms: the plain ones trip the compiler's uninitialised-value warning.)
constexpr __mmask16 kAll = 0xFFFF;
J8_WIDE_VECTORS void gMakeNumbersWide(uint16_t* raw, uint32_t origin, int32_t count) {
  constexpr int32_t kLanes = 64;
  static_assert(tBoardDraws::kWindow % kLanes == 0);
  __m512i x[4];
  for (size_t v = 0; v < 4; ++v)
    x[v] = _mm512_add_epi32(
        _mm512_mullo_epi32(_mm512_loadu_si512(&kJumps.fA[16 * v + 1]), _mm512_set1_epi32(static_cast<int32_t>(origin))),
        _mm512_loadu_si512(&kJumps.fC[16 * v + 1]));
  const __m512i a = _mm512_set1_epi32(static_cast<int32_t>(kJumps.fA[kLanes]));
  const __m512i c = _mm512_set1_epi32(static_cast<int32_t>(kJumps.fC[kLanes]));
  const __m512i low15 = _mm512_set1_epi32(0x7FFF);
  for (int32_t i = 0; i < count; i += kLanes)
    for (size_t v = 0; v < 4; ++v) {
      const __m256i numbers =
          _mm512_maskz_cvtepi32_epi16(kAll, _mm512_and_si512(_mm512_maskz_srli_epi32(kAll, x[v], 16), low15));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(raw + i + 16 * static_cast<int32_t>(v)), numbers);
      x[v] = _mm512_add_epi32(_mm512_mullo_epi32(x[v], a), c);
    }
}

// Thirty-two at a time in 16-bit lanes; may write up to thirty-one past the count (the window's
// slack). With L = ceil(log2 d) and M = ceil(2^(15 + L) / d), below 2^16, the high half of x * M
// shifted by L - 1 is x / d exactly: x * (M * d - 2^(15 + L)) < 2^15 * d <= 2^(15 + L).
J8_WIDE_VECTORS void gReduceNumbersWide(uint8_t* out, const uint16_t* raw, int32_t count, tDrawRange range) {
  const uint32_t d = range.mRange();
  if (d == 1) {
    std::fill(out, out + count, uint8_t{0});
    return;
  }
  const auto log = 32 - static_cast<uint32_t>(__builtin_clz(d - 1));
  const auto m = static_cast<uint32_t>(((uint64_t{1} << (15 + log)) + d - 1) / d);
  const __m512i multiplier = _mm512_set1_epi16(static_cast<int16_t>(m));
  const __m512i divisor = _mm512_set1_epi16(static_cast<int16_t>(d));
  const __m128i shift = _mm_cvtsi32_si128(static_cast<int32_t>(log - 1));
  constexpr __mmask32 kAllWords = 0xFFFFFFFF;
  for (int32_t i = 0; i < count; i += 32) {
    const __m512i x = _mm512_loadu_si512(raw + i);
    const __m512i q = _mm512_maskz_srl_epi16(kAllWords, _mm512_mulhi_epu16(x, multiplier), shift);
    const __m512i r = _mm512_sub_epi16(x, _mm512_mullo_epi16(q, divisor));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm512_maskz_cvtepi16_epi8(kAllWords, r));
  }
}

}  // namespace

bool gHasWideVectors() {
  static const bool kHas = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return kHas;
}

tBoardDraws::tBoardDraws(bool wideVectors) : fWide(wideVectors && gHasWideVectors()) {}

void tBoardDraws::mReduce(uint8_t* out, const uint16_t* raw, int32_t count, const tDrawRange& range, bool wide) {
  (wide && gHasWideVectors() ? gReduceNumbersWide : gReduceNumbers)(out, raw, count, range);
}

void tBoardDraws::mPrepare(int32_t count) {
  J8_ASSERT(count >= 0 && count <= kWindow, "the draws asked for fit the window");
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
    (fWide ? gMakeNumbersWide : gMakeNumbers)(fRaw.data(), fOrigin, kWindow);
    fMade = kWindow;
    for (tReducedSlot& slot : fReduced) {
      slot.fRange = 0;
      slot.fEnd = 0;
    }
  }
}

const uint16_t* tBoardDraws::mRaw(int32_t count) {
  mPrepare(count);
  return fRaw.data() + fAt;
}

const uint8_t* tBoardDraws::mReduced(const tDrawRange& range, int32_t count, int32_t slot) {
  J8_ASSERT(range.mRange() >= 1 && range.mRange() <= 256 && slot >= 0 && slot < kSlots,
            "a range of 1 to 256 and a slot of the table");
  mPrepare(count);
  tReducedSlot& reduced = fReduced[static_cast<size_t>(slot)];
  if (range.mRange() != reduced.fRange || reduced.fEnd < fAt) {
    reduced.fRange = range.mRange();
    reduced.fEnd = fAt;
  }
  if (reduced.fEnd < fAt + count) {
    // A little more than asked: the next search of the same range usually follows on.
    const int32_t end = std::min(fMade, std::max(fAt + count, reduced.fEnd + 256));
    mReduce(reduced.fNumbers.data() + reduced.fEnd, fRaw.data() + reduced.fEnd, end - reduced.fEnd, range, fWide);
    reduced.fEnd = end;
  }
  return reduced.fNumbers.data() + fAt;
}

void tBoardDraws::mTake(int32_t count) {
  J8_ASSERT(count >= 0 && fAt + count <= fMade, "no more draws taken than made");
  if (count == 0) return;
  fAt += count;
  gRandomSeed = gStateAfter(fOrigin, fAt);
}
