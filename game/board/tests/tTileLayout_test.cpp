/*
 * Checks a tile layout from its coordinate rules up to its pair searches. The first tests build
 * small layouts by hand and check counting, support, overlap, boxes, deletion and groups, where an
 * accepted change may renumber or reorder the positions. The search tests share a fixture with a
 * board and a fake screen; they need positions renumbered and neighbours linked first, and they
 * set the global random seed before a search so that runs can be compared.
 */
#include "game/board/tTileLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tRandom.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tTileObj.h"
#include "tBoardTestSupport.h"

namespace {

// Adds without validation, so numbering and neighbour links are brought up to date once, after the
// last position.
void gAddAll(tTileLayout& layout, const std::vector<std::tuple<int, int, int>>& places) {
  for (auto [x, y, z] : places) layout.mAddPosition(x, y, z, false);
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
}

TEST(TileLayoutTest, PlayableCounts) {
  for (int count : {0, 27, 28, 30, 144}) {
    tTileLayout layout;
    // Fills 15 columns by 8 rows, 120 places a layer, without overlap: i = 120 starts layer 1 at
    // (0, 0, 1), and i = 143 lands at (16, 2, 1).
    for (int i = 0; i < count; ++i) layout.mAddPosition((i % 15) * 2, (i / 15) * 2 % 16, (i / 15) / 8, false);
    EXPECT_EQ(layout.mIsPlayable(), count == 28 || count == 144) << count;
  }
  tTileLayout full;
  gBuildDefaultLayout(full);
  // Validation is off, so neither overlap nor missing support can explain the refusal; the count
  // has to.
  EXPECT_FALSE(full.mAddPosition(0, 0, 5, false)) << "no 145th position";
}

TEST(TileLayoutTest, ValidityTable) {
  struct tCase {
    const char* fName;
    std::vector<std::tuple<int, int, int>> fPlaces;
    bool fValid;
  };
  // A tile covers two by two cells, so (28, 14) is the last corner on the table, covering x 28 to
  // 29 and y 14 to 15. The overlap case shares cell (1, 1). Above the table every covered cell
  // needs a tile below it: (1, 0, 1) covers x 1 to 2, but the tile under it ends at x 1.
  const tCase cases[] = {
      {"empty", {}, true},
      {"on grid", {{0, 0, 0}, {28, 14, 0}}, true},
      {"x 30", {{30, 0, 0}}, false},
      {"y 16", {{0, 16, 0}}, false},
      {"negative", {{-1, 0, 0}}, false},
      {"overlap", {{0, 0, 0}, {1, 1, 0}}, false},
      {"touching", {{0, 0, 0}, {2, 1, 0}}, true},
      {"layer 1 on four", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 1, 1}}, true},
      {"layer 1 on one", {{0, 0, 0}, {0, 0, 1}}, true},
      {"one cell over the table", {{0, 0, 0}, {1, 0, 1}}, false},
      {"floating", {{4, 4, 1}}, false},
  };
  for (const tCase& c : cases) {
    tTileLayout layout;
    // Unvalidated adds let the bad positions in, which leaves mValidate to find them.
    for (auto [x, y, z] : c.fPlaces) layout.mAddPosition(x, y, z, false);
    EXPECT_EQ(layout.mValidate(), c.fValid) << c.fName;
  }
}

TEST(TileLayoutTest, ValidatedAddsRefuseAndRenumber) {
  tTileLayout layout;
  EXPECT_TRUE(layout.mAddPosition(0, 0, 0, true));
  EXPECT_FALSE(layout.mAddPosition(1, 0, 0, true));
  EXPECT_FALSE(layout.mAddPosition(2, 0, 1, true));  // half over the table
  EXPECT_TRUE(layout.mAddPosition(2, 0, 0, true));
  ASSERT_EQ(layout.mNumPositions(), 2);
  // No explicit renumbering or linking came before this: the validated adds did both, and the two
  // refused ones left no gap in the numbers.
  EXPECT_EQ(layout.mPositionAt(1)->fIndex, 1);
  ASSERT_EQ(layout.mPositionAt(1)->fLeft.fEntries.size(), 1u);
  EXPECT_EQ(layout.mPositionAt(1)->fLeft.fEntries[0], layout.mPositionAt(0));
}

