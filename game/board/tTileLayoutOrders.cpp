// The random orders of the searches: the build order of the deal and the forward shuffle, and the
// reverse-gravity order of the shuffle. Both draw from the shared generator through the layout's
// draw window and work on each position's packed word (number, x, y and layer, a byte each), so
// that one step reads one word; a layout whose places do not fit the words draws one number at a
// time from the generator instead.
#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/foundation/tRandom.h"
#include "game/board/tTileLayout.h"

namespace {

constexpr uint32_t kLayerShift = 24;

uint32_t gLayerOf(uint32_t packed) { return packed >> kLayerShift; }

uint32_t gDraw() { return static_cast<uint32_t>(gRandomNext()); }

// Only the bits of the m - 1 pairs there are.
void gKeepPairs(int32_t m, uint64_t (&close)[3]) {
  const auto pairs = static_cast<size_t>(m - 1);
  for (size_t w = 0; w < 3; ++w)
    if (pairs < 64 * (w + 1)) close[w] &= pairs > 64 * w ? (uint64_t{1} << (pairs - 64 * w)) - 1 : 0;
}

// Bit j for each entry j (0 <= j < m - 1) close to the next one, four pairs at a time: the bytes'
// differences, each capped at 4, summed into the top byte of each word.
void gClosePairs(const uint32_t* o, int32_t m, uint64_t (&close)[3]) {
  const __m128i cap = _mm_set1_epi32(0x04040400);  // the number's byte drops out
  const __m128i four = _mm_set1_epi32(0x04000000);
  for (int32_t w = 0; w < 3; ++w) {
    uint64_t word = 0;
    for (int32_t c = 16 * w; c < 16 * w + 16 && 4 * c < m - 1; ++c) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + 4 * c));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + 4 * c + 1));
      __m128i t = _mm_min_epu8(_mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)), cap);
      t = _mm_add_epi32(t, _mm_add_epi32(_mm_slli_epi32(t, 8), _mm_slli_epi32(t, 16)));
      const auto bits = static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(four, t))));
      word |= bits << (4 * (c - 16 * w));
    }
    close[w] = word;
  }
  gKeepPairs(m, close);
}

// The same sixteen pairs at a time.
J8_WIDE_VECTORS void gClosePairsWide(const uint32_t* o, int32_t m, uint64_t (&close)[3]) {
  const __m512i cap = _mm512_set1_epi32(0x04040400);
  const __m512i four = _mm512_set1_epi32(0x04000000);
  constexpr __mmask16 kAll = 0xFFFF;  // the zero-masked shifts: the plain ones trip a compiler warning
  close[0] = close[1] = close[2] = 0;
  for (int32_t c = 0; 16 * c < m - 1; ++c) {
    const __m512i a = _mm512_loadu_si512(o + 16 * c);
    const __m512i b = _mm512_loadu_si512(o + 16 * c + 1);
    __m512i t = _mm512_min_epu8(_mm512_or_si512(_mm512_subs_epu8(a, b), _mm512_subs_epu8(b, a)), cap);
    t = _mm512_add_epi32(t,
                         _mm512_add_epi32(_mm512_maskz_slli_epi32(kAll, t, 8), _mm512_maskz_slli_epi32(kAll, t, 16)));
    close[c / 4] |= static_cast<uint64_t>(_mm512_cmpgt_epi32_mask(four, t)) << (16 * (c % 4));
  }
  gKeepPairs(m, close);
}

// out[i] = min(below[i], a[i]), or the max, for the orders' tables of the best of runs of draws.
template <bool kLarger>
void gBestOf(uint8_t* out, const uint8_t* below, const uint8_t* a, int32_t length) {
  for (int32_t i = 0; i < length; ++i) out[i] = kLarger ? std::max(below[i], a[i]) : std::min(below[i], a[i]);
}

// The same sixty-four at a time.
template <bool kLarger>
J8_WIDE_VECTORS void gBestOfWide(uint8_t* out, const uint8_t* below, const uint8_t* a, int32_t length) {
  for (int32_t i = 0; i < length; i += 64) {
    const __mmask64 in = length - i >= 64 ? ~__mmask64{0} : (__mmask64{1} << (length - i)) - 1;
    const __m512i x = _mm512_maskz_loadu_epi8(in, below + i);
    const __m512i y = _mm512_maskz_loadu_epi8(in, a + i);
    _mm512_mask_storeu_epi8(out + i, in, kLarger ? _mm512_max_epu8(x, y) : _mm512_min_epu8(x, y));
  }
}

