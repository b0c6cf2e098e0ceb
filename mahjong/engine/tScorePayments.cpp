// The Japanese payments: the basic points from fu and han with the limit tiers, the discarder,
// the responsible player, counter and riichi sticks, and the payments of an exhaustive draw.
#include <algorithm>
#include <climits>

#include "mahjong/engine/tGame.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "mahjong/engine/tScore.h"

namespace {

int32_t gAmount(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX / 8)); }

}  // namespace

tScore::tJapanesePoints tScore::mJapanesePoints(int32_t fu, int32_t han, bool dealer) {
  int64_t ron = 0;
  int64_t full = 0;
  int64_t dealerShare = 0;
  int64_t otherShare = 0;
  if (han <= 5) {
    // The basic points fu x 2^(han + 2), times 4 (6 for the dealer) on a discard, each share
    // rounded up to 100; what rounds to the limit's neighbourhood counts as the limit.
    const int64_t base = int64_t{std::clamp(fu, 0, 1 << 16)} << std::max(han, 0);
    const auto x = [base](int64_t m) { return (base * m + 99) / 100 * 100; };
    const int64_t x24 = x(24);
    const int64_t x16 = x(16);
    const int64_t x8 = x(8);
    const int64_t share8 = x8 >= 3900 ? 4000 : x8;
    const int64_t share4 = std::min<int64_t>(x(4), 2000);
    ron = dealer ? (x24 >= 11600 ? 12000 : x24) : (x16 >= 7700 ? 8000 : x16);
    full = dealer ? 3 * share8 : share8 + 2 * share4;
    dealerShare = share8;
    otherShare = dealer ? share8 : share4;
  } else {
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
    ron = full = dealer ? 3 * a : a + 2 * b;
    dealerShare = a;
    otherShare = dealer ? a : b;
  }
  return {gAmount(ron), gAmount(full), gAmount(dealerShare), gAmount(otherShare)};
}

void tScore::mPayJapaneseWinner(uint32_t w) {
  const tPlayer* winner = mPlayer(w);
  if (winner == nullptr) return;
  const bool dealer = winner->mGetSeatIndex() == 0;
  const tJapanesePoints amounts = mJapanesePoints(fHandValues[w], mSumJapaneseDoubles(fDoubleItems[w]), dealer);
  const uint32_t t = fThrowerIndex < kNobody ? fThrowerIndex : kNone;
  const uint32_t p = fPaoIndex < kNobody ? fPaoIndex : kNone;
  if (t != kNone && p != kNone && t != p) {
    mPay(t, w, amounts.fRon / 2);
    mPay(p, w, amounts.fRon / 2);
  } else if (p != kNone) {
    mPay(p, w, amounts.fFull);
  } else if (t != kNone) {
    mPay(t, w, amounts.fRon);
  } else {
    for (uint32_t j = 0; j < 4; ++j) {
      const tPlayer* payer = mPlayer(j);
      if (j == w || payer == nullptr) continue;
      mPay(j, w, payer->mGetSeatIndex() == 0 ? amounts.fDealerShare : amounts.fOtherShare);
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
    if (const tPlayer* payer = mPlayer(j); j != w && payer != nullptr)
      mPay(j, w, gAmount(1000 * int64_t{payer->fJapaneseDiscards}));
}

void tScore::mPayExhaustiveDraw() {
  const bool formal = mGame().mUsesKeishiki();
  bool ready[4] = {};
  int32_t k = 0;
  for (uint32_t i = 0; i < 4; ++i) {
    const tPlayer* player = mPlayer(i);
    ready[i] = player != nullptr && player->fHand->fTenpai && (formal || player->fMeetsMinimum);
    k += ready[i];
  }
  if (k < 1 || k > 3) return;
  const int32_t amount = 3000 / (4 - k) / k;
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t j = 0; j < 4; ++j)
      if (!ready[i] && ready[j]) mPay(i, j, amount);
}
