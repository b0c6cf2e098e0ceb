/*
 * Reads BMP and PICT files into a block of pixels with a palette, in two stages. mInit keeps the
 * file's bytes, chooses the format by the name's ending and has mInitBmp or mInitPict check the
 * headers and record sizes and offsets. mLoad then fetches palette and pixels through mLoadPixels
 * and converts them with mExpand, mReduce or mQuantise, leaving direct PICT pixels at 16 bits.
 * Helpers report bad data by throwing tDataError, which mInit and mLoad turn into a false result
 * and a text in fError. Loads are counted, so each successful mLoad is paired with an mUnload.
 */
#include "engine/castformat/tTexBmp.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/castformat/tCastStream.h"
#include "engine/castformat/tGamePalette.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr uint32_t kBitFields = 3;  // the compression value of masked direct colour

// The loader's refusals: caught by its own entry points, never seen outside.
[[noreturn]] void gFail(const char* message) { throw tDataError(message); }

// Bounded reads over the file's bytes, in either byte order.
class tCursor {
 public:
  // Keeps a reference, so the byte vector must outlive the cursor and stay unchanged while
  // pointers from mHere() are in use.
  explicit tCursor(const std::vector<uint8_t>& bytes) : fBytes(bytes) {}

  size_t mTell() const { return fPosition; }
  // The subtraction cannot wrap as long as fPosition stays within the size. Comparing against what
  // is left also avoids overflow with a huge count from the file.
  bool mHas(size_t count) const { return count <= fBytes.size() - fPosition; }
  void mNeed(size_t count, const char* message) const {
    if (!mHas(count)) gFail(message);
  }
  void mSeek(size_t position, const char* message) {
    if (position > fBytes.size()) gFail(message);
    fPosition = position;
  }
  void mSkip(size_t count, const char* message) {
    mNeed(count, message);
    fPosition += count;
  }
  // The number readers do not check the end themselves: a mNeed covering their total size has to
  // come first.
  uint8_t mU8() { return fBytes[fPosition++]; }
  uint16_t mLE16() { return mTake<uint16_t>(gReadLE16(mHere())); }
  uint32_t mLE32() { return mTake<uint32_t>(gReadLE32(mHere())); }
  uint16_t mBE16() { return mTake<uint16_t>(gReadBE16(mHere())); }
  uint32_t mBE32() { return mTake<uint32_t>(gReadBE32(mHere())); }
  const uint8_t* mHere() const { return fBytes.data() + fPosition; }

 private:
  // Steps past the number just read from mHere().
  template <typename tNumber>
  tNumber mTake(tNumber value) {
    // The value was read from mHere() while the arguments were evaluated, so the position may move
    // now.
    fPosition += sizeof(tNumber);
    return value;
  }

  const std::vector<uint8_t>& fBytes;
  size_t fPosition = 0;
};

constexpr const char* kNoPixelMap = "Did not find an essential structure in the PICT file";
constexpr const char* kBadArgument = "PICT opcode argument is not valid";

// Skips a region or polygon: a size word that counts itself, then the rest.
void gSkipSized(tCursor& file) {
  file.mNeed(2, kNoPixelMap);
  const uint16_t size = file.mBE16();
  // The size includes its own two bytes, so a smaller one would wrap the subtraction below. A size
  // of 10 leaves 8 bytes to skip.
  if (size < 2) gFail(kBadArgument);
  file.mSkip(size - 2u, kNoPixelMap);
}

// Skips the pixel rows of a pattern's pixel map: PackBits rows with a byte count each, unless the
// rows are shorter than 8 bytes.
void gSkipPixelRows(tCursor& file, uint32_t rowBytes, uint32_t rows) {
  if (rowBytes < 8) {
    file.mSkip(static_cast<size_t>(rowBytes) * rows, kNoPixelMap);
    return;
  }
  for (uint32_t row = 0; row < rows; ++row) {
    // Rows of more than 250 bytes have a two-byte count, shorter ones a single byte. mLoadPixels
    // uses the same limit for the picture's own rows.
    file.mNeed(rowBytes > 250 ? 2 : 1, kNoPixelMap);
    const uint32_t count = rowBytes > 250 ? file.mBE16() : file.mU8();
    file.mSkip(count, kNoPixelMap);
  }
}

