// The rule-option records and the rule queries: what the preferences put into a record (kept to
// its tables), what it stores back, and every rule query's answer by rule set and option values.
#include <map>
#include <string>

#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

// Checks how preference values become rule options and how those options become answers. tPrefMap
// serves as both source and sink, so a record can be saved into a map and loaded from it again.
// The first two tests work on the option records alone: missing keys, round trips and out-of-range
// values. The later ones go through a game, which needs its fakes installed and mLoadOptions
// called before its queries are asked. tAnswers gathers the query results in one row, so a whole
// rule set is compared at once.
class tPrefMap : public tMJPrefSink {
 public:
  int32_t mGetPref(const char* key, int32_t fallback) {
    const auto at = fValues.find(key);
    // A missing key hands back the caller's fallback, which is how a record's field can keep its
    // present value.
    return at == fValues.end() ? fallback : at->second;
  }
  void mSetInt(const char* key, int32_t value) override { fValues[key] = value; }
  std::map<std::string, int32_t> fValues;
};

TEST(tMJRules, MissingKeysKeepTheFieldsAndASavedRecordLoadsEqual) {
  tPrefMap empty;
  tMJAmericanRules american;
  american.mLoad(empty);
  EXPECT_TRUE(american == tMJAmericanRules());
  EXPECT_EQ(american.MJDealerWall, 1u);
  EXPECT_EQ(american.MJThrowPenalty, 1u);

  tMJJapaneseRules byHand;
  byHand.MJKuitan = 0;
  byHand.MJOpeningStake = 3;
  tPrefMap some;
  // Only one key is present, so the other two fields must come through the load as they were set
  // by hand.
  some.fValues = {{"MJPointSpread", 2}};
  byHand.mLoad(some);
  EXPECT_EQ(byHand.MJKuitan, 0);  // no key: the value set by hand stays
  EXPECT_EQ(byHand.MJOpeningStake, 3u);
  EXPECT_EQ(byHand.MJPointSpread, 2u);

  tMJWesternRules western;
  // Three fields leave their defaults before the save; otherwise a load that did nothing would
  // also compare equal.
  western.MJJokers = 0;
  western.MJSpecialHandsUsage = 3;
  western.MJDoubleDice = 1;
  tPrefMap saved;
  western.mSave(saved);
  EXPECT_EQ(saved.fValues.size(), 8u);  // one key per field
  EXPECT_EQ(saved.fValues["MJSpecialHandsUsage"], 3);
  tMJWesternRules loaded;
  loaded.mLoad(saved);
  EXPECT_TRUE(loaded == western);
  // Returns the loaded record to the state of a newly constructed one.
  loaded.mSetDefaults();
  EXPECT_TRUE(loaded == tMJWesternRules());
}

// The kinds of field treat a bad value differently. The stake index goes to its last entry, 5,
// even for -1. A choice goes to a listed value, so a point spread of 4 becomes 0. A flag turns any
// nonzero value into 1.
TEST(tMJRules, ValuesFromThePreferencesAreKeptToTheirTables) {
  struct tCase {
    const char* fKey;
    int32_t fStored;
    uint32_t fRead;
  };
  // The Japanese record, whose tables hold every kind: flags, a choice list and the stake index.
  for (const tCase& c : {tCase{"MJOpeningStake", 5, 5}, tCase{"MJOpeningStake", 6, 5}, tCase{"MJOpeningStake", -1, 5},
                         tCase{"MJOpeningStake", 1 << 30, 5}, tCase{"MJPointSpread", 3, 3},
                         tCase{"MJPointSpread", 4, 0}, tCase{"MJPointSpread", -7, 0}, tCase{"MJKuitan", 0, 0},
                         tCase{"MJKuitan", 2, 1}, tCase{"MJKuitan", 256, 1}, tCase{"MJKuitan", -1, 1}}) {
    SCOPED_TRACE(std::string(c.fKey) + " " + std::to_string(c.fStored));
    tPrefMap prefs;
    prefs.fValues[c.fKey] = c.fStored;
    tMJJapaneseRules rules;
    rules.mLoad(prefs);
    // The result is read back through mSave, which lets the table name fields by key whatever
    // their type.
    tPrefMap back;
    rules.mSave(back);
    EXPECT_EQ(back.fValues[c.fKey], static_cast<int32_t>(c.fRead));
  }
  // The other rule sets' choices fall back to their first listed value.
  tPrefMap prefs;
  // One map feeds three records, and each takes only the keys of its own fields. Values within the
  // tables, such as a limit of 4, stay; a minimum score of 5 falls back to 1, and so does a throw
  // penalty of 0, which is not a listed choice.
  prefs.fValues = {{"MJDealerWall", 3}, {"MJThrowPenalty", 0},      {"MJPayment", 3},        {"MJMinimumScore", 5},
                   {"MJLimit", 4},      {"MJSpecialHandsUsage", 4}, {"MJWinRestrictions", 2}};
  tMJAmericanRules american;
  tMJChineseRules chinese;
  tMJWesternRules western;
  american.mLoad(prefs);
  chinese.mLoad(prefs);
  western.mLoad(prefs);
  EXPECT_EQ(american.MJDealerWall, 1u);
  EXPECT_EQ(american.MJThrowPenalty, 1u);
  EXPECT_EQ(chinese.MJPayment, 3u);  // the options packet carries 3
  EXPECT_EQ(chinese.MJMinimumScore, 1u);
  EXPECT_EQ(chinese.MJLimit, 4u);
  EXPECT_EQ(western.MJSpecialHandsUsage, 1u);
  EXPECT_EQ(western.MJWinRestrictions, 2u);
  // A record set out of range by a packet is kept to the same tables.
  western.MJSpecialHandsUsage = 9;
  western.MJJokers = 7;
  // mClamp works on the fields in place, without preferences: 9 becomes the first choice, 1, and 7
  // becomes a flag of 1.
  western.mClamp();
  EXPECT_EQ(western.MJSpecialHandsUsage, 1u);
  EXPECT_EQ(western.MJJokers, 1);
}

