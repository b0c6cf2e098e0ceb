// The texts the score, breakdown and results dialogs show, from score records of a game on the
// table harness (the shipped scoring texts): money and rounding, the standings of the worked
// examples, the wall-of-fame offer, the score sheets' signs, the American page, the breakdown's
// lines and their window of six, and a Japanese double win's second breakdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "mahjong/engine/tScore.h"
#include "mahjong/table/tMJResults.h"
#include "mahjong/table/tMJScoreSheets.h"
#include "mahjong/table/tests/tMJTableHarness.h"

namespace {

// Texts are compared as UTF-8 because some hold signs outside ASCII, such as the × of a doubling.
std::string gU(const tString& text) { return text.mToUTF8(); }

TEST(MJMoney, DollarsAndChangesAsThePagesWriteThem) {
  // Amounts are whole cents. Below a dollar no zero stands before the point, so 25 is .25, and a
  // minus comes directly before the amount.
  const std::vector<std::pair<int32_t, std::string>> money = {{150, "1.50"},   {25, ".25"},   {0, ".00"},
                                                              {-150, "-1.50"}, {-25, "-.25"}, {123405, "1234.05"}};
  for (const auto& [cents, text] : money) EXPECT_EQ(gU(gMJMoney(cents)), text) << cents;
  // A change carries its sign and a space in front, plus included: 200 gives + 2.00 and -50 gives
  // - .50. Zero has no sign.
  const std::vector<std::pair<int32_t, std::string>> changes = {
      {200, "+ 2.00"}, {-100, "- 1.00"}, {-50, "- .50"}, {0, ".00"}};
  for (const auto& [cents, text] : changes) EXPECT_EQ(gU(gMJMoneyChange(cents)), text) << cents;
}

TEST(MJResults, RoundsThousandsHalfAwayFromZero) {
  // The half is taken on the size of the number, not its signed value: adding 500 to -1500 and
  // dividing by 1000 would give -1, where -2 is expected. A gain and an equal loss thus round to
  // opposite results.
  const std::vector<std::pair<int32_t, int32_t>> cases = {{1500, 2},     {-1500, -2}, {1499, 1},    {-1499, -1},
                                                          {500, 1},      {-500, -1},  {0, 0},       {32000, 32},
                                                          {-13000, -13}, {999, 1},    {-20499, -20}};
  for (const auto& [points, thousands] : cases) EXPECT_EQ(gMJRoundThousands(points), thousands) << points;
}

TEST(MJResults, JapaneseStandingsOfTheWorkedExamples) {
  const std::array<int32_t, 4> turns = {0, 1, 2, 3};
  // Stake 25000, spread 20/10: d 12000, 1000, -13000, -20000; the leader's 20000 more.
  tMJStandings example = gMJJapaneseStandings({42000, 31000, 17000, 10000}, turns, 0, 2);
  // In thousands, with 20 and 10 for the upper places and the same taken from the lower: 12 + 20 +
  // 20 = 52, 1 + 10 = 11, -13 - 10 = -23 and -20 - 20 = -40. The four add up to 0.
  EXPECT_EQ(example.fResults, (std::array<int32_t, 4>{52, 11, -23, -40}));
  EXPECT_EQ(example.fOrder, (std::array<int32_t, 4>{0, 1, 2, 3}));
  // Two leaders share the bonus; the one earlier in the turn order ranks first.
  tMJStandings tied = gMJJapaneseStandings({40000, 40000, 10000, 10000}, {3, 0, 2, 1}, 0, 1);
  // The turn argument is indexed by player and holds that player's place, not a list of players in
  // order. {3, 0, 2, 1} puts player 1 at place 0 and player 0 at place 3, so 1 ranks above 0, and
  // likewise 3 above 2.
  EXPECT_EQ(tied.fOrder, (std::array<int32_t, 4>{1, 0, 3, 2}));
  // Results stay in player order, whatever the ranking. The leaders are 10 up and take 10 each of
  // the shared 20; the spread of 10 and 5 makes that 30 for player 1 and 25 for player 0. Players
  // 3 and 2, both 20 down, lose 5 and 10 more.
  EXPECT_EQ(tied.fResults, (std::array<int32_t, 4>{25, 30, -30, -25}));
  // Four equal results get no placement bonus.
  EXPECT_EQ(gMJJapaneseStandings({25000, 25000, 25000, 25000}, turns, 0, 3).fResults, (std::array<int32_t, 4>{}));
  // Stored options outside their tables are held to them before they index them.
  EXPECT_EQ(gMJJapaneseStandings({42000, 31000, 17000, 10000}, turns, 9, 7).fResults,
            gMJJapaneseStandings({42000, 31000, 17000, 10000}, turns, 5, 0).fResults);
}

TEST(MJResults, FinalStandingsSignsAndTheWallOfFameOffer) {
  const tMJStandings final = gMJFinalStandings({-40, 120, 0, 120}, {0, 3, 1, 2});
  // Players 1 and 3 tie at 120; their places in the turn order are 3 and 2, so player 3 comes
  // first.
  EXPECT_EQ(final.fOrder, (std::array<int32_t, 4>{3, 1, 2, 0}));
  EXPECT_EQ(gU(gMJSignedScore(120)), "+120");
  EXPECT_EQ(gU(gMJSignedScore(0)), "0");
  EXPECT_EQ(gU(gMJSignedScore(-40)), "-40");
  EXPECT_STREQ(gMJRankTag(0), "tMJRankFirst");
  EXPECT_STREQ(gMJRankTag(3), "tMJRankLast");
  // Each row holds a result, the text of the tenth entry and the offer expected. A result must be
  // above 0 and must beat the tenth entry: 120 against 119 is offered, 120 against 120 is not. An
  // empty text leaves nothing to beat.
  const std::vector<std::tuple<int32_t, const char*, int32_t>> offers = {
      {-5, "", 0}, {0, "", 0}, {120, "", 120}, {120, "120", 0}, {120, "119", 120}, {120, "500", 0}};
  for (const auto& [result, tenth, offer] : offers) EXPECT_EQ(gMJWallOfFameOffer(result, tString(tenth)), offer);
  const std::vector<std::tuple<int32_t, const char*, uint32_t>> pages = {
      {kMJChinese, "MJCS09", 7}, {kMJWestern, "MJWS09", 8}, {kMJJapanese, "MJJS09", 9}, {kMJAmerican, "MJAS09", 10}};
  for (const auto& [ruleSet, key, page] : pages) {
    EXPECT_STREQ(gMJWallOfFameTenthKey(ruleSet), key);
    EXPECT_EQ(gMJWallOfFameCategory(ruleSet), page);
  }
}

// A record of the harness's game with the winner paid by the three others.
class tMJSheetTest : public testing::Test {
 protected:
  // Makes a new game and an empty record for it; a test calls it before anything else. The
  // players' special hands are cleared because one of them can take the place of the ordinary
  // lines a test puts in.
  void mMake(int32_t ruleSet) {
    fHarness = std::make_unique<tTableHarness>(ruleSet, 7u);
    fGame = fHarness->fTable->mGetGame();
    fScore = std::make_unique<tScore>(*fGame);
    for (tPlayer* player : fGame->fPlayers) player->fSpecialHands.clear();
  }
  // The matrix keeps each payment twice, positive in the payer's row and negative in the
  // receiver's, and the sheets read it both ways. A second call for the same pair replaces the
  // amount and does not add to it.
  void mPay(uint32_t from, uint32_t to, int32_t amount) {
    fScore->fPayMatrix[from][to] = amount;
    fScore->fPayMatrix[to][from] = -amount;
  }
  // Joins each line as name|value. A blank line becomes a lone bar, and a line without a name
  // starts with the bar.
  std::vector<std::string> mLines(const tMJBreakdown& lines) {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.fNames.size(); ++i) out.push_back(gU(lines.fNames[i]) + "|" + gU(lines.fValues[i]));
    return out;
  }
  // Declared before the score so that it is destroyed after it: the record is built on a game that
  // comes from this harness's table, and fGame is only a plain pointer to it.
  std::unique_ptr<tTableHarness> fHarness;
  tGame* fGame = nullptr;
  std::unique_ptr<tScore> fScore;
};

