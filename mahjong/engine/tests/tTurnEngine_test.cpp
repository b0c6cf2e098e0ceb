// The turn engine in scenes set up tile by tile: claims and their resolution per rule set, the
// joker inference, the end-of-hand bookkeeping, the take-back window, the Japanese aborts and the
// double win, and the table of malformed moves that every machine drops unchanged.
#include <gtest/gtest.h>

#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tTurnHelpers.h"
#include "mahjong/engine/tests/tMJTurnDriver.h"

namespace {

// The number is written out here instead of taken from the engine, so a renumbered sound makes the
// pivot test fail.
constexpr int32_t kSoundMJPivotValue = 41;

// Two equal results mean an unchanged game only as far as mWriteState records it. The
// malformed-move tests take one before a move and one after, so a field left out of the record
// would escape them.
std::vector<uint8_t> gState(const tGame& game) {
  std::vector<uint8_t> bytes;
  game.mWriteState(bytes);
  return bytes;
}

// The default tile of -1 names no tile. Moves that need fTarget, fIndex or fSerials get them from
// the caller afterwards.
tMJMove gMove(int32_t kind, int32_t player, int32_t code = 0, int32_t tile = -1) {
  tMJMove move;
  move.fKind = kind;
  move.fPlayer = player;
  move.fCode = code;
  move.fTile = tile;
  return move;
}

// Scenes skip the ordinary course of a hand: tiles are dealt by name, a state is entered directly,
// and one mThink or mApplyMove is run. Results are mostly read from fRequestedState, because a
// transition is first requested and a test that wants to go on performs it with mEnter.
class tTurnEngineTest : public tMJGameTest {
 protected:
  // The game in state 23 after player d's discard of the named tile, the hands dealt as given
  // (the rest of each hand from the wall up to 13 tiles).
  tMJLogicTile* mDiscardScene(int32_t ruleSet, int32_t d, const std::string& discard,
                              const std::array<std::string, 4>& hands) {
    mStart(ruleSet);
    for (int32_t i = 0; i < 4; ++i) gDeal(*fGame, mPlayer(i), hands[static_cast<size_t>(i)]);
    // The named hands are dealt before the discard, so a hand and a discard that share a kind take
    // separate copies. The tile passes through the discarder's hand because mDiscardTile takes it
    // from there.
    tMJLogicTile* tile = gDeal(*fGame, mPlayer(d), discard).front();
    fGame->mSetCurrentPlayer(&mPlayer(d));
    mHand(d).mDiscardTile(tile);
    // This tells the claim check that the hands are judged against another player's discard. The
    // scenes for a self-drawn win and for a kong set kPlayerTurn instead.
    fGame->fStateAfterClaims = tGame::kClaimWindow;
    // The claim window is skipped, so no computer player is asked and the tests supply the
    // answers. Tests about the window itself enter kClaimWindow afterwards.
    mEnter(tGame::kCollectClaims);
    return tile;
  }
  // The request and the entry are made together. A test can then take an fRequestedState that
  // still equals the entered state as proof that mThink asked for no transition.
  void mEnter(int32_t state) {
    fGame->mSetState(state, "test", 0);
    fGame->mEnterState(state);
  }
  // A finished deal in state 4 whose dealer, player 0, holds nine different terminals and honours.
  void mDealNineTerminalsToTheDealer() {
    // Nine different terminals and honours plus 2k to 6k make the dealer's 14 tiles. The other
    // three hands have 13 each and hold no terminal or honour, so only the dealer can qualify for
    // the redeal.
    gDeal(*fGame, mPlayer(0), "1k 9k 1b 9b 1d 9d E S W 2k 3k 4k 5k 6k");
    gDeal(*fGame, mPlayer(1), "2k 3k 4k 5k 6k 7k 2b 3b 4b 5b 6b 7b 2d");
    gDeal(*fGame, mPlayer(2), "4d 5d 6d 7d 8d 4d 5d 6d 7d 8d 3d 3d 3d");
    gDeal(*fGame, mPlayer(3), "4d 5d 6d 7d 8d 2b 3b 4b 5b 6b 7b 8b 8b");
    mEnter(tGame::kDealing);
  }
  // The codes are listed by player. 0 leaves a seat unanswered, as for the discarder, 1 passes, 3
  // is a pung and 6 a win. mSetClaim replaces an earlier answer, whereas a kClaim move is refused
  // once the seat has answered.
  void mClaims(const std::array<int32_t, 4>& codes) {
    for (int32_t i = 0; i < 4; ++i)
      if (codes[static_cast<size_t>(i)] != 0) fGame->mSetClaim(&mPlayer(i), codes[static_cast<size_t>(i)]);
  }
};

// Claims.

TEST_F(tTurnEngineTest, TheHighestClaimWinsAndTiesGoToTheFirstSeatAfterTheDiscarder) {
  // Player 0 discards, so the seats are tried in the order 1, 2, 3. With codes {0, 3, 6, 1} the
  // Chinese game compares values and 6 beats 3, so player 2 takes the tile; the American game
  // stops at the first seat that did not pass, which is player 1.
  struct tCase {
    int32_t fRuleSet;
    std::array<int32_t, 4> fCodes;
    int32_t fTaker;
    const char* fWhat;
  } cases[] = {
      {kMJChinese, {0, 3, 6, 1}, 2, "a win beats a pung of the nearer seat"},
      {kMJWestern, {0, 1, 6, 6}, 2, "of two wins the nearer"},
      {kMJAmerican, {0, 3, 6, 1}, 1, "American: the first claim after the discarder, a pung before a win"},
      {kMJAmerican, {0, 1, 6, 3}, 2, "American: a win by the first claimer"},
  };
  for (const tCase& c : cases) {
    tMJLogicTile* tile = mDiscardScene(c.fRuleSet, 0, "5k", {"", "5k 5k", "", ""});
    // The scene does not run the claim check that would work out fCanWin from the hands, and these
    // hands are filled from the wall, so the right to win is granted by hand.
    mPlayer(2).fCanWin = 1;
    mPlayer(3).fCanWin = 1;
    mClaims(c.fCodes);
    fGame->mThink();
    EXPECT_EQ(tile->fClaimer, &mPlayer(c.fTaker)) << c.fWhat;
    EXPECT_EQ(fGame->fCurrentPlayer, &mPlayer(c.fTaker)) << c.fWhat;
    EXPECT_INVARIANTS(*fGame);
    // Each pass starts a new game, so the cleanup is run by hand. The test framework runs TearDown
    // again after the body, so it has to bear being called twice.
    TearDown();
  }
}

TEST_F(tTurnEngineTest, NobodyClaimingPassesTheTurnAndAnExhaustedWallCountsOnlyWins) {
  mDiscardScene(kMJChinese, 1, "Rd", {"", "", "", ""});
  // Everybody but the discarder has to answer, here with a pass, before the turn moves on. The
  // discarder's own slot stays 0 and does not hold up the result.
  mClaims({1, 0, 1, 1});
  fGame->mThink();
  EXPECT_EQ(fGame->fCurrentPlayer, &mPlayer(2));
  EXPECT_EQ(fGame->fRequestedState, tGame::kNextDraw);
  // An unclaimed tile stays in the discarder's pile; a claimed one leaves it, as the chow decision
  // test checks.
  EXPECT_EQ(mHand(1).mGetDiscardCount(), 1);
  EXPECT_INVARIANTS(*fGame);
  // Once the wall is down to its last tiles only a win still counts.
  while (!mWall().mIsExhausted()) mWall().mDrawFront();
  fGame->mSetClaim(&mPlayer(3), tGame::kPung);
  EXPECT_EQ(fGame->fClaims[3], tGame::kPass);
  // The second call on the same seat replaces the pass that the pung was turned into, which shows
  // that the limit depends on the code and not on the seat.
  fGame->mSetClaim(&mPlayer(3), tGame::kWinClaim);
  EXPECT_EQ(fGame->fClaims[3], tGame::kWinClaim);
}

TEST_F(tTurnEngineTest, AChowClaimedAtItsEdgeForbidsTheOtherEnd) {
  mStart(kMJChinese);
  // Kinds count from 0, so 1k is 0 and 7k is 6. A 4k taken with 5k 6k could be swapped for the 7k
  // at the far end, hence 6. A 7k taken with 8k 9k has no tile beyond the 9, hence no kind. A 6k
  // taken with 4k 5k bars the 3k, hence 2.
  struct tCase {
    const char* fHand;
    const char* fDiscard;
    int32_t fForbidden;
  } cases[] = {{"5k 6k", "4k", 6}, {"8k 9k", "7k", kMJNoKind}, {"4k 5k", "6k", 2}};
  for (const tCase& c : cases) {
    mDiscardScene(kMJChinese, 0, c.fDiscard, {"", c.fHand, "", ""});
    mClaims({0, tGame::kChow, 1, 1});
    fGame->mThink();
    ASSERT_EQ(mHand(1).mGetSetCount(), 1) << c.fHand;
    // The barred kind is recorded under Chinese rules too. Whether a discard of it is refused is a
    // separate matter, tested under the Japanese option.
    EXPECT_EQ(mHand(1).fKuikaeKind, c.fForbidden) << c.fHand;
    // A claimed set goes through the joker state even when it holds no joker.
    EXPECT_EQ(fGame->fRequestedState, tGame::kResolveJokers);
    EXPECT_INVARIANTS(*fGame);
    TearDown();
  }
}

TEST_F(tTurnEngineTest, TwoPossibleChowsAreChosenInTheSetDecision) {
  // The four named tiles allow three chows with the 4k: 2-3-4, 3-4-5 and 4-5-6. With more than one
  // to choose from, mThink exposes nothing and asks for a set decision.
  tMJLogicTile* tile = mDiscardScene(kMJWestern, 0, "4k", {"", "2k 3k 5k 6k", "", ""});
  mClaims({0, tGame::kChow, 1, 1});
  fGame->mThink();
  ASSERT_EQ(fGame->fRequestedState, tGame::kSetDecision);
  // The list must have at least two entries because the test picks index 1, so that a default to
  // the first set would not pass unnoticed.
  ASSERT_GE(fGame->fSetList.size(), 2u);
  mEnter(tGame::kSetDecision);
  // The choice travels as the serials of the set's tiles, not as an index into fSetList, so the
  // move does not depend on the order of that list.
  tMJMove choice = gMove(tMJMove::kSetDecision, 1);
  for (const tMJLogicTile* t : fGame->fSetList[1].fTiles) choice.fSerials.push_back(static_cast<int32_t>(t->fSerial));
  ASSERT_TRUE(fGame->mApplyMove(choice));
  fGame->mThink();
  EXPECT_EQ(fGame->fRequestedState, tGame::kResolveJokers);
  EXPECT_EQ(tile->fClaimer, &mPlayer(1));
  // The discard leaves the thrower's pile only once the claimed set is settled.
  EXPECT_EQ(mHand(0).mGetDiscardCount(), 0);
  EXPECT_INVARIANTS(*fGame);
}

TEST_F(tTurnEngineTest, AHotWallWithThePenaltyAllowsNoClaim) {
  mStart(kMJAmerican);
  // The rule fields belong to the subclass. The cast holds because mStart was given the American
  // rule set.
  auto& american = static_cast<tAmericanGame&>(*fGame);
  american.fRules.MJHotWall = 1;
  american.fRules.MJDealerWall = 1;
  while (mWall().mGetTilesLeft() > 16) mWall().mDrawFront();
  // With 16 tiles left the wall is hot. A penalty of 1 forbids the claim outright; 2 allows it but
  // makes the thrower pay. The two queries therefore give the same answer for each value.
  for (const uint32_t penalty : {1u, 2u}) {
    american.fRules.MJThrowPenalty = penalty;
    EXPECT_EQ(american.mHotWallAllowsClaim(), penalty == 2);
    EXPECT_EQ(american.mHotWallThrowerPays(), penalty == 2);
  }
  // The tile is put back only to raise the count from 16 to 17 and is popped again below, because
  // it may already lie elsewhere and must not stay in the live wall as well.
  mWall().fLive.push_back(mWall().fAllTiles.front());  // 17 left: not hot
  american.fRules.MJThrowPenalty = 1;
  EXPECT_TRUE(american.mHotWallAllowsClaim());
  mWall().fLive.pop_back();
}

// Jokers.

TEST_F(tTurnEngineTest, AChowsJokerTakesTheOnlyKindLeftElseThePlayerIsAsked) {
  // With 3k 5k only the 4k fits, kind 3. At the edges one side falls away: 1k 2k leaves the 3k,
  // kind 2, and 8k 9k leaves the 7k, kind 6. With 4k 5k both the 3k and the 6k fit, so the kind
  // stays open until the player names it.
  struct tCase {
    const char* fTiles;
    int32_t fKind;  // 45: asked
  } cases[] = {{"3k 5k J", 3}, {"1k 2k J", 2}, {"8k 9k J", 6}, {"4k 5k J", kMJNoKind}};
  for (const tCase& c : cases) {
    mStart(kMJWestern);
    std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(1), c.fTiles);
    gDeal(*fGame, mPlayer(1), "1d 2d");
    tTileSet chow(tTileSet::kChow, 1);
    for (tMJLogicTile* t : tiles) chow.mAddTile(t);
    mHand(1).mExposeSet(chow);
    fGame->mSetCurrentPlayer(&mPlayer(1));
    mEnter(tGame::kResolveJokers);
    // When the joker has two possible kinds, mThink must leave the request as it was: the state
    // waits for a kJokerResolve move.
    const int32_t before = fGame->fRequestedState;
    fGame->mThink();
    EXPECT_EQ(tiles[2]->fJokerKind, c.fKind) << c.fTiles;
    EXPECT_EQ(fGame->fRequestedState, c.fKind == kMJNoKind ? before : tGame::kWaitWinCheck) << c.fTiles;
    TearDown();
  }
}

