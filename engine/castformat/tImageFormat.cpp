/*
 * Turns rows of pixels into engine images, raw or run-length coded. Both public encoders end up in
 * gEncode, which reserves the row table, then records each row's offset just before gEncodeRow
 * splits that row into runs and hands them to a tRLEWriter. The writer carries the output position
 * and a failure flag that stays set, so lack of room is checked between rows and once at the end,
 * not after each write. gMakeRLEImage writes its header after encoding, because the data size is
 * known only then.
 */
#include "engine/castformat/tImageFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/tByteOrder.h"

namespace {

// One encoder for both pixel sizes: Traits gives the unit, the run limit and the transparency.
struct tRLE8Traits {
  using tPixel = uint8_t;
  static constexpr int32_t kMaxRun = kRLE8MaxRun;
  static constexpr uint32_t kValues = 256;
  static bool mTransparent(tPixel p) { return p == 0; }
};

struct tRLE16Traits {
  using tPixel = uint16_t;
  static constexpr int32_t kMaxRun = kRLE16MaxRun;
  static constexpr uint32_t kValues = 65536;
  static bool mTransparent(tPixel p) { return (p & 0x8000) != 0; }
};

// Bounded output into memory the caller owns. A write that does not fit is dropped whole and sets
// fFailed, which nothing clears. A smaller write can still succeed after that, so the output
// counts only while mFailed() is false.
template <class Traits>
class tRLEWriter {
 public:
  using tPixel = typename Traits::tPixel;

  tRLEWriter(uint8_t* destination, size_t capacity) : fDest(destination), fCapacity(capacity) {}

  bool mFailed() const { return fFailed; }
  size_t mSize() const { return fPos; }

  void mPutUnit(uint32_t value) {
    if (fPos + sizeof(tPixel) > fCapacity) {
      fFailed = true;
      return;
    }
    const tPixel unit = tPixel(value);
    // Copied as bytes because the destination is a byte pointer that promises no alignment for
    // 16-bit units.
    std::memcpy(fDest + fPos, &unit, sizeof(tPixel));
    fPos += sizeof(tPixel);
  }

  void mPutU32(uint32_t value) {
    if (fPos + 4 > fCapacity) {
      fFailed = true;
      return;
    }
    gWriteLE32(fDest + fPos, value);
    fPos += 4;
  }

  // Has no bounds check: `at` must lie in the table already reserved through mPutU32. gEncode's
  // row loop does not start when the table did not fit.
  void mPutAt(size_t at, uint32_t value) { gWriteLE32(fDest + at, value); }

  // Control codes: literal 0b00, repeat 0b01, transparent 0b11 in the top two bits of the unit.
  void mLiteral(const tPixel* from, int32_t count) {
    // Zero is a normal count: gEncodeRow passes count - 1, which is 0 when a repeat begins at the
    // first pixel of the literal run.
    if (count <= 0) return;
    // The first pixel speaks for the whole run, since gEncodeRow never mixes transparent and
    // opaque pixels in one run. The pixel values are dropped here, even where transparent 16-bit
    // values differ.
    if (Traits::mTransparent(from[0])) {
      mPutUnit(mTag(3) | uint32_t(count));
      return;
    }
    mPutUnit(uint32_t(count));
    for (int32_t i = 0; i < count; ++i) mPutUnit(from[i]);
  }

  void mRepeat(tPixel pixel, int32_t count) {
    if (count <= 0) return;
    if (Traits::mTransparent(pixel)) {
      mPutUnit(mTag(3) | uint32_t(count));
      return;
    }
    mPutUnit(mTag(1) | uint32_t(count));
    mPutUnit(pixel);
  }

 private:
  // Puts the code in the unit's top two bits: mTag(1) is 0x40 for bytes and 0x4000 for words.
  // kMaxRun is the largest count that fits below them.
  static uint32_t mTag(uint32_t bits) { return bits << (sizeof(tPixel) * 8 - 2); }

  uint8_t* fDest;
  size_t fCapacity;
  size_t fPos = 0;
  bool fFailed = false;
};

// Scans the row once with one run held open: `count` pixels ending just before i, either repeats
// of `previous` or, with `literal` set, a literal run from literalStart. For bytes 5 5 5 7,
// reaching the 7 writes 0x43 0x05 and the end of the row writes 0x01 0x07. The width must be at
// least 1, as row[0] is read before the loop.
template <class Traits>
void gEncodeRow(tRLEWriter<Traits>& out, const typename Traits::tPixel* row, int32_t width, bool literalOnly,
                std::vector<bool>* seen) {
  using tPixel = typename Traits::tPixel;
  constexpr int32_t kMax = Traits::kMaxRun;
  bool literal = literalOnly && !Traits::mTransparent(row[0]);
  tPixel previous = row[0];
  bool runTransparent = Traits::mTransparent(row[0]);
  int32_t count = 0;
  int32_t literalStart = 0;

  for (int32_t i = 0; i < width; ++i) {
    const tPixel p = row[i];
    const bool transparent = Traits::mTransparent(p);
    // With literalOnly an equal opaque pixel skips this branch and extends the literal run, while
    // equal transparent pixels still form a run here.
    if (p == previous && (!literalOnly || transparent)) {
      if (literal) {
        // A lone pair stays inside the literal run; a third equal pixel, the end of the row or a
        // full run breaks it out. In 1 2 3 3 3 the second 3 sees the third, so 0x02 0x01 0x02 is
        // written and 0x43 0x03 follows. Testing for the last pixel first keeps row[i + 1] inside
        // the row.
        if (i == width - 1 || row[i + 1] == previous || count == kMax) {
          // The literal run ends before the previous pixel, which starts a repeat.
          out.mLiteral(row + literalStart, count - 1);
          literal = false;
          // Stands for the previous pixel; the increment at the loop's end adds the current one.
          count = 1;
        }
      } else if (count == kMax) {
        out.mRepeat(previous, kMax);
        count = 0;
      }
    } else if (literal) {
      if (count == kMax || transparent != runTransparent) {
        out.mLiteral(row + literalStart, count);
        count = 0;
        literalStart = i;
        runTransparent = transparent;
      }
    } else {
      if (count < 3 && transparent == runTransparent) {
        literalStart = i - count;  // a short repeat joins the literal run
      } else {
        out.mRepeat(previous, count);
        count = 0;
        literalStart = i;
        runTransparent = transparent;
      }
      literal = true;
    }
    previous = p;
    ++count;
    if (seen != nullptr) (*seen)[p] = true;
  }
  if (literal)
    out.mLiteral(row + literalStart, count);
  else
    out.mRepeat(previous, count);
}

template <class Traits>
size_t gEncode(uint8_t* destination, size_t capacity, const typename Traits::tPixel* pixels, int32_t width,
               int32_t height, bool literalOnly, int32_t* colourCount) {
  // The counter is both switch and result, so it is read before it is cleared. A failed encode
  // leaves it at 0.
  const bool counting = colourCount != nullptr && *colourCount != 0;
  if (colourCount != nullptr) *colourCount = 0;
  if (destination == nullptr || pixels == nullptr || width <= 0 || height <= 0) return 0;
  std::vector<bool> seen;
  if (counting) seen.assign(Traits::kValues, false);

  tRLEWriter<Traits> out(destination, capacity);
  // Placeholders: a row's offset depends on the coded length of the rows before it.
  for (int32_t row = 0; row < height; ++row) out.mPutU32(0);
  const size_t table = out.mSize();
  for (int32_t row = 0; row < height && !out.mFailed(); ++row) {
    // Counted in units, not bytes: a 16-bit row that starts 10 bytes after the table gets offset
    // 5.
    const size_t offset = (out.mSize() - table) / sizeof(typename Traits::tPixel);
    out.mPutAt(size_t(row) * 4, uint32_t(offset));
    gEncodeRow<Traits>(out, pixels + size_t(row) * size_t(width), width, literalOnly, counting ? &seen : nullptr);
  }
  if (out.mFailed()) return 0;
  if (counting) {
    int32_t distinct = 0;
    for (bool s : seen) distinct += s ? 1 : 0;
    *colourCount = distinct;
  }
  return out.mSize();
}

}  // namespace

