// The game model: the deal, clicks and their result codes, scoring, the end of a turn and of the
// game, and the same-space race.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/ravelstone/tRVAI.h"
#include "game/ravelstone/tests/tRVFixture.h"

namespace {

// The rows show how the stage's number sets the roles: with 1 there is no computer opponent, with
// 2 player 1 is the Slayer, and with 3 player 0 is.
TEST(RVDeal, InvariantsForEveryChoiceOfRolesAndSets) {
  struct tCase {
    int32_t fAI;
    int32_t fPower;
    int32_t fSlayer;
    bool fOpponent;
  };
  for (const tCase& c : {tCase{1, 1, 0, false}, tCase{2, 1, 1, true}, tCase{3, 1, 0, true}, tCase{3, 0, 0, true},
                         tCase{2, 0, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "RVAI " << c.fAI << ", power " << c.fPower);
    tRVBench bench(c.fAI);
    // The tile set is fixed by the deal, so this has to be set before mNewGame.
    bench.fStage.fPowerTiles = c.fPower;
    tRVGame& game = bench.mGame();
    game.mUseBuiltInLayout();
    game.mNewGame();
    const int32_t n = c.fPower != 0 ? 152 : 144;
    EXPECT_EQ(game.mTileCount(), n);
    std::set<int32_t> faces;
    for (int32_t i = 0; i < n; ++i) faces.insert(game.mGetTile(i)->fTileface);
    // The number of distinct faces and the highest face are checked together: n different faces
    // ending at n - 1 leave no room for a duplicate or a gap.
    EXPECT_EQ(static_cast<int32_t>(faces.size()), n);
    EXPECT_EQ(*faces.rbegin(), n - 1);
    // The 17 tiles off the wall are 6 and 3 in the hands, 2 on the Hearts and 6 on the Limbs,
    // which leaves 135 of 152 or 127 of 144.
    EXPECT_EQ(game.mWallCount(), n - 17);
    EXPECT_EQ(game.mCountSlayerHandTiles(), 6);
    for (int32_t i = 0; i < 3; ++i) EXPECT_NE(game.mMasterHandTileAt(i), -1);
    EXPECT_EQ(game.mCountEmptyHearts() + game.mCountEmptyLimbs(), 0);
    EXPECT_EQ(game.mCountEmptyBoardPositions(), 34);
    // Of the 34 board positions only the 26 on layer 0 have a space, so the sum is 43; the 8
    // higher ones are reached by clicking the tile below.
    EXPECT_EQ(game.mSpaceCount(), 26 + 6 + 3 + 2 + 6);  // board layer 0, then hands and targets
    EXPECT_EQ(game.fSlayerPlayer, c.fSlayer);
    EXPECT_EQ(game.fMasterPlayer, 1 - c.fSlayer);
    EXPECT_EQ(game.mGetCurrentPlayer(), c.fSlayer);
    EXPECT_EQ(game.mOpponent() != nullptr, c.fOpponent);
    EXPECT_EQ(game.fHandOverPending, c.fAI == 1 ? 1 : 0);
    EXPECT_EQ(*game.mScoreOf(kRVSlayer) + *game.mScoreOf(kRVMaster), 0);
    // The hands and targets come from the end of the shuffled wall, the Slayer's hand first.
    EXPECT_EQ(game.mGetTile(game.mSlayerHandTileAt(0))->fPos, game.mGetLayout().mSlayerPosition(0));
    // The dealer builds its board again from its own arrangement: two people still begin with
    // the hand-over.
    const std::vector<uint8_t> dealt = game.mWriteArrangement();
    ASSERT_TRUE(game.mReadArrangement(dealt.data(), dealt.size(), true));
    EXPECT_EQ(game.fHandOverPending, c.fAI == 1 ? 1 : 0);
  }
}

TEST(RVDeal, TheSameSeedDealsTheSameBoard) {
  std::string first;
  for (int32_t round = 0; round < 2; ++round) {
    tRVBench bench;
    // The seed is set before the deal, and a fresh bench is used each round so that no state but
    // the seed can make the boards agree.
    bench.fRandom = 77;
    bench.mGame().mUseBuiltInLayout();
    bench.mGame().mNewGame();
    if (round == 0)
      first = gRVBoardLine(bench.mGame());
    else
      EXPECT_EQ(gRVBoardLine(bench.mGame()), first);
  }
}

// Each row: the Master's move first or not, the clicks, the results in order (space results + 100)
// and the scores after.
struct tClickRow {
  const char* fName;
  // Changes the standard board before it is loaded. Both callbacks are plain function pointers, so
  // the lambdas in the rows cannot capture anything.
  void (*fPrepare)(tRVBoardSpec& spec);
  void (*fPlay)(tRVBench& bench);
  // The whole list is compared, so a missing or an extra result fails the row as well as a wrong
  // one.
  std::vector<int32_t> fResults;
  int32_t fSlayer;
  int32_t fMaster;
};

// The expected scores are written as sums of their parts: 2 for a pair, 5 more for a Limb tile, 10
// more for a Heart tile, 4 more for repeating the kind, and 100 more for clearing the last target.
TEST(RVClicks, ResultCodesAndScores) {
  const tClickRow rows[] = {
      {"a free Limb tile and a free board tile of its kind",
       [](tRVBoardSpec& s) {
         s.fPlaced[2].push_back({4, 0, 0, 41});
       },
       [](tRVBench& b) {
         b.mClickFace(0, 40);
         b.mClickFace(0, 41);
       },
       {1, 0},
       2 + 5,
       0},
      {"a hand tile and the Limb tile of its kind",
       [](tRVBoardSpec& s) { s.fSlayer[0] = 45; },
       [](tRVBench& b) {
         b.mClickFace(0, 45);
         b.mClickFace(0, 44);
       },
       {1, 0},
       7,
       0},
      {"the same kind again in one turn scores the repeat",
       [](tRVBoardSpec& s) {
         // Faces 40 to 43 are one kind, spread over a Limb, two board places and the hand. The
         // first pair gives 2 + 5, the second 2 + 4 for the repeat, 13 in all.
         s.fPlaced[2].push_back({4, 0, 0, 41});
         s.fPlaced[2].push_back({8, 0, 0, 42});
         s.fSlayer[0] = 43;
       },
       [](tRVBench& b) {
         b.mClickFace(0, 40);
         b.mClickFace(0, 41);
         b.mClickFace(0, 42);
         b.mClickFace(0, 43);
       },
       {1, 0, 1, 0},
       7 + 2 + 4,
       0},
      {"a hand tile and a free Heart tile",
       [](tRVBoardSpec& s) {
         s.fSlayer[0] = 2;
         s.fPlaced[1].erase(s.fPlaced[1].begin() + 2);  // (8, 6) empty: the Heart's right side is open
       },
       [](tRVBench& b) {
         b.mClickFace(0, 2);
         b.mClickFace(0, 1);
       },
       {1, 0},
       2 + 10,
       0},
      {"the last target pair: the Slayer's big win",
       [](tRVBoardSpec& s) {
         // Only the Heart at (6, 6) with face 1 stays filled, and with the Limbs gone nothing
         // blocks it. Its pair with the hand's 2 therefore empties the last target.
         s.fSlayer[0] = 2;
         s.fPlaced[0].pop_back();
         s.fPlaced[1].clear();
       },
       [](tRVBench& b) {
         b.mClickFace(0, 2);
         b.mClickFace(0, 1);
       },
       {1, 0},
       2 + 10 + 100,
       0},
      {"two hand tiles of a kind only move the selection",
       [](tRVBoardSpec& s) { s.fSlayer[5] = 17; },
       [](tRVBench& b) {
         // Both tiles are in the Slayer's hand, so although 16 and 17 are of one kind the second
         // click gives kRVSelectionMoved and no pair.
         b.mClickFace(0, 16);
         b.mClickFace(0, 17);
       },
       {1, 2},
       0,
       0},
      {"the selected tile clicked again lets it go",
       [](tRVBoardSpec&) {},
       [](tRVBench& b) {
         b.mClickFace(0, 40);
         b.mClickFace(0, 40);
       },
       {1, 4},
       0,
       0},
      {"a tile of the Master's hand", [](tRVBoardSpec&) {}, [](tRVBench& b) { b.mClickFace(0, 24); }, {11}, 0, 0},
      {"a hand tile after a pair with a hand tile may not be placed",
       [](tRVBoardSpec& s) { s.fSlayer[0] = 45; },
       [](tRVBench& b) {
         // The pair uses up a hand tile for this turn. Tile 4 can still be selected, but the space
         // click then gives kRVHandTileUsed, which the screen records as 115.
         b.mClickFace(0, 45);
         b.mClickFace(0, 44);
         b.mClickFace(0, 4);
         b.mClickSpaceAt(0, 4, 0);
       },
       {1, 0, 1, 115},
       7,
       0},
      {"the Slayer puts a hand tile on a space: the turn passes and the Master scores",
       [](tRVBoardSpec&) {},
       [](tRVBench& b) {
         b.mClickFace(0, 4);
         b.mClickSpaceAt(0, 4, 0);
       },
       {1, 106},
       0,
       1},
      {"the Master with an empty Heart clicks a Limb space",
       [](tRVBoardSpec& s) {
         // This empties the Heart at (6, 8) and the Limb at (6, 10), so both kinds of target have
         // a gap and their order of filling can be tested.
         s.fPlaced[0].pop_back();
         s.fPlaced[1].pop_back();
       },
       [](tRVBench& b) {
         // The Slayer's turn has to be ended first, since the loaded board starts with player 0.
         // The refused Limb click leaves tile 24 selected, which is why the Heart can be clicked
         // without selecting again.
         b.mDone(0);
         b.mClickFace(1, 24);
         b.mClickSpaceAt(1, 6, 10);
         b.mClickSpaceAt(1, 6, 8);
       },
       {1, 108, 106},
       0,
       0},
      {"the Master with the Hearts full and a Limb empty clicks a board space",
       [](tRVBoardSpec& s) { s.fPlaced[1].pop_back(); },
       [](tRVBench& b) {
         b.mDone(0);
         b.mClickFace(1, 24);
         b.mClickSpaceAt(1, 4, 0);
       },
       {1, 109},
       0,
       0},
      {"the Master without a selection clicks a space",
       [](tRVBoardSpec&) {},
       [](tRVBench& b) {
         b.mDone(0);
         b.mClickSpaceAt(1, 4, 0);
       },
       {114},
       0,
       0},
      {"the Master puts a tile on a blocked Heart: above layer 0",
       [](tRVBoardSpec&) {},
       [](tRVBench& b) {
         // The second 1 is not a new selection: kRVSelected also stands for a requested move onto
         // a tile. The 10 points for the Master show that the move was carried out.
         b.mDone(0);
         b.mClickFace(1, 24);
         b.mClickFace(1, 1);
       },
       {1, 1},
       0,
       10},
      {"the Master may not put a tile on a free Limb tile",
       [](tRVBoardSpec&) {},
       [](tRVBench& b) {
         // Tile 40 is a Limb tile too, but it is free, unlike the Heart in the row before, so the
         // same two clicks end in kRVRefused and no points.
         b.mDone(0);
         b.mClickFace(1, 24);
         b.mClickFace(1, 40);
       },
       {1, 3},
       0,
       0},
  };
  for (const tClickRow& row : rows) {
    SCOPED_TRACE(row.fName);
    tRVBench bench;
    tRVBoardSpec spec = tRVBoardSpec::mStandard();
    row.fPrepare(spec);
    bench.mLoad(spec);
    // mLoad drops the manager's answer, so this is where a spec that did not give a full board is
    // noticed, before its clicks produce misleading results.
    ASSERT_EQ(bench.mGame().mTileCount(), 152);
    row.fPlay(bench);
    EXPECT_EQ(bench.fScreen.fResults, row.fResults);
    EXPECT_EQ(*bench.mGame().mScoreOf(kRVSlayer), row.fSlayer);
    EXPECT_EQ(*bench.mGame().mScoreOf(kRVMaster), row.fMaster);
  }
}

TEST(RVClicks, APairOfTheOpponentSelectionIsNeverMade) {
  // Player 1's selection is a Master hand tile of kind 6; the Slayer's click on a free tile of
  // that kind only selects it.
  tRVBench bench(1);
  tRVBoardSpec spec = tRVBoardSpec::mStandard();
  // Face 25 is in the same group of four as the Master's 24, so only the owner of the selection
  // keeps the two from being a pair.
  spec.fPlaced[2].push_back({4, 0, 0, 25});
  bench.mLoad(spec, 1);
  // A game of two people begins with a hand-over pending; it is cleared by hand so that the click
  // meets only the selection rules.
  bench.mGame().fHandOverPending = 0;
  // The selection is made by an acknowledgement because it is player 0's turn, and player 1 could
  // not be expected to get it through a click.
  bench.fManager.mHandle(tClickAckCommand{1, bench.mTileOfFace(24), true, 0}, tRVSender{});
  bench.mClickFace(0, 25);
  EXPECT_EQ(bench.fScreen.fResults.back(), kRVSelected);
  EXPECT_TRUE(bench.mGame().mPairQueue().empty());
}

// Both counters keep the turn where it is and are used up one at a time: two extra Slayer turns
// leave player 0 to move with 1 left, and one for the Master leaves player 1 to move with 0.
TEST(RVTurns, EndOfTurnTable) {
  struct tRow {
    const char* fName;
    int32_t fExtra;
    int32_t fTwoMaster;
    bool fFromMaster;
    int32_t fCurrentAfter;
    int32_t fExtraAfter;
  };
  for (const tRow& row : {tRow{"plain Slayer turn", 0, 0, false, 1, 0}, tRow{"an extra Slayer turn", 2, 0, false, 0, 1},
                          tRow{"plain Master turn", 0, 0, true, 0, 0}, tRow{"two Master turns", 0, 1, true, 1, 0}}) {
    SCOPED_TRACE(row.fName);
    tRVBench bench;
    tRVBoardSpec spec = tRVBoardSpec::mStandard();
    // The faces 4, 12 and 24 taken from the hands go to the wall, which therefore starts at 138
    // tiles instead of 135.
    spec.fSlayer[1] = spec.fSlayer[3] = 0xFF;  // two empty hand places
    spec.fMaster[0] = 0xFF;
    bench.mLoad(spec);
    tRVGame& game = bench.mGame();
    if (row.fFromMaster) game.mSetCurrentPlayer(1);
    game.fExtraSlayerTurns = static_cast<uint8_t>(row.fExtra);
    game.fTwoMasterTurns = static_cast<uint8_t>(row.fTwoMaster);
    // These two start away from their cleared values, or the checks after mEndTurn would pass even
    // if nothing were reset.
    game.fLastRemovedTile = 3;
    game.fSlayerUsedHandTile = 1;
    const int32_t wall = game.mWallCount();
    game.mEndTurn();
    EXPECT_EQ(game.mGetCurrentPlayer(), row.fCurrentAfter);
    EXPECT_EQ(game.fExtraSlayerTurns, row.fExtraAfter);
    EXPECT_EQ(game.fTwoMasterTurns, 0);
    EXPECT_EQ(game.fSlayerUsedHandTile, 0);
    // The player whose turn begins fills its empty hand places, leftmost first.
    const bool slayerNow = row.fCurrentAfter == 0;
    // Only the side about to move draws: 138 falls to 136 for the Slayer's two gaps, or to 137 for
    // the Master's one.
    EXPECT_EQ(game.mWallCount(), wall - (slayerNow ? 2 : 1));
    if (slayerNow) {
      EXPECT_EQ(game.fLastRemovedTile, -1);
      EXPECT_EQ(game.mCountSlayerHandTiles(), 6);
    } else {
      EXPECT_NE(game.mMasterHandTileAt(0), -1);
    }
  }
}

TEST(RVTurns, EndOfGameTable) {
  struct tRow {
    const char* fName;
    void (*fPrepare)(tRVBoardSpec& spec);
    bool fEmptyWall;
    bool fMasterToMove;
    int32_t fSlayer, fMaster;
    eRVOutcome fOutcome;
  };
  // Gives the 34 board places the faces 64, 66 and so on to 130. The standard board uses none
  // above 60, so no face is placed twice.
  auto fillBoard = [](tRVBoardSpec& s) {
    tTileLayout layout;
    gBuildRVOriginalLayout(layout);
    for (int32_t i = 0; i < layout.mGroup3Count(); ++i)
      s.fPlaced[2].push_back({layout.mGroup3Position(i)->x, layout.mGroup3Position(i)->y, layout.mGroup3Position(i)->z,
                              64 + 2 * i});  // two of each kind on the board never free together
  };
  const tRow rows[] = {
      {"targets filled, board empty: play on", [](tRVBoardSpec&) {}, false, false, 0, 0, kRVPlayOn},
      {"every target empty: Slayer big win",
       [](tRVBoardSpec& s) {
         s.fPlaced[0].clear();
         s.fPlaced[1].clear();
       },
       false, false, 0, 0, kRVSlayerBigWin},
      {"everything filled: Master big win, tested first", fillBoard, false, false, 0, 0, kRVMasterBigWin},
      {"an empty wall and the Master to move: the points, Slayer ahead", [](tRVBoardSpec&) {}, true, true, 9, 3,
       kRVSlayerPointWin},
      {"an empty wall and the Master to move: the points, Master ahead", [](tRVBoardSpec&) {}, true, true, 3, 9,
       kRVMasterPointWin},
      {"an empty wall and equal points: a tie", [](tRVBoardSpec&) {}, true, true, 5, 5, kRVTie},
      {"an empty wall, the Slayer to move with a pair left: play on",
       [](tRVBoardSpec& s) {
         // Tile 41 can be paired with the free Limb tile 40. As long as the Slayer has such a move
         // the points are not compared, although the Master leads 9 to 0.
         s.fPlaced[2].push_back({4, 0, 0, 41});
       },
       true, false, 0, 9, kRVPlayOn},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.fName);
    tRVBoardSpec spec = tRVBoardSpec::mStandard();
    row.fPrepare(spec);
    if (row.fEmptyWall) {
      // Every face not placed goes onto the Match, so the wall is empty.
      std::vector<bool> used(152, false);
      // The hands are not tested for 0xFF here, so a row with an empty wall must keep every hand
      // place filled.
      for (int32_t f : spec.fSlayer) used[static_cast<size_t>(f)] = true;
      for (int32_t f : spec.fMaster) used[static_cast<size_t>(f)] = true;
      for (const auto& g : spec.fPlaced)
        for (const auto& p : g) used[static_cast<size_t>(p[3])] = true;
      // On the standard board 135 faces go to the Match. mBytes then finds every face used and
      // writes a wall of length 0.
      for (int32_t f = 0; f < 152; ++f)
        if (!used[static_cast<size_t>(f)]) spec.fMatch.push_back(f);
    }
    tRVBench bench;
    bench.mLoad(spec);
    tRVGame& game = bench.mGame();
    ASSERT_EQ(game.mTileCount(), 152);
    if (row.fMasterToMove) game.mSetCurrentPlayer(1);
    *game.mScoreOf(kRVSlayer) = row.fSlayer;
    *game.mScoreOf(kRVMaster) = row.fMaster;
    // The check has to run before the manager is asked, and both must agree on the result.
    EXPECT_EQ(game.mCheckGameOver(), row.fOutcome);
    EXPECT_EQ(bench.fManager.mGetOutcome(), row.fOutcome);
  }
}

TEST(RVSpaces, TheEarlierClickWinsTheSameSpaceWhicheverArrivesFirst) {
  for (bool earlierFirst : {true, false}) {
    SCOPED_TRACE(earlierFirst ? "the earlier click arrives first" : "the later click arrives first");
    tRVBench bench(1);
    bench.mLoad(tRVBoardSpec::mStandard(), 1);
    tRVGame& game = bench.mGame();
    game.fHandOverPending = 0;
    // Both players hold a selected hand tile; player 1 clicks at 500, player 0 at 400.
    bench.fManager.mHandle(tClickAckCommand{0, bench.mTileOfFace(4), true, 0}, tRVSender{});
    // Each player is made the current one while its acknowledgement is handled, and the turn then
    // goes back to player 0 before the race.
    game.mSetCurrentPlayer(1);
    bench.fManager.mHandle(tClickAckCommand{1, bench.mTileOfFace(24), true, 0}, tRVSender{});
    game.mSetCurrentPlayer(0);
    const int32_t space = bench.mSpaceAt(4, 0);
    // Each entry is a player and its click time. With the later click first, player 1 arrives with
    // 500 and then player 0 with 400.
    const int32_t order[2][2] = {{0, 400}, {1, 500}};
    int32_t results[2] = {0, 0};
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t* click = order[earlierFirst ? k : 1 - k];
      // mQuerySpace is called directly because mClickSpaceAt gives every click the time 0. Results
      // are stored by player, so the checks below read the same way for both orders of arrival.
      results[click[0]] = game.mQuerySpace(click[0], game.mSpaceAt(space), static_cast<uint32_t>(click[1]));
    }
    // State 2 + 0 means selected by player 0. The space ends the same in both orders, since a
    // later arrival with an earlier time takes it over.
    EXPECT_EQ(game.mSpaceAt(space)->fState, 2 + 0);
    EXPECT_EQ(game.mSpaceAt(space)->fClickTime, 400u);
    EXPECT_EQ(results[0], kRVSelected);
    EXPECT_EQ(results[1], earlierFirst ? kRVDeselected : kRVSelected);  // the later one took it for a while
  }
}

}  // namespace
