#include "tools/castc/tCastScripts.h"

#include <fstream>
#include <sstream>

#include "engine/gfx/tAssetDirectory.h"
#include "tools/scriptasm/tScriptAssembler.h"

bool tCastScripts::mCommand(const std::string& name, std::istream& words, const std::string& sourceFolder,
                            std::string& error) {
  std::string path, extra;
  if (!(words >> path) || words >> extra) {
    error = "script NAME PATH";
    return false;
  }
  if (fScripts.count(name) != 0) {
    error = "script '" + name + "' is defined twice";
    return false;
  }
  std::ifstream in(sourceFolder + "/" + path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  tAssembledScript script;
  std::string why;
  if (!gAssembleScript(text.str(), script, why)) {
    error = path + ": " + why;
    return false;
  }
  if (script.fVersion != kAssetVersion) {
    error = path + ": written for version " + std::to_string(script.fVersion) + ", the cast's assets have " +
            std::to_string(kAssetVersion);
    return false;
  }
  fScripts.emplace(name, std::move(script.fRecord));
  return true;
}

const tScriptData* tCastScripts::mFromWord(const std::string& word, std::string& error) const {
  error.clear();
  if (!mIsScriptWord(word)) return nullptr;
  const std::string name = word.substr(7);
  const auto found = fScripts.find(name);
  if (found == fScripts.end()) {
    error = "unknown script '" + name + "'";
    return nullptr;
  }
  return &found->second;
}