TEST(TileLayoutTest, BoxFootprint) {
  tTileLayout layout;
  ASSERT_TRUE(layout.mAddBox(12, 4, 0));
  struct tCase {
    int x, y, z;
    bool fPlaceable;
  };
  // On layer 0 a tile at (11, 3) is refused because it reaches cell (12, 4), and one at (16, 7)
  // because it starts inside the box. The accepted ones just clear it: from x 10 a tile ends at
  // 11, from y 2 it ends at 3, and x 17 and y 8 lie past the far sides.
  const tCase cases[] = {{11, 3, 0, false}, {16, 7, 0, false}, {11, 7, 2, false}, {14, 5, 1, false},
                         {10, 4, 0, true},  {12, 8, 0, true},  {17, 4, 0, true},  {12, 2, 0, true}};
  for (const tCase& c : cases)
    EXPECT_EQ(layout.mCanPlaceTile(c.x, c.y, c.z), c.fPlaceable) << c.x << "," << c.y << "," << c.z;
  // The first two lie one step past the last allowed corner (26, 13), the third is off layer 0,
  // and the last overlaps the box at (12, 4).
  for (auto [x, y, z] : std::vector<std::tuple<int, int, int>>{{27, 0, 0}, {0, 14, 0}, {0, 0, 1}, {14, 6, 0}})
    EXPECT_FALSE(layout.mBoxAllowed(x, y, z)) << x << "," << y << "," << z;
  EXPECT_TRUE(layout.mBoxAllowed(26, 13, 0));
  // Looking up a box where none stands is an assertion failure, not an empty result.
  EXPECT_THROW(layout.mFindBox(1, 1, 0), tAssertFailure);
}

