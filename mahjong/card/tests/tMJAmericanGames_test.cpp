// American games of the computer players with the real card engine installed in the game: the
// Charleston with its votes, the courtesy pass, wins from the card and wall games, the tile
// accounting checked after every engine call, and the same transcript for the same seed.
#include <gtest/gtest.h>

#include <cstdio>

#include "mahjong/card/tests/tMJCardFixture.h"
#include "mahjong/engine/tests/tMJTurnDriver.h"

namespace {

// The card files the build writes, into the game's own card engine.
void gInstallCard(tTurnDriver& driver) {
  static const std::vector<uint8_t> melds = gBytes(gReadTestFile(J8_MELD_FILE));
  static const std::vector<uint8_t> card = gBytes(gReadTestFile(J8_CARD_FILE));
  tGame& game = *driver.fGame;
  gInstallCardEngine(game);
  *game.mCardText() = card;
  ASSERT_TRUE(game.fCards->mLoadCard(melds, card));
  game.fCards->mStartHand();
}

}  // namespace

TEST(tMJAmericanGamesTest, TheGameTakesTheCardEngineOnlyForTheAmericanRules) {
  for (const int32_t ruleSet : {kMJAmerican, kMJChinese, kMJJapanese, kMJWestern}) {
    std::unique_ptr<tGame> game = gMJNewGame(ruleSet);
    gInstallCardEngine(*game);
    EXPECT_EQ(dynamic_cast<tMJCardDB*>(game->fCards) != nullptr, ruleSet == kMJAmerican) << "rule set " << ruleSet;
    // A simulation shares the engine.
    std::unique_ptr<tGame> copy(game->mClone());
    EXPECT_EQ(copy->fCards, game->fCards);
    game->mAdoptCards(nullptr);
    EXPECT_EQ(game->fCards, &gMJNoCards());
  }
}

TEST(tMJAmericanGamesTest, ComputerPlayersPlayWholeAmericanGamesFromTheCard) {
  constexpr uint32_t kSeed = 77;
  const auto options = [](tTurnDriver& driver) {
    gInstallCard(driver);
    auto& rules = static_cast<tAmericanGame&>(*driver.fGame).fRules;
    rules.MJFrish = 1;
  };
  const tComputerGames first = gPlayComputerGames(kMJAmerican, kSeed, 24, {1, 2, 3, 2}, options);
  ASSERT_EQ(first.fFault, "") << "seed " << kSeed;
  EXPECT_EQ(first.fHands, 24);
  EXPECT_GT(first.fWins, 0) << "no hand was won from the card";
  const tComputerGames second = gPlayComputerGames(kMJAmerican, kSeed, 24, {1, 2, 3, 2}, options);
  EXPECT_EQ(first.fTranscript, second.fTranscript);
  std::printf("American: %d hands, %d wins, %d wall games, %.1f ms a hand\n", first.fHands, first.fWins,
              first.fWallGames, 1000 * first.fSeconds / first.fHands);
}