// A pixel pattern: its type, the 8-byte old pattern, then an RGB colour (dither pattern) or a
// pixel map, its colour table and its rows (full pattern).
void gSkipPixPat(tCursor& file) {
  // Two bytes of type and eight of old pattern. A type other than 1 or 2 is taken to end there.
  file.mNeed(10, kNoPixelMap);
  const uint16_t type = file.mBE16();
  file.mSkip(8, kNoPixelMap);
  if (type == 2) {
    file.mSkip(6, kNoPixelMap);
  } else if (type == 1) {
    // The pixel map comes without its base address, hence 46 bytes, and the colour table's 8-byte
    // head follows. Asking for all 54 now covers the unchecked reads down to the entry count.
    file.mNeed(46 + 8, kNoPixelMap);
    // The top two bits of this word are flags, not part of the row length.
    const uint32_t rowBytes = file.mBE16() & 0x3FFFu;
    const int32_t top = static_cast<int16_t>(file.mBE16());
    file.mBE16();
    const int32_t bottom = static_cast<int16_t>(file.mBE16());
    file.mSkip(46 - 8, kNoPixelMap);
    if (bottom < top) gFail(kBadArgument);
    file.mSkip(6, kNoPixelMap);  // colour table seed and flags
    // The file stores the number of entries less one, so 255 means 256 entries of 8 bytes each.
    const uint32_t entries = file.mBE16() + 1u;
    file.mSkip(static_cast<size_t>(entries) * 8, kNoPixelMap);
    gSkipPixelRows(file, rowBytes, static_cast<uint32_t>(bottom - top));
  }
}

// Steps over the argument of one version-2 opcode (the pixel-map opcodes excepted), by the
// lengths the format gives each opcode or opcode range.
void gSkipOpcodeArgument(tCursor& file, uint16_t opcode) {
  const auto skip = [&](size_t count) { file.mSkip(count, kNoPixelMap); };
  // Skips `before` fixed bytes, a 16-bit length and then that many bytes. The length is read
  // before the skip runs, so it counts from behind the length word.
  const auto skipCounted16 = [&](size_t before) {
    file.mNeed(before + 2, kNoPixelMap);
    file.mSkip(before, kNoPixelMap);
    skip(file.mBE16());
  };
  const auto skipText = [&](size_t before) {
    file.mNeed(before + 1, kNoPixelMap);
    file.mSkip(before, kNoPixelMap);
    skip(file.mU8());
  };
  // The wide ranges are settled first, so the switch and the range tests after it see only opcodes
  // below 0x0100. The 32-bit length here leaves out its own four bytes.
  if (opcode >= 0x8100 || (opcode >= 0x00D0 && opcode <= 0x00FE)) {
    file.mNeed(4, kNoPixelMap);
    skip(file.mBE32());
    return;
  }
  if (opcode >= 0x8000) return;
  if (opcode >= 0x0100) {
    // The high byte gives the argument's length in 16-bit words: 0x0C00 skips 24 bytes.
    skip((opcode >> 8) * 2u);
    return;
  }
  switch (opcode) {
    case 0x0001: gSkipSized(file); return;  // clip region
    case 0x0003:
    case 0x0005:
    case 0x0008:
    case 0x000D:
    case 0x0011:
    case 0x0015:
    case 0x0016:
    case 0x0023:
    case 0x00A0: skip(2); return;
    case 0x0004: skip(1); return;
    case 0x0006:
    case 0x0007:
    case 0x000B:
    case 0x000C:
    case 0x000E:
    case 0x000F:
    case 0x0021: skip(4); return;
    case 0x001A:
    case 0x001B:
    case 0x001D:
    case 0x001F:
    case 0x0022: skip(6); return;
    case 0x0002:
    case 0x0009:
    case 0x000A:
    case 0x0010:
    case 0x0020: skip(8); return;
    case 0x0012:
    case 0x0013:
    case 0x0014: gSkipPixPat(file); return;
    case 0x0028: skipText(4); return;
    case 0x0029:
    case 0x002A: skipText(1); return;
    case 0x002B: skipText(2); return;
    case 0x00A1: skipCounted16(2); return;
    default: break;
  }
  if ((opcode >= 0x0024 && opcode <= 0x0027) || (opcode >= 0x002C && opcode <= 0x002F) ||
      (opcode >= 0x0092 && opcode <= 0x0097) || (opcode >= 0x009C && opcode <= 0x009F) ||
      (opcode >= 0x00A2 && opcode <= 0x00AF)) {
    // This length does not include its own two bytes, unlike the region and polygon sizes that
    // gSkipSized handles.
    skipCounted16(0);
  } else if ((opcode >= 0x0030 && opcode <= 0x0037) || (opcode >= 0x0040 && opcode <= 0x0047) ||
             (opcode >= 0x0050 && opcode <= 0x0057)) {
    skip(8);  // rectangles, rounded rectangles, ovals
  } else if (opcode >= 0x0060 && opcode <= 0x0067) {
    skip(12);  // arcs
  } else if (opcode >= 0x0068 && opcode <= 0x006F) {
    skip(4);  // arcs of the last rectangle
  } else if ((opcode >= 0x0070 && opcode <= 0x0077) || (opcode >= 0x0080 && opcode <= 0x0087)) {
    gSkipSized(file);  // polygons, regions
  }
  // Everything else (no-op, the "same" shapes, reserved opcodes without data) has no argument.
}

