// The matcher and the scoring: complete hands, the worked scores, claims, kept tiles, narrowing,
// the engine's answers to a hand, and a brute-force oracle against the matcher's best candidate.
#include <cmath>
#include <cstdio>

#include "mahjong/card/tests/tMJCardFixture.h"
#include "mahjong/engine/tHand.h"

namespace {

tMJCardTextGroup gG(const char* tag, int32_t relation = 0, int32_t suit = 0) { return {tag, relation, suit}; }

// Matches against a copy of the card's evaluation, so candidates gather in fResult and the card's
// own result stays as it was loaded.
struct tCard {
  tMJCardDB fDB;
  uint32_t fResult;
  explicit tCard(const std::vector<tMJCardTextHand>& hands) {
    fDB.mLoad(gMeldText(), gCardOf(hands));
    fResult = fDB.mCopyResult(fDB.mCardResult());
  }
  // The best candidate's score for the tiles (unseen: the rest of the set unless given).
  const tMJCardCandidate* mBest(int32_t mode, const std::string& tiles, const tMJTileCounts* unseen = nullptr) {
    const tMJTileCounts held = gCounts(tiles);
    // Candidates of the previous call are released before the new tiles are matched. A pointer
    // returned earlier therefore must not be used after the next mBest.
    fDB.mReleaseResultCandidates(fResult);
    const int32_t n = fDB.mMatchCard(fResult, mode, held, unseen ? *unseen : gUnseenBut(held), 10, -1);
    // Entry 0 is taken as the best, which relies on the matcher leaving its candidates best first.
    return n > 0 ? fDB.mGetResultCandidate(fResult, 0) : nullptr;
  }
};

// The groups have no suit slot, so the four numbers may come from different suits: 3 x 3 x 3 x 3 =
// 81 arrangements. The closing pair takes no jokers.
const std::vector<tMJCardTextHand> kSuitHand = {
    gHand(u"one two three four", 25, {gG("One4"), gG("Two4"), gG("Thre4"), gG("Four2CJ")})};

// A score starts at 14 plus the hand's value over 101, so a value of 30 adds about 0.297. The
// value decides between hands equally near completion but, at these sizes, never outweighs a whole
// tile.
TEST(tMJCardScoreTest, ACompleteHandScoresItsValueWithNoNeeds) {
  tCard card({gHand(u"winds", 30, {gG("NW4"), gG("EW3"), gG("WW3"), gG("SW4")}),
              gHand(u"like", 40, {gG("ANum4", 0, 1), gG("ANum4", 1, 2), gG("ANum4", 1, 3), gG("Flow2CJ")})});
  for (int32_t mode = 1; mode <= 4; ++mode) {
    const tMJCardCandidate* best = card.mBest(mode, "N N N N E E E W W W S S S S");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->fNeededCount, 0);
    EXPECT_EQ(best->fSpare.mTotal(), 0);
    EXPECT_NEAR(best->fScore, 14 + 30 / 101.0, 1e-5) << mode;
    // The number 7 in three suits, with a joker for the fourth 7B. Modes 2 to 4 give 14 + 40 /
    // 101, about 14.396, and mode 1 gives 13.396.
    best = card.mBest(mode, "7C 7C 7C 7C 7B 7B J 7B 7D 7D 7D 7D F F");
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(best->mIsComplete());
    EXPECT_EQ(best->fJokersCounted, 1);
    // Mode 1 counts the missing tile a joker fills as missing.
    EXPECT_NEAR(best->fScore, 14 + 40 / 101.0 - (mode == 1 ? 1 : 0), 1e-5) << mode;
  }
}