TEST_F(tMJSheetTest, TheScoreSheetsShowReceivedAndPaidAmounts) {
  mMake(kMJWestern);
  // The cast holds only because mMake was just given the Western rule set.
  static_cast<tWesternGame*>(fGame)->fRules.MJKittyOn = 1;
  fScore->fWinnersIndex = 1;
  fScore->fThrowerIndex = 2;
  // The winds are counted from the dealer: player 1 is East, 2 South, 3 West, and 0 comes round to
  // North.
  fScore->fDealerIndex = 1;
  fScore->fKittyWon = 40;
  fScore->fOldScores = {2000, 2000, 2000, 2000};
  mPay(0, 1, 100);
  mPay(2, 1, 200);
  mPay(3, 1, 100);
  const tMJScoreSheet sheet = gMJScoreSheet(*fGame, *fScore, false);
  // On this sheet a column belongs to the receiver and the index inside it to the payer, so the
  // winner's column shows 100 from player 0 and 200 from player 2.
  EXPECT_EQ(gU(sheet.fColumns[1].fPay[0]), "100");
  EXPECT_EQ(gU(sheet.fColumns[1].fPay[1]), "0");
  EXPECT_EQ(gU(sheet.fColumns[1].fPay[2]), "200");
  // 2000 + 100 + 200 + 100 + 40 = 2440.
  EXPECT_EQ(gU(sheet.fColumns[1].fNewScore), "2440");  // the income and the kitty
  EXPECT_EQ(gU(sheet.fColumns[2].fNewScore), "1800");
  EXPECT_EQ(gU(sheet.fColumns[1].fWind), "East");
  EXPECT_EQ(gU(sheet.fColumns[0].fWind), "North");
  EXPECT_EQ(gU(sheet.fKittyLabel), "Kitty");
  EXPECT_EQ(gU(sheet.fKittyAmount), "40");
  EXPECT_EQ(sheet.fPlates, (std::array<uint32_t, 4>{kMJPlatePlain, kMJPlateWinner, kMJPlateThrower, kMJPlatePlain}));
  // The Japanese sheet's rows are the payers'.
  const tMJScoreSheet japanese = gMJScoreSheet(*fGame, *fScore, true);
  // The same matrix read by the column's own row: the winner's entry against player 0 is now -100
  // and player 0's entry against the winner is 100.
  EXPECT_EQ(gU(japanese.fColumns[1].fPay[0]), "-100");
  EXPECT_EQ(gU(japanese.fColumns[0].fPay[1]), "100");
  // The three payments alone, 100 + 200 + 100; the kitty's 40 is not among the points.
  EXPECT_EQ(gU(japanese.fColumns[1].fPoints), "400");
  EXPECT_TRUE(japanese.fKittyLabel.mIsEmpty());
}