bool gEndsWithNoCase(const std::string& name, const char* suffix) {
  // The suffix must be given in lower case, since only the name's letters are folded. The folding
  // covers A to Z and does not depend on the locale.
  const size_t length = std::strlen(suffix);
  if (name.size() < length) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = name[name.size() - length + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

// ---- life cycle

void tTexBmp::mReset() {
  // fError is left alone here; mFree clears it as well. fNameTested is dropped together with fName
  // further down, so that mIsPict judges the next name afresh.
  fHeadersRead = false;
  fName.clear();
  fFile.clear();
  fBitsPerPixel = fWidth = fHeight = fRowBytes = fImageSize = fLoadCount = 0;
  fBottomUp = fCoreHeader = fNameTested = fIsPict = fDirectBits = fPacked = false;
  fPaletteOffset = fPixelOffset = 0;
  fMasks = {};
  fPixels.clear();
  fColorCount = 0;
  fPalette.clear();
}

void tTexBmp::mFree() {
  mReset();
  fError.clear();
}

bool tTexBmp::mIsPict() {
  // The answer is kept after the first call, so fName has to be set before anything asks.
  if (!fNameTested) {
    fIsPict = gEndsWithNoCase(fName, ".pct") || gEndsWithNoCase(fName, ".pict");
    fNameTested = true;
  }
  return fIsPict;
}

bool tTexBmp::mLoadFile(const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!gReadWholeDataFile(name, bytes)) {
    mFree();
    fError = "tTexBmp::mInit(): Unable to open bitmap file";
    return false;
  }
  return mInit(name, std::move(bytes));
}

bool tTexBmp::mInit(const std::string& name, std::vector<uint8_t> fileBytes) {
  mFree();
  // At most 299 characters are kept, and mIsPict tests this shortened name.
  fName = name.substr(0, 299);
  fFile = std::move(fileBytes);
  try {
    if (mIsPict()) {
      mInitPict();
    } else {
      mInitBmp();
    }
  } catch (const tDataError& error) {
    // Drops the file bytes and whatever fields the header reader had already filled, so a refused
    // file leaves only the error text.
    mReset();
    fError = error.what();
    return false;
  }
  fHeadersRead = true;
  return true;
}

void tTexBmp::mInitBmp() {
  tCursor file(fFile);
  file.mNeed(14, "Unable to read BITMAPFILEHEADER section");
  if (file.mU8() != 'B' || file.mU8() != 'M') gFail("Invalid bitmap file (no 'BM' signature)");
  file.mLE32();  // file size
  file.mLE32();  // reserved
  const uint32_t pixelOffset = file.mLE32();

  // Forty bytes are demanded even when the header turns out to be the 12-byte one, so both
  // branches below can read without further checks.
  file.mNeed(40, "Unable to read BITMAPINFOHEADER section");
  const uint32_t headerSize = file.mLE32();
  // Sizes 13 to 39 match neither of the two layouts read below.
  if (headerSize != 12 && headerSize < 40) gFail("Bitmap header size is not valid");
  int64_t width = 0;
  int64_t height = 0;
  uint32_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  if (headerSize == 12) {
    width = file.mLE16();
    height = file.mLE16();
    file.mLE16();  // planes
    bitCount = file.mLE16();
    fCoreHeader = true;
    file.mSeek(14 + 12, "Error seeking file");
  } else {
    // Signed in this layout: a negative height means the rows run from the top down. The 64-bit
    // variables let the lowest 32-bit value be negated without overflow.
    width = static_cast<int32_t>(file.mLE32());
    height = static_cast<int32_t>(file.mLE32());
    file.mLE16();  // planes
    bitCount = file.mLE16();
    compression = file.mLE32();
    file.mLE32();  // image size
    file.mLE32();  // pixels per metre
    file.mLE32();
    colorsUsed = file.mLE32();
    file.mLE32();  // important colours
  }

  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
    gFail("Bit depth of bitmap not supported");
  }
  // Direct colour: fixed masks, or masks the file gives (bitfields), after a 40-byte header or
  // inside a longer one.
  fMasks = bitCount == 16 ? std::array<uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                          : std::array<uint32_t, 3>{0x00FF0000, 0x0000FF00, 0x000000FF};
  if (compression == kBitFields) {
    if (bitCount != 16 && bitCount != 32) gFail("Bitfields are only valid in 16- and 32-bit bitmaps");
    // The cursor is now 54 bytes into the file. After a 40-byte header the masks follow at that
    // point, and in one of 52 bytes or more they are its next 12 bytes. Sizes 41 to 51 could hold
    // only part of them.
    if (headerSize != 40 && headerSize < 52) gFail("Unable to read the bitmap colour masks");
    file.mNeed(12, "Unable to read the bitmap colour masks");
    for (uint32_t& mask : fMasks) mask = file.mLE32();
    for (uint32_t mask : fMasks) {
      // One run of set bits, so every channel reads as one number.
      const uint32_t low = mask & (~mask + 1);
      // Adding the lowest set bit carries through an unbroken run and leaves no bit in common with
      // the mask: 0x7C00 + 0x0400 = 0x8000 passes. For 0x5000 the sum 0x6000 still shares 0x4000,
      // so it is refused. mQuantise relies on each mask being non-zero and unbroken.
      if (mask == 0 || ((mask + low) & mask) != 0) gFail("Bitmap colour masks are not valid");
    }
  } else if (compression != 0) {
    gFail("Compressed bitmaps are not supported");
  }
  // Longer headers (later versions) keep their palette after the whole header.
  if (headerSize > 40) file.mSeek(14 + static_cast<size_t>(headerSize), "Error seeking file");

  const int64_t absHeight = height < 0 ? -height : height;
  if (width <= 0 || width > kMaxDimension || absHeight == 0 || absHeight > kMaxDimension) {
    gFail("Bitmap dimensions are not supported");
  }
  uint32_t colorCount = colorsUsed;
  // Zero stands for the full palette of the depth, 16 entries at 4 bits. The limit of 256 below
  // keeps the fixed-size tables in mReduce within range.
  if (colorCount == 0 && bitCount <= 8) colorCount = 1u << bitCount;
  if (bitCount <= 8 && colorCount > 256) gFail("Bitmap colour count is not valid");

  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which makes 4 words
  // or 16 bytes.
  const uint64_t rowBytes = ((static_cast<uint64_t>(bitCount) * static_cast<uint64_t>(width) + 31) / 32) * 4;
  const uint64_t imageSize = rowBytes * static_cast<uint64_t>(absHeight);

  fBitsPerPixel = bitCount;
  fWidth = static_cast<uint32_t>(width);
  fHeight = static_cast<uint32_t>(absHeight);
  fRowBytes = static_cast<uint32_t>(rowBytes);
  fImageSize = static_cast<uint32_t>(imageSize);
  // Only recorded: the loading steps keep the rows in file order and do not flip them.
  fBottomUp = height >= 0;
  fLoadCount = 0;
  if (bitCount <= 8) {
    fPaletteOffset = static_cast<uint32_t>(file.mTell());
  } else {
    fPaletteOffset = 0;
    // A palette stored with direct colour is not loaded, as a count of 0 makes mLoadPixels pass
    // over it.
    colorCount = 0;
  }
  fColorCount = colorCount;
  // Without an offset in the file the pixels are taken to follow the palette. With a 40-byte
  // header and 256 colours of 4 bytes that is 54 + 1024 = 1078.
  fPixelOffset =
      pixelOffset != 0 ? pixelOffset : static_cast<uint32_t>(file.mTell()) + colorCount * (fCoreHeader ? 3 : 4);
}

