// The meld search and the win search.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/foundation/tRandom.h"
#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

// Runs the meld search on its own, outside any claim or turn. Each test starts a game itself with
// mStart, because the rule set decides how jokers and red fives behave.
class tMeldSearchTest : public tMJGameTest {
 protected:
  // Deals the hand to player 0, searches it for melds with one tile and returns them as names in
  // the order found. A plain tile name takes that tile from the wall, so it is not among the dealt
  // tiles. With a leading '=' the first held tile of that kind is used, which a case needs when
  // the searched tile must already lie in the hand.
  std::vector<std::string> mFind(const std::string& hand, const std::string& tile, int32_t mode) {
    gDeal(*fGame, mPlayer(0), hand);
    // The searched tile: one of the hand's own when named with a leading '=', else a discard.
    tMJLogicTile* searched = nullptr;
    if (tile[0] == '=') {
      for (tMJLogicTile* held : mHand(0).fConcealed)
        if (searched == nullptr && held->fKind == gKindNamed(tile.substr(1))) searched = held;
    } else {
      searched = gTakeTile(mWall(), tile);
    }
    std::vector<tTileSet> found;
    // The return value must agree with the list: true exactly when at least one meld was added.
    const bool any = mHand(0).mFindMelds(searched, mode, found);
    EXPECT_EQ(any, !found.empty());
    std::vector<std::string> names;
    for (const tTileSet& set : found) {
      EXPECT_EQ(set.fExposed, 1);
      // Modes outside the four named ones fall through to kQuint. The case with mode 5 expects no
      // melds, so for it this loop body does not run.
      EXPECT_EQ(set.fKind, mode == tHand::kFindChows   ? tTileSet::kChow
                           : mode == tHand::kFindPungs ? tTileSet::kPung
                           : mode == tHand::kFindKongs ? tTileSet::kKong
                           : mode == tHand::kFindPairs ? tTileSet::kPair
                                                       : tTileSet::kQuint);
      // Tested by tile and not by kind: a meld made from other tiles of the same kind would not
      // do, since the searched tile itself has to be used.
      EXPECT_TRUE(set.mContains(searched));
      names.push_back(gNames(set.fTiles));
    }
    return names;
  }
};

// One row of the meld table. fMelds is compared as a vector, so the order of the melds and
// repeated entries count as well as their content.
struct tMeldCase {
  const char* fWhat;
  int32_t fRuleSet;
  const char* fHand;
  const char* fTile;
  int32_t fMode;
  std::vector<std::string> fMelds;
};

