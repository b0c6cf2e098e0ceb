/*
 * Exercises the board's bulk moves: backing up, removing three pairs, scrambling and restoring.
 * The fixture deals the default layout from a fixed seed; the tests then take pairs off, call a
 * bulk move and compare the undo list, the build list and the state of tiles and positions. Single
 * pairs come off in two steps, mRemoveNextBuildPair and then mFinishRemovals. Two of the scramble
 * tests set fRemoved on the positions directly, which leaves both lists describing the earlier
 * board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tBoardDealFixture.h"

namespace {

class tPowerTest : public tDealTest {
 protected:
  void SetUp() override {
    tDealTest::SetUp();
    mUseLayout(kDefault);
    // Set before mNewGame, so that the deal starts from the same generator state in each test.
    gRandomSeed = 8;
    fBoard.mNewGame();
  }
  void mRemoveOnePair() {
    ASSERT_TRUE(fBoard.mRemoveNextBuildPair());
    fBoard.mFinishRemovals();
  }
  // Faces of the live positions, sorted.
  std::vector<int32_t> mLiveFaces() {
    std::vector<int32_t> faces;
    for (int32_t i = 0; i < fBoard.mGetLayout().mNumPositions(); ++i) {
      const tTilePos* position = fBoard.mGetLayout().mPositionAt(i);
      if (position->fRemoved == 0) faces.push_back(position->fTileObj->fTileface);
    }
    std::sort(faces.begin(), faces.end());
    return faces;
  }
};

TEST_F(tPowerTest, BackingUpStopsWhenTheUndoListRunsOut) {
  mRemoveOnePair();
  // This points at a position of the layout, so it stays usable once the undo entry it was read
  // from is gone.
  const tTilePos* taken = fBoard.mUndoList().back().fFirst;
  const int32_t moves = fBoard.mBackUpThree();
  EXPECT_TRUE(fBoard.mUndoList().empty());
  EXPECT_EQ(taken->fRemoved, 0);
  // 144 tiles make 72 pairs, so the full count means the removed pair is back on the list.
  EXPECT_EQ(fBoard.mBuildList().size(), 72u);
  EXPECT_EQ(moves, static_cast<int32_t>(fBoard.mMoveList().size()));
  EXPECT_GT(moves, 0);
}

TEST_F(tPowerTest, RemovingThreePairsWithTwoLeftTakesBothAndAnswersFalse) {
  EXPECT_TRUE(fBoard.mRemoveThreePairs());
  fBoard.mFinishRemovals();
  while (fBoard.mBuildList().size() > 2) mRemoveOnePair();
  // A copy, because the next call empties the build list and a reference to its front would
  // dangle.
  const tPositionPair last = fBoard.mBuildList().front();
  EXPECT_FALSE(fBoard.mRemoveThreePairs());
  EXPECT_TRUE(fBoard.mBuildList().empty());
  EXPECT_EQ(last.fFirst->fTileObj->fState, 12);
  EXPECT_EQ(last.fSecond->fTileObj->fState, 12);
}

TEST_F(tPowerTest, ScrambleMovesTheLiveTilesOnSupportedPlacesAndReshuffles) {
  mRemoveOnePair();  // an undo entry the scramble must drop
  // Leave ten live tiles, two of them on layer 1.
  tTileLayout& layout = fBoard.mGetLayout();
  std::vector<int32_t> keep;
  for (int32_t i = 0; i < layout.mNumPositions() && keep.size() < 2; ++i)
    if (layout.mPositionAt(i)->z == 1) keep.push_back(i);
  // The two places from layer 1 count towards the ten, so this loop adds eight from layer 0.
  for (int32_t i = 0; i < layout.mNumPositions() && keep.size() < 10; ++i)
    if (layout.mPositionAt(i)->z == 0) keep.push_back(i);
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) {
    const bool live = std::find(keep.begin(), keep.end(), i) != keep.end();
    layout.mPositionAt(i)->fRemoved = live ? 0 : 1;
  }
  // Five matching pairs.
  for (size_t k = 0; k < keep.size(); ++k) layout.mPositionAt(keep[k])->fTileObj->fTileface = static_cast<int32_t>(k);

  // Faces 0 to 9 divided by four give kind 0 four times, kind 1 four times and kind 2 twice, so
  // each tile has a partner and five pairs can be built.
  fBoard.mScrambleRemaining();
  ASSERT_EQ(fBoard.mTileCount(), 144);
  std::vector<int32_t> kinds;
  for (int32_t face : mLiveFaces()) kinds.push_back(face / 4);
  EXPECT_EQ(kinds.size(), 10u);
  for (int32_t i = 0; i < 10; ++i) EXPECT_NE(fBoard.mGetTile(i)->fTileface, 145) << "live tiles come first";
  // The other 134 tiles stay in the tile list, behind the live ones, and sit on removed positions.
  for (int32_t i = 10; i < 144; ++i) {
    EXPECT_EQ(fBoard.mGetTile(i)->fTileface, 145);
    EXPECT_EQ(fBoard.mGetTile(i)->fPos->fRemoved, 1);
  }
  for (int32_t i = 0; i < 10; ++i) EXPECT_TRUE(layout.mIsSupportedByTiles(*fBoard.mGetTile(i)->fPos));
  ASSERT_EQ(fBoard.mUndoList().size(), 1u) << "only the shuffle's snapshot";
  EXPECT_EQ(fBoard.mBuildList().size(), 5u);

  // The linked tiles go, whatever their index.
  tPositionPair newest = fBoard.mBuildList().back();
  ASSERT_TRUE(fBoard.mRemoveBuildPair());
  EXPECT_EQ(newest.fFirst->fTileObj->fState, 12);
  EXPECT_EQ(newest.fSecond->fTileObj->fState, 12);
}

// The build list goes with a wind replay after each pair, once the tiles are gone: the dropped
// history no longer turns the wind, so the new arrangement starts from wind 0.
TEST_F(tPowerTest, ScrambleReplaysTheWindWhenItEmptiesTheBuildList) {
  fBoard.mSetModeFlag(1);
  mRemoveOnePair();
  // Set by hand to something other than 0, so the 0 expected below has to come from the scramble.
  fBoard.mSetWind(2);
  fBoard.mScrambleRemaining();
  EXPECT_EQ(fBoard.mGetWind(), 0);
  fBoard.mSetModeFlag(0);
}

TEST_F(tPowerTest, ScramblingAnEmptyBoardChangesNothing) {
  mRemoveOnePair();
  for (int32_t i = 0; i < fBoard.mGetLayout().mNumPositions(); ++i) fBoard.mGetLayout().mPositionAt(i)->fRemoved = 1;
  // An unchanged seed afterwards shows that the scramble returned without drawing a random number.
  const uint32_t seed = gRandomSeed;
  fBoard.mScrambleRemaining();
  EXPECT_EQ(fBoard.mUndoList().size(), 1u);
  EXPECT_EQ(fBoard.mBuildList().size(), 71u);
  EXPECT_EQ(gRandomSeed, seed);
}

TEST_F(tPowerTest, RestoringBringsBackRemovedPairsOfOneKind) {
  for (int32_t k = 0; k < 4; ++k) mRemoveOnePair();
  // Four pairs are gone, so 136 faces are live here and 142 after three pairs return.
  const size_t live = mLiveFaces().size();
  EXPECT_TRUE(fBoard.mRestoreThreePairs());
  const std::vector<int32_t> faces = mLiveFaces();
  EXPECT_EQ(faces.size(), live + 6);
  // 144 faces in kinds of four give 36 counters. A restored pair of mixed kinds would leave two of
  // them odd.
  std::vector<int32_t> perKind(36);
  for (int32_t face : faces) ++perKind[static_cast<size_t>(face / 4)];
  for (int32_t count : perKind) EXPECT_EQ(count % 2, 0);
}

}  // namespace
