// The byte forms the table sends and saves: the rule-option bit set and the game-state record.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "mahjong/table/tMJRuleBits.h"
#include "mahjong/table/tMJStateRecord.h"
#include "testsupport/tMJMemoryPrefs.h"

namespace {

template <class tRules>
void gVisitAll(tRules& rules, const std::function<void(const tMJOption&, uint32_t&)>& set) {
  tRules::mVisit(rules, [&](const tMJOption& option, auto& field) {
    uint32_t value = field;
    set(option, value);
    field = static_cast<std::remove_reference_t<decltype(field)>>(value);
  });
}

// Packs the rule record of a fresh game of the rule set after `options` set it, unpacks into
// another fresh game and compares the records.
template <class tGameClass>
void gExpectRoundTrip(const std::function<void(decltype(tGameClass::fRules)&)>& options) {
  tGameClass from, to;
  options(from.fRules);
  const uint32_t bits = gPackRuleOptions(from);
  ASSERT_TRUE(gUnpackRuleOptions(to, bits));
  EXPECT_EQ(gPackRuleOptions(to), bits);
  EXPECT_TRUE(from.fRules == to.fRules);
}

TEST(MJRuleBits, EveryFlagAndListedChoiceSurvivesPackingForEveryRuleSet) {
  for (uint32_t pattern = 0; pattern < 16; ++pattern) {
    // Each flag on or off by the pattern's bits, each choice through its listed values.
    const auto vary = [pattern](auto& rules) {
      uint32_t n = 0;
      gVisitAll(rules, [&](const tMJOption& option, uint32_t& value) {
        const uint32_t span = option.fLast - option.fFirst + 1;
        value = option.fKind == tMJOption::kFlag ? (pattern >> (n % 4)) & 1 : option.fFirst + (pattern + n) % span;
        ++n;
      });
    };
    gExpectRoundTrip<tChineseGame>([&](tMJChineseRules& r) { vary(r); });
    gExpectRoundTrip<tAmericanGame>([&](tMJAmericanRules& r) { vary(r); });
    gExpectRoundTrip<tWesternGame>([&](tMJWesternRules& r) {
      vary(r);
      r.MJCharleston = 1;  // not carried: always on after unpacking
    });
    gExpectRoundTrip<tJapaneseGame>([&](tMJJapaneseRules& r) {
      vary(r);
      r.MJKuikae = 1;  // not carried: the receiver's own
      r.MJPointSpread = 0;
      r.MJOpeningStake = 0;
    });
  }
}

TEST(MJRuleBits, TheRuleSetBitsAndTheUncarriedOptions) {
  tChineseGame chinese;
  tWesternGame western;
  tJapaneseGame japanese;
  tAmericanGame american;
  EXPECT_EQ(gPackRuleOptions(chinese) & 0xF, 1u);
  EXPECT_EQ(gPackRuleOptions(western) & 0xF, 2u);
  EXPECT_EQ(gPackRuleOptions(japanese) & 0xF, 4u);
  EXPECT_EQ(gPackRuleOptions(american) & 0xF, 8u);
  // A choice outside its list packs as the first listed value.
  chinese.fRules.MJLimit = 9;
  EXPECT_NE(gPackRuleOptions(chinese) & (1u << 22), 0u);
  // Western: the Charleston comes on, whatever the receiver had.
  tWesternGame receiver;
  receiver.fRules.MJCharleston = 0;
  ASSERT_TRUE(gUnpackRuleOptions(receiver, gPackRuleOptions(western)));
  EXPECT_EQ(receiver.fRules.MJCharleston, 1);
  // Japanese: kuikae, the spread and the stake stay the receiver's.
  tJapaneseGame host, guest;
  guest.fRules.MJKuikae = 0;
  guest.fRules.MJPointSpread = 2;
  guest.fRules.MJOpeningStake = 4;
  ASSERT_TRUE(gUnpackRuleOptions(guest, gPackRuleOptions(host)));
  EXPECT_EQ(guest.fRules.MJKuikae, 0);
  EXPECT_EQ(guest.fRules.MJPointSpread, 2u);
  EXPECT_EQ(guest.fRules.MJOpeningStake, 4u);
  // Bits of no rule set, or of another, change nothing.
  const tMJChineseRules before = chinese.fRules;
  EXPECT_FALSE(gUnpackRuleOptions(chinese, 0xFFFFFFF0u));
  EXPECT_FALSE(gUnpackRuleOptions(chinese, gPackRuleOptions(western) & ~1u));
  EXPECT_TRUE(chinese.fRules == before);
}

TEST(MJStateRecord, ARecordStoresBackWhatWasWrittenForEachRuleSet) {
  // Rule set, values in the record (signed varints of small values are one byte each).
  const std::pair<int32_t, size_t> kCases[] = {
      {kMJChinese, 1 + 8 + 33}, {kMJWestern, 1 + 8 + 33}, {kMJJapanese, 1 + 13 + 33}};
  for (const auto& [ruleSet, values] : kCases) {
    tMJMemoryPrefs saved;
    saved.fInts = {{"MJLimit", 3}, {"MJKittyOn", 1}, {"MJOpeningStake", 2}, {"Tune", -7}, {"PassingTimePref", 9}};
    std::vector<uint8_t> bytes;
    const size_t written = gWriteMahJonggState(ruleSet, saved, false, bytes);
    EXPECT_EQ(written, values) << ruleSet;
    tMJMemoryPrefs loaded;
    size_t pos = 0;
    ASSERT_TRUE(gReadMahJonggState(bytes.data(), bytes.size(), pos, loaded));
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(loaded.fInts["MahJonggVersion"], ruleSet);
    EXPECT_EQ(loaded.fInts["Tune"], -7);
    EXPECT_EQ(loaded.fInts["PassingTimePref"], 9);
    EXPECT_EQ(loaded.fInts["JapaneseMJArt"], 0);
    EXPECT_EQ(loaded.fInts["Music"], 1);
  }
}

TEST(MJStateRecord, TheAmericanCardNameFollowsItsOptions) {
  tMJMemoryPrefs saved;
  saved.fTexts["kCurrentAmericanCardPref"] = "2003.crd";
  std::vector<uint8_t> bytes;
  gWriteMahJonggState(kMJAmerican, saved, true, bytes);
  tMJMemoryPrefs loaded;
  size_t pos = 0;
  ASSERT_TRUE(gReadMahJonggState(bytes.data(), bytes.size(), pos, loaded));
  EXPECT_EQ(loaded.fTexts["kCurrentAmericanCardPref"], tString("2003.crd"));
  EXPECT_EQ(loaded.fInts["JapaneseMJArt"], 1);
}

TEST(MJStateRecord, ACutRecordStoresNothingAndARuleSetOutOfRangeIsAmerican) {
  tMJMemoryPrefs saved;
  std::vector<uint8_t> bytes;
  gWriteMahJonggState(kMJChinese, saved, false, bytes);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    tMJMemoryPrefs loaded;
    size_t pos = 0;
    EXPECT_FALSE(gReadMahJonggState(bytes.data(), cut, pos, loaded)) << cut;
    EXPECT_EQ(pos, 0u);
    EXPECT_TRUE(loaded.fInts.empty());
  }
  // Rule set 9 reads as the American group: its record is read and stored as rule set 1.
  std::vector<uint8_t> odd;
  gWriteMahJonggState(kMJAmerican, saved, false, odd);
  odd[0] = 9;
  tMJMemoryPrefs loaded;
  size_t pos = 0;
  ASSERT_TRUE(gReadMahJonggState(odd.data(), odd.size(), pos, loaded));
  EXPECT_EQ(loaded.fInts["MahJonggVersion"], kMJAmerican);
}

}  // namespace
