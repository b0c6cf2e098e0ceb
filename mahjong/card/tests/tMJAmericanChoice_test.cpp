// The American computer player's choices from the card: discards, passes and votes.
#include "mahjong/card/tests/tMJCardFixture.h"
#include "mahjong/engine/tMJAmericanChoice.h"

namespace {

tMJCardTextGroup gG(const char* tag, int32_t relation = 0, int32_t suit = 0) { return {tag, relation, suit}; }

struct tChoices {
  tMJCardDB fDB;
  tMJAmericanView fView;
  uint32_t fDraws = 7;
  explicit tChoices(const std::vector<tMJCardTextHand>& hands) {
    fDB.mLoad(gMeldText(), gCardOf(hands));
    fView.fCards = &fDB;
    fView.fMatch = fDB.mCopyResult(fDB.mCardResult());
    fView.fTilesLeft = 80;
    fView.fDraw = [this] {
      fDraws = fDraws * 1103515245 + 12345;
      return static_cast<int32_t>((fDraws >> 16) & 0x7fff);
    };
  }
  void mHold(const std::string& tiles, int32_t skill) {
    fView.fSkill = skill;
    fView.fTiles = gCounts(tiles);
    fView.fUnseen = gUnseenBut(fView.fTiles);
    fView.fConcealed = gKinds(tiles);
    fDB.mReleaseResultCandidates(fView.fMatch);
  }
  std::vector<int32_t> mKindsAt(const std::vector<int32_t>& places) const {
    std::vector<int32_t> kinds;
    for (int32_t p : places) kinds.push_back(fView.fConcealed.at(p));
    return kinds;
  }
};

const std::vector<tMJCardTextHand> kCard = {
    gHand(u"winds", 30, {gG("NW4"), gG("EW3"), gG("WW3"), gG("SW4")}),
    gHand(u"dragons", 30, {gG("Flow2CJ"), gG("RD4"), gG("GD4"), gG("WD4")}),
};

TEST(tMJAmericanChoiceTest, TheDiscardComesFromTheSpareTiles) {
  tChoices c(kCard);
  for (int32_t skill = 1; skill <= 4; ++skill) {
    c.mHold("N N N N E E E W W W S S 5C 9B", skill);
    const int32_t place = gChooseAmericanDiscard(c.fView, 1);
    ASSERT_GE(place, 0);
    const int32_t kind = c.fView.fConcealed[place];
    EXPECT_TRUE(kind == 0 + 4 || kind == kMJFirstBamboo + 8) << skill;  // 5C or 9B
  }
  // No candidate (no card hand): a random concealed tile.
  tChoices none({});
  none.mHold("1C 2C 3C", 2);
  const int32_t place = gChooseAmericanDiscard(none.fView, 1);
  EXPECT_TRUE(place >= 0 && place < 3);
  none.mHold("", 2);
  EXPECT_EQ(gChooseAmericanDiscard(none.fView, 1), -1);
}

TEST(tMJAmericanChoiceTest, AHardPlayerWithoutAWayToCompleteDiscardsFromItsWholeHand) {
  tChoices c(kCard);
  c.mHold("N N N N E E E W W W S S 5C 9B", 3);
  c.fView.fTilesLeft = 0;  // 52 - 4 x 12 = 4 tiles would be needed
  // The kind with the fewest unseen tiles: north (none unseen) beats the rest.
  EXPECT_EQ(c.fView.fConcealed[gChooseAmericanDiscard(c.fView, 1)], kMJNorth);
}

TEST(tMJAmericanChoiceTest, PassesNeverHoldJokersAndMayBeShortOnlyInTheirStates) {
  tChoices c(kCard);
  for (int32_t state : {6, 7, 10, 8, 11, 12, 13}) {
    c.mHold("N N N N E E E W W W S S J 9B", 3);
    bool none = true;
    const std::vector<int32_t> kinds = c.mKindsAt(gPickAmericanPassTiles(c.fView, 3, state, none));
    EXPECT_FALSE(none);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kMJJoker), 0) << state;
    if (state == 6 || state == 7 || state == 10)
      EXPECT_EQ(kinds.size(), 3u) << state;  // the candidate's own choice fills the pass
    else
      EXPECT_EQ(kinds, std::vector<int32_t>{kMJFirstBamboo + 8}) << state;  // only the spare 9B
  }
  tChoices empty({});
  empty.mHold("1C 2C 3C", 2);
  bool none = false;
  EXPECT_TRUE(gPickAmericanPassTiles(empty.fView, 3, 6, none).empty());
  EXPECT_TRUE(none);
}

TEST(tMJAmericanChoiceTest, TheVotes) {
  tChoices c(kCard);
  // Second Charleston: a Hard player stops once its best candidate uses 9 or more tiles.
  c.mHold("N N N N E E E W W 1C 2C 3C 4C 5C", 3);  // 9 used
  EXPECT_EQ(gVoteSecondCharleston(c.fView), kMJStopCharleston);
  c.mHold("N N N N E E E W 1C 2C 3C 4C 5C 6C", 3);  // 8 used
  EXPECT_EQ(gVoteSecondCharleston(c.fView), kMJGoOnPassing);
  c.mHold("N N N N E E E W W 1C 2C 3C 4C 5C", 1);  // Easy wants 11
  EXPECT_EQ(gVoteSecondCharleston(c.fView), kMJGoOnPassing);
  tChoices empty({});
  empty.mHold("1C", 3);
  EXPECT_EQ(gVoteSecondCharleston(empty.fView), kMJVoteYes);
  EXPECT_TRUE(gVoteRedeal(empty.fView, 0));
  // Redeal: an Easy player votes yes with more than 10 spare tiles, or 10 and no joker.
  c.mHold("N N N 1C 2C 3C 4C 5C 6C 7C 8C 9C 1B 2B", 1);  // 11 spare
  EXPECT_TRUE(gVoteRedeal(c.fView, 0));
  EXPECT_TRUE(gVoteRedeal(c.fView, 1));  // 11 spare = 1 + 10, no joker
  EXPECT_FALSE(gVoteRedeal(c.fView, 2));
  c.mHold("N N N N 1C 2C 3C 4C 5C 6C 7C 8C 9C 1B", 1);  // 10 spare, no joker
  EXPECT_TRUE(gVoteRedeal(c.fView, 0));
  c.mHold("N N N J 1C 2C 3C 4C 5C 6C 7C 8C 9C 1B", 1);  // 10 spare, a joker counted
  EXPECT_FALSE(gVoteRedeal(c.fView, 0));
}

}  // namespace
