/*
 * Draws 8-bit pictures into a caller's pixel buffer, and also hit-tests them, checks their
 * structure and hands out the memory blocks they live in. gDrawImage picks the raw or the
 * run-length path by encoding, and both find their target rows through gDestRow, so the row
 * direction is settled in one place. The run-length walkers read without knowing where the data
 * ends; gCheckImage is the step that proves the runs stay inside the block, so it has to come
 * before drawing or hit-testing data from outside.
 */
#include "engine/gfx/tEngineImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/gfx/tPixelRuns.h"
#include "platform/tSystemMemory.h"
#include "engine/core/tByteOrder.h"

namespace {

// Turns a picture row into its address in the buffer. In a bottom-up buffer of 480 rows, row 0 is
// stored last, at index 479.
uint8_t* gDestRow(uint8_t* destination, int32_t row, int32_t rowBytes, int32_t destinationHeight, bool bottomUp) {
  const int32_t r = bottomUp ? destinationHeight - 1 - row : row;
  return destination + intptr_t(r) * rowBytes;
}

// One row of 8-bit codes whose first pixel lands at column `pen`, drawn into columns
// [clipLeft, clipRight) of `row`. Runs left of the clip are stepped over; from there on every run
// is drawn whole, cut only where it crosses the clip's right edge (or, in data that was never
// checked, the row's end), so a sprite wholly inside the clip draws without a test per pixel.
void gDrawRLE8Row(const uint8_t* in, int32_t pen, int32_t clipLeft, int32_t clipRight, uint8_t* row) {
  // Each control byte holds the run's kind in its top two bits (0 literal pixels, 1 one repeated
  // pixel, 3 transparent) and its length in the low six. This loop ends with the run that reaches
  // or crosses the left edge.
  while (pen < clipLeft) {
    const uint32_t control = *in++;
    const int32_t n = int32_t(control & 0x3F);
    const uint32_t kind = control >> 6;
    if (n == 0) return;  // never produced; ends a damaged row instead of spinning
    const int32_t end = pen + n;
    if (end > clipLeft) {
      // For a run of 8 from column 6 with a clip of 10 to 20, end is 14, skip is 4 and 4 pixels
      // are visible. Taking the minimum with clipRight covers a single run that spans the whole
      // clip.
      const int32_t skip = clipLeft - pen;
      const int32_t visible = std::min(end, clipRight) - clipLeft;
      if (kind == 0) {
        gCopyPixelRun(row + clipLeft, in + skip, size_t(visible));
        in += n;
      } else if (kind == 1) {
        gFillPixelRun(row + clipLeft, *in++, size_t(visible));
      }
    } else if (kind == 0) {
      in += n;
    } else if (kind == 1) {
      ++in;
    }
    pen = end;
  }
  // The run that crossed the left edge may already have filled the clip.
  if (pen >= clipRight) return;
  uint8_t* out = row + pen;
  uint8_t* const stop = row + clipRight;
  while (out < stop) {
    const uint32_t control = *in++;
    size_t n = control & 0x3F;
    if (n == 0) return;
    // Measured before the run is drawn, so the last run is cut at the edge even though out then
    // steps past stop by the run's full length.
    const size_t room = size_t(stop - out);
    const size_t visible = n < room ? n : room;
    switch (control >> 6) {
      case 0:
        gCopyPixelRun(out, in, visible);
        in += n;
        break;
      case 1: gFillPixelRun(out, *in++, visible); break;
      default:  // transparent
        break;
    }
    out += n;
  }
}

void gDrawRLE8(const tImageHeader* image, int32_t imageLeft, int32_t imageTop, int32_t clipLeft, int32_t clipTop,
               int32_t clipRight, int32_t clipBottom, uint8_t* destination, int32_t rowBytes, int32_t destinationHeight,
               bool bottomUp) {
  // The row drawer turns a visible width into a size_t, and a clip with its edges swapped would
  // make that width negative and so the copy enormous.
  if (clipRight <= clipLeft) return;
  const uint8_t* data = gImageData(image);
  // The data opens with one 32-bit little-endian offset per row, counted from the end of that
  // table. With 480 rows the codes begin at byte 1920.
  const uint8_t* codes = data + size_t(image->fHeight) * 4;
  for (int32_t y = clipTop; y < clipBottom; ++y)
    gDrawRLE8Row(codes + gReadLE32(data + size_t(y - imageTop) * 4), imageLeft, clipLeft, clipRight,
                 gDestRow(destination, y, rowBytes, destinationHeight, bottomUp));
}

}  // namespace

