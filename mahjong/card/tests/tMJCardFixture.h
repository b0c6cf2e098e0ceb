// Shared fixtures of the card tests: the meld text from the group types, a card text from a few
// hand lines, tile counts from a short notation, and a loaded database.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mahjong/card/tMJCardDB.h"
#include "mahjong/card/tMJMeldWriter.h"
#include "mahjong/card/tMJCardWriter.h"
#include "mahjong/engine/tMJTileKinds.h"

inline std::string gReadTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

inline std::vector<uint8_t> gBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

inline const std::vector<uint8_t>& gMeldText() {
  static const std::vector<uint8_t> text = [] {
    std::string error;
    return gWriteMeldText(gReadTestFile(std::string(J8_CARD_SOURCES) + "/meldtypes.txt"), error);
  }();
  return text;
}

// Tiles in the tools' notation: 5B 5C 5D, N E W S, R G 0, F, J.
inline std::vector<int32_t> gKinds(const std::string& text) {
  std::istringstream in(text);
  std::vector<int32_t> kinds;
  for (std::string t; in >> t;) {
    if (t.size() == 2)
      kinds.push_back((t[1] == 'C' ? 0 : t[1] == 'B' ? kMJFirstBamboo : kMJFirstDot) + t[0] - '1');
    else
      kinds.push_back(std::string("ESWN0GRFJ").find(t[0]) == 7 ? kMJAnyBonus
                      : t[0] == 'J'                            ? kMJJoker
                      : t[0] == 'E'                            ? kMJEast
                      : t[0] == 'S'                            ? kMJSouth
                      : t[0] == 'W'                            ? kMJWest
                      : t[0] == 'N'                            ? kMJNorth
                      : t[0] == '0'                            ? kMJWhite
                      : t[0] == 'G'                            ? kMJGreen
                                                               : kMJRed);
  }
  return kinds;
}

inline tMJTileCounts gCounts(const std::string& text) {
  tMJTileCounts counts;
  counts.mCompact();
  for (int32_t k : gKinds(text)) counts.mAdd(k, 1);
  return counts;
}

// Every tile of the set but those held.
inline tMJTileCounts gUnseenBut(const tMJTileCounts& held) {
  tMJTileCounts unseen;
  unseen.mCompact();
  for (int32_t k = 0; k <= kMJRed; ++k) unseen.mAdd(k, 4);
  unseen.mAdd(kMJAnyBonus, 8);
  unseen.mAdd(kMJJoker, 8);
  for (int32_t k = 0; k < kMJKindCount; ++k) {
    const int32_t n = std::min(held.mGetCount(k), unseen.mGetCount(k));
    if (n > 0) unseen.mRemove(k, n);
  }
  return unseen;
}

// A card of hands written by the card writer: each hand "name|value|C or -|groups".
inline std::vector<uint8_t> gCardOf(const std::vector<tMJCardTextHand>& hands) {
  return gWriteCardText(u"test", hands);
}

inline tMJCardTextHand gHand(const char16_t* name, int32_t value, std::vector<tMJCardTextGroup> groups,
                             bool concealed = false) {
  tMJCardTextHand hand;
  hand.fName = name;
  hand.fScore = value;
  hand.fConcealed = concealed;
  hand.fGroups = std::move(groups);
  return hand;
}
