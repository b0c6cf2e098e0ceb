/*
 * Pins down the table of layouts and what is derived from a layout's index: name, menu tag, guide
 * action, pattern file, group and command. Sample rows fix the exact spelling, and a pass over the
 * whole table checks that nothing is listed twice. The remaining tests cover the arcade stages,
 * the tile counts read from kids' layout names, and the division of the catalogue into guide
 * pages.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/board/tLayoutCatalogue.h"

namespace {

TEST(tLayoutCatalogueTest, NamesTagsActionsAndFilesDeriveFromTheIndex) {
  struct tCase {
    int32_t fIndex;
    const char* fName;
    const char* fTag;
    const char* fAction;
    const char* fFile;
    eLayoutGroup fGroup;
  };
  // The rows include the first and last index of the race, kids, normal, advanced and master
  // groups. Tags and actions drop spaces and hyphens, while the file keeps the name as it is:
  // Yin-Yang gives mYinYang but Yin-Yang.pat. Windstorm is an exception, with a 2 added to its tag
  // and action but not to its file.
  const tCase cases[] = {
      {0, "Cyclops", "tMenuLayoutCyclops", "mCyclops", "Cyclops.pat", eLayoutGroup::kRace},
      {2, "Double Cross", "tMenuLayoutDoubleCross", "mDoubleCross", "Double Cross.pat", eLayoutGroup::kRace},
      {18, "ZigZag", "tMenuLayoutZigZag", "mZigZag", "ZigZag.pat", eLayoutGroup::kRace},
      {19, "28 Tiles", "tMenuLayout28Tiles", "m28Tiles", "28 Tiles.pat", eLayoutGroup::kKids},
      {29, "68 Tiles", "tMenuLayout68Tiles", "m68Tiles", "68 Tiles.pat", eLayoutGroup::kKids},
      {30, "4By4", "tMenuLayout4By4", "m4By4", "4By4.pat", eLayoutGroup::kEasy},
      {41, "Pairlock", "tMenuLayoutPairlock", "mPairlock", "Pairlock.pat", eLayoutGroup::kEasy},
      {45, "Bewilderment", "tMenuLayoutBewilderment", "mBewilderment", "Bewilderment.pat", eLayoutGroup::kNormal},
      {59, "Tiger2", "tMenuLayoutTiger2", "mTiger2", "Tiger2.pat", eLayoutGroup::kNormal},
      {60, "Pyramid", "tMenuLayoutPyramid", "mPyramid", "Pyramid.pat", eLayoutGroup::kAdvanced},
      {75, "Walls4", "tMenuLayoutWalls4", "mWalls4", "Walls4.pat", eLayoutGroup::kAdvanced},
      {76, "Cube", "tMenuLayoutCube", "mCube", "Cube.pat", eLayoutGroup::kMaster},
      {77, "Edifice Rex", "tMenuLayoutEdificeRex", "mEdificeRex", "Edifice Rex.pat", eLayoutGroup::kMaster},
      {89, "Windstorm", "tMenuLayoutWindstorm2", "mWindstorm2", "Windstorm.pat", eLayoutGroup::kMaster},
      {90, "Yin-Yang", "tMenuLayoutYinYang", "mYinYang", "Yin-Yang.pat", eLayoutGroup::kMaster},
  };
  for (const tCase& c : cases) {
    EXPECT_EQ(gCatalogueName(c.fIndex), c.fName) << c.fIndex;
    EXPECT_EQ(gCatalogueMenuTag(c.fIndex), c.fTag) << c.fIndex;
    EXPECT_EQ(gCatalogueGuideAction(c.fIndex), c.fAction) << c.fIndex;
    EXPECT_EQ(gMakePatternFileName(c.fIndex), c.fFile) << c.fIndex;
    EXPECT_EQ(gCatalogueGroup(c.fIndex), c.fGroup) << c.fIndex;
    EXPECT_EQ(gCatalogueIndex(c.fName), c.fIndex);
    // Commands follow the index without gaps, so 0 is 101 and 90 is 191. Inserting a layout in the
    // middle would shift the commands after it.
    EXPECT_EQ(gCatalogueCommand(c.fIndex), 101 + c.fIndex);
  }
  EXPECT_EQ(gCatalogueIndex("Nowhere"), -1);
}

TEST(tLayoutCatalogueTest, NamesTagsAndActionsAreUniqueAndTheGroupsHaveTheirSizes) {
  std::set<std::string> names, tags, actions;
  int32_t sizes[6] = {};
  for (int32_t i = 0; i < kCatalogueLayouts; ++i) {
    names.insert(std::string(gCatalogueName(i)));
    tags.insert(gCatalogueMenuTag(i));
    actions.insert(gCatalogueGuideAction(i));
    // The group's value is the array index, so a seventh group needs a larger array here and in
    // the expected sizes.
    ++sizes[static_cast<int32_t>(gCatalogueGroup(i))];
  }
  EXPECT_EQ(names.size(), 91u);
  EXPECT_EQ(tags.size(), 91u);
  EXPECT_EQ(actions.size(), 91u);
  // The sizes add up to 91, the number of unique names.
  const int32_t expected[6] = {19, 11, 15, 15, 16, 15};
  for (int32_t g = 0; g < 6; ++g) EXPECT_EQ(sizes[g], expected[g]) << g;
}

TEST(tLayoutCatalogueTest, ArcadeStagesAndKidsCounts) {
  EXPECT_EQ(gMakeArcadePatternFileName(0), "Arena.pat");
  EXPECT_EQ(gMakeArcadePatternFileName(6), "Palace.pat");
  EXPECT_EQ(gMakeArcadePatternFileName(15), "Ram1.pat");
  EXPECT_EQ(gMakeArcadePatternFileName(23), "Pairlock.pat");
  EXPECT_EQ(gMakeArcadePatternFileName(24), "ArcadeLast.pat");
  // Stages 8 to 15 are the eight letters, each a layout of its own outside the catalogue.
  std::set<std::string> letters;
  // The loop counts from zero, so 7 to 14 are the stages the comment above calls 8 to 15.
  for (int32_t stage = 7; stage < 15; ++stage) {
    EXPECT_EQ(gCatalogueIndex(gArcadeStageName(stage)), -1) << stage;
    letters.insert(std::string(gArcadeStageName(stage)));
  }
  EXPECT_EQ(letters.size(), 8u);
  for (int32_t stage = 15; stage < 24; ++stage) EXPECT_GE(gCatalogueIndex(gArcadeStageName(stage)), 0) << stage;

  EXPECT_EQ(gKidsLayoutCount("28 Tiles"), 28);
  EXPECT_EQ(gKidsLayoutCount("68 Tiles"), 68);
  // The match is exact: a different case gives 0, and so does a name of the right form that is not
  // a kids' layout.
  EXPECT_EQ(gKidsLayoutCount("28 tiles"), 0);
  EXPECT_EQ(gKidsLayoutCount("8 Tiles"), 0);
  EXPECT_EQ(gKidsLayoutCount("Pairlock"), 0);
}

}  // namespace

TEST(tLayoutCatalogueTest, GuidePagesCoverEveryLayoutOnceInOrderAndTurnAsTheGuideTurns) {
  int32_t expected = 0;
  for (int32_t page = 0; page < kGuidePages; ++page) {
    // Both ends start at -1, so a page whose range is not filled in fails the first comparison.
    int32_t first = -1, last = -1;
    gGuidePageRange(page, first, last);
    // Each page must begin right after the last one ended, which rules out both gaps and overlaps.
    // The check after the loop then makes sure that the final page reaches the end of the
    // catalogue.
    EXPECT_EQ(first, expected) << page;
    // A page holds one group's layouts, twelve at most.
    EXPECT_EQ(gCatalogueGroup(first), gCatalogueGroup(last)) << page;
    EXPECT_LE(last - first + 1, 12) << page;
    expected = last + 1;
  }
  EXPECT_EQ(expected, kCatalogueLayouts);
  EXPECT_EQ(gGetGuidePageCode(2), "dGuideKids");
  // page, next, previous
  const int32_t turns[][3] = {{0, 1, 1}, {1, 0, 0}, {2, 2, 2}, {3, 4, 10}, {4, 5, 3}, {5, 6, 4},
                              {6, 7, 5}, {7, 8, 6}, {8, 9, 7}, {9, 10, 8}, {10, 3, 9}};
  // Turning stays within a ring: pages 0 and 1 lead to each other, page 2 leads to itself, and 3
  // to 10 wrap round at both ends. Going back undoes going forward.
  for (const auto& turn : turns) {
    EXPECT_EQ(gNextGuidePage(turn[0]), turn[1]) << turn[0];
    EXPECT_EQ(gPreviousGuidePage(turn[0]), turn[2]) << turn[0];
  }
}
