// The named scripts of a cast description, written as text for the script assembler
// (tools/scriptasm):
//
//   script NAME PATH                   assembles PATH, relative to the description's folder
//
// Groups, and the toolkit's controls, take one with a "script=NAME" word. A script must be
// written for the version of the cast's assets (.version, 0x99 by default).
#pragma once

#include <istream>
#include <map>
#include <string>

#include "engine/cast/tCastRecords.h"

class tCastScripts {
 public:
  // The rest of a "script NAME PATH" line; false with the reason in `error`.
  bool mCommand(const std::string& name, std::istream& words, const std::string& sourceFolder, std::string& error);
  // A "script=NAME" word: the script it names, else null (with the reason in `error`); words of
  // another kind give null and leave `error` empty.
  const tScriptData* mFromWord(const std::string& word, std::string& error) const;
  static bool mIsScriptWord(const std::string& word) { return word.rfind("script=", 0) == 0; }

 private:
  std::map<std::string, tScriptData> fScripts;
};
