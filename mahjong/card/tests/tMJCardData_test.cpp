// The shipped card data: "melds.cd" as the build writes it, and every hand of the card "2000".
#include "mahjong/card/tests/tMJCardFixture.h"

namespace {

TEST(tMJCardDataTest, TheMeldFileHoldsEveryTypeInEverySize) {
  const std::vector<uint8_t> melds = gBytes(gReadTestFile(J8_MELD_FILE));
  EXPECT_EQ(melds, gMeldText());  // the build's file is the writer's text
  tMJCardDB db;
  ASSERT_TRUE(db.mLoad(melds, {}));
  EXPECT_EQ(db.mMeldCount(), 264u);
  for (const char* tag : {"ANum1", "ANum2CJ", "Drag2C", "Flow2J", "Sevn5", "ATil4", "J3", "WD1CJ"})
    EXPECT_NE(db.mFindMeld(tag), kCardNoRecord) << tag;
  std::string error;
  // A line the writer cannot use gives no text at all, not a partial one, and the message names
  // the line, counted from 1.
  EXPECT_TRUE(gWriteMeldText("ANum\t1--9\n", error).empty());
  EXPECT_NE(error.find("line 1"), std::string::npos);
}

// Walks the card's hands and looks up the hands in play of each in the evaluated result. One
// arrangement per hand in play is built against the full set, which shows whether its tiles exist
// in sufficient number.
TEST(tMJCardDataTest, EveryHandOfTheCardIsLegalAndReachable) {
  const std::vector<uint8_t> text = gBytes(gReadTestFile(J8_CARD_FILE));
  tMJCardDB db;
  ASSERT_TRUE(db.mLoad(gMeldText(), text));
  ASSERT_EQ(db.mGetCardNames().back(), u"2000");
  const tMJCard* card = db.mGetCard(0);
  ASSERT_NE(card, nullptr);
  EXPECT_GE(card->fHands.size(), 40u);
  // The whole set of tiles a deal draws from.
  tMJTileCounts all;
  all.mCompact();
  for (int32_t k = 0; k <= kMJRed; ++k) all.mAdd(k, 4);
  all.mAdd(kMJAnyBonus, 8);
  all.mAdd(kMJJoker, 8);
  // mLoad has already evaluated the card, so the hands in play can be read here without a call to
  // the matcher.
  const tMJMatchResult* result = db.mGetMatchResult(db.mCardResult());
  for (uint32_t h : card->fHands) {
    const tMJCardHandRecord* hand = db.mGetHand(h);
    ASSERT_NE(hand, nullptr);
    std::string name;
    for (char16_t u : hand->fName) name.push_back(static_cast<char>(u));
    EXPECT_GT(hand->fScore, 0) << name;
    int32_t inPlay = 0;
    bool reachable = false;
    for (uint32_t p : result->fHands) {
      const tMJHandInPlay* play = db.mGetHandInPlay(p);
      // The result lists the hands in play of the whole card together, so those that belong to
      // another record are passed over.
      if (play->fHand != h) continue;
      ++inPlay;
      tMJCardCandidate first;
      first.fHandInPlay = p;
      int32_t total = 0;
      for (size_t c = 0; c < play->fClusters.size(); ++c) {
        const tMJGroupSet* set = db.mGetGroupSet(play->fClusters[c]);
        // The first alternative stands for its cluster, so one arrangement is tried per hand in
        // play, not every combination.
        first.fChoices[c] = set->fAlternatives.front();
        total += db.mGetTileCounts(set->fAlternatives.front())->mTotal();
      }
      EXPECT_EQ(total, 14) << name;
      first.mBuild(db, all);
      // Real tiles and the jokers that fill in for missing ones must add up to 14. One hand in
      // play that manages this is enough, because a hand with alternatives can expand into
      // several.
      reachable = reachable || first.fUsed.mTotal() + first.fJokersCounted == 14;
    }
    // Without this check a hand that expands into nothing would skip the 14-tile test above
    // without notice.
    EXPECT_GT(inPlay, 0) << name << " does not expand";
    EXPECT_TRUE(reachable) << name << " cannot be dealt";
  }
}

TEST(tMJCardDataTest, TheWriterWritesWhatTheLoaderReads) {
  tMJCardTextHand pairs = gHand(u"pairs", 50, {}, true);
  for (const char* tag : {"One2CJ", "Two2CJ", "Thre2CJ", "Four2CJ", "Five2CJ", "Six2CJ", "Sevn2CJ"})
    pairs.fGroups.push_back({tag, 0, 1});
  // The first pair becomes a pung, the last pair goes and the new last one becomes a pung: 3 + 2 +
  // 2 + 2 + 2 + 3 = 14 tiles, so this hand is still complete.
  tMJCardTextHand pung = pairs;
  pung.fName = u"pung";
  pung.fConcealed = false;
  pung.fGroups[0].fTag = "One3";
  pung.fGroups.pop_back();
  pung.fGroups.back().fTag = "Six3";
  tMJCardTextHand unfinished = gHand(u"short", 25, {{"One3", 0, 0}});
  const std::vector<uint8_t> text = gWriteCardText(u"Summer", {pairs, pung, unfinished});
  const std::string s(text.begin(), text.end());
  EXPECT_NE(s.find("\tcond\tnoJokers\tcond\tconcealed\n"), std::string::npos);
  // The card line still names h2, which has no record. The loader drops such a name, which is why
  // the card below holds two hands and not three.
  EXPECT_NE(s.find("\th\th0\th\th1\th\th2\n\n"), std::string::npos);
  EXPECT_EQ(s.find("h\ttag\th2"), std::string::npos);  // an incomplete hand gets no record
  tMJCardDB db;
  ASSERT_TRUE(db.mLoad(gMeldText(), text));
  EXPECT_EQ(db.mGetCardNames().back(), u"Summer");
  const tMJCard* card = db.mGetCard(0);
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->fHands.size(), 2u);
  const tMJCardHandRecord* first = db.mGetHand(card->fHands[0]);
  EXPECT_EQ(first->fName, u"pairs");
  EXPECT_FALSE(first->mAllowsJokers(db));
  EXPECT_FALSE(first->mMayBeExposed(db));
  const tMJCardHandRecord* second = db.mGetHand(card->fHands[1]);
  EXPECT_TRUE(second->mAllowsJokers(db));
  EXPECT_TRUE(second->mMayBeExposed(db));
  EXPECT_EQ(second->fScore, 50);
}

}  // namespace
