// The rule option dialogs' working state: defaults, Back losing the edits, the lobby guest's
// reload every 2 seconds of a fake clock, and fields reached by key held to their tables.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "mahjong/table/tMJOptionsModel.h"

namespace {

struct tFakePrefs {
  int32_t mGetPref(const char* key, int32_t fallback) {
    const auto at = fValues.find(key);
    return at == fValues.end() ? fallback : at->second;
  }
  void mSetInt(const char* key, int32_t value) { fValues[key] = value; }
  std::map<std::string, int32_t> fValues;
};

TEST(MJOptionsModel, DefaultsAndBackLosingTheEdits) {
  tFakePrefs prefs;
  prefs.fValues = {{"MJLimit", 4}, {"MJPenalty", 1}};
  tMJChineseRules stored;
  stored.mLoad(prefs);
  tMJOptionsModel<tMJChineseRules> model(stored, false, false, prefs);
  EXPECT_EQ(model.fOptions.MJLimit, 4u);
  model.fOptions.MJThrowerPays = 1;
  model.fOptions.MJMinimumScore = 3;
  // Back gives the setup dialog the options as they were given: the edits are gone.
  EXPECT_EQ(model.fOriginalOptions, stored);
  EXPECT_FALSE(model.fOriginalOptions == model.fOptions);
  // Defaults then Start stores exactly the record's defaults.
  model.mDefaults();
  model.fOptions.mSave(prefs);
  tMJChineseRules reloaded;
  reloaded.MJLimit = 3;
  reloaded.mLoad(prefs);
  EXPECT_EQ(reloaded, tMJChineseRules());
  EXPECT_EQ(prefs.fValues["MJPayment"], 2);
  EXPECT_EQ(prefs.fValues["MJLimit"], 2);
  // The Japanese lists store index 0 for their first entries, the others 1.
  tMJJapaneseRules japanese;
  tMJOptionsModel<tMJJapaneseRules> jmodel(japanese, false, false, prefs);
  jmodel.mDefaults();
  jmodel.fOptions.mSave(prefs);
  EXPECT_EQ(prefs.fValues["MJOpeningStake"], 0);
  EXPECT_EQ(prefs.fValues["MJPointSpread"], 0);
  EXPECT_EQ(prefs.fValues["MJMinimumScore"], 1);
}

TEST(MJOptionsModel, ALobbyGuestFollowsTheHostEveryTwoSeconds) {
  tFakePrefs prefs;
  tMJWesternRules given;
  tMJOptionsModel<tMJWesternRules> guest(given, true, false, prefs);
  tMJOptionsModel<tMJWesternRules> host(given, true, true, prefs);
  ASSERT_TRUE(guest.mIsGuest());
  ASSERT_FALSE(host.mIsGuest());
  double now = 10000000;
  guest.fLastReload = now;
  host.fLastReload = now;
  prefs.fValues["MJKittyOn"] = 1;  // the host's change, kept by the lobby in the preferences
  now += 1999999;
  EXPECT_FALSE(guest.mRefresh(now, prefs));
  EXPECT_EQ(guest.fOptions.MJKittyOn, 0u);
  now += 1;
  EXPECT_TRUE(guest.mRefresh(now, prefs));
  EXPECT_EQ(guest.fOptions.MJKittyOn, 1u);
  EXPECT_EQ(guest.fLastReload, now);
  EXPECT_FALSE(guest.mRefresh(now + 1000000, prefs));
  EXPECT_FALSE(host.mRefresh(now + 5000000, prefs));  // the host's own view is never reloaded
  EXPECT_EQ(host.fOptions.MJKittyOn, 0u);
}

TEST(MJOptionsModel, FieldsByKeyAreHeldToTheirTables) {
  tMJAmericanRules american;
  gMJSetOptionField(american, "MJHotWall", 7);
  gMJSetOptionField(american, "MJDealerWall", 9);
  gMJSetOptionField(american, "MJThrowPenalty", 2);
  gMJSetOptionField(american, "NoSuchKey", 2);
  EXPECT_EQ(american.MJHotWall, 1u);
  EXPECT_EQ(american.MJDealerWall, 1u);
  EXPECT_EQ(gMJOptionField(american, "MJThrowPenalty"), 2u);
  EXPECT_EQ(gMJOptionField(american, "NoSuchKey"), 0u);
  tMJJapaneseRules japanese;
  gMJSetOptionField(japanese, "MJOpeningStake", 40);
  EXPECT_EQ(japanese.MJOpeningStake, 5u);
}

}  // namespace
