/*
 * Checks the palette's stored byte order and the rule that tells a game-layout palette from
 * others.
 */
#include <gtest/gtest.h>

#include "engine/castformat/tGamePalette.h"

namespace {

TEST(tGamePalette, TheCastRecordIsBlueGreenRedReservedAndReadsBackTheSame) {
  tPalette palette = gGameCubePalette();
  palette[7] = gPaletteEntry(0x12, 0x34, 0x56);
  palette[7].fReserved = 0x78;
  const std::vector<uint8_t> blob = gPaletteBlob(palette.data());
  ASSERT_EQ(blob.size(), 1024u);
  // At four bytes an entry, entry 7 starts at byte 7 * 4 = 28.
  EXPECT_EQ((std::vector<uint8_t>(blob.begin() + 28, blob.begin() + 32)),
            (std::vector<uint8_t>{0x56, 0x34, 0x12, 0x78}));
  tPalette back{};
  gPaletteFromBlob(blob.data(), back.data());
  EXPECT_EQ(back, palette);
}

TEST(tGamePalette, FixedColoursSitInBothPalettesAndMakeTheLayout) {
  const tPalette fixedOnly = gGameFixedPalette();
  const tPalette& cube = gGameCubePalette();
  for (const tGameFixedColour& fixed : kGameFixedColours) {
    EXPECT_EQ(fixedOnly[fixed.fEntry], fixed.fColour);
    EXPECT_EQ(cube[fixed.fEntry], fixed.fColour);
  }
  EXPECT_EQ(cube[255], gPaletteEntry(0xFF, 0xFF, 0xFF));
  // These entries must stay default-constructed in the cube palette, with no cube colour in them.
  for (int32_t entry : {1, 9, 246, 254}) EXPECT_EQ(cube[size_t(entry)], tPaletteEntry()) << entry;  // the system's
  EXPECT_TRUE(gIsGameLayout(cube, 256));
  EXPECT_TRUE(gIsGameLayout(fixedOnly, 54));
  EXPECT_FALSE(gIsGameLayout(cube, 53));  // too few entries to hold them
  tPalette moved = cube;
  moved[40] = gPaletteEntry(0xFF, 0xCC, 0x00);  // the other accepted entry 40
  EXPECT_TRUE(gIsGameLayout(moved, 256));
  // Entry 40's variant was accepted just above, so this refusal comes from entry 12 alone: one
  // flipped bit in a fixed colour is enough.
  moved[12].fGreen ^= 1;
  EXPECT_FALSE(gIsGameLayout(moved, 256));
}

}  // namespace
