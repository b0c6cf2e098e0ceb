/*
 * Translates a game's rule record to and from one 32-bit word. Both directions choose the derived
 * game class by mGetRuleSet() and must agree on every bit number: packing takes the choices from
 * the tChoiceBits tables, unpacking from lists written in place, so a changed choice has to be
 * changed in both. Bits from 10 up mean something different in each rule set, which is why the
 * rule set's own bit is settled before any of them is read.
 */
#include "mahjong/table/tMJRuleBits.h"

#include "mahjong/engine/tGame.h"

namespace {

constexpr uint32_t kChineseBit = 1u << 0, kWesternBit = 1u << 1, kJapaneseBit = 1u << 2, kAmericanBit = 1u << 3;

constexpr uint32_t gBit(int32_t n) { return 1u << n; }
// Any nonzero option sets the bit, so a flag comes back from unpacking as exactly 1.
uint32_t gFlag(uint32_t value, int32_t n) { return value != 0 ? gBit(n) : 0; }
bool gHas(uint32_t bits, int32_t n) { return (bits & gBit(n)) != 0; }

// A choice's group: the bit of each listed value; a value outside the list packs as the first.
struct tChoiceBits {
  uint32_t fValues[4];
  int32_t fBits[4];
  // Only the first fCount entries count. The shorter tables end in zeros, and without this limit a
  // value of 0 would match that tail and set bit 0, the Chinese bit.
  int32_t fCount;

  uint32_t mPack(uint32_t value) const {
    for (int32_t i = 0; i < fCount; ++i)
      if (fValues[i] == value) return gBit(fBits[i]);
    return gBit(fBits[0]);
  }
};

// Value 3 has bit 16 and value 2 has bit 17: the bits do not follow the order of the values.
constexpr tChoiceBits kChinesePayment{{1, 3, 2}, {15, 16, 17}, 3};
constexpr tChoiceBits kChineseMinimum{{1, 2, 3, 4}, {18, 19, 20, 21}, 4};
constexpr tChoiceBits kChineseLimit{{1, 2, 3, 4}, {22, 23, 24, 25}, 4};
// Value 2 stands first so that an unlisted value packs as 2, the same value unpacking falls back
// on.
constexpr tChoiceBits kWesternSpecial{{2, 1, 3}, {16, 15, 17}, 3};
constexpr tChoiceBits kWesternWins{{1, 2}, {18, 19}, 2};

// Unpacking: the value of the first bit of the list found, else the fallback.
struct tBitValue {
  int32_t fBit;
  uint32_t fValue;
};
template <size_t tN>
uint32_t gFirstOf(uint32_t bits, const tBitValue (&order)[tN], uint32_t fallback) {
  // The order of the list is the priority when several bits of a group are set. For the Chinese
  // limit, bits 25 and 23 together give 4, and no bit at all gives the fallback 1.
  for (const tBitValue& entry : order)
    if (gHas(bits, entry.fBit)) return entry.fValue;
  return fallback;
}

}  // namespace

uint32_t gPackRuleOptions(const tGame& game) {
  switch (game.mGetRuleSet()) {
    case kMJChinese: {
      const tMJChineseRules& r = static_cast<const tChineseGame&>(game).fRules;
      // With flowers as the only flag and payment, minimum and limit all 1, the bits are 0, 10,
      // 15, 18 and 22, which makes 0x448401.
      return kChineseBit | gFlag(r.MJCFlowers, 10) | gFlag(r.MJJewelHands, 11) | gFlag(r.MJPairsHands, 12) |
             gFlag(r.MJPenalty, 13) | gFlag(r.MJThrowerPays, 14) | kChinesePayment.mPack(r.MJPayment) |
             kChineseMinimum.mPack(r.MJMinimumScore) | kChineseLimit.mPack(r.MJLimit);
    }
    case kMJWestern: {
      const tMJWesternRules& r = static_cast<const tWesternGame&>(game).fRules;
      return kWesternBit | gFlag(r.MJWFlowers, 10) | gFlag(r.MJJokers, 11) | gFlag(r.MJGoulash, 12) |
             gFlag(r.MJDoubleDice, 13) | gFlag(r.MJKittyOn, 14) | kWesternSpecial.mPack(r.MJSpecialHandsUsage) |
             kWesternWins.mPack(r.MJWinRestrictions);
    }
    case kMJJapanese: {
      const tMJJapaneseRules& r = static_cast<const tJapaneseGame&>(game).fRules;
      return kJapaneseBit | gFlag(r.MJIppatsu, 10) | gFlag(r.MJFuritenReach, 11) | gFlag(r.MJKuitan, 12) |
             gFlag(r.MJKeishiki, 13) | gFlag(r.MJRedFives, 14) | gFlag(r.MJYakitori, 15) | gFlag(r.MJPaoSoku, 16) |
             gFlag(r.MJReachSentaku, 17) | gFlag(r.MJKanDora, 18) | gFlag(r.MJEastRoundOnly, 19);
    }
    case kMJAmerican: {
      const tMJAmericanRules& r = static_cast<const tAmericanGame&>(game).fRules;
      return kAmericanBit | gFlag(r.MJDeadHand, 10) | gFlag(r.MJMajInError, 11) | gFlag(r.MJHotWall, 12) |
             gFlag(r.MJDealerWall == 2, 13) | gFlag(r.MJThrowPenalty == 2, 14) | gFlag(r.MJFrish, 15) |
             gFlag(r.MJMish, 16);
    }
    default: return 0;
  }
}

