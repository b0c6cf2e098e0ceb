/*
 * Builds the card text in one pass: the header, a record for each hand whose tags add up to 14
 * tiles, then the card record that refers to the hands by tag. Tile counts and the joker condition
 * are both derived from the spelling of the meld tags, so these must follow the form the meld
 * writer produces. Keywords go out as single bytes and names as two-byte characters.
 */
#include "mahjong/card/tMJCardWriter.h"

namespace {

void gPut(std::vector<uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

void gPutWide(std::vector<uint8_t>& out, const std::u16string& text) {
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c & 0xFF));
  }
}

}  // namespace

int32_t gMeldTagSize(const std::string& tag) {
  std::string rest = tag;
  const auto digitBefore = [&rest] {
    return rest.size() >= 2 && rest[rest.size() - 2] >= '0' && rest[rest.size() - 2] <= '9';
  };
  // The flags are taken off from the back, J before C, because a tag carries them as "CJ":
  // "Drag2CJ" becomes "Drag2C", then "Drag2", size 2. A letter goes only when a digit or the other
  // flag precedes it, so a type name ending in C or J keeps it.
  if (rest.size() >= 2 && rest.back() == 'J' && (digitBefore() || rest[rest.size() - 2] == 'C')) rest.pop_back();
  if (rest.size() >= 2 && rest.back() == 'C' && digitBefore()) rest.pop_back();
  return rest.size() >= 2 && rest.back() >= '1' && rest.back() <= '5' ? rest.back() - '0' : 0;
}

bool gMeldTagForbidsJokers(const std::string& tag) {
  return tag.size() >= 2 && tag.back() == 'J' && gMeldTagSize(tag) > 0 && gMeldTagSize(tag) < 3;
}

int32_t tMJCardTextHand::mTotalTiles() const {
  int32_t total = 0;
  for (const tMJCardTextGroup& g : fGroups) total += gMeldTagSize(g.fTag);
  return total;
}

std::vector<uint8_t> gWriteCardText(const std::u16string& cardName, const std::vector<tMJCardTextHand>& hands) {
  std::vector<uint8_t> out;
  gPut(out, "Header\tVersion\t1\tBytesPerString\t2\tEncryption\t0\tCardName\t");
  gPutWide(out, cardName);
  gPut(out, "\n");
  for (size_t i = 0; i < hands.size(); ++i) {
    const tMJCardTextHand& hand = hands[i];
    if (hand.mTotalTiles() != 14) continue;
    // The tag uses the position in hands, skipped ones included, so the numbers match those listed
    // in the card record.
    gPut(out, "h\ttag\th" + std::to_string(i) + "\tName\t");
    gPutWide(out, hand.fName);
    bool allForbid = !hand.fGroups.empty();
    for (const tMJCardTextGroup& g : hand.fGroups) {
      gPut(out, "\tm\t" + g.fTag);
      if (g.fRelation == 1) gPut(out, "\tTR\tS");
      // The relation table spells this word "P1"; the lookup ignores case.
      if (g.fRelation == 2) gPut(out, "\tTR\tp1");
      if (g.fSuit >= 1 && g.fSuit <= 3) gPut(out, "\tSR\t" + std::to_string(g.fSuit));
      allForbid = allForbid && gMeldTagForbidsJokers(g.fTag);
    }
    gPut(out, "\tsc\t" + std::to_string(hand.fScore));
    // A single group that admits jokers is enough to leave this condition out.
    if (allForbid) gPut(out, "\tcond\tnoJokers");
    if (hand.fConcealed) gPut(out, "\tcond\tconcealed");
    gPut(out, "\n");
  }
  gPut(out, "card\ttag\tc1\tName\t");
  gPutWide(out, cardName);
  for (size_t i = 0; i < hands.size(); ++i) gPut(out, "\th\th" + std::to_string(i));
  gPut(out, "\n\n");
  return out;
}