// Every rule query's answer, as one comparable row.
struct tAnswers {
  int32_t fPayment, fMinimum, fRestrictions, fSpecialHands;
  bool fDampens, fPairsHands, fThrowerPays, fKeishiki, fIppatsu, fFuriten, fKuitan, fKuikae, fRedFives;
  bool fJokers, fBonus, fKanDora, fDeadHand;
  int32_t fSpots, fVoiceStyle, fStake;
  // The defaulted comparison covers each member, so a field added here is compared without further
  // work.
  bool operator==(const tAnswers&) const = default;
};

// GoogleTest calls this to show a row when a comparison fails; without it the struct would be
// printed as raw bytes. The groups follow the columns of the table below, so the American defaults
// print as "1112 000000000 1100 100 0 0".
void PrintTo(const tAnswers& a, std::ostream* os) {
  *os << a.fPayment << a.fMinimum << a.fRestrictions << a.fSpecialHands << ' ' << a.fDampens << a.fPairsHands
      << a.fThrowerPays << a.fKeishiki << a.fIppatsu << a.fFuriten << a.fKuitan << a.fKuikae << a.fRedFives << ' '
      << a.fJokers << a.fBonus << a.fKanDora << a.fDeadHand << ' ' << a.fSpots << ' ' << a.fVoiceStyle << ' '
      << a.fStake;
}

tAnswers gAnswers(tGame& game) {
  // The calls stand in the order of the members of tAnswers.
  return {game.mGetPaymentMode(),    game.mGetMinimumScore(),  game.mGetWinRestrictions(), game.mGetSpecialHandsUsage(),
          game.mDampensLuckyDraws(), game.mAllowsPairsHands(), game.mThrowerPays(),        game.mUsesKeishiki(),
          game.mUsesIppatsu(),       game.mUsesFuritenReach(), game.mUsesKuitan(),         game.mUsesKuikae(),
          game.mUsesRedFives(),      game.mUsesJokers(),       game.mUsesBonusTiles(),     game.mUsesKanDora(),
          game.mUsesDeadHand(),      game.mDiscardSpotCount(), game.mGetVoiceStyle(),      game.mGetOpeningStake()};
}

