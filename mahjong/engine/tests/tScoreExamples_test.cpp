// Scoring examples of each rule set, worked by the published rules of the game: whole hands of
// the four players, the elements each scores, the hand values and what every player gains or
// pays. Where the rules built here deliberately differ from a published rule, the case says so.
#include <functional>

#include "mahjong/engine/tests/tMJScoreFixture.h"

namespace {

// One worked hand with everything the settlement should show. Points and doubles are element
// codes, one string for each player, while values and income are numbers. In each example the
// income sums to zero, since whatever one player gains the others pay.
struct tExample {
  const char* fWhat;
  // Called only after mStartHand, so it can change the options of the running game. The lambdas
  // capture the test object and look up fGame when they run; at the time the table is built no
  // game has been started for them.
  std::function<void()> fDeal;  // the hands and the options
  int32_t fResult;              // the hand result: the winner's seat, or a draw
  std::array<const char*, 4> fPoints;
  std::array<const char*, 4> fDoubles;
  std::array<int32_t, 4> fValues;
  // The columns begin with the local player's seat, so they match the seats only while that player
  // is seat 0.
  std::array<int32_t, 4> fIncome;  // each player's column sum
};

class tScoreExamplesTest : public tMJScoreTest {
 protected:
  // Runs each example through the same steps: start a hand, deal, settle, compare, end the hand.
  // The trace names the example in every failure, which matters because all examples of a rule set
  // share one test.
  void mRun(int32_t ruleSet, const std::vector<tExample>& examples) {
    for (const tExample& example : examples) {
      SCOPED_TRACE(example.fWhat);
      mStartHand(ruleSet);
      example.fDeal();
      // The score is held by reference, so all comparisons come before the TearDown that ends the
      // hand.
      const tScore& score = mSettle(example.fResult);
      for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gCodes(score.fPointItems[i]), example.fPoints[i]) << "points of " << i;
        EXPECT_EQ(gCodes(score.fDoubleItems[i]), example.fDoubles[i]) << "doubles of " << i;
      }
      EXPECT_EQ(score.fHandValues, example.fValues);
      EXPECT_EQ(mIncome(score), example.fIncome);
      TearDown();
    }
  }
  // This and the next three accessors cast without a check. Each may be used only in examples run
  // under its own rule set.
  tMJChineseRules& mChinese() { return static_cast<tChineseGame&>(*fGame).fRules; }
  tMJWesternRules& mWestern() { return static_cast<tWesternGame&>(*fGame).fRules; }
  tMJAmericanRules& mAmerican() { return static_cast<tAmericanGame&>(*fGame).fRules; }
  tJapaneseGame& mJapanese() { return static_cast<tJapaneseGame&>(*fGame); }
};