void tTexBmp::mInitPict() {
  tCursor file(fFile);
  // The picture begins after 512 bytes of application data. Its 16-bit size word is skipped
  // unread, and the frame that follows, ordered top, left, bottom, right, supplies the image's
  // width and height.
  file.mSeek(512, "Unable to seek past PICTAPPHEADER section");
  file.mSkip(2, "Unable to read picSize section of PICT file");
  file.mNeed(8, "Unable to read picFrame section of PICT file");
  const int32_t top = static_cast<int16_t>(file.mBE16());
  const int32_t left = static_cast<int16_t>(file.mBE16());
  const int32_t bottom = static_cast<int16_t>(file.mBE16());
  const int32_t right = static_cast<int16_t>(file.mBE16());
  const int32_t width = right - left;
  const int32_t height = bottom - top;
  if (width <= 0 || height <= 0 || width > static_cast<int32_t>(kMaxDimension) ||
      height > static_cast<int32_t>(kMaxDimension)) {
    gFail("PICT dimensions are not supported");
  }

  file.mNeed(4, "Unable to read PICTINFOHEADER section");
  if (file.mBE16() != 0x0011 || file.mBE16() != 0x02FF) gFail("unknown version of PICT file");
  file.mNeed(4, "Unable to read PICTINFOHEADER section");
  file.mBE16();  // header opcode
  const int16_t version = static_cast<int16_t>(file.mBE16());
  if (version != -2 && version != -1) gFail("unknown version of PICT file");
  file.mSkip(22, "Unable to read PICTINFOHEADER section");

  // Opcodes up to the pixel map, each stepped over with its argument: coordinates and data
  // inside an argument are never read as opcodes. Opcodes start on even offsets.
  uint16_t opcode = 0;
  for (;;) {
    // Padding can be judged by the file offset because the picture starts at 512, which is even.
    if (file.mTell() % 2 != 0) file.mSkip(1, kNoPixelMap);
    file.mNeed(2, kNoPixelMap);
    opcode = file.mBE16();
    // 0x0098 brings palette pixels and 0x009A direct colour. The first of them ends the walk, so
    // opcodes after it are not looked at.
    if (opcode == 0x0098 || opcode == 0x009A) break;
    if (opcode == 0x00FF) gFail(kNoPixelMap);  // the end of the picture
    if (opcode == 0x0090 || opcode == 0x0091 || opcode == 0x0099 || opcode == 0x009B) {
      gFail("PICT pixel map kind is not supported");
    }
    gSkipOpcodeArgument(file, opcode);
  }

  // The pixel map starts 4 bytes into the structure in both cases.
  const uint8_t* map = nullptr;
  uint32_t colorCount = 0;
  if (opcode == 0x009A) {
    // A 50-byte pixel map with its base address, two 8-byte rectangles and a 2-byte transfer mode.
    // The pixel rows start right behind.
    file.mNeed(68, "Unable to read BitsRect info from PICT file");
    map = file.mHere();
    file.mSkip(68, "Unable to read BitsRect info from PICT file");
    fDirectBits = true;
  } else {
    if (file.mTell() < 4) gFail("Unable to seek within the PICT file");
    // The map of 0x0098 has no base address. Stepping back 4 bytes gives it the same field offsets
    // as the other kind; the 58 bytes are those 4, 46 of map and the 8-byte colour table head.
    file.mSeek(file.mTell() - 4, "Unable to seek within the PICT file");
    file.mNeed(58, "Unable to read PackedBitsRect info from PICT file");
    map = file.mHere();
    file.mSkip(58, "Unable to read PackedBitsRect info from PICT file");
    colorCount = uint32_t(gReadBE16(map + 56)) + 1;
    if (colorCount > 256) gFail("PICT colour count is not valid");
    fPaletteOffset = static_cast<uint32_t>(file.mTell());
    file.mSkip(static_cast<size_t>(colorCount) * 8, "Unable to seek past the PICT palette");
    // The two rectangles and the transfer mode, which for this opcode come after the palette.
    file.mSkip(18, "Unable to read PackedBitsRect info from PICT file");
  }
  const uint32_t rowBytes = gReadBE16(map + 4) & 0x3FFFu;
  const uint32_t packType = gReadBE16(map + 16);
  const uint32_t pixelSize = gReadBE16(map + 32);
  // A pack type of 1 marks rows stored plainly, without byte counts.
  fPacked = packType != 1;
  if (pixelSize == 32) gFail("Bit depth of PICT image not supported");
  if (pixelSize != 8 && pixelSize != 16) gFail("Bit depth of PICT image not recognized");
  if (fDirectBits && pixelSize != 16) gFail("Bit Depth of PICT is not what it is\n expected to be (should be 16).");
  if (!fDirectBits && pixelSize != 8) gFail("Bit Depth of PICT is not what it is\n expected to be.");
  // Rows shorter than the frame would leave the pixels' users reading past the block.
  if (rowBytes < static_cast<uint32_t>(width) * (pixelSize / 8)) gFail("PICT row length is too short");

  fBitsPerPixel = pixelSize;
  fWidth = static_cast<uint32_t>(width);
  fHeight = static_cast<uint32_t>(height);
  fRowBytes = rowBytes;
  fImageSize = fHeight * rowBytes;
  fBottomUp = false;
  fColorCount = colorCount;
  fPixelOffset = static_cast<uint32_t>(file.mTell());
}

