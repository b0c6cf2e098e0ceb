// The computer opponent: its pace, its watchdogs, its memory of the Slayer's placements, the
// danger score's trial removal and the failures of its choices.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ravelstone/tRVAI.h"
#include "game/ravelstone/tests/tRVFixture.h"

namespace {

TEST(RVOpponent, TimingTable) {
  // The person plays the Master: the opponent is the Slayer and moves first.
  tRVTableOptions options;
  options.fSeed = 21;
  options.fPersonIsMaster = true;
  options.fKeepHistory = true;
  tRVTable table(options);
  ASSERT_TRUE(table.mPlay(40000));
  double firstClick = -1, minBetween = 1e18, minAfterTurn = 1e18, last = -1, turnBegan = -1;
  for (const tRVSent& sent : table.mSent()) {
    const auto* click = std::get_if<tClickCommand>(&sent.fCommand);
    const auto* space = std::get_if<tRVSpaceClickCommand>(&sent.fCommand);
    const int32_t player = click != nullptr ? click->fPlayer : space != nullptr ? space->fPlayer : -1;
    if (const auto* move = std::get_if<tRVMoveCommand>(&sent.fCommand); move != nullptr && move->fPlayer == 0)
      turnBegan = sent.fTime;  // the person's move ends the Master's turn
    if (player != 1) continue;
    if (firstClick < 0) firstClick = sent.fTime;
    if (last >= 0) minBetween = std::min(minBetween, sent.fTime - last);
    if (turnBegan >= 0) {
      minAfterTurn = std::min(minAfterTurn, sent.fTime - turnBegan);
      turnBegan = -1;
    }
    last = sent.fTime;
  }
  struct tRow {
    const char* fName;
    double fMeasured;
    double fAtLeast;
  };
  for (const tRow& row : {tRow{"first click after the deal", firstClick, tRVAI::kBindDelay},
                          tRow{"first click after its turn began", minAfterTurn, tRVAI::kTurnDelay},
                          tRow{"between two of its clicks", minBetween, tRVAI::kClickDelay}})
    EXPECT_GE(row.fMeasured, row.fAtLeast) << row.fName;
  EXPECT_LT(minBetween, 1e18);
  EXPECT_LT(minAfterTurn, 1e18);
}

TEST(RVOpponent, WatchdogTable) {
  struct tRow {
    const char* fName;
    uint32_t fState;
    double fNow;
    bool fReset;
  };
  // At one machine the first click's watchdog runs too: a deliberate difference from the older
  // opponent, whose refused pair would otherwise leave it waiting for good.
  const tRow rows[] = {
      {"second click unanswered for 6 s", kRVAIReadyForSecondClick, 6000001, true},
      {"second click unanswered for 5.9 s", kRVAIReadyForSecondClick, 5900000, false},
      {"first click unanswered for 3 s, at one machine", kRVAIReadyForFirstClick, 3000001, true},
      {"first click unanswered for 2.9 s", kRVAIReadyForFirstClick, 2900000, false},
      {"a finished turn still on after 6 s", kRVAITurnFinished, 6000001, true},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fName);
    tRVBench bench(3);
    bench.mLoad(tRVBoardSpec::mStandard());
    tRVAI* ai = bench.mGame().mOpponent();
    ASSERT_NE(ai, nullptr);
    bench.mGame().mSetCurrentPlayer(1);
    ai->fState = row.fState;
    ai->mClickAnswered() = 0;
    ai->fActionApplied = 0;
    ai->fNextActionTime = 0;
    ai->mThink(row.fNow);
    // Reset, it chooses its action afresh at once: its click is the first thing it sends.
    EXPECT_EQ(!bench.fNet.fSent.empty(), row.fReset);
    EXPECT_EQ(ai->fState, row.fReset ? uint32_t{kRVAIReadyForSecondClick} : row.fState);
  }
}

TEST(RVOpponent, RememberAndForgetSequences) {
  tRVBench bench(3);
  bench.mLoad(tRVBoardSpec::mStandard());
  tRVAI& ai = *bench.mGame().mOpponent();
  const int32_t a = bench.mTileOfFace(40), b = bench.mTileOfFace(44), c = bench.mTileOfFace(48),
                d = bench.mTileOfFace(52), e = bench.mTileOfFace(56), f = bench.mTileOfFace(60);
  const int32_t handTile = bench.mTileOfFace(4);  // a tile in a hand is stale
  auto set = [&](std::array<int32_t, 5> entries) { std::copy(entries.begin(), entries.end(), ai.fRemembered); };
  auto got = [&]() {
    return std::array<int32_t, 5>{ai.fRemembered[0], ai.fRemembered[1], ai.fRemembered[2], ai.fRemembered[3],
                                  ai.fRemembered[4]};
  };
  // Five placements on the board, then a sixth: the oldest goes.
  set({-1, -1, -1, -1, -1});
  for (int32_t id : {a, b, c, d, e}) ai.mRememberTile(id);
  EXPECT_EQ(got(), (std::array<int32_t, 5>{a, b, c, d, e}));
  ai.mRememberTile(f);
  EXPECT_EQ(got(), (std::array<int32_t, 5>{b, c, d, e, f}));
  // A stale entry goes before the oldest does.
  set({a, handTile, c, d, e});
  ai.mRememberTile(f);
  EXPECT_EQ(got(), (std::array<int32_t, 5>{a, c, d, e, f}));
  // With entry 0 empty the new tile takes it and the others stay.
  set({-1, b, -1, d, -1});
  ai.mRememberTile(f);
  EXPECT_EQ(got(), (std::array<int32_t, 5>{f, b, -1, d, -1}));
  // Forgetting with entry 0 stale clears only entry 0.
  set({handTile, b, c, handTile, e});
  ai.mForgetStaleTiles();
  EXPECT_EQ(got(), (std::array<int32_t, 5>{-1, b, c, handTile, e}));
  set({a, handTile, c, handTile, e});
  ai.mForgetStaleTiles();
  EXPECT_EQ(got(), (std::array<int32_t, 5>{a, -1, c, -1, e}));
}

