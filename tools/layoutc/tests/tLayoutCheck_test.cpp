/*
 * Tests the layout check, the pattern writer and reader, and the thumbnail on small layouts built
 * in code. gBlock makes a regular block of tiles, gWith adds the odd ones and gSource wraps them
 * with a name, group and boxes for gCheckLayoutSource. A broken layout must give a message
 * containing the expected text, and a sound one must give no messages. The pattern and thumbnail
 * tests work on a tTileLayout directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/castformat/tGamePalette.h"
#include "game/board/tBuiltInLayouts.h"
#include "game/board/tTileLayout.h"
#include "tools/layoutc/tLayoutCheck.h"
#include "tools/layoutc/tLayoutThumbnail.h"

namespace {

// `count` tiles in rows of `perRow` on layer 0 from (x, y), two steps apart.
std::vector<tLayoutPoint> gBlock(int32_t count, int32_t perRow = 7, int32_t x = 6, int32_t y = 2) {
  // With the defaults, 28 tiles make four rows of seven, x 6 to 18 and y 2 to 8.
  std::vector<tLayoutPoint> points;
  for (int32_t i = 0; i < count; ++i) points.push_back({x + 2 * (i % perRow), y + 2 * (i / perRow), 0});
  return points;
}

tLayoutSource gSource(const char* name, eLayoutGroup group, std::vector<tLayoutPoint> points,
                      std::vector<tLayoutPoint> boxes = {}) {
  return tLayoutSource{name, group, std::move(points), std::move(boxes)};
}

std::vector<tLayoutPoint> gWith(std::vector<tLayoutPoint> points, std::initializer_list<tLayoutPoint> more) {
  points.insert(points.end(), more.begin(), more.end());
  return points;
}

// One box towards each corner, clear of the default block.
const std::vector<tLayoutPoint> kKidsBoxes = {{0, 0, 0}, {25, 0, 0}, {0, 13, 0}, {25, 13, 0}};

TEST(tLayoutCheckTest, EveryBrokenRuleIsNamed) {
  struct tCase {
    const char* fWhat;
    tLayoutSource fSource;
    const char* fMessage;
  };
  // 28 tiles on one spot: the count is right and each stands on the one below, but only the top
  // one is uncovered, so no pair can ever be taken.
  std::vector<tLayoutPoint> tower;
  for (int32_t z = 0; z < 28; ++z) tower.push_back({10, 6, z});
  // gBlock(27) plus one tile makes a valid count of 28, so the odd tile is what breaks the rule.
  // (19, 2, 1) covers columns 19 and 20, and the row below ends at column 19, so only half of it
  // is carried. The race span is measured between top-left positions: eight columns by nine rows
  // give 2 * 7 = 14 and 2 * 8 = 16.
  const tCase cases[] = {
      {"too few", gSource("Cross", eLayoutGroup::kEasy, gBlock(24)), "24 positions: a layout has 28 to 144"},
      {"not by fours", gSource("Cross", eLayoutGroup::kEasy, gBlock(30)), "30 positions: a layout has 28 to 144"},
      {"too many", gSource("Cross", eLayoutGroup::kEasy, gBlock(148, 15, 0, 0)),
       "148 positions: a layout has 28 to 144"},
      {"kids count", gSource("28 Tiles", eLayoutGroup::kKids, gBlock(32), kKidsBoxes),
       "32 positions where the name says 28"},
      {"kids boxes", gSource("28 Tiles", eLayoutGroup::kKids, gBlock(28), {{0, 0, 0}, {25, 0, 0}}),
       "2 boxes: a kids' layout has 4"},
      {"race count", gSource("Slab", eLayoutGroup::kRace, gBlock(68, 7, 0, 0)), "68 positions: a race layout has 72"},
      {"race span", gSource("Slab", eLayoutGroup::kRace, gBlock(72, 8, 0, 0)),
       "spans at most 12 grid units each way, this one 14 by 16"},
      {"unsupported", gSource("Cross", eLayoutGroup::kEasy, gWith(gBlock(27), {{26, 12, 1}})),
       "(26, 12, 1) is not supported by the layer below"},
      {"half supported", gSource("Cross", eLayoutGroup::kEasy, gWith(gBlock(27), {{19, 2, 1}})),
       "(19, 2, 1) is not supported by the layer below"},
      {"overlap", gSource("Cross", eLayoutGroup::kEasy, gWith(gBlock(27), {{7, 3, 0}})),
       "(6, 2, 0) overlaps (7, 3, 0)"},
      {"off the grid", gSource("Cross", eLayoutGroup::kEasy, gWith(gBlock(27), {{30, 2, 0}})),
       "(30, 2, 0) is off the board's grid"},
      {"box on tiles", gSource("Cross", eLayoutGroup::kEasy, gBlock(28), {{6, 2, 0}}),
       "the box at (6, 2) is not where the board allows one"},
      {"five boxes", gSource("Cross", eLayoutGroup::kEasy, gBlock(28), gWith(kKidsBoxes, {{0, 7, 0}})),
       "more than 4 boxes"},
      {"no deal", gSource("Cross", eLayoutGroup::kEasy, tower), "the winnable deal fails on it (seed 1 of 4 tried)"},
  };
  for (const tCase& c : cases) {
    tTileLayout layout;
    const std::vector<std::string> problems = gCheckLayoutSource(c.fSource, layout);
    // A case may give several problems, so the expected text may be in any of them.
    const bool named = std::any_of(problems.begin(), problems.end(),
                                   [&](const std::string& p) { return p.find(c.fMessage) != std::string::npos; });
    EXPECT_TRUE(named) << c.fWhat << ": " << (problems.empty() ? "no problem" : problems.front());
  }
}

TEST(tLayoutCheckTest, SoundLayoutsOfEveryGroupPass) {
  tTileLayout layout;
  EXPECT_EQ(gCheckLayoutSource(gSource("Cross", eLayoutGroup::kEasy, gBlock(28), {{0, 2, 0}}), layout),
            std::vector<std::string>{});
  EXPECT_EQ(gCheckLayoutSource(gSource("40 Tiles", eLayoutGroup::kKids, gBlock(40, 8), kKidsBoxes), layout),
            std::vector<std::string>{});
  // 49 below, 16 half a tile off on them, 7 on those: 72 in 12 by 12 units.
  std::vector<tLayoutPoint> race = gBlock(49, 7, 0, 0);
  // Layer 1 stands at odd steps and layer 2 at even ones, so each tile rests on four below: (1, 1)
  // on (0, 0), (2, 0), (0, 2) and (2, 2).
  for (int32_t i = 0; i < 16; ++i) race.push_back({1 + 2 * (i % 4), 1 + 2 * (i / 4), 1});
  for (int32_t i = 0; i < 7; ++i) race.push_back({2 + 2 * (i % 3), 2 + 2 * (i / 3), 2});
  EXPECT_EQ(gCheckLayoutSource(gSource("Slab", eLayoutGroup::kRace, race), layout), std::vector<std::string>{});
}

TEST(tLayoutCheckTest, ThePatternWriterAndReaderRoundTripTheDefaultLayout) {
  tTileLayout built;
  gBuildDefaultLayout(built);
  // Numbered before encoding, so the positions can be compared index by index with those read
  // back.
  built.mRenumberPositions();
  const std::vector<uint8_t> bytes = gEncodePattern(built);
  tTileLayout read;
  ASSERT_TRUE(gDecodePattern(bytes, read));
  ASSERT_EQ(read.mNumPositions(), 144);
  for (int32_t i = 0; i < 144; ++i) {
    const tTilePos& a = *built.mPositionAt(i);
    const tTilePos& b = *read.mPositionAt(i);
    ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i;
  }
  EXPECT_EQ(read.mNumBoxes(), 2);
  EXPECT_EQ(gEncodePattern(read), bytes);
  // Three bytes are refused, and the 144 positions read before are gone from the layout.
  EXPECT_FALSE(gDecodePattern({'N', 'u', 'm'}, read));
  EXPECT_EQ(read.mNumPositions(), 0);
}

TEST(tLayoutCheckTest, TheThumbnailShowsTilesLayersAndBoxes) {
  tTileLayout layout;
  // Four tiles in a square with a fifth over their middle.
  layout.mAddPosition(10, 6, 0, false);
  layout.mAddPosition(12, 6, 0, false);
  layout.mAddPosition(10, 8, 0, false);
  layout.mAddPosition(12, 8, 0, false);
  layout.mAddPosition(11, 7, 1, false);
  layout.mAddBox(0, 0, 0);
  const tThumbnail picture = gRenderThumbnail(layout, 4);
  EXPECT_EQ(picture.fWidth, 31 * 4 + 16);
  EXPECT_EQ(picture.fHeight, 17 * 4 + 16);
  ASSERT_EQ(picture.fEntries.size(), static_cast<size_t>(picture.fWidth * picture.fHeight));
  auto at = [&](int32_t x, int32_t y) { return picture.fEntries[static_cast<size_t>(y * picture.fWidth + x)]; };
  const int32_t margin = 8;
  // (1, 1) lies in the margin of 8, which nothing here covers.
  const uint8_t felt = at(1, 1);
  // The lower tile's face, the raised one's (lifted up and left by 2), and the box's panel.
  const uint8_t low = at(margin + 10 * 4 + 2, margin + 6 * 4 + 2);
  // Lifted by 2, the raised tile starts at (50, 34), so (54, 38) is inside its face.
  const uint8_t high = at(margin + 11 * 4 - 2 + 4, margin + 7 * 4 - 2 + 4);
  const uint8_t box = at(margin + 4, margin + 4);
  const tPalette palette = gGameFixedPalette();
  auto light = [&](uint8_t entry) { return palette[entry].fRed + palette[entry].fGreen + palette[entry].fBlue; };
  EXPECT_GT(light(low), light(felt));
  EXPECT_GT(light(high), light(low)) << "a higher layer is lighter";
  EXPECT_LT(light(box), light(felt));
  for (const uint8_t entry : {felt, low, high, box})
    EXPECT_NE(palette[entry], tPaletteEntry{}) << "a fixed game colour: " << int(entry);

  // The cast's form: an 8-bit BMP whose table is the game's palette, and the same pixels as RGB.
  const std::vector<uint8_t> bmp = gThumbnailBmp8(picture);
  ASSERT_GT(bmp.size(), 54u + 1024u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[28], 8) << "bits a pixel";
  std::vector<tPaletteEntry> table(256);
  // The colour table follows 54 bytes of headers: 256 entries of four bytes, which the copy needs
  // tPaletteEntry to match.
  std::memcpy(table.data(), bmp.data() + 54, 1024);
  EXPECT_TRUE(gIsGameLayout(table, 256));
  // BMP rows are padded to a multiple of 4 bytes; a width of 140 needs none. The last stored row
  // is the picture's top one, so its first byte is the felt at (0, 0).
  const int32_t stride = (picture.fWidth + 3) & ~3;
  EXPECT_EQ(bmp[54 + 1024 + static_cast<size_t>((picture.fHeight - 1) * stride)], felt) << "bottom-up rows";
  const std::vector<uint8_t> rgb = gThumbnailRgb(picture);
  ASSERT_EQ(rgb.size(), picture.fEntries.size() * 3);
  EXPECT_EQ(rgb[0], palette[felt].fRed);
  EXPECT_EQ(rgb[2], palette[felt].fBlue);
}

}  // namespace