TEST_F(tTurnEngineTest, AJokersKindAndItsRedemptionAreCheckedAgainstTheSet) {
  mStart(kMJWestern);
  std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(1), "4k 5k J");
  tTileSet chow(tTileSet::kChow, 1);
  for (tMJLogicTile* t : tiles) chow.mAddTile(t);
  mHand(1).mExposeSet(chow);
  fGame->mSetCurrentPlayer(&mPlayer(1));
  mEnter(tGame::kResolveJokers);
  const auto joker = static_cast<int32_t>(tiles[2]->fSerial);
  // Only 2, the 3k, and 5, the 6k, complete 4k 5k. Kind 0 is the 1k, too far away, and 4 is the 5k
  // already in the chow. A refused kind must leave the joker unresolved, so the valid answer below
  // still works.
  for (const int32_t kind : {0, 4, 43}) {
    const std::vector<uint8_t> before = gState(*fGame);
    EXPECT_FALSE(fGame->mApplyMove(gMove(tMJMove::kJokerResolve, 1, kind, joker))) << "kind " << kind;
    EXPECT_EQ(gState(*fGame), before);
  }
  // Kind 5 would be accepted from player 1, so it is the sender alone that makes this move fail.
  EXPECT_FALSE(fGame->mApplyMove(gMove(tMJMove::kJokerResolve, 2, 5, joker))) << "another player";
  ASSERT_TRUE(fGame->mApplyMove(gMove(tMJMove::kJokerResolve, 1, 5, joker)));
  EXPECT_EQ(tiles[2]->fJokerKind, 5);
  // Kind 2 also fitted before the joker was resolved. It is refused now because a joker's kind is
  // fixed by the first accepted answer.
  EXPECT_FALSE(fGame->mApplyMove(gMove(tMJMove::kJokerResolve, 1, 2, joker))) << "resolved already";
  // Player 2 redeems the joker with the six it stands for, on its own turn.
  tMJLogicTile* six = gDeal(*fGame, mPlayer(2), "6k 1d").front();
  // The 7k gives the redeeming player a tile it really holds but that does not match the joker's
  // kind, so the refusal cannot come from ownership.
  tMJLogicTile* seven = gDeal(*fGame, mPlayer(2), "7k").front();
  fGame->mSetCurrentPlayer(&mPlayer(2));
  mEnter(tGame::kPlayerTurn);
  // The move names the player's own tile in fTile, the owner of the exposed set in fTarget, the
  // set in fIndex and the joker in fSerials.
  const auto redeem = [&](const tMJLogicTile* tile, int32_t index) {
    tMJMove move = gMove(tMJMove::kJokerRedeem, 2, 0, static_cast<int32_t>(tile->fSerial));
    move.fTarget = 1;
    move.fIndex = index;
    move.fSerials = {joker};
    return move;
  };
  EXPECT_FALSE(fGame->mApplyMove(redeem(seven, 0))) << "a tile of another kind";
  EXPECT_FALSE(fGame->mApplyMove(redeem(six, 1))) << "no such set";
  ASSERT_TRUE(fGame->mApplyMove(redeem(six, 0)));
  // The redemption is an exchange: the joker enters the redeemer's concealed hand and the real 6k
  // takes its place in the other player's set, so both tile counts stay the same.
  EXPECT_TRUE(mHand(2).mContainsConcealed(tiles[2]));
  EXPECT_TRUE(mHand(1).fSets.front().mContains(six));
  EXPECT_INVARIANTS(*fGame);
}