TEST_F(tMeldSearchTest, CandidatesPerHandAndTile) {
  using H = tHand;
  // Equal names can stand twice because they are different tiles: the two held 9d each pair with
  // the searched one, giving "9d 9d" twice. Kongs and quints are listed once for each number of
  // jokers instead. In Japanese games the order of the fives in the hand matters: red before plain
  // gives four chows for a 4k, plain before red only the two with the plain five.
  const tMeldCase cases[] = {
      {"chows of a 5 around a joker",
       kMJWestern,
       "3k 4k 6k 7k J",
       "5k",
       H::kFindChows,
       {"3k 4k 5k", "4k 5k 6k", "5k 6k 7k", "3k 5k J", "4k 5k J", "5k 6k J", "5k 7k J"}},
      {"a 9 with 7 and 8", kMJWestern, "7k 8k", "9k", H::kFindChows, {"7k 8k 9k"}},
      {"a 9 with 8 and a joker", kMJWestern, "8k J", "9k", H::kFindChows, {"8k 9k J"}},
      {"a 1 with 2 and 3", kMJChinese, "2d 3d 3d", "1d", H::kFindChows, {"1d 2d 3d"}},
      {"a 2", kMJWestern, "1b 3b 4b J", "2b", H::kFindChows, {"1b 2b 3b", "2b 3b 4b", "1b 2b J", "2b 3b J", "2b 4b J"}},
      {"an 8",
       kMJWestern,
       "6b 7b 9b J",
       "8b",
       H::kFindChows,
       {"6b 7b 8b", "7b 8b 9b", "6b 8b J", "7b 8b J", "8b 9b J"}},
      {"no chow across suits", kMJChinese, "8k 1b 2b", "9k", H::kFindChows, {}},
      {"no chow of honours", kMJChinese, "E S W", "N", H::kFindChows, {}},
      {"no chow of a joker", kMJWestern, "3k 4k", "J", H::kFindChows, {}},
      {"an active red five", kMJJapanese, "3k 5k* 6k 4b", "4k", H::kFindChows, {"4k 5k* 6k", "3k 4k 5k*"}},
      {"a red five, then a plain one",
       kMJJapanese,
       "3k 5k* 5k 6k",
       "4k",
       H::kFindChows,
       {"4k 5k* 6k", "3k 4k 5k*", "3k 4k 5k", "4k 5k 6k"}},
      {"a plain five, then the red one", kMJJapanese, "3k 5k 5k* 6k", "4k", H::kFindChows, {"3k 4k 5k", "4k 5k 6k"}},
      {"a red five two below", kMJJapanese, "5b* 6b", "7b", H::kFindChows, {"5b* 6b 7b"}},
      {"red fives elsewhere are plain", kMJChinese, "3k 5k* 6k", "4k", H::kFindChows, {"3k 4k 5k*", "4k 5k* 6k"}},
      {"pungs with a joker", kMJWestern, "5b 5b J", "5b", H::kFindPungs, {"5b 5b 5b", "5b 5b J", "5b 5b J"}},
      {"pungs of a flower", kMJAmerican, "f2 s3 J 1k", "f1", H::kFindPungs, {"f1 f2 s3", "f1 J f2", "f1 J s3"}},
      {"a pung of jokers", kMJWestern, "J J J 2k", "=J", H::kFindPungs, {"J J J"}},
      {"kongs",
       kMJWestern,
       "2d 2d 2d J J J",
       "2d",
       H::kFindKongs,
       {"2d 2d 2d 2d", "2d 2d 2d J", "2d 2d J J", "2d J J J"}},
      {"a natural kong only", kMJChinese, "2d 2d 2d", "2d", H::kFindKongs, {"2d 2d 2d 2d"}},
      {"pairs without jokers", kMJWestern, "9d 9d J", "9d", H::kFindPairs, {"9d 9d", "9d 9d"}},
      {"no pair of a joker", kMJWestern, "J J", "=J", H::kFindPairs, {}},
      {"quints of eight bonus tiles",
       kMJAmerican,
       "f1 f2 f3 f4 s1 s2 s3 s4",
       "=f1",
       H::kFindQuints,
       {"f1 f2 f3 f4 s1"}},
      {"quints with jokers", kMJAmerican, "3k 3k J J J", "3k", H::kFindQuints, {"3k 3k J J 3k", "3k J J J 3k"}},
      {"no mode 5", kMJWestern, "3k 3k", "3k", 5, {}},
  };
  // Each case gets a fresh game, so tiles dealt for one row cannot run short in the next. The test
  // framework calls TearDown once more after the test body, so TearDown has to cope with a second
  // call that has no mStart in between.
  for (const auto& c : cases) {
    mStart(c.fRuleSet);
    EXPECT_EQ(mFind(c.fHand, c.fTile, c.fMode), c.fMelds) << c.fWhat;
    TearDown();
  }
}

