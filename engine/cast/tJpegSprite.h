// The cast's JPEG-with-mask sprites (encoding 4), converted to run-length engine images when the
// cast manager loads them.
//
// The blob is a 20-byte engine image header, a transparency mask packed in runs (a control byte:
// low seven bits a count n, the high bit a repeat of the next byte n times, else n literal bytes;
// unpacked, ((width + 7) / 8) bytes a row, the first pixel in a row's high bit, a set bit
// transparent) and a JPEG stream. The picture is decoded onto the palette at the header's size
// (columns or rows the stream lacks stay transparent), masked pixels become index 0, and the
// result is encoded with the 8-bit run-length encoder (encoding 2).
//
// The scratch space is sized from the image's worst case and every decoder and encoder stops at
// the end of its block: a mask that ends inside a run or overruns the mask, a stream that cannot
// be decoded and a header outside the JPEG limits all give an empty result.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/tPaletteEntry.h"

std::vector<uint8_t> gConvertJpegSprite(const uint8_t* blob, uint32_t size, const tPaletteEntry palette[kPaletteSize]);
