// Whole games of four scripted players per rule set, headless, with the invariant checked after
// every engine call: the same seed gives the same transcript, and no hand stalls.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "mahjong/engine/tests/tMJTurnDriver.h"

namespace {

struct tGamesResult {
  std::string fTranscript;
  int32_t fHands = 0;
  std::string fFault;
};

// Plays games until the given number of hands is reached; one line per hand.
tGamesResult gPlay(int32_t ruleSet, uint32_t seed, int32_t hands) {
  tGamesResult result;
  std::ostringstream out;
  while (result.fHands < hands) {
    tTurnDriver driver(ruleSet, seed + static_cast<uint32_t>(result.fHands));
    for (int32_t hand = 0; result.fHands < hands; ++hand) {
      if (!driver.mPlayHand()) {
        result.fFault = driver.fFault.empty() ? "a stall in state " + std::to_string(driver.fGame->fState) +
                                                    " (requested " + std::to_string(driver.fGame->fRequestedState) + ")"
                                              : driver.fFault;
        for (size_t i = driver.fLog.size() > 30 ? driver.fLog.size() - 30 : 0; i < driver.fLog.size(); ++i)
          result.fFault += "\n  " + driver.fLog[i];
        return result;
      }
      if (driver.fGame->fState == tGame::kGameOver) break;
      ++result.fHands;
      const tGame& g = *driver.fGame;
      out << "hand " << result.fHands << " wind " << g.fRoundWind << " result " << g.fHandResult << " moves "
          << g.fMoveNumber << " scores";
      for (const tPlayer* p : g.fPlayers) out << ' ' << p->fScore;
      out << '\n';
      driver.mNextHand();
    }
  }
  result.fTranscript = out.str();
  return result;
}

class tTurnDriverTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(tTurnDriverTest, WholeGamesRunWithoutStallAndRepeatForTheSameSeed) {
  const int32_t ruleSet = GetParam();
  constexpr int32_t kHands = 60;
  const auto start = std::chrono::steady_clock::now();
  const tGamesResult first = gPlay(ruleSet, 1234, kHands);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(first.fFault, "") << "seed 1234";
  const tGamesResult second = gPlay(ruleSet, 1234, kHands);
  EXPECT_EQ(first.fTranscript, second.fTranscript);
  std::printf("rule set %d: %d hands in %.2f s\n", ruleSet, first.fHands, seconds);
  std::printf("%s", first.fTranscript.substr(0, 400).c_str());
}

INSTANTIATE_TEST_SUITE_P(RuleSets, tTurnDriverTest,
                         ::testing::Values(kMJChinese, kMJWestern, kMJJapanese, kMJAmerican));

}  // namespace
