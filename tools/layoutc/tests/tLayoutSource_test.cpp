/*
 * Checks the layout source reader and writer against each other and against fixed expectations.
 * One well-formed text is parsed, its fields are compared one by one, and the parsed layout is
 * then formatted and parsed again. A table of malformed texts pins down the wording and position
 * of each refusal, and the group words are converted to text and back.
 */
#include <gtest/gtest.h>

#include "tools/layoutc/tLayoutSource.h"

namespace {

TEST(tLayoutSourceTest, GridsLoneTilesAndBoxesReadInOrder) {
  const char* text =
      "# two rows, the second half a tile to the right, and a tile on top\n"
      "name Twin\n"
      "group easy\n"
      "layer 0\n"
      "[][]\n"
      "[][]\n"
      ".[][]\n"
      ".[][]\n"
      "\n"
      "tile 9 0 0\n"
      "layer 1\n"
      "..[]\n"
      "..[]\n"
      "box 20 4\n";
  tLayoutSource source;
  std::string error;
  ASSERT_TRUE(gParseLayoutSource(text, source, error)) << error;
  EXPECT_EQ(source.fName, "Twin");
  EXPECT_EQ(source.fGroup, eLayoutGroup::kEasy);
  // A character's column gives x, its row within the layer gives y, and the layer gives z: ".[][]"
  // on the third row gives {1, 2, 0} and {3, 2, 0}. Order counts in this comparison: the lone tile
  // follows layer 0's grid and precedes layer 1's.
  const std::vector<tLayoutPoint> expected = {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {3, 2, 0}, {9, 0, 0}, {2, 0, 1}};
  EXPECT_EQ(source.fPositions, expected);
  ASSERT_EQ(source.fBoxes.size(), 1u);
  EXPECT_EQ(source.fBoxes[0], (tLayoutPoint{20, 4, 0}));

  // The writer's text reads back to the same layout, lone tile and all.
  tLayoutSource again;
  ASSERT_TRUE(gParseLayoutSource(gFormatLayoutSource(source), again, error)) << error;
  EXPECT_EQ(again.fName, source.fName);
  EXPECT_EQ(again.fGroup, source.fGroup);
  EXPECT_EQ(again.fPositions, source.fPositions);
  EXPECT_EQ(again.fBoxes, source.fBoxes);
}

TEST(tLayoutSourceTest, MalformedSourcesSayWhatAndWhere) {
  struct tCase {
    const char* fText;
    const char* fMessage;
  };
  // Each message is matched as a substring, so the second case can give only the start of the
  // text.
  const tCase cases[] = {
      {"name A\ngroup easy\nlayer 0\n[]\n.]\n", "line 4, column 1: a tile is \"[]\" over \"[]\""},
      {"name A\ngroup easy\nlayer 0\n[]\n", "line 4, column 1: a tile is"},
      {"name A\ngroup huge\n", "line 2: no group is called \"huge\""},
      {"name A\ngroup easy\nlayer 0\n[]\n[]\nlayer 0\n", "line 6: layer 0 is drawn twice"},
      {"name A\ngroup easy\nlayer 16\n", "line 3: a layer is 0 to 15"},
      {"name A\ngroup easy\n[]\n", "line 3: a grid row outside a layer"},
      {"name A\ngroup easy\nbox 1\n", "line 3: not a name, group, layer, tile or box line"},
      {"name A\ngroup easy\nbox 1 x\n", "line 3: a box is \"box X Y\""},
      {"name A\ngroup easy\ntile 1 2\n", "line 3: not a name"},
      {"group easy\n", "no \"name\" line"},
      {"name A\n", "no \"group\" line"},
  };
  for (const tCase& c : cases) {
    tLayoutSource source;
    source.fName = "kept";
    std::string error;
    EXPECT_FALSE(gParseLayoutSource(c.fText, source, error)) << c.fText;
    EXPECT_NE(error.find(c.fMessage), std::string::npos) << c.fText << " gave: " << error;
    EXPECT_EQ(source.fName, "kept") << "a refused source changes nothing";
  }
}

TEST(tLayoutSourceTest, EveryGroupHasItsWord) {
  // The loop takes the groups as consecutive numbers from 0 to kArcade; one numbered above kArcade
  // would not be tried.
  for (int32_t g = 0; g <= static_cast<int32_t>(eLayoutGroup::kArcade); ++g) {
    eLayoutGroup back{};
    ASSERT_TRUE(gLayoutGroupFromWord(gLayoutGroupWord(static_cast<eLayoutGroup>(g)), back));
    EXPECT_EQ(static_cast<int32_t>(back), g);
  }
}

}  // namespace
