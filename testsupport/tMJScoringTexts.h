// The texts of the shipped string sources that mah-jongg scoring reads (data/strings/uscoring.txt
// and uspecial.txt), by tag, as the game's tables hold them; and a stage that answers with them.
// Fixtures of the mah-jongg tests and benchmarks.
#pragma once

#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>

#include "engine/foundation/tString.h"
#include "mahjong/engine/tMJHooks.h"
#include "tools/stringc/tStringSource.h"

inline std::map<std::string, tString> gLoadShippedTexts(std::initializer_list<const char*> tables = {"uscoring.txt",
                                                                                                     "uspecial.txt"}) {
  std::map<std::string, tString> texts;
  for (const char* table : tables) {
    std::ifstream in(std::string(J8_SOURCE_DIR) + "/data/strings/" + table, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    for (const tStringEntry& entry : gParseStringSource(bytes.str()).fEntries)
      texts[entry.fTag] = tString(entry.fText.c_str());
  }
  return texts;
}

class tMJShippedTextStage : public tMJStageHooks {
 public:
  tString mGetText(const char* tag) override {
    const auto at = fTexts.find(tag);
    return at == fTexts.end() ? tString("???") : at->second;
  }
  std::map<std::string, tString> fTexts = gLoadShippedTexts();
};