// The value, which the compiler may no longer see through: an instruction that uses it then
// waits for it.
uint64_t gOpaque(uint64_t v) {
  asm("" : "+r"(v));
  return v;
}

// The first pass of the build order on the packed words, which each step's draws come from:
// `best` the largest of each run of draws, a row per count of extra draws. A step's draws start
// where the layers of the entries before it put them, and its swap may move an entry the next
// ones take: the entries are read four steps ahead, after the swaps before them, and put right
// when a swap moves one of the three read already (rare: a branch the processor predicts, where
// anything else would make each step wait for the last one's draws). The tables hold `built`
// draws, and `extend` makes them hold every draw the pass may take. The number of draws taken.
template <uint32_t kRowShift, class tExtend>
int32_t gFirstPass(uint32_t* o, int32_t m, const uint8_t* best, int32_t longestRun, const int32_t& built,
                   tExtend&& extend) {
  const uint8_t* draws = best;  // the next step's first draw in the first row
  auto step = [&](uint32_t* at, uint32_t& now, uint32_t& next, uint32_t& second, uint32_t& third) {
    const uint32_t e = now;
    const uint64_t extra = e >> 25;  // layer / 2
    const uint64_t r = gOpaque(draws[extra << kRowShift]);
    draws += 1 + extra;
    *at = o[r];
    o[r] = e;
    // The read waits for the swap's place (below 256): read earlier, it would now and then have
    // to be done again.
    now = at[4 + (r >> 8)];
    const uint64_t slot = static_cast<uint64_t>(o + r - (at + 1));
    if (__builtin_expect(slot < 3, 0)) {
      (slot == 0 ? next : slot == 1 ? second : third) = e;
      asm volatile("" : "+r"(next), "+r"(second), "+r"(third));  // a branch, not conditional moves
    }
  };
  uint32_t ahead0 = o[0], ahead1 = o[1], ahead2 = o[2], ahead3 = o[3];
  uint32_t* at = o;
  uint32_t* const end = o + m;
  auto room = [&](int64_t steps) {
    if (__builtin_expect(draws - best + steps * longestRun > built, 0)) extend();
  };
  for (; at + 4 <= end; at += 4) {
    room(4);
    step(at, ahead0, ahead1, ahead2, ahead3);
    step(at + 1, ahead1, ahead2, ahead3, ahead0);
    step(at + 2, ahead2, ahead3, ahead0, ahead1);
    step(at + 3, ahead3, ahead0, ahead1, ahead2);
  }
  room(3);
  if (at < end) step(at, ahead0, ahead1, ahead2, ahead3);
  if (at + 1 < end) step(at + 1, ahead1, ahead2, ahead3, ahead0);
  if (at + 2 < end) step(at + 2, ahead2, ahead3, ahead0, ahead1);
  return static_cast<int32_t>(draws - best);
}

}  // namespace

