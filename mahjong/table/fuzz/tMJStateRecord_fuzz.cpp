// Game-state records of mah-jongg saved games as a damaged file may hold them. Properties: a
// refused record stores nothing and leaves the cursor; a read record stores the rule set (1-4)
// and writes a record that reads back to the same stored values.
#include "fuzz/tFuzzSupport.h"
#include "mahjong/table/tMJStateRecord.h"
#include "testsupport/tMJMemoryPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tMJMemoryPrefs prefs;
  size_t pos = 0;
  if (!gReadMahJonggState(data, size, pos, prefs)) {
    J8_FUZZ_CHECK(pos == 0 && prefs.fInts.empty() && prefs.fTexts.empty());
    return 0;
  }
  J8_FUZZ_CHECK(pos > 0 && pos <= size);
  const int32_t ruleSet = prefs.fInts["MahJonggVersion"];
  J8_FUZZ_CHECK(ruleSet >= 1 && ruleSet <= 4);
  std::vector<uint8_t> again;
  gWriteMahJonggState(ruleSet, prefs, false, again);
  tMJMemoryPrefs back;
  size_t at = 0;
  J8_FUZZ_CHECK(gReadMahJonggState(again.data(), again.size(), at, back) && at == again.size());
  J8_FUZZ_CHECK(back == prefs);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  for (int32_t ruleSet = 1; ruleSet <= 4; ++ruleSet) {
    tMJMemoryPrefs prefs;
    prefs.fInts["Tune"] = -3;
    prefs.fTexts["kCurrentAmericanCardPref"] = "2000.crd";
    std::vector<uint8_t> bytes;
    gWriteMahJonggState(ruleSet, prefs, ruleSet == 3, bytes);
    aSeeds.push_back(bytes);
  }
}
