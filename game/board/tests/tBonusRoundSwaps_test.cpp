/*
 * Runs the swap sequence of a five-place row against a screen that records sprite moves and
 * sounds, with the frame time set by hand. The fixture deals five different kinds, so a face tells
 * which tile has gone where. A sequence is loaded with mSetSwaps, begun with mStartSwaps and then
 * driven frame by frame, and the tests compare the recorded paths and the faces left on the board.
 */
#include "game/board/tBonusRoundSwaps.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/foundation/tRandom.h"
#include "game/board/tBuiltInLayouts.h"
#include "tBoardTestSupport.h"

namespace {

class tRecordingSprite : public tBonusSwapSprite {
 public:
  void mMoveTo(int32_t x, int32_t y) override { fMoves.emplace_back(x, y); }
  std::vector<std::pair<int32_t, int32_t>> fMoves;
};

class tSwapScreen : public tBonusSwapScreen {
 public:
  double mFrameTime() override { return fNow; }
  tTileGameManager* mGetBoard2() override { return fBoard; }
  // The tile number indexes the array directly, so the double serves only tiles 0 to 4.
  tBonusSwapSprite* mCheckPlayTile(int32_t tile) override { return &fSprites[tile]; }
  void mPlaySound(int32_t sound) override { fSounds.push_back(sound); }
  double fNow = 0;
  tTileGameManager* fBoard = nullptr;
  tRecordingSprite fSprites[5];
  std::vector<int32_t> fSounds;
};

class tBonusSwapTest : public testing::Test {
 protected:
  static constexpr int16_t kPlaces[5] = {100, 200, 300, 400, 500};
  static constexpr double kTotal = 5000000.0;
  static constexpr double kStart = 1000000.0;  // frame time when the sequence begins

  void SetUp() override {
    gBuildBonusRound2Layout(fBoard.mGetLayout());
    fBoard.mPlaceFaces({0, 4, 8, 12, 16});
    fScreen.fBoard = &fBoard;
    // Puts the row at y 300 and follows the tile on place 2, which holds face 8.
    fSwaps.mSetRow(300, kPlaces, 2);
    // A fixed seed makes a run repeatable, which the comparison of two runs below depends on.
    gRandomSeed = 9;
  }
  // Frames every 20 ms until the sequence ends; checks the followed face after every swap.
  void mRun() {
    const int32_t followedFace = fBoard.mGetTile(static_cast<int32_t>(fSwaps.mFollowedIndex()))->fTileface;
    fScreen.fNow = kStart;
    fSwaps.mStartSwaps(kTotal);
    uint32_t index = 0;
    // The time here counts from the start of the sequence, while the screen's frame time includes
    // kStart. The extra 100000 ends the loop even if the animation does not stop by itself.
    for (double now = 0; now <= kTotal + 100000 && fSwaps.mIsAnimating(); now += 20000) {
      fScreen.fNow = kStart + now;
      fSwaps.mUpdateSwaps(now, kTotal);
      if (fSwaps.mSwapIndex() != index) {
        index = fSwaps.mSwapIndex();
        EXPECT_EQ(fBoard.mGetTile(static_cast<int32_t>(fSwaps.mFollowedIndex()))->fTileface, followedFace);
      }
    }
  }

