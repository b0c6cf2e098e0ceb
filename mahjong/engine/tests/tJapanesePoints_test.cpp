// The Japanese point table cell by cell: what a winner is paid for fu and han on a discard and by
// self-draw, for the dealer and for the others, the limit tiers, and the payments of an
// exhaustive draw.
#include "mahjong/engine/tests/tMJScoreFixture.h"

namespace {

struct tPointCell {
  int32_t fFu;
  int32_t fHan;
  int32_t fRon;         // a non-dealer on a discard
  int32_t fDealerRon;   // the dealer on a discard
  int32_t fDrawDealer;  // a non-dealer's self-draw: what the dealer pays
  int32_t fDrawOther;   //   and what each other player pays
  int32_t fDrawEach;    // the dealer's self-draw: what each player pays
};

// The standard table. Rounding up to the limit is the rule here: 30 fu 4 han and 60 fu 3 han
// count as a limit hand (7700 / 11600 and 3900 / 2000 shares become 8000 / 12000 and 4000 / 2000).
const tPointCell kTable[] = {
    {20, 2, 1300, 2000, 700, 400, 700},
    {20, 3, 2600, 3900, 1300, 700, 1300},
    {20, 4, 5200, 7700, 2600, 1300, 2600},
    {25, 2, 1600, 2400, 800, 400, 800},
    {25, 3, 3200, 4800, 1600, 800, 1600},
    {25, 4, 6400, 9600, 3200, 1600, 3200},
    {30, 1, 1000, 1500, 500, 300, 500},
    {30, 2, 2000, 2900, 1000, 500, 1000},
    {30, 3, 3900, 5800, 2000, 1000, 2000},
    {30, 4, 8000, 12000, 4000, 2000, 4000},
    {40, 1, 1300, 2000, 700, 400, 700},
    {40, 2, 2600, 3900, 1300, 700, 1300},
    {40, 3, 5200, 7700, 2600, 1300, 2600},
    {40, 4, 8000, 12000, 4000, 2000, 4000},
    {50, 1, 1600, 2400, 800, 400, 800},
    {50, 2, 3200, 4800, 1600, 800, 1600},
    {50, 3, 6400, 9600, 3200, 1600, 3200},
    {60, 1, 2000, 2900, 1000, 500, 1000},
    {60, 2, 3900, 5800, 2000, 1000, 2000},
    {60, 3, 8000, 12000, 4000, 2000, 4000},
    {70, 1, 2300, 3400, 1200, 600, 1200},
    {70, 2, 4500, 6800, 2300, 1200, 2300},
    {80, 1, 2600, 3900, 1300, 700, 1300},
    {80, 2, 5200, 7700, 2600, 1300, 2600},
    {90, 1, 2900, 4400, 1500, 800, 1500},
    {90, 2, 5800, 8700, 2900, 1500, 2900},
    {100, 1, 3200, 4800, 1600, 800, 1600},
    {100, 2, 6400, 9600, 3200, 1600, 3200},
    {110, 1, 3600, 5300, 1800, 900, 1800},
    {110, 2, 7100, 10600, 3600, 1800, 3600},
    // Mangan reached by fu and han, and the limit tiers by han alone.
    {20, 5, 8000, 12000, 4000, 2000, 4000},
    {40, 5, 8000, 12000, 4000, 2000, 4000},
    {30, 6, 12000, 18000, 6000, 3000, 6000},
    {30, 7, 12000, 18000, 6000, 3000, 6000},
    {30, 8, 16000, 24000, 8000, 4000, 8000},
    {30, 10, 16000, 24000, 8000, 4000, 8000},
    {30, 11, 24000, 36000, 12000, 6000, 12000},
    {30, 12, 24000, 36000, 12000, 6000, 12000},
    {0, 13, 32000, 48000, 16000, 8000, 16000},
    {0, 26, 64000, 96000, 32000, 16000, 32000},
    {0, 39, 96000, 144000, 48000, 24000, 48000},
    // An open hand of chows stays at 20 fu 1 han here (published rules make it 30 fu, 1000).
    {20, 1, 700, 1000, 400, 200, 400},
};

TEST(tJapanesePoints, TheStandardTableCellByCell) {
  for (const tPointCell& cell : kTable) {
    SCOPED_TRACE(std::to_string(cell.fFu) + " fu " + std::to_string(cell.fHan) + " han");
    const tScore::tJapanesePoints other = tScore::mJapanesePoints(cell.fFu, cell.fHan, false);
    const tScore::tJapanesePoints dealer = tScore::mJapanesePoints(cell.fFu, cell.fHan, true);
    EXPECT_EQ(other.fRon, cell.fRon);
    EXPECT_EQ(dealer.fRon, cell.fDealerRon);
    EXPECT_EQ(other.fDealerShare, cell.fDrawDealer);
    EXPECT_EQ(other.fOtherShare, cell.fDrawOther);
    EXPECT_EQ(dealer.fDealerShare, cell.fDrawEach);
    EXPECT_EQ(dealer.fOtherShare, cell.fDrawEach);
    // What a responsible player pays: the whole self-draw.
    EXPECT_EQ(other.fFull, cell.fDrawDealer + 2 * cell.fDrawOther);
    EXPECT_EQ(dealer.fFull, 3 * cell.fDrawEach);
  }
}

class tJapaneseDrawTest : public tMJScoreTest {};

// The payments of an exhaustive draw: 3000 in all from the players not ready to those ready.
TEST_F(tJapaneseDrawTest, ExhaustiveDrawPaymentsAddUpTo3000) {
  const struct {
    const char* fWhat;
    std::array<uint8_t, 4> fTenpai;
    std::array<uint8_t, 4> fMeetsMinimum;
    bool fFormal;  // MJKeishiki
    int32_t fResult;
    std::array<int32_t, 4> fIncome;
  } cases[] = {
      {"one ready: 1000 from each of the three", {0, 1, 0, 0}, {}, true, 4, {-1000, 3000, -1000, -1000}},
      {"two ready: 750 from each of the other two", {1, 0, 1, 0}, {}, true, 4, {1500, -1500, 1500, -1500}},
      {"three ready: 1000 from the last", {1, 1, 0, 1}, {}, true, 4, {1000, 1000, -3000, 1000}},
      {"all ready: nothing", {1, 1, 1, 1}, {}, true, 4, {0, 0, 0, 0}},
      {"nobody ready: nothing", {0, 0, 0, 0}, {}, true, 4, {0, 0, 0, 0}},
      {"without formal ready, a hand must have a yaku",
       {1, 1, 0, 0},
       {0, 1, 0, 0},
       false,
       4,
       {-1000, 3000, -1000, -1000}},
      {"an abortive draw pays nothing", {0, 1, 0, 0}, {}, true, 7, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fWhat);
    mStartHand(kMJJapanese);
    static_cast<tJapaneseGame&>(*fGame).fRules.MJKeishiki = c.fFormal;
    for (int32_t i = 0; i < 4; ++i) {
      mHand(i).fTenpai = c.fTenpai[static_cast<size_t>(i)];
      mPlayer(i).fMeetsMinimum = c.fMeetsMinimum[static_cast<size_t>(i)];
    }
    const tScore& score = mSettle(c.fResult);
    EXPECT_EQ(mIncome(score), c.fIncome);
    EXPECT_EQ(score.fWinnersIndex, tScore::kNobody);
    EXPECT_EQ(score.mGetWinnerIncome(), 0);
    TearDown();
  }
}

// Counter sticks: 300 each from the discarder, 100 each from everybody after a self-draw.
TEST_F(tJapaneseDrawTest, CounterSticksFollowTheWayOfWinning) {
  for (const int32_t discarder : {2, -1}) {
    SCOPED_TRACE(discarder);
    mStartHand(kMJJapanese);
    fGame->fDealerChips = 2;
    // Pinfu and all simples, concealed: 30 fu 2 han on a discard; self-drawn 20 fu 3 han.
    mHandOf(1, "2k 3k 4k | 5b 6b 7b | 3d 4d 5d | 6k 7k 8k! | 8b 8b", discarder);
    const tScore& score = mSettle(1);
    const std::array<int32_t, 4> expected =
        discarder >= 0 ? std::array<int32_t, 4>{0, 2600, -2600, 0} : std::array<int32_t, 4>{-1500, 3300, -900, -900};
    EXPECT_EQ(mIncome(score), expected);
    EXPECT_EQ(score.fDealerChips, 2u);
    TearDown();
  }
}

}  // namespace