// Besides the defaults, the rows cover options that act on more than their own query. Western
// special hands 2 turns pairs hands off, while 3 changes the payment from 2 to 1. With jokers and
// flowers both off, the Western discard spots drop from 92 to 84, but the Chinese count stays 78
// without flowers.
TEST(tGameRules, EveryRuleQueryAnswersFromTheRuleSetAndItsOptions) {
  struct tCase {
    int32_t fRuleSet;
    // Keys left out keep the rule set's defaults. Bad values are limited on loading: a stake of 77
    // becomes index 5 and answers 30000, while index 3 answers 28000.
    std::map<std::string, int32_t> fPrefs;
    tAnswers fWant;
  };
  // Columns: payment, minimum score, restrictions, special hands; dampens, pairs hands, thrower
  // pays, keishiki, ippatsu, furiten reach, kuitan, kuikae, red fives; jokers, bonus tiles, kan
  // dora, dead hand; discard spots; voice style; opening stake (the texts are "???", read as 0).
  const tCase cases[] = {
      {kMJAmerican, {}, {1,     1,     1,     2,    false, false, false, false, false, false,
                         false, false, false, true, true,  false, false, 100,   0,     0}},
      {kMJAmerican,
       {{"MJDeadHand", 1}, {"kAmerMJVoiceStyle", 2}},
       {1, 1, 1, 2, false, false, false, false, false, false, false, false, false, true, true, false, true, 100, 2, 0}},
      {kMJChinese, {}, {2,     1,     1,     1,     false, true,  false, false, false, false,
                        false, false, false, false, true,  false, false, 78,    2,     0}},
      {kMJChinese,
       {{"MJPayment", 1}, {"MJMinimumScore", 3}, {"MJThrowerPays", 1}, {"MJCFlowers", 0}},
       {1, 3, 1, 1, false, true, true, false, false, false, false, false, false, false, false, false, false, 78, 2, 0}},
      {kMJChinese,
       {{"MJPayment", 9}, {"MJMinimumScore", 0}},
       {1, 1, 1, 1, false, true, false, false, false, false, false, false, false, false, true, false, false, 78, 2, 0}},
      {kMJJapanese, {}, {1,    1,    1,    1,     false, true, true,  true, true, true,
                         true, true, true, false, false, true, false, 100,  1,    25000}},
      {kMJJapanese,
       {{"MJKeishiki", 0},
        {"MJIppatsu", 0},
        {"MJFuritenReach", 0},
        {"MJKuitan", 0},
        {"MJKuikae", 0},
        {"MJRedFives", 0},
        {"MJKanDora", 0},
        {"MJOpeningStake", 3}},
       {1,     1,     1,     1,     false, true,  true,  false, false, false,
        false, false, false, false, false, false, false, 100,   1,     28000}},
      {kMJJapanese, {{"MJOpeningStake", 77}}, {1,    1,    1,    1,     false, true, true,  true, true, true,
                                               true, true, true, false, false, true, false, 100,  1,    30000}},
      {kMJWestern, {}, {2,     1,     1,     1,    false, true,  false, false, false, false,
                        false, false, false, true, true,  false, false, 92,    2,     0}},
      {kMJWestern,
       {{"MJSpecialHandsUsage", 2}, {"MJWinRestrictions", 2}, {"MJJokers", 0}, {"MJWFlowers", 0}},
       {2,     1,     2,     2,     false, false, false, false, false, false,
        false, false, false, false, false, false, false, 84,    2,     0}},
      {kMJWestern, {{"MJSpecialHandsUsage", 3}}, {1,     1,     1,     3,    false, true,  false, false, false, false,
                                                  false, false, false, true, true,  false, false, 92,    2,     0}},
      {kMJWestern,
       {{"MJSpecialHandsUsage", 4}, {"MJWinRestrictions", 3}},
       {2, 1, 1, 1, false, true, false, false, false, false, false, false, false, true, true, false, false, 92, 2, 0}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "rule set " << c.fRuleSet << ", " << c.fPrefs.size() << " preferences");
    // Each case has its own services and game, so options from one row cannot leak into the next.
    tFakeMJServices fake;
    fake.fPrefs = c.fPrefs;
    std::unique_ptr<tGame> game = gNewGame(c.fRuleSet);
    gInstallFakes(*game, fake);
    // The options are loaded only after the fakes are in place, since the preferences come from
    // them.
    game->mLoadOptions();
    EXPECT_EQ(gAnswers(*game), c.fWant);
  }
}

TEST(tGameRules, TheRuleSetsOwnQueriesReadTheirOptions) {
  tFakeMJServices fake;
  fake.fPrefs = {{"MJJewelHands", 1}, {"MJGoulash", 0}};
  tChineseGame chinese;
  tWesternGame western;
  // The casts give the list one element type; two different pointer types would not deduce.
  for (tGame* game : {static_cast<tGame*>(&chinese), static_cast<tGame*>(&western)}) {
    gInstallFakes(*game, fake);
    game->mLoadOptions();
  }
  EXPECT_TRUE(chinese.mAllowsJewelHands());
  // This is a separate query from mAllowsPairsHands, which the table above shows as true for the
  // Chinese defaults.
  EXPECT_FALSE(chinese.mAllowsPairsOption());
  EXPECT_FALSE(western.mUsesGoulash());
  // Asked of a bare game with no services and no options loaded, so the answer does not rest on a
  // preference.
  EXPECT_TRUE(tAmericanGame().mHasCharleston());
  tPrefMap saved;
  chinese.mSaveOptions(saved);
  // Saving writes the full record of eight keys, not just the one that the preferences supplied.
  EXPECT_EQ(saved.fValues.size(), 8u);
  EXPECT_EQ(saved.fValues["MJJewelHands"], 1);
}

}  // namespace