TEST(tMJCardScoreTest, TheWorkedScores) {
  tCard card(kSuitHand);
  const double base = 14 + 25 / 101.0;
  // Mode 1: three tiles missing.
  const tMJCardCandidate* best = card.mBest(1, "1C 1C 1C 1C 2C 2C 2C 2C 3C 3C 3C 5B 5B 5B");
  ASSERT_NE(best, nullptr);
  EXPECT_NEAR(best->fScore, base - 3, 1e-5);
  // Mode 3: one missing tile of a pair (neither class) with three copies unseen.
  best = card.mBest(3, "1C 1C 1C 1C 2C 2C 2C 2C 3C 3C 3C 3C 4C 9B");
  ASSERT_NE(best, nullptr);
  EXPECT_NEAR(best->fScore, base - 0.745, 1e-5);
  // Default mode: two missing tiles of one kind; the second sees one copy fewer and costs 0.4 more.
  best = card.mBest(4, "1C 1C 1C 1C 2C 2C 2C 2C 3C 3C 3C 3C 9B 9D");
  ASSERT_NE(best, nullptr);
  EXPECT_NEAR(best->fScore, base + (4 * 0.1 - 1) + (3 * 0.1 - 0.4 - 1), 1e-5);
  // Default mode: a joker-only tile (a concealed pair that allows jokers) with two unseen copies
  // costs 2 x 0.2 - 1 without a joker, nothing with one.
  tCard jokers({gHand(u"jokers", 25, {gG("One4"), gG("Two4"), gG("Thre4"), gG("Four2C")})});
  // The counts taken out include two 4C although the hands below hold one, so that two copies are
  // unseen and not three.
  tMJTileCounts unseen = gUnseenBut(gCounts("1C 1C 1C 1C 2C 2C 2C 2C 3C 3C 3C 3C 4C 4C"));
  best = jokers.mBest(4, "1C 1C 1C 1C 2C 2C 2C 2C 3C 3C 3C 3C 4C 9B", &unseen);
  ASSERT_NE(best, nullptr);
  EXPECT_NEAR(best->fScore, base - 0.6, 1e-5);
  // The joker replaces the 9B and fills the pair, so nothing is missing and the score is the full
  // base.
  best = jokers.mBest(4, "1C 1C 1C 1C 2C 2C 2C 2C 3C 3C 3C 3C 4C J", &unseen);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->fJokersCounted, 1);
  EXPECT_NEAR(best->fScore, base, 1e-5);
}

// Called directly, mScoreWithNeeds scales the distance from 14 by 40 / value, which the
// candidate's own fScore does not do. A value of 0 would divide by zero and a negative one would
// turn the distance round, so both must give the plain score.
TEST(tMJCardScoreTest, NormalisingNeedsAPositiveValue) {
  for (int32_t value : {0, -5, 20, 40}) {
    tCard card({gHand(u"h", value, {gG("One4"), gG("Two4"), gG("Thre4"), gG("Four2CJ")})});
    const tMJCardCandidate* best = card.mBest(3, "1C 1C 1C 1C 2C 2C 2C 2C 3C 3C 3C 3C 4C 9B");
    ASSERT_NE(best, nullptr);
    const tMJTileCounts unseen = gUnseenBut(gCounts("1C 1C 1C 1C 2C 2C 2C 2C 3C 3C 3C 3C 4C 9B"));
    const double s = best->mScoreWithNeeds(card.fDB, 3, best->fNeeded, best->fNeededCount, 0, unseen, -1, -1);
    const double plain = 14 + value / 101.0 - 0.745;
    EXPECT_TRUE(std::isfinite(s));
    // With value 20 the plain score is 14 + 0.198 - 0.745 = 13.453. Its distance of 0.547 from 14
    // is doubled, giving about 12.906. With value 40 the factor is 1 and the score stays the same.
    EXPECT_NEAR(s, value > 0 ? 14 - (14 - plain) * 40 / value : plain, 1e-5) << value;
  }
}