size_t gRLE8Capacity(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  // Worst case: every pixel in a literal run, one control byte per 63 pixels, or a control
  // byte per pixel when runs alternate with transparency changes.
  return size_t(height) * (4 + 2 * size_t(width));
}

size_t gRLE16Capacity(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  // Two words per pixel at worst: a lone opaque pixel between transparent ones takes a control
  // word and a value word.
  return size_t(height) * (4 + 4 * size_t(width));
}

size_t gEncodeRLE8(uint8_t* destination, size_t capacity, const uint8_t* pixels, int32_t width, int32_t height,
                   bool literalOnly, int32_t* colourCount) {
  return gEncode<tRLE8Traits>(destination, capacity, pixels, width, height, literalOnly, colourCount);
}

size_t gEncodeRLE16(uint8_t* destination, size_t capacity, const uint16_t* pixels, int32_t width, int32_t height,
                    bool literalOnly, int32_t* colourCount) {
  return gEncode<tRLE16Traits>(destination, capacity, pixels, width, height, literalOnly, colourCount);
}

void gWriteImageHeader(uint8_t* at, const tImageHeader& header) {
  // Written field by field, so the bytes are little-endian whatever the host's order. Negative
  // values keep their two's complement bits: a hot spot of -1 becomes 0xFFFF.
  gWriteLE16(at + 0, uint16_t(header.fWidth));
  gWriteLE16(at + 2, uint16_t(header.fHeight));
  gWriteLE16(at + 4, uint16_t(header.fHotX));
  gWriteLE16(at + 6, uint16_t(header.fHotY));
  gWriteLE16(at + 8, header.fWord8);
  gWriteLE16(at + 10, uint16_t(header.fDepth));
  gWriteLE16(at + 12, header.fWord12);
  gWriteLE16(at + 14, header.fEncoding);
  gWriteLE32(at + 16, header.fDataSize);
}

std::vector<uint8_t> gMakeRawImage(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels) {
  // Widened before multiplying, because two uint16_t values would be multiplied as signed int,
  // which 65535 x 65535 overflows. The unsigned 32-bit product always fits.
  const uint32_t size = static_cast<uint32_t>(width) * height;
  std::vector<uint8_t> image(kImageHeaderSize + size, 0);
  bool transparent = false;
  for (uint8_t pixel : pixels) transparent = transparent || pixel == 0;
  tImageHeader header{};
  header.fWidth = int16_t(width);
  header.fHeight = int16_t(height);
  header.fDepth = 8;
  header.fEncoding = transparent ? kImageRawTransparent : kImageRaw;
  header.fDataSize = size;
  gWriteImageHeader(image.data(), header);
  // Needs at least `size` bytes in `pixels`; more are ignored by the copy.
  std::copy(pixels.begin(), pixels.begin() + size, image.begin() + kImageHeaderSize);
  return image;
}

std::vector<uint8_t> gMakeRLEImage(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels, int16_t hotX,
                                   int16_t hotY) {
  // Encodes straight into a worst-case buffer behind the header's place, then shrinks it to the
  // real size. `pixels` must hold width x height bytes, since the encoder cannot check its length.
  const size_t capacity = gRLE8Capacity(width, height);
  std::vector<uint8_t> image(kImageHeaderSize + capacity, 0);
  const size_t size =
      gEncodeRLE8(image.data() + kImageHeaderSize, capacity, pixels.data(), width, height, false, nullptr);
  // A zero width or height also comes here, because gEncode returns 0 for it; the result is then a
  // bare header.
  if (size == 0) return gMakeRawImage(width, height, pixels);  // never for a capacity that always suffices
  image.resize(kImageHeaderSize + size);
  tImageHeader header{};
  header.fWidth = int16_t(width);
  header.fHeight = int16_t(height);
  header.fHotX = hotX;
  header.fHotY = hotY;
  header.fDepth = 8;
  header.fEncoding = kImageRLE;
  header.fDataSize = static_cast<uint32_t>(size);
  gWriteImageHeader(image.data(), header);
  return image;
}
