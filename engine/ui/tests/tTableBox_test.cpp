// Table boxes: column widths, row heights, gaps, cell and table alignment, and tables whose
// shape does not match their cells.
#include <gtest/gtest.h>

#include "engine/ui/tTableBox.h"
#include "engine/ui/tests/tToolkitFixture.h"

namespace {

constexpr const char* kTableCast = R"(
file ui
palette gamePalette cube
sprite a rect 30 10 12 13
sprite b rect 50 20 41 13
sprite c rect 20 10 42 13
table grid 200 100 columns=2 rows=2 cells=a,b,c:1,c:2
table stretched 200 100 columns=2 rows=2 cells=c:3,b,a,-
table centred 200 100 columns=2 rows=1 align=15 cells=a,b
table holes 200 100 columns=2 rows=1 cells=-,b
table noColumns 200 100 columns=0 rows=1 cells=a
table wrongCount 200 100 columns=2 rows=2 cells=a,b,c
)";

class tTableBoxTest : public tToolkitTest {
 protected:
  void SetUp() override {
    tToolkitTest::SetUp();
    mLoad(kTableCast);
    fStage.mSetStage(&fStage);
  }
  // The top-left corners of the table's children, front to back.
  static std::vector<std::pair<int32_t, int32_t>> mCorners(tObjBase& table) {
    std::vector<std::pair<int32_t, int32_t>> corners;
    for (tObjBase* child = table.mGetLastChild(); child != nullptr; child = child->mGetPrevious())
      corners.emplace_back(child->mGetBounds().fLeft, child->mGetBounds().fTop);
    return corners;
  }
};

using tCorners = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(tTableBoxTest, CellsSitInTheirColumnsAndRows) {
  struct tCase {
    const char* name;
    tCorners corners;  // in the order of the cells
  };
  const tCase cases[] = {
      // Columns 30 and 50 wide at x 5 and 40; rows 20 and 10 high at y 5 and 30.
      {"grid", {{5, 5}, {40, 5}, {15, 30}, {55, 30}}},
      {"stretched", {{5, 5}, {40, 5}, {5, 30}}},
      // 95 by 30 centred in 200 by 100: shifted by (52, 35).
      {"centred", {{57, 40}, {92, 40}}},
      {"holes", {{10, 5}}},
      {"noColumns", {}},
      {"wrongCount", {}},
  };
  for (const tCase& c : cases) {
    auto* table = mMake<tTableBox>(c.name);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(mCorners(*table), c.corners) << c.name;
  }
  auto* stretched = mMake<tTableBox>("stretched");
  EXPECT_EQ(stretched->mGetLastChild()->mGetBounds().mWidth(), 30);  // the 20-wide cell takes its column's 30
}

}  // namespace
