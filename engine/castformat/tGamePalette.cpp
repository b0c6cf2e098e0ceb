/*
 * Maps colours to entries of the game's palette and converts palettes to and from their stored
 * bytes. One lazily built table assigns an entry to every cube cell, and both the cube palette and
 * the colour lookup go through it, so an index always matches the colour placed there.
 */
#include "engine/castformat/tGamePalette.h"

namespace {

constexpr std::array<uint8_t, 6> kCubeLevels{0x01, 0x40, 0x80, 0xAC, 0xD6, 0xFF};
// Inclusive upper bounds: 0x28 is still level 0 and 0x29 is level 1. The last bound exceeds any
// byte, which ends the search in gCubeLevel.
constexpr std::array<uint32_t, 6> kCubeBounds{0x28, 0x60, 0x96, 0xC4, 0xE6, 0x100};

uint32_t gCubeLevel(uint8_t value) {
  uint32_t level = 0;
  while (value > kCubeBounds[level]) ++level;
  return level;
}

// Cells that take a fixed colour, as red, green, blue level numbers.
int gFixedCubeEntry(uint32_t r, uint32_t g, uint32_t b) {
  struct tCell {
    uint32_t fR, fG, fB;
    int fEntry;
  };
  static constexpr tCell kCells[] = {{0, 0, 0, 11}, {5, 5, 5, 10}, {4, 3, 0, 18}, {5, 5, 1, 20},
                                     {5, 5, 0, 41}, {0, 0, 3, 42}, {0, 4, 0, 47}};
  for (const tCell& cell : kCells) {
    if (cell.fR == r && cell.fG == g && cell.fB == b) return cell.fEntry;
  }
  return -1;
}

// Entry of every cube cell, red outermost and blue innermost.
const std::array<uint8_t, 216>& gCubeTable() {
  static const std::array<uint8_t, 216> table = [] {
    std::array<uint8_t, 216> cells{};
    uint32_t next = 0;
    for (uint32_t r = 0; r < 6; ++r) {
      for (uint32_t g = 0; g < 6; ++g) {
        for (uint32_t b = 0; b < 6; ++b) {
          const int fixed = gFixedCubeEntry(r, g, b);
          // Only cells without a fixed colour advance the counter, so the 216 cells less 7 use
          // exactly the 209 free entries. Along the first blue row, levels 0 to 4 get entries 11,
          // 22, 23, 42 and 24.
          cells[r * 36 + g * 6 + b] = fixed >= 0 ? static_cast<uint8_t>(fixed) : gGameFreeEntry(next++);
        }
      }
    }
    return cells;
  }();
  return table;
}

}  // namespace

tPalette gGameFixedPalette() {
  tPalette palette{};
  for (const tGameFixedColour& fixed : kGameFixedColours) palette[fixed.fEntry] = fixed.fColour;
  palette[255] = gPaletteEntry(0xFF, 0xFF, 0xFF);
  return palette;
}

const tPalette& gGameCubePalette() {
  static const tPalette sPalette = [] {
    tPalette palette = gGameFixedPalette();
    for (uint32_t r = 0; r < 6; ++r) {
      for (uint32_t g = 0; g < 6; ++g) {
        for (uint32_t b = 0; b < 6; ++b) {
          // Fixed entries keep their exact colour, which can differ from the cell's levels: cell
          // 4, 3, 0 would be D6 AC 00, but entry 18 holds D6 AD 00.
          if (gFixedCubeEntry(r, g, b) >= 0) continue;
          palette[gCubeTable()[r * 36 + g * 6 + b]] = gPaletteEntry(kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
        }
      }
    }
    return palette;
  }();
  return sPalette;
}

uint8_t gGameCubeIndex(uint8_t red, uint8_t green, uint8_t blue) {
  // White has levels 5, 5, 5, hence cell 215 and entry 10; black gives entry 11. Entries 255 and 0
  // are not returned.
  return gCubeTable()[gCubeLevel(red) * 36 + gCubeLevel(green) * 6 + gCubeLevel(blue)];
}

bool gIsGameLayout(std::span<const tPaletteEntry> palette, uint32_t colorCount) {
  // The highest fixed entry is 53, so shorter palettes cannot be tested.
  if (colorCount < 54 || palette.size() < 54) return false;
  for (const tGameFixedColour& fixed : kGameFixedColours) {
    const tPaletteEntry& entry = palette[fixed.fEntry];
    if (entry.fRed == fixed.fColour.fRed && entry.fGreen == fixed.fColour.fGreen && entry.fBlue == fixed.fColour.fBlue)
      continue;
    if (fixed.fEntry == 40 && entry.fRed == 0xFF && entry.fGreen == 0xCC && entry.fBlue == 0x00) continue;
    return false;
  }
  return true;
}

void gPaletteFromBlob(const uint8_t* blob, tPaletteEntry out[kPaletteSize]) {
  // The blob must hold four bytes for each of the kPaletteSize entries.
  for (int32_t i = 0; i < kPaletteSize; ++i, blob += 4) {
    out[i].fBlue = blob[0];
    out[i].fGreen = blob[1];
    out[i].fRed = blob[2];
    out[i].fReserved = blob[3];
  }
}

std::vector<uint8_t> gPaletteBlob(const tPaletteEntry palette[kPaletteSize]) {
  std::vector<uint8_t> blob;
  blob.reserve(size_t(kPaletteSize) * 4);
  for (int32_t i = 0; i < kPaletteSize; ++i)
    blob.insert(blob.end(), {palette[i].fBlue, palette[i].fGreen, palette[i].fRed, palette[i].fReserved});
  return blob;
}
