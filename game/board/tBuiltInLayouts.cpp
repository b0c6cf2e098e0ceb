/*
 * Fills a layout with fixed positions, mostly written as runs along x on a given row y and layer
 * z, then validates the result. The two large builders also reserve room and add two boxes, while
 * the bonus-round builders place separate tiles and finish by renumbering and linking them.
 */
#include "game/board/tBuiltInLayouts.h"

#include <cstdint>

#include "engine/foundation/tJ8EngineErr.h"
#include "game/board/tTileLayout.h"

namespace {

struct tRun {
  int32_t x, y, z, n;
};

// Neighbours in a run are two units apart in x, so {2, 0, 0, 5} places x = 2, 4, 6, 8 and 10.
void gAddRun(tTileLayout& layout, const tRun& run) {
  for (int32_t i = 0; i < run.n; ++i) layout.mAddPosition(run.x + 2 * i, run.y, run.z, false);
}

// Every second column from first to last inclusive.
void gAddColumns(tTileLayout& layout, int32_t first, int32_t last, int32_t y, int32_t z) {
  // Both ends count: 3 to 25 gives (25 - 3) / 2 + 1 = 12 positions. The ends must differ by an
  // even number, or the run stops one short of last.
  gAddRun(layout, {first, y, z, (last - first) / 2 + 1});
}

}  // namespace

void gBuildDefaultLayout(tTileLayout& layout) {
  layout.mReservePositions(tTileLayout::kReservedPositions);
  layout.mReserveBoxes(2);
  // Each entry is y, first x, last x. These rows give 84 positions; the three single ones below
  // and the 36, 16, 4 and 1 of the upper layers bring the total to 144.
  const int32_t rows[8][3] = {{0, 3, 25}, {2, 7, 21},  {4, 5, 23},  {6, 3, 25},
                              {8, 3, 25}, {10, 5, 23}, {12, 7, 21}, {14, 3, 25}};
  for (const auto& row : rows) gAddColumns(layout, row[1], row[2], row[0], 0);
  // y = 7 lies halfway between the rows at 6 and 8.
  layout.mAddPosition(27, 7, 0, false);
  layout.mAddPosition(29, 7, 0, false);
  layout.mAddPosition(1, 7, 0, false);
  for (int32_t y = 2; y <= 12; y += 2) gAddColumns(layout, 9, 19, y, 1);
  for (int32_t y = 4; y <= 10; y += 2) gAddColumns(layout, 11, 17, y, 2);
  for (int32_t y = 6; y <= 8; y += 2) gAddColumns(layout, 13, 15, y, 3);
  layout.mAddPosition(14, 7, 4, false);
  layout.mAddBox(0, 2, 0);
  layout.mAddBox(25, 2, 0);
  J8_ASSERT(layout.mValidate(), "Error!");
}

void gBuildCorvaneLayout(tTileLayout& layout) {
  // Each run is x, y, z and length. The layers hold 35, 26, 10 and 1 positions, 72 together, so a
  // changed run must be balanced by another.
  static const tRun kRuns[] = {{2, 0, 0, 5},  {1, 2, 0, 6},   {0, 4, 0, 3},  {8, 4, 0, 3},  {1, 6, 0, 6}, {0, 8, 0, 3},
                               {8, 8, 0, 3},  {1, 10, 0, 6},  {2, 0, 1, 5},  {4, 2, 1, 1},  {8, 2, 1, 1}, {2, 2, 1, 1},
                               {10, 2, 1, 1}, {1, 4, 1, 2},   {9, 4, 1, 2},  {2, 6, 1, 5},  {1, 8, 1, 2}, {9, 8, 1, 2},
                               {2, 10, 1, 1}, {10, 10, 1, 1}, {4, 10, 1, 1}, {8, 10, 1, 1}, {2, 3, 2, 1}, {10, 3, 2, 1},
                               {3, 5, 2, 1},  {9, 5, 2, 1},   {5, 6, 2, 2},  {3, 7, 2, 1},  {9, 7, 2, 1}, {2, 9, 2, 1},
                               {10, 9, 2, 1}, {6, 6, 3, 1}};
  layout.mReservePositions(tTileLayout::kReservedPositions);
  layout.mReserveBoxes(2);
  for (const tRun& run : kRuns) gAddRun(layout, run);
  layout.mAddBox(0, 12, 0);
  layout.mAddBox(7, 12, 0);
  J8_ASSERT(layout.mValidate(), "Error!");
}

void gBuildBonusRound1Layout(tTileLayout& layout) {
  for (int32_t y : {2, 14})
    for (int32_t x : {1, 7, 13, 19}) layout.mAddPosition(x, y, 0, false);
  J8_ASSERT(layout.mValidate(), "Error!  Invalid Bonus Round 1 layout!");
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
}

void gBuildBonusRound2Layout(tTileLayout& layout) {
  // The count has to equal tBonusRoundSwaps::kTiles, which is five.
  for (int32_t x : {1, 5, 9, 13, 17}) layout.mAddPosition(x, 8, 0, false);
  J8_ASSERT(layout.mValidate(), "Error!  Invalid Bonus Round 2 layout!");
  layout.mRenumberPositions();
  layout.mLinkNeighbours();
}