TEST_F(tMJSheetTest, TheAmericanPageOfAQuarterHandWonOnADiscardWithOneDoubling) {
  mMake(kMJAmerican);
  fScore->fWinnersIndex = 0;
  fScore->fCardHandName = tString("Singles and pairs");
  // In cents, like all amounts of this page. The one doubling makes 25 into the 50 set as the hand
  // value, which the total line shows as .50.
  fScore->fCardHandValue = 25;
  fScore->fDoubleItems[0] = {1};
  fScore->fHandValues[0] = 50;
  fScore->fOldScores = {2000, 2000, 2000, 2000};
  mPay(1, 0, 100);  // the discarder pays double
  mPay(2, 0, 50);
  mPay(3, 0, 50);
  const tMJAmericanPage page = gMJAmericanPage(*fGame, *fScore);
  EXPECT_EQ(gU(page.fLines[0]) + "|" + gU(page.fLineValues[0]), "Singles and pairs|.25");
  EXPECT_EQ(gU(page.fLines[1]) + "|" + gU(page.fLineValues[1]), "Jokerless|×2");
  EXPECT_TRUE(page.fLines[2].mIsEmpty());
  EXPECT_EQ(gU(page.fLines[3]) + "|" + gU(page.fLineValues[3]), "Total|.50");
  // The winner receives 100 + 50 + 50 = 200 cents, and 2.00 on top of the earlier 20.00 gives the
  // 22.00 checked below.
  EXPECT_EQ(gU(page.fDelta[0]), "+ 2.00");
  EXPECT_EQ(gU(page.fDelta[1]), "- 1.00");
  EXPECT_EQ(gU(page.fDelta[2]), "- .50");
  EXPECT_EQ(gU(page.fNew[0]), "22.00");
  EXPECT_EQ(gU(page.fPrevious[3]), "20.00");
  // The same record without a winner: the total is then a plain 0, not the .00 that gMJMoney
  // writes for nothing.
  fScore->fWinnersIndex = tScore::kNobody;
  EXPECT_EQ(gU(gMJAmericanPage(*fGame, *fScore).fLineValues[3]), "0");
}

