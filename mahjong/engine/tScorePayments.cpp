// The Japanese payments: the basic points from fu and han with the limit tiers, the discarder,
// the responsible player, counter and riichi sticks, and the payments of an exhaustive draw.
#include <algorithm>
#include <climits>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"

namespace {

tPlayer* gPlayer(uint32_t index) { return index < 4 ? gMJGame->mGetPlayer(static_cast<int32_t>(index)) : nullptr; }

int32_t gAmount(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX / 8)); }

// What one winner is paid: on a discard (ron), in all (full, what a responsible player pays),
// and the self-draw shares of the dealer and of each other player (both the same for a dealer).
struct tJapaneseAmounts {
  tJapaneseAmounts(int64_t fu, int32_t han, bool dealer) {
    if (han <= 5) {
      fu = std::clamp<int64_t>(fu, 0, 1 << 16);
      const int64_t base = fu << std::max(han, 0);
      const auto x = [base](int64_t m) { return (base * m + 99) / 100 * 100; };
      const int64_t x24 = x(24);
      const int64_t x16 = x(16);
      const int64_t x8 = x(8);
      const int64_t share8 = x8 >= 3900 ? 4000 : x8;
      const int64_t share4 = std::min<int64_t>(x(4), 2000);
      fRon = dealer ? (x24 >= 11600 ? 12000 : x24) : (x16 >= 7700 ? 8000 : x16);
      fFull = dealer ? 3 * share8 : share8 + 2 * share4;
      fDealerShare = share8;
      fOtherShare = dealer ? share8 : share4;
      return;
    }
    int64_t a = 6000;
    int64_t b = 3000;
    if (han >= 13) {
      const int64_t k = std::min(han / 13, 64);
      a = 16000 * k;
      b = 8000 * k;
    } else if (han >= 11) {
      a = 12000;
      b = 6000;
    } else if (han >= 8) {
      a = 8000;
      b = 4000;
    }
    fRon = fFull = dealer ? 3 * a : a + 2 * b;
    fDealerShare = a;
    fOtherShare = dealer ? a : b;
  }

  int64_t fRon = 0;
  int64_t fFull = 0;
  int64_t fDealerShare = 0;
  int64_t fOtherShare = 0;
};

}  // namespace

void tScore::mPayJapaneseWinner(uint32_t w) {
  const tPlayer* winner = gPlayer(w);
  if (winner == nullptr) return;
  const bool dealer = winner->mGetSeatIndex() == 0;
  const tJapaneseAmounts amounts(fHandValues[w], mSumJapaneseDoubles(fDoubleItems[w]), dealer);
  const uint32_t t = fThrowerIndex < kNobody ? fThrowerIndex : kNone;
  const uint32_t p = fPaoIndex < kNobody ? fPaoIndex : kNone;
  if (t != kNone && p != kNone && t != p) {
    mPay(t, w, gAmount(amounts.fRon / 2));
    mPay(p, w, gAmount(amounts.fRon / 2));
  } else if (p != kNone) {
    mPay(p, w, gAmount(amounts.fFull));
  } else if (t != kNone) {
    mPay(t, w, gAmount(amounts.fRon));
  } else {
    for (uint32_t j = 0; j < 4; ++j) {
      const tPlayer* payer = gPlayer(j);
      if (j == w || payer == nullptr) continue;
      mPay(j, w, gAmount(payer->mGetSeatIndex() == 0 ? amounts.fDealerShare : amounts.fOtherShare));
    }
  }
  // Counter sticks, then the riichi sticks of the others.
  if (t != kNone) {
    mPay(t, w, gAmount(300 * int64_t{fDealerChips}));
  } else {
    for (uint32_t j = 0; j < 4; ++j)
      if (j != w) mPay(j, w, gAmount(100 * int64_t{fDealerChips}));
  }
  for (uint32_t j = 0; j < 4; ++j)
    if (const tPlayer* payer = gPlayer(j); j != w && payer != nullptr) mPay(j, w, gAmount(1000 * int64_t{payer->fJapaneseDiscards}));
}

void tScore::mPayExhaustiveDraw() {
  const bool formal = gMJGame->mUsesKeishiki();
  bool ready[4] = {};
  int32_t k = 0;
  for (uint32_t i = 0; i < 4; ++i) {
    const tPlayer* player = gPlayer(i);
    ready[i] = player != nullptr && player->fHand->fTenpai && (formal || player->fMeetsMinimum);
    k += ready[i];
  }
  if (k < 1 || k > 3) return;
  const int32_t amount = 3000 / (4 - k) / k;
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t j = 0; j < 4; ++j)
      if (!ready[i] && ready[j]) mPay(i, j, amount);
}