// Covers both kongs a player can declare on their own turn: four concealed tiles, and a fourth
// tile added to an exposed pung. The hand holds 7d four times and the fourth east, while the other
// three easts are dealt separately so that they can be exposed as a pung.
TEST_F(tMeldSearchTest, KongOptionsOnTheOwnTurn) {
  mStart(kMJChinese);
  gDeal(*fGame, mPlayer(0), "7d 7d 7d 7d E 2k");
  const std::vector<tMJLogicTile*> pung = gDeal(*fGame, mPlayer(0), "E E E");
  tTileSet shown(tTileSet::kPung, 1);
  for (tMJLogicTile* tile : pung) shown.mAddTile(tile);
  mHand(0).mExposeSet(shown);
  // The kong options depend on the state of the turn, so the player is made the current one with a
  // kong pending before the first search.
  fGame->fCurrentPlayer = &mPlayer(0);
  mPlayer(0).fPendingAction = tPlayer::kKongAction;
  std::vector<tTileSet> options;
  EXPECT_TRUE(mHand(0).mFindKongOptions(gKindNamed("7d"), options));
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(gNames(options[0].fTiles), "7d 7d 7d 7d");
  EXPECT_EQ(options[0].fExposed, 0);
  // The search takes back the pending kong action, so the second call below starts from kNoAction.
  EXPECT_EQ(mPlayer(0).fPendingAction, tPlayer::kNoAction);
  // Emptied so that the size checked below counts only the options for east.
  options.clear();
  EXPECT_TRUE(mHand(0).mFindKongOptions(kMJEast, options));
  ASSERT_EQ(options.size(), 1u);  // the fourth east added to the pung shown
  EXPECT_EQ(options[0].fKind, tTileSet::kKong);
  // The option holds just the tile to be added. The three easts already exposed are not repeated
  // in it, although its kind is a kong.
  EXPECT_EQ(options[0].mGetCount(), 1);
  EXPECT_EQ(options[0].fExposed, 0);
}

// The win search.

struct tWinCase {
  // One row of the win table. fUsage and fRestrictions are applied only to a Western game and
  // fMinimumScore only to a Chinese one, so in other rows these numbers are fillers.
  const char* fWhat;
  int32_t fRuleSet;
  const char* fHand;
  int32_t fUsage;                          // Western MJSpecialHandsUsage
  int32_t fRestrictions;                   // Western MJWinRestrictions
  uint32_t fMinimumScore;                  // Chinese MJMinimumScore
  std::vector<std::string> fArrangements;  // each as its melds, "|" between them
};

// Joins the melds of an arrangement, for example "1k 1k 1k|N N". Only fSets is read, so tiles left
// over in fConcealed do not show and have to be checked separately.
std::string gArrangement(const tHand& hand) {
  std::string out;
  for (const tTileSet& set : hand.fSets) out += (out.empty() ? "" : "|") + gNames(set.fTiles);
  return out;
}

class tWinSearchTest : public tMJGameTest {
 protected:
  // Deals the hand to player 0 and returns the arrangements found as text. Earlier results are
  // deleted first, because the list belongs to the player and would otherwise mix two searches.
  // The new arrangements stay in that list, so a test can look at them after the call.
  std::vector<std::string> mSearch(const char* hand) {
    gDeal(*fGame, mPlayer(0), hand);
    mPlayer(0).mDeleteWinningArrangements();
    mHand(0).mFindWinningArrangements(mPlayer(0).fWinningArrangements);
    std::vector<std::string> found;
    for (const tHand* arrangement : mPlayer(0).fWinningArrangements) found.push_back(gArrangement(*arrangement));
    return found;
  }
};

