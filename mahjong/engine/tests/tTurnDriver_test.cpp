// Whole games of four scripted players per rule set, headless, with the invariant checked after
// every engine call: the same seed gives the same transcript, no hand stalls, hands end in wins
// and in wall games; and the Charleston of the American and Western rules end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tMJLogicTile.h"
#include "mahjong/engine/tests/tMJTurnDriver.h"

namespace {

// An empty fFault means success. After a fault the transcript stays empty, because gPlay returns
// before it is copied, so check the fault before comparing transcripts.
struct tGamesResult {
  std::string fTranscript;
  int32_t fHands = 0;
  std::map<int32_t, int32_t> fResults;  // hand result -> hands
  int32_t fRiichi = 0;
  int32_t fDoraShown = 0;  // Japanese hands whose dead wall showed its dora indicator
  std::string fFault;
};

// Plays games until the given number of hands is reached; one line per hand with a digest of
// every state entered and move applied.
tGamesResult gPlay(int32_t ruleSet, uint32_t seed, int32_t hands, const std::function<void(tGame&)>& options) {
  // The outer loop starts a game and the inner one plays its hands, so a game that ends early is
  // followed by another. Each game's seed is the base seed plus the hands recorded so far: with
  // seed 1234 and nine hands in the first game, the second uses 1243. The run therefore depends on
  // its arguments alone.
  tGamesResult result;
  std::ostringstream out;
  while (result.fHands < hands) {
    tTurnDriver driver(ruleSet, seed + static_cast<uint32_t>(result.fHands), options);
    for (;;) {
      // Cleared for each hand so that the digest and the fault report cover that hand and no
      // earlier one.
      driver.fLog.clear();
      if (!driver.mPlayHand()) {
        result.fFault =
            driver.fFault.empty() ? "a stall in state " + std::to_string(driver.fGame->fState) : driver.fFault;
        // The last 20 log lines: with 35 lines it starts at index 15. The comparison comes first
        // because the size is unsigned and a subtraction below zero would wrap to a huge index.
        for (size_t i = driver.fLog.size() > 20 ? driver.fLog.size() - 20 : 0; i < driver.fLog.size(); ++i)
          result.fFault += "\n  " + driver.fLog[i];
        return result;
      }
      // Play can also end with the game over, which is not a hand to record. The second test drops
      // a hand played after the limit was reached, so fHands never passes the requested number.
      if (driver.fGame->fState == tGame::kGameOver || result.fHands >= hands) break;
      ++result.fHands;
      const tGame& g = *driver.fGame;
      ++result.fResults[g.fHandResult];
      const tMJLogicTile* indicator = g.fWall->mGetDoraIndicator();
      if (g.mGetRuleSet() == kMJJapanese && g.fWall->mGetDeadWallCount() > 0 && indicator != nullptr &&
          indicator->fFaceUp)
        ++result.fDoraShown;
      // Each byte is mixed in by xor and then a multiplication, so a changed order of bytes
      // changes the digest as well. The overflow wraps, which is defined for unsigned types, and
      // the cast keeps the result the same whether char is signed or not.
      uint64_t digest = 1469598103934665603ull;
      for (const std::string& line : driver.fLog) {
        for (const char c : line) digest = (digest ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        // rfind with position 0 tests for a line that starts with "move 1 ". Such lines count when
        // they contain " c1 " and are not marked as dropped, so the count depends on the exact
        // wording of the driver's log.
        if (line.find(" c1 ") != std::string::npos && line.rfind("move 1 ", 0) == 0 &&
            line.find("dropped") == std::string::npos)
          ++result.fRiichi;
      }
      // Written before mNextHand, since g refers to the live game and its wind, dealer and result
      // would then belong to the next hand.
      out << "hand " << result.fHands << " wind " << g.fRoundWind << " dealer " << g.mGetPlayerNumber(g.fSeatOrder[0])
          << " result " << g.fHandResult << " moves " << g.fMoveNumber << " digest " << digest << '\n';
      driver.mNextHand();
    }
  }
  result.fTranscript = out.str();
  return result;
}

struct tDriverCase {
  int32_t fRuleSet;
  bool fJokers;  // Western: with eight jokers nearly every hand is won before the wall ends
};

void PrintTo(const tDriverCase& c, std::ostream* out) {
  *out << "rule set " << c.fRuleSet << (c.fJokers ? " with jokers" : "");
}

class tTurnDriverTest : public ::testing::TestWithParam<tDriverCase> {};

TEST_P(tTurnDriverTest, WholeGamesRunWithoutStallAndRepeatForTheSameSeed) {
  const int32_t ruleSet = GetParam().fRuleSet;
  // The rule is set per game through this callback, which gPlay hands to each new driver. It needs
  // no capture because GetParam is static.
  const auto options = [](tGame& g) {
    if (g.mGetRuleSet() == kMJWestern) static_cast<tWesternGame&>(g).fRules.MJJokers = GetParam().fJokers ? 1 : 0;
  };
  constexpr int32_t kHands = 250;
  constexpr uint32_t kSeed = 1234;
  const auto start = std::chrono::steady_clock::now();
  const tGamesResult first = gPlay(ruleSet, kSeed, kHands, options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(first.fFault, "") << "seed " << kSeed;
  EXPECT_EQ(first.fHands, kHands);
  // The second run repeats the first in full. A difference in any state or move of a recorded hand
  // changes that hand's digest, and the transcripts then differ on its line.
  const tGamesResult second = gPlay(ruleSet, kSeed, kHands, options);
  EXPECT_EQ(first.fTranscript, second.fTranscript) << "seed " << kSeed;
  std::printf("rule set %d, seed %u: %d hands in %.2f s;", ruleSet, kSeed, first.fHands, seconds);
  for (const auto& [code, count] : first.fResults) std::printf(" result %d: %d", code, count);
  std::printf("; riichi %d\n", first.fRiichi);
  int32_t wins = 0;
  // Results 0 to 3 are the winning seats. A seat that never won has no entry, and at() would throw
  // for it, hence the count first.
  for (int32_t seat = 0; seat < 4; ++seat) wins += first.fResults.count(seat) ? first.fResults.at(seat) : 0;
  if (ruleSet != kMJWestern || !GetParam().fJokers) {
    EXPECT_GT(first.fResults.count(tGame::kWallExhausted), 0u) << "no wall game";
  }
  // American wins need the card engine, which a later part brings; the others win on their own.
  if (ruleSet != kMJAmerican) {
    EXPECT_GT(wins, 0) << "no win";
  }
  if (ruleSet == kMJJapanese) {
    EXPECT_GT(first.fRiichi, 0) << "no riichi";
    // fDoraShown goes up at most once per recorded hand, so equality means that no hand lacked a
    // face-up indicator.
    EXPECT_EQ(first.fDoraShown, first.fHands) << "every hand plays with its dead wall and dora";
  }
}

// The rule set number indexes the names, with an empty entry for 0. Test names must be unique
// within the suite and Western appears twice, so the case without jokers gets a suffix.
std::string gDriverCaseName(const ::testing::TestParamInfo<tDriverCase>& info) {
  static const char* const kNames[] = {"", "American", "Chinese", "Japanese", "Western"};
  const bool plain = info.param.fRuleSet == kMJWestern && !info.param.fJokers;
  return std::string(kNames[info.param.fRuleSet]) + (plain ? "WithoutJokers" : "");
}

INSTANTIATE_TEST_SUITE_P(RuleSets, tTurnDriverTest,
                         ::testing::Values(tDriverCase{kMJChinese, false}, tDriverCase{kMJWestern, true},
                                           tDriverCase{kMJWestern, false}, tDriverCase{kMJJapanese, false},
                                           tDriverCase{kMJAmerican, true}),
                         gDriverCaseName);

TEST(tComputerPlayersTest, TheGamesOwnComputerPlayersPlayWholeHands) {
  for (const int32_t ruleSet : {kMJChinese, kMJWestern, kMJJapanese}) {
    // The computer players pass no Charleston yet: the Western one is off.
    tTurnDriver driver(ruleSet, 99, [](tGame& g) {
      if (g.mGetRuleSet() == kMJWestern) static_cast<tWesternGame&>(g).fRules.MJCharleston = 0;
    });
    tAI ai;
    driver.fGame->fAI = &ai;
    // Stops after eight hands or when the game is over, whichever comes first.
    for (int32_t hand = 0; hand < 8 && driver.fGame->fState != tGame::kGameOver; ++hand) {
      ASSERT_TRUE(driver.mPlayHand()) << "rule set " << ruleSet << ": " << driver.fFault << " in state "
                                      << driver.fGame->fState << "\n"
                                      <<
          [&] {
            std::string tail;
            for (size_t i = driver.fLog.size() > 12 ? driver.fLog.size() - 12 : 0; i < driver.fLog.size(); ++i)
              tail += driver.fLog[i] + "\n";
            return tail;
          }();
      driver.mNextHand();
    }
    // ai is declared after driver and so is destroyed before it. Handing the game back to the
    // driver's own table keeps it from pointing at a computer player that is gone.
    driver.fGame->fAI = &driver.fTable;
  }
}

// The states a hand went through up to the first turn, with the hand sizes there.
struct tCharlestonRun {
  std::vector<int32_t> fStates;
  std::array<size_t, 4> fSizes{};
  size_t fPassLeft = 0;
  std::string fFault;
};

// Runs a new game with a fixed seed to its first turn and reads the path from the log. The script,
// if given, sets up the four players before anything runs; an empty function tests as false and is
// skipped.
tCharlestonRun gToFirstTurn(int32_t ruleSet, const std::function<void(tGame&)>& options,
                            const std::function<void(tScriptedTable&)>& script = {}) {
  tTurnDriver driver(ruleSet, 77, options);
  if (script) script(driver.fTable);
  tCharlestonRun run;
  if (!driver.mRunUntil([&] { return driver.fGame->fState == tGame::kPlayerTurn; }))
    run.fFault = driver.fFault + " stall";
  // The prefix "state " is six characters long, so the number starts at index 6.
  for (const std::string& line : driver.fLog)
    if (line.rfind("state ", 0) == 0) run.fStates.push_back(std::stoi(line.substr(6)));
  for (size_t i = 0; i < 4; ++i) {
    const tHand& hand = *driver.fGame->fSeatOrder[i]->fHand;
    // A set counts as three tiles whatever its size. The fourth tile of a kong is replaced by an
    // extra draw, so counted this way a hand with a kong still comes to 13, or 14 for the player
    // to move.
    run.fSizes[i] = hand.fConcealed.size() + static_cast<size_t>(hand.mGetSetCount()) * 3;
    run.fPassLeft += driver.fGame->fPlayers[i]->fHand->fPassList.size();
  }
  return run;
}

// Looks for the state anywhere in the run; neither the order nor the number of visits is tested.
bool gVisits(const tCharlestonRun& run, int32_t state) {
  return std::find(run.fStates.begin(), run.fStates.end(), state) != run.fStates.end();
}

TEST(tCharlestonTest, TheAmericanCharlestonRunsEndToEnd) {
  const struct {
    const char* fWhat;
    // The player who votes against the second Charleston, with -1 for nobody. A single refusal is
    // enough to skip states 10 and 11.
    int32_t fDecliner;
    bool fMish;
    std::vector<int32_t> fVisited, fSkipped;
  } cases[] = {
      {"all vote for the second Charleston", -1, false, {6, 7, 8, 9, 10, 11, 12, 15}, {13}},
      {"one decliner skips it", 2, false, {6, 7, 8, 9, 12, 15}, {10, 11, 13}},
      {"with the mish", -1, true, {6, 7, 8, 9, 10, 11, 12, 13, 15}, {}},
  };
  for (const auto& c : cases) {
    const tCharlestonRun run = gToFirstTurn(
        kMJAmerican, [&](tGame& g) { static_cast<tAmericanGame&>(g).fRules.MJMish = c.fMish ? 1 : 0; },
        [&](tScriptedTable& t) { t.fSecondCharlestonDecliner = c.fDecliner; });
    ASSERT_EQ(run.fFault, "") << c.fWhat;
    for (const int32_t s : c.fVisited) EXPECT_TRUE(gVisits(run, s)) << c.fWhat << ": state " << s;
    for (const int32_t s : c.fSkipped) EXPECT_FALSE(gVisits(run, s)) << c.fWhat << ": state " << s;
    // Every pass came home: the dealer holds 14, the others 13, nothing is left in transit.
    EXPECT_EQ(run.fSizes[0], 14u) << c.fWhat;
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(run.fSizes[i], 13u) << c.fWhat;
    EXPECT_EQ(run.fPassLeft, 0u) << c.fWhat;
  }
}

TEST(tCharlestonTest, OneFrishVoteRedealsWithTheSameDice) {
  tTurnDriver driver(kMJAmerican, 5, [](tGame& g) { static_cast<tAmericanGame&>(g).fRules.MJFrish = 1; });
  driver.fTable.fFrishVoter = 3;
  ASSERT_TRUE(driver.mRunUntil([&] { return driver.fGame->fState == tGame::kFrish; }));
  // A copy, so that the later comparison is with the dice of the first deal and not with the field
  // itself.
  const std::array<int32_t, 2> dice = driver.fGame->fDice;
  // The stop here is needed to see the count at 1: by the first Charleston it is back at 0.
  ASSERT_TRUE(driver.mRunUntil([&] { return driver.fGame->fState == tGame::kWaitWall; }));
  EXPECT_EQ(static_cast<tAmericanGame&>(*driver.fGame).fFrishCount, 1);
  ASSERT_TRUE(driver.mRunUntil([&] { return driver.fGame->fState == tGame::kCharleston1; })) << driver.fFault;
  EXPECT_EQ(driver.fGame->fDice, dice);
  EXPECT_EQ(static_cast<tAmericanGame&>(*driver.fGame).fFrishCount, 0);
}

TEST(tCharlestonTest, TheWesternCharlestonIsOfferedByItsOption) {
  // Both settings run the same seed. States 6, 7 and 8 must appear exactly when the option is on,
  // while state 15 is reached either way.
  for (const uint8_t on : {uint8_t{1}, uint8_t{0}}) {
    const tCharlestonRun run =
        gToFirstTurn(kMJWestern, [&](tGame& g) { static_cast<tWesternGame&>(g).fRules.MJCharleston = on; });
    ASSERT_EQ(run.fFault, "");
    for (const int32_t s : {6, 7, 8}) EXPECT_EQ(gVisits(run, s), on != 0) << "state " << s;
    EXPECT_TRUE(gVisits(run, 15));
    EXPECT_EQ(run.fPassLeft, 0u);
  }
}

}  // namespace

// The computer players of every skill play whole games alone, the Western Charleston included:
// no fault, no stall, wins and wall games, and the same transcript for the same seed.
TEST(tComputerPlayersTest, EverySkillPlaysWholeGamesTheSameForTheSameSeed) {
  for (const int32_t ruleSet : {kMJChinese, kMJWestern, kMJJapanese}) {
    constexpr uint32_t kSeed = 4242;
    // The four numbers are the skills of the players, with 2 used twice so that all three skills
    // share a table. The time taken is part of the result but is only printed, as it differs from
    // run to run.
    const tComputerGames first = gPlayComputerGames(ruleSet, kSeed, 40, {1, 2, 3, 2});
    ASSERT_EQ(first.fFault, "") << "rule set " << ruleSet << ", seed " << kSeed;
    EXPECT_EQ(first.fHands, 40);
    EXPECT_GT(first.fWins, 0) << "rule set " << ruleSet;
    const tComputerGames second = gPlayComputerGames(ruleSet, kSeed, 40, {1, 2, 3, 2});
    EXPECT_EQ(first.fTranscript, second.fTranscript) << "rule set " << ruleSet;
    std::printf("rule set %d: %d hands, %d wins, %d wall games, %.2f ms a hand\n", ruleSet, first.fHands, first.fWins,
                first.fWallGames, 1000 * first.fSeconds / first.fHands);
  }
}