  tTestBoard fBoard;
  tSwapScreen fScreen;
  tBonusRoundSwaps fSwaps{fScreen};
};

TEST_F(tBonusSwapTest, FourSwapsShareTheTotalAndTheFollowedFaceIsTracked) {
  const uint32_t first[4] = {0, 2, 4, 1};
  const uint32_t second[4] = {2, 3, 2, 0};
  ASSERT_TRUE(fSwaps.mSetSwaps(4, first, second));
  mRun();
  EXPECT_DOUBLE_EQ(fSwaps.mStep(), 1250000.0);
  EXPECT_EQ(fScreen.fSounds, (std::vector<int32_t>{15, 15, 15})) << "no sound for the first swap";
  EXPECT_FALSE(fSwaps.mIsAnimating());
  EXPECT_EQ(fSwaps.mSwapIndex(), 4u);
  // The faces go from 0 4 8 12 16 to 8 4 0 12 16, then 8 4 12 0 16, then 8 4 16 0 12, and end as 4
  // 8 16 0 12. The second and third swaps do not touch the followed tile.
  EXPECT_EQ(fSwaps.mFollowedIndex(), 1u);  // 2 -> 0 by the first swap, 0 -> 1 by the last
  EXPECT_EQ(fBoard.mGetTile(1)->fTileface, 8);
  // Every sprite ends on its own place.
  for (int32_t i = 0; i < 5; ++i) {
    if (fScreen.fSprites[i].fMoves.empty()) continue;
    EXPECT_EQ(fScreen.fSprites[i].fMoves.back(), std::make_pair(static_cast<int32_t>(kPlaces[i]), 300)) << i;
  }
}

TEST_F(tBonusSwapTest, ASwapListedBackwardsMovesTheSameWay) {
  const uint32_t forwards[2][1] = {{1}, {3}};
  ASSERT_TRUE(fSwaps.mSetSwaps(1, forwards[0], forwards[1]));
  mRun();
  // Copies, because the recordings are cleared before the second run.
  const auto lo = fScreen.fSprites[1].fMoves;
  const auto hi = fScreen.fSprites[3].fMoves;

  fScreen.fSprites[1].fMoves.clear();
  fScreen.fSprites[3].fMoves.clear();
  // The first run exchanged two faces and drew from the seed, so deal, row and seed are all set
  // again; otherwise the two runs would not start alike.
  fBoard.mPlaceFaces({0, 4, 8, 12, 16});
  fSwaps.mSetRow(300, kPlaces, 2);
  gRandomSeed = 9;
  ASSERT_TRUE(fSwaps.mSetSwaps(1, forwards[1], forwards[0]));
  mRun();
  EXPECT_EQ(fScreen.fSprites[1].fMoves, lo);
  EXPECT_EQ(fScreen.fSprites[3].fMoves, hi);
  EXPECT_EQ(fBoard.mGetTile(1)->fTileface, 12);
}

TEST_F(tBonusSwapTest, TheMotionPassesAboveAndBelowAndALateFrameGoesPastTheHalfTurn) {
  // The argument counts 200 to a full turn, so 100 is the half turn that carries a tile to the
  // other's place.
  EXPECT_DOUBLE_EQ(tBonusRoundSwaps::mSine(50), 1.0);
  EXPECT_DOUBLE_EQ(tBonusRoundSwaps::mSine(150), -1.0);
  const uint32_t first[1] = {0};
  const uint32_t second[1] = {4};
  ASSERT_TRUE(fSwaps.mSetSwaps(1, first, second));
  fScreen.fNow = kStart;
  fSwaps.mStartSwaps(kTotal);  // one step of 5 s; centre 300, half 200
  const struct {
    double fAt;
    std::pair<int32_t, int32_t> fLo;
  } frames[] = {{0, {100, 300}}, {2500000, {300, 300 + 160}}, {5000000, {500, 300}}, {7500000, {300, 300 - 160}}};
  for (const auto& frame : frames) {
    fScreen.fNow = kStart + frame.fAt;
    fSwaps.mAnimateSwap();
    const auto moved = fScreen.fSprites[0].fMoves.back();
    EXPECT_EQ(moved.first, frame.fLo.first) << frame.fAt;
    // Only the distance from the row is compared, so the test does not fix which side the lower
    // tile takes.
    EXPECT_EQ(std::abs(moved.second - 300), std::abs(frame.fLo.second - 300)) << frame.fAt;
    const auto other = fScreen.fSprites[4].fMoves.back();
    EXPECT_EQ(other.first, 600 - moved.first);
    EXPECT_EQ(other.second - 300, 300 - moved.second) << "the two pass on opposite sides";
  }
}

TEST_F(tBonusSwapTest, NoSwapsAndOutOfRowIndicesDoNothing) {
  const uint32_t bad[1] = {5};
  const uint32_t good[1] = {1};
  EXPECT_FALSE(fSwaps.mSetSwaps(1, bad, good));
  EXPECT_FALSE(fSwaps.mSetSwaps(1, good, bad));
  EXPECT_FALSE(fSwaps.mSetSwaps(17, good, good));
  // The refused lists leave no swap to play, so starting must not even draw a random number.
  const uint32_t seed = gRandomSeed;
  fSwaps.mStartSwaps(kTotal);
  EXPECT_FALSE(fSwaps.mIsAnimating());
  fSwaps.mUpdateSwaps(kTotal, kTotal);
  EXPECT_EQ(gRandomSeed, seed);
  EXPECT_EQ(fBoard.mGetTile(1)->fTileface, 4);
  EXPECT_TRUE(fScreen.fSprites[1].fMoves.empty());
}

}  // namespace
