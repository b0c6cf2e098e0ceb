// The database's pools and the expansion of melds and hands into hands in play and clusters.
#include "mahjong/card/tests/tMJCardFixture.h"

namespace {

// The order is tag, relation, suit slot. In the tests below relation 1 repeats the number of an
// earlier group and relation 2 goes one number higher, while groups with the same nonzero suit
// slot share a suit and different slots take different suits.
tMJCardTextGroup gG(const char* tag, int32_t relation = 0, int32_t suit = 0) { return {tag, relation, suit}; }

// Loads a card written from the given hands and resolves pool indices into records. The helpers
// use at() for their list positions, so a wrong hand or cluster number throws instead of reading
// past the end.
struct tCard {
  tMJCardDB fDB;
  explicit tCard(const std::vector<tMJCardTextHand>& hands) { fDB.mLoad(gMeldText(), gCardOf(hands)); }
  const tMJMatchResult& mResult() { return *fDB.mGetMatchResult(fDB.mCardResult()); }
  const tMJHandInPlay& mHand(size_t i) { return *fDB.mGetHandInPlay(mResult().fHands.at(i)); }
  size_t mAlternatives(const tMJHandInPlay& hand, size_t cluster) {
    return fDB.mGetGroupSet(hand.fClusters.at(cluster))->fAlternatives.size();
  }
  size_t mLists(const char* tag) { return fDB.mGetMeld(fDB.mFindMeld(tag))->mExpand(fDB).size(); }
};

// Follows the slots of one pool through adding, releasing, reuse, mClear and mFreeAll. Records
// refer to each other by slot number, so the exact indices matter here.
TEST(tMJCardPoolTest, ReleasedSlotsAreReusedAndClearKeepsTheDefinitions) {
  tMJCardDB db;
  std::vector<uint32_t> at;
  for (int i = 0; i < 5; ++i) {
    tMJTileCounts counts;
    counts.mAdd(i, 1);
    at.push_back(db.mAddTileCounts(counts, false));
  }
  EXPECT_EQ(at, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  db.mReleaseTileCounts(3);
  db.mReleaseTileCounts(3);  // a free slot is ignored
  // Five sets less one released slot: the second release must not lower the count to 3.
  EXPECT_EQ(db.mTileCountsCount(), 4u);
  EXPECT_EQ(db.mGetTileCounts(3), nullptr);
  EXPECT_EQ(db.mGetTileCounts(kCardNoRecord), nullptr);
  // The new set goes into the freed slot 3 instead of extending the pool to slot 5.
  EXPECT_EQ(db.mAddTileCounts(tMJTileCounts(), false), 3u);
  EXPECT_EQ(db.mTileCountsCount(), 5u);
  tMJTileCounts again;
  again.mAdd(1, 1);
  // One tile of kind 1 is what the loop stored at i = 1, so with reuse asked for the old index
  // comes back and no slot is taken.
  EXPECT_EQ(db.mAddTileCounts(again, true), 1u);  // reuse finds the equal set
  db.mLoad(gMeldText(), gCardOf({gHand(u"h", 25, {gG("One4"), gG("Two4"), gG("Thre4"), gG("Four2")})}));
  EXPECT_GT(db.mTileCountsCount(), 0u);
  // mClear drops the tile counts made while evaluating the card but keeps melds and hands.
  // mFreeAll below drops the melds as well.
  db.mClear();
  EXPECT_EQ(db.mTileCountsCount(), 0u);
  EXPECT_EQ(db.mMeldCount(), 264u);
  EXPECT_EQ(db.mHandCount(), 1u);
  db.mFreeAll();
  EXPECT_EQ(db.mMeldCount(), 0u);
  EXPECT_EQ(db.mGetBytesPerString(), 2);
}

// The number of lists is numbers times suits for suited melds: ANum 9 x 3 = 27, Even 4 x 3 = 12,
// Odd 5 x 3 = 15, Sevn 1 x 3 = 3. The size of the meld plays no part.
TEST(tMJCardExpandTest, MeldsExpandIntoTheirTileLists) {
  tCard card({});
  const struct {
    const char* fTag;
    size_t fLists;
  } cases[] = {{"ANum3", 27},  {"ANum1CJ", 27}, {"Even4", 12}, {"Odd2CJ", 15}, {"Drag3", 3},  {"Wind4", 4},
               {"Flow2CJ", 1}, {"NW3", 1},      {"WD1CJ", 1},  {"J2", 1},      {"ATil3", 36}, {"Sevn5", 3}};
  for (const auto& c : cases) EXPECT_EQ(card.mLists(c.fTag), c.fLists) << c.fTag;
  // The loop above has already called mExpand on J2 before its list is read directly here.
  const tMJMeld* joker = card.fDB.mGetMeld(card.fDB.mFindMeld("J2"));
  EXPECT_EQ(joker->fLists.at(0).mGetTile(0), kMJJoker);
  const tMJMeld* pung = card.fDB.mGetMeld(card.fDB.mFindMeld("ANum3"));
  EXPECT_TRUE(pung->mAllowsJokers(card.fDB));
  EXPECT_TRUE(pung->mMayBeExposed(card.fDB));
  const tMJMeld* pair = card.fDB.mGetMeld(card.fDB.mFindMeld("ANum2CJ"));
  EXPECT_FALSE(pair->mAllowsJokers(card.fDB));
  EXPECT_FALSE(pair->mMayBeExposed(card.fDB));
}

// Groups tied by a relation or a suit slot must be chosen together, so they form one cluster whose
// alternatives are whole arrangements. Untied groups stay in clusters of their own, which keeps
// their alternatives from being multiplied out.
TEST(tMJCardExpandTest, ClustersFollowTheHandRelations) {
  tCard card({
      gHand(u"unrelated", 25, {gG("One4"), gG("NW4"), gG("RD4"), gG("Flow2CJ")}),
      gHand(u"chain", 25, {gG("ANum4", 0, 1), gG("ANum4", 2, 1), gG("ANum4", 2, 1), gG("Flow2CJ")}),
      gHand(u"slots", 25, {gG("ANum4", 0, 1), gG("ANum4", 0, 2), gG("ANum4", 0, 3), gG("Flow2CJ")}),
      gHand(u"one suit", 25, {gG("ANum3", 0, 1), gG("ANum3", 0, 1), gG("NW4"), gG("SW4")}),
      gHand(u"like numbers", 25, {gG("ANum4", 0, 1), gG("ANum4", 1, 2), gG("ANum4", 1, 3), gG("Flow2CJ")}),
  });
  // Without alternatives in its groups, a hand here gives exactly one hand in play, so the index
  // of a hand in play equals the position of its hand in the list above.
  ASSERT_EQ(card.mResult().fHands.size(), 5u);
  const tMJHandInPlay& unrelated = card.mHand(0);
  EXPECT_EQ(unrelated.fClusters.size(), 4u);
  EXPECT_EQ(card.mAlternatives(unrelated, 0), 3u);  // One4 in three suits
  const tMJHandInPlay& chain = card.mHand(1);
  ASSERT_EQ(chain.fClusters.size(), 2u);
  EXPECT_EQ(card.mAlternatives(chain, 0), 7u * 3);  // 1-2-3 .. 7-8-9 in each suit
  const tMJHandInPlay& slots = card.mHand(2);
  ASSERT_EQ(slots.fClusters.size(), 2u);
  // The first kong has 9 numbers in 3 suits, the second 9 in the 2 suits left and the third 9 in
  // the last one: 27 x 18 x 9 = 4374.
  EXPECT_EQ(card.mAlternatives(slots, 0), 27u * 18 * 9);  // three different suits
  // Every arrangement of the slot cluster has three different suits.
  for (uint32_t a : card.fDB.mGetGroupSet(slots.fClusters[0])->fAlternatives) {
    const tMJTileList& list = card.fDB.mGetTileCounts(a)->mGetTileList();
    // mGroupStart gives the position of a group's first tile in the list. That tile's suit speaks
    // for the group, since its tiles are all alike.
    const int32_t s0 = gSuitOf(list.mGetTile(list.mGroupStart(0)));
    const int32_t s1 = gSuitOf(list.mGetTile(list.mGroupStart(1)));
    const int32_t s2 = gSuitOf(list.mGetTile(list.mGroupStart(2)));
    ASSERT_TRUE(s0 != s1 && s1 != s2 && s0 != s2);
  }
  const tMJHandInPlay& oneSuit = card.mHand(3);
  ASSERT_EQ(oneSuit.fClusters.size(), 3u);
  // The second pung is free in number, the first one's number included, but bound to its suit: 27
  // x 9 = 243 ordered pairs.
  EXPECT_EQ(card.mAlternatives(oneSuit, 0), 27u * 9);  // both pungs in the same suit
  const tMJHandInPlay& like = card.mHand(4);
  // One number out of 9, then the suits in 3 x 2 x 1 orders: 54 arrangements, as the later two
  // kongs have no number of their own to choose.
  EXPECT_EQ(card.mAlternatives(like, 0), 9u * 3 * 2 * 1);
}

TEST(tMJCardExpandTest, EqualArrangementsAreStoredOnceAndBadHandsAreSkipped) {
  tCard card({gHand(u"twice", 25, {gG("One4"), gG("Two4"), gG("Thre4"), gG("Four2")}),
              gHand(u"twice again", 25, {gG("One4"), gG("Two4"), gG("Thre4"), gG("Four2")})});
  ASSERT_EQ(card.mResult().fHands.size(), 2u);
  // The two hands differ (their records), but their arrangements are the same sets.
  EXPECT_EQ(card.mHand(0).fClusters, card.mHand(1).fClusters);
  // A hand over 14 tiles (through a hand-made record) has no hand in play.
  std::string text =
      "Header\tBytesPerString\t1\tCardName\tbig\nH\tTag\tbig\tM\tOne5\tM\tTwo5\tM\tThre5\n"
      "Card\tTag\tc\tH\tbig\n";
  tMJCardDB db;
  // Three fives make 15 tiles. The record itself is kept, so the hand count is 1, but the
  // expansion yields nothing for it.
  db.mLoad(gMeldText(), gBytes(text));
  EXPECT_EQ(db.mHandCount(), 1u);
  EXPECT_TRUE(db.mGetMatchResult(db.mCardResult())->fHands.empty());
  tMJCardDB empty;
  empty.mLoad(gMeldText(), gCardOf({}));
  // A card without hands still gets a result record, an empty one, so callers can read it without
  // a special case.
  ASSERT_NE(empty.mGetMatchResult(empty.mCardResult()), nullptr);
  EXPECT_TRUE(empty.mGetMatchResult(empty.mCardResult())->fHands.empty());
}

TEST(tMJCardExpandTest, AHandOfAlternativesGivesAHandInPlayPerChoice) {
  const std::string text =
      "Header\tBytesPerString\t1\tCardName\talt\nH\tTag\th\tM\tOne4;Nine4\tM\tNW4\tM\tSW4;EW4\tM\tRD2CJ\n"
      "Card\tTag\tc\tH\th\n";
  tMJCardDB db;
  db.mLoad(gMeldText(), gBytes(text));
  // The choices multiply: 2 x 1 x 2 x 1 = 4 hands in play, of 4 + 4 + 4 + 2 = 14 tiles each.
  EXPECT_EQ(db.mGetMatchResult(db.mCardResult())->fHands.size(), 4u);
  // The four hands in play come from one record, so the count of card hands is 1.
  EXPECT_EQ(db.mCountCardHands(db.mCardResult()), 1);
}

}  // namespace
