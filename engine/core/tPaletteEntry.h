// One palette entry as the engine keeps it in memory and the cast stores it: blue, green, red,
// and a byte that is not a colour. gPaletteEntry is the one place that builds an entry from red,
// green and blue. A palette is kPaletteSize entries, passed as tPaletteEntry[kPaletteSize] and
// held by value as tPalette: the one layout of colours in the engine, the platform and the tools.
#pragma once

#include <array>
#include <cstdint>

struct tPaletteEntry {
  uint8_t fBlue = 0;
  uint8_t fGreen = 0;
  uint8_t fRed = 0;
  uint8_t fReserved = 0;

  bool operator==(const tPaletteEntry& other) const = default;
};
static_assert(sizeof(tPaletteEntry) == 4, "palette entries are four bytes");

constexpr int32_t kPaletteSize = 256;

using tPalette = std::array<tPaletteEntry, kPaletteSize>;

constexpr tPaletteEntry gPaletteEntry(uint8_t red, uint8_t green, uint8_t blue) {
  tPaletteEntry entry;
  entry.fBlue = blue;
  entry.fGreen = green;
  entry.fRed = red;
  return entry;
}
