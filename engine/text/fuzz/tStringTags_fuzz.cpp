// String tag tables ("uj8.txt" and the others), written by our tool but read like any file.
// Properties: a file either loads whole or throws the engine error and leaves the table as it
// was; every text loaded is within its limit and has its id; a tag's id names the text of its
// last entry; a table written back from what was read reads the same.
#include <map>
#include <string>

#include "engine/foundation/tDebug.h"
#include "engine/text/tStringTags.h"
#include "fuzz/tFuzzSupport.h"
#include "engine/core/tByteOrder.h"

namespace {

void gPutUnit(std::string& out, char16_t unit, bool little) {
  little ? gAppendLE16(out, unit) : gAppendBE16(out, unit);
}

std::string gFile(const std::u16string& text, bool little) {
  std::string bytes;
  gPutUnit(bytes, 0xFEFF, little);
  for (const char16_t unit : text) gPutUnit(bytes, unit, little);
  return bytes;
}

// One entry per tag, the table's own texts, written as a file.
std::string gWrite(const std::map<std::string, tString>& entries, bool little) {
  std::string out;
  gPutUnit(out, 0xFEFF, little);
  for (const auto& [tag, text] : entries) {
    gPutUnit(out, u'|', little);
    // Tags keep the low byte of each unit, so a '|' inside one is written as a wider unit.
    for (const char c : tag) gPutUnit(out, char16_t(uint8_t(c) | (c == '|' ? 0x100 : 0)), little);
    gPutUnit(out, u'|', little);
    for (int32_t i = 0; i < text.mGetLength(); ++i) gPutUnit(out, text[i], little);
    gPutUnit(out, u'\r', little);
    gPutUnit(out, u'\n', little);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gDebugQuiet = 1;
  tStringTagTable table;
  const std::string base = gFile(u"|a|first", true);
  table.mLoadFromBytes(base.data(), base.size());
  J8_FUZZ_CHECK(table.mGetTextCount() == 1 && table.mGetStringId("a") == 1);
  bool loaded = true;
  try {
    table.mLoadFromBytes(data, size);
  } catch (const tJ8EngineErr& error) {
    J8_FUZZ_CHECK(error.mGetCode() == 1);
    loaded = false;
  }
  if (!loaded) {
    J8_FUZZ_CHECK(table.mGetTextCount() == 1 && table.mGetStringId("a") == 1);
    J8_FUZZ_CHECK(table.mGetStringByIndex(1) == tString("first"));
    return 0;
  }
  const uint32_t count = table.mGetTextCount();
  J8_FUZZ_CHECK(table.mGetStringByIndex(0) == tString("???") && table.mGetStringByIndex(count + 1) == tString("???"));

  std::map<std::string, tString> entries;
  const bool little = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
  for (uint32_t id = 2; id <= count; ++id) {
    const tString& text = table.mGetStringByIndex(id);
    J8_FUZZ_CHECK(text.mGetLength() <= tStringTagTable::kMaxTextChars);
    for (int32_t i = 0; i < text.mGetLength(); ++i) J8_FUZZ_CHECK(text[i] != u'\r' && text[i] != u'\n');
  }
  // Every tag of the file (read between bars, as the reader does) names a text the table holds;
  // written back one entry per tag, they read the same.
  size_t at = 2;
  const auto next = [&](char16_t& unit) {
    if (at + 2 > size) return false;
    unit = char16_t(little ? gReadLE16(data + at) : gReadBE16(data + at));
    at += 2;
    return true;
  };
  for (char16_t unit; next(unit);) {
    if (unit != u'|') continue;
    std::string tag;
    while (next(unit) && unit != u'|') tag.push_back(char(unit & 0xFF));
    if (tag.empty() || tag.find('\0') != std::string::npos) continue;
    const uint32_t id = table.mGetStringId(tag.c_str());
    if (id == 0) continue;  // a bar inside a text, not a tag
    J8_FUZZ_CHECK(id >= 1 && id <= count);
    entries[tag] = table.mGetStringByIndex(id);
  }
  for (const bool order : {true, false}) {
    const std::string file = gWrite(entries, order);
    tStringTagTable read;
    read.mLoadFromBytes(file.data(), file.size());
    J8_FUZZ_CHECK(read.mGetTextCount() == entries.size());
    for (const auto& [tag, text] : entries)
      J8_FUZZ_CHECK(read.mGetStringByIndex(read.mGetStringId(tag.c_str())) == text);
  }
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const auto add = [&](const std::u16string& text, bool little) {
    const std::string bytes = gFile(text, little);
    aSeeds.emplace_back(bytes.begin(), bytes.end());
  };
  aSeeds.push_back({});
  add(u"|tGameTitle|Pairlock\r\n|tConfirmExit|Really quit?\r\n", true);
  add(u"|tGameTitle|Pairlock\n|tOther|caf\u00e9 \u4e2d\n|tGameTitle|again", false);
  add(u"|open tag", true);
  add(u"no bars at all\r\n|a||b|x|y\r\n", true);
  add(u"|t|" + std::u16string(2100, u'x'), true);
}
