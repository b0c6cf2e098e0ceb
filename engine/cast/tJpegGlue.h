// JPEG glue over libjpeg: decoding a stream held in memory into an 8-bit engine image in the
// colours of a palette, and writing RGB rows to the file "jpegtemp.jpg".
//
// Callers are the help browser's pictures and the cast's JPEG-with-mask sprites. Decoding never
// throws and never hangs: a fatal library error gives no image, a truncated stream ends with
// the rows decoded so far (the source feeds a fake end-of-image marker), pictures above
// kMaxJpegDimension on a side are refused before any pixel memory is taken, and greyscale
// streams are decoded as RGB so the palette applies to them too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/tPaletteEntry.h"

constexpr uint32_t kMaxJpegDimension = 8192;

// The engine image (20-byte header, then width x height raw pixels and one spare byte, the
// whole block zeroed first), or an empty vector. `palette` is the current palette.
std::vector<uint8_t> gDecodeJPEGToImage(const uint8_t* data, uint32_t size, const tPaletteEntry palette[kPaletteSize]);

// Compresses width x height RGB rows (3 bytes a pixel, rows packed) with the library's defaults
// and replaces "jpegtemp.jpg" in `folder` atomically. False when the picture could not be
// written; the RGB rows are consumed either way.
bool gEncodeJPEGToTempFile(std::vector<uint8_t> rgb, uint32_t width, uint32_t height, const std::string& folder);