void gDrawImageClipped(int32_t sourceWidth, const uint8_t* source, int32_t imageLeft, int32_t imageTop,
                       int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom, uint8_t* destination,
                       int32_t rowBytes, int32_t destinationHeight, bool bottomUp, bool transparent) {
  if (source == nullptr || destination == nullptr || clipRight <= clipLeft) return;
  const size_t width = size_t(clipRight - clipLeft);
  for (int32_t y = clipTop; y < clipBottom; ++y) {
    // Steps from the image's corner to the first visible pixel. With rows of 100 bytes, an image
    // at (-5, 10), clipLeft 0 and y 12, the offset is 2 * 100 + 5 = 205.
    const uint8_t* in = source + intptr_t(y - imageTop) * sourceWidth + (clipLeft - imageLeft);
    uint8_t* out = gDestRow(destination, y, rowBytes, destinationHeight, bottomUp) + clipLeft;
    if (!transparent) {
      std::memcpy(out, in, width);
      continue;
    }
    // A select rather than a branch, so that the compiler can do many pixels at a time.
    for (size_t x = 0; x < width; ++x) {
      const uint8_t pixel = in[x];
      out[x] = pixel != 0 ? pixel : out[x];
    }
  }
}

void gDrawImage(const tImageHeader* image, int32_t imageLeft, int32_t imageTop, int32_t clipLeft, int32_t clipTop,
                int32_t clipRight, int32_t clipBottom, uint8_t* destination, int32_t rowBytes,
                int32_t destinationHeight, bool bottomUp) {
  if (image == nullptr || destination == nullptr) return;
  switch (image->fEncoding) {
    case kImageRaw:
    case kImageRawTransparent:
      gDrawImageClipped(image->fWidth, gImageData(image), imageLeft, imageTop, clipLeft, clipTop, clipRight, clipBottom,
                        destination, rowBytes, destinationHeight, bottomUp, image->fEncoding == kImageRawTransparent);
      break;
    case kImageRLE:
      gDrawRLE8(image, imageLeft, imageTop, clipLeft, clipTop, clipRight, clipBottom, destination, rowBytes,
                destinationHeight, bottomUp);
      break;
    default: break;
  }
}

void gFillRect8(uint8_t colour, int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t* destination,
                int32_t rowBytes, int32_t destinationHeight, bool bottomUp) {
  if (destination == nullptr || right < left || bottom < top) return;
  if (left == 0 && right == rowBytes && bottom > top) {
    // Whole rows lie next to each other: one fill, whichever way they run.
    const int32_t first = bottomUp ? destinationHeight - bottom : top;
    // Bottom-up, the picture's last row has the lowest address, so the fill starts there. In 100
    // rows, picture rows 10 to 29 are stored at 70 to 89, and first is 100 - 30 = 70.
    std::memset(destination + intptr_t(first) * rowBytes, colour, size_t(bottom - top) * size_t(rowBytes));
    return;
  }
  for (int32_t y = top; y < bottom; ++y)
    std::memset(gDestRow(destination, y, rowBytes, destinationHeight, bottomUp) + left, colour, size_t(right - left));
}

// Moves the point from the hot spot to image coordinates, then asks the encoding. Opaque raw
// images hit anywhere inside their rectangle, and so do 16-bit ones of the two other known
// encodings, because pixels are looked at only at a depth of 8.
bool gSpriteHitTest(const tImageHeader* image, int32_t x, int32_t y) {
  if (image == nullptr) return false;
  const int32_t column = x + image->fHotX;
  const int32_t row = y + image->fHotY;
  if (column < 0 || column >= image->fWidth || row < 0 || row >= image->fHeight) return false;
  const uint8_t* data = gImageData(image);
  switch (image->fEncoding) {
    case kImageRaw: return true;
    case kImageRawTransparent:
      return image->fDepth != 8 || data[size_t(row) * size_t(image->fWidth) + size_t(column)] != 0;
    case kImageRLE: {
      if (image->fDepth != 8) return true;
      const uint8_t* in = data + size_t(image->fHeight) * 4 + gReadLE32(data + size_t(row) * 4);
      int32_t start = 0;
      // Walks the runs until one contains the column. For column 12 after 8 transparent and then
      // 10 literal pixels, the first run ends at 8 and the second at 18, so the literal run
      // decides and the answer is a hit.
      while (start < image->fWidth) {
        const uint8_t control = *in++;
        const int32_t n = control & 0x3F;
        const int32_t kind = control >> 6;
        if (n == 0) return false;
        if (column < start + n) return kind != 3;
        in += kind == 0 ? n : (kind == 1 ? 1 : 0);
        start += n;
      }
      return false;
    }
    default: return false;
  }
}