TEST(RVOpponent, TheDangerScoreTrialLeavesTheBoardAsItWas) {
  tRVBench bench(3);
  tRVBoardSpec spec = tRVBoardSpec::mStandard();
  spec.fPlaced[2].push_back({6, 6, 1, 2});  // on the Heart, matching the Master's 3
  spec.fPlaced[2].push_back({4, 6, 1, 6});
  spec.fMaster = {3, 7, 32};
  bench.mLoad(spec);
  tRVGame& game = bench.mGame();
  tRVAI& ai = *game.mOpponent();
  game.mSetCurrentPlayer(1);
  auto snapshot = [&]() {
    std::vector<const void*> links;
    for (int32_t i = 0; i < game.mGetLayout().mNumPositions(); ++i)
      links.push_back(game.mGetLayout().mPositionAt(i)->fTileObj);
    for (int32_t i = 0; i < game.mTileCount(); ++i) links.push_back(game.mGetTile(i)->fPos);
    return links;
  };
  const std::vector<const void*> before = snapshot();
  const std::string line = gRVBoardLine(game);
  ai.fHand = {bench.mTileOfFace(3), bench.mTileOfFace(7), bench.mTileOfFace(32)};
  ai.mScanBoard(true);
  int32_t total = 0;
  for (int32_t tile : ai.fHand) total += ai.mDangerScore(tile);
  EXPECT_GT(total, 0);  // the trial ran: the tile of face 2 rests on the Heart
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(gRVBoardLine(game), line);
}

TEST(RVOpponent, AFailedChoiceIsAFailureAndNoChoiceIsMadeFromNothing) {
  tRVBench bench(3);
  bench.mLoad(tRVBoardSpec::mStandard());
  tRVAI& ai = *bench.mGame().mOpponent();
  ai.fTargetPositions.clear();
  bool isSpace = false;
  int32_t target = 7;
  EXPECT_EQ(ai.mChoosePosition(isSpace, target), nullptr);
  EXPECT_EQ(target, -1);
  EXPECT_EQ(ai.fChoiceFailures, 1);
  // Candidates that cannot carry a tile are all rejected: a layer-1 place over an empty Heart.
  ai.fTargetPositions = {bench.mGame().mGetLayout().mFindPosition(6, 6, 1)->fIndex};
  bench.mGame().mGetLayout().mFindPosition(6, 6, 0)->fTileObj->fState = 14;
  EXPECT_EQ(ai.mChoosePosition(isSpace, target), nullptr);
  ai.fHand.clear();
  EXPECT_EQ(ai.mChooseMasterTile(), -1);
  ai.fHand.assign(6, -1);
  bool paired = true;
  EXPECT_EQ(ai.mChooseSlayerSlot(paired), -1);
  EXPECT_FALSE(paired);
}

}  // namespace

namespace {

TEST(RVOpponent, APowerTileIsKnownByItsFaceWhateverItsId) {
  tRVBench bench(3);
  tRVBoardSpec spec = tRVBoardSpec::mStandard();
  spec.fMaster = {150, 28, 32};
  bench.mLoad(spec);
  tRVAI& ai = *bench.mGame().mOpponent();
  const int32_t power = bench.mTileOfFace(150);
  ASSERT_LT(power, 144);  // the arrangement numbers the tiles in its own order
  ai.fHand = {power, bench.mTileOfFace(28)};
  ai.mScanBoard(true);
  ai.mCountMatches();
  EXPECT_EQ(ai.fOpenMatches[0], 1);
  EXPECT_EQ(ai.fOpenMatches[1], 0);
}

TEST(RVOpponent, WhileADialogIsOpenTheOpponentWaits) {
  tRVBench bench(2);  // the opponent is the Slayer and moves first
  const std::vector<uint8_t> bytes = tRVBoardSpec::mStandard().mBytes(0, 5, 1, 0);
  ASSERT_TRUE(bench.fManager.mHandle(tRVArrangementCommand{0xFF, bytes}, tRVSender{}));
  ASSERT_EQ(bench.mGame().mGetCurrentPlayer(), 1);
  bench.fManager.mBeginDialog();
  double now = 0;
  for (int32_t frame = 0; frame < 200; ++frame) bench.fManager.mFrame(now += 50000);
  EXPECT_TRUE(bench.fNet.fSent.empty());
  bench.fManager.mEndDialog();
  for (int32_t frame = 0; frame < 20 && bench.fNet.fSent.empty(); ++frame) bench.fManager.mFrame(now += 50000);
  EXPECT_FALSE(bench.fNet.fSent.empty());
}

}  // namespace