TEST_F(tWinSearchTest, ArrangementsPerRuleSet) {
  const char* fourPungs = "1k 1k 1k 5b 5b 5b 9d 9d 9d E E E N N";
  const std::string fourPungsMelds = "1k 1k 1k|5b 5b 5b|9d 9d 9d|E E E|N N";
  // Melds are expected in the order of their kinds: k, b, d, then honours, with the pair in its
  // place among them and not at the end. The Chinese hand with three each of 1k, 2k and 3k shows
  // why several arrangements can come back: the nine tiles read as three pungs or as three equal
  // chows.
  const tWinCase cases[] = {
      {"Western, no restrictions", kMJWestern, fourPungs, 1, 1, 1, {fourPungsMelds}},
      {"Western, pure hands only", kMJWestern, fourPungs, 1, 2, 1, {}},
      {"Western, pure: one suit",
       kMJWestern,
       "1k 1k 1k 3k 3k 3k 5k 5k 5k 7k 7k 7k 9k 9k",
       1,
       2,
       1,
       {"1k 1k 1k|3k 3k 3k|5k 5k 5k|7k 7k 7k|9k 9k"}},
      {"Western, pure: one suit and a chow",
       kMJWestern,
       "1k 2k 3k 3k 3k 3k 5k 5k 5k E E E 9k 9k",
       1,
       2,
       1,
       {"1k 2k 3k|3k 3k 3k|5k 5k 5k|9k 9k|E E E"}},
      {"Western, pure: two chows", kMJWestern, "1k 2k 3k 4k 5k 6k 7k 7k 7k 8k 8k 8k 9k 9k", 1, 2, 1, {}},
      {"Western, pure: terminals and honours",
       kMJWestern,
       "1k 1k 1k 9b 9b 9b 1d 1d 1d E E E N N",
       1,
       2,
       1,
       {"1k 1k 1k|9b 9b 9b|1d 1d 1d|E E E|N N"}},
      {"Western, limit hands only: a chow", kMJWestern, "1k 2k 3k 9b 9b 9b 1d 1d 1d E E E N N", 3, 1, 1, {}},
      {"Western, limit hands only",
       kMJWestern,
       "1k 1k 1k 9b 9b 9b 1d 1d 1d E E E N N",
       3,
       1,
       1,
       {"1k 1k 1k|9b 9b 9b|1d 1d 1d|E E E|N N"}},
      {"Chinese, no minimum",
       kMJChinese,
       "1k 1k 1k 2k 2k 2k 3k 3k 3k 5d 6d 7d 9b 9b",
       1,
       1,
       1,
       {"1k 1k 1k|2k 2k 2k|3k 3k 3k|9b 9b|5d 6d 7d", "1k 2k 3k|1k 2k 3k|1k 2k 3k|9b 9b|5d 6d 7d"}},
      {"Chinese, three doubles met (the east pung twice, self-drawn)",
       kMJChinese,
       "1k 1k 1k 5b 5b 5b 7d 8d 9d E E E N N",
       1,
       1,
       4,
       {"1k 1k 1k|5b 5b 5b|7d 8d 9d|E E E|N N"}},
      {"Chinese, three doubles missed (only self-drawn)",
       kMJChinese,
       "1k 2k 3k 5b 6b 7b 9d 9d 9d 4d 5d 6d N N",
       1,
       1,
       4,
       {}},
      {"Chinese, no arrangement", kMJChinese, "1k 2k 4k 5b 5b 5b 9d 9d 9d E E E N N", 1, 1, 1, {}},
      {"Japanese",
       kMJJapanese,
       "2k 3k 4k 5b 5b 5b 9d 9d 9d E E E N N",
       1,
       1,
       1,
       {"2k 3k 4k|5b 5b 5b|9d 9d 9d|E E E|N N"}},
      {"American never", kMJAmerican, fourPungs, 1, 1, 1, {}},
      {"Western, seven pairs are no arrangement", kMJWestern, "1k 1k 3k 3k 5b 5b 7b 7b 9d 9d E E N N", 1, 1, 1, {}},
  };
  for (const auto& c : cases) {
    mStart(c.fRuleSet);
    // The cast gives null for a game of another type, so the settings reach only a game that has
    // them. They must be set after mStart, which creates the game, and before the search.
    if (auto* western = dynamic_cast<tWesternGame*>(fGame.get())) {
      western->fRules.MJSpecialHandsUsage = static_cast<uint32_t>(c.fUsage);
      western->fRules.MJWinRestrictions = static_cast<uint32_t>(c.fRestrictions);
    }
    if (auto* chinese = dynamic_cast<tChineseGame*>(fGame.get())) chinese->fRules.MJMinimumScore = c.fMinimumScore;
    mPlayer(0).fFirstTurn = 0;  // no dealer's first-draw limit hand
    EXPECT_EQ(mSearch(c.fHand), c.fArrangements) << c.fWhat;
    // The Japanese row holds a pung of east, which is a yaku, so the search must not leave the
    // missing-yaku flag set.
    if (c.fRuleSet == kMJJapanese) {
      EXPECT_EQ(mHand(0).fNoYaku, 0);
    }
    TearDown();
  }
}