bool gUnpackRuleOptions(tGame& game, uint32_t bits) {
  const auto flag = [bits](int32_t n) -> uint8_t { return gHas(bits, n) ? 1 : 0; };
  const int32_t named = (bits & kChineseBit)    ? kMJChinese
                        : (bits & kWesternBit)  ? kMJWestern
                        : (bits & kJapaneseBit) ? kMJJapanese
                        : (bits & kAmericanBit) ? kMJAmerican
                                                : 0;
  // Returns before the first write, and the match with the game's own rule set is also what makes
  // the casts below fit its class.
  if (named == 0 || named != game.mGetRuleSet()) return false;
  switch (named) {
    case kMJChinese: {
      tMJChineseRules& r = static_cast<tChineseGame&>(game).fRules;
      r.MJCFlowers = flag(10);
      r.MJJewelHands = flag(11);
      r.MJPairsHands = flag(12);
      r.MJPenalty = flag(13);
      r.MJThrowerPays = flag(14);
      r.MJPayment = gFirstOf(bits, {{17, 2}, {16, 3}}, 1);
      r.MJMinimumScore = gFirstOf(bits, {{19, 2}, {20, 3}, {21, 4}}, 1);
      r.MJLimit = gFirstOf(bits, {{25, 4}, {24, 3}, {23, 2}}, 1);
      break;
    }
    case kMJWestern: {
      tMJWesternRules& r = static_cast<tWesternGame&>(game).fRules;
      r.MJWFlowers = flag(10);
      r.MJJokers = flag(11);
      r.MJGoulash = flag(12);
      r.MJDoubleDice = flag(13);
      r.MJKittyOn = flag(14);
      r.MJSpecialHandsUsage = gFirstOf(bits, {{15, 1}, {17, 3}}, 2);
      r.MJWinRestrictions = gFirstOf(bits, {{19, 2}}, 1);
      r.MJCharleston = 1;
      break;
    }
    case kMJJapanese: {
      // Kuikae, the point spread and the opening stake stay the receiver's.
      tMJJapaneseRules& r = static_cast<tJapaneseGame&>(game).fRules;
      r.MJIppatsu = flag(10);
      r.MJFuritenReach = flag(11);
      r.MJKuitan = flag(12);
      r.MJKeishiki = flag(13);
      r.MJRedFives = flag(14);
      r.MJYakitori = flag(15);
      r.MJPaoSoku = flag(16);
      r.MJReachSentaku = flag(17);
      r.MJKanDora = flag(18);
      r.MJEastRoundOnly = flag(19);
      break;
    }
    // Only the American set can arrive here, as the test above let through no number but the four
    // named ones.
    default: {
      tMJAmericanRules& r = static_cast<tAmericanGame&>(game).fRules;
      r.MJDeadHand = flag(10);
      r.MJMajInError = flag(11);
      r.MJHotWall = flag(12);
      r.MJDealerWall = gHas(bits, 13) ? 2 : 1;
      r.MJThrowPenalty = gHas(bits, 14) ? 2 : 1;
      r.MJFrish = flag(15);
      r.MJMish = flag(16);
      break;
    }
  }
  return true;
}