TEST_F(tTurnEngineTest, AKongWithAJokerDrawsAReplacementExceptUnderAmericanRules) {
  for (const int32_t ruleSet : {kMJWestern, kMJAmerican}) {
    mStart(ruleSet);
    // The joker stands third, so tiles[2] is the joker, and the first four tiles form the kong.
    // The 1d stays concealed.
    std::vector<tMJLogicTile*> tiles = gDeal(*fGame, mPlayer(1), "Gr Gr J Gr 1d");
    tTileSet kong(tTileSet::kKong, 1);
    for (size_t i = 0; i < 4; ++i) kong.mAddTile(tiles[i]);
    mHand(1).mExposeSet(kong);
    fGame->mSetCurrentPlayer(&mPlayer(1));
    mEnter(tGame::kResolveJokers);
    fGame->mThink();
    // A kong has tiles of one kind only, so its other tiles settle the joker and nobody is asked.
    EXPECT_EQ(tiles[2]->fJokerKind, kMJGreen);
    // Under Western rules the fourth tile of the kong leaves the hand a tile short, which the
    // replacement draw makes up. The American game goes straight to the win check.
    EXPECT_EQ(fGame->fRequestedState, ruleSet == kMJWestern ? tGame::kReplacementDraw : tGame::kWaitWinCheck);
    TearDown();
  }
}

// End of hand.

TEST_F(tTurnEngineTest, TheEndOfHandRotatesTheDealerAndTakesTheKittyByRuleSet) {
  // A result from 0 to 3 is the winner's seat, with the dealer on seat 0; 4 is a wall game and 7
  // an abortive draw. fDealerWins is the count before this hand is added.
  struct tCase {
    int32_t fRuleSet;
    int32_t fResult;
    int32_t fDealerWins;
    bool fRotates;
    // In the Western wall game each player pays 100 for the kitty and 100 for the ante, so the
    // kitty holds 4 * 200 = 800. After another player's win only the ante is due and it holds 4 *
    // 100 = 400.
    int32_t fKittyPaid;  // by each player
    const char* fWhat;
  } cases[] = {
      {kMJWestern, 4, 0, false, 200, "Western wall game: kitty and ante"},
      {kMJWestern, 2, 0, true, 100, "Western, another player won: ante only"},
      {kMJChinese, 0, 12, true, 0, "Chinese: the thirteenth dealer win passes the deal"},
      {kMJChinese, 0, 3, false, 0, "Chinese: a dealer win keeps it"},
      {kMJAmerican, 0, 0, true, 0, "American: the deal passes after a dealer win"},
      {kMJAmerican, 4, 0, true, 0, "American: and after a wall game"},
      {kMJJapanese, 7, 0, false, 0, "Japanese abortive draw: the dealer stays"},
  };
  for (const tCase& c : cases) {
    mStart(c.fRuleSet);
    if (c.fRuleSet == kMJWestern) static_cast<tWesternGame&>(*fGame).fRules.MJKittyOn = 1;
    // The stakes must be set before the score is read, so that the difference afterwards is just
    // what mEndHand took.
    fGame->mSetOpeningStakes();
    const int32_t stake = mPlayer(0).fScore;
    fGame->fHandResult = c.fResult;
    fGame->fDealerWins = c.fDealerWins;
    tPlayer* dealer = fGame->fSeatOrder[0];
    fGame->mEndHand();
    // A rotation moves the players within fSeatOrder while their own numbers stay the same, so
    // comparing the first entry shows whether the deal passed.
    EXPECT_EQ(fGame->fSeatOrder[0] != dealer, c.fRotates) << c.fWhat;
    EXPECT_EQ(stake - mPlayer(0).fScore, c.fKittyPaid) << c.fWhat;
    EXPECT_EQ(fGame->fKitty, 4 * c.fKittyPaid) << c.fWhat;
    TearDown();
  }
}

TEST_F(tTurnEngineTest, TheGameEndsAfterTheLastRoundWithoutAnAnte) {
  mStart(kMJWestern);
  static_cast<tWesternGame&>(*fGame).fRules.MJKittyOn = 1;
  fGame->fRoundWind = 3;
  // Turning the order by three makes it 3, 0, 1, 2, so player 3, the last dealer of the round, has
  // the deal. With fRoundWind at 3 and a win by seat 1, the passing deal finishes the last round
  // and the wind wraps to 0.
  std::rotate(fGame->fSeatOrder.begin(), fGame->fSeatOrder.begin() + 3, fGame->fSeatOrder.end());
  fGame->fHandResult = 1;
  fGame->mEndHand();
  EXPECT_EQ(fGame->fRequestedState, tGame::kGameOver);
  EXPECT_EQ(fGame->fRoundWind, 0);
  EXPECT_EQ(fGame->fKitty, 0) << "no ante for a hand that is never played";
}

TEST_F(tTurnEngineTest, AJapaneseWallGameKeepsAReadyDealer) {
  mStart(kMJJapanese);
  fGame->fHandResult = 4;
  // A ready hand on seat 0 is what keeps the deal after a wall game. The result stays 4 for both
  // calls of mEndHand, so clearing the flag below is the only thing that sends the deal on.
  fGame->fSeatOrder[0]->fHand->fTenpai = 1;
  tPlayer* dealer = fGame->fSeatOrder[0];
  EXPECT_TRUE(static_cast<tJapaneseGame&>(*fGame).mDealerKeepsDealAfterWallGame());
  fGame->mEndHand();
  EXPECT_EQ(fGame->fSeatOrder[0], dealer);
  // A deal that is kept adds a chip for the dealer.
  EXPECT_EQ(fGame->fDealerChips, 1);
  fGame->fSeatOrder[0]->fHand->fTenpai = 0;
  fGame->mEndHand();
  EXPECT_NE(fGame->fSeatOrder[0], dealer);
}

TEST_F(tTurnEngineTest, TheDealerOpensTheNextHandAlsoWhenTheDealStays) {
  mStart(kMJChinese);
  // Without a rotation nothing else would bring the turn back to seat 0, and the next hand would
  // open with the player who drew last.
  fGame->mSetCurrentPlayer(&mPlayer(2));  // the last to draw in a wall game
  fGame->fHandResult = tGame::kWallExhausted;
  fGame->mEndHand();
  EXPECT_EQ(fGame->fSeatOrder[0], &mPlayer(0));
  EXPECT_EQ(fGame->fCurrentPlayer, &mPlayer(0));
}

TEST_F(tTurnEngineTest, TheEndOfHandRunsOncePerHandWhenTheWallBuildIsRetried) {
  mStart(kMJChinese);
  fGame->mSetOpeningStakes();
  fGame->fHandResult = 2;
  mEnter(tGame::kStartHand);
  tPlayer* dealer = fGame->fSeatOrder[0];
  // The first run in this state does the bookkeeping for the finished hand. Its result of 2 is a
  // win by a player other than the dealer, so the deal passes once; doing the same work on a retry
  // would pass it twice.
  fGame->mThink();
  EXPECT_NE(fGame->fSeatOrder[0], dealer);
  dealer = fGame->fSeatOrder[0];
  fGame->mThink();  // state 1 again in the same hand: the bookkeeping does not repeat
  EXPECT_EQ(fGame->fSeatOrder[0], dealer);
}

// The take-back window.