TEST_F(tMJSheetTest, NineLinesScrollInAWindowOfSix) {
  mMake(kMJChinese);
  fScore->fWinnersIndex = 0;
  // Seven point items and two doublings give nine lines. With six shown at a time the first shown
  // line can go no further than 9 - 6 = 3.
  fScore->fPointItems[0] = {0, 1, 2, 3, 4, 5, 6};
  fScore->fDoubleItems[0] = {0, 1};
  tMJBreakdown lines;
  lines.mBuild(*fGame, *fScore, -1);
  ASSERT_EQ(lines.mCount(), 9);
  EXPECT_EQ(mLines(lines)[0], "Mahjong|20");
  EXPECT_FALSE(lines.mCanGoUp());
  for (int32_t press = 1; press <= 3; ++press) {
    EXPECT_TRUE(lines.mCanGoDown());
    lines.mLineDown();
    EXPECT_EQ(lines.fFirst, uint32_t(press));
  }
  EXPECT_FALSE(lines.mCanGoDown());
  // A press past the end is ignored, not only reported as impossible by mCanGoDown.
  lines.mLineDown();
  EXPECT_EQ(lines.fFirst, 3u);
  // One press more than the three lines to climb; the extra one must stop at 0, as fFirst is
  // compared as an unsigned number here and a step below 0 would be a huge one.
  for (int32_t press = 0; press < 4; ++press) lines.mLineUp();
  EXPECT_EQ(lines.fFirst, 0u);
  EXPECT_FALSE(lines.mCanGoUp());
  // A few lines: no scrolling at all.
  fScore->fPointItems[0] = {0};
  fScore->fDoubleItems[0].clear();
  lines.mBuild(*fGame, *fScore, -1);
  lines.mLineDown();
  EXPECT_EQ(lines.fFirst, 0u);
  EXPECT_FALSE(lines.mCanGoDown());
}

TEST_F(tMJSheetTest, SpecialHandsHalfLimitsAndFalseDeclarations) {
  mMake(kMJChinese);
  fGame->fSpecialHands.mAdd(tString("Heavenly twins"), 0.5);
  // mAdd puts the new hand at the end of the list, so its index is the count less one. Players
  // refer to special hands by this index.
  const int32_t hand = fGame->fSpecialHands.mGetCount() - 1;
  fScore->fWinnersIndex = 2;
  fScore->fPointItems[2] = {0, 1};
  fGame->mGetPlayer(2)->fSpecialHands = {hand};
  tMJBreakdown lines;
  lines.mBuild(*fGame, *fScore, -1);
  // The special hand stands alone: the winner's two point items are in the record but not among
  // the lines.
  EXPECT_EQ(mLines(lines), (std::vector<std::string>{"Heavenly twins|Limit ×Half limit"}));
  // With this flag set the half limit no longer hides the ordinary scoring, and there are two
  // lines, as many as the winner has point items.
  fScore->fHalfLimitExceeded[2] = 1;
  lines.mBuild(*fGame, *fScore, -1);
  EXPECT_EQ(lines.mCount(), 2);
  // A chosen player's lines; without a winner the last false declarer's penalty.
  fScore->fPointItems[1] = {3};
  lines.mBuild(*fGame, *fScore, 1);
  EXPECT_EQ(mLines(lines), (std::vector<std::string>{"Exposed pung of terminals|4"}));
  fScore->fWinnersIndex = tScore::kNobody;
  fGame->mGetPlayer(0)->fFalseDeclared = 1;
  fGame->mGetPlayer(1)->fFalseDeclared = 1;
  lines.mBuild(*fGame, *fScore, -1);
  // Players 0 and 1 both declared falsely, and the line shown is player 1's, the later of the two.
  // Player 0 has no items, so taking the first would give a different result.
  EXPECT_EQ(mLines(lines), (std::vector<std::string>{"Exposed pung of terminals|4"}));
  EXPECT_TRUE(gMJBreakdownColumns(*fGame, *fScore, -1).fTotal.mIsEmpty());
  // In a hand without a winner the thrower's colour marks a false declarer, here player 0, while
  // player 2, who did nothing, stays plain.
  const std::array<uint32_t, 4> plates = gMJPlateColours(*fGame, *fScore);
  EXPECT_EQ(plates[0], kMJPlateThrower);
  EXPECT_EQ(plates[2], kMJPlatePlain);
}