// The 4k completes 2k 3k, so only that chow counts as exposed; the three pungs and the pair were
// in the hand already and stay concealed.
TEST_F(tWinSearchTest, MeldsOfTheSearchAreConcealedExceptTheOneWithTheDiscard) {
  mStart(kMJWestern);
  gDeal(*fGame, mPlayer(0), "2k 3k 5b 5b 5b 9d 9d 9d E E E N N");
  tMJLogicTile* discard = gTakeTile(mWall(), "4k");
  // The owner is another player and the tile is the game's current discard. Both are set before
  // the tile joins the hand, so that the search meets a claimed tile and not a drawn one.
  discard->fOwner = &mPlayer(1);
  fGame->mSetDiscard(discard);
  mHand(0).mAddTile(discard);
  std::vector<tHand*>& found = mPlayer(0).fWinningArrangements;
  ASSERT_TRUE(mHand(0).mFindWinningArrangements(found));
  ASSERT_EQ(found.size(), 1u);
  for (const tTileSet& set : found[0]->fSets)
    EXPECT_EQ(set.fExposed, set.mContains(discard) ? 1 : 0) << gNames(set.fTiles);
  // The 13 dealt tiles and the discard make exactly four melds and a pair, so nothing may remain.
  // The tile list and the counts kept beside it are checked separately, as they have to stay in
  // step.
  EXPECT_TRUE(found[0]->fConcealed.empty());
  EXPECT_EQ(found[0]->fConcealedCounts.mTotal(), 0);
  EXPECT_EQ(mHand(0).mGetSetCount(), 0);  // the hand itself is not arranged
}

TEST_F(tWinSearchTest, AHandTestedForAWinShowsNoneOfItsTiles) {
  // Another player's hand could take the discard: the claim check searches it, face down.
  mStart(kMJChinese);
  gDeal(*fGame, mPlayer(2), "2k 3k 5b 5b 5b 9d 9d 9d E E E N N");
  // Hidden before the search, so that a tile found face up afterwards can only have been turned by
  // it.
  for (tMJLogicTile* tile : mHand(2).fConcealed) tile->mHide();
  tMJLogicTile* discard = gTakeTile(mWall(), "4k");
  discard->fOwner = &mPlayer(1);
  fGame->mSetDiscard(discard);
  mHand(2).mAddTile(discard);
  std::vector<tHand*> found;
  mHand(2).mFindWinningArrangements(found);
  const bool wins = !found.empty();
  // The search hands over newly allocated hands. Here they go into a local list instead of the
  // player's, so the test has to delete them itself.
  for (tHand* arrangement : found) delete arrangement;
  ASSERT_TRUE(wins);
  for (tMJLogicTile* tile : mHand(2).fConcealed) {
    // The discard joined the hand after the hiding loop, so it is left out of the check.
    if (tile != discard) {
      EXPECT_EQ(tile->fFaceUp, 0) << gNames({tile});
    }
  }
}

TEST_F(tWinSearchTest, JapaneseFuritenAndMissingYaku) {
  // A 1k completes 1-2-3 waiting on 1k or 4k; the player once discarded the given tile. The east
  // pung is a yaku; the other hand has none.
  const char* withYaku = "2k 3k 5b 5b 5b 9d 9d 9d E E E N N";
  // One row gives the player's earlier discard, the hand, and the expected result with both flags.
  // Where furiten or a missing yaku is flagged, the search must report no win although the tiles
  // form four melds and a pair.
  const struct {
    const char* fWhat;
    const char* fDiscarded;
    const char* fHand;
    bool fWins;
    uint8_t fFuriten;
    uint8_t fNoYaku;
  } cases[] = {
      {"a plain win", "Wh", withYaku, true, 0, 0},
      {"the winning kind discarded before", "1k", withYaku, false, 1, 0},
      {"the other end of the wait discarded before", "4k", withYaku, false, 1, 0},
      {"no yaku", "Wh", "2k 3k 5b 5b 5b 9d 9d 9d 7d 8d 9d N N", false, 0, 1},
  };
  for (const auto& c : cases) {
    mStart(kMJJapanese);
    // The tile is dealt to the player and thrown away again, so it enters the player's own
    // discards by the normal route. This happens before the real hand is dealt, which leaves
    // exactly the 13 tiles of the row.
    mHand(0).mDiscardTile(gDeal(*fGame, mPlayer(0), c.fDiscarded).front());
    gDeal(*fGame, mPlayer(0), c.fHand);
    tMJLogicTile* one = gTakeTile(mWall(), "1k");
    one->fOwner = &mPlayer(3);
    // Advancing the move number stamps this discard later than the player's own one above.
    one->fDiscardedMove = ++fGame->fMoveNumber;
    fGame->mSetDiscard(one);
    mHand(0).mAddTile(one);
    std::vector<tHand*>& found = mPlayer(0).fWinningArrangements;
    EXPECT_EQ(mHand(0).mFindWinningArrangements(found), c.fWins) << c.fWhat;
    EXPECT_EQ(mHand(0).fFuriten, c.fFuriten) << c.fWhat;
    EXPECT_EQ(mHand(0).fNoYaku, c.fNoYaku) << c.fWhat;
    TearDown();
  }
}