TEST_F(tTurnEngineTest, TheUserMayTakeBackItsLastDiscardWhileTheWindowIsOpen) {
  tMJLogicTile* tile = mDiscardScene(kMJChinese, 0, "Wh", {"1k 2k", "", "", ""});
  fFake.fPrefs["TakeBackPref"] = 1;
  // The scene left the game in kCollectClaims, where a take-back has no effect, so the window is
  // entered again, now with the preference on.
  mEnter(tGame::kClaimWindow);
  // The frame time counts microseconds, so this is 2.9 seconds after the entry, still within the
  // window.
  fFake.fFrameTime += 2'900'000;
  fGame->mThink();
  EXPECT_EQ(fGame->fRequestedState, tGame::kClaimWindow) << "the window holds the claims back";
  // Taking the tile back undoes the whole discard: the tile returns to the hand, the pile loses it
  // and the current discard is cleared. The turn then restarts from kPlayerJustDrew, so the checks
  // after a draw come again.
  fGame->mTakeBackDiscard();
  EXPECT_TRUE(mHand(0).mContainsConcealed(tile));
  EXPECT_EQ(mHand(0).mGetDiscardCount(), 0);
  EXPECT_EQ(fGame->fCurrentDiscard, nullptr);
  EXPECT_EQ(fGame->fRequestedState, tGame::kPlayerJustDrew);
  EXPECT_INVARIANTS(*fGame);
  // After the window, and for another player's discard, the claims are asked at once.
  mDiscardScene(kMJChinese, 1, "Wh", {"", "", "", ""});
  fFake.fPrefs["TakeBackPref"] = 1;
  // The preference is on here as well, so it is the discarder, player 1 instead of the user, that
  // lets the window pass on the first thought.
  mEnter(tGame::kClaimWindow);
  fGame->mThink();
  EXPECT_EQ(fGame->fRequestedState, tGame::kCollectClaims);
  mEnter(tGame::kCollectClaims);
  fGame->mTakeBackDiscard();  // outside its state: nothing
  EXPECT_EQ(mHand(1).mGetDiscardCount(), 1);
}

// Japanese aborts and the double win.

TEST_F(tTurnEngineTest, JapaneseAbortsEndTheHandAsAnAbortiveDraw) {
  // Four riichi.
  mStart(kMJJapanese);
  mEnter(tGame::kPlayerTurn);
  fGame->mSetCurrentPlayer(&mPlayer(0));
  // Putting every player one discard past the riichi mark makes all four count as having declared,
  // without playing the turns that lead there.
  for (tPlayer* p : fGame->fPlayers) p->fJapaneseDiscards = p->fRiichiMark + 1;
  fGame->mThink();
  EXPECT_EQ(fGame->fHandResult, tGame::kAbortiveDraw);
  EXPECT_EQ(fGame->fRequestedState, tGame::kHandOver);
  TearDown();
  // Four winds: the fourth East in a row.
  mStart(kMJJapanese);
  // Players 1, 2 and 3 have each thrown an East as their first discard, so player 0's discard is
  // the fourth.
  for (int32_t i = 1; i < 4; ++i) mHand(i).mDiscardTile(gDeal(*fGame, mPlayer(i), "E").front());
  tMJLogicTile* east = gDeal(*fGame, mPlayer(0), "E 1k").front();
  fGame->mSetDiscard(nullptr);  // the draw that follows a discard clears it
  fGame->mSetCurrentPlayer(&mPlayer(0));
  mEnter(tGame::kPlayerTurn);
  ASSERT_TRUE(fGame->mApplyMove(gMove(tMJMove::kDiscard, 0, 0, static_cast<int32_t>(east->fSerial))));
  // The discard itself is accepted as an ordinary move; the abort is found by the thought that
  // follows.
  fGame->mThink();
  EXPECT_EQ(fGame->fHandResult, tGame::kAbortiveDraw);
  EXPECT_EQ(fGame->fRequestedState, tGame::kHandOver);
  EXPECT_INVARIANTS(*fGame);
  TearDown();
  // Three ron.
  mDiscardScene(kMJJapanese, 0, "5d", {"", "", "", ""});
  for (int32_t i = 1; i < 4; ++i) mPlayer(i).fCanWin = 1;
  // Two winning claims share the win, as a later test shows, but three end the hand without a
  // winner. The hint is checked because several aborts share one result code.
  mClaims({0, 6, 6, 6});
  fGame->mThink();
  EXPECT_EQ(fGame->fHandResult, tGame::kAbortiveDraw);
  EXPECT_EQ(fFake.fHints.back(), "tMJHelpClaimRedeal");
  TearDown();
  // Four kongs between two players.
  mDiscardScene(kMJJapanese, 0, "5d", {"", "1k 1k 1k 1k 2k 2k 2k 2k", "3k 3k 3k 3k 4k 4k 4k 4k", ""});
  for (int32_t i = 1; i <= 2; ++i)
    for (int32_t k = 0; k < 2; ++k) {
      tTileSet kong(tTileSet::kKong, 1);
      // The index starts at 0 for both kongs: exposing the first takes its four tiles out of the
      // concealed hand, which brings the next four to the front.
      for (size_t t = 0; t < 4; ++t) kong.mAddTile(mHand(i).fConcealed[t]);
      mHand(i).mExposeSet(kong);
    }
  // Everybody passes, so the abort can only come from the kongs on the table, two each for players
  // 1 and 2.
  mClaims({0, 1, 1, 1});
  fGame->mThink();
  EXPECT_EQ(fGame->fHandResult, tGame::kAbortiveDraw);
  EXPECT_EQ(fFake.fHints.back(), "tMJHelp4KongRedeal");
  EXPECT_INVARIANTS(*fGame);
}

TEST_F(tTurnEngineTest, AWallGameWonOnTerminalDiscardsNamesTheWinnersSeat) {
  mStart(kMJJapanese);
  fGame->mRotateDealer();  // player 1 deals: seats and turn order differ
  // Only player 3 has nothing but terminals and honours in its pile; a single 5k rules out each of
  // the others.
  for (int32_t i = 0; i < 4; ++i) mHand(i).mDiscardTile(gDeal(*fGame, mPlayer(i), i == 3 ? "9b" : "5k").front());
  fGame->fHandResult = tGame::kWallExhausted;
  // The request for kHandOver alone replaces the wall game by the win, so neither mEnter nor
  // mThink is needed.
  fGame->mSetState(tGame::kHandOver, "test", 0);
  EXPECT_EQ(fGame->fHandResult, fGame->mSeatOf(&mPlayer(3)));
  // After the rotation the seats hold players 1, 2, 3 and 0, so player 3 sits on seat 2. A result
  // that named the player instead would read 3.
  EXPECT_EQ(fGame->fHandResult, 2);
}

TEST_F(tTurnEngineTest, AComputerPlayersNineTerminalsAbortTheDeal) {
  mStart(kMJJapanese);
  mPlayer(0).fKind = 2;  // the dealer is a computer player
  fGame->mSetCurrentPlayer(&mPlayer(0));
  mDealNineTerminalsToTheDealer();
  fFake.fFrameTime += 3'100'000;
  // A computer player gets no question: the same thought that finds the nine tiles ends the hand.
  fGame->mThink();
  EXPECT_EQ(fGame->fHandResult, tGame::kAbortiveDraw);
  EXPECT_EQ(fGame->fRequestedState, tGame::kHandOver);
  EXPECT_EQ(fFake.fHints.back(), "tMJHelp9_9Redeal");
}

// The person's answer to the nine-terminals offer, as the table's question gives it.
class tRedealTable : public tFakeMJServices {
 public:
  // The tag is only recorded; the answer is fetched separately through mGetRedealAnswer, so the
  // engine can go on thinking while the question is open.
  void mAskRedeal(const char* tag) override { fAsked.push_back(tag); }
  int32_t mGetRedealAnswer() override { return fAnswer; }
  // The choice is recorded but not passed back to the game, so the test has to apply the move
  // itself, as a machine receiving it would.
  void mSendNagareChoice(int32_t player, int32_t choice) override { fSent.push_back({player, choice}); }
  std::vector<std::string> fAsked;
  // A value of 2 leaves the question open: the test thinks with it and the deal keeps waiting. 0
  // is a yes.
  int32_t fAnswer = 2;
  std::vector<std::array<int32_t, 2>> fSent;
};

TEST_F(tTurnEngineTest, APersonIsAskedAboutTheNineTerminalsRedealAndItsAnswerTravelsAsAMove) {
  mStart(kMJJapanese);
  tRedealTable table;
  // The new table starts without the texts of the fixture's fake, so they are copied before it
  // takes over.
  table.fTexts = fFake.fTexts;
  gInstallFakes(*fGame, table);
  fGame->mSetCurrentPlayer(&mPlayer(0));
  mDealNineTerminalsToTheDealer();
  // The clock of the new table is moved, because that is the one the game reads from now on.
  table.fFrameTime += 3'100'000;
  fGame->mThink();
  ASSERT_EQ(table.fAsked, std::vector<std::string>{"tMJHelpRedealNineUnique"});
  EXPECT_EQ(fGame->fRequestedState, tGame::kDealing) << "the deal waits for the answer";
  fGame->mThink();
  EXPECT_EQ(table.fAsked.size(), 1u) << "asked once";
  table.fAnswer = 0;  // yes
  fGame->mThink();
  ASSERT_EQ(table.fSent.size(), 1u);
  // The answer codes and the move codes differ: the yes, 0 at the table, travels as choice 2 of
  // player 0.
  EXPECT_EQ(table.fSent[0], (std::array<int32_t, 2>{0, 2}));
  ASSERT_TRUE(fGame->mApplyMove(gMove(tMJMove::kNagareChoice, 0, 2)));
  fGame->mThink();
  EXPECT_EQ(fGame->fHandResult, tGame::kAbortiveDraw);
  EXPECT_EQ(fGame->fRequestedState, tGame::kHandOver);
  // The table is a local variable and ends with this body, while the game lives until the
  // fixture's cleanup, so the pointer is cleared first.
  fGame->fTable = nullptr;
}