TEST_F(tMJSheetTest, JapaneseLinesDoraTiersAndPayments) {
  mMake(kMJJapanese);
  fScore->fWinnersIndex = 0;
  fScore->fHandValues[0] = 30;
  fScore->fDoubleItems[0] = {29, 55, 55, 55};  // riichi and three dora
  // Counter sticks are worth 300 each here, so 2 of them make the 600 expected below.
  fScore->fDealerChips = 2;
  for (tPlayer* player : fGame->fPlayers) player->fJapaneseDiscards = 0;
  // Every player's value was set to 0 first, so this single 1 accounts for the one riichi stick of
  // 1000.
  fGame->mGetPlayer(2)->fJapaneseDiscards = 1;
  // The payment includes the sticks: 9600 - 1000 - 600 leaves the 8000 shown for the hand itself.
  mPay(1, 0, 9600);
  tMJBreakdown lines;
  lines.mBuild(*fGame, *fScore, -1);
  // The three equal dora items are gathered into one line of 3 han, and with riichi they make the
  // 4 han of the sum. The lone bar is the blank line between the elements and the sums.
  EXPECT_EQ(mLines(lines), (std::vector<std::string>{"Riichi|1 han", "Dora|3 han", "|", "Fu|30", "Han|4", "Hand|8000",
                                                     "Riichi sticks|1000", "Counter sticks|600"}));
  // The tier line: an empty name and the tier's text. 4 han 30 fu has none; 13 han of ordinary
  // elements make a counted yakuman.
  const std::vector<std::tuple<std::vector<int32_t>, std::string, std::string>> tiers = {
      {{50}, "Han|5", "Mangan"},
      {{29, 55, 55, 55}, "Han|4", ""},
      {{52, 29}, "Han|7", "Haneman"},
      {{52, 52}, "Han|12", "Sanbaiman"},
      {{50, 52, 47, 29, 55}, "Han|16", "Counted yakuman"}};
  // The han are added up from the items: 50 counts 5, 52 counts 6, 47 counts 3, and 29 and 55
  // count 1 each. The last row is therefore 5 + 6 + 3 + 1 + 1 = 16, past the 13 that a counted
  // yakuman needs.
  for (const auto& [doubles, han, tier] : tiers) {
    fScore->fDoubleItems[0] = doubles;
    lines.mBuild(*fGame, *fScore, -1);
    std::string shownTier;
    bool hanShown = false;
    for (size_t i = 0; i < lines.fNames.size(); ++i) {
      // The blank separator also has an empty name, so the value is tested too. When there is no
      // tier line, shownTier stays empty, which is what the 4 han row expects.
      if (lines.fNames[i].mIsEmpty() && !lines.fValues[i].mIsEmpty()) shownTier = gU(lines.fValues[i]);
      hanShown = hanShown || mLines(lines)[i] == han;
    }
    EXPECT_EQ(shownTier, tier) << han;
    EXPECT_TRUE(hanShown) << han;
  }
}

