/*
 * Turns string source text into checked entries and writes entries out as the engine's table. The
 * parser drops a leading mark, walks the lines, and sends each text through the strict UTF-8
 * decoder. A faulty line adds one error and no entry, and parsing goes on, so one run reports
 * every bad line. The encoder does no checks of its own, so call it only when the error list is
 * empty.
 */
#include "tools/stringc/tStringSource.h"

#include <set>

#include "engine/core/tByteOrder.h"

namespace {

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing past U+10FFFF.
bool gDecodeUtf8(std::string_view bytes, std::u16string& out) {
  // On failure out may already hold the characters before the fault, so the caller must discard
  // it.
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = uint8_t(bytes[i]);
    uint32_t code = 0;
    int32_t extra = 0;
    if (lead < 0x80) {
      code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      code = lead & 0x1Fu;
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      code = lead & 0x0Fu;
      extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      code = lead & 0x07u;
      extra = 3;
    } else {
      return false;
    }
    // For the cut text E2 82, extra is 2 and 0 + 2 >= 2, so it fails here before the loop can read
    // past the end.
    if (i + size_t(extra) >= bytes.size() && extra > 0) return false;
    for (int32_t k = 1; k <= extra; ++k) {
      const uint8_t next = uint8_t(bytes[i + size_t(k)]);
      if ((next & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    // Two-byte overlong forms never get this far, because leads C0 and C1 are refused above.
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF))) return false;
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the pair D83D
      // DE00.
      code -= 0x10000;
      out.push_back(char16_t(0xD800 + (code >> 10)));
      out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(char16_t(code));
    }
    i += size_t(extra) + 1;
  }
  return true;
}

std::string gLineError(int32_t line, const std::string& reason) {
  return "line " + std::to_string(line) + ": " + reason;
}

}  // namespace

tStringSource gParseStringSource(std::string_view utf8) {
  tStringSource result;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  std::set<std::string> seen;
  int32_t lineNumber = 0;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    // Without a final line feed this is one past the size, which still ends the loop.
    start = end + 1;
    // Counted before blank lines and comments are skipped, so that errors name the line an editor
    // shows.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    // Only the first tab separates; later ones belong to the text.
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      result.fErrors.push_back(gLineError(lineNumber, "no tab between tag and text"));
      continue;
    }
    const std::string_view tag = line.substr(0, tab);
    const std::string_view text = line.substr(tab + 1);
    if (tag.empty()) {
      result.fErrors.push_back(gLineError(lineNumber, "empty tag"));
      continue;
    }
    bool tagOk = true;
    for (const char c : tag) {
      const auto byte = uint8_t(c);
      // '|' would end the tag early in the encoded "|tag|text" line.
      if (byte <= 0x20 || byte >= 0x7F || c == '|') tagOk = false;
    }
    if (!tagOk) {
      result.fErrors.push_back(gLineError(lineNumber, "a tag is printable ASCII without spaces or '|'"));
      continue;
    }
    if (int32_t(tag.size()) > kMaxTagChars) {
      result.fErrors.push_back(gLineError(lineNumber, "tag longer than 2047 characters"));
      continue;
    }
    tStringEntry entry;
    entry.fTag = std::string(tag);
    entry.fLine = lineNumber;
    if (!gDecodeUtf8(text, entry.fText)) {
      result.fErrors.push_back(gLineError(lineNumber, "text is not valid UTF-8"));
      continue;
    }
    if (int32_t(entry.fText.size()) > kMaxTextChars) {
      result.fErrors.push_back(gLineError(lineNumber, "text longer than 2047 UTF-16 units"));
      continue;
    }
    if (entry.fText.find(u'\r') != std::u16string::npos) {
      result.fErrors.push_back(gLineError(lineNumber, "carriage return inside the text"));
      continue;
    }
    // Reached only by lines that passed every other check, so a tag on a rejected line does not
    // count as given.
    if (!seen.insert(entry.fTag).second) {
      result.fErrors.push_back(gLineError(lineNumber, "tag " + entry.fTag + " given twice"));
      continue;
    }
    result.fEntries.push_back(std::move(entry));
  }
  return result;
}

std::string gEncodeStringTable(const std::vector<tStringEntry>& entries) {
  std::string out = "\xFF\xFE";
  auto put = [&out](char16_t unit) { gAppendLE16(out, unit); };
  for (const tStringEntry& entry : entries) {
    put(u'|');
    // Going through uint8_t stops a negative char from being sign-extended.
    for (const char c : entry.fTag) put(char16_t(uint8_t(c)));
    put(u'|');
    for (const char16_t unit : entry.fText) put(unit);
    put(u'\r');
    put(u'\n');
  }
  return out;
}