TEST(tMJCardScoreTest, ClaimsAndKeptTiles) {
  tCard card({gHand(u"pungs", 25, {gG("One3"), gG("Two3"), gG("Thre3"), gG("Four3"), gG("NW2CJ")})});
  const std::string tiles = "1C 1C 1C 2C 2C 3C 3C 3C 4C 4C 4C N N 9D";
  const tMJCardCandidate* best = card.mBest(4, tiles);
  ASSERT_NE(best, nullptr);
  const tMJTileCounts unseen = gUnseenBut(gCounts(tiles));
  int32_t out[40];
  int32_t count = 0;
  double score = 0;
  // Kind 26 is a nine, which this hand does not use, so the claim is refused.
  EXPECT_FALSE(best->mEvaluateClaim(card.fDB, 4, 26, best->fScore, unseen, out, count, score, true));
  // Kind 1 is 2C, of which the hand holds two. The claim completes the pung, so the list names the
  // tile three times, the claimed one included, and the score must rise.
  ASSERT_TRUE(best->mEvaluateClaim(card.fDB, 4, 1, best->fScore, unseen, out, count, score, true));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::vector<int32_t>(out, out + 3), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_GT(score, best->fScore);
  // Kept tiles: by level while the candidate holds enough, then jokers and no tile.
  tMJCardCandidate held;
  held.fUsed.mAdd(5, 3);
  held.fUsed.mAdd(7, 1);
  int32_t keep[6];
  held.mPickTiles(keep, 3);
  EXPECT_EQ(std::vector<int32_t>(keep, keep + 3), (std::vector<int32_t>{5, 5, 5}));
  held.fJokersCounted = 1;
  held.mPickTiles(keep, 6);
  // Six tiles are asked for and the candidate has five: three of kind 5, one of kind 7 and a
  // joker. The remaining place is filled with kMJNoKind, so the whole array is set.
  EXPECT_EQ(std::vector<int32_t>(keep, keep + 6), (std::vector<int32_t>{5, 5, 5, 7, kMJJoker, kMJNoKind}));
}

// A second call with the same tiles must return the same count and leave the same candidate
// indices in the result. New indices would mean the candidates had been built again.
TEST(tMJCardMatchTest, MatchingTheSameTilesTwiceDoesNoWork) {
  tCard card(kSuitHand);
  const tMJTileCounts held = gCounts("1C 1C 1C 1C 2C 2C 2C 2C 3C 3C 3C 5B 5B 5B");
  const int32_t n = card.fDB.mMatchCard(card.fResult, 4, held, gUnseenBut(held), 100, -1);
  ASSERT_GT(n, 0);
  const std::vector<uint32_t> first = card.fDB.mGetMatchResult(card.fResult)->fCandidates;
  EXPECT_EQ(card.fDB.mMatchCard(card.fResult, 4, held, gUnseenBut(held), 100, -1), n);
  EXPECT_EQ(card.fDB.mGetMatchResult(card.fResult)->fCandidates, first);
  // With a limit of 0 the answer is 0 even though candidates from the earlier calls are still
  // there.
  EXPECT_EQ(card.fDB.mMatchCard(card.fResult, 4, held, gUnseenBut(held), 0, -1), 0);
}

TEST(tMJCardMatchTest, ACandidateWhoseTilesAreGoneIsNotKept) {
  tCard card({gHand(u"nines", 25, {gG("Nine4"), gG("One4"), gG("Two4"), gG("Thre2CJ")})});
  const tMJTileCounts held = gCounts("1B 1B 1B 1B 2B 2B 2B 2B 3B 3B 5D 5D 5D 5D");
  tMJTileCounts unseen = gUnseenBut(held);
  // The nine of a suit is at suit * 9 + 8, that is 8, 17 and 26. None is held, so all four copies
  // of each are still in the unseen counts and can be taken out.
  for (int32_t suit = 0; suit < 3; ++suit) unseen.mRemove(suit * 9 + 8, 4);  // every nine is gone
  // Jokers could stand in for the kong of nines, so they must be gone as well before the hand is
  // truly out of reach.
  unseen.mRemove(kMJJoker, 8);
  EXPECT_EQ(card.fDB.mMatchCard(card.fResult, 4, held, unseen, 100, -1), 0);
}

