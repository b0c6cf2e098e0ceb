// "MLDEBUG.INI" as a person or another program may write it. Properties: parsing never throws;
// the first of duplicate keys wins, so a key added after the text is found only when the text
// lacks it; values come back trimmed, and keys and sections match without regard to case.
#include <string>
#include <string_view>

#include "engine/foundation/tIniFile.h"
#include "fuzz/tFuzzSupport.h"

namespace {

// As the reader trims: blanks before, blanks and a CR after.
bool gTrimmed(const std::string& value) {
  if (value.empty()) return true;
  const char first = value.front(), last = value.back();
  return first != ' ' && first != '\t' && last != ' ' && last != '\t' && last != '\r';
}

std::string gUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tIniFile ini;
  ini.mParse(text);
  const bool had = ini.mHasKey("fuzz", "probe");
  J8_FUZZ_CHECK(had == ini.mHasKey("FUZZ", "PROBE"));
  if (had) J8_FUZZ_CHECK(gTrimmed(ini.mGetString("Fuzz", "Probe", "")));
  ini.mGetInt("debug", "level", 0);

  // Every "key=value" line of the text names a key that is found, in the section it stands in.
  std::string section;
  for (size_t at = 0; at < size;) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = size;
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      if (close == std::string_view::npos) continue;
      std::string_view name = line.substr(1, close - 1);
      while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) name.remove_suffix(1);
      section = std::string(name);
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t' || key.back() == '\r')) key.remove_suffix(1);
    if (key.empty()) continue;
    J8_FUZZ_CHECK(ini.mHasKey(gUpper(section), gUpper(std::string(key))));
    J8_FUZZ_CHECK(gTrimmed(ini.mGetString(section, key, "")));
  }

  tIniFile more;
  more.mParse(std::string(text) + "\n[Fuzz]\nprobe = added \n");
  J8_FUZZ_CHECK(more.mHasKey("fuzz", "probe"));
  if (!had)
    J8_FUZZ_CHECK(more.mGetString("FUZZ", "probe", "") == "added");
  else
    J8_FUZZ_CHECK(more.mGetString("fuzz", "probe", "") == ini.mGetString("fuzz", "probe", ""));
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const auto add = [&](std::string_view text) { aSeeds.emplace_back(text.begin(), text.end()); };
  add("");
  add("[DEBUG]\r\nGlobal Say=DEBUGGER\r\nLevel=3\r\n");
  add("; comment\r\n[Debug]\r\n  Key = 12abc "
      "\r\nneg=-7\nbig=99999999999\nnoequals\n=x\n[broken\nkey=2\n[debug]\nKEY=3\n");
  add("[Fuzz]\nprobe=first\nPROBE=second\n[ fuzz ]\nprobe=third\n");
  add(std::string_view("[a\0b]\nk\0=v\0\n", 12));
}
