/*
 * Turns preferences into a flat run of signed vars and back, driven by key tables whose order is
 * the record's layout. The writer and both readers pick the option group through gRuleGroup,
 * handle the American card name, then walk kCommon, so moving a table entry changes both
 * directions at once and shifts the meaning of records already saved. Both readers share
 * gDecodeState, which only fills a tMJStateValues; gStoreMahJonggState is the separate step that
 * touches preferences.
 */
#include "mahjong/table/tMJStateRecord.h"

#include <string>
#include <utility>

#include "engine/foundation/tVarCoding.h"

namespace {

struct tKey {
  const char* fKey;
  int32_t fDefault;
  // The values a saved file may hold (a key never stored writes its default, inside too).
  int32_t fLow = 0;
  // With these two defaults, an entry that gives just a key and a default is a flag limited to 0
  // or 1.
  int32_t fHigh = 1;
};

constexpr int32_t kLastCardId = 63;
constexpr int32_t kLastTrack = 99;

constexpr tKey kAmerican[] = {
    {"MJDeadHand", 0},           {"MJMajInError", 0}, {"MJHotWall", 0}, {"MJDealerWall", 0, 0, 2},
    {"MJThrowPenalty", 0, 0, 2}, {"MJFrish", 0},      {"MJMish", 0},    {"kCurrentAmericanCardID", 0, 0, kLastCardId}};
constexpr tKey kChinese[] = {{"MJCFlowers", 0},           {"MJJewelHands", 0}, {"MJPairsHands", 0},
                             {"MJPayment", 0, 0, 3},      {"MJPenalty", 0},    {"MJThrowerPays", 0},
                             {"MJMinimumScore", 0, 0, 4}, {"MJLimit", 0, 0, 4}};
constexpr tKey kJapanese[] = {{"MJIppatsu", 0},           {"MJFuritenReach", 0},  {"MJKuitan", 0},
                              {"MJKeishiki", 0},          {"MJKuikae", 0},        {"MJRedFives", 0},
                              {"MJYakitori", 0},          {"MJPaoSoku", 0},       {"MJReachSentaku", 0},
                              {"MJKanDora", 0},           {"MJEastRoundOnly", 0}, {"MJPointSpread", 0, 0, 3},
                              {"MJOpeningStake", 0, 0, 5}};
constexpr tKey kWestern[] = {{"MJWFlowers", 1},
                             {"MJJokers", 1},
                             {"MJKittyOn", 0},
                             {"MJGoulash", 0},
                             {"MJDoubleDice", 0},
                             {"MJSpecialHandsUsage", 0, 0, 3},
                             {"MJWinRestrictions", 0, 0, 2},
                             {"MJCharleston", 0}};
// "JapaneseMJArt" (index 12) defaults by the language.
constexpr int32_t kJapaneseArtIndex = 12;
// "MJButtonLabels": 0 (never chosen) or one of the label items 169 to 171.
constexpr int32_t kButtonLabelsIndex = 24;
// "Music" stands here twice, and "kCurrentAmericanCardID" also ends kAmerican. Each occurrence
// takes its own place in the record, and when the values are stored in order the later one wins.
constexpr tKey kCommon[] = {{"MahJonggAI1", 1, 1, 3},
                            {"MahJonggAI2", 1, 1, 3},
                            {"MahJonggAI3", 1, 1, 3},
                            {"ShowAllHandsPref", 0},
                            {"kCurrentAmericanCardID", 0, 0, kLastCardId},
                            {"Music", 1},
                            {"ButtonLights", 1},
                            {"TakeBackPref", 1},
                            {"ChineseStyleMJArt", 1},
                            {"AmericanStyleMJArt", 0},
                            {"JapaneseStyleMJArt", 0},
                            {"BlackStyleMJArt", 0},
                            {"JapaneseMJArt", 0},
                            {"Music", 1},
                            {"Sounds", 1},
                            {"Voices", 1},
                            {"KidsMusic", 1},
                            {"KidsSounds", 1},
                            {"KidsVoices", 1},
                            {"Music Title Screen", 1},
                            {"Music End of Game", 1},
                            {"Tune", -2, -2, kLastTrack},
                            {"Animations", 1},
                            {"Prompts", 1},
                            {"MJButtonLabels", 0, 0, 171},
                            {"BackgroundPref", 0, 0, 2},
                            {"PassingPref", 0, 0, 2},
                            {"kAmerMJVoiceStyle", 0, 0, 2},
                            {"kJapaneseVoiceStyle", 1, 0, 2},
                            {"kChineseVoiceStyle", 2, 0, 2},
                            {"kWesternVoiceStyle", 2, 0, 2},
                            {"SortingPref", 0},
                            {"PassingTimePref", 4, 0, 7}};
// The two index constants above point into this table by position. The count catches an added or
// removed entry, but not two entries that change places.
static_assert(sizeof(kCommon) / sizeof(kCommon[0]) == 33);

// The button labels have a gap that one low and high pair cannot express: 0 passes, 1 to 168 fail,
// 169 to 171 pass. The group is compared as well, because index 24 means that entry only within
// kCommon.
bool gInRange(const tKey& key, size_t index, const tKey* group, int32_t value) {
  if (value < key.fLow || value > key.fHigh) return false;
  return group != kCommon || index != kButtonLabelsIndex || value == 0 || value >= 169;
}

constexpr const char* kCardNameKey = "kCurrentAmericanCardPref";
constexpr const char* kDefaultCardName = "2000.crd";
constexpr uint32_t kMaxCardNameUnits = 255;

struct tGroup {
  const tKey* fKeys;
  size_t fCount;
};

tGroup gRuleGroup(int32_t ruleSet) {
  switch (ruleSet) {
    case kMJAmerican: return {kAmerican, std::size(kAmerican)};
    case kMJChinese: return {kChinese, std::size(kChinese)};
    case kMJJapanese: return {kJapanese, std::size(kJapanese)};
    default: return {kWestern, std::size(kWestern)};
  }
}

}  // namespace

