// The shipped layouts as the game reads them: every catalogue and arcade file in the data tree,
// read by the board's pattern reader, checked against every rule and dealt with the winnable deal,
// each deal played back to the last pair: 300 deals a layout, half of them in windstorm mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/board/tBuiltInLayouts.h"
#include "game/board/tLayoutCatalogue.h"
#include "game/board/tTileLayout.h"
#include "tools/layoutc/tLayoutCheck.h"
#include "tools/layoutc/tLayoutShapes.h"
#include "tools/toolfiles/tToolFiles.h"

namespace {

constexpr int32_t kShippedDeals = 300;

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
  }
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