TEST_F(tWinSearchTest, AJapaneseWaitCountsOnTheMeldWhereTheTileSitsFreely) {
  mStart(kMJJapanese);
  // 4k 6k + 5k 5k 5k + a drawn 5k: the 5k in the middle of 4-5-6 counts as the pung's.
  gDeal(*fGame, mPlayer(0), "4k 6k 5k 5k 5k 9d 9d 9d E E E N N");
  tMJLogicTile* drawn = gTakeTile(mWall(), "5k*");
  drawn->fOwner = &mPlayer(0);
  // A move later than the deal marks this five as the tile that completes the hand.
  drawn->fDrawnMove = 8;
  mHand(0).mAddTile(drawn);
  std::vector<tHand*>& found = mPlayer(0).fWinningArrangements;
  // The red five may sit in the chow or in the pung; either way the win counts on the pung.
  ASSERT_TRUE(mHand(0).mFindWinningArrangements(found));
  ASSERT_EQ(found.size(), 2u);
  for (const tHand* arrangement : found) {
    // Eight characters cover exactly the first meld, "4k 5k 6k". A red five in the chow would be
    // named "5k*" and change them, so this and the next check together place the drawn tile in the
    // second meld, the pung.
    EXPECT_EQ(gArrangement(*arrangement).substr(0, 8), "4k 5k 6k") << gArrangement(*arrangement);
    EXPECT_TRUE(arrangement->fSets[1].mContains(drawn)) << gArrangement(*arrangement);
  }
}

// A winning hand made of random melds and a pair, some tiles replaced by jokers.
std::vector<std::string> gRandomWinningHand(int32_t jokers) {
  // The order of the names is relied on: four melds of three at positions 0 to 11, then the pair
  // at 12 and 13.
  std::vector<std::string> names;
  // Kinds 0 to 26 are the suits k, b and d with nine ranks each, and 27 to 33 the honours. Kind 13
  // has 13 % 9 + 1 = 5 and 13 / 9 = 1, which gives "5b".
  const auto name = [](int32_t kind) {
    static const char* const kHonours[] = {"E", "S", "W", "N", "Wh", "Gr", "Rd"};
    if (kind >= 27) return std::string(kHonours[kind - 27]);
    return std::to_string(kind % 9 + 1) + "kbd"[kind / 9];
  };
  std::vector<int32_t> used(34, 0);
  // Three fives of a suit at most: the test names give the red one only when asked.
  const auto take = [&](int32_t kind, int32_t n) {
    // Either all n tiles are reserved or none, so a refused call leaves the counts as they were.
    if (used[static_cast<size_t>(kind)] + n > (gSuitRank(kind) == 4 ? 3 : 4)) return false;
    used[static_cast<size_t>(kind)] += n;
    return true;
  };
  // Each success adds three names and a failed try adds none, so the loop ends at exactly 12.
  while (names.size() < 12) {
    const int32_t kind = gRandomModulo(34);
    // Ranks count from 0, so 6 is the last that can start a chow: 7-8-9. If the first tile is not
    // available, control passes to the pung branch, which then fails too, and another kind is
    // drawn.
    if (gRandomModulo(2) == 0 && gSuitRank(kind) <= 6 && take(kind, 1)) {
      if (take(kind + 1, 1)) {
        if (take(kind + 2, 1)) {
          for (int32_t k = kind; k < kind + 3; ++k) names.push_back(name(k));
          continue;
        }
        // A chow that cannot be finished gives back the tiles already reserved, here the second
        // and below the first. Without this the counts would rise for tiles that are not in the
        // hand.
        --used[static_cast<size_t>(kind + 1)];
      }
      --used[static_cast<size_t>(kind)];
    } else if (take(kind, 3)) {
      for (int32_t i = 0; i < 3; ++i) names.push_back(name(kind));
    }
  }
  // Walks on from a random kind until two tiles are free. It must end, since the 12 tiles taken so
  // far can block only a few of the 34 kinds.
  for (int32_t kind = gRandomModulo(34);; kind = (kind + 1) % 34) {
    if (take(kind, 2)) {
      names.push_back(name(kind));
      names.push_back(name(kind));
      break;
    }
  }
  // The same position can be drawn more than once, so the number given is an upper limit: 8 may
  // leave fewer than eight jokers. The pair can be hit as well, and the hand may then no longer
  // win.
  for (int32_t i = 0; i < jokers; ++i) names[static_cast<size_t>(gRandomModulo(14))] = "J";
  return names;
}