// ---- pixels

bool tTexBmp::mLoad() {
  // Builds pixels and palette in local variables and moves them into the members only at the end,
  // so a failure leaves the members and the count as they were. Further loads just raise the
  // count, without decoding again.
  if (!fHeadersRead) return false;
  if (fLoadCount >= 1) {
    ++fLoadCount;
    return true;
  }
  std::vector<uint8_t> pixels;
  std::vector<tPaletteEntry> palette;
  uint32_t colorCount = fColorCount;
  // The conversion steps change these three fields in place, so they are noted here for the catch
  // block to put back.
  const uint32_t bits = fBitsPerPixel;
  const uint32_t rowBytes = fRowBytes;
  const uint32_t imageSize = fImageSize;
  try {
    mLoadPixels(pixels, palette, colorCount);
    // Every BMP leaves as 8-bit pixels on the game palette; direct PICT pixels stay 16-bit.
    if (fBitsPerPixel < 8) mExpand(pixels);
    // mExpand has already raised fBitsPerPixel to 8, so 1-bit and 4-bit images go through mReduce
    // too.
    if (fBitsPerPixel == 8 && colorCount != 0) {
      mReduce(pixels, palette, colorCount);
    } else if (fBitsPerPixel > 8 && !mIsPict()) {
      mQuantise(pixels, palette, colorCount);
    }
  } catch (const tDataError& error) {
    fBitsPerPixel = bits;
    fRowBytes = rowBytes;
    fImageSize = imageSize;
    fError = error.what();
    return false;
  }
  fPixels = std::move(pixels);
  fPalette = std::move(palette);
  fColorCount = colorCount;
  fLoadCount = 1;
  return true;
}