// A meld put down rules out the hands that have no place for it. mNarrow returns a new result for
// the rest and releases the one passed in, so from then on only the returned index may be used.
TEST(tMJCardMatchTest, AnExposedMeldNarrowsTheHands) {
  tCard card({gHand(u"winds", 30, {gG("NW4"), gG("EW3"), gG("WW3"), gG("SW4")}),
              gHand(u"quiet winds", 50, {gG("NW4"), gG("EW3"), gG("WW3"), gG("SW4")}, true),
              gHand(u"dragons", 30, {gG("Flow2CJ"), gG("RD4"), gG("GD4"), gG("WD4")})});
  tMJTileList meld;
  for (int i = 0; i < 3; ++i) meld.mAdd(kMJEast, 0, false);
  int32_t remaining = 0;
  const uint32_t narrowed = card.fDB.mNarrow(card.fResult, meld, false, tMJTileCounts(), remaining);
  EXPECT_EQ(remaining, 1);                                     // the concealed hand and the dragons are out
  EXPECT_EQ(card.fDB.mGetMatchResult(card.fResult), nullptr);  // the old result was released
  // Only the 11 concealed tiles are given. The pung of East already counts as placed, so the
  // narrowed hand needs nothing more and has no spare tiles.
  const tMJTileCounts held = gCounts("N N N N W W W S S S S");
  ASSERT_EQ(card.fDB.mMatchCard(narrowed, 4, held, gUnseenBut(held), 10, -1), 1);
  const tMJCardCandidate* best = card.fDB.mGetResultCandidate(narrowed, 0);
  EXPECT_EQ(best->fNeededCount, 0);
  EXPECT_EQ(best->fSpare.mTotal(), 0);
  // Kept concealed, the meld leaves the concealed hand possible.
  tCard again({gHand(u"quiet winds", 50, {gG("NW4"), gG("EW3"), gG("WW3"), gG("SW4")}, true)});
  // The third argument says whether the meld is concealed. A concealed kind of hand survives with
  // true, whereas the exposed meld above removed it.
  again.fDB.mNarrow(again.fResult, meld, true, tMJTileCounts(), remaining);
  EXPECT_EQ(remaining, 1);
}

// The calls build on each other: mCreateMatch gives the hand its own result, mMatchForWin fills
// the list of win candidates, and mGetWinCandidate reads them by position. The index must be
// stored in the hand before the win match, since that call receives only the hand.
TEST(tMJCardMatchTest, TheEngineAnswersAHand) {
  tCard card({gHand(u"winds", 30, {gG("NW4"), gG("EW3"), gG("WW3"), gG("SW4")})});
  tHand hand;
  hand.fConcealedCounts = gCounts("N N N N E E E W W W S S S S");
  hand.fCardMatch = card.fDB.mCreateMatch(hand);
  ASSERT_NE(hand.fCardMatch, tMJCardEngine::kNoMatch);
  ASSERT_EQ(card.fDB.mMatchForWin(hand, 3), 1);
  tMJHandCandidate out;
  float score = 0;
  // Starts as true so that the check for false proves the call has written it.
  bool marked = true;
  ASSERT_TRUE(card.fDB.mGetWinCandidate(0, out, score, marked));
  EXPECT_FALSE(marked);
  EXPECT_EQ(out.fHand.fValue, 30);
  ASSERT_EQ(out.fGroups.size(), 4u);
  EXPECT_EQ(out.fGroups[0].fKinds, std::vector<int32_t>(4, kMJNorth));
  EXPECT_TRUE(out.fGroups[0].fAllowsJokers);
  // The fourth South is replaced by 1C. The candidate is still returned, so callers must test the
  // mark and not just whether one was found.
  hand.fConcealedCounts = gCounts("N N N N E E E W W W S S S 1C");
  ASSERT_EQ(card.fDB.mMatchForWin(hand, 3), 1);
  ASSERT_TRUE(card.fDB.mGetWinCandidate(0, out, score, marked));
  EXPECT_TRUE(marked);  // one tile short: no win
  card.fDB.mReleaseMatch(hand.fCardMatch);
  EXPECT_EQ(card.fDB.mGetMatchResult(hand.fCardMatch), nullptr);
}

