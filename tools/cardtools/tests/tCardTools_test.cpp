// The card tools: the card source reader, the tile notation and the cardmatch report.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "mahjong/engine/tMJTileKinds.h"
#include "tools/cardtools/tCardMatchText.h"
#include "tools/cardtools/tCardSource.h"

namespace {

// Exercises the card tools on short literal sources and on the real card and meld files, whose
// paths come in as build macros. The reader is tested for what it accepts and for the line its
// errors name, the notation by a round trip through both directions, and the report by its opening
// text. The helper reads a file as raw bytes and yields an empty string when it cannot be opened,
// so a missing file shows up as a failed expectation further on.
std::string gRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(tCardSourceTest, HandsReadAndBadLinesNameTheirLine) {
  std::vector<tCardSourceHand> hands;
  std::string error;
  // One line covers a skipped comment, a CRLF ending and both orders of the suit and relation
  // marks; the groups add up to 3 + 3 + 4 + 4 = 14 tiles.
  ASSERT_TRUE(
      gReadCardSource("# comment\nRuns\tRun\t30\t-\tANum3@1 ANum3@1:P1 ANum4:P1@1 ANum4@1:P1\r\n", hands, error));
  ASSERT_EQ(hands.size(), 1u);
  EXPECT_EQ(hands[0].fSection, "Runs");
  EXPECT_EQ(hands[0].fHand.fScore, 30);
  ASSERT_EQ(hands[0].fHand.fGroups.size(), 4u);
  EXPECT_EQ(hands[0].fHand.fGroups[2].fTag, "ANum4");
  EXPECT_EQ(hands[0].fHand.fGroups[2].fRelation, 2);
  EXPECT_EQ(hands[0].fHand.fGroups[2].fSuit, 1);
  // Each text breaks one rule. The second starts with a blank line to show that skipped lines
  // still count, and the fourth would total 14 tiles, so only its suit 4 can fail it.
  const struct {
    const char* fText;
    const char* fError;
  } bad[] = {
      {"a\tb\t30\t-\n", "line 1: a hand needs"},
      {"\na\tb\tx\t-\tOne4\n", "line 2: the value"},
      {"a\tb\t30\tQ\tOne4\n", "line 1: concealment"},
      {"a\tb\t30\t-\tOne4@4 One4 One4 One2\n", "line 1: the group One4@4"},
      {"a\tb\t30\t-\tOne4 One4 One4\n", "line 1: the hand does not hold 14"},
  };
  for (const auto& c : bad) {
    hands.clear();
    EXPECT_FALSE(gReadCardSource(c.fText, hands, error)) << c.fText;
    // Finding the text at position 0 makes this a prefix test, leaving the rest of the message
    // free to change.
    EXPECT_EQ(error.rfind(c.fError, 0), 0u) << error;
    EXPECT_TRUE(hands.empty());
  }
}

TEST(tCardSourceTest, TheShippedCardReadsWithTenSections) {
  std::vector<tCardSourceHand> hands;
  std::string error;
  ASSERT_TRUE(gReadCardSource(gRead(std::string(J8_SOURCE_DIR) + "/data/cards/2000.txt"), hands, error)) << error;
  std::vector<std::string> sections;
  // Only neighbouring repeats are folded, so a section whose hands were split up would appear
  // twice and fail.
  for (const tCardSourceHand& h : hands)
    if (sections.empty() || sections.back() != h.fSection) sections.push_back(h.fSection);
  EXPECT_EQ(sections,
            (std::vector<std::string>{"Years", "2468", "Like Numbers", "Additions", "Quints", "Consecutive Runs",
                                      "13579", "Winds and Dragons", "369", "Singles and Pairs"}));
}

TEST(tCardMatchTextTest, TilesReadAndTheReportRanksTheCandidates) {
  std::vector<int32_t> kinds;
  std::string error;
  ASSERT_TRUE(gReadTiles("1C 9B 5D N E W S R G 0 F J", kinds, error));
  EXPECT_EQ(kinds, (std::vector<int32_t>{0, 17, 22, kMJNorth, kMJEast, kMJWest, kMJSouth, kMJRed, kMJGreen, kMJWhite,
                                         kMJAnyBonus, kMJJoker}));
  // Three characters fit neither the suited nor the single-letter form, and the error must quote
  // the tile.
  EXPECT_FALSE(gReadTiles("1C 10B", kinds, error));
  EXPECT_NE(error.find("10B"), std::string::npos);
  // Samples both ends of the suited range, 0 and 26, and kinds named by a single letter.
  for (int32_t k : {0, 17, 26, kMJNorth, kMJWhite, kMJJoker, kMJAnyBonus}) {
    std::vector<int32_t> back;
    ASSERT_TRUE(gReadTiles(gTileName(k), back, error));
    EXPECT_EQ(back, std::vector<int32_t>{k});
  }
  tMJCardDB db;
  const std::vector<uint8_t> melds = [] {
    const std::string s = gRead(J8_MELD_FILE);
    return std::vector<uint8_t>(s.begin(), s.end());
  }();
  const std::string card = gRead(J8_CARD_FILE);
  ASSERT_TRUE(db.mLoad(melds, std::vector<uint8_t>(card.begin(), card.end())));
  // 4 + 3 + 3 + 4 = 14 tiles that complete a hand, hence no needs and no spare tiles in the first
  // entry.
  ASSERT_TRUE(gReadTiles("N N N N E E E W W W S S S S", kinds, error));
  const std::string report = gReportMatch(db, kinds, 4, 3);
  EXPECT_EQ(report.rfind("1. Four Winds (25)  score 14.248\n   needs: -\n   spare: -\n   jokers counted: 0\n", 0), 0u)
      << report;
  // A single tile must still bring up a candidate.
  ASSERT_TRUE(gReadTiles("1C", kinds, error));
  EXPECT_NE(gReportMatch(db, kinds, 4, 3).find("1. "), std::string::npos);
}

}  // namespace