// Chinese classical: limit 500, every player settles with every other, the dealer (player 0,
// east; the round is east) pays and receives double.
TEST_F(tScoreExamplesTest, Chinese) {
  mRun(kMJChinese, {
                       {"self-drawn; the losers' hands are arranged and settle their differences",
                        [this] {
                          // The points come to 44, and the dragon pung and the own flower double
                          // them twice: 44 x 4 = 176. Code 21 stands for the self-draw and 16 for
                          // the pair of dragons.
                          mHandOf(1, "+Rd Rd Rd | 2b 2b 2b | 9k 9k 9k | 3d 4d 5d! | Wh Wh | * f2");
                          // The dealer's exposed pung is worth 2. Every settlement with the dealer
                          // is doubled: 352 goes to the winner, 2 x (16 - 2) = 28 to player 2, and
                          // 2 x 2 = 4 comes from player 3, which leaves -376.
                          mHandOf(0, "+5k 5k 5k | ? 1b 2b 4d 7d 8d N S W Wh 6k");
                          // The concealed pung of the round wind gives 8, doubled to 16. After
                          // paying 176 to the winner the player receives 28 from the dealer and 16
                          // from player 3: -132.
                          mHandOf(2, "? E E E 3k 4k 5k* 1d 1d 6b");
                          // Nothing here scores, so this player pays everybody in full: 176 + 4 +
                          // 16 = 196.
                          mHandOf(3, "? 2k 4k 8k 3b 6b 9b 1d 4d 7d N");
                        },
                        1,
                        {"1", "5 2 4 16 13 21 0", "6", ""},
                        {"", "0 3", "2", ""},
                        {2, 176, 16, 0},
                        {-376, 704, -132, -196}},
                       {"the thrower pays four times the hand; the losers settle among themselves",
                        [this] {
                          mChinese().MJThrowerPays = 1;
                          // Terminal pung 8, exposed dragon pung 4, the wait on the pair 2 and the
                          // win 20 make 34, doubled once to 68. The thrower pays 4 x 68 = 272,
                          // which covers the dealer's double share and the two single ones.
                          mHandOf(2, "1b 1b 1b | +Gr Gr Gr | 6d 7d 8d | 3k 4k 5k | 7b 7b!", 3);
                          // Worth 4 + 8 = 12. Against player 1 the dealer gains 2 x (12 - 8) = 8
                          // and against the thrower 2 x 12 = 24, so the income is 32 with no
                          // payment to the winner.
                          mHandOf(0, "? 2k 2k 2k 9d 9d 9d 4b 5b 1k N");
                          // Only the pung of W counts, for 8; a pair of winds is worth nothing
                          // under Chinese rules. The 8 lost to the dealer and the 8 won from
                          // player 3 cancel out.
                          mHandOf(1, "? W W W S S 3d 5d 7k 8k 9k");
                          mHandOf(3, "? 1k 2k 3k 6b 6b 8d 2d Rd Wh E");
                        },
                        2,
                        {"2 4", "6", "4 5 22 0", ""},
                        {"", "", "0", ""},
                        {12, 8, 68, 0},
                        {32, 0, 272, -304}},
                       {"only the winner is paid (payment 1); a hand of chows alone gets the no-points bonus",
                        [this] {
                          mChinese().MJPayment = 1;
                          mHandOf(3, "1k 2k 3k | 4b 5b 6b! | 6d 7d 8d | +2k 3k 4k | 8b 8b", 1);
                          // This pung of E would be worth points and a double if the losers
                          // settled. With payment 1 their hands are not scored, and the expected
                          // strings for player 0 stay empty.
                          mHandOf(0, "? E E E 1d 1d 1d");
                        },
                        3,
                        {"", "", "", "24 0"},
                        {"", "", "", ""},
                        {0, 0, 0, 30},
                        {-60, -30, -30, 120}},
                       {"the dealer's heavenly hand of four kongs: two limit elements are worth twice the limit",
                        [this] {
                          mChinese().MJPayment = 1;
                          // Marks the dealer's first draw, which adds the limit element 36 to the
                          // 28 of the four kongs. Two limits of 500 make 1000, and as the winner
                          // deals, each loser pays 2000.
                          mPlayer(0).fFirstTurn = 1;
                          mHandOf(0, "1k 1k 1k 1k | 5b 5b 5b 5b* | 9d 9d 9d 9d | E E E E | N N!");
                        },
                        0,
                        {"28 36", "", "", ""},
                        {"", "", "", ""},
                        {1000, 0, 0, 0},
                        {6000, -2000, -2000, -2000}},
                       {"no limit (MJLimit 4): the hand is not capped",
                        [this] {
                          mChinese().MJLimit = 4;
                          mChinese().MJPayment = 1;
                          // The points add up to 96, and five doubles, three for dragons, one for
                          // the own flower and one for the suit with honours, raise them by 32 to
                          // 3072. The dealer pays twice that, 6144.
                          mHandOf(1, "Rd Rd Rd Rd | Gr Gr Gr Gr | +Wh Wh Wh | 1k 2k 3k! | 9k 9k | * f2");
                        },
                        1,
                        {"", "12 12 5 13 21 23 0", "", ""},
                        {"", "0 0 0 3 7", "", ""},
                        {0, 3072, 0, 0},
                        {-6144, 12288, -3072, -3072}},
                       {"the same hand under the 300 limit is capped",
                        [this] {
                          // The codes are the same as in the uncapped example; only the value is
                          // cut, from 3072 to 300. The cap acts before the dealer's doubling, so
                          // the dealer still pays 600.
                          mChinese().MJLimit = 1;
                          mChinese().MJPayment = 1;
                          mHandOf(1, "Rd Rd Rd Rd | Gr Gr Gr Gr | +Wh Wh Wh | 1k 2k 3k! | 9k 9k | * f2");
                        },
                        1,
                        {"", "12 12 5 13 21 23 0", "", ""},
                        {"", "0 0 0 3 7", "", ""},
                        {0, 300, 0, 0},
                        {-600, 1200, -300, -300}},
                       {"a half-limit special hand raised by a limit element keeps the larger value",
                        [this] {
                          mChinese().MJPayment = 1;
                          // At a factor of 0.5 the special hand is worth 250. The limit element 44
                          // is worth the full 500, and the larger of the two is taken, not their
                          // sum of 750.
                          fGame->fSpecialHands.mAdd("Pairs of one suit", 0.5);
                          mPlayer(1).fSpecialHands = {0};
                          mHandOf(1, "? 1k 1k 3k 3k 5k 5k 7k 7k 9k 9k 2k 2k 4k 4k!");
                        },
                        1,
                        {"", "44", "", ""},
                        {"", "", "", ""},
                        {0, 500, 0, 0},
                        {-1000, 2000, -500, -500}},
                       {"a false declaration: the declarer pays the limit to each player, nothing doubled",
                        [this] { mPlayer(3).fFalseDeclared = 1; },
                        5,
                        {"", "", "", "27"},
                        {"", "", "", ""},
                        {0, 0, 0, -500},
                        {500, 500, 500, -1500}},
                   });
}

