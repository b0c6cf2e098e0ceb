// Ravelstone's layouts: the board's writer keeps every group of a Ravelstone layout (the reader
// gives back the same positions group by group), the shipped default is the built-in layout, every
// shipped layout reads from the data tree and plays a whole game to its end, and the source reader
// refuses what it cannot place.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/board/tTileLayout.h"
#include "game/ravelstone/tRVGame.h"
#include "game/ravelstone/tRVTable.h"
#include "tools/layoutc/tLayoutCheck.h"
#include "tools/layoutc/tRVLayoutSource.h"
#include "tools/toolfiles/tToolFiles.h"

namespace {

const char* const kShipped[] = {"Ravelstone default", "Ravelstone original", "Ravelstone 2", "Ravelstone 3",
                                "Ravelstone 4"};

// Every group's coordinates, in order: the layout as the game sees it.
std::vector<std::vector<int32_t>> gGroups(tTileLayout& layout) {
  std::vector<std::vector<int32_t>> groups;
  using tAt = tTilePos* (tTileLayout::*)(int32_t);
  using tCount = int32_t (tTileLayout::*)() const;
  const std::pair<tCount, tAt> kinds[] = {{&tTileLayout::mGroup3Count, &tTileLayout::mGroup3Position},
                                          {&tTileLayout::mHeartCount, &tTileLayout::mHeartPosition},
                                          {&tTileLayout::mLimbCount, &tTileLayout::mLimbPosition},
                                          {&tTileLayout::mMasterCount, &tTileLayout::mMasterPosition},
                                          {&tTileLayout::mSlayerCount, &tTileLayout::mSlayerPosition}};
  for (const auto& [count, at] : kinds) {
    std::vector<int32_t> coords;
    for (int32_t i = 0; i < (layout.*count)(); ++i) {
      const tTilePos* p = (layout.*at)(i);
      coords.insert(coords.end(), {p->x, p->y, p->z});
    }
    groups.push_back(coords);
  }
  for (const tTilePos* p : {layout.mMatchPosition(), layout.mWallPosition()})
    groups.push_back(p == nullptr ? std::vector<int32_t>{} : std::vector<int32_t>{p->x, p->y, p->z});
  return groups;
}

bool gBuildShipped(const std::string& name, tTileLayout& layout, std::string& error) {
  std::string text;
  if (!gReadToolFile(std::string(J8_RV_LAYOUT_SOURCES) + "/" + name + ".txt", text)) {
    error = "no source";
    return false;
  }
  tRVLayoutSource source;
  return gParseRVLayoutSource(text, source, error) && gBuildRVLayout(source, layout, error);
}

TEST(tRVLayouts, ThePatternWriterKeepsEveryGroupOfARavelstoneLayout) {
  tTileLayout original;
  gBuildRVOriginalLayout(original);
  ASSERT_TRUE(original.mIsRavelstone());
  tTileLayout read;
  ASSERT_TRUE(gDecodePattern(gEncodePattern(original), read));
  EXPECT_EQ(gGroups(read), gGroups(original));
  // A tile game's layout is written as before: no group records.
  tTileLayout plain;
  EXPECT_FALSE(plain.mIsRavelstone());
}

TEST(tRVLayouts, TheShippedDefaultIsTheBuiltInLayout) {
  tTileLayout original, shipped;
  gBuildRVOriginalLayout(original);
  std::string error;
  ASSERT_TRUE(gBuildShipped("Ravelstone default", shipped, error)) << error;
  EXPECT_EQ(gGroups(shipped), gGroups(original));
}

TEST(tRVLayouts, EveryShippedLayoutReadsFromTheDataTreeAndPlaysToItsEnd) {
  for (const char* name : kShipped) {
    SCOPED_TRACE(name);
    tTileLayout built;
    std::string error;
    ASSERT_TRUE(gBuildShipped(name, built, error)) << error;
    std::string bytes;
    ASSERT_TRUE(gReadToolFile(std::string(J8_LAYOUTS_DIR) + "/" + name + ".pat", bytes));
    tTileLayout read;
    ASSERT_TRUE(gDecodePattern(std::vector<uint8_t>(bytes.begin(), bytes.end()), read));
    EXPECT_EQ(gGroups(read), gGroups(built));
    for (const uint32_t seed : {3u, 11u}) {
      tRVTableOptions options;
      options.fSeed = seed;
      options.fLayout = &read;
      tRVTable table(options);
      EXPECT_TRUE(table.mPlay(60000)) << "seed " << seed;
      EXPECT_NE(table.mManager(0).mGetOutcome(), 0) << "seed " << seed;
    }
  }
}

TEST(tRVLayouts, TheSourceReaderRefusesWhatItCannotPlace) {
  struct tCase {
    const char* fText;
    const char* fError;
  };
  const tCase cases[] = {
      {"board 1 2 0\n", "the source names no layout"},
      {"name X\nboard 1 2\n", "line 2: board X Y Z"},
      {"name X\nheart 1 2 3\n", "line 2: heart X Y"},
      {"name X\nmatch 0 0\nmatch 0 2\n", "line 3: a second match"},
      {"name X\ntower 1 1\n", "line 2: unknown word 'tower'"},
      {"name X\nlimb -1 4\n", "line 2: limb X Y"},
  };
  for (const tCase& c : cases) {
    tRVLayoutSource source;
    std::string error;
    EXPECT_FALSE(gParseRVLayoutSource(c.fText, source, error)) << c.fText;
    EXPECT_EQ(error, c.fError) << c.fText;
  }
  // Read, but not a layout the game can play: seven places in one hand.
  tRVLayoutSource source;
  std::string error;
  ASSERT_TRUE(
      gParseRVLayoutSource("name X\nboard 0 4 0\nheart 4 4\nmatch 0 0\nwall 0 2\nmaster 10 0\nmaster 13 0\n"
                           "master 16 0\nmaster 19 0\nmaster 22 0\nmaster 25 0\nmaster 28 0\n",
                           source, error));
  tTileLayout layout;
  EXPECT_FALSE(gBuildRVLayout(source, layout, error));
  EXPECT_NE(error.find("cannot deal or carry"), std::string::npos);
}

}  // namespace