bool tTexBmp::mUnload() {
  if (!fHeadersRead || fLoadCount == 0) return false;
  // Pixels and palette are released with the last of the counted loads; earlier calls only lower
  // the count.
  if (--fLoadCount == 0) {
    fPixels.clear();
    fPalette.clear();
  }
  return true;
}

// Delivers the pixels unpacked but otherwise as stored: fRowBytes per row, padding included. Both
// offsets were recorded by the header readers, and a colorCount of 0 leaves the palette empty.
void tTexBmp::mLoadPixels(std::vector<uint8_t>& pixels, std::vector<tPaletteEntry>& palette, uint32_t& colorCount) {
  tCursor file(fFile);
  const bool pict = mIsPict();
  if (colorCount != 0) {
    file.mSeek(fPaletteOffset, "Error seeking file");
    palette.assign(colorCount, tPaletteEntry());
    if (pict) {
      file.mNeed(static_cast<size_t>(colorCount) * 8, "Unable to read RGBQUAD array");
      for (uint32_t i = 0; i < colorCount; ++i) {
        const uint8_t* spec = file.mHere();
        // An entry is an index word and three 16-bit channels, of which the second byte is used.
        // The index word is ignored, so entries count in file order.
        palette[i] = gPaletteEntry(spec[3], spec[5], spec[7]);
        file.mSkip(8, "Unable to read RGBQUAD array");
      }
    } else {
      const uint32_t entry = fCoreHeader ? 3 : 4;
      file.mNeed(static_cast<size_t>(colorCount) * entry,
                 fCoreHeader ? "Unable to read RGBTRIPLE array" : "Unable to read RGBQUAD array");
      for (uint32_t i = 0; i < colorCount; ++i) {
        const uint8_t* bgr = file.mHere();
        // BMP stores the channels as blue, green, red; a fourth byte, when there is one, is
        // skipped.
        palette[i] = gPaletteEntry(bgr[2], bgr[1], bgr[0]);
        file.mSkip(entry, "Unable to read RGBQUAD array");
      }
    }
  }

  // The file must hold what the headers promise before the pixels take any memory.
  file.mSeek(fPixelOffset, "Error seeking file");
  if (!pict || !fPacked) {
    file.mNeed(fImageSize, pict ? "Error reading PICT pixel bits" : "Error reading BMP pixel bits");
    pixels.assign(file.mHere(), file.mHere() + fImageSize);
  } else {
    // The packed length is unknown in advance, so only the byte counts of the rows can be demanded
    // here. Each row's data is checked when its turn comes.
    file.mNeed(static_cast<size_t>(fHeight) * (fRowBytes > 250 ? 2 : 1), "Error reading BMP pixel bits");
    // Zeros remain at the end of a row whose packed data runs out early.
    pixels.assign(fImageSize, 0);
    for (uint32_t row = 0; row < fHeight; ++row) {
      uint8_t* out = pixels.data() + static_cast<size_t>(row) * fRowBytes;
      uint32_t count = 0;
      if (fRowBytes > 250) {
        file.mNeed(2, "Error reading BMP pixel bits");
        count = file.mBE16();
      } else {
        file.mNeed(1, "Error reading BMP pixel bits");
        count = file.mU8();
      }
      file.mNeed(count, "Error reading PICT pixel bits");
      const uint8_t* in = file.mHere();
      // The cursor passes the whole packed row before it is decoded, so the next row starts at the
      // right place however the codes below use up `in`.
      file.mSkip(count, "Error reading PICT pixel bits");
      uint32_t used = 0;
      uint32_t filled = 0;
      while (used < count) {
        // PackBits: 0 to 127 copies that many bytes plus one, and -1 to -127 repeats the next byte
        // 1 - control times. The bytes 02 0A 0B 0C FD 07 give 0A 0B 0C and then 07 four times, as
        // FD is -3.
        const int32_t control = static_cast<int8_t>(in[used++]);
        if (control == -128) continue;  // no operation
        if (control >= 0) {
          const uint32_t length = static_cast<uint32_t>(control) + 1;
          // `used` never passes `count` and `filled` never passes fRowBytes, so neither
          // subtraction wraps. A code that would read past its row's data or write past the row's
          // end fails the load.
          if (length > count - used || length > fRowBytes - filled) gFail("Error reading PICT pixel bits");
          std::memcpy(out + filled, in + used, length);
          used += length;
          filled += length;
        } else {
          const uint32_t length = static_cast<uint32_t>(1 - control);
          if (used >= count || length > fRowBytes - filled) gFail("Error reading PICT pixel bits");
          std::memset(out + filled, in[used++], length);
          filled += length;
        }
      }
    }
  }
  // PICT stores 16-bit pixels high byte first; swapping each pair makes them little-endian.
  if (pict && fBitsPerPixel == 16) {
    for (size_t i = 0; i + 1 < pixels.size(); i += 2) std::swap(pixels[i], pixels[i + 1]);
  }
}

