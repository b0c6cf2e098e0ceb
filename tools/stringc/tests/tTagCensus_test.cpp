// Every tag the code names has a text in one of the string sources, and the sources are good.
// Tags are found as the literal argument of a tag lookup, and as any "tJ8Error_..." literal
// (the engine's errors name their tag where they throw).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tools/stringc/tStringSource.h"

namespace {

namespace fs = std::filesystem;

std::string gReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// tag -> table that defines it
std::map<std::string, std::string> gDefinedTags(std::vector<std::string>& problems) {
  std::map<std::string, std::string> defined;
  for (const auto& item : fs::directory_iterator(fs::path(J8_SOURCE_DIR) / "data" / "strings")) {
    if (item.path().extension() != ".txt") continue;
    const std::string table = item.path().filename().string();
    const tStringSource source = gParseStringSource(gReadAll(item.path()));
    for (const std::string& error : source.fErrors) problems.push_back(table + ": " + error);
    for (const tStringEntry& entry : source.fEntries) {
      const auto [it, added] = defined.emplace(entry.fTag, table);
      if (!added) problems.push_back(entry.fTag + " is in both " + it->second + " and " + table);
    }
  }
  return defined;
}

TEST(TagCensus, EveryTagInTheCodeHasAText) {
  std::vector<std::string> problems;
  const std::map<std::string, std::string> defined = gDefinedTags(problems);
  EXPECT_TRUE(defined.count("tGameTitle"));

  const std::regex lookup(R"((gTextForTag|gGetStringId|gTagText|gThrowTagError)\s*\(\s*"([^"\\]*)\")");
  const std::regex engineError(R"("(tJ8Error_[A-Za-z0-9_]+)\")");
  std::set<std::string> used;
  for (const char* folder : {"engine", "game", "mahjong", "platform"}) {
    const fs::path root = fs::path(J8_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      const fs::path& path = item.path();
      if (path.extension() != ".cpp" && path.extension() != ".h") continue;
      if (path.string().find("/tests/") != std::string::npos) continue;
      const std::string text = gReadAll(path);
      const std::string where = fs::relative(path, J8_SOURCE_DIR).string();
      for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it) {
        const std::string tag = (*it)[2];
        used.insert(tag);
        if (!defined.count(tag)) problems.push_back(where + ": tag " + tag + " has no text");
      }
      for (std::sregex_iterator it(text.begin(), text.end(), engineError), end; it != end; ++it) {
        const std::string tag = (*it)[1];
        used.insert(tag);
        if (!defined.count(tag)) problems.push_back(where + ": tag " + tag + " has no text");
      }
    }
  }
  EXPECT_TRUE(used.count("tConfirmExit")) << "the census no longer sees the exit question";
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace
