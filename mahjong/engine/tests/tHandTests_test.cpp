// The predicates scoring reads, the Japanese waits and furiten, the deal's tests and the card hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "mahjong/engine/tests/tMJTestSupport.h"

namespace {

class tHandPredicateTest : public tMJGameTest {
 protected:
  // Deals "concealed | meld | meld ..." to player 0, melds exposed as given.
  void mDealHand(const std::string& text) {
    std::istringstream in(text);
    std::string part;
    bool first = true;
    while (std::getline(in, part, '|')) {
      const std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(0), part);
      if (first) {
        first = false;
        continue;
      }
      const bool sameKind = tiles.size() < 2 || tiles[0]->fKind == tiles[1]->fKind;
      const int32_t kind = !sameKind           ? tTileSet::kChow
                           : tiles.size() == 2 ? tTileSet::kPair
                           : tiles.size() == 4 ? tTileSet::kKong
                                               : tTileSet::kPung;
      tTileSet set(kind, 1);
      for (tMJLogicTile* tile : tiles) set.mAddTile(tile);
      mHand(0).mExposeSet(set);
    }
  }
};

struct tPredicateCase {
  const char* fHand;
  std::function<bool(const tHand&)> fTest;
  bool fExpected;
  const char* fWhat;
};

TEST_F(tHandPredicateTest, ShapesAndKindsOfTheTiles) {
  const tPredicateCase cases[] = {
      {"| E E E | S S S | W W W | N N", [](const tHand& h) { return h.mIsLittleFourWinds(); }, true,
       "little four winds"},
      {"| E E E | S S S | N N", [](const tHand& h) { return h.mIsLittleFourWinds(); }, false, "two wind pungs"},
      {"| Wh Wh Wh Wh | Gr Gr Gr | Rd Rd", [](const tHand& h) { return h.mIsLittleThreeDragons(); }, true,
       "little three dragons with a kong"},
      {"| 1k 2k 3k | 5k 5k 5k", [](const tHand& h) { return h.mCountChows() == 1 && h.mCountPungs() == 1; }, true,
       "counts"},
      {"| E E E | Wh Wh", [](const tHand& h) { return h.mCountWindPungs() == 1 && h.mCountDragonPairs() == 1; }, true,
       "wind and dragon melds"},
      {"2k | E E E", [](const tHand& h) { return h.mHasHonour(false); }, false, "honour only among the melds"},
      {"2k | E E E", [](const tHand& h) { return h.mHasHonour(true); }, true, "honour with the melds"},
      {"E | 2k 3k 4k", [](const tHand& h) { return h.mHasSimple(false); }, false, "simple only among the melds"},
      {"E | 1k 2k 3k", [](const tHand& h) { return h.mHasTerminal(true); }, true, "terminal among the melds"},
      {"1k 1k | 5k 5k 5k | E E E", [](const tHand& h) { return h.mIsOneSuitWithHonours(); }, true,
       "one suit and honours"},
      {"1k 1k | 5k 5k 5k | E E E", [](const tHand& h) { return h.mIsPureOneSuit(); }, false, "not pure"},
      {"1k 1k J | 5k 5k 5k", [](const tHand& h) { return h.mIsPureOneSuit(); }, true, "jokers do not count"},
      {"1k 1k | 5b 5b 5b", [](const tHand& h) { return h.mIsPureOneSuit() || h.mIsOneSuitWithHonours(); }, false,
       "two suits"},
      {"1k 1k | J 5k 5k", [](const tHand& h) { return h.mHasNoJokers(); }, false, "a joker in a meld"},
      {"9d 9d | 1k 1k 1k | E E E E | N N N | 9b 9b 9b", [](const tHand& h) { return h.mIsTerminalsAndHonoursOnly(); },
       true, "terminals and honours, fourteen tiles and more"},
      {"9d 9d | 1k 1k 1k | E E E", [](const tHand& h) { return h.mIsTerminalsAndHonoursOnly(); }, false,
       "too few tiles"},
      {"9d 9d 1d 2d 3d | E E E | N N N | 9b 9b 9b", [](const tHand& h) { return h.mIsTerminalsAndHonoursOnly(); },
       false, "a concealed simple"},
  };
  for (const auto& c : cases) {
    mStart(kMJWestern);
    mDealHand(c.fHand);
    EXPECT_EQ(c.fTest(mHand(0)), c.fExpected) << c.fWhat;
    {
      // A pinned hand answers alike, the first time and from what it kept.
      const tHand::tFactsPin pin(mHand(0));
      EXPECT_EQ(c.fTest(mHand(0)), c.fExpected) << c.fWhat << ", pinned";
      EXPECT_EQ(c.fTest(mHand(0)), c.fExpected) << c.fWhat << ", pinned, asked again";
    }
    TearDown();
  }
}

TEST_F(tHandPredicateTest, TheLatestTileAndHowItCame) {
  mStart(kMJChinese);
  mDealHand("1d 1d 1d 2b 2b | 3k 3k 3k | 4k 4k 4k");
  tHand& hand = mHand(0);
  tMJLogicTile* latest = hand.fConcealed.back();
  latest->fDrawnMove = 9;
  EXPECT_TRUE(hand.mIsConcealed());
  EXPECT_TRUE(hand.mIsAllSelfDrawn());
  EXPECT_TRUE(hand.mIsDealerFirstDrawWin());   // drawn from the wall, seat 0, first turn
  EXPECT_FALSE(hand.mIsFourConcealedPungs());  // two pung melds
  // Claimed from the dealer: no longer all self-drawn, still concealed apart from it.
  latest->fOwner = &mPlayer(0);
  latest->fClaimer = &mPlayer(2);
  EXPECT_TRUE(hand.mIsConcealed());
  EXPECT_FALSE(hand.mIsAllSelfDrawn());
  latest->fClaimer = nullptr;
  std::swap(fGame->fSeatOrder[0], fGame->fSeatOrder[1]);  // player 0 is no longer the dealer
  EXPECT_FALSE(hand.mIsDealerFirstDrawWin());
  EXPECT_FALSE(hand.mIsWinOnDealerFirstDiscard());
  latest->fOwner = &mPlayer(1);  // the dealer's discard
  EXPECT_TRUE(hand.mIsWinOnDealerFirstDiscard());
  mPlayer(0).fFirstTurn = 0;
  EXPECT_FALSE(hand.mIsWinOnDealerFirstDiscard());
  latest->fOwner = &mPlayer(0);
  latest->fState = tMJLogicTile::kReplacement;
  EXPECT_FALSE(hand.mIsWinOnFiveDotsReplacement());
  fGame->fKongRobbed = 1;
  EXPECT_TRUE(hand.mIsTwoBamboosRobbedKong());  // the latest tile is a 2b
}

// A pin keeps the latest tile and the tile facts until it ends or is told the hand changed; pins
// nest, and a copy of a pinned hand answers from its own tiles.
TEST_F(tHandPredicateTest, APinKeepsTheFactsUntilTheHandChanges) {
  mStart(kMJChinese);
  mDealHand("1d 1d 1d 2b 2b | 3k 3k 3k | 4k 4k 4k");
  tHand& hand = mHand(0);
  tMJLogicTile* drawn = hand.fConcealed.back();
  tMJLogicTile* first = hand.fConcealed.front();
  drawn->fDrawnMove = 9;
  const tHand::tFactsPin pin(hand);
  EXPECT_EQ(hand.mGetLatestTile(), drawn);
  EXPECT_TRUE(hand.mIsAllSelfDrawn());
  EXPECT_FALSE(hand.mHasHonour(true));
  first->fDrawnMove = 10;
  first->fClaimer = &mPlayer(2);
  EXPECT_EQ(hand.mGetLatestTile(), drawn);  // kept
  EXPECT_TRUE(hand.mIsAllSelfDrawn());
  {
    const tHand copy(hand);
    EXPECT_EQ(copy.mGetLatestTile(), first);
    EXPECT_FALSE(copy.mIsAllSelfDrawn());
    const tHand::tFactsPin inner(hand);
    EXPECT_EQ(hand.mGetLatestTile(), first);
    EXPECT_TRUE(hand.mIsConcealed());  // the one claimed tile is the latest
    EXPECT_FALSE(hand.mIsAllSelfDrawn());
  }
  first->fDrawnMove = 0;
  EXPECT_EQ(hand.mGetLatestTile(), first);  // the outer pin still holds
  pin.mForget();
  drawn->fKind = kMJEast;
  EXPECT_EQ(hand.mGetLatestTile(), drawn);
  EXPECT_TRUE(hand.mHasHonour(true));
  EXPECT_FALSE(hand.mIsAllSelfDrawn());
}