// Western classical (the British tables): limit 1000, points rounded up to ten before the
// doubles, every player settles with every other, the dealer doubled.
TEST_F(tScoreExamplesTest, Western) {
  mRun(kMJWestern, {
                       {"on a discard; the losers' best arrangements are found",
                        [this] {
                          // The points are 4 + 4 + 32 + 2 + 20 = 62, rounded up to 70 and doubled
                          // for the round wind to 140. The pair of W counts because west is player
                          // 2's own wind.
                          mHandOf(2, "+E E E | 5d 5d 5d | 1b 1b 1b 1b | 6k 7k 8k | W W!", 3);
                          // The dragon pung gives 8, rounded to 10 and doubled to 20. The dealer
                          // pays 280 to the winner, is level with player 1 and receives 40 from
                          // player 3: -240.
                          mHandOf(0, "? Gr Gr Gr 2k 3k 4k 6d 6d 5b 7b N");
                          // The exposed pung and the one found among the loose tiles give 4 + 4 =
                          // 8, rounded to 10 and doubled for the own wind to 20.
                          mHandOf(1, "+S S S | ? 3k 3k 3k 7d 8d 9b 1k 2k 5k 5k");
                          mHandOf(3, "? 1d 2d 3d 4b 4b 6k 8k N W E Rd");
                        },
                        2,
                        {"6", "5 2", "5 2 10 17 0", ""},
                        {"0", "1", "2", ""},
                        {20, 20, 140, 0},
                        {-240, -120, 560, -200}},
                       {"34 points round up to 40 before the flower of the round wind doubles them",
                        [this] {
                          mWestern().MJSpecialHandsUsage = 3;  // only the winner is paid
                          // Pungs 4 + 4, dragon pair 2, flower 4 and the win 20 make the 34.
                          // Doubling first would give 68 and then 70 instead of 80, so the example
                          // fixes the order. The pung of N brings no double, being neither the
                          // round wind nor the winner's own.
                          mHandOf(1, "+N N N | 4k 4k 4k | 2d 3d 4d | 6b 7b 8b | Rd Rd! | * f1", 3);
                        },
                        1,
                        {"", "5 2 16 13 0", "", ""},
                        {"", "17", "", ""},
                        {0, 80, 0, 0},
                        {-160, 320, -80, -80}},
                       {"the kitty goes to a winner without chows",
                        [this] {
                          mWestern().MJKittyOn = 1;
                          mWestern().MJSpecialHandsUsage = 3;
                          // The 400 of the kitty does not show in the columns: the winner's 320 is
                          // just the dealer's 160 and twice 80.
                          fGame->fKitty = 400;
                          mHandOf(3, "+2b 2b 2b | 6k 6k 6k | 8d 8d 8d | +Wh Wh Wh | 4b 4b!", 1);
                        },
                        3,
                        {"", "", "", "1 2 2 5 0"},
                        {"", "", "", "0"},
                        {0, 0, 0, 80},
                        {-160, -80, -80, 320}},
                       {"four kongs are worth the limit",
                        [this] {
                          mWestern().MJSpecialHandsUsage = 3;
                          // The limit of 1000 replaces the usual count, so neither the single
                          // kongs nor the dragon double are listed.
                          mHandOf(1, "+1k 1k 1k 1k | 5b 5b 5b 5b* | +9d 9d 9d 9d | Gr Gr Gr Gr | 2d 2d!");
                        },
                        1,
                        {"", "28", "", ""},
                        {"", "", "", ""},
                        {0, 1000, 0, 0},
                        {-2000, 4000, -1000, -1000}},
                   });
}

