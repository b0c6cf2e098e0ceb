/*
 * Checks how tiles match, which state numbers mean what, when a position is free, and how clicks
 * turn into requests and selections. The fixture links six tiles to six positions with equal
 * indices, and its tests then change tile states or the positions' removed flags and ask again.
 * Tile and position point at each other, so copying either one moves the link.
 */
#include "game/board/tTileObj.h"

#include <gtest/gtest.h>

#include "engine/foundation/tJ8EngineErr.h"
#include "game/board/tBoardRavelstone.h"
#include "game/board/tTileGameTypes.h"
#include "game/board/tTileLayout.h"
#include "tBoardTestSupport.h"

namespace {

TEST(TileMatchTest, Table) {
  struct tCase {
    int32_t a, b;
    bool fWithoutRV, fWithRV;
  };
  // Without Ravelstone the results fit whole division by four: 4 and 7 both give 1, 143 and 140
  // both give 35, but 144 gives 36. A face does not match its own number, and 145 with 150 pairs
  // only while Ravelstone is attached.
  const tCase cases[] = {{4, 7, true, true},       {4, 4, false, false},    {143, 140, true, true},
                         {143, 144, false, false}, {145, 150, false, true}, {145, 145, false, false}};
  tBoardRVManager ravelstone;
  tTestBoard board;
  for (const tCase& c : cases) {
    tTileObj a, b;
    a.fTileface = c.a;
    b.fTileface = c.b;
    EXPECT_EQ(board.mTilesMatch(a, b), c.fWithoutRV) << c.a << " " << c.b;
    board.mAttachRavelstone(&ravelstone);
    EXPECT_EQ(board.mTilesMatch(a, b), c.fWithRV) << c.a << " " << c.b << " with Ravelstone";
    // Detached again so that the next row's first check runs without Ravelstone.
    board.mAttachRavelstone(nullptr);
  }
}

// The tile states and the tile-game type codes are saved with games and sent to peers: each name
// keeps its number, and the state ranges hold the five players.
TEST(BoardNumbersTest, StatesAndGameTypesKeepTheirNumbers) {
  struct tCase {
    int32_t fNamed, fNumber;
  };
  for (const tCase c :
       {tCase{tTileObj::kStateIdle, 0}, tCase{tTileObj::kStateRequested, 2}, tCase{tTileObj::kStateSelected, 7},
        tCase{tTileObj::kStateRemovingFirst, 12}, tCase{tTileObj::kStateRemovingSecond, 13},
        tCase{tTileObj::kStateRemoved, 14}, tCase{tTileObj::kStatePairConfirmed, 15}, tCase{kGameClassic, 0},
        tCase{kGameTimer, 1}, tCase{kGameTimed, 2}, tCase{kGameKids, 3}, tCase{kGameTournament, 4},
        tCase{kGameArcade, 5}, tCase{kGameTwoPlayerTime, 6}, tCase{kGameTwoPlayerTiles, 7},
        tCase{kGameTwoPlayerCompetition, 8}, tCase{kGameCorvane, 9}, tCase{kGameDuvizevozir, 10},
        tCase{kGameRavelstone, 11}})
    EXPECT_EQ(c.fNamed, c.fNumber);
  // Runs one past both ends of the known states. Five requested and five selected states give
  // player p the numbers 2 + p and 7 + p, so player 1 requests with 3 and selects with 8.
  for (int32_t state = -1; state <= 16; ++state) {
    EXPECT_EQ(tTileObj::mIsRequestedState(state), state >= 2 && state <= 6) << state;
    EXPECT_EQ(tTileObj::mIsSelectedState(state), state >= 7 && state <= 11) << state;
    EXPECT_EQ(tTileObj::mIsRemovingState(state), state == 12 || state == 13) << state;
    // Here the same counter stands for a game type, not a tile state.
    EXPECT_EQ(gIsTwoPlayerGame(state), state >= 6 && state <= 8) << state;
  }
}

// A plus of positions around a centre tile at (4, 4, 0), with a tile above it.
class TilePosTest : public ::testing::Test {
 protected:
  // The indices used below are 0 centre, 1 left, 2 right, 3 upper, 4 lower and 5 above. The tile
  // vector gets its full size before linking, so no later growth moves a linked tile.
  void SetUp() override {
    for (auto [x, y, z] : {std::tuple{4, 4, 0}, {2, 4, 0}, {6, 4, 0}, {4, 2, 0}, {4, 6, 0}, {4, 4, 1}})
      fLayout.mAddPosition(x, y, z, false);
    fLayout.mLinkNeighbours();
    fTiles.resize(6);
    for (int32_t i = 0; i < 6; ++i) fTiles[static_cast<size_t>(i)].mSetTilePos(fLayout.mPositionAt(i));
  }
  tTilePos& mCentre() { return *fLayout.mPositionAt(0); }
  tTileLayout fLayout;
  std::vector<tTileObj> fTiles;
};

TEST_F(TilePosTest, CoverStates) {
  EXPECT_FALSE(mCentre().mIsFree(2));
  // A tile on its way out, or in a confirmed pair, still covers the one below; only state 14
  // uncovers it.
  for (int32_t state : {12, 13, 15}) {
    fTiles[5].fState = state;
    EXPECT_FALSE(mCentre().mIsFree(0)) << state;
  }
  fTiles[5].fState = 14;
  fTiles[1].fState = 14;  // left side clear
  EXPECT_TRUE(mCentre().mIsFree(0));
  fTiles[5].fState = 0;
  // The position's removed flag is enough by itself, even with the tile back in state 0.
  fLayout.mPositionAt(5)->fRemoved = 1;
  EXPECT_TRUE(mCentre().mIsFree(0));
}

TEST_F(TilePosTest, WindsAndSides) {
  fLayout.mPositionAt(5)->fRemoved = 1;
  EXPECT_FALSE(mCentre().mIsFree(0));
  fLayout.mPositionAt(1)->fRemoved = 1;  // left gone
  // Wind 0 looks left and right, wind 1 up and down, and wind 2 accepts either axis. One clear
  // side is enough.
  EXPECT_TRUE(mCentre().mIsFree(0));
  EXPECT_TRUE(mCentre().mIsFree(2));
  EXPECT_FALSE(mCentre().mIsFree(1));
  EXPECT_EQ(mCentre().mCountFreeSides(2), 1);
  EXPECT_EQ(mCentre().mFreeSideNeighbour(2), fLayout.mPositionAt(1));
  fLayout.mPositionAt(3)->fRemoved = 1;  // upper gone
  EXPECT_TRUE(mCentre().mIsFree(1));
  EXPECT_EQ(mCentre().mFreeSideNeighbour(2), nullptr) << "two clear sides";
  // The left tile's only clear side is the layout's edge.
  EXPECT_EQ(fLayout.mPositionAt(1)->mFreeSideNeighbour(0), nullptr);
  // Counts positions, not tiles: left and upper are marked removed and still count.
  EXPECT_EQ(mCentre().mCountNeighbours(2), 4);
  EXPECT_TRUE(fLayout.mPositionAt(1)->mHasFreeSide(0));
  // A free side here means one with no position beside it at all, so the removed left neighbour
  // does not give the centre one.
  EXPECT_FALSE(mCentre().mHasFreeSide(2));
}

TEST_F(TilePosTest, CopiesCarryTheLinks) {
  // The newest copy takes over the tile's back pointer, so a copied position is no passive
  // snapshot; assigning it back returns the link.
  tTilePos copy(mCentre());
  EXPECT_EQ(fTiles[0].fPos, &copy);
  mCentre() = copy;
  EXPECT_EQ(fTiles[0].fPos, &mCentre());
  std::vector<tTileObj> moved(fTiles);
  EXPECT_EQ(mCentre().fTileObj, &moved[0]);
  EXPECT_THROW(tTilePos().mGetTileObj(), tAssertFailure);
  EXPECT_THROW(tTileObj().mGetRemovedFlag(), tAssertFailure);
}

TEST_F(TilePosTest, ClickResults) {
  tTestBoard board;
  tFakePlayScreen screen;
  screen.fBoard = &board;
  tBoardScreens screens;
  screens.fPlay = &screen;
  // The left tile has the layout's edge beside it and nothing above, so it can be clicked from the
  // start.
  tTileObj& left = fTiles[1];
  EXPECT_EQ(left.mClickResult(screens, 0, 500), tTileObj::kRequested);
  EXPECT_EQ(left.fState, 2);
  EXPECT_EQ(left.mClickResult(screens, 1, 600), tTileObj::kHeldByOther) << "later click of another player";
  EXPECT_EQ(left.mClickResult(screens, 1, 400), tTileObj::kRequested) << "the earlier click wins";
  EXPECT_EQ(left.fState, 3);
  EXPECT_EQ(left.fClickTime, 400u);
  ASSERT_TRUE(left.mSelectForPlayer(screens, 1, false));
  EXPECT_EQ(left.fState, 8);
  // Time 1 is earlier than 400, yet it loses: click times decide between requests, not against a
  // selection.
  EXPECT_EQ(left.mClickResult(screens, 0, 1), tTileObj::kHeldByOther) << "selected by another";
  EXPECT_EQ(left.mClickResult(screens, 1, 900), tTileObj::kRequested) << "own selection back to a request";
  EXPECT_EQ(left.fState, 3);
  // The tile is requested by player 1, so player 0 can select it only by force.
  EXPECT_FALSE(left.mSelectForPlayer(screens, 0, false));
  EXPECT_TRUE(left.mSelectForPlayer(screens, 0, true)) << "forced";
  EXPECT_EQ(left.fState, 7);
  EXPECT_EQ(mCentre().fTileObj->mClickResult(screens, 0, 1), tTileObj::kNotAllowed) << "covered";
  screen.fDialogOpen = true;
  // The right tile is free at its outer side, so only the open dialog can refuse this click.
  EXPECT_EQ(fTiles[2].mClickResult(screens, 0, 1), tTileObj::kNotAllowed);
  screen.fDialogOpen = false;
  fLayout.mPositionAt(2)->fRemoved = 1;
  EXPECT_EQ(fTiles[2].mClickResult(screens, 0, 1), tTileObj::kPositionRemoved);
}

}  // namespace
