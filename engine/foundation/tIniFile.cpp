/*
 * Parses settings text into a map from a folded section and key to the trimmed value, and answers
 * lookups from it. Storing and finding both go through gLookupKey, which is what makes names match
 * without regard to case. Each load or parse starts from an empty map, so settings of two files do
 * not mix.
 */
#include "engine/foundation/tIniFile.h"

#include "platform/tDebugDevices.h"

namespace {

// Settings files are tiny; anything beyond this is not one.
constexpr size_t kMaxIniBytes = 1 << 20;

// Returns a view into the caller's text, not a copy. The '\r' is cut only at the end, for lines
// ending in "\r\n".
std::string_view gTrim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Folds only A to Z: "Debug" and "Level" give "debug", a line end, "level".
std::string gLookupKey(std::string_view section, std::string_view key) {
  std::string joined;
  joined.reserve(section.size() + 1 + key.size());
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  for (char c : section) joined.push_back(lower(c));
  joined.push_back('\n');
  for (char c : key) joined.push_back(lower(c));
  return joined;
}

}  // namespace

bool tIniFile::mLoad(const std::string& path) {
  fValues.clear();
  std::string text;
  if (!gDebugDevices().mReadFile(path, kMaxIniBytes, text)) return false;
  mParse(text);
  return true;
}

void tIniFile::mParse(std::string_view text) {
  fValues.clear();
  std::string section;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Without a final line end, end is npos and substr takes all that remains.
    std::string_view line = gTrim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // A '[' line without ']' leaves the previous section in force. Keys before the first section
      // line are stored under an empty section name.
      if (close != std::string_view::npos) section = std::string(gTrim(line.substr(1, close - 1)));
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = gTrim(line.substr(0, equals));
    if (key.empty()) continue;
    fValues.try_emplace(gLookupKey(section, key), gTrim(line.substr(equals + 1)));  // the first one wins
  }
}

// The pointer leads into the map and holds only until the next mLoad or mParse.
const std::string* tIniFile::mFind(std::string_view section, std::string_view key) const {
  const auto found = fValues.find(gLookupKey(section, key));
  return found == fValues.end() ? nullptr : &found->second;
}

bool tIniFile::mHasKey(std::string_view section, std::string_view key) const { return mFind(section, key) != nullptr; }

int32_t tIniFile::mGetInt(std::string_view section, std::string_view key, int32_t absent) const {
  const std::string* found = mFind(section, key);
  if (found == nullptr) return absent;
  std::string_view value = *found;
  bool negative = false;
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  int64_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
    // Stops at 2147483648 so that long digit runs cannot overflow. That is one above the positive
    // maximum, which lets "-2147483648" come out exactly; the positive case is lowered below.
    if (number > int64_t(INT32_MAX) + 1) number = int64_t(INT32_MAX) + 1;
  }
  if (negative) number = -number;
  if (number > INT32_MAX) number = INT32_MAX;
  return int32_t(number);
}

// A key present with nothing after '=' gives an empty string, not the absent value.
std::string tIniFile::mGetString(std::string_view section, std::string_view key, const std::string& absent) const {
  const std::string* found = mFind(section, key);
  return found == nullptr ? absent : *found;
}