// The oracle: every arrangement of every hand in play, built and scored, the best reachable one.
double gOracleBest(tMJCardDB& db, uint32_t result, const tMJTileCounts& held, const tMJTileCounts& unseen,
                   bool& complete) {
  // Held and unseen tiles together are what the player could ever hold. An arrangement that needs
  // more than this is out of reach, however well it scores.
  tMJTileCounts reference = unseen;
  reference.mAddFrom(held);
  double best = -1e9;
  complete = true;
  for (uint32_t h : db.mGetMatchResult(result)->fHands) {
    const tMJHandInPlay hand = *db.mGetHandInPlay(h);
    std::vector<const std::vector<uint32_t>*> sets;
    // The product is a double because the sizes of several clusters multiplied together could
    // overflow an integer.
    double product = 1;
    int32_t total = 0;
    for (uint32_t c : hand.fClusters) {
      // Pointers into the group sets are kept through the loops below, so nothing there may add or
      // free group sets.
      sets.push_back(&db.mGetGroupSet(c)->fAlternatives);
      product *= static_cast<double>(sets.back()->size());
      // The tile count comes from the first alternative of each cluster, so alternatives of one
      // cluster must have equally many tiles.
      total += db.mGetTileCounts(sets.back()->front())->mTotal();
    }
    // Too many arrangements to try. The deal is marked incomplete, because the best found without
    // this hand may not be the true best.
    if (product > 200000) {
      complete = false;
      continue;
    }
    std::vector<size_t> pick(sets.size(), 0);
    for (;;) {
      // The same choices are built twice: "reach" from the reference counts, to see whether the
      // arrangement can be completed, and "candidate" from the held tiles, to be scored.
      tMJCardCandidate candidate, reach;
      candidate.fHandInPlay = reach.fHandInPlay = h;
      for (size_t c = 0; c < sets.size(); ++c) candidate.fChoices[c] = reach.fChoices[c] = (*sets[c])[pick[c]];
      reach.mBuild(db, reference);
      if (reach.fUsed.mTotal() + reach.fJokersCounted >= total) {
        candidate.mBuild(db, held);
        best = std::max(best, candidate.mScore(db, 4, unseen));
      }
      // Counts through the combinations like an odometer: the last cluster advances, and on
      // reaching its size it returns to 0 and carries to the left. With sizes 2 and 3 the order is
      // 0 0, 0 1, 0 2, 1 0, 1 1, 1 2. When the carry passes the first cluster, c is 0 and the loop
      // ends.
      size_t c = sets.size();
      while (c > 0 && ++pick[c - 1] >= sets[c - 1]->size()) pick[--c] = 0;
      if (c == 0) break;
    }
  }
  return best;
}