// Riichi: fu and han with the usual point table; player 0 deals in the east round.
TEST_F(tScoreExamplesTest, Japanese) {
  mRun(kMJJapanese, {
                        {"riichi, pinfu, all simples, self-drawn: 20 fu 4 han, 1300 / 2600",
                         [this] {
                           // Riichi is the fourth han. With 20 fu the base is 20 x 64 = 1280, so
                           // the others pay 1300 and the dealer 2560, rounded up to 2600. Pinfu
                           // keeps the self-draw fu, code 34, out of the points.
                           mPlayer(1).fJapaneseDiscards = 1;
                           mHandOf(1, "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | 6k 7k 8k! | 8b 8b");
                         },
                         1,
                         {"", "31", "", ""},
                         {"", "19 30 20 29", "", ""},
                         {0, 20, 0, 0},
                         {-2600, 5200, -1300, -1300}},
                        {"an open half flush with a dragon pung on a discard: 40 fu 3 han, 5200",
                         [this] { mHandOf(3, "+Rd Rd Rd | 2k 3k 4k! | 6k 7k 8k | 9k 9k 9k | W W", 1); },
                         3,
                         {"", "", "", "30 5 4"},
                         {"", "", "", "24 44"},
                         {0, 0, 0, 40},
                         {0, -5200, 0, 5200}},
                        {"seven pairs self-drawn: 25 fu 3 han, 800 / 1600",
                         [this] {
                           // Seven pairs keep their 25 fu without rounding to 30. With the
                           // self-draw as third han the base is 25 x 32 = 800, paid once by each
                           // non-dealer and twice by the dealer.
                           mPlayer(2).fSpecialHands = {kSevenPairs};
                           mHandOf(2, "? 1k 1k 3b 3b 5d 5d Gr Gr E E 9b 9b 7k 7k!");
                         },
                         2,
                         {"", "", "33", ""},
                         {"", "", "43 30", ""},
                         {0, 0, 25, 0},
                         {-1600, -800, 3200, -800}},
                        {"big three dragons self-drawn: the player who gave the last dragon pays the whole yakuman",
                         [this] {
                           // The responsible player is seat 0, which pays all 32000; seats 2 and 3
                           // pay nothing although the hand was self-drawn. The hand value stays 0
                           // because a limit hand is not counted in fu.
                           mPlayer(1).fSpecialHands = {kBigThreeDragons};
                           mHandOf(1, "+Rd Rd Rd | +Gr Gr Gr | +Wh Wh Wh | 5k 6k 7k! | 9b 9b");
                         },
                         1,
                         {"", "", "", ""},
                         {"", "71", "", ""},
                         {0, 0, 0, 0},
                         {-32000, 32000, 0, 0}},
                        {"double win: the discarder pays both; counter and riichi sticks go to each winner (published "
                         "rules give the sticks to one)",
                         [this] {
                           fGame->fDealerChips = 2;
                           // Player 2 is in riichi and wins nothing, so the stick is lost. It is
                           // paid to each of the two winners, which is why this column shows -2000
                           // and not -1000.
                           mPlayer(2).fJapaneseDiscards = 1;
                           mPlayer(2).fRiichiMark = 1;
                           mJapanese().mSetWinKind2();
                           // The two winners are named here, while the result passed to mSettle
                           // names only the first, seat 1.
                           mJapanese().fWinnerTurn1 = 1;
                           mJapanese().fWinnerTurn2 = 3;
                           // One han at 40 fu is 1300. Two counters add 600 and the riichi stick
                           // 1000, which makes 2900 for each winner. The discarder pays 1300 + 600
                           // twice, 3800.
                           mHandOf(1, "Rd Rd Rd | 2k 3k 4k | 6b 7b 8b | 3d 4d 5d! | 9b 9b", 0);
                           mHandOf(3, "Gr Gr Gr | 5k 6k 7k | 2b 3b 4b | 4d 5d! 6d | 1d 1d", 0);
                         },
                         1,
                         {"", "32 6", "", "32 6 23"},
                         {"", "24", "", "24"},
                         {0, 40, 0, 40},
                         {-3800, 2900, -2000, 2900}},
                        {"an open hand of chows stays at 20 fu (published rules raise it to 30): 700, not 1000",
                         [this] { mHandOf(2, "+2k 3k 4k | 5b 6b 7b | 3d 4d 5d | 6k 7k 8k! | 8b 8b", 3); },
                         2,
                         {"", "", "30", ""},
                         {"", "", "20", ""},
                         {0, 0, 20, 0},
                         {0, 0, 700, -700}},
                        {"mangan at the draw: discards all terminals and honours, paid as a self-drawn mangan",
                         [this] {
                           // The payment follows from the discards alone, code 53: 4000 from the
                           // dealer and 2000 from each of the others. The fu are still listed, but
                           // the 30 has no influence on the amounts.
                           mHand(3).fTerminalDiscards = 1;
                           mHandOf(3, "? 2k 3k 5b 6b 7b 3d 4d 8b 8b 1d 1d 1d 4k!");
                         },
                         3,
                         {"", "", "", "31 34"},
                         {"", "", "", "53"},
                         {0, 0, 0, 30},
                         {-4000, -2000, -2000, 8000}},
                        {"three counter sticks and two riichi sticks with a 40 fu 1 han discard win (1300)",
                         [this] {
                           // The discarder pays 1300 and 3 x 300 for the counters, 2200 together.
                           // With the two riichi sticks of players 0 and 3 the winner receives
                           // 4200.
                           fGame->fDealerChips = 3;
                           mPlayer(0).fJapaneseDiscards = 1;
                           mPlayer(3).fJapaneseDiscards = 1;
                           mHandOf(1, "S S S | 2k 3k 4k | 6b 7b 8b | 3d 4d 5d! | 9b 9b", 2);
                         },
                         1,
                         {"", "32 6", "", ""},
                         {"", "26", "", ""},
                         {0, 40, 0, 0},
                         {-1000, 4200, -2200, -1000}},
                    });
}

