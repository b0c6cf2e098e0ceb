// scriptasm: the script assembler and disassembler.
//   scriptasm asm SOURCE RECORD        assemble SOURCE into a script record file
//   scriptasm dis RECORD [VERSION]     print the record as text (VERSION default 0x99)
// A record file holds one script record in its cast stream form. Exit status 1 with a reason.
#include <cstdio>
#include <cstdlib>

#include "tools/scriptasm/tScriptAssembler.h"
#include "tools/toolfiles/tToolFiles.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "asm" && argc == 4) || (mode == "dis" && (argc == 3 || argc == 4)))) {
    std::fprintf(stderr, "usage: scriptasm asm SOURCE RECORD | scriptasm dis RECORD [VERSION]\n");
    return 2;
  }
  std::string bytes;
  if (!gReadToolFile(argv[2], bytes)) {
    std::fprintf(stderr, "scriptasm: cannot read %s\n", argv[2]);
    return 1;
  }
  if (mode == "asm") {
    tAssembledScript script;
    std::string error;
    if (!gAssembleScript(bytes, script, error)) {
      std::fprintf(stderr, "scriptasm: %s: %s\n", argv[2], error.c_str());
      return 1;
    }
    tCastMemStream stream;
    script.fRecord.mWrite(stream);
    if (!gWriteFileAtomically(argv[3], stream.mBytes())) {
      std::fprintf(stderr, "scriptasm: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  tScriptData record;
  try {
    tCastMemStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    record.mRead(stream);
  } catch (...) {
    std::fprintf(stderr, "scriptasm: %s: not a script record\n", argv[2]);
    return 1;
  }
  const long version = argc == 4 ? std::strtol(argv[3], nullptr, 0) : 0x99;
  std::fputs(gDisassembleScript(record, int32_t(version)).c_str(), stdout);
  return 0;
}
