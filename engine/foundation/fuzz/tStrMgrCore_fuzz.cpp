// Text tables of the string-table manager ("|tag|text" lines in UTF-16), read from files.
// Properties: loading any bytes, in either byte order, never throws and leaves lookups that agree
// with each other (every n-th text of a tag is one of its texts, a random one too); a table
// written from any entries reads back with each text under its id, each tag at its last entry
// and each count of the texts that follow it untagged; ids go on across loads.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tStrMgrCore.h"
#include "engine/foundation/tests/tMemoryFiles.h"
#include "fuzz/tFuzzSupport.h"
#include "engine/core/tByteOrder.h"

namespace {

struct tEntry {
  std::u16string fTag;
  std::u16string fText;
};

tBytes gTable(const std::vector<tEntry>& entries, bool swap) {
  tBytes bytes;
  const auto put = [&](char16_t unit) { swap ? gAppendBE16(bytes, unit) : gAppendLE16(bytes, unit); };
  put(0xFEFF);
  for (const tEntry& entry : entries) {
    put(u'|');
    for (const char16_t unit : entry.fTag) put(unit);
    put(u'|');
    for (const char16_t unit : entry.fText) put(unit);
    put(u'\r');
    put(u'\n');
  }
  return bytes;
}

bool gLoad(tStrMgrCore& strings, const tBytes& bytes) {
  auto disk = std::make_shared<tMemoryDisk>();
  (*disk)["t.txt"] = bytes;
  tMemoryBasicFile file(disk);
  return file.mOpen("t.txt") && strings.mLoadTable(file, false);
}

// How many texts the manager holds: ids are valid from 1 up to that count.
int32_t gTextCount(const tStrMgrCore& strings) {
  int32_t count = 0;
  try {
    while (true) {
      strings.mGetTextById(count + 1);
      ++count;
    }
  } catch (const tStrMgrCore::tLookupError&) {}
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input as a table file, read in both byte orders.
  const tBytes raw(data, data + size);
  tStrMgrCore quiet(false);
  J8_FUZZ_CHECK(gLoad(quiet, raw));
  tStrMgrCore strict(true);
  J8_FUZZ_CHECK(gLoad(strict, raw));
  const int32_t loaded = gTextCount(strict);
  J8_FUZZ_CHECK(loaded <= static_cast<int32_t>(size / 4) + 1);
  for (int32_t id = 1; id <= loaded; ++id) {
    const int32_t count = quiet.mGetCountById(id);
    for (int32_t n = 0; n < count && id + n <= loaded; ++n) {
      J8_FUZZ_CHECK(quiet.mHasTextById(id, quiet.mGetNthTextById(id, n)));
      J8_FUZZ_CHECK(quiet.mHasNthById(id, n));
    }
    if (count > 0) J8_FUZZ_CHECK(quiet.mHasTextById(id, quiet.mGetRandomTextById(id)));
  }
  J8_FUZZ_CHECK(quiet.mGetTextById(loaded + 1).mIsEmpty() && quiet.mGetTextById(0).mIsEmpty());

  // Entries cut from the input at NULs, tag and text in turn, written as a table.
  std::vector<tEntry> entries;
  std::u16string field;
  bool inTag = true;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0) {
      const char16_t unit = data[i];
      if (inTag ? unit != u'|' : (unit != u'\r' && unit != u'\n')) field.push_back(unit);
      continue;
    }
    if (inTag)
      entries.push_back({field.substr(0, tStrMgrCore::kMaxTagLength), u""});
    else
      entries.back().fText = field;
    field.clear();
    inTag = !inTag;
  }
  for (const bool swap : {false, true}) {
    tStrMgrCore strings(true);
    auto disk = std::make_shared<tMemoryDisk>();
    (*disk)["t.txt"] = gTable(entries, swap);
    tMemoryBasicFile file(disk);
    J8_FUZZ_CHECK(file.mOpen("t.txt") && strings.mLoadTable(file, swap));
    J8_FUZZ_CHECK(gTextCount(strings) == static_cast<int32_t>(entries.size()));
    std::map<std::u16string, int32_t> lastId;
    std::map<int32_t, int32_t> counts;
    int32_t tagged = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      const int32_t id = static_cast<int32_t>(i) + 1;
      J8_FUZZ_CHECK(strings.mGetTextById(id) == tString(entries[i].fText.c_str()));
      if (!entries[i].fTag.empty()) {
        lastId[entries[i].fTag] = id;
        counts[id] = 1;
        tagged = id;
      } else if (tagged != 0) {
        ++counts[tagged];
      }
    }
    for (const auto& [tag, id] : lastId) {
      const tString name(tag.c_str());
      J8_FUZZ_CHECK(strings.mGetId(name) == id);
      J8_FUZZ_CHECK(strings.mGetCountById(id) == counts[id]);
      J8_FUZZ_CHECK(strings.mGetNthTextById(id, counts[id] - 1) == strings.mGetTextById(id + counts[id] - 1));
    }
    // A second load goes on with the next ids.
    file.mOpen("t.txt");
    J8_FUZZ_CHECK(strings.mLoadTable(file, swap));
    J8_FUZZ_CHECK(gTextCount(strings) == 2 * static_cast<int32_t>(entries.size()));
    for (const auto& [tag, id] : lastId)
      J8_FUZZ_CHECK(strings.mGetId(tString(tag.c_str())) == id + static_cast<int32_t>(entries.size()));
  }
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  aSeeds.push_back({});
  const auto text = [](const std::string& t) { return std::u16string(t.begin(), t.end()); };
  aSeeds.push_back(gTable({{u"deal1", text("1 2 3")}, {u"", text("4 5 6")}, {u"deal2", text("7")}}, false));
  aSeeds.push_back(gTable({{u"a", u"caf\u00e9"}, {u"a", u"again"}, {u"", u""}, {u"b|c", u"x"}}, true));
  const std::string fields("deal\0one\0\0two\0other\0three", 25);
  aSeeds.emplace_back(fields.begin(), fields.end());
}