size_t gWriteMahJonggState(int32_t ruleSet, tMJPrefStore& prefs, bool japaneseTexts, std::vector<uint8_t>& out) {
  tVarWriter writer(out);
  writer.mSigned(ruleSet);
  const tGroup group = gRuleGroup(ruleSet);
  for (size_t i = 0; i < group.fCount; ++i) writer.mSigned(prefs.mGetInt(group.fKeys[i].fKey, group.fKeys[i].fDefault));
  // The name sits between the option group and the shared values. gDecodeState tests the same rule
  // set at the same place, and the two must stay in step.
  if (ruleSet == kMJAmerican) writer.mList(prefs.mGetString(kCardNameKey, tString(kDefaultCardName)));
  for (size_t i = 0; i < std::size(kCommon); ++i) {
    // The language only changes the fallback. A stored "JapaneseMJArt" is written as it is; one
    // never stored is written as 1 with Japanese texts, else 0.
    const int32_t fallback = i == kJapaneseArtIndex ? (japaneseTexts ? 1 : 0) : kCommon[i].fDefault;
    writer.mSigned(prefs.mGetInt(kCommon[i].fKey, fallback));
  }
  return writer.mWritten();
}

namespace {

// Decodes a whole record into `out`; `strict` refuses a rule set outside 1-4 and any value outside
// its range, else such a rule set reads as American and values are taken as they stand.
bool gDecodeState(const uint8_t* data, size_t size, size_t& pos, bool strict, tMJStateValues& out) {
  // A pos beyond the end must be refused before size - pos is formed, since that unsigned
  // difference would wrap to a huge length.
  if (data == nullptr || pos > size) return false;
  tVarReader reader(data + pos, size - pos);
  tMJStateValues values;
  reader.mSigned(values.fRuleSet);
  if (values.fRuleSet < kMJAmerican || values.fRuleSet > kMJWestern) {
    if (strict) return false;
    // The replacement also selects the layout, so the rest of the record is decoded as American
    // options followed by a card name.
    values.fRuleSet = kMJAmerican;
  }
  const auto take = [&](const tKey* group, size_t count) {
    for (size_t i = 0; i < count && reader.mOk(); ++i) {
      int32_t value = 0;
      // A value out of range fails the reader itself, which ends the loop and lets the one mOk
      // test further down cover damage and bad values alike.
      if (reader.mSigned(value) && strict && !gInRange(group[i], i, group, value)) reader.mFail();
      values.fInts.emplace_back(group[i].fKey, value);
    }
  };
  const tGroup group = gRuleGroup(values.fRuleSet);
  take(group.fKeys, group.fCount);
  if (values.fRuleSet == kMJAmerican) {
    values.fHasCard = true;
    reader.mList(values.fCard, kMaxCardNameUnits);
  }
  take(kCommon, std::size(kCommon));
  if (!reader.mOk()) return false;
  out = std::move(values);
  // The reader began at pos and ran to size, so what it left over gives the new position: with
  // size 100 and 20 bytes remaining, pos becomes 80.
  pos = size - reader.mRemaining();
  return true;
}

}  // namespace

bool gDecodeMahJonggState(const uint8_t* data, size_t size, size_t& pos, tMJStateValues& out) {
  return gDecodeState(data, size, pos, true, out);
}

void gStoreMahJonggState(const tMJStateValues& values, tMJPrefStore& prefs) {
  prefs.mSetInt("MahJonggVersion", values.fRuleSet);
  for (const auto& [key, value] : values.fInts) prefs.mSetInt(key, value);
  if (values.fHasCard) prefs.mSetString(kCardNameKey, values.fCard);
}

bool gReadMahJonggState(const uint8_t* data, size_t size, size_t& pos, tMJPrefStore& prefs) {
  tMJStateValues values;
  if (!gDecodeState(data, size, pos, false, values)) return false;
  gStoreMahJonggState(values, prefs);
  return true;
}
