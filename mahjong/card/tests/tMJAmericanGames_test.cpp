// American games of the computer players with the real card engine installed in the game: the
// Charleston with its votes, the courtesy pass, wins from the card and wall games, the tile
// accounting checked after every engine call, and the same transcript for the same seed.
#include <gtest/gtest.h>

#include <cstdio>

#include "mahjong/card/tests/tMJCardFixture.h"
#include "mahjong/engine/tAI.h"
#include "mahjong/engine/tHand.h"
#include "mahjong/engine/tPlayer.h"
#include "testsupport/tMJTurnDriver.h"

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

// A stage that serves the meld file the build writes, and records the problems it is told.
class tCardStage : public tScriptedTable {
 public:
  bool mReadDataFile(const tString& path, size_t limit, std::vector<uint8_t>& bytes) override {
    if (std::string(path.mGetCString()) != "melds.cd" || !fHasMelds) return false;
    bytes = gBytes(gReadTestFile(J8_MELD_FILE));
    return bytes.size() <= limit;
  }
  void mReportProblem(const char* tag, const tString&) override { fProblems.push_back(tag); }
  bool fHasMelds = true;
  std::vector<std::string> fProblems;
};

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
  constexpr int32_t kHands = 12;
  const auto options = [](tTurnDriver& driver) {
    gInstallCard(driver);
    auto& rules = static_cast<tAmericanGame&>(*driver.fGame).fRules;
    rules.MJFrish = 1;
  };
  const tComputerGames first = gPlayComputerGames(kMJAmerican, kSeed, kHands, {1, 2, 3, 2}, options);
  ASSERT_EQ(first.fFault, "") << "seed " << kSeed;
  EXPECT_EQ(first.fHands, kHands);
  EXPECT_GT(first.fWins, 0) << "no hand was won from the card";
  // The same seed plays the same hands (the first half again, to keep the run short).
  const tComputerGames second = gPlayComputerGames(kMJAmerican, kSeed, kHands / 2, {1, 2, 3, 2}, options);
  ASSERT_FALSE(second.fTranscript.empty());
  EXPECT_EQ(first.fTranscript.substr(0, second.fTranscript.size()), second.fTranscript);
  std::printf("American: %d hands, %d wins, %d wall games, %.1f ms a hand\n", first.fHands, first.fWins,
              first.fWallGames, 1000 * first.fSeconds / first.fHands);
}

TEST(tMJAmericanGamesTest, AGuestLoadsTheCardOfTheOptionsPacketOnlyWhenItReads) {
  const std::vector<uint8_t> card = gBytes(gReadTestFile(J8_CARD_FILE));
  struct tCase {
    const char* fName;
    std::vector<uint8_t> fText;
    bool fMelds;
    bool fTaken;
  };
  const std::vector<uint8_t> huge(tGame::kMaxCardTextBytes + 1, 'x');
  for (const tCase& c : {tCase{"the card", card, true, true}, tCase{"no text", {}, true, false},
                         tCase{"not a card", gBytes("hello"), true, false}, tCase{"too long", huge, true, false},
                         tCase{"no meld file", card, false, false}}) {
    SCOPED_TRACE(c.fName);
    tCardStage stage;
    stage.fHasMelds = c.fMelds;
    std::unique_ptr<tGame> game = gMJNewGame(kMJAmerican);
    gInstallCardEngine(*game);
    game->fStage = &stage;
    auto& american = static_cast<tAmericanGame&>(*game);
    american.fCardText = gBytes("before");
    const auto& db = static_cast<const tMJCardDB&>(*game->fCards);
    EXPECT_EQ(american.mTakeOptionsCard(c.fText), c.fTaken);
    EXPECT_EQ(db.mHandCount() > 0, c.fTaken);
    EXPECT_EQ(american.fCardText, c.fTaken ? card : gBytes("before"));
    EXPECT_EQ(stage.fProblems.empty(), c.fTaken);
  }
}

TEST(tMJAmericanGamesTest, ARestoredGameLoadsItsCardAgainAndWritesTheSameRecord) {
  tTurnDriver driver(kMJAmerican, 5, {});
  tAI ai;
  driver.fGame->fAI = &ai;
  gInstallCard(driver);
  ASSERT_TRUE(driver.mRunUntil([&] { return driver.fGame->fState == tGame::kPlayerTurn; }, 3000)) << driver.fFault;
  std::vector<uint8_t> record;
  driver.fGame->mWriteState(record);

  tCardStage stage;
  stage.fTexts = driver.fTable.fTexts;
  std::unique_ptr<tGame> fresh = gMJNewGame(kMJAmerican);
  gInstallCardEngine(*fresh);
  fresh->fStage = &stage;
  size_t pos = 0;
  fresh->mReadState(record.data(), record.size(), pos);
  EXPECT_EQ(pos, record.size());
  const auto& db = static_cast<const tMJCardDB&>(*fresh->fCards);
  EXPECT_GT(db.mHandCount(), 0u) << "the card came back into the card engine";
  EXPECT_NE(fresh->fPlayers[0]->fHand->mGetBestCardHand(), tMJCardEngine::kNoMatch);
  std::vector<uint8_t> again;
  fresh->mWriteState(again);
  EXPECT_EQ(again, record);
  driver.fGame->fAI = &driver.fTable;
}
