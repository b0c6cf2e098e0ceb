// Every tag the code names has a text in one of the string sources, and the sources are good.
// Tags are found as the literal argument of a tag lookup, and as any "tJ8Error_..." literal
// (the engine's errors name their tag where they throw).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

#include "tools/stringc/tStringSource.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string gReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// tag -> table that defines it
std::map<std::string, std::string> gDefinedTags(std::vector<std::string>& problems) {
  std::map<std::string, std::string> defined;
  // The iterator throws when the folder is missing, which fails the test, and it does not descend
  // into subfolders.
  for (const auto& item : fs::directory_iterator(fs::path(J8_SOURCE_DIR) / "data" / "strings")) {
    if (item.path().extension() != ".txt") continue;
    const std::string table = item.path().filename().string();
    const tStringSource source = gParseStringSource(gReadAll(item.path()));
    for (const std::string& error : source.fErrors) problems.push_back(table + ": " + error);
    // Good entries count even when other lines of the table are faulty, so one bad line does not
    // make every tag look undefined.
    for (const tStringEntry& entry : source.fEntries) {
      // emplace keeps the first table for a tag, so it->second names the earlier one. Repeats
      // within one table are already among the parser's errors.
      const auto [it, added] = defined.emplace(entry.fTag, table);
      if (!added) problems.push_back(entry.fTag + " is in both " + it->second + " and " + table);
    }
  }
  return defined;
}

// The literal argument of a tag lookup, and every "tJ8Error_..." literal.
std::vector<std::string> gTagsUsedIn(const std::string& text) {
  // Tags come out grouped by lookup name in this order, with the error literals last, not in the
  // order of the text. A tag matched both ways is listed twice.
  static const char* const kLookups[] = {"gTextForTag", "gGetStringId", "gTagText", "gThrowTagError"};
  std::vector<std::string> tags;
  const auto literalAt = [&text](size_t quote) {
    const size_t end = text.find('"', quote + 1);
    // A literal with no closing quote yields an empty tag.
    return end == std::string::npos ? std::string() : text.substr(quote + 1, end - quote - 1);
  };
  for (const char* lookup : kLookups) {
    for (size_t at = text.find(lookup); at != std::string::npos; at = text.find(lookup, at + 1)) {
      size_t p = at + std::strlen(lookup);
      while (p < text.size() && std::isspace(uint8_t(text[p]))) ++p;
      // Rejects longer names that merely begin with a lookup: in gTextForTagX( the next character
      // is X, not a parenthesis.
      if (p >= text.size() || text[p] != '(') continue;
      ++p;
      while (p < text.size() && std::isspace(uint8_t(text[p]))) ++p;
      // An argument that is not a literal, such as a variable, is passed over, so its tag goes
      // unchecked.
      if (p < text.size() && text[p] == '"') tags.push_back(literalAt(p));
    }
  }
  // The opening quote is part of the search, so the prefix counts only at the start of a literal,
  // and the position found is the quote that literalAt expects.
  for (size_t at = text.find("\"tJ8Error_"); at != std::string::npos; at = text.find("\"tJ8Error_", at + 1)) {
    tags.push_back(literalAt(at));
  }
  return tags;
}

TEST(TagCensus, FindsLookupsAndEngineErrors) {
  const std::vector<std::string> tags = gTagsUsedIn(
      "gTextForTag( \"tOne\"); gGetStringId(name); gGetStringId(\"tTwo\"); throw E(\"tJ8Error_X\"); "
      "gTextForTagX(\"no\")");
  EXPECT_EQ(tags, (std::vector<std::string>{"tOne", "tTwo", "tJ8Error_X"}));
}

TEST(TagCensus, EveryTagInTheCodeHasAText) {
  // Problems are gathered here and reported at the end, so one run lists them all.
  std::vector<std::string> problems;
  const std::map<std::string, std::string> defined = gDefinedTags(problems);
  // Guards against an empty or wrong strings folder.
  EXPECT_TRUE(defined.count("tGameTitle"));

  std::set<std::string> used;
  for (const char* folder : {"engine", "game", "mahjong", "platform"}) {
    const fs::path root = fs::path(J8_SOURCE_DIR) / folder;
    // The recursive iterator would throw on a missing folder.
    if (!fs::exists(root)) continue;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      const fs::path& path = item.path();
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      if (path.string().find("/tests/") != std::string::npos) continue;
      const std::string where = fs::relative(path, J8_SOURCE_DIR).string();
      for (const std::string& tag : gTagsUsedIn(gReadAll(path))) {
        used.insert(tag);
        if (!defined.count(tag)) problems.push_back(where + ": tag " + tag + " has no text");
      }
    }
  }
  // A known tag must turn up, or a broken scan that finds nothing would pass unnoticed.
  EXPECT_TRUE(used.count("tConfirmExit")) << "the census no longer sees the exit question";

  // The casts' labels: a label without a dot is a string tag (a dotted one binds to a member).
  size_t labels = 0;
  for (const auto& item : fs::directory_iterator(fs::path(J8_SOURCE_DIR) / "data" / "cast")) {
    if (item.path().extension() != ".cast") continue;
    std::istringstream lines(gReadAll(item.path()));
    std::string line;
    while (std::getline(lines, line)) {
      // Everything from '#' on is dropped, so a label in a comment is not counted.
      if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
      std::istringstream words(line);
      for (std::string word; words >> word;) {
        // rfind with position 0 tests only the start of the word. A dot anywhere in the word
        // excludes it.
        if (word.rfind("label=", 0) != 0 || word.find('.') != std::string::npos) continue;
        ++labels;
        // Skips the six characters of "label=".
        const std::string tag = word.substr(6);
        if (!defined.count(tag))
          problems.push_back(item.path().filename().string() + ": label " + tag + " has no text");
      }
    }
  }
  // Serves the same purpose as the tConfirmExit check: a scan that matched no labels would
  // otherwise pass.
  EXPECT_GT(labels, 0u) << "the census no longer sees the casts' labels";
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace
