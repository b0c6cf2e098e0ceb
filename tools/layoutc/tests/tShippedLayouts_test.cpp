// The shipped layouts as the game reads them: every catalogue and arcade file in the data tree,
// read by the board's pattern reader, checked against every rule and dealt with the winnable deal,
// each deal played back to the last pair: 300 deals a layout (60 under the sanitizers), half of
// them in windstorm mode. Each deal is judged twice: by the board's playback of its build list,
// and by a judge of this test's own that reads only coordinates, so a fault in the neighbour lists
// cannot hide one in the deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "game/board/tBuiltInLayouts.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/board/tPairlockBase.h"
#include "game/board/tTileObj.h"
#include "game/board/tTileLayout.h"
#include "tools/layoutc/tLayoutCheck.h"
#include "tools/layoutc/tLayoutShapes.h"
#include "tools/toolfiles/tToolFiles.h"

namespace {

#ifdef J8_SHIPPED_DEALS
constexpr int32_t kShippedDeals = J8_SHIPPED_DEALS;
#else
constexpr int32_t kShippedDeals = 300;
#endif

// Free by the board's rule, worked out from coordinates alone: nothing live on it, and an open side
// of those the wind looks along (wind 0 left and right, 1 up and down, 2 all four).
bool gFreeByCoordinates(const tTileLayout& layout, const std::vector<bool>& live, size_t i, int32_t wind) {
  const tTilePos& p = *layout.mPositionAt(static_cast<int32_t>(i));
  bool left = true, right = true, up = true, down = true;
  for (size_t j = 0; j < live.size(); ++j) {
    if (!live[j] || j == i) continue;
    const tTilePos& q = *layout.mPositionAt(static_cast<int32_t>(j));
    const int32_t dx = q.x - p.x, dy = q.y - p.y;
    if (q.z == p.z + 1 && std::abs(dx) <= 1 && std::abs(dy) <= 1) return false;
    if (q.z != p.z) continue;
    if (std::abs(dy) <= 1 && dx == -2) left = false;
    if (std::abs(dy) <= 1 && dx == 2) right = false;
    if (std::abs(dx) <= 1 && dy == -2) up = false;
    if (std::abs(dx) <= 1 && dy == 2) down = false;
  }
  const bool sideways = left || right, upDown = up || down;
  return wind == 0 ? sideways : wind == 1 ? upDown : sideways || upDown;
}

// Takes the build pairs off from the last placed, each two matching faces free by coordinates,
// turning the wind by the game's rule; true when the board is cleared.
bool gClearsByCoordinates(tPairlockBase& board) {
  tTileLayout& layout = board.mGetLayout();
  std::vector<bool> live(static_cast<size_t>(layout.mNumPositions()), true);
  int32_t wind = board.mGetWind();
  const std::vector<tPositionPair>& pairs = board.mBuildList();
  for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
    const size_t a = layout.mIndexOf(pair->fFirst), b = layout.mIndexOf(pair->fSecond);
    const tTileObj* first = pair->fFirst->fTileObj;
    const tTileObj* second = pair->fSecond->fTileObj;
    if (first == nullptr || second == nullptr || !live[a] || !live[b] || !gTilesMatch(*first, *second)) return false;
    if (!gFreeByCoordinates(layout, live, a, wind) || !gFreeByCoordinates(layout, live, b, wind)) return false;
    live[a] = live[b] = false;
    wind = board.mWindForFace(first->fTileface, wind);
  }
  return std::none_of(live.begin(), live.end(), [](bool on) { return on; });
}

std::string gFile(const std::string& name) { return std::string(J8_LAYOUTS_DIR) + "/" + name; }

struct tShipped {
  std::string fName;
  eLayoutGroup fGroup;
};

std::vector<tShipped> gShipped() {
  std::vector<tShipped> all;
  std::set<std::string> seen;
  for (int32_t i = 0; i < kCatalogueLayouts; ++i) {
    all.push_back({std::string(gCatalogueName(i)), gCatalogueGroup(i)});
    seen.insert(all.back().fName);
  }
  for (int32_t stage = 0; stage < kArcadeStages; ++stage)
    if (seen.insert(std::string(gArcadeStageName(stage))).second)
      all.push_back({std::string(gArcadeStageName(stage)), eLayoutGroup::kArcade});
  return all;
}

TEST(tShippedLayoutsTest, EveryCatalogueAndArcadeFileReadsMeetsTheRulesAndDeals) {
  const std::vector<tShipped> shipped = gShipped();
  ASSERT_EQ(shipped.size(), 100u) << "91 catalogue layouts, 8 letters and the last stage";
  for (const tShipped& layout : shipped) {
    SCOPED_TRACE(layout.fName);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gReadToolFile(gFile(layout.fName + ".pat"), bytes));
    tTileLayout read;
    ASSERT_TRUE(gDecodePattern(bytes, read));
    EXPECT_EQ(gLayoutProblems(read, layout.fName, layout.fGroup), std::vector<std::string>{});
    EXPECT_EQ(gFailedDeals(read, layout.fGroup, 1000, kShippedDeals), std::vector<uint32_t>{});
    EXPECT_EQ(gFailedDeals(read, layout.fGroup, 1000, kShippedDeals, gClearsByCoordinates), std::vector<uint32_t>{});
  }
}

TEST(tShippedLayoutsTest, TheCoordinateJudgeRefusesADealThatCannotClear) {
  // One stack of 28: the deal can only fall back to placing pairs unchecked.
  tTileLayout tower;
  for (int32_t z = 0; z < 28; ++z) tower.mAddPosition(10, 6, z, false);
  tower.mRenumberPositions();
  tower.mLinkNeighbours();
  EXPECT_EQ(gFailedDeals(tower, eLayoutGroup::kEasy, 1, 2, gClearsByCoordinates).size(), 2u);
}

TEST(tShippedLayoutsTest, TheArcadeStagesAndTheCatalogueNameTheirFiles) {
  for (int32_t stage = 0; stage < kArcadeStages; ++stage)
    EXPECT_TRUE(std::filesystem::is_regular_file(gFile(gMakeArcadePatternFileName(stage))))
        << gMakeArcadePatternFileName(stage);
  for (int32_t i = 0; i < kCatalogueLayouts; ++i)
    EXPECT_TRUE(std::filesystem::is_regular_file(gFile(gMakePatternFileName(i)))) << gMakePatternFileName(i);
}

TEST(tShippedLayoutsTest, PairlockIsTheBuiltInDefaultLayout) {
  tTileLayout builtIn;
  gBuildDefaultLayout(builtIn);
  builtIn.mRenumberPositions();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(gReadToolFile(gFile("Pairlock.pat"), bytes));
  EXPECT_EQ(bytes, gEncodePattern(builtIn));
}

TEST(tShippedLayoutsTest, TheSourcesInTheTreeAreTheShapesOfTheGenerator) {
  // layoutgen writes data/layouts/ from the shapes: a shape changed without writing them again
  // (or a source edited by hand) shows here.
  for (const tLayoutSource& source : gMakeShippedLayouts()) {
    std::string text;
    ASSERT_TRUE(gReadToolFile(std::string(J8_LAYOUT_SOURCES) + "/" + source.fName + ".txt", text)) << source.fName;
    EXPECT_EQ(text, gFormatLayoutSource(source)) << source.fName;
  }
}

}  // namespace
