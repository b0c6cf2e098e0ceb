// The string-table sources and the tables the game loads.
//
// A source is UTF-8 text, one entry to a line: the tag, a tab, the text. Blank lines and lines
// whose first character is '#' are comments; a leading byte-order mark and a CR before the line
// feed are ignored. gParseStringSource checks every line and reports each fault with its line
// number; gEncodeStringTable writes the table form the engine reads: the mark FF FE, then one
// "|tag|text" line, CR LF ended, per entry, in UTF-16LE.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct tStringEntry {
  std::string fTag;      // ASCII
  std::u16string fText;  // UTF-16
  int32_t fLine = 0;     // line of the source, from 1
};

struct tStringSource {
  std::vector<tStringEntry> fEntries;
  std::vector<std::string> fErrors;  // "line N: reason"; empty when the source is good
};

// The engine's limits on one entry, in characters.
constexpr int32_t kMaxTagChars = 2047;
constexpr int32_t kMaxTextChars = 2047;

tStringSource gParseStringSource(std::string_view utf8);
std::string gEncodeStringTable(const std::vector<tStringEntry>& entries);
