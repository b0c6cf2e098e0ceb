#include "mahjong/table/tMJStateRecord.h"

#include <string>
#include <utility>

#include "engine/foundation/tVarCoding.h"

namespace {

struct tKey {
  const char* fKey;
  int32_t fDefault;
};

constexpr tKey kAmerican[] = {{"MJDeadHand", 0},   {"MJMajInError", 0},          {"MJHotWall", 0},
                              {"MJDealerWall", 0}, {"MJThrowPenalty", 0},        {"MJFrish", 0},
                              {"MJMish", 0},       {"kCurrentAmericanCardID", 0}};
constexpr tKey kChinese[] = {{"MJCFlowers", 0}, {"MJJewelHands", 0},  {"MJPairsHands", 0},   {"MJPayment", 0},
                             {"MJPenalty", 0},  {"MJThrowerPays", 0}, {"MJMinimumScore", 0}, {"MJLimit", 0}};
constexpr tKey kJapanese[] = {
    {"MJIppatsu", 0},       {"MJFuritenReach", 0}, {"MJKuitan", 0},      {"MJKeishiki", 0},     {"MJKuikae", 0},
    {"MJRedFives", 0},      {"MJYakitori", 0},     {"MJPaoSoku", 0},     {"MJReachSentaku", 0}, {"MJKanDora", 0},
    {"MJEastRoundOnly", 0}, {"MJPointSpread", 0},  {"MJOpeningStake", 0}};
constexpr tKey kWestern[] = {{"MJWFlowers", 1},        {"MJJokers", 1},     {"MJKittyOn", 0},
                             {"MJGoulash", 0},         {"MJDoubleDice", 0}, {"MJSpecialHandsUsage", 0},
                             {"MJWinRestrictions", 0}, {"MJCharleston", 0}};
// "JapaneseMJArt" (index 12) defaults by the language.
constexpr int32_t kJapaneseArtIndex = 12;
constexpr tKey kCommon[] = {{"MahJonggAI1", 1},
                            {"MahJonggAI2", 1},
                            {"MahJonggAI3", 1},
                            {"ShowAllHandsPref", 0},
                            {"kCurrentAmericanCardID", 0},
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
                            {"Tune", -2},
                            {"Animations", 1},
                            {"Prompts", 1},
                            {"MJButtonLabels", 0},
                            {"BackgroundPref", 0},
                            {"PassingPref", 0},
                            {"kAmerMJVoiceStyle", 0},
                            {"kJapaneseVoiceStyle", 1},
                            {"kChineseVoiceStyle", 2},
                            {"kWesternVoiceStyle", 2},
                            {"SortingPref", 0},
                            {"PassingTimePref", 4}};
static_assert(sizeof(kCommon) / sizeof(kCommon[0]) == 33);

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
  if (ruleSet == kMJAmerican) writer.mList(prefs.mGetString(kCardNameKey, tString(kDefaultCardName)));
  for (size_t i = 0; i < std::size(kCommon); ++i) {
    const int32_t fallback = i == kJapaneseArtIndex ? (japaneseTexts ? 1 : 0) : kCommon[i].fDefault;
    writer.mSigned(prefs.mGetInt(kCommon[i].fKey, fallback));
  }
  return writer.mWritten();
}

bool gReadMahJonggState(const uint8_t* data, size_t size, size_t& pos, tMJPrefStore& prefs) {
  if (pos > size) return false;
  tVarReader reader(data + pos, size - pos);
  int32_t ruleSet = 0;
  reader.mSigned(ruleSet);
  if (ruleSet < kMJAmerican || ruleSet > kMJWestern) ruleSet = kMJAmerican;
  std::vector<std::pair<const char*, int32_t>> values;
  const tGroup group = gRuleGroup(ruleSet);
  for (size_t i = 0; i < group.fCount; ++i) {
    int32_t value = 0;
    reader.mSigned(value);
    values.emplace_back(group.fKeys[i].fKey, value);
  }
  tString card;
  if (ruleSet == kMJAmerican) reader.mList(card, kMaxCardNameUnits);
  for (const tKey& key : kCommon) {
    int32_t value = 0;
    reader.mSigned(value);
    values.emplace_back(key.fKey, value);
  }
  if (!reader.mOk()) return false;
  prefs.mSetInt("MahJonggVersion", ruleSet);
  for (const auto& [key, value] : values) prefs.mSetInt(key, value);
  if (ruleSet == kMJAmerican) prefs.mSetString(kCardNameKey, card);
  pos = size - reader.mRemaining();
  return true;
}
