// From the win search to the payments: the winner's tiles are held loose (beside the melds already
// declared), the real win search finds the arrangements, the rating picks the best, and the hand
// settled with it gives the elements, values and payments each rule set's tables give.
#include <functional>

#include "mahjong/engine/tests/tMJScoreFixture.h"

namespace {

struct tWinCase {
  const char* fWhat;
  int32_t fRuleSet;
  std::function<void(tGame&)> fOptions;
  int32_t fWinner;
  const char* fTiles;  // the winner's: declared melds, then "?" and the loose tiles, the winning one last
  int32_t fDiscarder;  // -1: self-drawn
  std::array<const char*, 4> fOthers;
  const char* fPoints;  // the winner's
  const char* fDoubles;
  std::array<int32_t, 4> fValues;
  std::array<int32_t, 4> fIncome;
};

class tWinToPaymentTest : public tMJScoreTest {
 protected:
  void mRun(const tWinCase& c) {
    mStartHand(c.fRuleSet);
    if (c.fOptions) c.fOptions(*fGame);
    mHandOf(c.fWinner, c.fTiles, c.fDiscarder);
    for (int32_t i = 0; i < 4; ++i)
      if (c.fOthers[static_cast<size_t>(i)][0] != 0) mHandOf(i, c.fOthers[static_cast<size_t>(i)]);
    tPlayer& winner = mPlayer(c.fWinner);
    winner.mDeleteWinningArrangements();
    ASSERT_TRUE(winner.fHand->mFindWinningArrangements(winner.fWinningArrangements));
    const int32_t best = tScore::mBestArrangement(winner.fWinningArrangements);
    ASSERT_GE(best, 0);
    *winner.fHand = *winner.fWinningArrangements[static_cast<size_t>(best)];
    winner.fHand->mMovePairSetLast();  // as the game takes the win
    const tScore& score = mSettle(c.fWinner);
    const size_t w = static_cast<size_t>(c.fWinner);
    EXPECT_EQ(gCodes(score.fPointItems[w]), c.fPoints);
    EXPECT_EQ(gCodes(score.fDoubleItems[w]), c.fDoubles);
    EXPECT_EQ(score.fHandValues, c.fValues);
    EXPECT_EQ(mIncome(score), c.fIncome);
  }
};

TEST_F(tWinToPaymentTest, EveryRuleSetFromTheSearchToThePayments) {
  const tWinCase cases[] = {
      {"Chinese: only the winner is paid; chows alone get the no-points element",
       kMJChinese,
       [](tGame& game) { static_cast<tChineseGame&>(game).fRules.MJPayment = 1; },
       3,
       "+2k 3k 4k | ? 1k 2k 3k 6d 7d 8d 8b 8b 4b 5b 6b!",
       1,
       {"? E E E 1d 1d 1d", "", "", ""},
       "24 0",
       "",
       {0, 0, 0, 30},
       {-60, -30, -30, 120}},
      {"Western on a discard; the losers' best arrangements are found",
       kMJWestern,
       nullptr,
       2,
       "+E E E | 1b 1b 1b 1b | ? 5d 5d 5d 6k 7k 8k W W!",
       3,
       {"? Gr Gr Gr 2k 3k 4k 6d 6d 5b 7b N", "+S S S | ? 3k 3k 3k 7d 8d 9b 1k 2k 5k 5k", "",
        "? 1d 2d 3d 4b 4b 6k 8k N W E Rd"},
       "5 10 2 17 0",
       "2",
       {20, 20, 140, 0},
       {-240, -120, 560, -200}},
      {"Japanese: an open half flush with a dragon pung on a discard, 40 fu 3 han",
       kMJJapanese,
       nullptr,
       3,
       "+Rd Rd Rd | ? 3k 4k 6k 7k 8k 9k 9k 9k W W 2k!",
       1,
       {"", "", "", ""},
       "30 5 4",
       "24 44",
       {0, 0, 0, 40},
       {0, -5200, 0, 5200}},
      {"Japanese: four concealed pungs won on the pair by a discard, 26 han: twice the limit",
       kMJJapanese,
       nullptr,
       1,
       "? 3k 3k 3k 4k 4k 4k 5k 5k 5k 7k 7k 7k 9k 9k!",
       2,
       {"", "", "", ""},
       "",
       "70",
       {0, 0, 0, 0},
       {0, 64000, -64000, 0}},
      {"Japanese: all pungs with two kongs is toitoi; self-drawn, 60 fu 4 han, 4000 / 2000",
       kMJJapanese,
       nullptr,
       1,
       "3k 3k 3k 3k | +6b 6b 6b 6b | ? 7d 7d 7d 9b 9b 9b N N!",
       -1,
       {"", "", "", ""},
       "30 34 8 7 4 2 23",
       "36 37",
       {0, 60, 0, 0},
       {-4000, 8000, -2000, -2000}},
      {"Japanese: with three kongs it is three kongs, not toitoi; 80 fu 4 han",
       kMJJapanese,
       nullptr,
       1,
       "3k 3k 3k 3k | +6b 6b 6b 6b | 7d 7d 7d 7d | ? 9b 9b 9b N N!",
       -1,
       {"", "", "", ""},
       "30 34 8 7 8 4 23",
       "36 40",
       {0, 80, 0, 0},
       {-4000, 8000, -2000, -2000}},
      {"Japanese: a kan ura dora counts for a player in riichi; riichi, pinfu, all simples, self-drawn, 20 fu 5 han",
       kMJJapanese,
       [](tGame& game) {
         // The first kan dora indicator lies face up (a kong was declared); under it a 1k: the 2k is
         // kan ura dora.
         tWall& wall = *game.fWall;
         std::vector<tMJLogicTile*> dead;
         for (const char* name : {"9d", "9d", "9d", "9d", "N", "N", "E", "1k", "N", "N", "W", "W", "W", "W"})
           dead.push_back(gTakeTile(wall, name));
         dead[14 - 8]->fFaceUp = 1;
         wall.fDead = dead;
         game.fPlayers[1]->fJapaneseDiscards = 1;
       },
       1,
       "? 2k 3k 4k 5b 6b 7b 3d 4d 5d 6k 7k 8b 8b 8k!",
       -1,
       {"", "", "", ""},
       "31",
       "19 30 20 29 55",
       {0, 20, 0, 0},
       {-4000, 8000, -2000, -2000}},
  };
  for (const tWinCase& c : cases) {
    SCOPED_TRACE(c.fWhat);
    mRun(c);
    TearDown();
  }
}

}  // namespace