void tTileLayout::mBuildOrder(uint8_t* order, int32_t count, bool everyPosition) {
  const int32_t m = count;
  if (m <= 0 || m > kReservedPositions) return;
  mRefreshPlaces();
  if (everyPosition && !fPackedOrders)
    for (int32_t k = 0; k < m; ++k) order[k] = static_cast<uint8_t>(k);
  const tDrawRange all(static_cast<uint32_t>(m));
  // A place on layer 2 or up takes the largest of one draw over all and one more over the first
  // three quarters per two layers: higher places tend to come later. Then each entry close to the
  // one before it is swapped again.
  const int32_t wideCount = (m * 3) / 4;
  const tDrawRange wide(static_cast<uint32_t>(std::max(wideCount, 1)));
  if (!fPackedOrders) {
    auto draw = [&](int32_t layer) {
      auto r = static_cast<int32_t>(all.mOf(gDraw()));
      if (layer >= 2 && wideCount > 0)
        for (int32_t extra = 0; extra < layer / 2; ++extra) r = std::max(r, static_cast<int32_t>(wide.mOf(gDraw())));
      return r;
    };
    const tPlace* places = fPlaces.data();
    for (int32_t k = 0; k < m; ++k) std::swap(order[k], order[draw(places[order[k]].z)]);
    for (int32_t k = 1; k < m; ++k) {
      const tPlace& a = places[order[k - 1]];
      const tPlace& b = places[order[k]];
      if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 4) std::swap(order[k], order[draw(b.z)]);
    }
    return;
  }
  uint32_t o[kReservedPositions + 24];
  if (everyPosition) {
    std::copy(fPacked.begin(), fPacked.begin() + m, o);
  } else {
    for (int32_t k = 0; k < m; ++k) o[k] = fPacked[order[k]];
  }
  std::fill(o + m, o + m + 24, 0u);  // the close pairs read up to sixteen words past the last
  const int32_t extras = wideCount > 0 ? fMaxLayer / 2 : 0;
  const uint8_t* a = nullptr;
  const uint8_t* w = nullptr;
  auto ask = [&](int32_t count) {
    a = fDraws.mReduced(all, count, 0);
    w = extras > 0 ? fDraws.mReduced(wide, count, 1) : a;
  };
  // The tables cover the draws the first pass nearly always keeps within, and the close pairs'
  // after them, unless the pass goes further (asking for fewer, the window lasts for more orders).
  const int32_t most = m * (1 + extras);
  int32_t taken = m;
  int32_t built = 0;
  uint8_t* best = fMaxTables.data();
  auto build = [&](int32_t end) {  // the tables up to `end`, asking for every draw they read
    ask(end + extras);
    std::copy(a + built, a + end, best + built);
    for (size_t e = 1; e <= static_cast<size_t>(extras); ++e)
      (mWideVectors() ? gBestOfWide<true> : gBestOf<true>)(best + e * kMaxTableRow + built,
                                                           best + (e - 1) * kMaxTableRow + built, w + e + built,
                                                           end - built);
    built = end;
  };
  if (extras == 0) {
    ask(m);
    for (int32_t k = 0; k < m; ++k) std::swap(o[k], o[a[k]]);
  } else {
    build(std::min(most, m + m / 2 + 16));
    taken = gFirstPass<kMaxTableShift>(o, m, best, 1 + extras, built, [&] { build(most); });
  }
  fDraws.mTake(taken);
  if (m > 1) {
    // The close pairs' draws follow on from the tables while these hold them (nearly always);
    // past them, and without extra draws, one at a time with a branch on the rare extra ones.
    int32_t d = 0;
    const uint8_t* tableDraws = best + taken;
    const int32_t tableEnd = built - taken;
    bool asked = false;
    auto place = [&](int32_t k) {
      const uint32_t e = o[k];
      uint32_t r;
      if (__builtin_expect(d < tableEnd, 1)) {
        const uint32_t extra = e >> 25;  // layer / 2
        r = tableDraws[(extra << kMaxTableShift) + static_cast<uint32_t>(d)];
        d += 1 + static_cast<int32_t>(extra);
      } else {
        if (!asked) ask((m - 1) * (1 + extras));
        asked = true;
        r = a[d++];
        if (__builtin_expect(gLayerOf(e) >= 2, 0) && extras > 0)
          for (uint32_t extra = gLayerOf(e) / 2; extra > 0; --extra) r = std::max(r, static_cast<uint32_t>(w[d++]));
      }
      o[k] = o[r];
      o[r] = e;
      return r;
    };
    // The close pairs all at once, then each in turn: a swap changes the pairs on either side of
    // the two entries it moves, which the layout's close rows tell again. A change is rare, so a
    // branch on it lets the next pair be found without waiting for the swap.
    const tPositionMask* rows = fCloseRows.data();
    auto close = [rows](uint32_t a, uint32_t b) {
      const uint32_t j = b & 0xFFu;
      return rows[a & 0xFFu][j / 64] >> (j % 64) & 1;
    };
    uint64_t pairs[3];
    (mWideVectors() ? gClosePairsWide : gClosePairs)(o, m, pairs);
    // Pair j again, when it lies ahead of step k. The pairs behind are cleared already and those
    // past the last never set, so their answer of none changes nothing (o holds spare words past
    // the end).
    const auto last = static_cast<uint32_t>(m - 1);
    auto update = [&](uint32_t j, uint32_t k) {
      const uint64_t ahead = static_cast<uint64_t>(j >= k && j < last);
      const uint64_t on = (close(o[j], o[j + 1]) & ahead) << (j % 64);
      const uint64_t bit = uint64_t{1} << (j % 64);
      if (__builtin_expect((pairs[j / 64] & bit) != on, 0)) pairs[j / 64] ^= bit;
    };
    // One loop over the three words: its end is the one branch the processor cannot foresee.
    for (;;) {
      const uint32_t w = pairs[0] != 0 ? 0 : pairs[1] != 0 ? 1 : 2;
      const uint64_t bits = pairs[w];
      if (bits == 0) break;
      const uint32_t k = 64 * w + static_cast<uint32_t>(__builtin_ctzll(bits)) + 1;
      pairs[w] = bits & (bits - 1);
      const auto r = static_cast<uint32_t>(place(static_cast<int32_t>(k)));
      update(k, k);
      update(r - (r != 0), k);
      update(r, k);
    }
    fDraws.mTake(d);
  }
  for (int32_t k = 0; k < m; ++k) order[k] = static_cast<uint8_t>(o[k]);
}

