// The scoring elements one by one: the Chinese and Western point and double conditions, the
// Japanese han, fu, dora and limit hands, the minimum score, the arrangement rating and the
// American hot wall.
#include <functional>

#include "mahjong/engine/tests/tMJScoreFixture.h"

namespace {

// As a rule these tests build a game with mStartHand, deal a hand written as text with mHandOf,
// call single steps of tScore and compare the collected codes as a string through gCodes; only the
// hot wall test settles a whole hand. In the text a plus marks an exposed set, bars part the sets,
// a question mark opens tiles not yet arranged, and an exclamation mark follows the winning tile.
// Codes are compared in the order collected, so a changed order breaks a case even if the score
// stays equal.
class tScoreElementsTest : public tMJScoreTest {
 protected:
  // The cast is unchecked and holds only while the current hand was started with kMJJapanese.
  tJapaneseGame& mJapanese() { return static_cast<tJapaneseGame&>(*fGame); }
};

// Each pung or kong yields one code, in the order of the hand. Pungs run from 1 to 6: simples,
// terminals, honours, each exposed first and then concealed. Kongs repeat the pattern from 7 to
// 12. So an exposed 2k pung gives 1, a concealed 3b pung gives 2, and the same sets as kongs give
// 7 and 8.
TEST_F(tScoreElementsTest, ChineseAndWesternMeldAndBonusPoints) {
  const struct {
    const char* fWhat;
    int32_t fRuleSet;
    const char* fHand;
    const char* fPoints;
  } cases[] = {
      {"pungs and kongs by class, exposed or concealed", kMJChinese,
       "+2k 2k 2k | 3b 3b 3b | +1d 1d 1d | 9k 9k 9k | +E E E | Rd Rd Rd", "1 2 3 4 5 6"},
      {"kongs by class", kMJWestern, "+2k 2k 2k 2k | 3b 3b 3b 3b | +1d 1d 1d 1d | 9k 9k 9k 9k | +E E E E | Rd Rd Rd Rd",
       "7 8 9 10 11 12"},
      {"Western pairs: terminals 15, dragons 16, winds 17, simples nothing", kMJWestern, "1k 1k | Gr Gr | S S | 5b 5b",
       "15 16 17"},
      {"Chinese pairs: only dragons", kMJChinese, "1k 1k | Gr Gr | S S | 5b 5b", "16"},
      {"chows give nothing", kMJChinese, "1k 2k 3k | +4b 5b 6b", ""},
      {"two flowers and a season score singly", kMJChinese, "* f1 f3 s2", "13 13 14"},
      {"four flowers score nothing here", kMJChinese, "* f1 f2 f3 f4 s4", "14"},
  };
  for (const auto& c : cases) {
    mStartHand(c.fRuleSet);
    mHandOf(1, c.fHand);
    std::vector<int32_t> points;
    // Only the set points are collected here, on a temporary score, so no winner is needed and no
    // code for winning appears in the expected strings.
    tScore(*fGame).mCollectSetPoints(mHand(1), points);
    EXPECT_EQ(gCodes(points), c.fPoints) << c.fWhat;
    // Ends the hand inside the loop so that the next case starts from a new game. The test
    // framework calls TearDown once more after the test body, so it has to bear being called twice
    // in a row.
    TearDown();
  }
}

// The seat matters as much as the tiles. Player 0 sits east in the east round, so one pung of E
// gives both 2 for the round wind and 1 for the own wind. Player 1 sits south and needs two pungs
// for the same codes: E gives 2 and S gives 1.
TEST_F(tScoreElementsTest, ChineseAndWesternDoubles) {
  const struct {
    const char* fWhat;
    int32_t fRuleSet;
    int32_t fPlayer;
    const char* fHand;
    std::function<void(tGame&)> fSetup;
    const char* fDoubles;
  } cases[] = {
      {"pure one suit", kMJChinese, 1, "1k 2k 3k | 5k 5k 5k | 9k 9k", nullptr, "8"},
      {"one suit with honours: Western only among the plain doubles", kMJWestern, 1, "1k 2k 3k | N N N | 9k 9k",
       nullptr, "7"},
      {"one suit with honours under Chinese rules waits for the winner doubles", kMJChinese, 1,
       "1k 2k 3k | N N N | 9k 9k", nullptr, ""},
      {"dragon pungs and kongs, the round wind, then the own wind", kMJChinese, 0, "Rd Rd Rd | +Wh Wh Wh Wh | E E E",
       nullptr, "0 0 2 1"},
      {"own flower and season; Western also the round's", kMJWestern, 2, "1k 2k 3k | 5b 6b 7b | * f3 f1 s3 s2", nullptr,
       "3 17 4"},
      {"little four winds and little three dragons (Chinese)", kMJChinese, 1,
       "E E E | S S S | W W W | N N | Gr Gr Gr | Rd Rd Rd | Wh Wh", nullptr, "2 1 0 0 75 76"},
      {"all terminals and honours while pairs hands count (Western)", kMJWestern, 1,
       "1k 1k 1k | 9b 9b 9b | N N N | 1d 1d 1d | 9k 9k", nullptr, "9"},
      {"equal dice with the option", kMJWestern, 1, "2k 3k 4k | 5b 6b 7b",
       [](tGame& game) {
         // The cast fits because this case names kMJWestern as its rule set. The option and the
         // equal dice are both set, and code 74 is expected from them alone, as the two chows add
         // nothing.
         static_cast<tWesternGame&>(game).fRules.MJDoubleDice = 1;
         game.fDice = {4, 4};
       },
       "74"},
  };
  for (const auto& c : cases) {
    mStartHand(c.fRuleSet);
    // This setup receives only the game and runs before the deal; it changes options and dice, not
    // tiles.
    if (c.fSetup) c.fSetup(*fGame);
    mHandOf(c.fPlayer, c.fHand);
    std::vector<int32_t> doubles;
    tScore(*fGame).mCollectDoubles(mHand(c.fPlayer), doubles);
    EXPECT_EQ(gCodes(doubles), c.fDoubles) << c.fWhat;
    TearDown();
  }
}

// Winner points are appended to the set points, so each expected string starts with the sets. In
// the first case the concealed 5b pung gives 2, the self-draw 21, the edge wait for 3k gives 23
// and the win itself 0. A discarder of -1 means that the winner drew the tile.
TEST_F(tScoreElementsTest, WinnerElements) {
  const struct {
    const char* fWhat;
    int32_t fRuleSet;
    const char* fHand;
    int32_t fDiscarder;
    std::function<void(tGame&, tPlayer&)> fSetup;
    const char* fPoints;   // winner points, after the meld points
    const char* fDoubles;  // Chinese winner doubles and winner doubles
  } cases[] = {
      {"self-drawn, on the pair, on an edge", kMJChinese, "1k 2k 3k! | 5b 5b 5b | 9d 9d", -1, nullptr, "2 21 23 0",
       "14"},
      {"first discards", kMJChinese, "+1k 2k 3k | 5b 5b 5b | 9d 9d!", 2,
       [](tGame& game, tPlayer&) { game.fDiscardCount = 1; }, "2 20 22 0", ""},
      {"a special hand and four kongs keep only the four kongs", kMJChinese,
       "+1k 1k 1k 1k | 5b 5b 5b 5b* | +9d 9d 9d 9d | E E E E | N N!", -1,
       [](tGame& game, tPlayer& player) {
         // Adds a special hand to the game's table and marks number 0 as matched for the player.
         // The expected points hold 28 alone, so neither the special hand nor the codes of the
         // single kongs may remain beside it.
         game.fSpecialHands.mAdd("Kongs", 1);
         player.fSpecialHands = {0};
       },
       "28", ""},
      {"a replacement tile, the last tile, a robbed kong", kMJChinese,
       "+1k 2k 3k | 5b 6b 7b | 2d 3d 4d | +Rd Rd Rd | 9d 9d!", -1,
       [](tGame& game, tPlayer& player) {
         // Three circumstances are set on one hand to check them in one pass: the winning tile
         // came as a replacement, the live wall is empty and a kong was robbed. Each adds its own
         // double, and none of them shuts out another.
         player.fHand->mGetLatestTile()->fState = tMJLogicTile::kReplacement;
         game.fWall->fLive.clear();
         game.fKongRobbed = 1;
       },
       "5 21 22 0", "12 11 13"},
      {"Chinese: no chows and one suit with honours as winner doubles", kMJChinese,
       "+1k 1k 1k | 5k 5k 5k | +E E E | 9k 9k!", 3, nullptr, "3 2 5 22 0", "7 10"},
      {"Western: a concealed hand won on a discard, no other winner points", kMJWestern, "1k 2k 3k | 5b 5b 5b | 9d 9d!",
       3, nullptr, "2 15 0", "15"},
      {"Western: the dealer's first draw is worth the limit", kMJWestern, "1k 2k 3k | 5b 5b 5b | 9d 9d!", -1,
       [](tGame&, tPlayer& player) { player.fFirstTurn = 1; }, "36", ""},
  };
  for (const auto& c : cases) {
    mStartHand(c.fRuleSet);
    // The dealer wins only in the last case, the one Western case with a setup and no discarder,
    // because the first-draw limit is tested for seat 0. A new Western self-drawn case with a
    // setup would move to the dealer as well.
    const int32_t winner = c.fRuleSet == kMJWestern && c.fSetup && c.fDiscarder < 0 ? 0 : 1;
    mHandOf(winner, c.fHand, c.fDiscarder);
    // Must follow mHandOf: one setup changes the state of the latest tile, which is there only
    // once the hand is dealt.
    if (c.fSetup) c.fSetup(*fGame, mPlayer(winner));
    tScore score(*fGame);
    std::vector<int32_t> points;
    std::vector<int32_t> doubles;
    // The order of these four calls is part of the test. Points gather in one list, sets before
    // winner points, and doubles in the other, Chinese winner doubles before the common ones. That
    // is why one suit with honours and no chows reads 7 10.
    score.mCollectSetPoints(mHand(winner), points);
    score.mCollectWinnerPoints(mHand(winner), points);
    score.mCollectChineseWinnerDoubles(mHand(winner), doubles);
    score.mCollectWinnerDoubles(mHand(winner), doubles);
    EXPECT_EQ(gCodes(points), c.fPoints) << c.fWhat;
    EXPECT_EQ(gCodes(doubles), c.fDoubles) << c.fWhat;
    TearDown();
  }
}

// Japanese han and fu of a winner (player 1, south, in the east round).
TEST_F(tScoreElementsTest, JapaneseHanAndFu) {
  // The fu string begins with the kind of win: 30 for an open hand, 31 for a concealed self-draw,
  // 32 for a concealed win on a discard, 33 for seven pairs. Code 34 is added for a self-draw,
  // then come sets, pair and wait. Three concealed simple pungs and an exposed dragon pung, won on
  // the pair, read 30 2 2 2 5 23.
  const struct {
    const char* fWhat;
    const char* fHand;
    int32_t fDiscarder;
    std::function<void(tJapaneseGame&, tPlayer&)> fSetup;
    const char* fHan;
    const char* fFu;
  } cases[] = {
      {"all simples open without kuitan: no yaku", "+2k 3k 4k | 5b 6b 7b | 3d 4d 5d | 6k 7k 8k! | 8b 8b", 3,
       [](tJapaneseGame& game, tPlayer&) { game.fRules.MJKuitan = 0; }, "", "30"},
      {"pinfu and the mixed triple chow, concealed", "2k 3k 4k | 2b 3b 4b | 2d 3d 4d! | 6k 7k 8k | 9b 9b", 2, nullptr,
       "19 33", "32"},
      {"the mixed triple chow, open", "+2k 3k 4k | 2b 3b 4b | 2d 3d 4d! | 6k 7k 8k | 9b 9b", 2, nullptr, "22", "30"},
      {"the pure straight with a pair of the round wind", "1k 2k 3k | 4k 5k 6k | 7k 8k 9k! | 2d 3d 4d | E E", -1,
       nullptr, "30 32", "31 34 18"},
      {"the outside hand with a dragon pung", "1k 2k 3k | 7b 8b 9b | 9d 9d 9d | Rd Rd Rd | 1b 1b!", 3, nullptr, "34 24",
       "32 4 6 23"},
      {"terminals in every set, open", "+1k 2k 3k | 7b 8b 9b | 9d 9d 9d | 1d 2d 3d | 1b 1b!", 3, nullptr, "45",
       "30 4 23"},
      {"all pungs with three concealed", "2k 2k 2k | 5b 5b 5b | 8d 8d 8d | +Gr Gr Gr | 4k 4k!", 2, nullptr, "24 36 37",
       "30 2 2 2 5 23"},
      {"little three dragons", "Rd Rd Rd | Gr Gr Gr | 2k 3k 4k | 6b 7b 8b! | Wh Wh", -1, nullptr, "30 24 24 38",
       "31 34 6 6 16"},
      {"triple pung and three kongs", "3k 3k 3k 3k | +3b 3b 3b 3b | 3d 3d 3d 3d | 7k 8k 9k! | N N", -1, nullptr,
       "39 40", "30 34 8 7 8"},
      {"half flush, concealed, with the round wind", "1k 2k 3k | 5k 6k 7k | 9k 9k 9k | E E E | 4k 4k!", 2, nullptr,
       "25 48", "32 4 6 23"},
      {"full flush and the pure straight, open", "+1b 2b 3b | 4b 5b 6b | 7b 8b 9b | 2b 2b 2b | 5b 5b!", 3, nullptr,
       "27 50", "30 2 23"},
      {"pure double chow, pinfu, all simples", "2k 3k 4k | 2k 3k 4k | 6b 7b 8b | 6d 7d 8d! | 5d 5d", 2, nullptr,
       "21 19 20", "32"},
      {"twice pure double chow in two suits", "2k 3k 4k | 2k 3k 4k | 6b 7b 8b | 6b 7b 8b! | 5d 5d", 2, nullptr,
       "47 19 20", "32"},
      {"twice pure double chow of one suit counts as one here (published rules give three han)",
       "2k 3k 4k | 2k 3k 4k | 6k 7k 8k | 6k 7k 8k! | 5d 5d", 2, nullptr, "21 19 20", "32"},
      {"seven pairs read as chows make twice pure double chow, and pinfu on the pair wait (published rules want a "
       "two-sided wait)",
       "? 1k 1k 2k 2k 3k 3k 4b 4b 5b 5b 6b 6b 9d 9d!", 2,
       [](tJapaneseGame&, tPlayer& player) { player.fSpecialHands = {kSevenPairs}; }, "47 19", "32"},
      {"seven pairs on a discard: 25 fu", "? 1k 1k 3b 3b 5d 5d Gr Gr E E 9b 9b 7k 7k!", 2,
       [](tJapaneseGame&, tPlayer& player) { player.fSpecialHands = {kSevenPairs}; }, "43", "33"},
      {"the last tile, after a kong, double riichi", "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | Rd Rd Rd | 8b 8b!", -1,
       [](tJapaneseGame& game, tPlayer& player) {
         // An empty live wall, a replacement tile and a riichi on the first discard meet in one
         // hand. The plain riichi code 29 must not appear next to the double riichi.
         game.fWall->fLive.clear();
         player.fHand->mGetLatestTile()->fState = tMJLogicTile::kReplacement;
         player.fFirstTurnDiscard = 1;
         player.fJapaneseDiscards = 1;
       },
       "30 24 28 31 35", "31 34 6 23"},
      {"the last discard after the claim checks of an exhausted wall is no last tile",
       "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | Rd Rd Rd | 8b 8b!", 2,
       [](tJapaneseGame& game, tPlayer&) {
         // The wall is empty, yet the game is already bound for kHandOver after the claims, so the
         // win earns only 24 for the dragon pung and nothing for a last tile.
         game.fWall->fLive.clear();
         game.fStateAfterClaims = tGame::kHandOver;
       },
       "24", "32 6 23"},
      {"riichi", "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | Rd Rd Rd | 8b 8b!", 2,
       [](tJapaneseGame&, tPlayer& player) {
         // A nonzero fJapaneseDiscards is what puts the player in riichi. As fFirstTurnDiscard is
         // not set, the result is the plain riichi 29 and not the double one.
         player.fJapaneseDiscards = 3;
         player.fRiichiMark = 2;
       },
       "24 29", "32 6 23"},
      {"discards all terminals and honours: that alone, with the fu of the hand",
       "? 2k 3k 5b 6b 7b 3d 4d 5d 8b 8b 1d 1d 1d 4k!", -1,
       [](tJapaneseGame&, tPlayer& player) { player.fHand->fTerminalDiscards = 1; }, "53", "31 34"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fWhat);
    mStartHand(kMJJapanese);
    mHandOf(1, c.fHand, c.fDiscarder);
    if (c.fSetup) c.fSetup(mJapanese(), mPlayer(1));
    tScore score(*fGame);
    // Tells the score whose win it is. The fu codes are read from this seat's fPointItems below,
    // so the index has to be set before the yaku are collected.
    score.fWinnersIndex = 1;
    std::vector<int32_t> han;
    // Limit hands are looked for first, as in scoring they would take the place of the yaku. No
    // case in this table may hold one, or the list would not be empty when mCollectYaku starts to
    // fill it.
    EXPECT_FALSE(score.mCheckLimitHands(mHand(1), han));
    score.mCollectYaku(mHand(1), han, false);
    EXPECT_EQ(gCodes(han), c.fHan);
    EXPECT_EQ(gCodes(score.fPointItems[1]), c.fFu);
    TearDown();
  }
}

TEST_F(tScoreElementsTest, JapaneseLimitHands) {
  // Code 71 is shared by several hands, such as thirteen orphans without the thirteen-sided wait
  // and nine gates won on a terminal. Seat decides between otherwise equal hands: the same tiles
  // with a draw count of 14 give 67 to the dealer and 64 to player 1. In fPao a value from 0 to 3
  // is the seat that must pay for the hand, and 5 means nobody.
  const struct {
    const char* fWhat;
    int32_t fPlayer;
    const char* fHand;
    int32_t fDiscarder;
    std::function<void(tJapaneseGame&, tPlayer&)> fSetup;
    const char* fLimits;
    uint32_t fPao;
  } cases[] = {
      {"thirteen orphans on the thirteen-sided wait", 1, "? 1k 9k 1b 9b 1d 9d E S W N Wh Gr Rd 1k!", -1,
       [](tJapaneseGame&, tPlayer& p) { p.fSpecialHands = {kThirteenOrphans}; }, "68", 5},
      {"thirteen orphans", 1, "? 1k 1k 9k 1b 9b 1d 9d E S W N Wh Gr Rd!", 2,
       [](tJapaneseGame&, tPlayer& p) { p.fSpecialHands = {kThirteenOrphans}; }, "71", 5},
      {"pure nine gates", 1, "? 1k 1k 1k 2k 3k 4k 5k 6k 7k 8k 9k 9k 9k 5k!", -1,
       [](tJapaneseGame&, tPlayer& p) { p.fSpecialHands = {kNineGates}; }, "69", 5},
      {"nine gates won on a terminal counts once (published rules count the nine-sided wait twice)", 1,
       "? 1k 1k 1k 2k 3k 4k 5k 6k 7k 8k 9k 9k 9k 9k!", -1,
       [](tJapaneseGame&, tPlayer& p) { p.fSpecialHands = {kNineGates}; }, "71", 5},
      {"four concealed pungs on a single wait", 1, "2k 2k 2k | 5b 5b 5b | 8d 8d 8d | Gr Gr Gr | 4k 4k!", -1, nullptr,
       "70", 5},
      {"four concealed pungs", 1, "2k 2k 2k | 5b 5b 5b | 8d 8d 8d | Gr Gr Gr! | 4k 4k", -1, nullptr, "62", 5},
      {"four concealed pungs on a single wait won on a discard: only the pungs count for exposure", 1,
       "3k 3k 3k | 4k 4k 4k | 5k 5k 5k | 7k 7k 7k | 9k 9k!", 2, nullptr, "70", 5},
      {"the special hand of four concealed pungs on a single wait", 1, "? 2k 2k 2k 5b 5b 5b 8d 8d 8d Gr Gr Gr 4k 4k!",
       -1, [](tJapaneseGame&, tPlayer& p) { p.fSpecialHands = {kFourConcealed}; }, "70", 5},
      {"the special hand of four concealed pungs, self-drawn", 1, "? 2k 2k 2k 5b 5b 5b 8d 8d 8d 4k 4k Gr Gr Gr!", -1,
       [](tJapaneseGame&, tPlayer& p) { p.fSpecialHands = {kFourConcealed}; }, "71", 5},
      {"thirteen unconnected tiles", 0, "? 1k 4k 7k 2b 5b 8b 3d 6d 9d E S W N Wh!", -1,
       [](tJapaneseGame&, tPlayer& p) { p.fDisconnected = 1; }, "66", 5},
      {"the dealer's heavenly hand", 0, "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | Rd Rd Rd | 8b 8b!", -1,
       [](tJapaneseGame&, tPlayer& p) { p.fDrawCount = 14; }, "67", 5},
      {"the earthly hand", 1, "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | Rd Rd Rd | 8b 8b!", -1,
       [](tJapaneseGame&, tPlayer& p) { p.fDrawCount = 14; }, "64", 5},
      {"the hand of man", 1, "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | Rd Rd Rd | 8b 8b!", 0,
       [](tJapaneseGame& game, tPlayer&) { game.fDiscardCount = 1; }, "65", 5},
      {"four kongs and all terminals", 1, "+1k 1k 1k 1k | 9b 9b 9b 9b | +1d 1d 1d 1d | 9k 9k 9k 9k | 1b 1b!", 2,
       nullptr, "59 61", 5},
      {"four consecutive pungs, all concealed, on a single wait", 1,
       "3k 3k 3k | 4k 4k 4k | 5k 5k 5k* | 6k 6k 6k | 9b 9b!", 2, nullptr, "70 63", 5},
      {"four consecutive pungs", 1, "+3k 3k 3k | 4k 4k 4k | 5k 5k 5k* | 6k 6k 6k | 9b 9b!", 2, nullptr, "63", 5},
      {"big four winds: the discarder of the last wind pays", 2, "+E E E | +S S S | +W W W | +N N N | 9b 9b!", -1,
       [](tJapaneseGame&, tPlayer& p) { p.fSpecialHands = {kBigFourWinds}; }, "72", 1},
      {"big four winds without the responsibility rule", 2, "+E E E | +S S S | +W W W | +N N N | 9b 9b!", -1,
       [](tJapaneseGame& game, tPlayer& p) {
         p.fSpecialHands = {kBigFourWinds};
         // Without the rule the hand keeps its limit code 72, but fPaoIndex stays at 5 instead of
         // naming seat 1, the player before the winner.
         game.fRules.MJPaoSoku = 0;
       },
       "72", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fWhat);
    mStartHand(kMJJapanese);
    mHandOf(c.fPlayer, c.fHand, c.fDiscarder);
    if (c.fSetup) c.fSetup(mJapanese(), mPlayer(c.fPlayer));
    tScore score(*fGame);
    std::vector<int32_t> han;
    // The return value reports that a limit hand was found, and the codes in han say which. Two
    // may stand together, as with 59 61 for four kongs that are also all terminals.
    EXPECT_TRUE(score.mCheckLimitHands(mHand(c.fPlayer), han));
    EXPECT_EQ(gCodes(han), c.fLimits);
    EXPECT_EQ(score.fPaoIndex, c.fPao);
    TearDown();
  }
}

// Seven pairs that also read as two pairs of identical chows score the chows wherever the pair
// sorts: before the chows of its own suit, between two suits, or an honour pair.
TEST_F(tScoreElementsTest, SevenPairsReadAsChowsWhereverThePairSorts) {
  // Code 47 stands for the two pairs of identical chows, 19 for pinfu and 20 for all simples. The
  // third hand, for instance, has no tile below 2 or above 8 and so gains the 20, while the hand
  // with a pair of N keeps pinfu because north is neither the round wind nor player 1's own wind.
  const struct {
    const char* fHand;
    const char* fHan;
  } cases[] = {
      {"? 1k 1k 4b 4b 5b 5b 6b 6b 7d 7d 8d 8d 9d 9d!", "47 19"},
      {"? 4k 4k 5k 5k 6k 6k 1b 1b 7d 7d 8d 8d 9d 9d!", "47 19"},
      {"? 4k 4k 5k 5k 6k 6k 2d 2d 4d 4d 5d 5d 6d 6d!", "47 19 20"},
      {"? 4k 4k 5k 5k 6k 6k 7b 7b 8b 8b 9b 9b N N!", "47 19"},
      // Two readings: the pair of 2k leaves the winning 4k in the middle of 3-4-5, the pair of 5k
      // makes it the end of 2-3-4 and gives pinfu.
      {"? 2k 2k 3k 3k 4k 5k 5k 6b 6b 7b 7b 8b 8b 4k!", "47 19 20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fHand);
    mStartHand(kMJJapanese);
    // The win comes from player 2's discard, which keeps the self-draw code 30 out of the expected
    // han.
    mHandOf(1, c.fHand, 2);
    mPlayer(1).fSpecialHands = {kSevenPairs};
    tScore score(*fGame);
    score.fWinnersIndex = 1;
    std::vector<int32_t> han;
    score.mCollectYaku(mHand(1), han, false);
    EXPECT_EQ(gCodes(han), c.fHan);
    // Once the tiles are read as chows, mCollectYaku drops the seven pairs match, so the hand
    // cannot be scored under both readings.
    EXPECT_TRUE(mPlayer(1).fSpecialHands.empty());
    TearDown();
  }
}

// Dora, red fives and the hidden indicators: revealed once for a player in riichi, and counted
// only for a player in riichi when both winners of a double win hold the kind.
TEST_F(tScoreElementsTest, DoraAndTheHiddenIndicators) {
  // Both hands hold one 2k and so one tile of the hidden dora, but only player 1 is put in riichi.
  // The difference between the two results therefore comes from the riichi and not from the hidden
  // dora itself.
  mStartHand(kMJJapanese);
  mHandOf(1, "2k 3k 4k | 5b 6b 7b | 3d 4d 5d* | Rd Rd Rd | 8b 8b!");
  mHandOf(3, "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | Gr Gr Gr | 8b 8b!");
  // The hidden indicator is a 1k: its successor, the 2k, is the hidden dora.
  tWall& wall = mWall();
  std::vector<tMJLogicTile*> dead(14, nullptr);
  // Takes the 9d tiles for as long as the wall has any; gTakeTile then gives null, and the next
  // loop fills such places with north winds. As indicators these point to 1d and E, which neither
  // hand holds, so they cannot add dora.
  for (tMJLogicTile*& tile : dead) tile = gTakeTile(wall, "9d");
  for (tMJLogicTile*& tile : dead)
    if (tile == nullptr) tile = gTakeTile(wall, "N");
  // Has to come after both loops, since the first one writes to every place. Place 5 is where the
  // hidden indicator is looked up.
  dead[14 - 9] = gTakeTile(wall, "1k");
  wall.fDead = dead;
  // A tile can count as dora more than once. Each look at player 1's hand gives five codes: one
  // for ippatsu, one for the hidden dora, one for the red five and two for this count.
  mHand(1).mGetLatestTile()->fDoraCount = 2;
  mPlayer(1).fJapaneseDiscards = 1;
  mPlayer(1).fIppatsu = 1;
  tScore score(*fGame);
  std::vector<int32_t> first;
  std::vector<int32_t> second;
  score.mCollectDora(mHand(1), first);
  score.mCollectDora(mHand(1), first);  // a second look reveals nothing more
  score.mCollectDora(mHand(3), second);
  EXPECT_EQ(gCodes(first), "54 55 73 55 55 54 55 73 55 55");
  EXPECT_EQ(gCodes(second), "");
  int32_t hidden = 0;
  for (const tMJLogicTile* tile : wall.fAllTiles) hidden += tile->fKind == 1 ? tile->fUraDoraCount : 0;
  // Each of the four 2k tiles carries the hidden dora once. If the second look had revealed the
  // indicator again, the sum would be 8.
  EXPECT_EQ(hidden, 4);
}

TEST_F(tScoreElementsTest, MinimumScore) {
  // Chinese: the product of the doubles against the option; limit hands always pass.
  const std::pair<uint32_t, bool> options[] = {{1, true}, {2, true}, {3, false}, {4, false}};
  // The dragon pung is the hand's one double, so its product is 2: enough for the options 1 and 2,
  // too little for 3 and 4.
  for (const auto& [option, meets] : options) {
    mStartHand(kMJChinese);
    static_cast<tChineseGame&>(*fGame).fRules.MJMinimumScore = option;
    mHandOf(1, "Rd Rd Rd | 2k 3k 4k | 6b 7b 8b | +3d 4d 5d | 9b 9b!", 2);
    EXPECT_EQ(tScore(*fGame).mMeetsMinimum(mHand(1), false), meets) << option;
    TearDown();
  }
  mStartHand(kMJChinese);
  // The highest option of the loop above, which the dragon hand failed, so that only the limit can
  // explain a pass.
  static_cast<tChineseGame&>(*fGame).fRules.MJMinimumScore = 4;
  mHandOf(1, "+1k 1k 1k 1k | 5b 5b 5b 5b* | +9d 9d 9d 9d | E E E E | N N!");
  EXPECT_TRUE(tScore(*fGame).mMeetsMinimum(mHand(1), false)) << "four kongs";
  TearDown();

  // Japanese: one han, two with five counter sticks; a yaku marks the player; the test changes
  // neither the matched special hands nor the responsible player.
  const struct {
    const char* fWhat;
    const char* fHand;
    int32_t fSticks;
    int32_t fAfterClaims;
    bool fMeets;
    uint8_t fMarked;
  } japanese[] = {
      {"a dragon pung", "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | Rd Rd Rd | 8b 8b!", 0, 0, true, 1},
      {"no yaku", "2k 3k 4k | 5b 5b 5b | 9d 9d 9d | 7d 8d 9d | N N!", 0, 0, false, 0},
      {"one han is not enough with five counter sticks", "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | Rd Rd Rd | 8b 8b!", 5, 0,
       false, 1},
      {"at the exhaustive draw the player is not marked", "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | Rd Rd Rd | 8b 8b!", 0, 27,
       true, 0},
  };
  for (const auto& c : japanese) {
    mStartHand(kMJJapanese);
    // With five counter sticks the minimum rises to two han. The dragon pung gives one, so the
    // same hand passes at 0 sticks and fails at 5.
    fGame->fDealerChips = c.fSticks;
    fGame->fStateAfterClaims = c.fAfterClaims;
    mHandOf(1, c.fHand, 2);
    EXPECT_EQ(tScore(*fGame).mMeetsMinimum(mHand(1), false), c.fMeets) << c.fWhat;
    // The mark records that a yaku was found, not that the minimum was reached: with five sticks
    // the test fails and the player is still marked. At the exhaustive draw it is the other way
    // round, a pass without a mark.
    EXPECT_EQ(mPlayer(1).fMeetsMinimum, c.fMarked) << c.fWhat;
    TearDown();
  }
  mStartHand(kMJJapanese);
  mPlayer(1).fSpecialHands = {kNineGates};
  mHandOf(1, "? 1k 1k 1k 2k 3k 4k 5k 6k 7k 8k 9k 9k 9k 5k!");
  EXPECT_TRUE(tScore(*fGame).mMeetsMinimum(mHand(1), false));
  // In contrast to mCollectYaku, which may drop a match for good, the minimum test has to leave
  // the list as it was, because the real scoring reads it afterwards.
  EXPECT_EQ(mPlayer(1).fSpecialHands, std::vector<int32_t>{kNineGates})
      << "a test keeps the matched hands for the scoring";
  TearDown();

  // These two rule sets have no minimum: the answer is true even though no hand was dealt to the
  // player.
  for (const int32_t ruleSet : {kMJWestern, kMJAmerican}) {
    mStartHand(ruleSet);
    EXPECT_TRUE(tScore(*fGame).mMeetsMinimum(mHand(1), false));
    TearDown();
  }
}

TEST_F(tScoreElementsTest, ArrangementRating) {
  // Western: 4 + 8 = 12 points round up to 20, doubled for the dragon pung.
  mStartHand(kMJWestern);
  // The number also fixes the order of the steps. Doubling before rounding would give 24 and then
  // 30 instead of 40.
  mHandOf(1, "2k 2k 2k | Rd Rd Rd | 5b 6b 7b");
  EXPECT_EQ(tScore(*fGame).mRateArrangement(mHand(1)), 40);
  TearDown();
  // Japanese: the meld fu times the doubles, rounded up to ten.
  mStartHand(kMJJapanese);
  mHandOf(1, "2k 2k 2k | +Rd Rd Rd | 5b 6b 7b");
  // The concealed pung of simples and the exposed dragon pung bring 4 each, and the 16 is then
  // rounded up to 20.
  EXPECT_EQ(tScore(*fGame).mRateArrangement(mHand(1)), 20);  // (4 + 4) x 2 = 16
  TearDown();
  // The first of the highest ratings wins.
  mStartHand(kMJChinese);
  // The nine low tiles can be split into three pungs or into three equal chows of 1k 2k 3k, which
  // gives exactly two arrangements around the same 5d 6d 7d and pair.
  mHandOf(1, "? 1k 1k 1k 2k 2k 2k 3k 3k 3k 5d 6d 7d 9b 9b");
  std::vector<tHand*>& found = mPlayer(1).fWinningArrangements;
  // An assertion rather than an expectation, as the lines below index the list and would read past
  // its end if nothing was found.
  ASSERT_TRUE(mHand(1).mFindWinningArrangements(found));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(tScore::mBestArrangement(found), 0);  // three concealed pungs rate above three chows
  // Swapping the two shows that the answer follows the rating and not the place in the list. Both
  // pointers stay in the player's list, so ownership does not change.
  std::swap(found[0], found[1]);
  EXPECT_EQ(tScore::mBestArrangement(found), 1);
  // An empty list has no best entry, so callers must check for -1 before they use the result as an
  // index.
  EXPECT_EQ(tScore::mBestArrangement({}), -1);
  TearDown();
}

// The hot wall: at its last tiles a discarder whose tile wins pays for everybody, unless the
// kind is mostly seen already.
TEST_F(tScoreElementsTest, AmericanHotWall) {
  const struct {
    // The card is worth 25. Normally the discarder pays 50 and the two others 25 each, 100 in all.
    // On a hot wall the same 100 comes from the discarder alone, so the winner's income is equal
    // in every case and only the payers differ.
    const char* fWhat;
    uint32_t fDealerWall;
    uint32_t fPenalty;
    int32_t fTilesLeft;
    int32_t fSeen;  // tiles of the winning kind seen
    std::array<int32_t, 4> fIncome;
  } cases[] = {
      {"16 tiles left: the thrower pays four times", 1, 2, 16, 0, {0, 0, -100, 100}},
      {"17 tiles left: not hot yet", 1, 2, 17, 0, {-25, -25, -50, 100}},
      {"by the dice (3 and 2): hot at 10 tiles", 2, 2, 10, 0, {0, 0, -100, 100}},
      {"by the dice: not at 11", 2, 2, 11, 0, {-25, -25, -50, 100}},
      {"a mostly seen kind is a safe discard", 1, 2, 16, 3, {-25, -25, -50, 100}},
      {"the other penalty only refuses claims", 1, 1, 16, 0, {-25, -25, -50, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fWhat);
    mStartHand(kMJAmerican);
    auto& game = static_cast<tAmericanGame&>(*fGame);
    game.fRules.MJHotWall = 1;
    game.fRules.MJDealerWall = c.fDealerWall;
    game.fRules.MJThrowPenalty = c.fPenalty;
    // Only the cases with dealer wall 2 depend on the dice: 3 and 2 make the wall hot at 10 tiles
    // but not at 11, where setting 1 is already hot at 16.
    game.fDice = {3, 2};
    // The joker in the first set keeps the jokerless double away, so the value stays at 25.
    mHandOf(3, "+2k 2k J | 2b 2b 2b 2b | 2d 2d 2d | Gr Gr Gr | 2k 5k!", 2);
    mHand(3).fCandidate.fHand.fValue = 25;
    // Cuts the live wall down to the number of tiles under test. This must happen before mSettle,
    // which reads how many are left.
    mWall().fLive.resize(static_cast<size_t>(c.fTilesLeft));
    // Kind 4 is the 5k, the tile player 2 discards. With three of them seen the discard no longer
    // counts as a risk, and the usual shares apply.
    fGame->mAddSeenTiles(4, c.fSeen);
    EXPECT_EQ(mIncome(mSettle(3)), c.fIncome);
    TearDown();
  }
}

}  // namespace