// The American card: the card hand's value, doubled when self-drawn and when jokerless; the
// discarder pays double. Values in cents.
TEST_F(tScoreExamplesTest, American) {
  // Writes the card hand straight into the player's candidate, so that the examples do not depend
  // on a real card. The examples capture it by reference, which holds because mRun calls them
  // before this test returns.
  const auto card = [this](int32_t player, int32_t value, bool forbidsJokers) {
    tMJCardHand& hand = mHand(player).fCandidate.fHand;
    hand.fName = "Any like numbers";
    hand.fValue = value;
    hand.fJokersForbidden = forbidsJokers;
  };
  mRun(kMJAmerican, {
                        {"self-drawn with a joker: each of the three pays twice the card value",
                         [&] {
                           // The joker in the exposed set rules out the jokerless double, so only
                           // the self-draw doubles 25 to 50. Without a discarder all three pay the
                           // same.
                           mHandOf(1, "+2k 2k J | 2b 2b 2b 2b | 2d 2d 2d | Gr Gr Gr | 2k 2d!");
                           card(1, 25, false);
                         },
                         1,
                         {"", "", "", ""},
                         {"", "0", "", ""},
                         {0, 50, 0, 0},
                         {-50, 150, -50, -50}},
                        {"on a discard: the discarder pays double",
                         [&] {
                           // The hand value stays at 25, since the double share belongs to the
                           // discarder and not to the hand: 50 + 25 + 25 = 100.
                           mHandOf(2, "+2k 2k J | 2b 2b 2b 2b | 2d 2d 2d | Gr Gr Gr | 2k 2d!", 0);
                           card(2, 25, false);
                         },
                         2,
                         {"", "", "", ""},
                         {"", "", "", ""},
                         {0, 0, 25, 0},
                         {-50, -25, 100, -25}},
                        {"jokerless on a discard",
                         [&] {
                           // No joker anywhere doubles 30 to 60. The discarder's share is doubled
                           // on top of that, which gives 120 + 60 + 60 = 240.
                           mHandOf(3, "+2k 2k 2k | 2b 2b 2b 2b | 2d 2d 2d | Gr Gr Gr | 5k 5k!", 2);
                           card(3, 30, false);
                         },
                         3,
                         {"", "", "", ""},
                         {"", "", "", "1"},
                         {0, 0, 0, 60},
                         {-60, -60, -120, 240}},
                        {"the columns begin with the user's seat",
                         [&] {
                           // With the user at seat 2 the columns stand for seats 2, 3, 0 and 1.
                           // The winner, seat 1, is therefore in the last column and the
                           // discarder, seat 3, in the second with -50. The next example expects
                           // seat 3 in the last column again, so this setting must not outlive the
                           // hand.
                           fFake.fLocalPlayer = 2;
                           mHandOf(1, "+2k 2k J | 2b 2b 2b 2b | 2d 2d 2d | Gr Gr Gr | 2k 2d!", 3);
                           card(1, 25, false);
                         },
                         1,
                         {"", "", "", ""},
                         {"", "", "", ""},
                         {0, 0, 0, 25},
                         {-25, -50, -25, 100}},
                        {"a hand whose card forbids jokers earns no jokerless double",
                         [&] {
                           // The hand is made of pairs without a joker. Only the self-draw may
                           // double it, 75 to 150 from each player; a jokerless double would make
                           // it 300.
                           mHandOf(3, "2k 2k | 4b 4b | 6d 6d | 8k 8k | N N | E E | 5k 5k!");
                           card(3, 75, true);
                         },
                         3,
                         {"", "", "", ""},
                         {"", "", "", "0"},
                         {0, 0, 0, 150},
                         {-150, -150, -150, 450}},
                    });
}

}  // namespace
