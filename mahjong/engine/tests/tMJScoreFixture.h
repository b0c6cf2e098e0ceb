// The scoring tests' fixture: a game of one rule set in the middle of a hand (players past their
// first turn, discards made), finished hands built by name, the settlement of the end of the hand
// as the game runs it, and the checks every settlement must pass.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "mahjong/engine/tScore.h"
#include "mahjong/engine/tests/tMJTestSupport.h"
#include "testsupport/tMJTestHands.h"

class tMJScoreTest : public tMJGameTest {
 protected:
  // The Japanese special-hands table the tests use: the first, third and last entries have
  // elements of their own.
  enum eJapaneseSpecial : int32_t {
    kThirteenOrphans = 0,
    kBigFourWinds = 1,
    kNineGates = 2,
    kBigThreeDragons = 3,
    kFourConcealed = 4,
    kSevenPairs = 5
  };

  void mStartHand(int32_t ruleSet) {
    fFake.fLocalPlayer = 0;
    mStart(ruleSet);
    fGame->fDiscardCount = 20;
    for (tPlayer* player : fGame->fPlayers) player->fFirstTurn = 0;
    if (ruleSet == kMJJapanese) {
      tSpecialHands& table = fGame->fSpecialHands;
      table.mAdd("Thirteen orphans", 1);
      table.mAdd(fFake.fTexts["tBig4Winds"], 2);
      table.mAdd("Nine gates", 1);
      table.mAdd(fFake.fTexts["tBig3Dragons"], 1);
      table.mAdd(fFake.fTexts["tFourConPongs"], 1);
      table.mAdd("Seven pairs", 0);
    }
  }

  // The hand of a player by name (tMJTestHands.h); the winning tile from the discarder, or drawn
  // when discarder is -1.
  void mHandOf(int32_t player, const std::string& spec, int32_t discarder = -1) {
    tMJHandBuild build;
    build.fDiscarder = discarder >= 0 ? &mPlayer(discarder) : nullptr;
    ASSERT_TRUE(gBuildHand(*fGame, mPlayer(player), spec, build)) << spec;
  }

  // Ends the hand with the result, as the game does: the losers' tiles arranged (Chinese with
  // every player settling, Western), a fresh record linked and settled. Checks the invariants.
  tScore& mSettle(int32_t handResult) {
    fGame->fHandResult = handResult;
    std::array<int32_t, 4> before{};
    for (size_t i = 0; i < 4; ++i) before[i] = mPlayer(static_cast<int32_t>(i)).fScore;
    const int32_t kitty = fGame->fKitty;
    const bool arrange =
        fGame->mGetRuleSet() == kMJWestern || (fGame->mGetRuleSet() == kMJChinese && fGame->mGetPaymentMode() == 2);
    if (arrange) {
      for (tPlayer* player : fGame->fPlayers) EXPECT_TRUE(fGame->mStepSettlement(player));
    }
    auto* score = new tScore(*fGame);
    fGame->mLinkScore(score);
    score->mSettle();
    mExpectSettled(*score, before, kitty);
    return *score;
  }

  // Antisymmetric with a zero diagonal, the scores moved by the column sums, the old scores kept.
  void mExpectSettled(const tScore& score, const std::array<int32_t, 4>& before, int32_t kitty) {
    const bool american = fGame->mGetRuleSet() == kMJAmerican;
    int32_t total = 0;
    for (size_t r = 0; r < 4; ++r) {
      EXPECT_EQ(score.fPayMatrix[r][r], 0);
      for (size_t c = 0; c < 4; ++c) EXPECT_EQ(score.fPayMatrix[r][c], -score.fPayMatrix[c][r]) << r << "," << c;
    }
    for (size_t k = 0; k < 4; ++k) {
      const tPlayer& player = american ? mColumnPlayer(static_cast<int32_t>(k)) : mPlayer(static_cast<int32_t>(k));
      const size_t number = static_cast<size_t>(fGame->mGetPlayerNumber(&player));
      int32_t column = 0;
      for (size_t r = 0; r < 4; ++r) column += score.fPayMatrix[r][k];
      const int32_t won = k == score.fWinnersIndex && fGame->mGetRuleSet() == kMJWestern ? score.fKittyWon : 0;
      EXPECT_EQ(score.fOldScores[k], before[number]) << "column " << k;
      EXPECT_EQ(player.fScore, before[number] + column + won) << "column " << k;
      total += player.fScore - before[number];
    }
    EXPECT_EQ(total, score.fKittyWon) << "points appear or vanish";
    EXPECT_LE(score.fKittyWon, kitty);
  }

  // Three hands settled one after the other: a Chinese self-draw, a discard win, a false
  // declaration.
  void mPlayThreeHands() {
    mStartHand(kMJChinese);
    mHandOf(1, "+Rd Rd Rd | 2b 2b 2b | 9k 9k 9k | 3d 4d 5d! | Wh Wh");
    mSettle(1);
    mPlayer(1).mNewHand();
    fGame->fWall->mReset();
    mHandOf(2, "1b 1b 1b | +Gr Gr Gr | 6d 7d 8d | 3k 4k 5k | 7b 7b!", 3);
    mSettle(2);
    mPlayer(2).mNewHand();
    fGame->fWall->mReset();
    mPlayer(3).fFalseDeclared = 1;
    mSettle(5);
  }

  // The player of an American column (column 0 the user).
  tPlayer& mColumnPlayer(int32_t column) {
    const int32_t user = mPlayer(fFake.fLocalPlayer).mGetSeatIndex();
    return *fGame->fSeatOrder[static_cast<size_t>((user + column) % 4)];
  }

  std::array<int32_t, 4> mIncome(const tScore& score) const {
    std::array<int32_t, 4> income{};
    for (size_t c = 0; c < 4; ++c)
      for (size_t r = 0; r < 4; ++r) income[c] += score.fPayMatrix[r][c];
    return income;
  }
};

// Element codes as "1 2 16".
inline std::string gCodes(const std::vector<int32_t>& codes) {
  std::string out;
  for (const int32_t code : codes) {
    if (!out.empty()) out.push_back(' ');
    out.append(std::to_string(code));
  }
  return out;
}