// Works through the header, the data size and then each row's codes, stopping at the first
// failure. The reason is a string literal that the caller must not free, and it is set to null on
// success.
bool gCheckImage(const void* block, size_t size, const char** reason) {
  const char* why = nullptr;
  auto fail = [&](const char* text) {
    why = text;
    return false;
  };
  auto check = [&]() -> bool {
    if (block == nullptr || size < kImageHeaderSize) return fail("the image is shorter than its header");
    tImageHeader header;
    // Copied out, so the block need not be aligned for the header type.
    std::memcpy(&header, block, kImageHeaderSize);
    const uint8_t* data = static_cast<const uint8_t*>(block) + kImageHeaderSize;
    if (header.fWidth <= 0 || header.fHeight <= 0) return fail("the image has no width or height");
    if (header.fDepth != 8 && header.fDepth != 16) return fail("the image's depth is neither 8 nor 16 bits");
    // The subtraction cannot wrap, because a block smaller than the header was refused above.
    if (header.fDataSize > size - kImageHeaderSize) return fail("the image's data runs past its block");
    const size_t dataSize = header.fDataSize;
    const size_t unit = size_t(header.fDepth / 8);
    const size_t width = size_t(header.fWidth);
    const size_t height = size_t(header.fHeight);
    switch (header.fEncoding) {
      case kImageRaw:
      case kImageRawTransparent:
        if (dataSize < width * height * unit) return fail("the image's raw pixels are short");
        return true;
      case kImageRLE: break;
      default: return fail("the image's encoding is unknown");
    }
    if (dataSize < height * 4) return fail("the image's row table is short");
    const size_t codeBytes = dataSize - height * 4;
    const uint8_t* codes = data + height * 4;
    for (size_t row = 0; row < height; ++row) {
      // Row offsets count units, not bytes, so a 16-bit image's offset of 10 means byte 20 of the
      // codes.
      size_t at = size_t(gReadLE32(data + row * 4)) * unit;
      size_t covered = 0;
      while (covered < width) {
        if (at + unit > codeBytes) return fail("a row's codes run past the image's data");
        const uint32_t control = unit == 1 ? codes[at] : gReadLE16(codes + at);
        at += unit;
        // The kind is in the top two bits of a unit and the length in the rest, 6 bits or 14. In
        // an 8-bit image 0x45 gives kind 1 and length 5: one pixel follows and is repeated five
        // times.
        const uint32_t kind = control >> (unit * 8 - 2);
        const size_t n = control & (unit == 1 ? 0x3Fu : 0x3FFFu);
        // The drawing loops abandon a row at a zero length, which would leave the rest of it
        // undrawn.
        if (n == 0 || kind == 2) return fail("a row holds an invalid run code");
        const size_t follows = kind == 0 ? n : (kind == 1 ? 1 : 0);
        if (at + follows * unit > codeBytes) return fail("a row's pixels run past the image's data");
        at += follows * unit;
        covered += n;
      }
      // Runs may also overshoot: 8 and then 5 pixels cover 13 columns of a 10-wide image, which is
      // refused.
      if (covered != width) return fail("a row's runs do not cover exactly the image's width");
    }
    return true;
  };
  const bool ok = check();
  if (reason != nullptr) *reason = ok ? nullptr : why;
  return ok;
}

// Ordinary C++ allocation stands in for movable locked blocks: such a block never moves, so a
// plain pointer is all that is kept.
void* gGlobalAllocLock(int32_t zero, size_t size) {
  // Even an empty request asks for one byte, so that success can still be told from failure by a
  // non-null pointer.
  if (size == 0) size = 1;
  return gSystemMemory().mAllocate(size, zero != 0);
}

bool gGlobalUnlockFree(void* block) {
  if (block == nullptr) return false;
  gSystemMemory().mFree(block);
  return true;
}

void* gGlobalAllocPtr(int32_t zero, size_t size) { return gGlobalAllocLock(zero, size); }

bool gGlobalFreePtr(void* block) { return gGlobalUnlockFree(block); }