TEST(TileLayoutTest, InvalidDeletionIsUndone) {
  tTileLayout layout;
  gAddAll(layout, {{0, 0, 0}, {4, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(layout.mAddBox(10, 6, 0));
  layout.mPositionAt(0)->fEditMark = 1;  // holds up the layer-1 tile
  layout.mSetBoxFlag(10, 6, 0);
  EXPECT_FALSE(layout.mDeleteMarked());
  ASSERT_EQ(layout.mNumPositions(), 3);
  // The undo puts the position back at the end, so the order is now (4, 0, 0), (0, 0, 1), (0, 0,
  // 0). Indices noted before a failed deletion no longer name the same places.
  const tTilePos* back = layout.mPositionAt(2);
  EXPECT_EQ(std::make_tuple(back->x, back->y, back->z, back->fIndex), std::make_tuple(0, 0, 0, 2));
  EXPECT_EQ(layout.mNumBoxes(), 1) << "boxes marked with it stay";

  layout.mClearMarks();
  layout.mPositionAt(1)->fEditMark = 1;  // the layer-1 tile now sits at index 1
  layout.mSetBoxFlag(10, 6, 0);
  // Nothing rests on the layer-1 tile, so this time the marked position and the marked box both
  // go.
  EXPECT_TRUE(layout.mDeleteMarked());
  EXPECT_EQ(layout.mNumPositions(), 2);
  EXPECT_EQ(layout.mNumBoxes(), 0);
}

TEST(TileLayoutTest, RemovePositionKeepsTheLayoutValid) {
  tTileLayout layout;
  gAddAll(layout, {{0, 0, 0}, {4, 0, 0}, {0, 0, 1}});
  // Taken as a copy because even a refused removal reorders the list, after which index 0 names
  // another place.
  tTilePos support = *layout.mPositionAt(0);
  EXPECT_FALSE(layout.mRemovePosition(support));
  EXPECT_EQ(layout.mNumPositions(), 3);
  EXPECT_EQ(layout.mPositionAt(2)->x, 0);
  tTilePos plain = *layout.mPositionAt(0);  // (4, 0, 0) moved to the front
  EXPECT_TRUE(layout.mRemovePosition(plain));
  EXPECT_EQ(layout.mNumPositions(), 2);
}

TEST(TileLayoutTest, RavelstoneGroups) {
  tTileLayout layout;
  EXPECT_TRUE(layout.mAddGroupPosition(tTileLayout::kHeart, 0, 0, 0));
  EXPECT_TRUE(layout.mAddGroupPosition(tTileLayout::kMatch, 4, 0, 0));
  EXPECT_EQ(layout.mHeartCount(), 1);
  EXPECT_TRUE(layout.mIsHeartPosition(*layout.mPositionAt(0)));
  EXPECT_FALSE(layout.mIsLimbPosition(*layout.mPositionAt(0)));
  // Hearts are counted from 0, so with one heart index 1 has no position and gives null.
  EXPECT_EQ(layout.mHeartPosition(1), nullptr);
  ASSERT_EQ(layout.mMatchPosition(), layout.mPositionAt(1));
  // The match position starts out marked as removed, though it was added a moment ago.
  EXPECT_EQ(layout.mMatchPosition()->fRemoved, 1);
  EXPECT_EQ(layout.mWallPosition(), nullptr);
}

// The searches, on a small row and on the default layout.
class LayoutSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fBoard.mGetLayout().mClear();
    fScreen.fBoard = &fBoard;
  }
  tTestBoard fBoard;
  tFakePlayScreen fScreen;
  // Declared after the board and the screen it refers to, so it is built last and destroyed first.
  tScopedPlayScreen fScoped{fBoard, &fScreen};
};

TEST_F(LayoutSearchTest, DealWithoutWinnableTakesTheBuildOrder) {
  tTileLayout& layout = fBoard.mGetLayout();
  gBuildDefaultLayout(layout);
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
  gRandomSeed = 1234;
  tPositionPair pair;
  ASSERT_TRUE(layout.mDealChoosePair(pair, 0));
  // The same seed gives the same build order, and its first two entries.
  gRandomSeed = 1234;
  tPositionPair again;
  ASSERT_TRUE(layout.mDealChoosePair(again, 0));
  EXPECT_EQ(pair.fFirst, again.fFirst);
  EXPECT_EQ(pair.fSecond, again.fSecond);
  // No tile is placed between the two calls, so both searches start from the same empty layout.
  EXPECT_NE(pair.fFirst, pair.fSecond);
}

TEST_F(LayoutSearchTest, BuildRuleOnARow) {
  tTileLayout& layout = fBoard.mGetLayout();
  gAddAll(layout, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}});  // A B C D E
  fBoard.fDealFaces = {0};
  fBoard.mPlaceFaces({0});
  // Only A keeps its tile.
  for (int32_t i = 1; i < 5; ++i) layout.mPositionAt(i)->fTileObj = nullptr;
  for (int32_t i = 0; i < 5; ++i) layout.mPositionAt(i)->fSearchMark = 1;
  layout.mResetSearchState();
  EXPECT_FALSE(layout.mCanBuildAt(*layout.mPositionAt(4), 0)) << "E: D's chain reaches the filled A";
  EXPECT_TRUE(layout.mCanBuildAt(*layout.mPositionAt(1), 0)) << "B";
  // Wind 3 has no rule of its own: building falls through to yes, taking to no.
  EXPECT_TRUE(layout.mCanBuildAt(*layout.mPositionAt(1), 3)) << "unknown wind after the basic test";
  EXPECT_FALSE(layout.mCanTakeAt(*layout.mPositionAt(1), 3));
  EXPECT_FALSE(layout.mCanBuildAt(*layout.mPositionAt(0), 0)) << "occupied";
}