TEST_F(tTurnEngineTest, TheCourtesyPassExchangesOnlyAsManyTilesAsTheSmallerOffer) {
  mStart(kMJAmerican);
  // Player 0 holds 14 tiles and player 2 holds 13. Both counts must come out the same, since each
  // side gives as many tiles as it receives.
  std::vector<tMJLogicTile*> mine = gDeal(*fGame, mPlayer(0), "1k 2k 3k 4k 5k 6k 7k 8k 9k 1b 2b 3b 4b 5b");
  std::vector<tMJLogicTile*> theirs = gDeal(*fGame, mPlayer(2), "1d 2d 3d 4d 5d 6d 7d 8d 9d 1b 2b 3b 4b");
  mEnter(tGame::kOptionalCharleston);
  tMJMove offer = gMove(tMJMove::kPass, 0);
  // The three tiles are named out of order, with mine[2] in the middle, so that its exchange shows
  // a choice by serial and not by place in the list. With offers of three and one, just one tile
  // goes each way.
  offer.fSerials = {static_cast<int32_t>(mine[4]->fSerial), static_cast<int32_t>(mine[2]->fSerial),
                    static_cast<int32_t>(mine[3]->fSerial)};
  tMJMove one = gMove(tMJMove::kPass, 2);
  one.fSerials = {static_cast<int32_t>(theirs[0]->fSerial)};
  ASSERT_TRUE(fGame->mApplyMove(offer));
  // The second offer completes the exchange inside mApplyMove; no thought is needed for the tiles
  // to change hands.
  ASSERT_TRUE(fGame->mApplyMove(one));
  EXPECT_TRUE(mHand(0).mContainsConcealed(theirs[0]));
  EXPECT_TRUE(mHand(0).mContainsConcealed(mine[3]));
  EXPECT_TRUE(mHand(0).mContainsConcealed(mine[4]));
  EXPECT_TRUE(mHand(2).mContainsConcealed(mine[2])) << "the lowest serial of the larger offer";
  EXPECT_EQ(mHand(0).mGetConcealedCount(), 14);
  EXPECT_EQ(mHand(2).mGetConcealedCount(), 13);
  EXPECT_INVARIANTS(*fGame);
}

TEST_F(tTurnEngineTest, ANinthTerminalDrawnOnTheFirstTurnEndsTheHandForAComputerPlayer) {
  // Player 1, a computer player, holds eight different terminals and honours and draws the tile.
  const auto drawing = [&](const char* drawn) {
    mStart(kMJJapanese);
    gDeal(*fGame, mPlayer(1), "1k 9k 1b 9b 1d 9d E S 2k 3k 4k 5k 6k");
    // The scene skips the deal, so the marks for eight different terminals and honours and for the
    // first turn are set by hand, and fLastDrawn is pointed at the tile that decides. W makes nine
    // different ones; 7k leaves eight.
    mPlayer(1).fEightUnique = 1;
    mPlayer(1).fFirstTurn = 1;
    mHand(1).fLastDrawn = gDeal(*fGame, mPlayer(1), drawn).front();
    fGame->mSetCurrentPlayer(&mPlayer(1));
    mEnter(tGame::kPlayerJustDrew);
    fGame->mThink();
  };
  drawing("W");
  EXPECT_EQ(fGame->fHandResult, tGame::kAbortiveDraw);
  EXPECT_EQ(fGame->fRequestedState, tGame::kHandOver);
  EXPECT_EQ(fFake.fHints.back(), "tMJHelp9_9Redeal");
  TearDown();
  drawing("7k");  // a simple tile: the turn goes on
  EXPECT_EQ(fGame->fRequestedState, tGame::kWaitWinCheck);
}

TEST_F(tTurnEngineTest, AJapaneseDoubleWinGivesTheFirstWinnerATileOfItsOwn) {
  // Each winner has three chows in one suit, a fourth in another and a single 5d, 13 tiles in all,
  // so the discarded 5d makes the pair for both.
  tMJLogicTile* tile =
      mDiscardScene(kMJJapanese, 0, "5d",
                    {"", "1k 2k 3k 4k 5k 6k 7k 8k 9k 2b 3b 4b 5d", "1b 2b 3b 4b 5b 6b 7b 8b 9b 2d 3d 4d 5d", ""});
  // The check does part of its work in each call and reports true when it is finished. It starts
  // from index 0 and sets fCanWin from the real hands, so this test does not grant the wins by
  // hand.
  fGame->fCheckIndex = 0;
  while (!fGame->mStepClaimCheck()) {}
  ASSERT_TRUE(mPlayer(1).fCanWin);
  ASSERT_TRUE(mPlayer(2).fCanWin);
  mClaims({0, 6, 6, 1});
  fGame->mThink();
  auto& japanese = static_cast<tJapaneseGame&>(*fGame);
  EXPECT_TRUE(japanese.mIsWinKind2());
  // The result names the second winner, player 2, who also gets the real discard. Player 1, nearer
  // to the discarder, is kept as the other winner.
  EXPECT_EQ(fGame->fHandResult, 2);
  EXPECT_EQ(japanese.mGetOtherWinner(), 1);
  EXPECT_EQ(tile->fClaimer, &mPlayer(2));
  // The Japanese set has 136 tiles; the copy of the 5d is added to the wall's list, which makes
  // 137.
  EXPECT_EQ(mWall().mGetTileCount(), 137);
  EXPECT_INVARIANTS(*fGame);
  // The table shows the first winner's copy as its extra winning tile.
  ASSERT_EQ(fFake.fExtraWinningTiles.size(), 1u);
  EXPECT_NE(fFake.fExtraWinningTiles[0], tile);
  EXPECT_EQ(fFake.fExtraWinningTiles[0]->fKind, tile->fKind);
  // A winner's hand may be laid out in sets, so the copy is looked for both among the concealed
  // tiles and in the sets.
  const auto holds = [&](int32_t p) {
    const tMJLogicTile* copy = fFake.fExtraWinningTiles[0];
    const std::vector<tTileSet>& sets = mHand(p).fSets;
    return mHand(p).mContainsConcealed(copy) ||
           std::any_of(sets.begin(), sets.end(), [copy](const tTileSet& set) { return set.mContains(copy); });
  };
  // Comparing two booleans with != means exactly one of them. A copy in both hands fails as much
  // as a copy in neither.
  EXPECT_TRUE(holds(1) != holds(2)) << "one winner holds the copy";
  // The extra tile belongs to the wall, so the record reads back whole.
  const std::vector<uint8_t> bytes = gState(*fGame);
  std::unique_ptr<tGame> fresh = gMJNewGame(kMJJapanese);
  // The fakes go in before the read, because restoring a game can call the table's services, for
  // instance to restart the planners.
  gInstallFakes(*fresh, fFake);
  size_t pos = 0;
  fresh->mReadState(bytes.data(), bytes.size(), pos);
  EXPECT_EQ(gState(*fresh), bytes);
  EXPECT_EQ(gCheckInvariants(*fresh), "");
  // The next hand's wall is the tile set again.
  fresh.reset();
  // The reset drops the extra tile, so a copy made for one hand does not stay in the wall of the
  // next.
  mWall().mReset();
  EXPECT_EQ(mWall().mGetTileCount(), 136);
}

// Wins.

