// The rule-option records of the four rule sets: plain values, every field named by its
// preference key and holding its default until the preferences are loaded into it. The game
// embeds the record of its rule set; the option dialogs and the lobby keep copies.
// mLoad reads every key through a preference source (anything with mGetPref(key, fallback), the
// field's value as the fallback, so a missing key keeps it) and keeps what it read to the option's
// table: a flag is 0 or 1, "MJOpeningStake" is held to 0-5, any other choice outside its list
// becomes its first listed value (as the options packet packs them). mSave writes every key to a
// preference sink (anything with mSetInt(key, value)).
#pragma once

#include <cstdint>
#include <type_traits>

// One option's table: a flag (0 or 1), a choice of fFirst..fLast, or an index held to that range.
struct tMJOption {
  enum eKind : uint8_t { kFlag, kChoice, kIndex };
  const char* fKey;
  eKind fKind;
  uint32_t fFirst = 0;
  uint32_t fLast = 1;

  uint32_t mClamp(uint32_t value) const {
    switch (fKind) {
      case kFlag: return value != 0 ? 1 : 0;
      case kIndex: return value < fFirst ? fFirst : value > fLast ? fLast : value;
      default: return value < fFirst || value > fLast ? fFirst : value;
    }
  }
};

// The operations every record shares, through its mVisit (option, field) walk in field order.
template <class tRecord>
struct tMJRulesOps {
  template <class tPrefs>
  static void mLoad(tRecord& record, tPrefs& prefs) {
    tRecord::mVisit(record, [&](const tMJOption& option, auto& field) {
      using tField = std::remove_reference_t<decltype(field)>;
      const int32_t stored = prefs.mGetPref(option.fKey, static_cast<int32_t>(field));
      field = static_cast<tField>(option.mClamp(static_cast<uint32_t>(stored)));
    });
  }
  static void mClamp(tRecord& record) {
    tRecord::mVisit(record, [](const tMJOption& option, auto& field) {
      using tField = std::remove_reference_t<decltype(field)>;
      field = static_cast<tField>(option.mClamp(field));
    });
  }
  template <class tPrefs>
  static void mSave(const tRecord& record, tPrefs& prefs) {
    tRecord::mVisit(record, [&](const tMJOption& option, const auto& field) {
      prefs.mSetInt(option.fKey, static_cast<int32_t>(field));
    });
  }
};

#define J8_MJ_RULES_OPERATIONS(tRecord)                  \
  void mSetDefaults() { *this = tRecord(); }             \
  template <class tPrefs>                                \
  void mLoad(tPrefs& prefs) {                            \
    tMJRulesOps<tRecord>::mLoad(*this, prefs);           \
  }                                                      \
  template <class tPrefs>                                \
  void mSave(tPrefs& prefs) const {                      \
    tMJRulesOps<tRecord>::mSave(*this, prefs);           \
  }                                                      \
  void mClamp() { tMJRulesOps<tRecord>::mClamp(*this); } \
  bool operator==(const tRecord&) const = default;

struct tMJAmericanRules {
  uint32_t MJDealerWall = 1;
  uint32_t MJThrowPenalty = 1;
  uint8_t MJDeadHand = 0;
  uint8_t MJMajInError = 0;
  uint8_t MJHotWall = 0;
  uint8_t MJFrish = 0;
  uint8_t MJMish = 0;
  J8_MJ_RULES_OPERATIONS(tMJAmericanRules)
  template <class tSelf, class tVisit>
  static void mVisit(tSelf& self, tVisit&& visit) {
    visit(tMJOption{"MJDealerWall", tMJOption::kChoice, 1, 2}, self.MJDealerWall);
    visit(tMJOption{"MJThrowPenalty", tMJOption::kChoice, 1, 2}, self.MJThrowPenalty);
    visit(tMJOption{"MJDeadHand", tMJOption::kFlag}, self.MJDeadHand);
    visit(tMJOption{"MJMajInError", tMJOption::kFlag}, self.MJMajInError);
    visit(tMJOption{"MJHotWall", tMJOption::kFlag}, self.MJHotWall);
    visit(tMJOption{"MJFrish", tMJOption::kFlag}, self.MJFrish);
    visit(tMJOption{"MJMish", tMJOption::kFlag}, self.MJMish);
  }
};