TEST_F(LayoutSearchTest, WinnableDealGivesTheSamePairsForTheSameSeed) {
  fScreen.fWinnable = true;
  tTileLayout& layout = fBoard.mGetLayout();
  gBuildDefaultLayout(layout);
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
  auto deal = [&](uint32_t seed) {
    // Placing the faces also links tiles to positions, so the links are cut afterwards to start
    // each deal from an empty layout.
    fBoard.mPlaceFaces({});
    layout.mUnlinkTiles();
    layout.mResetSearchState();
    gRandomSeed = seed;
    std::vector<int32_t> picked;
    // 72 pairs would fill all 144 positions, but the search may find no further pair before that
    // and end the deal early.
    for (int32_t k = 0; k < 72; ++k) {
      tPositionPair pair;
      if (!layout.mDealChoosePair(pair, 0)) break;
      picked.push_back(pair.fFirst->fIndex);
      picked.push_back(pair.fSecond->fIndex);
      // Linking the tile marks the position as filled, which the next search has to see.
      fBoard.mGetTile(pair.fFirst->fIndex)->mSetTilePos(pair.fFirst);
      fBoard.mGetTile(pair.fSecond->fIndex)->mSetTilePos(pair.fSecond);
    }
    return picked;
  };
  const std::vector<int32_t> first = deal(77);
  EXPECT_EQ(first, deal(77));
  EXPECT_NE(first, deal(78));
  // Indices are added in twos, so more than 100 means at least 51 pairs were placed.
  EXPECT_GT(first.size(), 100u);
}

TEST_F(LayoutSearchTest, ShuffleSearchesRestoreLinksAndRepeat) {
  fScreen.fWinnable = true;
  tTileLayout& layout = fBoard.mGetLayout();
  gBuildDefaultLayout(layout);
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
  fBoard.mPlaceFaces({});  // all faceless
  auto run = [&](uint32_t seed, bool revGrav) {
    gRandomSeed = seed;
    tPositionPair pair;
    const bool found = revGrav ? layout.mRevGravChoosePair(pair, 0, true) : layout.mShuffleChoosePair(pair, true, 0);
    EXPECT_TRUE(found);
    // Whatever the search unlinks while it tries pairs, it must leave each position holding a tile
    // again.
    for (int32_t i = 0; i < layout.mNumPositions(); ++i) EXPECT_NE(layout.mPositionAt(i)->fTileObj, nullptr);
    std::pair<int32_t, int32_t> result{pair.fFirst->fIndex, pair.fSecond->fIndex};
    if (!revGrav) {  // provisional faces go back for the next try
      pair.fFirst->fTileObj->fTileface = tTileObj::kNoFace;
      pair.fSecond->fTileObj->fTileface = tTileObj::kNoFace;
    }
    return result;
  };
  EXPECT_EQ(run(5, false), run(5, false));
  // These two agree whatever the seed, since this search makes no draw on a faceless board.
  EXPECT_EQ(run(5, true), run(5, true));
  // With every tile faceless the reverse-gravity search draws nothing.
  gRandomSeed = 99;
  tPositionPair pair;
  layout.mRevGravChoosePair(pair, 0, true);
  EXPECT_EQ(gRandomSeed, 99u);
}

TEST(ShuffleDistanceTest, Axes) {
  // The difference is cut to a whole number before it is doubled: 2.7 becomes 2, then 4, giving
  // 16. Doubling first would give 5.4 and 25. On wind 1 the x difference stays 2, giving 4.
  EXPECT_DOUBLE_EQ(gShuffleDistance(0, 0, 2.7, 1.0, 0), std::sqrt(16.0 + 1.0));
  EXPECT_DOUBLE_EQ(gShuffleDistance(0, 0, 2.7, 1.0, 1), std::sqrt(4.0 + 1.0));
}

}  // namespace