TEST_F(tTurnEngineTest, ASelfDrawnWinTakesTheBestArrangementAndLeavesTheKittyToTheScore) {
  mStart(kMJWestern);
  static_cast<tWesternGame&>(*fGame).fRules.MJKittyOn = 1;
  fGame->fKitty = 400;
  gDeal(*fGame, mPlayer(0), "1k 2k 3k 4k 5k 6k 7k 8k 9k 2b 3b 4b 5d 5d");
  fGame->mSetCurrentPlayer(&mPlayer(0));
  // This makes the check rate the player's own 14 tiles instead of 13 and a discard.
  fGame->fStateAfterClaims = tGame::kPlayerTurn;
  while (!fGame->mStepClaimCheck()) {}
  ASSERT_TRUE(mPlayer(0).fCanWin);
  mEnter(tGame::kPlayerTurn);
  ASSERT_TRUE(fGame->mApplyMove(gMove(tMJMove::kWin, 0)));
  fGame->mThink();
  EXPECT_EQ(fGame->fHandResult, 0);
  EXPECT_EQ(fGame->fRequestedState, tGame::kHandOver);
  EXPECT_EQ(mHand(0).mGetConcealedCount(), 0) << "the hand is laid out as its arrangement";
  // The pair counts as a set of its own: 1-2-3, 4-5-6 and 7-8-9 in k, 2-3-4 in b and the pair of
  // 5d make five.
  EXPECT_EQ(mHand(0).mGetSetCount(), 5);
  // Trying the arrangements calls for scores that would include the kitty, so the amount has to
  // survive the rating for the scoring that comes later.
  EXPECT_EQ(fGame->fKitty, 400) << "rating the arrangements takes no kitty";
  EXPECT_INVARIANTS(*fGame);
}

TEST_F(tTurnEngineTest, AnAmericanWinComesFromTheCardEngine) {
  // The driver takes the hand through its states by itself, and its fake card engine answers with
  // the candidate queued below. On failure fFault tells where it stopped.
  tTurnDriver driver(kMJAmerican, 3);
  tFakeCards::tAnswer answer;
  answer.fCandidate.fHand.fName = tString("2468");
  answer.fScore = 1;
  answer.fMarked = false;
  driver.fCards.fCandidates.push_back(answer);
  ASSERT_TRUE(driver.mPlayHand()) << driver.fFault;
  EXPECT_EQ(driver.fGame->fHandResult, 0) << "the dealer's first draw completes a card hand";
  EXPECT_EQ(driver.fGame->fState, tGame::kScoring);
}

TEST_F(tTurnEngineTest, AKongMadeFromAPungMayBeRobbedOnceTheChecksHaveRunOnce) {
  mStart(kMJChinese);
  std::vector<tMJLogicTile*> pung = gDeal(*fGame, mPlayer(0), "4d 4d 4d");
  tTileSet set(tTileSet::kPung, 1);
  for (tMJLogicTile* t : pung) set.mAddTile(t);
  mHand(0).mExposeSet(set);
  // The fourth 4d lies concealed beside the exposed pung. Together with the other ten tiles and
  // the three of the pung that makes the 14 of a player on turn.
  tMJLogicTile* fourth = gDeal(*fGame, mPlayer(0), "4d 1d 2d 3d 6b 7b 8b 8k 8k 9k 9k").front();
  // With 5d 6d player 1 waits for the 4d or the 7d, so the tile added to the kong completes its
  // hand.
  gDeal(*fGame, mPlayer(1), "1k 2k 3k 4k 5k 6k 7k 8k 9k 5b 5b 5d 6d");
  fGame->mSetCurrentPlayer(&mPlayer(0));
  fGame->fStateAfterClaims = tGame::kPlayerTurn;
  mEnter(tGame::kPlayerTurn);
  ASSERT_TRUE(fGame->mApplyMove(gMove(tMJMove::kKong, 0)));
  fGame->mThink();
  ASSERT_EQ(fGame->fRequestedState, tGame::kClaimAll);
  EXPECT_EQ(mHand(0).fSets.front().fKind, tTileSet::kKong);
  // The added tile is made the current discard, so the usual claim check and claims work on it
  // although it was never thrown.
  EXPECT_EQ(fGame->fCurrentDiscard, fourth);
  mEnter(tGame::kClaimAll);
  fGame->mThink();
  EXPECT_TRUE(fGame->fKongChecksDone);
  EXPECT_TRUE(mPlayer(1).fCanWin) << "the added tile completes player 1's hand";
  // Clearing the flag makes a second run visible: if the checks ran again in this entry, they
  // would set it once more.
  mPlayer(1).fCanWin = 0;
  fGame->mThink();
  EXPECT_FALSE(mPlayer(1).fCanWin) << "the checks ran once in this entry";
  for (int32_t i = 0; i < 4; ++i) ASSERT_TRUE(fGame->mApplyMove(gMove(tMJMove::kClaim, i, i == 1 ? 6 : 1)));
  // The flag was still cleared when player 1's answer arrived, and a win claim without a winning
  // hand is stored as a pass. Flag and claim are therefore put back directly before the answers
  // are resolved.
  mPlayer(1).fCanWin = 1;
  fGame->fClaims[1] = tGame::kWinClaim;
  fGame->mThink();
  EXPECT_EQ(fGame->fHandResult, 1);
  EXPECT_TRUE(fGame->mGetFlag745());
  EXPECT_EQ(fourth->fClaimer, &mPlayer(1));
  // The winner takes the fourth tile, so the set has only three left and must not go on counting
  // as a kong.
  EXPECT_EQ(mHand(0).fSets.front().fKind, tTileSet::kPung) << "the robbed kong is a pung again";
  EXPECT_INVARIANTS(*fGame);
}

// A dropped network player.

TEST_F(tTurnEngineTest, ADropInTheClaimWindowAsksAgainAndADropInTheCollectionEndsTheHand) {
  mDiscardScene(kMJChinese, 0, "Wh", {"", "", "", ""});
  // Two seats have answered and two have not. A drop in the window throws all the answers away,
  // and every seat is asked afresh.
  fGame->fClaims = {1, 3, 0, 0};
  fGame->fDroppedState = tGame::kClaimWindow;
  fGame->fDroppedPlayer = &mPlayer(2);
  mEnter(tGame::kPlayerDropped);
  fGame->mThink();
  EXPECT_EQ(fGame->fRequestedState, tGame::kClaimWindow);
  EXPECT_EQ(fGame->fClaims, (std::array<int32_t, 4>{}));
  // The only change from the first half is the state in which the player dropped. In the
  // collection the hand is given up as a wall game, and kHandOver is reached through the win
  // check.
  fGame->fDroppedState = tGame::kCollectClaims;
  mEnter(tGame::kPlayerDropped);
  fGame->mThink();
  EXPECT_EQ(fGame->fHandResult, tGame::kWallExhausted);
  EXPECT_EQ(fGame->fRequestedState, tGame::kWaitWinCheck);
  EXPECT_EQ(fGame->fStateAfterClaims, tGame::kHandOver);
}

TEST_F(tTurnEngineTest, SelectingTheSelectedTileAgainSelectsNothing) {
  mStart(kMJChinese);
  tMJLogicTile* tile = gDeal(*fGame, mPlayer(0), "3k").front();
  fGame->mSelectTile(tile);
  EXPECT_EQ(fGame->fSelectedTile, tile);
  // The mark on the tile and the selected pointer have to change together, both when selecting and
  // when clearing.
  EXPECT_TRUE(tile->fMarked);
  fGame->mSelectTile(tile);
  EXPECT_EQ(fGame->fSelectedTile, nullptr);
  EXPECT_FALSE(tile->fMarked);
}

TEST_F(tTurnEngineTest, ARestoredPlannerGameMakesItsPlannersAnew) {
  for (const int32_t ruleSet : {kMJChinese, kMJJapanese}) {
    mStart(ruleSet);
    std::vector<uint8_t> bytes = gState(*fGame);
    // Starting the game may have recorded restarts already, so the list is emptied to count only
    // those made by the read, one for each player.
    fFake.fPlannerRestarts.clear();
    size_t pos = 0;
    fGame->mReadState(bytes.data(), bytes.size(), pos);
    EXPECT_EQ(fFake.fPlannerRestarts.size(), 4u) << ruleSet;
    TearDown();
  }
}

// Timing and the computer players' turns.

// The computer players of a table that records whom it asked, with planners that finish on demand.
class tAskingTable : public tFakeMJServices {
 public:
  // Both kinds of question go into one list, so the test can compare who was asked, and in what
  // order, without regard to the rule set.
  void mConsiderClaim(tPlayer* player) override { fAsked.push_back(player); }
  void mConsiderClaimAmerican(tPlayer* player) override { fAsked.push_back(player); }
  bool mIsPlannerFinished(tPlayer*) override { return fPlannersDone; }
  std::vector<tPlayer*> fAsked;
  bool fPlannersDone = true;
};