// The look of an arrangement that tells it apart for scoring.
using tLook = std::vector<std::tuple<int32_t, std::vector<std::pair<int32_t, bool>>>>;

// Describes each meld by its kind and, for each tile, its kind and whether it carries the latest
// move stamp. Swapping two equal tiles of the deal gives the same look, but moving the last drawn
// tile to another meld gives a new one, since that can change the score.
tLook gLookOf(const tHand& arrangement, int32_t latestStamp) {
  tLook look;
  for (const tTileSet& set : arrangement.fSets) {
    std::vector<std::pair<int32_t, bool>> tiles;
    for (const tMJLogicTile* tile : set.fTiles) tiles.emplace_back(tile->fKind, tile->mGetMoveStamp() == latestStamp);
    look.emplace_back(set.fKind, tiles);
  }
  return look;
}

TEST_F(tWinSearchTest, EveryArrangementUsesExactlyTheHandsTilesAndEachIsFoundOnce) {
  // A fixed seed makes the hands the same on every run, so a failure can be repeated.
  gRandomSeed = 2024;
  int32_t searched = 0;
  int32_t won = 0;
  for (int32_t round = 0; round < 300; ++round) {
    mStart(kMJWestern);
    // The rounds go through 0, 1, 2 and 8 joker picks, so a quarter of them are heavy in jokers.
    const int32_t jokers = round % 4 == 3 ? 8 : round % 4;
    std::vector<std::string> names = gRandomWinningHand(jokers);
    // Mostly no longer a win.
    if (round % 5 == 4 && std::count(names.begin(), names.end(), "Rd") < 4)
      names[static_cast<size_t>(gRandomModulo(14))] = "Rd";
    std::ostringstream hand;
    for (const std::string& n : names) hand << n << ' ';
    gDeal(*fGame, mPlayer(0), hand.str());
    if (mHand(0).mGetConcealedCount() != 14) {  // a kind ran out; try another
      TearDown();
      continue;
    }
    ++searched;
    // A copy sorted by address, taken before the search. The tiles of each arrangement are sorted
    // the same way, so comparing the two shows a tile that was lost, used twice or brought in from
    // elsewhere.
    std::vector<tMJLogicTile*> tiles = mHand(0).fConcealed;
    std::sort(tiles.begin(), tiles.end());
    std::vector<tHand*>& found = mPlayer(0).fWinningArrangements;
    // Half the hands with one tile drawn last, half with every tile of the deal.
    if (round % 2 == 0) mHand(0).fConcealed[static_cast<size_t>(gRandomModulo(14))]->fDrawnMove = 5;
    mHand(0).mFindWinningArrangements(found);
    won += !found.empty();
    std::set<tLook> looks;
    const int32_t latestStamp = mHand(0).mGetLatestTile()->mGetMoveStamp();
    for (const tHand* arrangement : found) {
      EXPECT_EQ(arrangement->mGetSetCount(), 5) << hand.str();
      // Begins with the tiles left concealed, so that the melds and the remainder together must
      // give the whole hand.
      std::vector<tMJLogicTile*> used = arrangement->fConcealed;
      for (const tTileSet& set : arrangement->fSets) used.insert(used.end(), set.fTiles.begin(), set.fTiles.end());
      std::sort(used.begin(), used.end());
      EXPECT_EQ(used, tiles) << hand.str();
      // The insertion fails if an equal look is already in the set, which means the search listed
      // the same arrangement twice.
      EXPECT_TRUE(looks.insert(gLookOf(*arrangement, latestStamp)).second)
          << "found twice: " << gArrangement(*arrangement);
    }
    EXPECT_INVARIANTS(*fGame);
    TearDown();
  }
  // With this seed no round may be skipped by the check on 14 tiles above.
  EXPECT_EQ(searched, 300);
  // Keeps the test from passing on empty results: more than 100 of the 300 hands must win, though
  // every fifth round mostly spoils its hand.
  EXPECT_GT(won, searched / 3);
}

