// Strike fonts: the byte-string bitmap fonts "fnt%c.art" ('A' plus the font number, 0 to 10),
// each one bitmap strike holding the 256 byte characters in one row of glyphs, and the 8-bit line
// drawer. The surface's byte-string text operations stand on these; the game's own screens use
// the Unicode fonts.
//
// File (little-endian): count of characters at 4, strike row bytes at 16, strike height at 20,
// ascent at 24, line height at 28, 256 advances (u8) at 32, 256 image offsets (i8) at 288, 257
// strike bit offsets (u16) at 544, the strike (one bit a pixel, most significant first) at 1058.
// A font is read whole on first use and kept for the run; a font that is missing or damaged, and
// a font number above 10, throw tJ8EngineErr with the text of "tJ8Error_J8FONT_ReadAssets"
// (code 1). Drawing never writes outside the destination's rows and row bytes. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/tRect.h"
#include "engine/core/tByteOrder.h"

class tStrikeFont {
 public:
  static constexpr int32_t kMaxFontNumber = 10;
  static constexpr uint32_t kStrikeStart = 1058;

  // Checks the bytes of a whole file; false when a field points past them.
  bool mSetBytes(std::vector<uint8_t> bytes);

  int32_t mGetAdvance(uint8_t c) const { return fBytes[32 + c]; }
  int32_t mGetImageOffset(uint8_t c) const { return int8_t(fBytes[288 + c]); }
  uint32_t mGetBitOffset(int32_t c) const { return gReadLE16(&fBytes[size_t(544 + 2 * c)]); }
  int32_t mGetAscent() const { return fAscent; }
  int32_t mGetLineHeight() const { return fLineHeight; }
  int32_t mGetStrikeHeight() const { return fHeight; }
  bool mIsInked(uint32_t row, uint32_t bit) const {
    return (fBytes[kStrikeStart + row * fRowBytes + (bit >> 3)] & (0x80 >> (bit & 7))) != 0;
  }

 private:
  std::vector<uint8_t> fBytes;
  uint32_t fRowBytes = 0;
  int32_t fHeight = 0;
  int32_t fAscent = 0;
  int32_t fLineHeight = 0;
};

// What the surface hands the strike-text drawer and the line drawer.
struct tStrikeTextBlock {
  int32_t fX = 0;
  int32_t fY = 0;
  uint8_t fColour = 0;
  int32_t fWrapWidth = 0;
  const tRect* fClip = nullptr;  // none: the whole destination
  uint32_t fStyleWord = 0;       // byte 1 the font number, byte 3 the alignment
  const char* fText = nullptr;   // NUL-terminated
  uint8_t* fPixels = nullptr;
  int32_t fRowBytes = 0;
  int32_t fHeight = 0;
  bool fBottomUp = false;
  tRect fResult;
};

struct tLineBlock {
  int32_t fX0 = 0, fY0 = 0, fX1 = 0, fY1 = 0;
  const tRect* fClip = nullptr;  // none: the whole destination
  uint8_t* fPixels = nullptr;
  int32_t fRowBytes = 0;
  int32_t fHeight = 0;
  bool fBottomUp = false;
};

// The font numbered by byte 1 of the style word, read through the search folders on first use.
const tStrikeFont& gGetStrikeFont(uint32_t styleWord);
// Forgets the loaded strike fonts; for tests.
void gUnloadStrikeFontsForTests();

// Draws character c with its baseline at y; returns its advance.
int32_t gDrawStrikeChar(uint8_t c, int32_t x, int32_t y, const tStrikeTextBlock& block, const tStrikeFont& font);
// Where the line starting at `text` ends: the offset of the next line's start, or -1 for none.
int32_t gFindStrikeLineBreak(const char* text, int32_t width, const tStrikeFont& font);
// Draws (or with `draw` false only measures) the block's text, wrapped and aligned; always fills
// the block's result rectangle.
void gDrawStrikeText(bool draw, tStrikeTextBlock& block);
int32_t gStrikeTextWidth(const char* text, uint32_t styleWord);

void gDrawLine8(uint8_t colour, const tLineBlock& block);