TEST_F(tTurnEngineTest, TheClaimWindowAsksTheComputerPlayersByRuleSet) {
  // American: one seat a frame, state 23 in the fourth.
  mDiscardScene(kMJAmerican, 0, "Wh", {"", "", "", ""});
  tAskingTable table;
  gInstallFakes(*fGame, table);
  mEnter(tGame::kClaimWindow);
  // One seat is asked in each of the first three frames, in turn order after the discarder, and
  // the window stays open. The fourth frame finds nobody left and requests the collection.
  for (size_t frame = 1; frame <= 3; ++frame) {
    fGame->mThink();
    EXPECT_EQ(table.fAsked.size(), frame);
    EXPECT_EQ(fGame->fRequestedState, tGame::kClaimWindow);
  }
  fGame->mThink();
  EXPECT_EQ(fGame->fRequestedState, tGame::kCollectClaims);
  EXPECT_EQ(table.fAsked, (std::vector<tPlayer*>{&mPlayer(1), &mPlayer(2), &mPlayer(3)}));
  // The table is local to this test and the game is torn down next, so the pointer is cleared
  // while the table still exists.
  fGame->fTable = nullptr;
  TearDown();
  // Chinese: nobody is asked until the planners of the others have finished.
  mDiscardScene(kMJChinese, 1, "Wh", {"", "", "", ""});
  tAskingTable planned;
  planned.fPlannersDone = false;
  gInstallFakes(*fGame, planned);
  mEnter(tGame::kClaimWindow);
  fGame->mThink();
  EXPECT_TRUE(planned.fAsked.empty());
  EXPECT_EQ(fGame->fRequestedState, tGame::kClaimWindow);
  planned.fPlannersDone = true;
  fGame->mThink();
  // Once the planners are done, one frame asks players 2 and 3 together and requests the
  // collection. Player 1 threw the tile and player 0 is the person.
  EXPECT_EQ(planned.fAsked, (std::vector<tPlayer*>{&mPlayer(2), &mPlayer(3)})) << "the person is not asked";
  EXPECT_EQ(fGame->fRequestedState, tGame::kCollectClaims);
  fGame->fTable = nullptr;
}

TEST_F(tTurnEngineTest, TheDrawStatesActOnlyAfterHalfASecond) {
  for (const int32_t state : {tGame::kReplacementDraw, tGame::kNextDraw}) {
    mStart(kMJChinese);
    fGame->mSetCurrentPlayer(&mPlayer(1));
    mEnter(state);
    // Exactly 500000 microseconds is still too early; the draw comes at 500001, so the limit is a
    // strict comparison.
    fFake.fFrameTime += 500000;
    fGame->mThink();
    EXPECT_EQ(mHand(1).mGetConcealedCount(), 0) << state;
    fFake.fFrameTime += 1;
    fGame->mThink();
    EXPECT_EQ(mHand(1).mGetConcealedCount(), 1) << state;
    EXPECT_EQ(fGame->fRequestedState, tGame::kPlayerJustDrew) << state;
    TearDown();
  }
}

TEST_F(tTurnEngineTest, TheDealersFlowersAreReplacedFirstOneEveryHalfSecond) {
  mStart(kMJChinese);
  gDeal(*fGame, mPlayer(1), "f2");
  // The dealer's tiles are dealt after player 1's, so the order of dealing cannot be what puts the
  // dealer first.
  gDeal(*fGame, mPlayer(0), "f1 s1");
  mEnter(tGame::kDealDone);
  fGame->mThink();
  EXPECT_EQ(mHand(0).mGetFlowerCount(), 0) << "nothing before half a second";
  const auto aside = [&] {
    int32_t n = 0;
    for (int32_t i = 0; i < 4; ++i) n += mHand(i).mGetFlowerCount() + mHand(i).mGetSeasonCount();
    return n;
  };
  bool done = false;
  // The two named tiles of the dealer and the one of player 1 need at least three steps, but a
  // replacement may itself be a bonus tile. The bound of 20 stops the loop if the deal never
  // finishes.
  for (int32_t step = 1; step <= 20 && !done; ++step) {
    // The two advances add up to 500001 microseconds since the last step. The first call comes at
    // 400000 and must do nothing, which the count of tiles set aside confirms after the second.
    fFake.fFrameTime += 400000;
    EXPECT_FALSE(fGame->mFinishDeal()) << "not before half a second";
    fFake.fFrameTime += 100001;
    done = fGame->mFinishDeal();
    if (done) break;
    EXPECT_EQ(aside(), step) << "one tile a step";
    // A replacement may be a bonus tile again: the dealer's come first all the same.
    if (mHand(1).mGetFlowerCount() == 1) {
      EXPECT_FALSE(mHand(0).mHasFlowerConcealed() || mHand(0).mHasSeasonConcealed());
    }
  }
  EXPECT_TRUE(done);
  EXPECT_GE(mHand(1).mGetFlowerCount(), 1) << "the dealer's first, then the next seat's";
  EXPECT_INVARIANTS(*fGame);
}

TEST_F(tTurnEngineTest, TheAmericanSeatsPivotEveryNinthHand) {
  mStart(kMJAmerican);
  fGame->fHandNumber = 8;
  fGame->fHandResult = 2;
  // The passing deal makes the order 1, 2, 3, 0, and the pivot then swaps the first two seats,
  // which gives 2, 1, 3, 0.
  fGame->mEndHand();  // the deal passes and the hand number reaches 9
  EXPECT_EQ(fGame->fHandNumber, 9);
  EXPECT_EQ(fGame->fSeatOrder[0], &mPlayer(2)) << "the new dealer (player 1) and the next seat swap";
  EXPECT_EQ(fGame->fSeatOrder[1], &mPlayer(1));
  EXPECT_EQ(fFake.fSounds.back(), kSoundMJPivotValue);
}

// Malformed moves: dropped on every machine with the game unchanged.

TEST_F(tTurnEngineTest, MalformedMovesAreDroppedWithTheGameUnchanged) {
  // Player 0 has discarded and the game is in kCollectClaims, so moves that belong to a turn, to
  // the Charleston or to a decision come at the wrong time, even when their tiles exist.
  mDiscardScene(kMJChinese, 0, "5k", {"1k 2k", "5k 5k", "", ""});
  tMJLogicTile* held = mHand(1).fConcealed.front();
  tMJLogicTile* othersTile = mHand(0).fConcealed.front();
  const auto serial = [](const tMJLogicTile* t) { return static_cast<int32_t>(t->fSerial); };
  struct tCase {
    tMJMove fMove;
    const char* fWhat;
  };
  tMJMove pass = gMove(tMJMove::kPass, 1);
  pass.fSerials = {serial(held), serial(held), -1};
  tMJMove redeem = gMove(tMJMove::kJokerRedeem, 1, 0, serial(held));
  redeem.fTarget = 0;
  redeem.fIndex = 0;
  redeem.fSerials = {serial(othersTile)};
  tMJMove setChoice = gMove(tMJMove::kSetDecision, 1);
  setChoice.fSerials = {serial(held)};
  const tCase cases[] = {
      {gMove(tMJMove::kClaim, 4, 3), "a player number beyond the table"},
      {gMove(tMJMove::kClaim, -1, 3), "a negative player number"},
      {gMove(tMJMove::kDiscard, 1, 0, serial(held)), "a discard out of turn"},
      {gMove(tMJMove::kDiscard, 0, 0, serial(held)), "a discard outside the turn state"},
      {gMove(tMJMove::kWin, 1), "a win out of turn"},
      {gMove(tMJMove::kKong, 0), "a kong outside the turn state"},
      {setChoice, "a set decision outside its state"},
      {gMove(tMJMove::kJokerResolve, 1, 3, serial(held)), "a joker choice outside its state"},
      {redeem, "a redemption outside the own turn"},
      {pass, "a pass outside the Charleston"},
      {gMove(tMJMove::kDecline, 1), "a decline outside the American Charleston"},
      {gMove(tMJMove::kFrishVote, 1, 1), "a frish vote outside its state"},
      {gMove(tMJMove::kNagareChoice, 1, 2), "a redeal choice outside the Japanese rules"},
      {gMove(tMJMove::kCancelClaim, 1), "a withdrawal with nothing pending"},
      {gMove(99, 1), "an unknown move"},
  };
  // The cases share one game. That works because each of them has to leave the state exactly as it
  // found it.
  for (const tCase& c : cases) {
    const std::vector<uint8_t> before = gState(*fGame);
    EXPECT_FALSE(fGame->mApplyMove(c.fMove)) << c.fWhat;
    EXPECT_EQ(gState(*fGame), before) << c.fWhat;
  }
  // Claims that cannot stand are answers all the same: passes.
  const struct {
    // A claim that cannot stand still counts as an answer, so the collection does not wait for
    // that seat. The pung fails for certain: one 5k is discarded and player 1 holds two, so player
    // 2 can have one at most.
    int32_t fPlayer, fCode;
    const char* fWhat;
  } passes[] = {{2, 0, "code 0"}, {3, 7, "code 7"}, {2, 3, "a pung without the pair"}, {3, 6, "a win without a hand"}};
  for (const auto& p : passes) {
    // The answers are cleared for each case because a seat that has answered is refused a second
    // time, whatever the code.
    fGame->fClaims = {};
    ASSERT_TRUE(fGame->mApplyMove(gMove(tMJMove::kClaim, p.fPlayer, p.fCode))) << p.fWhat;
    // fClaims is indexed by seat, not by player number, so the player is converted before the
    // lookup.
    EXPECT_EQ(fGame->fClaims[static_cast<size_t>(fGame->mSeatOf(&mPlayer(p.fPlayer)))], tGame::kPass) << p.fWhat;
  }
  fGame->fClaims = {};
  ASSERT_TRUE(fGame->mApplyMove(gMove(tMJMove::kClaim, 1, tGame::kPung)));
  EXPECT_EQ(fGame->fClaims[1], tGame::kPung);
  const std::vector<uint8_t> before = gState(*fGame);
  EXPECT_FALSE(fGame->mApplyMove(gMove(tMJMove::kClaim, 1, tGame::kWinClaim))) << "a second answer";
  EXPECT_EQ(gState(*fGame), before);
}

