// Text layout on raw pixel buffers: line breaking, alignment with justification, and clipped
// drawing of one-bit glyphs into pixels of 8, 16, 24 or 32 bits. The surface text operations and
// the controls stand on these.
//
// Coordinates are pixels of the buffer whose first pixel `pixels` addresses; the clip is in the
// same coordinates, right and bottom exclusive, and nothing is ever written outside it. The pen
// (x, y) is the left end of a line and the top of its glyph rows; the line height is the font's
// metric A for the text's first character. The colour is written as it is, as many bytes as a
// pixel has, low byte first. A text length of -1 means the text ends at its 0 unit. Every line
// keeps at least one character, so a wrap width narrower than one glyph still makes progress.
#pragma once

#include <cstdint>

#include "engine/text/tUniFont.h"

struct tTextClip {
  int32_t fLeft = 0;
  int32_t fTop = 0;
  int32_t fRight = 0;
  int32_t fBottom = 0;

  bool mIsEmpty() const { return fLeft >= fRight || fTop >= fBottom; }
  bool operator==(const tTextClip&) const = default;
};

// In place: the larger left and top, the smaller right and bottom.
void gRectIntersect(tTextClip& rect, const tTextClip& other);
void gRectIntersectTo(const tTextClip& a, const tTextClip& b, tTextClip& out);

struct tLineBreak {
  int32_t fCount = 0;  // characters of the line (a space or line feed that ends it not counted)
  int32_t fWidth = 0;  // their advances
  int32_t fNext = -1;  // where the next line starts, from the text's start; -1 for none
};

enum eTextAlign : int32_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2, kAlignJustify = 3 };

tLineBreak gBreakTextLine(const tUniFont& font, const char16_t* text, int32_t length, int32_t wrapWidth,
                          char16_t breakChar);

// Draws the glyph with its top-left at (x, y), limited to the clip; returns x plus its width.
int32_t gDrawGlyphClipped(const tTextClip& clip, int32_t x, int32_t y, uint32_t colour, int32_t depth, int32_t rowBytes,
                          uint8_t* pixels, const tGlyph& glyph);
// The same without a clip, for a glyph known to lie inside the buffer; nothing unless its flag is 1.
int32_t gDrawGlyph(int32_t x, int32_t y, uint32_t colour, int32_t depth, int32_t rowBytes, uint8_t* pixels,
                   const tGlyph& glyph);

// One line, no wrapping. `bounds` (optional) gets the covered rectangle, cut by the clip.
void gDrawUniTextLine(int32_t depth, int32_t rowBytes, uint8_t* pixels, const tTextClip& clip, int32_t x, int32_t y,
                      uint32_t colour, const char16_t* text, const tUniFont& font, tTextClip* bounds, bool draw,
                      int32_t length);

// Lines broken at spaces to `wrapWidth` and aligned; justified lines share their free space
// among their spaces, except the last line. Stops at the clip's bottom.
void gDrawUniTextWrapped(int32_t depth, int32_t rowBytes, uint8_t* pixels, const tTextClip& clip, int32_t x, int32_t y,
                         uint32_t colour, const char16_t* text, const tUniFont& font, int32_t wrapWidth,
                         int32_t alignment, tTextClip* bounds, bool draw, int32_t length);

// The same three for byte strings: each byte (0 to 255) is a character of the Unicode font, and
// a length of -1 means the text ends at its 0 byte.
tLineBreak gBreakTextLine(const tUniFont& font, const char* text, int32_t length, int32_t wrapWidth, char breakChar);
void gDrawUniTextLine(int32_t depth, int32_t rowBytes, uint8_t* pixels, const tTextClip& clip, int32_t x, int32_t y,
                      uint32_t colour, const char* text, const tUniFont& font, tTextClip* bounds, bool draw,
                      int32_t length);
void gDrawUniTextWrapped(int32_t depth, int32_t rowBytes, uint8_t* pixels, const tTextClip& clip, int32_t x, int32_t y,
                         uint32_t colour, const char* text, const tUniFont& font, int32_t wrapWidth, int32_t alignment,
                         tTextClip* bounds, bool draw, int32_t length);