TEST_F(tHandPredicateTest, SpecialWinningTiles) {
  mStart(kMJChinese);
  mDealHand("5d");
  tMJLogicTile* five = mHand(0).fConcealed[0];
  five->fState = tMJLogicTile::kReplacement;
  EXPECT_TRUE(mHand(0).mIsWinOnFiveDotsReplacement());
  mPlayer(0).mResetHand();
  mDealHand("1d");
  EXPECT_FALSE(mHand(0).mIsWinOnLastOneDot());
  while (!mWall().mIsExhausted()) mHand(1).mAddTile(mWall().mDrawFront());
  EXPECT_TRUE(mHand(0).mIsWinOnLastOneDot());
  fGame->fDealerWins = 12;
  EXPECT_TRUE(mHand(0).mIsDealerThirteenthWin());
}

TEST_F(tHandPredicateTest, KongsOfThisMoveAndDiscardedKinds) {
  mStart(kMJChinese);
  mDealHand("| 1k 1k 1k 1k | 2k 2k 2k 2k");
  fGame->fMoveNumber = 4;
  EXPECT_FALSE(mHand(0).mHasTwoKongsThisMove());
  mHand(0).fSets[0].fTiles[3]->fDrawnMove = 4;
  mHand(0).fSets[1].fTiles[0]->fDiscardedMove = 4;
  EXPECT_TRUE(mHand(0).mHasTwoKongsThisMove());
  int32_t count = 0;
  EXPECT_TRUE(mHand(0).mCountKindInSets(1, count));
  EXPECT_EQ(count, 4);
  mDealHand("E E S");
  for (int32_t i = 0; i < 2; ++i) mHand(0).mDiscardTile(mHand(0).fConcealed[0]);
  EXPECT_TRUE(mHand(0).mCountDiscardedKind(kMJEast, count));
  EXPECT_EQ(count, 2);
  mHand(0).mReturnLastDiscard();
  EXPECT_TRUE(mHand(0).mCountDiscardedKind(kMJEast, count));
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(mHand(0).mHasDiscardedKind(kMJEast, true));
  EXPECT_TRUE(mHand(0).mHasTile(kMJSouth, count));
  EXPECT_FALSE(mHand(0).mHasConcealedKind(kMJEast));
}

TEST_F(tHandPredicateTest, NineTerminalsAtTheDeal) {
  const struct {
    const char* fWhat;
    int32_t fSeat;
    const char* fHand;
    bool fNine;
    uint8_t fEightUnique;
  } cases[] = {
      {"dealer, nine different", 0, "1k 9k 1b 9b 1d 9d E S W 2k 3k 4k 5k 6k", true, 0},
      {"dealer, nine with a pair", 0, "1k 9k 1b 9b 1d 9d E S W W 3k 4k 5k 6k", false, 0},
      {"other, eight and a pair", 1, "1k 9k 1b 9b 1d 9d E S S 2k 3k 4k 5k", true, 1},
      {"other, eight different", 1, "1k 9k 1b 9b 1d 9d E S 2k 3k 4k 5k 6k", false, 1},
      {"other, seven", 1, "1k 9k 1b 9b 1d 9d E 2k 3k 4k 5k 6k 7k", false, 0},
      {"other, eight with a triplicate", 1, "1k 9k 1b 9b 1d 9d E S S S 3k 4k 5k", false, 0},
      {"other, eight with two pairs", 1, "1k 1k 9k 1b 9b 1d 9d E S S 3k 4k 5k", false, 0},
  };
  for (const auto& c : cases) {
    mStart(kMJJapanese);
    tPlayer& player = mPlayer(c.fSeat);
    gDeal(*fGame, player, c.fHand);
    EXPECT_EQ(player.fHand->mIsNineTerminalsDeal(), c.fNine) << c.fWhat;
    EXPECT_EQ(player.fEightUnique, c.fEightUnique) << c.fWhat;
    TearDown();
  }
}

