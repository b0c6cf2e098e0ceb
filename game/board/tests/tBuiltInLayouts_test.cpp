/*
 * Checks the layouts that are built in code: how many places they have on each layer, which tiles
 * are neighbours, and which are free to take. The two large layouts are also validated as
 * playable, and the default one is numbered, linked and filled with tiles before its neighbours
 * are examined. The small bonus layouts must leave every tile free under each wind tried.
 */
#include "game/board/tBuiltInLayouts.h"

#include <gtest/gtest.h>

#include <map>

#include "game/board/tTileLayout.h"
#include "game/board/tTileObj.h"

namespace {

std::map<int, int> gCountPerLayer(const tTileLayout& layout) {
  std::map<int, int> counts;
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) ++counts[layout.mPositionAt(i)->z];
  return counts;
}

void gPrepare(tTileLayout& layout) {
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
}

// A tile on every position, as at the start of a game.
struct tFilled {
  explicit tFilled(tTileLayout& layout) : fTiles(static_cast<size_t>(layout.mNumPositions())) {
    for (int32_t i = 0; i < layout.mNumPositions(); ++i)
      fTiles[static_cast<size_t>(i)].mSetTilePos(layout.mPositionAt(i));
  }
  // Positions point to these tiles, so the object has to live as long as the checks that use the
  // layout. The vector gets its full size at once and its elements do not move.
  std::vector<tTileObj> fTiles;
};

TEST(BuiltInLayoutTest, DefaultLayout) {
  tTileLayout layout;
  gBuildDefaultLayout(layout);
  EXPECT_TRUE(layout.mValidate());
  EXPECT_TRUE(layout.mIsPlayable());
  // The layers add up to 87 + 36 + 16 + 4 + 1 = 144 places.
  EXPECT_EQ(gCountPerLayer(layout), (std::map<int, int>{{0, 87}, {1, 36}, {2, 16}, {3, 4}, {4, 1}}));
  ASSERT_EQ(layout.mNumBoxes(), 2);
  EXPECT_EQ(layout.mBoxAt(0).x, 0);
  EXPECT_EQ(layout.mBoxAt(1).x, 25);
  gPrepare(layout);
  tFilled filled(layout);

  const tTilePos* top = layout.mFindPosition(14, 7, 4);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->fSupporting.fEntries.size(), 4u);
  const tTilePos* lone = layout.mFindPosition(1, 7, 0);
  ASSERT_NE(lone, nullptr);
  EXPECT_TRUE(lone->fLeft.fEntries.empty());
  // The lone tile at y 7 lies half a tile off the rows at y 6 and y 8, so it touches one tile of
  // each.
  ASSERT_EQ(lone->fRight.fEntries.size(), 2u);
  EXPECT_EQ(lone->fRight.fEntries[0], layout.mFindPosition(3, 6, 0));
  EXPECT_EQ(lone->fRight.fEntries[1], layout.mFindPosition(3, 8, 0));
  EXPECT_TRUE(lone->mIsFree(0));
  EXPECT_TRUE(layout.mFindPosition(29, 7, 0)->mIsFree(0));
  EXPECT_FALSE(layout.mFindPosition(27, 7, 0)->mIsFree(0));
  EXPECT_TRUE(top->mIsFree(0));
  EXPECT_FALSE(layout.mFindPosition(13, 6, 3)->mIsFree(0)) << "covered by the top tile";

  int freeCount = 0;
  for (int32_t i = 0; i < layout.mNumPositions(); ++i) freeCount += layout.mPositionAt(i)->mIsFree(0) ? 1 : 0;
  // Layer 0: the ends of the six rows away from the side tiles, and (1, 7) and (29, 7); the row
  // ends of layers 1 and 2; the top tile.
  EXPECT_EQ(freeCount, 14 + 12 + 8 + 1);
}

TEST(BuiltInLayoutTest, CorvaneLayout) {
  tTileLayout layout;
  gBuildCorvaneLayout(layout);
  EXPECT_TRUE(layout.mValidate());
  EXPECT_TRUE(layout.mIsPlayable());
  EXPECT_EQ(layout.mNumPositions(), 72);
  EXPECT_EQ(gCountPerLayer(layout), (std::map<int, int>{{0, 35}, {1, 26}, {2, 10}, {3, 1}}));
  EXPECT_EQ(layout.mNumBoxes(), 2);
}

TEST(BuiltInLayoutTest, BonusRoundLayoutsHaveNoNeighbours) {
  tTileLayout one, two;
  gBuildBonusRound1Layout(one);
  gBuildBonusRound2Layout(two);
  EXPECT_EQ(one.mNumPositions(), 8);
  EXPECT_EQ(two.mNumPositions(), 5);
  for (tTileLayout* layout : {&one, &two}) {
    // gPrepare is not called for these, so the numbering checked below does not come from a
    // renumbering in this test.
    tFilled filled(*layout);
    for (int32_t i = 0; i < layout->mNumPositions(); ++i) {
      const tTilePos* position = layout->mPositionAt(i);
      EXPECT_EQ(position->fIndex, i);
      EXPECT_EQ(position->mCountNeighbours(2), 0);
      for (int32_t wind : {0, 1, 2}) EXPECT_TRUE(position->mIsFree(wind));
    }
  }
}

}  // namespace