// A hand of more tiles than a deal gives the search more candidate melds than its buffers on the
// stack hold: the tiles past the five melds stay concealed, and the count agrees with the list.
TEST_F(tWinSearchTest, AHandOfMoreTilesThanADealIsSearchedWhole) {
  mStart(kMJWestern);
  const char* hand = "1k 1k 1k 5b 5b 5b 9d 9d 9d E E E N N Wh Gr Rd";
  const std::vector<std::string> expected = {"1k 1k 1k|5b 5b 5b|9d 9d 9d|E E E|N N"};
  EXPECT_EQ(mSearch(hand), expected);
  ASSERT_EQ(mHand(0).mGetConcealedCount(), 17);
  ASSERT_EQ(mPlayer(0).fWinningArrangements.size(), 1u);
  // The arrangement's text leaves out unused tiles, so the three single dragons are checked here.
  EXPECT_EQ(gNames(mPlayer(0).fWinningArrangements[0]->fConcealed), "Wh Gr Rd");
  EXPECT_EQ(mHand(0).mCountArrangements(), 1u);
}

TEST_F(tWinSearchTest, AHandOfJokersStaysSmall) {
  mStart(kMJWestern);
  const std::vector<std::string> found = mSearch("J J J J J J J J 1k 1k 2k 3k 5b 5b");
  const std::set<std::string> distinct(found.begin(), found.end());
  // Compared by names alone, so even two arrangements that differ only in which of several equal
  // tiles they use would count as a repeat.
  EXPECT_EQ(distinct.size(), found.size());
  // Eight jokers can stand in for a great many melds; the limit catches a search that lists every
  // exchange of one joker for another.
  EXPECT_LT(found.size(), 200u);
  EXPECT_FALSE(found.empty());
}

}  // namespace

namespace {

// The search's quick refusal by kinds never refuses a win: four melds and a pair, with a joker in
// place of one tile of up to four of the melds, always win.
TEST_F(tWinSearchTest, EveryHandBuiltAsAWinIsFound) {
  gRandomSeed = 77;
  int32_t searched = 0;
  for (int32_t round = 0; round < 200; ++round) {
    mStart(kMJWestern);
    // Asks for no jokers, because the helper might put one into the pair. This test places them
    // itself.
    const std::vector<std::string> names = gRandomWinningHand(0);
    std::vector<bool> joker(names.size(), false);
    // Meld m fills positions 3m to 3m + 2, so each of the first round % 5 melds gets one joker.
    // The highest is m = 3, positions 9 to 11, and the pair at 12 and 13 stays natural, as the
    // search makes no pair with a joker.
    for (int32_t m = 0; m < round % 5; ++m) joker[static_cast<size_t>(3 * m + gRandomModulo(3))] = true;
    std::ostringstream hand;
    for (size_t i = 0; i < names.size(); ++i) hand << (joker[i] ? "J" : names[i].c_str()) << ' ';
    gDeal(*fGame, mPlayer(0), hand.str());
    if (mHand(0).mGetConcealedCount() != 14) {
      TearDown();
      continue;
    }
    ++searched;
    std::vector<tHand*>& found = mPlayer(0).fWinningArrangements;
    EXPECT_TRUE(mHand(0).mFindWinningArrangements(found)) << hand.str();
    TearDown();
  }
  // Hands that could not be dealt in full are skipped, so this makes sure that enough of the 200
  // rounds were really searched.
  EXPECT_GT(searched, 150);
}

}  // namespace
