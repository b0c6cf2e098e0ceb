// The card writer: a card of hands made of groups (a meld tag, a relation to the group before,
// a suit slot) as the card text the loader reads, in the card file's layout: the header with the
// card name in two-byte characters, one "h" record per complete hand, and the card record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tMJCardTextGroup {
  std::string fTag;       // a meld tag of "melds.cd", such as "ANum3" or "Drag2CJ"
  int32_t fRelation = 0;  // 0 none, 1 the same tiles as the group before ("S"), 2 one more ("p1")
  int32_t fSuit = 0;      // 0 none (suitless or any suit), 1..3 the hand's suit slot
};

struct tMJCardTextHand {
  std::u16string fName;
  int32_t fScore = 25;
  bool fConcealed = false;
  std::vector<tMJCardTextGroup> fGroups;
  // The tiles of the hand: the sizes its meld tags name.
  int32_t mTotalTiles() const;
};

// The size a meld tag names (the digit after its type), 0 when it names none.
int32_t gMeldTagSize(const std::string& tag);
// Whether a tag's own meld forbids jokers (a single or pair with the "J" flag).
bool gMeldTagForbidsJokers(const std::string& tag);

// The card text; only complete (14-tile) hands get a hand record, every hand is listed.
std::vector<uint8_t> gWriteCardText(const std::u16string& cardName, const std::vector<tMJCardTextHand>& hands);
