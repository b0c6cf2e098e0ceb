// The rule-option records of the four rule sets: plain values, every field named by its
// preference key and holding its default until the preferences are loaded into it. The game
// embeds the record of its rule set.
#pragma once

#include <cstdint>

struct tMJAmericanRules {
  uint32_t MJDealerWall = 1;
  uint32_t MJThrowPenalty = 1;
  uint8_t MJDeadHand = 0;
  uint8_t MJMajInError = 0;
  uint8_t MJHotWall = 0;
  uint8_t MJFrish = 0;
  uint8_t MJMish = 0;
  void mSetDefaults() { *this = tMJAmericanRules(); }
  bool operator==(const tMJAmericanRules&) const = default;
};

struct tMJChineseRules {
  uint8_t MJCFlowers = 1;
  uint8_t MJPenalty = 0;
  uint8_t MJJewelHands = 0;
  uint8_t MJPairsHands = 0;
  uint8_t MJThrowerPays = 0;
  uint32_t MJPayment = 2;
  uint32_t MJMinimumScore = 1;
  uint32_t MJLimit = 2;
  void mSetDefaults() { *this = tMJChineseRules(); }
  bool operator==(const tMJChineseRules&) const = default;
};

struct tMJJapaneseRules {
  uint8_t MJIppatsu = 1;
  uint8_t MJFuritenReach = 1;
  uint8_t MJKuitan = 1;
  uint8_t MJKeishiki = 1;
  uint8_t MJKuikae = 1;
  uint8_t MJRedFives = 1;
  uint8_t MJYakitori = 0;
  uint8_t MJPaoSoku = 1;
  uint8_t MJReachSentaku = 1;
  uint8_t MJKanDora = 1;
  uint8_t MJEastRoundOnly = 0;
  uint32_t MJPointSpread = 0;
  uint32_t MJOpeningStake = 0;
  void mSetDefaults() { *this = tMJJapaneseRules(); }
  bool operator==(const tMJJapaneseRules&) const = default;
};

struct tMJWesternRules {
  uint8_t MJWFlowers = 1;
  uint8_t MJJokers = 1;
  uint8_t MJKittyOn = 0;
  uint8_t MJGoulash = 1;
  uint32_t MJSpecialHandsUsage = 1;
  uint32_t MJWinRestrictions = 1;
  uint8_t MJCharleston = 1;
  uint8_t MJDoubleDice = 0;
  void mSetDefaults() { *this = tMJWesternRules(); }
  bool operator==(const tMJWesternRules&) const = default;
};