TEST_F(tHandPredicateTest, TheDisconnectedHandOfTheDealer) {
  const struct {
    const char* fWhat;
    int32_t fRuleSet;
    const char* fHand;
    bool fDisconnected;
  } cases[] = {
      {"no neighbours", kMJJapanese, "1k 4k 7k 2b 5b 8b 3d 6d 9d E S W N Wh", true},
      {"one pair", kMJJapanese, "1k 1k 4k 7k 2b 5b 8b 3d 6d 9d E S W N", true},
      {"two pairs", kMJJapanese, "1k 1k 4k 4k 7k 2b 5b 8b 3d 6d 9d E S W", false},
      {"a neighbour two ranks away", kMJJapanese, "1k 3k 7k 2b 5b 8b 3d 6d 9d E S W N Wh", false},
      {"neighbours across suits do not count", kMJJapanese, "9k 1b 4b 7b 2d 5d 8d E S W N Wh Gr Rd", true},
      {"never in the American game", kMJAmerican, "1k 4k 7k 2b 5b 8b 3d 6d 9d E S W N Wh", false},
  };
  for (const auto& c : cases) {
    mStart(c.fRuleSet);
    gDeal(*fGame, mPlayer(0), c.fHand);
    EXPECT_EQ(mHand(0).mIsDisconnectedHand(), c.fDisconnected) << c.fWhat;
    EXPECT_EQ(mPlayer(0).fDisconnected, c.fDisconnected ? 1 : 0) << c.fWhat;
    TearDown();
  }
  mStart(kMJJapanese);
  gDeal(*fGame, mPlayer(1), "1k 4k 7k 2b 5b 8b 3d 6d 9d E S W N Wh");
  EXPECT_FALSE(mHand(1).mIsDisconnectedHand());  // only the dealer's hand
}

TEST_F(tHandPredicateTest, TerminalDiscardsAndMarks) {
  mStart(kMJJapanese);
  mDealHand("1k E 9d");
  for (int32_t i = 0; i < 3; ++i) mHand(0).mDiscardTile(mHand(0).fConcealed[0]);
  EXPECT_TRUE(mHand(0).mHasOnlyTerminalDiscards());
  EXPECT_TRUE(mHand(0).mHasTerminalDiscards());
  mHand(0).mReturnLastDiscard();  // claimed by someone
  EXPECT_FALSE(mHand(0).mHasOnlyTerminalDiscards());
  EXPECT_FALSE(mHand(0).mHasTerminalDiscards());
  mDealHand("2k 9b Rd");
  mHand(0).mMarkTerminalsAndHonours();
  for (const tMJLogicTile* tile : mHand(0).fConcealed) EXPECT_EQ(tile->fMarked, tile->fKind == 1 ? 0 : 1);
}

TEST_F(tHandPredicateTest, UnseenTilesAreTheWallsTheClosedHandsAndTheJokersInMelds) {
  mStart(kMJWestern);
  gDeal(*fGame, mPlayer(1), "1k 1k");
  gDeal(*fGame, mPlayer(2), "2k");
  mPlayer(2).fHandOpen = 1;
  mDealHand("3k | 4k 4k J");
  mHand(0).fSets[0].fTiles[2]->fJokerKind = 3;
  const tMJTileCounts& unseen = mHand(0).mCountUnseenTiles();
  EXPECT_EQ(unseen.mGetCount(0), 4);             // 2 in the wall, 2 in a closed hand
  EXPECT_EQ(unseen.mGetCount(1), 3);             // the open hand's 2k is seen
  EXPECT_EQ(unseen.mGetCount(2), 3);             // the own 3k is not unseen
  EXPECT_EQ(unseen.mGetCount(kMJJoker), 7 + 1);  // 7 in the wall, one standing for a kind
}

