// A small reader of settings files of sections and keys ("[SECTION]" lines and "key=value"
// lines), as the debug part reads "MLDEBUG.INI". Section and key names compare without regard
// to case; values are trimmed of surrounding blanks. Lines starting with ';' or '#' are comments.
// The first of duplicate keys wins. The reader never fails on damaged text: what it cannot read
// as a section or a key is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class tIniFile {
 public:
  // Reads the file through the debug devices; false (and no settings) when it cannot be read.
  bool mLoad(const std::string& path);
  void mParse(std::string_view text);

  bool mHasKey(std::string_view section, std::string_view key) const;
  // The leading decimal number of the value (an optional sign, then digits; 0 when there are
  // none, clamped to the 32-bit range), or `absent` when the key is missing.
  int32_t mGetInt(std::string_view section, std::string_view key, int32_t absent) const;
  std::string mGetString(std::string_view section, std::string_view key, const std::string& absent) const;

 private:
  const std::string* mFind(std::string_view section, std::string_view key) const;

  // Values by the lower-cased section and key, joined by a line end (which neither can hold), so
  // that reading a file of n keys takes time in proportion to n.
  std::unordered_map<std::string, std::string> fValues;
};
