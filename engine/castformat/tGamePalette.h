// tGamePalette: the game's 256-colour layout, which every picture is converted to.
//
// Entries 0 and 255 are black and white, 10..21 and 39..53 hold the 27 fixed game colours every
// picture keeps, 22..38 and 54..245 are the 209 free entries (a picture's own colours, or the
// cells of the colour cube), and 1..9 and 246..254 are left black for the system. The cube has six
// levels a channel; seven of its cells take a fixed colour instead of a free entry.
//
// The cast stores a palette as 1024 bytes, blue, green, red and a reserved byte an entry (the
// layout of tPaletteEntry); gPaletteFromBlob and gPaletteBlob are the one place that reads and
// writes that form.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/tPaletteEntry.h"

struct tGameFixedColour {
  uint8_t fEntry;
  tPaletteEntry fColour;
};

inline constexpr std::array<tGameFixedColour, 27> kGameFixedColours{{
    {10, gPaletteEntry(0xFD, 0xFD, 0xFD)}, {11, gPaletteEntry(0x01, 0x01, 0x01)}, {12, gPaletteEntry(0xF7, 0xE7, 0xBD)},
    {13, gPaletteEntry(0xAD, 0x9C, 0x6B)}, {14, gPaletteEntry(0x6B, 0x5A, 0x29)}, {15, gPaletteEntry(0x84, 0x6B, 0x21)},
    {16, gPaletteEntry(0xE7, 0xD6, 0x9C)}, {17, gPaletteEntry(0xAD, 0x8C, 0x00)}, {18, gPaletteEntry(0xD6, 0xAD, 0x00)},
    {19, gPaletteEntry(0xCE, 0xC6, 0x8C)}, {20, gPaletteEntry(0xFF, 0xF7, 0x42)}, {21, gPaletteEntry(0xFF, 0xFF, 0x63)},
    {39, gPaletteEntry(0x99, 0x66, 0x00)}, {40, gPaletteEntry(0xFF, 0xF0, 0x78)}, {41, gPaletteEntry(0xFF, 0xFF, 0x00)},
    {42, gPaletteEntry(0x00, 0x00, 0xAA)}, {43, gPaletteEntry(0x00, 0x33, 0xFF)}, {44, gPaletteEntry(0x42, 0xB4, 0xFF)},
    {45, gPaletteEntry(0x00, 0x55, 0x00)}, {46, gPaletteEntry(0x00, 0x88, 0x00)}, {47, gPaletteEntry(0x00, 0xDD, 0x00)},
    {48, gPaletteEntry(0x99, 0x00, 0x00)}, {49, gPaletteEntry(0xEE, 0x00, 0x00)}, {50, gPaletteEntry(0xFF, 0x91, 0x91)},
    {51, gPaletteEntry(0x4C, 0x00, 0x99)}, {52, gPaletteEntry(0x6C, 0x00, 0xD9)}, {53, gPaletteEntry(0xC8, 0x75, 0xFF)},
}};

constexpr uint32_t kGameFreeEntries = 209;

// The n-th free entry (n below kGameFreeEntries).
constexpr uint8_t gGameFreeEntry(uint32_t n) { return static_cast<uint8_t>(n < 17 ? 22 + n : 54 + (n - 17)); }

// The fixed colours with black and white; every other entry black.
tPalette gGameFixedPalette();
// The fixed colours and the colour cube in the free entries.
const tPalette& gGameCubePalette();
// The entry of the cube cell nearest a colour.
uint8_t gGameCubeIndex(uint8_t red, uint8_t green, uint8_t blue);
// Whether the first `colorCount` entries carry the 27 fixed colours (entry 40 may also be FF CC 00).
bool gIsGameLayout(std::span<const tPaletteEntry> palette, uint32_t colorCount);

// The cast's 1024-byte palette record.
void gPaletteFromBlob(const uint8_t* blob, tPaletteEntry out[kPaletteSize]);
std::vector<uint8_t> gPaletteBlob(const tPaletteEntry palette[kPaletteSize]);
