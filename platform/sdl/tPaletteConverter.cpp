/*
 * Keeps two colour tables made from one palette and reads rows of pixels through them. mMake fills
 * both from the same colours, at construction and when mSetColours finds a change, so the pair
 * loop and the tail loop of mConvertRow agree on every pixel. mConvert walks the rows and changes
 * no state, so new colours have to be set before it runs.
 */
#include "platform/sdl/tPaletteConverter.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the pair table puts the first pixel in the low word");

tPaletteConverter::tPaletteConverter() : fPairs(size_t(kPaletteSize) * kPaletteSize) { mMake(fColours); }

bool tPaletteConverter::mSetColours(const tPaletteEntry colours[kPaletteSize]) {
  bool same = true;
  for (int32_t i = 0; i < kPaletteSize && same; ++i)
    same = colours[i].fRed == fColours[i].fRed && colours[i].fGreen == fColours[i].fGreen &&
           colours[i].fBlue == fColours[i].fBlue;
  if (same) return false;
  mMake(colours);
  return true;
}

void tPaletteConverter::mMake(const tPaletteEntry colours[kPaletteSize]) {
  for (int32_t i = 0; i < kPaletteSize; ++i) {
    fColours[i] = colours[i];
    // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
    fSingle[i] =
        0xFF000000u | (uint32_t(colours[i].fRed) << 16) | (uint32_t(colours[i].fGreen) << 8) | colours[i].fBlue;
  }
  // Little-endian pairs: the low word is the first pixel, at the lower address.
  for (int32_t second = 0; second < kPaletteSize; ++second) {
    const uint64_t high = uint64_t(fSingle[second]) << 32;
    uint64_t* row = fPairs.data() + size_t(second) * kPaletteSize;
    for (int32_t first = 0; first < kPaletteSize; ++first) row[first] = high | fSingle[first];
  }
}

void tPaletteConverter::mConvertRow(const uint8_t* in, uint32_t* out, size_t count) const {
  const uint64_t* pairs = fPairs.data();
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t eight;
    // Copied rather than read through a cast pointer, since a row may start at any address.
    std::memcpy(&eight, in + i, 8);
    // Pixels 3 then 5 read as 0x0503, which is row 5, column 3: the colour of 3 is in the low word
    // and lands first.
    const uint64_t a = pairs[eight & 0xFFFF];
    const uint64_t b = pairs[(eight >> 16) & 0xFFFF];
    const uint64_t c = pairs[(eight >> 32) & 0xFFFF];
    const uint64_t d = pairs[eight >> 48];
    std::memcpy(out + i, &a, 8);
    std::memcpy(out + i + 2, &b, 8);
    std::memcpy(out + i + 4, &c, 8);
    std::memcpy(out + i + 6, &d, 8);
  }
  // The last count % 8 pixels: a row of 13 leaves 5 for here.
  for (; i < count; ++i) out[i] = fSingle[in[i]];
}

void tPaletteConverter::mConvert(const uint8_t* source, size_t sourcePitch, uint32_t* destination,
                                 size_t destinationPitch, int32_t width, int32_t height) const {
  if (source == nullptr || destination == nullptr || width <= 0) return;
  auto* to = reinterpret_cast<uint8_t*>(destination);
  for (int32_t y = 0; y < height; ++y)
    mConvertRow(source + size_t(y) * sourcePitch, reinterpret_cast<uint32_t*>(to + size_t(y) * destinationPitch),
                size_t(width));
}
