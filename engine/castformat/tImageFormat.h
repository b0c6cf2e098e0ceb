// Engine images: the one picture format of the display and of cast sprites.
//
// Every sprite, cast bitmap and decoded picture is a 20-byte little-endian header followed by its
// pixels, raw (encodings 0 and 1) or run-length coded with transparency (encoding 2). This unit
// owns the format and its two run-length encoders; engine/gfx/tEngineImage.h draws it.
//
// Run-length data: a row table of one u32 per row (offset of the row's codes from the end of the
// table, in bytes for 8-bit images, in 16-bit words for 16-bit ones), then the codes of every
// row, each row covering exactly `width` pixels.
//   8-bit codes, count n = 1..63 in the low six bits: 00nnnnnn literal (n bytes follow),
//   01nnnnnn repeat (one byte follows), 11nnnnnn transparent (nothing follows).
//   16-bit codes, n = 1..16383: 0x0000+n literal, 0x4000+n repeat, 0xC000+n transparent.
// Index 0 is the transparent 8-bit pixel; a 16-bit pixel with its top bit set is transparent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct tImageHeader {
  int16_t fWidth;
  int16_t fHeight;
  int16_t fHotX;  // the image is drawn with this column at the drawing point
  int16_t fHotY;
  uint16_t fWord8;     // not used by drawing
  int16_t fDepth;      // bits per pixel: 8 or 16
  uint16_t fWord12;    // not used by drawing
  uint16_t fEncoding;  // eImageEncoding
  uint32_t fDataSize;  // bytes of pixel data after the header
};
static_assert(sizeof(tImageHeader) == 20, "the engine image header is 20 bytes on disc and in memory");

constexpr size_t kImageHeaderSize = 20;

enum eImageEncoding : uint16_t {
  kImageRaw = 0,
  kImageRawTransparent = 1,  // raw, index 0 not drawn
  kImageRLE = 2,
  kImageJPEGMask = 4,  // cast files only; converted to one of the above on loading
};

constexpr int32_t kRLE8MaxRun = 63;
constexpr int32_t kRLE16MaxRun = 16383;

inline const uint8_t* gImageData(const tImageHeader* image) {
  return reinterpret_cast<const uint8_t*>(image) + kImageHeaderSize;
}
inline uint8_t* gImageData(tImageHeader* image) { return reinterpret_cast<uint8_t*>(image) + kImageHeaderSize; }

// The header's fields, little-endian, into the 20 bytes at `at`.
void gWriteImageHeader(uint8_t* at, const tImageHeader& header);
// An 8-bit image of width x height pixels (rows top first, `width` bytes each): raw, with encoding 1
// when a pixel is 0; or run-length coded with the hot spot (raw when the codes would not fit).
std::vector<uint8_t> gMakeRawImage(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels);
std::vector<uint8_t> gMakeRLEImage(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels,
                                   int16_t hotX = 0, int16_t hotY = 0);

// Room that always suffices for the encoded data (row table included) of a width x height image.
size_t gRLE8Capacity(int32_t width, int32_t height);
size_t gRLE16Capacity(int32_t width, int32_t height);

// Run-length encode rows of pixels into `destination`. The result is the size of the encoded data
// in bytes, row table included, or 0 (nothing usable written) when it would not fit in
// `capacity`. `literalOnly` keeps opaque pixels out of repeat runs. With a colour counter that is
// non-zero on entry, the distinct pixel values met (transparent ones included) are counted into
// it; a counter of 0 receives 0.
size_t gEncodeRLE8(uint8_t* destination, size_t capacity, const uint8_t* pixels, int32_t width, int32_t height,
                   bool literalOnly, int32_t* colourCount);
size_t gEncodeRLE16(uint8_t* destination, size_t capacity, const uint16_t* pixels, int32_t width, int32_t height,
                    bool literalOnly, int32_t* colourCount);