// Japanese waits: entries as the special-hands matcher leaves them.
TEST_F(tHandPredicateTest, WaitsAfterADiscardAndFuriten) {
  mStart(kMJJapanese);
  tHand& hand = mHand(0);
  hand.fWaitTable = {{1, {5, 6}, {2, 5}, {2, 5}}, {2, {6}, {8}, {8}}, {3, {7}, {9}, {9}}};
  EXPECT_FALSE(hand.mIsFuriten(6));
  EXPECT_TRUE(hand.mCanReachAfterDiscard(6));
  EXPECT_FALSE(hand.mCanReachAfterDiscard(20));
  // An 8 discarded before: furiten for the waits after discarding 6, not after 5.
  hand.fDiscards.push_back(mWall().mGetTile(8 * 4));
  EXPECT_TRUE(hand.mIsFuriten(6));
  EXPECT_FALSE(hand.mIsFuriten(5));
  EXPECT_TRUE(hand.mIsFuriten(kMJNoKind));
  EXPECT_TRUE(hand.mCanReachAfterDiscard(6));  // riichi in furiten is allowed by the option
  static_cast<tJapaneseGame*>(fGame.get())->fRules.MJFuritenReach = 0;
  EXPECT_TRUE(hand.mCanReachAfterDiscard(6));  // the first entry answers before the furiten one
  EXPECT_TRUE(hand.mCanReachAfterDiscard(7));
  hand.fWaitTable.insert({0, {6}, {8}, {8}});
  EXPECT_FALSE(hand.mCanReachAfterDiscard(6));  // the furiten entry comes first now
  mPlayer(0).fPassedWin = 1;
  EXPECT_TRUE(hand.mIsFuriten(7));
  mPlayer(0).fPassedWin = 0;

  hand.mClearWaitDiscards();
  for (const tMJWaitEntry& entry : hand.fWaitTable) EXPECT_TRUE(entry.fDiscardKinds.empty());
  hand.fWaitTable = {{1, {5, 6}, {2, 5}, {2, 5}}, {2, {6}, {8}, {8}}};
  hand.mSetWaitsAfterDiscard(6);
  EXPECT_EQ(hand.fWaitKinds, (std::vector<int32_t>{2, 5, 8}));
  EXPECT_EQ(hand.fWinningKinds, (std::vector<int32_t>{2, 5, 8}));
  EXPECT_TRUE(hand.fWaitTable.empty());
  EXPECT_TRUE(hand.mIsWaitingOn(5));
  EXPECT_TRUE(hand.mIsFuriten(20));  // an 8 among the winning kinds was discarded
  hand.mSetWaitsAfterDiscard(kMJNoKind);
  EXPECT_TRUE(hand.fWaitKinds.empty());
}

TEST_F(tHandPredicateTest, FuritenOnAnArrangementWonWithoutADiscard) {
  mStart(kMJJapanese);
  mDealHand("| 1k 2k 3k | 5b 5b 5b");
  tHand& arrangement = mHand(0);
  tMJLogicTile* one = arrangement.fSets[0].fTiles[0];
  one->fDrawnMove = 7;
  fGame->fState = tGame::kPlayerTurn;
  fGame->fCurrentPlayer = &mPlayer(0);
  arrangement.fDiscards.push_back(mWall().mGetTile(12));  // a 4k discarded before
  arrangement.mCheckFuriten();
  EXPECT_EQ(arrangement.fFuriten, 0);  // a self-drawn tile needs no test
  one->fOwner = &mPlayer(1);           // the tile came from another player
  arrangement.mCheckFuriten();
  EXPECT_EQ(arrangement.fFuriten, 1);  // 1-2-3 completed by the 1 also waited on the 4
  fGame->fCurrentPlayer = &mPlayer(1);
  arrangement.mCheckFuriten();
  EXPECT_EQ(arrangement.fFuriten, 0);  // not this player's turn: nothing to test
  one->fOwner = &mPlayer(0);
}

