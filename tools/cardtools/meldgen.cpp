// meldgen <meldtypes.txt> <melds.cd>: writes the meld definitions the card engine loads.
#include <cstdio>
#include <string>

#include "mahjong/card/tMJMeldWriter.h"
#include "tools/toolfiles/tToolFiles.h"

// Converts the meld type source to the text of the meld definitions and writes it out whole. An
// empty conversion result counts as failure, with the reason in the error string, and is checked
// before the target is touched.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: meldgen <meldtypes.txt> <melds.cd>\n");
    return 2;
  }
  std::string source, error;
  if (!gReadToolFile(argv[1], source)) {
    std::fprintf(stderr, "meldgen: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> text = gWriteMeldText(source, error);
  if (text.empty()) {
    std::fprintf(stderr, "meldgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!gWriteFileAtomically(argv[2], text)) {
    std::fprintf(stderr, "meldgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
