// The naming scheme of the tile art, the face cells, the draw-order keys and the catalogue grid.
#include "game/play/tTileArtNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks the arithmetic that turns a tile's code, face, position and direction into picture names,
// sheet cells, drawing order and grid points. The tests compare rows of literal values with what
// free functions return, so no stage or manager is needed. The face cells and draw keys are also
// swept over whole ranges, which catches clashes that single rows would miss. Bad input has a
// different way out per function: a name without its digit, a false result or an empty name.
struct tNamesCase {
  const char* fCode;
  bool fLarge, fSmallSet;
  int32_t fDirection;
  const char *fFront, *fBack, *fShadow, *fHighlight;
};

TEST(tTileArtNames, NamesFollowCodeScreenSetAndDirection) {
  // A direction d from 0 to 3 gives front d + 1, back d + 5 and highlight d + 1, but the shadow is
  // turned by two: (d + 2) % 4 + 1, so direction 3 gives shadow 02. The L of the large screen is
  // in all four names, while SMALL goes before the shadow and highlight names alone.
  const tNamesCase cases[] = {
      {"PET", false, false, 0, "PETE01", "PETE05", "VARSH03", "VARHB1"},
      {"PET", true, false, 3, "PETEL04", "PETEL08", "VARSHL02", "VARHBL4"},
      {"MJD", false, false, 1, "MJDE02", "MJDE06", "VARSH04", "VARHB2"},
      {"MJD", true, false, 2, "MJDEL03", "MJDEL07", "VARSHL01", "VARHBL3"},
      {"MJS", false, true, 0, "MJSE01", "MJSE05", "SMALLVARSH03", "SMALLVARHB1"},
      {"MJS", true, true, 3, "MJSEL04", "MJSEL08", "SMALLVARSHL02", "SMALLVARHBL4"},
      {"CUS", false, false, 7, "CUSE0", "CUSE0", "VARSH0", "VARHB"},  // no digit outside 0 to 3
  };
  for (const tNamesCase& c : cases) {
    const tTileArtNames names = gTileArtNames(c.fCode, c.fLarge, c.fSmallSet, c.fDirection);
    EXPECT_EQ(names.fFront.mToUTF8(), c.fFront);
    EXPECT_EQ(names.fBack.mToUTF8(), c.fBack);
    EXPECT_EQ(names.fShadow.mToUTF8(), c.fShadow);
    EXPECT_EQ(names.fHighlight.mToUTF8(), c.fHighlight);
  }
  EXPECT_EQ(gManagerHighlightName(false, false, 0).mToUTF8(), "VARHB15");
  EXPECT_EQ(gManagerHighlightName(true, false, 2).mToUTF8(), "VARHBL35");
  EXPECT_EQ(gManagerHighlightName(true, true, 3).mToUTF8(), "SMALLVARHBL45");
  // Out of range, this name falls back to the digit of direction 0, where gTileArtNames leaves the
  // digit out.
  EXPECT_EQ(gManagerHighlightName(false, false, 9).mToUTF8(), "VARHB15");
}

TEST(tTileArtNames, FacesMapToTheirSheetCells) {
  const struct {
    int32_t fFace, fRow, fColumn;
  } cases[] = {{0, 0, 0},   {1, 0, 0},    {3, 0, 1},   {23, 0, 11}, {24, 1, 0},   {135, 5, 7}, {136, 5, 8},
               {137, 5, 9}, {139, 5, 11}, {140, 6, 8}, {141, 6, 9}, {143, 6, 11}, {144, 6, 0}};
  for (const auto& c : cases) {
    tFaceCell cell;
    ASSERT_TRUE(gFaceCell(c.fFace, cell)) << c.fFace;
    EXPECT_EQ(cell.fRow, c.fRow) << c.fFace;
    EXPECT_EQ(cell.fColumn, c.fColumn) << c.fFace;
  }
  for (const int32_t face : {-1, 145, 151, 1000}) {
    tFaceCell cell;
    EXPECT_FALSE(gFaceCell(face, cell)) << face;
  }
  // Every cell of the sheet but the back and the special one holds the faces of one kind.
  std::vector<int32_t> seen(size_t(kSheetRows * kSheetColumns), 0);
  for (int32_t face = 0; face < 144; ++face) {
    tFaceCell cell;
    gFaceCell(face, cell);
    ++seen[size_t(cell.fRow * kSheetColumns + cell.fColumn)];
  }
  EXPECT_EQ(seen[size_t(kBackCell.fRow * kSheetColumns)], 0);
  EXPECT_EQ(seen[size_t(kSpecialCell.fRow * kSheetColumns + kSpecialCell.fColumn)], 0);
  // Faces 0 to 135 share their cells in pairs, which makes 136 / 2 = 68 cells; the eight faces 136
  // to 143 have a cell each.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 2), 68);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 8);
}

TEST(tTileArtNames, DrawKeysPutShadowsBetweenLayersAndEachLayerAboveItsBody) {
  // The rows agree with s = fFactorX * x + fFactorY * y, face = 2000 * layer + 2 * s and shadow =
  // 2000 * layer - 750 - 2 * s. For (10, 2) on layer 3, s = 20 - 4 = 16, so the face is 6032 and
  // the shadow 5218.
  const struct {
    int32_t fX, fY, fLayer, fFactorX, fFactorY;
    tDrawKeys fKeys;
  } cases[] = {
      {0, 0, 0, -2, 2, {-750, -1, 0, 1}},
      {4, 6, 0, -2, 2, {-758, 7, 8, 9}},
      {4, 6, 1, -2, 2, {1242, 2007, 2008, 2009}},
      {10, 2, 3, 2, -2, {5218, 6031, 6032, 6033}},
  };
  for (const auto& c : cases) {
    const tDrawKeys keys = gDrawKeys(c.fX, c.fY, c.fLayer, c.fFactorX, c.fFactorY);
    EXPECT_EQ(keys.fShadow, c.fKeys.fShadow);
    EXPECT_EQ(keys.fBody, c.fKeys.fBody);
    EXPECT_EQ(keys.fFace, c.fKeys.fFace);
    EXPECT_EQ(keys.fHighlight, c.fKeys.fHighlight);
  }
  EXPECT_EQ(gSpaceHighlightKey(4, 6, 1, -2, 2), 2 * (12 - 1000 - 8) - 1999);
  // On any grid of the board the shadows of layer 1 lie above every layer-0 tile and below every
  // layer-1 tile.
  for (const auto& [fx, fy] : {std::pair{-2, 2}, std::pair{2, 2}, std::pair{2, -2}, std::pair{-2, -2}}) {
    // With factors 2, 2 the sum reaches 92 at (30, 16): the highest layer-0 key is 185, the
    // layer-1 shadows run from 1066 to 1250 and the lowest layer-1 body is 1999.
    int32_t highest0 = INT32_MIN, lowest1 = INT32_MAX, lowestShadow1 = INT32_MAX, highestShadow1 = INT32_MIN;
    for (int32_t x = 0; x <= 30; ++x) {
      for (int32_t y = 0; y <= 16; ++y) {
        highest0 = std::max(highest0, gDrawKeys(x, y, 0, fx, fy).fHighlight);
        lowest1 = std::min(lowest1, gDrawKeys(x, y, 1, fx, fy).fBody);
        lowestShadow1 = std::min(lowestShadow1, gDrawKeys(x, y, 1, fx, fy).fShadow);
        highestShadow1 = std::max(highestShadow1, gDrawKeys(x, y, 1, fx, fy).fShadow);
      }
    }
    EXPECT_LT(highest0, lowestShadow1);
    EXPECT_LT(highestShadow1, lowest1);
  }
}

TEST(tTileArtNames, RemovalSequencesAndTheCatalogueGrid) {
  // Four faces in a row share a sequence, numbered from 1: 40 / 4 + 1 = 11.
  EXPECT_EQ(gRemovalSequenceName("MJ", 40).mToUTF8(), "MJA11");
  EXPECT_EQ(gRemovalSequenceName("PET", 0).mToUTF8(), "PETA01");
  EXPECT_EQ(gRemovalSequenceName("PET", 143).mToUTF8(), "PETA36");
  EXPECT_TRUE(gRemovalSequenceName("MJ", 144).mIsEmpty());
  // Four copies fill a 2 by 2 block, nine blocks to a row, spaced 3 across and 5 down. Face 41 is
  // copy 1 of block 10, the second block of the second row: x = 3 + 1, y = 5 + 0.
  const struct {
    int32_t fFace, fX, fY;
  } cases[] = {{41, 4, 5}, {0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {35, 25, 1}, {36, 0, 5}, {143, 25, 16}};
  for (const auto& c : cases) {
    int32_t x = 0, y = 0;
    gCatalogueGridPoint(c.fFace, x, y);
    EXPECT_EQ(x, c.fX) << c.fFace;
    EXPECT_EQ(y, c.fY) << c.fFace;
  }
}

}  // namespace