// Spreads 1-bit and 4-bit pixels to one byte each and drops the row padding. Takes only depths
// below 8 that divide 8, as mInitBmp ensures.
void tTexBmp::mExpand(std::vector<uint8_t>& pixels) {
  const uint32_t bits = fBitsPerPixel;
  const uint32_t perByte = 8 / bits;
  const uint32_t mask = (1u << bits) - 1;
  std::vector<uint8_t> out(static_cast<size_t>(fWidth) * fHeight);
  for (uint32_t row = 0; row < fHeight; ++row) {
    const uint8_t* in = pixels.data() + static_cast<size_t>(row) * fRowBytes;
    uint8_t* dst = out.data() + static_cast<size_t>(row) * fWidth;
    // The first pixel of a byte is in its high bits.
    for (uint32_t x = 0; x < fWidth; ++x) {
      // At 4 bits the byte 0xA7 gives 0xA for x = 0, shifted by 4, and 7 for x = 1, shifted by 0.
      dst[x] = static_cast<uint8_t>((in[x / perByte] >> (8 - bits - (x % perByte) * bits)) & mask);
    }
  }
  pixels = std::move(out);
  // Updated last, since the loop above still needs the old depth and row length.
  fBitsPerPixel = 8;
  fRowBytes = fWidth;
  fImageSize = fWidth * fHeight;
}

// Turns 16-, 24- and 32-bit BMP pixels into one-byte indices from gGameCubeIndex. The colours are
// not analysed: each pixel is mapped by itself, and the palette is replaced as a whole.
void tTexBmp::mQuantise(std::vector<uint8_t>& pixels, std::vector<tPaletteEntry>& palette, uint32_t& colorCount) {
  struct tChannel {
    uint32_t fMask, fShift, fBits;
  };
  std::array<tChannel, 3> channels{};
  for (size_t c = 0; c < 3; ++c) {
    const uint32_t mask = fMasks[c];
    // The bounds of 32 in both scans keep the shifts defined, also for a mask that reaches the top
    // bit.
    uint32_t shift = 0;
    while (shift < 32 && ((mask >> shift) & 1) == 0) ++shift;
    uint32_t width = 0;
    while (shift + width < 32 && ((mask >> (shift + width)) & 1) != 0) ++width;
    channels[c] = {mask, shift, width};
  }
  // A channel of n bits scaled to 0..255.
  const auto level = [](const tChannel& channel, uint32_t value) -> uint8_t {
    // Channels of 8 bits or more keep their top 8. Narrower ones are scaled with rounding: 16 of
    // 31 gives (16 * 255 + 15) / 31 = 132, and 31 gives 255. `top` is never 0, because mInitBmp
    // refuses empty masks.
    const uint32_t v = (value & channel.fMask) >> channel.fShift;
    if (channel.fBits >= 8) return static_cast<uint8_t>(v >> (channel.fBits - 8));
    const uint32_t top = (1u << channel.fBits) - 1;
    return static_cast<uint8_t>((v * 255 + top / 2) / top);
  };
  const uint32_t bytes = fBitsPerPixel / 8;
  std::vector<uint8_t> out(static_cast<size_t>(fWidth) * fHeight);
  for (uint32_t row = 0; row < fHeight; ++row) {
    const uint8_t* in = pixels.data() + static_cast<size_t>(row) * fRowBytes;
    uint8_t* dst = out.data() + static_cast<size_t>(row) * fWidth;
    for (uint32_t x = 0; x < fWidth; ++x) {
      const uint8_t* p = in + static_cast<size_t>(x) * bytes;
      if (bytes == 3) {
        // 24-bit pixels need no masks: the bytes lie in the order blue, green, red.
        dst[x] = gGameCubeIndex(p[2], p[1], p[0]);
        continue;
      }
      const uint32_t value = bytes == 4 ? gReadLE32(p) : gReadLE16(p);
      dst[x] = gGameCubeIndex(level(channels[0], value), level(channels[1], value), level(channels[2], value));
    }
  }
  pixels = std::move(out);
  // The pixels now hold cube indices, so the palette, the colour count and the layout fields have
  // to change along with them.
  const tPalette& cube = gGameCubePalette();
  palette.assign(cube.begin(), cube.end());
  colorCount = 256;
  fBitsPerPixel = 8;
  fRowBytes = fWidth;
  fImageSize = fWidth * fHeight;
}