TEST_F(tTurnEngineTest, MalformedTurnMovesAreDropped) {
  mStart(kMJJapanese);
  // These 14 tiles are neither a win nor one discard away from a ready hand, so the riichi and the
  // win fail because of the hand and not because of the turn, which is player 0's.
  gDeal(*fGame, mPlayer(0), "1k 1k 2k 9d E S W N Wh Gr Rd 3b 5b 7b");
  fGame->mSetCurrentPlayer(&mPlayer(0));
  mEnter(tGame::kPlayerTurn);
  tMJLogicTile* mine = mHand(0).fConcealed.front();
  tMJLogicTile* inWall = mWall().fLive.front();
  const auto serial = [](const tMJLogicTile* t) { return static_cast<int32_t>(t->fSerial); };
  const struct {
    tMJMove fMove;
    const char* fWhat;
  } cases[] = {
      {gMove(tMJMove::kDiscard, 0, 0, serial(inWall)), "a tile still in the wall"},
      {gMove(tMJMove::kDiscard, 0, 0, 999), "a serial beyond the wall"},
      {gMove(tMJMove::kDiscard, 0, 0, -5), "a negative serial"},
      {gMove(tMJMove::kDiscard, 0, 1, serial(mine)), "riichi from a hand that is not ready"},
      {gMove(tMJMove::kWin, 0), "a win without a winning hand"},
      {gMove(tMJMove::kNagareChoice, 0, 1), "a redeal choice other than 2 or 3"},
      {gMove(tMJMove::kNagareChoice, 4, 2), "a redeal choice for player 4"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> before = gState(*fGame);
    EXPECT_FALSE(fGame->mApplyMove(c.fMove)) << c.fWhat;
    EXPECT_EQ(gState(*fGame), before) << c.fWhat;
  }
  // This is the tile from the riichi case with code 0 instead of 1, so the earlier refusal came
  // from the declaration and not from the tile.
  EXPECT_TRUE(fGame->mApplyMove(gMove(tMJMove::kDiscard, 0, 0, serial(mine))));
  const std::vector<uint8_t> before = gState(*fGame);
  // The tile is still held and no thought has moved the game on, so the refusal shows that the
  // first discard already ends the right to another.
  EXPECT_FALSE(fGame->mApplyMove(gMove(tMJMove::kDiscard, 0, 0, serial(mHand(0).fConcealed.back()))))
      << "a second discard in the same turn";
  EXPECT_EQ(gState(*fGame), before);
}

// Right after a chow the swap-call kind may not be discarded (kuikae), on every machine alike, and
// the computer player gives another tile; with the option off it goes.
TEST_F(tTurnEngineTest, TheSwapCallKindIsRefusedRightAfterAChow) {
  for (const uint8_t kuikae : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(kuikae);
    mStart(kMJJapanese);
    static_cast<tJapaneseGame&>(*fGame).fRules.MJKuikae = kuikae;
    // These 11 tiles and the three of a called chow would make 14. The chow is not laid out; the
    // barred kind is simply set. A second 4k is held so that the computer player could go wrong
    // with either copy.
    gDeal(*fGame, mPlayer(0), "4k 4k 9d E S W N Wh Gr Rd 3b");
    fGame->mSetCurrentPlayer(&mPlayer(0));
    mHand(0).fKuikaeKind = gKindNamed("4k");
    mEnter(tGame::kPlayerTurn);
    const auto serial = [](const tMJLogicTile* t) { return static_cast<int32_t>(t->fSerial); };
    tMJLogicTile* barred = mHand(0).fConcealed.front();
    const std::vector<uint8_t> before = gState(*fGame);
    // One check serves both rounds: with the option on the discard is refused, with it off it is
    // accepted.
    EXPECT_EQ(fGame->mApplyMove(gMove(tMJMove::kDiscard, 0, 0, serial(barred))), kuikae == 0);
    if (kuikae != 0) {
      EXPECT_EQ(gState(*fGame), before);
      struct tPosts : tMJNetworkHooks {
        void mPostAction(const tMJAction& action) override { fPosted.push_back(action); }
        std::vector<tMJAction> fPosted;
      } posts;
      tMJNetworkHooks* network = fGame->fNetwork;
      // The hooks are swapped so that the computer player's action is caught instead of sent. The
      // old pointer is put back right after the turn, because posts ends with this block.
      fGame->fNetwork = &posts;
      tAI ai;
      ai.mTakeTurn(mPlayer(0));
      fGame->fNetwork = network;
      ASSERT_EQ(posts.fPosted.size(), 1u);
      EXPECT_EQ(posts.fPosted[0].fType, tMJAction::kDiscard);
      // The action names its tile by serial, so the kind is looked up in the wall, which can find
      // a tile even after it was dealt.
      EXPECT_NE(fGame->fWall->mGetTile(static_cast<uint32_t>(posts.fPosted[0].fTileSerial))->fKind, gKindNamed("4k"));
    }
  }
}

TEST_F(tTurnEngineTest, MalformedPassesAreDropped) {
  mStart(kMJAmerican);
  gDeal(*fGame, mPlayer(0), "1k 2k 3k 4k 5k 6k 7k 8k 9k 1b 2b 3b 4b");
  mEnter(tGame::kCharleston1);
  // This is a reference, so it shows the hand as it is at each use. The serials in the table of
  // cases are copied while the hand is still whole.
  const std::vector<tMJLogicTile*>& tiles = mHand(0).fConcealed;
  const auto serial = [](const tMJLogicTile* t) { return static_cast<int32_t>(t->fSerial); };
  const auto pass = [](std::vector<int32_t> serials) {
    tMJMove move = gMove(tMJMove::kPass, 0);
    move.fSerials = std::move(serials);
    return move;
  };
  const struct {
    tMJMove fMove;
    const char* fWhat;
  } cases[] = {
      {pass({serial(tiles[0]), serial(tiles[1])}), "two tiles where three pass"},
      {pass({serial(tiles[0]), serial(tiles[0]), serial(tiles[1])}), "a tile named twice"},
      {pass({serial(tiles[0]), serial(tiles[1]), serial(mWall().fLive.front())}), "a tile not held"},
      {pass({serial(tiles[0]), serial(tiles[1]), 500}), "a serial out of range"},
      {pass(std::vector<int32_t>(15, -1)), "more entries than a packet holds"},
      {gMove(tMJMove::kDecline, 0), "a decline in the first pass"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> before = gState(*fGame);
    EXPECT_FALSE(fGame->mApplyMove(c.fMove)) << c.fWhat;
    EXPECT_EQ(gState(*fGame), before) << c.fWhat;
  }
  // The same kind of move with three different tiles that are held is accepted, so each refusal
  // above comes from its own defect.
  ASSERT_TRUE(fGame->mApplyMove(pass({serial(tiles[0]), serial(tiles[1]), serial(tiles[2])})));
  const std::vector<uint8_t> before = gState(*fGame);
  // A player passes once in each round, so the second pass is refused whichever tiles the hand now
  // has at these places.
  EXPECT_FALSE(fGame->mApplyMove(pass({serial(tiles[0]), serial(tiles[1]), serial(tiles[2])}))) << "a second pass";
  EXPECT_EQ(gState(*fGame), before);
  EXPECT_INVARIANTS(*fGame);
}

}  // namespace