// Fourteen tiles dealt from a shuffled set, by the game's generator.
tMJTileCounts gDeal(uint32_t& seed) {
  std::vector<int32_t> tiles;
  for (int32_t k = 0; k <= kMJRed; ++k) tiles.insert(tiles.end(), 4, k);
  tiles.insert(tiles.end(), 8, kMJAnyBonus);
  tiles.insert(tiles.end(), 8, kMJJoker);
  tMJTileCounts held;
  held.mCompact();
  for (int32_t i = 0; i < 14; ++i) {
    // The unsigned product wraps round by definition, so the sequence is the same on every
    // platform. The seed is a reference, so the next deal goes on from here.
    seed = seed * 1103515245 + 12345;
    const size_t at = ((seed >> 16) & 0x7fff) % tiles.size();
    held.mAdd(tiles[at], 1);
    // A drawn tile leaves the set, so no kind can be dealt more often than it exists, and the
    // modulus above shrinks with it.
    tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return held;
}

// How often the matcher's best candidate scores below the oracle's best, over n deals.
double gDisagreement(tMJCardDB& db, int32_t n, uint32_t seed) {
  int32_t differ = 0, counted = 0;
  for (int32_t i = 0; i < n; ++i) {
    const tMJTileCounts held = gDeal(seed);
    const tMJTileCounts unseen = gUnseenBut(held);
    // Each deal works on a fresh copy, so no candidates of an earlier deal are left in the result.
    const uint32_t result = db.mCopyResult(db.mCardResult());
    bool complete = false;
    const double oracle = gOracleBest(db, result, held, unseen, complete);
    const int32_t found = db.mMatchCard(result, 4, held, unseen, 1, -1);
    // The score must be read before the result is released with its candidates. If nothing is
    // found, the same -1e9 is used with which the oracle starts.
    const double matched = found > 0 ? db.mGetResultCandidate(result, 0)->fScore : -1e9;
    db.mReleaseMatchResult(result, true);
    if (!complete) continue;
    ++counted;
    // Below the matcher's floor (the first best, 2, less the tolerance, 2) no hand is in reach.
    if (oracle >= 0 && matched < oracle - 1e-4) ++differ;
  }
  // With no deal counted the answer is 0 instead of a division by zero.
  return counted > 0 ? static_cast<double>(differ) / counted : 0;
}

// These hands have few arrangements, at most the 81 of the suit hand, so the oracle tries them all
// and no deal is left out of the count.
TEST(tMJCardMatchTest, TheMatcherAgreesWithTheOracleOnASmallCard) {
  tCard card({kSuitHand[0], gHand(u"winds", 30, {gG("NW4"), gG("EW3"), gG("WW3"), gG("SW4")}),
              gHand(u"dragons", 30, {gG("Flow2CJ"), gG("RD4"), gG("GD4"), gG("WD4")}),
              gHand(u"fives", 35, {gG("Five4", 0, 1), gG("Five4", 0, 2), gG("Five4", 0, 3), gG("Flow2CJ")}),
              gHand(u"run", 25, {gG("ANum3", 0, 1), gG("ANum3", 2, 1), gG("ANum4", 2, 1), gG("ANum4", 2, 1)})});
  const uint32_t seed = 20001;
  std::printf("small card seed %u\n", seed);
  // The rate can be compared exactly, since zero differing deals divided by any count is exactly
  // 0.
  EXPECT_EQ(gDisagreement(card.fDB, 150, seed), 0.0);
}

// On the full card the matcher may miss the best arrangement in some deals, so the test records
// the rate and fails only above one deal in four. The fixed seed keeps the number comparable
// between runs.
TEST(tMJCardMatchTest, TheDisagreementOnTheFullCardIsMeasured) {
  const std::vector<uint8_t> text = gBytes(gReadTestFile(J8_CARD_FILE));
  // A file that cannot be opened reads as an empty text, which would otherwise load as a missing
  // card without an error.
  ASSERT_FALSE(text.empty());
  tMJCardDB db;
  ASSERT_TRUE(db.mLoad(gMeldText(), text));
  const uint32_t seed = 2000;
  const double rate = gDisagreement(db, 200, seed);
  std::printf("full card: disagreement %.3f over 200 deals (seed %u)\n", rate, seed);
  RecordProperty("disagreement", std::to_string(rate));
  EXPECT_LE(rate, 0.25);
}

}  // namespace

