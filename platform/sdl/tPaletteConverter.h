// tPaletteConverter: 8-bit pixels to 32-bit 0xFFRRGGBB through the colours last set.
//
// The SDL display converts each presented rectangle with it. Two pixels go through one look-up
// in a table of every pair of colours (half a megabyte, made again only when the colours
// change), eight at a time; what is left of a row goes through the table of single colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/tPaletteEntry.h"

class tPaletteConverter {
 public:
  tPaletteConverter();

  // False (and nothing made again) when the colours are the ones already set.
  bool mSetColours(const tPaletteEntry colours[kPaletteSize]);
  uint32_t mColour(uint8_t index) const { return fSingle[index]; }

  // `width` x `height` pixels, rows `sourcePitch` and `destinationPitch` bytes apart.
  void mConvert(const uint8_t* source, size_t sourcePitch, uint32_t* destination, size_t destinationPitch,
                int32_t width, int32_t height) const;

 private:
  void mMake(const tPaletteEntry colours[kPaletteSize]);
  void mConvertRow(const uint8_t* in, uint32_t* out, size_t count) const;

  tPaletteEntry fColours[kPaletteSize] = {};  // black until set
  uint32_t fSingle[kPaletteSize];
  std::vector<uint64_t> fPairs;  // index: first pixel in the low byte, second in the high
};