void tTileLayout::mRevGravOrder(uint8_t* order, const uint8_t* from, int32_t count) {
  // Each entry goes to the smallest of one draw plus one more per layer: higher places come early.
  const int32_t m = count;
  if (m <= 0 || m > kReservedPositions) return;
  mRefreshPlaces();
  const tDrawRange all(static_cast<uint32_t>(m));
  if (!fPackedOrders) {
    std::copy(from, from + m, order);
    for (int32_t k = 0; k < m; ++k) {
      auto r = static_cast<int32_t>(all.mOf(gDraw()));
      for (int32_t extra = 0; extra < fPlaces[order[k]].z; ++extra)
        r = std::min(r, static_cast<int32_t>(all.mOf(gDraw())));
      std::swap(order[k], order[r]);
    }
    return;
  }
  // A shuffle orders the same candidates for each of its pairs: their words are looked up once.
  tRevGravWords& words = fRevGravWords;
  if (words.fCount != m || words.fPlaces != fPlacesGeneration || !std::equal(from, from + m, words.fFrom.begin())) {
    words.fCount = m;
    words.fPlaces = fPlacesGeneration;
    std::copy(from, from + m, words.fFrom.begin());
    words.fLayers = 0;
    for (int32_t k = 0; k < m; ++k) {
      words.fWords[static_cast<size_t>(k)] = fPacked[from[k]];
      words.fLayers += static_cast<int32_t>(gLayerOf(fPacked[from[k]]));
    }
  }
  uint32_t o[kReservedPositions + 2];
  std::copy(words.fWords.begin(), words.fWords.begin() + m, o);
  const int32_t layers = words.fLayers;
  const int32_t top = fMaxLayer;
  const int32_t most = m * (1 + top);
  // Most places are above the ground, so a branch on the layer would often go wrong: the smallest
  // of each run of draws comes from a table, one per run length, for the first stretch of draws
  // (which nearly always holds the whole order: about one draw per entry and one per layer); the
  // rest, if any, draw one by one. Only the stretch is asked for at first: the window then lasts
  // for more orders.
  const int32_t stretch = std::min({kMinTableLength, most - top, m + 2 * layers + 32});
  const uint8_t* a = fDraws.mReduced(all, stretch + top);
  std::copy(a, a + stretch, fMinTables[0].begin());
  for (int32_t layer = 1; layer <= top; ++layer)
    (mWideVectors() ? gBestOfWide<false> : gBestOf<false>)(fMinTables[static_cast<size_t>(layer)].data(),
                                                           fMinTables[static_cast<size_t>(layer - 1)].data(), a + layer,
                                                           stretch);
  int32_t d = 0;
  int32_t k = 0;
  // Each step's draws start where its entry's layer says, so the entry must be known early: the
  // entries of the next two steps are read before this step's swap (a read after it would wait on
  // the swap's stores) and put right in the rare case the swap lands on them.
  o[m] = o[m + 1] = 0;
  uint32_t next = o[0], afterNext = m > 1 ? o[1] : 0;
  auto step = [&] {
    const uint32_t e = next;
    const uint32_t layer = gLayerOf(e);
    const uint32_t r = fMinTables[layer][static_cast<size_t>(d)];
    d += 1 + static_cast<int32_t>(layer);
    const uint32_t ahead = o[k + 2];
    o[k] = o[r];
    o[r] = e;
    next = afterNext;
    afterNext = ahead;
    const uint32_t slot = r - static_cast<uint32_t>(k + 1);
    if (__builtin_expect(slot < 2, 0)) (slot == 0 ? next : afterNext) = e;
    ++k;
  };
  // Eight steps at a time while even the highest places would stay in the stretch.
  constexpr int32_t kBlock = 8;
  const int32_t blockDraws = kBlock * (1 + top);
  while (k + kBlock <= m && d + blockDraws <= stretch)
    for (int32_t i = 0; i < kBlock; ++i) step();
  while (k < m && d < stretch) step();
  // The same numbers again, all of them that the rest may take (the window may move).
  if (k < m) a = fDraws.mReduced(all, most);
  for (; k < m; ++k) {
    const uint32_t e = o[k];
    uint32_t r = a[d++];
    for (uint32_t extra = gLayerOf(e); extra > 0; --extra) r = std::min(r, static_cast<uint32_t>(a[d++]));
    o[k] = o[r];
    o[r] = e;
  }
  fDraws.mTake(d);
  for (int32_t i = 0; i < m; ++i) order[i] = static_cast<uint8_t>(o[i]);
}