TEST_F(tMJSheetTest, AJapaneseDoubleWinShowsBothBreakdowns) {
  mMake(kMJJapanese);
  static_cast<tJapaneseGame*>(fGame)->mSetWinKind2();
  fScore->fWinnersIndex = 1;
  fScore->fSecondWinnerIndex = 3;
  fScore->fThrowerIndex = 0;
  fScore->fDoubleItems[1] = {19};
  fScore->fDoubleItems[3] = {20, 29};
  fScore->fHandValues = {0, 30, 0, 40};
  // One discarder pays both winners, each a separate amount, so the two totals below can be told
  // apart.
  mPay(0, 1, 1000);
  mPay(0, 3, 2600);
  tMJBreakdown lines;
  lines.mBuild(*fGame, *fScore, -1);
  EXPECT_EQ(mLines(lines).front(), "Pinfu|1 han");
  EXPECT_EQ(gU(gMJBreakdownColumns(*fGame, *fScore, -1).fTotal), "1000");
  // This call changes the record: builds and columns asked for with -1 follow the second winner
  // from here on, so player 3's lines and 2600 replace player 1's.
  ASSERT_TRUE(gMJShowSecondWinner(*fGame, *fScore));
  lines.mBuild(*fGame, *fScore, -1);
  EXPECT_EQ(mLines(lines)[0], "All simples (tanyao)|1 han");
  EXPECT_EQ(mLines(lines)[1], "Riichi|1 han");
  EXPECT_EQ(gU(gMJBreakdownColumns(*fGame, *fScore, -1).fTotal), "2600");
  EXPECT_FALSE(gMJShowSecondWinner(*fGame, *fScore));  // shown once
  // Puts the first winner back and clears the shown mark, so the record is again as it was before
  // the second breakdown was asked for.
  gMJRestoreFirstWinner(*fScore);
  EXPECT_EQ(fScore->fWinnersIndex, 1u);
  EXPECT_EQ(fScore->fSecondWinnerIndex, 3u);
  EXPECT_EQ(fScore->fSecondWinnerShown, 0u);
}

}  // namespace

namespace {

// Over a whole game of the computer players, every hand's breakdown total is what the winner's
// hand was worth (under the Japanese rules what the winner took in), never below 0, and the
// winner's income is above 0; a hand without a winner has no total. A chosen loser's total is
// that player's own hand value.
class MJBreakdownTotals : public testing::TestWithParam<int32_t> {};

TEST_P(MJBreakdownTotals, EveryHandsTotalIsTheWinnersValue) {
  tTableHarness table(GetParam(), 4242u);
  ASSERT_TRUE(table.mRunUntil([&] { return table.mGame().fState == tGame::kGameOver; }, 200000)) << table.fFault;
  tGame& game = table.mGame();
  int32_t records = 0, wins = 0;
  // The list is followed through fOlder, from the newest record back, so hand 0 in a failure
  // message is the last one played.
  for (tScore* score = game.fScoreList; score != nullptr; score = score->fOlder, ++records) {
    // An index of 4 or more names no seat and means nobody won; such a record must leave the loop
    // before `w` is used to index the hand values.
    const uint32_t w = score->fWinnersIndex;
    const tMJBreakdownColumns columns = gMJBreakdownColumns(game, *score, -1);
    if (w >= 4) {
      EXPECT_TRUE(columns.fTotal.mIsEmpty()) << "hand " << records;
      continue;
    }
    ++wins;
    const int32_t income = score->mGetWinnerIncome();
    EXPECT_GT(income, 0) << "hand " << records;
    // Under the Japanese rules the total is the money taken in, under the others the hand's own
    // value; that is also why the check of each chosen player below is skipped for the Japanese
    // game.
    const int32_t expected = GetParam() == kMJJapanese ? income : score->fHandValues[w];
    EXPECT_GE(expected, 0) << "hand " << records;
    EXPECT_EQ(gU(columns.fTotal), std::to_string(expected)) << "hand " << records;
    for (uint32_t chosen = 0; chosen < 4 && GetParam() != kMJJapanese; ++chosen)
      EXPECT_EQ(gU(gMJBreakdownColumns(game, *score, int32_t(chosen)).fTotal),
                std::to_string(score->fHandValues[chosen]))
          << "hand " << records << " player " << chosen;
  }
  // Guards against a pass by default: with an empty list, or with no hand won, the loop above
  // would have checked little or nothing.
  EXPECT_GE(records, 4);
  EXPECT_GE(wins, 1);
}

INSTANTIATE_TEST_SUITE_P(RuleSets, MJBreakdownTotals, testing::Values(kMJChinese, kMJWestern, kMJJapanese));

}  // namespace
