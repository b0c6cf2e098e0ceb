// cardgen <card source.txt> <card name> <card.crd>: writes a card file through the card writer.
#include <cstdio>
#include <string>

#include "tools/cardtools/tCardSource.h"
#include "tools/toolfiles/tToolFiles.h"

// Turns a card's text source into a card file in one pass. The source is read and parsed in full
// before the target is opened, so a line that does not read writes nothing. Wrong arguments exit
// with 2, a failed read, parse or write with 1.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: cardgen <card source.txt> <card name> <card.crd>\n");
    return 2;
  }
  std::string source, error;
  std::vector<tCardSourceHand> hands;
  if (!gReadToolFile(argv[1], source)) {
    std::fprintf(stderr, "cardgen: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!gReadCardSource(source, hands, error)) {
    std::fprintf(stderr, "cardgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::vector<tMJCardTextHand> card;
  // Only the hand goes on to the writer; the section name stays behind.
  for (const tCardSourceHand& hand : hands) card.push_back(hand.fHand);
  std::u16string name;
  // The cast through unsigned char keeps bytes above 127 from sign-extending: 0xE9 becomes 0x00E9,
  // not 0xFFE9.
  for (const char* c = argv[2]; *c != 0; ++c) name.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
  if (!gWriteFileAtomically(argv[3], gWriteCardText(name, card))) {
    std::fprintf(stderr, "cardgen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