namespace {

// Uses the database through its engine interface in the order of a game: load the card, create a
// match, start the next hand, then ask for a win.
TEST(tMJCardMatchTest, TheGameLoadsTheCardThroughItsEngine) {
  tMJCardDB db;
  tMJCardEngine& engine = db;
  EXPECT_FALSE(engine.mLoadCard({}, gCardOf({})));
  ASSERT_TRUE(engine.mLoadCard(gMeldText(), gCardOf(kSuitHand)));
  ASSERT_TRUE(engine.mLoadCard(gMeldText(), gCardOf(kSuitHand)));  // a second load replaces the first
  EXPECT_EQ(db.mHandCount(), 1u);
  tHand hand;
  hand.fConcealedCounts = gCounts("1C 1C 1C 1C 2C 2C 2C 2C 3C 3C 3C 3C 4C 4C");
  const uint32_t match = engine.mCreateMatch(hand);
  // Starting a hand frees the results of the last one and evaluates the card anew, so match
  // indices from before must not be kept.
  engine.mStartHand();  // the last hand's results are gone, the card's evaluated again
  // Checked first because a freed slot can be used again: if the new evaluation had taken this
  // index, the null check below would be looking at the wrong record.
  ASSERT_NE(match, db.mCardResult());
  EXPECT_EQ(db.mGetMatchResult(match), nullptr);
  engine.mReleaseMatch(db.mCardResult());  // never the card's own evaluation
  EXPECT_NE(db.mGetMatchResult(db.mCardResult()), nullptr);
  // fCardMatch was not assigned in this test, yet the win match still finds the complete hand.
  ASSERT_GE(engine.mMatchForWin(hand, 2), 1);
  tMJHandCandidate out;
  float score = 0;
  bool marked = true;
  ASSERT_TRUE(engine.mGetWinCandidate(0, out, score, marked));
  EXPECT_FALSE(marked);
  EXPECT_EQ(out.fHand.fName, tString("one two three four"));
}

}  // namespace

namespace {

// The claim returns the number of tiles in the exposure, or 0 for no claim, and lists the tiles in
// its last argument. A refusal must also empty the list, so nothing from an earlier claim remains.
TEST(tMJCardMatchTest, ADiscardIsClaimedForTheExposureItCompletes) {
  tCard card({gHand(u"pungs", 25, {gG("One3"), gG("Two3"), gG("Thre3"), gG("Four3"), gG("NW2CJ")})});
  const tMJTileCounts held = gCounts("1C 1C 2C 2C 2C 3C 3C 3C 4C 4C 4C N N");
  std::vector<int32_t> tiles;
  // Kind 0 is 1C. With the two held it completes the pung, and 9C at kind 8 below fits no group.
  EXPECT_EQ(card.fDB.mEvaluateDiscardClaim(card.fResult, held, 0, gUnseenBut(held), 2, 60, tiles), 3);
  EXPECT_EQ(tiles, (std::vector<int32_t>{0, 0, 0}));
  // Not wanted: a nine; and a Hard player with the wall nearly empty weighs no candidate.
  EXPECT_EQ(card.fDB.mEvaluateDiscardClaim(card.fResult, held, 8, gUnseenBut(held), 2, 60, tiles), 0);
  EXPECT_TRUE(tiles.empty());
  const tMJTileCounts far = gCounts("1C 1C N 5B 6B 7D 8D 9D E S W R G");  // uses three tiles
  // The tiles change from here on, so candidates matched for the old ones are released first. The
  // two calls above share the same tiles and need no release.
  card.fDB.mReleaseResultCandidates(card.fResult);
  EXPECT_EQ(card.fDB.mEvaluateDiscardClaim(card.fResult, far, 0, gUnseenBut(far), 3, 35, tiles), 0);
  card.fDB.mReleaseResultCandidates(card.fResult);
  // Same tiles and same wall as the refused claim. Only the level differs, 2 and not 3, so the
  // level alone decides.
  EXPECT_EQ(card.fDB.mEvaluateDiscardClaim(card.fResult, far, 0, gUnseenBut(far), 2, 35, tiles), 3);  // Medium
  // With a joker for the missing one: 1C, a joker standing for 1C, and the discard.
  const tMJTileCounts joker = gCounts("1C J 2C 2C 2C 3C 3C 3C 4C 4C 4C N N");
  card.fDB.mReleaseResultCandidates(card.fResult);
  EXPECT_EQ(card.fDB.mEvaluateDiscardClaim(card.fResult, joker, 0, gUnseenBut(joker), 2, 60, tiles), 3);
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), kMJJoker), 1);
  // The exposure is three tiles but the list has four entries: the joker has one of its own
  // besides the tile it stands for. The length of the list is therefore no measure of the size of
  // the claim.
  EXPECT_EQ(tiles.size(), 4u);
}

}  // namespace