TEST_F(tHandPredicateTest, TheCardHooksAskTheCardEngine) {
  tFakeCards& cards = fCards;
  mStart(kMJAmerican, &cards);
  mDealHand("1k 1k 2k | 5b 5b J");
  tTileSet& meld = mHand(0).fSets[0];
  tMJLogicTile* joker =
      *std::find_if(meld.fTiles.begin(), meld.fTiles.end(), [](const tMJLogicTile* t) { return t->fKind == kMJJoker; });
  joker->fJokerKind = 13;
  const uint32_t match = mHand(0).mGetBestCardHand();
  ASSERT_EQ(cards.fNarrowed.size(), 1u);  // narrowed by the one meld, quietly
  EXPECT_EQ(cards.fNarrowed[0].mGetCount(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(cards.fNarrowed[0].mGetTile(i), 13);  // the joker by what it stands for
  EXPECT_FALSE(cards.fNarrowedConcealed[0]);
  EXPECT_EQ(fGame->fSeenCounts.mTotal(), 0);
  EXPECT_EQ(mHand(0).mGetBestCardHand(), match);
  EXPECT_EQ(cards.fNarrowed.size(), 1u);

  // Dead hands: a person's jokers stand for nothing and the notice opens; a computer player's
  // match is tried again at its skill first.
  static_cast<tAmericanGame*>(fGame.get())->fRules.MJDeadHand = 1;
  cards.fRemaining = 0;
  mHand(0).mNarrowCardHands(meld, false);
  EXPECT_EQ(fGame->fSeenCounts.mTotal(), 3);
  EXPECT_EQ(joker->fJokerKind, kMJNoKind);
  EXPECT_EQ(fFake.fHints, std::vector<std::string>{"tDeadHandOut"});
  fFake.fLocalPlayer = 1;
  joker->fJokerKind = 13;
  mHand(0).mNarrowCardHands(meld, false);
  EXPECT_EQ(cards.fRematchSkills, std::vector<int32_t>{4});
  EXPECT_EQ(joker->fJokerKind, 13);  // the match again found a hand
  cards.fRemainingAfterRematch = 0;
  mHand(0).mNarrowCardHands(meld, false);
  EXPECT_EQ(joker->fJokerKind, kMJNoKind);

  // Claim evaluation: the depth by skill, the discard among the tiles, the meld size as a mode.
  cards.fClaimMeldSize = 4;
  tMJLogicTile* discard = gTakeTile(mWall(), "2k");
  EXPECT_EQ(mHand(1).mEvaluateCardClaim(discard), tHand::kFindKongs);
  EXPECT_EQ(cards.fClaimDepth, 2);
  EXPECT_EQ(cards.fClaimTiles.mGetCount(1), 1);
  EXPECT_EQ(mHand(1).fCardGroupCount, 1);
  cards.fClaimMeldSize = 0;
  EXPECT_EQ(mHand(0).mEvaluateCardClaim(nullptr), 6);
  EXPECT_EQ(cards.fClaimDepth, 4);

  // The win test keeps the best candidate the engine did not mark.
  tMJHandCandidate low, best, marked;
  low.fHand.fValue = 25;
  best.fHand.fValue = 50;
  marked.fHand.fValue = 99;
  cards.fCandidates = {{low, 0.5f, false}, {marked, 0.9f, true}, {best, 0.7f, false}, {low, 0.7f, false}};
  EXPECT_TRUE(mHand(0).mFindCardWin());
  EXPECT_EQ(mHand(0).mGetCardHand().fValue, 50);
  cards.fCandidates = {{best, 0.0f, false}};
  EXPECT_FALSE(mHand(3).mFindCardWin());
}

}  // namespace
