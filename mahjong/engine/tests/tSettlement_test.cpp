// The end-of-hand settlement: the losers' concealed tiles formed into concealed melds, greedily in
// three passes under Chinese rules, by the best-rated choice of kongs and pungs under Western
// rules, and the winner's hand.
#include "mahjong/engine/tests/tMJScoreFixture.h"

namespace {

std::string gArranged(const tHand& hand) {
  std::string out;
  for (const tTileSet& set : hand.fSets) {
    if (!out.empty()) out.append("|");
    out.append(gNames(set.fTiles));
    if (set.fExposed) out.append("+");
  }
  out.append(" / ");
  out.append(gNames(hand.fConcealed));
  return out;
}

class tSettlementTest : public tMJScoreTest {
 protected:
  std::string mArrange(int32_t ruleSet, int32_t player, const std::string& spec, int32_t handResult = 3) {
    mStartHand(ruleSet);
    fGame->fHandResult = handResult;
    mHandOf(player, spec);
    EXPECT_TRUE(fGame->mStepSettlement(&mPlayer(player)));
    EXPECT_TRUE(fGame->fSettleArrangements.empty());
    const std::string arranged = gArranged(mHand(player));
    TearDown();
    return arranged;
  }
};

TEST_F(tSettlementTest, ChinesePassesFormGroupsThenChowsThenPairs) {
  const struct {
    const char* fWhat;
    int32_t fPlayer;
    const char* fHand;
    const char* fArranged;  // melds (exposed marked +) / tiles left over
  } cases[] = {
      {"two pungs of one suit, no chows from them", 1, "? 1k 1k 1k 2k 2k 2k 7b N", "1k 1k 1k|2k 2k 2k / 7b N"},
      {"scoring pairs before the chows, the others after", 2, "? Rd Rd E E W W N N 3k 3k 4k 5k",
       "3k 4k 5k|E E|W W|N N|Rd Rd / 3k"},
      {"3 4 4 5 5 6 make 3-4-5, then 4-5-6 from the start again", 0, "? 3b 4b 4b 5b 5b 6b", "3b 4b 5b|4b 5b 6b / "},
      {"a kong, and a chow begun at its lowest tile", 3, "? 9d 9d 9d 9d 6k 5k 7k 4k", "4k 5k 6k|9d 9d 9d 9d / 7k"},
      {"the melds formed follow those held, sorted", 1, "+Gr Gr Gr | ? 8b 7b 9b 1k 1k", "Gr Gr Gr+|1k 1k|7b 8b 9b / "},
      {"no concealed tiles: nothing changes", 1, "+Gr Gr Gr | +2k 3k 4k", "Gr Gr Gr+|2k 3k 4k+ / "},
      {"the winner's tiles are arranged too", 3, "? 2d 2d 2d 5k 6k 7k", "5k 6k 7k|2d 2d 2d / "},
  };
  for (const auto& c : cases) EXPECT_EQ(mArrange(kMJChinese, c.fPlayer, c.fHand), c.fArranged) << c.fWhat;
}

TEST_F(tSettlementTest, WesternSearchKeepsTheBestKongAndPungChoice) {
  const struct {
    const char* fWhat;
    int32_t fPlayer;
    const char* fHand;
    const char* fArranged;
  } cases[] = {
      {"four of a kind: the kong rates above each pung and above neither", 1, "? 7k 7k 7k 7k 2b 3b 9d N",
       "7k 7k 7k 7k / 2b 3b 9d N"},
      {"pungs, then terminal and honour pairs, then chows, then pairs", 2, "? 5d 5d 5d 1b 1b 2k 3k 4k 6k 6k N",
       "2k 3k 4k|6k 6k|1b 1b|5d 5d 5d / N"},
      {"a chow that needs a joker is not formed", 1, "? 2k 4k J", " / 2k 4k J"},
      {"equal ratings: the choice completed last is kept (the joker's pung of 3k, not of 2k)", 1,
       "? 2k 2k J 3k 3k 9d N", "2k 2k|3k 3k J / 9d N"},
      {"the winner's hand is left as it is", 3, "6k 7k 8k | +E E E | ? 2b 2b 2b", "6k 7k 8k|E E E+ / 2b 2b 2b"},
  };
  for (const auto& c : cases) EXPECT_EQ(mArrange(kMJWestern, c.fPlayer, c.fHand), c.fArranged) << c.fWhat;
}

// Eight jokers offer thousands of kongs and pungs: the search stops making copies at its bound and
// still ends with a complete arrangement at least as good as the hand it began with.
TEST_F(tSettlementTest, WesternSearchIsBoundedWithManyJokers) {
  mStartHand(kMJWestern);
  fGame->fHandResult = 0;
  mHandOf(1, "? J J J J J J J J 1k 1k 2k 2k 3k");
  tScore scorer(*fGame);
  const int32_t before = scorer.mRateArrangement(mHand(1));
  fGame->mStepSettlement(&mPlayer(1));
  EXPECT_TRUE(fGame->fSettleArrangements.empty());
  EXPECT_GE(scorer.mRateArrangement(mHand(1)), before);
  int32_t placed = mHand(1).mGetConcealedCount();
  for (const tTileSet& set : mHand(1).fSets) {
    placed += set.mGetCount();
    EXPECT_EQ(set.fExposed, 0);
  }
  EXPECT_EQ(placed, 13);
  EXPECT_INVARIANTS(*fGame);
}

}  // namespace
