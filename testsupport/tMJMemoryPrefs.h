// Preferences in memory for the mah-jongg table's records (tMJPrefStore): what was set is what is
// read, anything else the caller's fallback. Test code only.
#pragma once

#include <map>
#include <string>

#include "mahjong/table/tMJStateRecord.h"

class tMJMemoryPrefs : public tMJPrefStore {
 public:
  int32_t mGetInt(const char* key, int32_t fallback) override {
    const auto at = fInts.find(key);
    return at == fInts.end() ? fallback : at->second;
  }
  tString mGetString(const char* key, const tString& fallback) override {
    const auto at = fTexts.find(key);
    return at == fTexts.end() ? fallback : at->second;
  }
  void mSetInt(const char* key, int32_t value) override { fInts[key] = value; }
  void mSetString(const char* key, const tString& value) override { fTexts[key] = value; }
  bool operator==(const tMJMemoryPrefs& other) const { return fInts == other.fInts && fTexts == other.fTexts; }
  std::map<std::string, int32_t> fInts;
  std::map<std::string, tString> fTexts;
};
