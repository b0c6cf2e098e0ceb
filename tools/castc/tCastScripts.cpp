/*
 * Reads a script's source text from the description's folder, assembles it and hands back its
 * record, provided the script's version equals that of the cast's assets.
 */
#include "tools/castc/tCastScripts.h"

#include <fstream>
#include <sstream>

#include "engine/gfx/tAssetDirectory.h"
#include "tools/scriptasm/tScriptAssembler.h"

bool gAssembleScriptFile(const std::string& sourceFolder, const std::string& path, tScriptData& out, std::string& error) {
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
  // Set only after every check has passed, so a failed call leaves out as it was.
  out = std::move(script.fRecord);
  return true;
}