struct tMJChineseRules {
  uint8_t MJCFlowers = 1;
  uint8_t MJPenalty = 0;
  uint8_t MJJewelHands = 0;
  uint8_t MJPairsHands = 0;
  uint8_t MJThrowerPays = 0;
  uint32_t MJPayment = 2;  // 1 winner only, 2 all; the options packet also carries 3
  uint32_t MJMinimumScore = 1;
  uint32_t MJLimit = 2;
  J8_MJ_RULES_OPERATIONS(tMJChineseRules)
  template <class tSelf, class tVisit>
  static void mVisit(tSelf& self, tVisit&& visit) {
    visit(tMJOption{"MJCFlowers", tMJOption::kFlag}, self.MJCFlowers);
    visit(tMJOption{"MJPenalty", tMJOption::kFlag}, self.MJPenalty);
    visit(tMJOption{"MJJewelHands", tMJOption::kFlag}, self.MJJewelHands);
    visit(tMJOption{"MJPairsHands", tMJOption::kFlag}, self.MJPairsHands);
    visit(tMJOption{"MJThrowerPays", tMJOption::kFlag}, self.MJThrowerPays);
    visit(tMJOption{"MJPayment", tMJOption::kChoice, 1, 3}, self.MJPayment);
    visit(tMJOption{"MJMinimumScore", tMJOption::kChoice, 1, 4}, self.MJMinimumScore);
    visit(tMJOption{"MJLimit", tMJOption::kChoice, 1, 4}, self.MJLimit);
  }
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
  uint32_t MJPointSpread = 0;   // zero-based, unlike the other rule sets' choices
  uint32_t MJOpeningStake = 0;  // index into 25000 .. 30000
  J8_MJ_RULES_OPERATIONS(tMJJapaneseRules)
  template <class tSelf, class tVisit>
  static void mVisit(tSelf& self, tVisit&& visit) {
    visit(tMJOption{"MJIppatsu", tMJOption::kFlag}, self.MJIppatsu);
    visit(tMJOption{"MJFuritenReach", tMJOption::kFlag}, self.MJFuritenReach);
    visit(tMJOption{"MJKuitan", tMJOption::kFlag}, self.MJKuitan);
    visit(tMJOption{"MJKeishiki", tMJOption::kFlag}, self.MJKeishiki);
    visit(tMJOption{"MJKuikae", tMJOption::kFlag}, self.MJKuikae);
    visit(tMJOption{"MJRedFives", tMJOption::kFlag}, self.MJRedFives);
    visit(tMJOption{"MJYakitori", tMJOption::kFlag}, self.MJYakitori);
    visit(tMJOption{"MJPaoSoku", tMJOption::kFlag}, self.MJPaoSoku);
    visit(tMJOption{"MJReachSentaku", tMJOption::kFlag}, self.MJReachSentaku);
    visit(tMJOption{"MJKanDora", tMJOption::kFlag}, self.MJKanDora);
    visit(tMJOption{"MJEastRoundOnly", tMJOption::kFlag}, self.MJEastRoundOnly);
    visit(tMJOption{"MJPointSpread", tMJOption::kChoice, 0, 3}, self.MJPointSpread);
    visit(tMJOption{"MJOpeningStake", tMJOption::kIndex, 0, 5}, self.MJOpeningStake);
  }
};

struct tMJWesternRules {
  uint8_t MJWFlowers = 1;
  uint8_t MJJokers = 1;
  uint8_t MJKittyOn = 0;
  uint8_t MJGoulash = 1;
  uint32_t MJSpecialHandsUsage = 1;  // 1 allowed, 2 not allowed; the options packet also carries 3
  uint32_t MJWinRestrictions = 1;
  uint8_t MJCharleston = 1;
  uint8_t MJDoubleDice = 0;
  J8_MJ_RULES_OPERATIONS(tMJWesternRules)
  template <class tSelf, class tVisit>
  static void mVisit(tSelf& self, tVisit&& visit) {
    visit(tMJOption{"MJWFlowers", tMJOption::kFlag}, self.MJWFlowers);
    visit(tMJOption{"MJJokers", tMJOption::kFlag}, self.MJJokers);
    visit(tMJOption{"MJKittyOn", tMJOption::kFlag}, self.MJKittyOn);
    visit(tMJOption{"MJGoulash", tMJOption::kFlag}, self.MJGoulash);
    visit(tMJOption{"MJSpecialHandsUsage", tMJOption::kChoice, 1, 3}, self.MJSpecialHandsUsage);
    visit(tMJOption{"MJWinRestrictions", tMJOption::kChoice, 1, 2}, self.MJWinRestrictions);
    visit(tMJOption{"MJCharleston", tMJOption::kFlag}, self.MJCharleston);
    visit(tMJOption{"MJDoubleDice", tMJOption::kFlag}, self.MJDoubleDice);
  }
};

#undef J8_MJ_RULES_OPERATIONS