// Fits an image with its own palette into the game palette, whose fixed entries must keep their
// colours. It counts the colours in use, merges similar ones until the rest fit the free entries,
// places those and then renumbers the pixels. A palette already in the game's layout is kept.
void tTexBmp::mReduce(std::vector<uint8_t>& pixels, std::vector<tPaletteEntry>& palette, uint32_t& colorCount) {
  // Pixels past the palette have no colour of their own: they become entry 0.
  if (gIsGameLayout(palette, colorCount)) {
    for (uint8_t& pixel : pixels) {
      if (pixel >= colorCount) pixel = 0;
    }
    return;
  }
  std::array<uint32_t, 256> count{};
  for (uint8_t pixel : pixels) {
    if (pixel < colorCount) ++count[pixel];
  }
  // kOwn entries need a free entry of the game palette. The other two states borrow one, which is
  // why `used` falls whenever an entry leaves kOwn.
  enum class eState : uint8_t { kOwn, kMerged, kFixed };
  std::array<eState, 256> state{};
  std::array<uint16_t, 256> target{};  // merged: the entry merged into; fixed: the fixed entry
  uint32_t used = 0;
  for (uint32_t i = 0; i < colorCount; ++i) used += count[i] != 0 ? 1 : 0;

  const auto shifted = [](const tPaletteEntry& colour, uint32_t shift) {
    return (static_cast<uint32_t>(colour.fRed >> shift) << 16) | (static_cast<uint32_t>(colour.fGreen >> shift) << 8) |
           static_cast<uint32_t>(colour.fBlue >> shift);
  };
  // Each pass ignores one more low bit per channel, so the closest colours merge first: 200 and
  // 201 agree at shift 1, 200 and 203 only at shift 2. At shift 6 two bits per channel remain, so
  // a full last pass leaves at most 64 own entries; kGameFreeEntries must not be smaller. Work
  // stops as soon as the colours fit.
  for (uint32_t shift = 1; shift <= 6 && used > kGameFreeEntries; ++shift) {
    for (uint32_t i = 0; i < colorCount && used > kGameFreeEntries; ++i) {
      if (count[i] == 0 || state[i] != eState::kOwn) continue;
      const uint32_t key = shifted(palette[i], shift);
      for (uint32_t j = i + 1; j < colorCount && used > kGameFreeEntries; ++j) {
        if (count[j] == 0 || state[j] != eState::kOwn || shifted(palette[j], shift) != key) continue;
        --used;
        // The colour with fewer pixels gives way; on a tie the earlier entry goes into the later
        // one. Counts are not added together, so later comparisons still use each entry's own
        // pixels.
        if (count[j] < count[i]) {
          state[j] = eState::kMerged;
          target[j] = static_cast<uint16_t>(i);
        } else {
          state[i] = eState::kMerged;
          target[i] = static_cast<uint16_t>(j);
          // Entry i no longer stands for itself, so it must not take in further colours.
          break;
        }
      }
      if (state[i] != eState::kOwn || used <= kGameFreeEntries) continue;
      // An entry that is still its own may share a fixed colour equal at this precision, which
      // also frees a place.
      for (const tGameFixedColour& fixed : kGameFixedColours) {
        if (shifted(fixed.fColour, shift) == key) {
          state[i] = eState::kFixed;
          target[i] = fixed.fEntry;
          --used;
          break;
        }
      }
    }
  }

  const tPalette fixedOnly = gGameFixedPalette();
  std::vector<tPaletteEntry> game(fixedOnly.begin(), fixedOnly.end());
  std::array<uint8_t, 256> map{};
  uint32_t next = 0;
  for (uint32_t i = 0; i < colorCount; ++i) {
    if (count[i] == 0 || state[i] != eState::kOwn) continue;
    // `next` stays below the final `used`, as exactly the used entries still in kOwn are numbered
    // here.
    map[i] = gGameFreeEntry(next++);
    game[map[i]] = gPaletteEntry(palette[i].fRed, palette[i].fGreen, palette[i].fBlue);
  }
  for (uint32_t i = 0; i < colorCount; ++i) {
    if (count[i] == 0 || state[i] == eState::kOwn) continue;
    uint32_t at = i;
    // The target may itself have been merged later, so the chain is followed to its end. Merges go
    // only into entries still in kOwn, so there is no loop. The own entries had to be placed
    // first, because map[at] is read here.
    for (int steps = 0; steps < 256 && state[at] == eState::kMerged; ++steps) at = target[at];
    map[i] = state[at] == eState::kFixed ? static_cast<uint8_t>(target[at]) : map[at];
  }
  // A pixel below colorCount was counted above, so its map entry has been filled in.
  for (uint8_t& pixel : pixels) pixel = pixel < colorCount ? map[pixel] : 0;
  palette = std::move(game);
  colorCount = 256;
}
