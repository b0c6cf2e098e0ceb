// tTexBmp: the picture loader for tile sets and backgrounds (Windows BMP and version-2 PICT).
//
// mInit reads and checks the headers of a file held in memory (mLoadFile opens a data file by
// name first); mLoad reads the palette and pixels and converts them to the game's 256-colour
// layout (tGamePalette.h): 16-, 24- and 32-bit pictures (fixed masks or bitfields) onto the colour cube,
// 1-, 4- and 8-bit pictures re-indexed around the fixed game colours, pictures already in the
// game layout unchanged; direct 16-bit PICT pixels stay as they are. Pictures are outside
// input (user tile sets): oversized, overflowing, compressed or inconsistent headers are
// refused, and every entry point answers false with a reason in mGetError instead of throwing.
// Decoding happens in scratch space, so a failed load leaves the object without pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/tPaletteEntry.h"

class tTexBmp {
 public:
  static constexpr uint32_t kMaxDimension = 8192;

  tTexBmp() = default;
  virtual ~tTexBmp() = default;
  tTexBmp(const tTexBmp&) = delete;
  tTexBmp& operator=(const tTexBmp&) = delete;

  // Reads a data file by name through the search folders and reads its headers.
  bool mLoadFile(const std::string& name);
  // Reads the headers of the file bytes; the name decides BMP or PICT (the name test).
  bool mInit(const std::string& name, std::vector<uint8_t> fileBytes);
  bool mLoad();
  bool mUnload();
  void mFree();

  bool mHeadersRead() const { return fHeadersRead; }
  uint32_t mBitsPerPixel() const { return fBitsPerPixel; }
  uint32_t mWidth() const { return fWidth; }
  uint32_t mHeight() const { return fHeight; }
  uint32_t mRowBytes() const { return fRowBytes; }
  bool mBottomUp() const { return fBottomUp; }
  uint32_t mImageSize() const { return fImageSize; }
  uint32_t mLoadCount() const { return fLoadCount; }
  uint32_t mColorCount() const { return fColorCount; }
  bool mIsPict();
  const std::vector<uint8_t>& mPixels() const { return fPixels; }
  // fColorCount entries.
  const std::vector<tPaletteEntry>& mPalette() const { return fPalette; }
  const std::string& mGetError() const { return fError; }

 private:
  void mInitBmp();
  void mInitPict();
  void mLoadPixels(std::vector<uint8_t>& pixels, std::vector<tPaletteEntry>& palette, uint32_t& colorCount);
  void mExpand(std::vector<uint8_t>& pixels);
  void mQuantise(std::vector<uint8_t>& pixels, std::vector<tPaletteEntry>& palette, uint32_t& colorCount);
  void mReduce(std::vector<uint8_t>& pixels, std::vector<tPaletteEntry>& palette, uint32_t& colorCount);
  void mReset();

  bool fHeadersRead = false;
  std::string fName;
  std::vector<uint8_t> fFile;  // the file's bytes, kept while the headers are read
  uint32_t fBitsPerPixel = 0;
  uint32_t fWidth = 0;
  uint32_t fHeight = 0;
  uint32_t fRowBytes = 0;
  bool fBottomUp = false;
  uint32_t fImageSize = 0;
  uint32_t fLoadCount = 0;
  bool fCoreHeader = false;
  uint32_t fPaletteOffset = 0;
  uint32_t fPixelOffset = 0;
  bool fNameTested = false;
  bool fIsPict = false;
  bool fDirectBits = false;
  bool fPacked = false;
  std::array<uint32_t, 3> fMasks{};  // BMP direct colour: red, green, blue
  std::vector<uint8_t> fPixels;
  uint32_t fColorCount = 0;
  std::vector<tPaletteEntry> fPalette;
  std::string fError;
};
