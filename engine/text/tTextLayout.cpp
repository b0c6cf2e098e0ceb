/*
 * Lays out and draws one-bit glyphs into pixel buffers of 8, 16, 24 or 32 bits. The wrapped drawer
 * asks gBreakTextLine for one line at a time, places it by alignment and passes each glyph to the
 * clipped glyph drawer; the single-line drawer does the same without breaking or aligning. Both
 * can run without drawing, to measure only. The byte-string overloads widen their text and call
 * the UTF-16 versions, so the layout rules exist once.
 */
#include "engine/text/tTextLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "engine/core/tByteOrder.h"

namespace {

// A negative length means the text ends at its NUL; a null text counts as empty whatever length is
// given.
int32_t gLength(const char16_t* text, int32_t length) {
  if (text == nullptr) return 0;
  if (length >= 0) return length;
  int32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

void gPutPixel(uint8_t* at, int32_t depth, uint32_t colour) {
  switch (depth) {
    case 8: at[0] = uint8_t(colour); break;
    case 16: gWriteLE16(at, colour); break;
    // Written as two bytes and one, because a 32-bit write would spill into the next pixel.
    case 24:
      gWriteLE16(at, colour);
      at[2] = uint8_t(colour >> 16);
      break;
    default: gWriteLE32(at, colour); break;
  }
}

int32_t gAdvance(const tUniFont& font, char16_t c) { return int32_t(font.mGetCharWidth(c)); }

// A byte string as UTF-16 units, one per byte.
std::u16string gWiden(const char* text, int32_t length) {
  if (length < 0) length = int32_t(std::strlen(text));
  std::u16string wide(size_t(length), u'\0');
  // The cast through uint8_t stops sign extension: byte 0xE9 must become 0x00E9, not 0xFFE9.
  for (int32_t i = 0; i < length; ++i) wide[size_t(i)] = char16_t(uint8_t(text[i]));
  return wide;
}

}  // namespace

// Rectangles that don't overlap leave the right edge at or before the left, or the bottom at or
// before the top; callers test for that with mIsEmpty.
void gRectIntersect(tTextClip& rect, const tTextClip& other) {
  rect.fLeft = std::max(rect.fLeft, other.fLeft);
  rect.fTop = std::max(rect.fTop, other.fTop);
  rect.fRight = std::min(rect.fRight, other.fRight);
  rect.fBottom = std::min(rect.fBottom, other.fBottom);
}

// The output may be the same object as a, but not b, which the first assignment would overwrite.
void gRectIntersectTo(const tTextClip& a, const tTextClip& b, tTextClip& out) {
  out = a;
  gRectIntersect(out, b);
}

// Measures until a newline, an overflow or the end of the text. fCount and fWidth describe the
// characters to show, and fNext is the offset of the next line from this line's start, past the
// newline or break character that is dropped. With advances of 10 and a wrap width of 45, "ab cd"
// overflows at 'd' and falls back to the space: count 2, width 20, next 3.
tLineBreak gBreakTextLine(const tUniFont& font, const char16_t* text, int32_t length, int32_t wrapWidth,
                          char16_t breakChar) {
  tLineBreak line;
  int32_t breakCount = -1, breakWidth = 0, breakNext = -1;
  for (int32_t i = 0; i < length; ++i) {
    const char16_t c = text[i];
    if (c == u'\n') {
      line.fNext = i + 1;
      return line;
    }
    const int32_t advance = gAdvance(font, c);
    // The break is noted before the overflow test, so a space that itself doesn't fit can still
    // end the line. The width saved leaves the space out.
    if (c == breakChar) {
      breakCount = i;
      breakWidth = line.fWidth;
      breakNext = i + 1;
    }
    // The first character is accepted even if it is too wide; otherwise a narrow wrap width would
    // give lines that never advance.
    if (line.fWidth + advance > wrapWidth && i > 0) {
      if (breakCount >= 0) {
        line.fCount = breakCount;
        line.fWidth = breakWidth;
        line.fNext = breakNext;
      } else {
        // Without a break character the word is cut before this character, which opens the next
        // line.
        line.fNext = i;
      }
      return line;
    }
    line.fCount = i + 1;
    line.fWidth += advance;
  }
  return line;
}

int32_t gDrawGlyphClipped(const tTextClip& clip, int32_t x, int32_t y, uint32_t colour, int32_t depth, int32_t rowBytes,
                          uint8_t* pixels, const tGlyph& glyph) {
  const int32_t width = int32_t(glyph.fWidth);
  // A glyph that can't be drawn still returns its advance, so the text after it keeps its place.
  if (clip.mIsEmpty() || glyph.fBits == nullptr || glyph.fFlag != 1) return x + width;
  const int32_t bytes = depth / 8;
  const int32_t glyphRowBytes = int32_t(glyph.mRowBytes());
  // The glyph cell is cut to the clip once, so the loops below need no test per pixel. With y at
  // -3 and a clip top of 0, drawing begins at glyph row 3.
  const int32_t left = std::max(x, clip.fLeft), right = std::min(x + width, clip.fRight);
  const int32_t top = std::max(y, clip.fTop), bottom = std::min(y + int32_t(glyph.fRows), clip.fBottom);
  for (int32_t row = top; row < bottom; ++row) {
    const uint8_t* source = glyph.fBits + (row - y) * glyphRowBytes;
    // The row step may be negative for bottom-up buffers, so the offset is computed in a signed
    // type of pointer size.
    uint8_t* line = pixels + intptr_t(row) * rowBytes;
    for (int32_t column = left; column < right; ++column) {
      const int32_t bit = column - x;
      // The most significant bit is leftmost: column 10 is mask 0x20 of byte 1. Clear bits write
      // nothing, so the background shows through.
      if ((source[bit >> 3] & (0x80 >> (bit & 7))) != 0) gPutPixel(line + intptr_t(column) * bytes, depth, colour);
    }
  }
  return x + width;
}

int32_t gDrawGlyph(int32_t x, int32_t y, uint32_t colour, int32_t depth, int32_t rowBytes, uint8_t* pixels,
                   const tGlyph& glyph) {
  if (glyph.fFlag != 1) return x + int32_t(glyph.fWidth);
  // The clip is the glyph's own cell, so the caller must make sure that the whole cell lies inside
  // the buffer.
  const tTextClip all{x, y, x + int32_t(glyph.fWidth), y + int32_t(glyph.fRows)};
  return gDrawGlyphClipped(all, x, y, colour, depth, rowBytes, pixels, glyph);
}

void gDrawUniTextLine(int32_t depth, int32_t rowBytes, uint8_t* pixels, const tTextClip& clip, int32_t x, int32_t y,
                      uint32_t colour, const char16_t* text, const tUniFont& font, tTextClip* bounds, bool draw,
                      int32_t length) {
  length = gLength(text, length);
  if (bounds != nullptr) *bounds = tTextClip{};
  if (length == 0 || x >= clip.fRight || y >= clip.fBottom) return;
  // The first character's metric sets the height for the entire line.
  const int32_t lineHeight = int32_t(font.mGetFontMetric(text[0]));
  if (y + lineHeight <= clip.fTop) return;
  int32_t pen = x;
  int32_t first = INT_MIN;
  for (int32_t i = 0; i < length && pen < clip.fRight; ++i) {
    const tGlyph* glyph = font.mGetGlyph(text[i]);
    // Characters without a glyph take no space.
    if (glyph == nullptr) continue;
    // Glyphs wholly left of the clip only move the pen. With x 80, widths of 10 and a clip left of
    // 100, two are skipped and first becomes 100. INT_MIN means that no glyph has reached the clip
    // yet.
    if (first == INT_MIN && pen + int32_t(glyph->fWidth) <= clip.fLeft) {
      pen += int32_t(glyph->fWidth);
      continue;
    }
    if (first == INT_MIN) first = pen;
    if (draw) {
      pen = gDrawGlyphClipped(clip, pen, y, colour, depth, rowBytes, pixels, *glyph);
    } else {
      pen += int32_t(glyph->fWidth);
    }
  }
  if (bounds != nullptr && first != INT_MIN) {
    *bounds = tTextClip{first, y, pen, y + lineHeight};
    gRectIntersect(*bounds, clip);
  }
}

void gDrawUniTextWrapped(int32_t depth, int32_t rowBytes, uint8_t* pixels, const tTextClip& clip, int32_t x, int32_t y,
                         uint32_t colour, const char16_t* text, const tUniFont& font, int32_t wrapWidth,
                         int32_t alignment, tTextClip* bounds, bool draw, int32_t length) {
  length = gLength(text, length);
  // Starting inside out lets the first line set all four edges through min and max. With no text
  // it stays that way, and the bounds come out empty.
  tTextClip covered{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  if (length > 0) {
    const int32_t lineHeight = int32_t(font.mGetFontMetric(text[0]));
    int32_t start = 0;
    for (;;) {
      const tLineBreak line = gBreakTextLine(font, text + start, length - start, wrapWidth, u' ');
      int32_t lineX = x;
      if (alignment == kAlignCentre) lineX = x + (wrapWidth - line.fWidth) / 2;
      if (alignment == kAlignRight) lineX = x + wrapWidth - line.fWidth;
      int32_t free = 0, spaces = 0;
      // A line with no next start, such as the end of a paragraph's text, keeps its natural
      // spacing.
      if (alignment == kAlignJustify && line.fNext >= 0) {
        free = std::max(0, wrapWidth - line.fWidth);
        for (int32_t i = 0; i < line.fCount; ++i) spaces += text[start + i] == u' ' ? 1 : 0;
      }
      int32_t pen = lineX;
      for (int32_t i = 0; i < line.fCount; ++i) {
        const char16_t c = text[start + i];
        const tGlyph* glyph = font.mGetGlyph(c);
        if (glyph != nullptr) {
          if (draw) gDrawGlyphClipped(clip, pen, y, colour, depth, rowBytes, pixels, *glyph);
          pen += int32_t(glyph->fWidth);
        }
        if (c == u' ' && spaces > 0) {
          // Dividing what is left by the spaces left uses up the free width exactly: 10 pixels
          // over 3 spaces become 3, 3 and 4.
          const int32_t share = free / spaces;
          pen += share;
          free -= share;
          --spaces;
        }
      }
      covered.fTop = std::min(covered.fTop, y);
      y += lineHeight;
      covered.fBottom = std::max(covered.fBottom, y);
      covered.fLeft = std::min(covered.fLeft, lineX);
      covered.fRight = std::max(covered.fRight, lineX + line.fWidth);
      // Layout stops once the next line would start at or below the clip, so measuring is limited
      // by the clip as well. A newline at the very end of the text adds no empty line.
      if (y >= clip.fBottom || line.fNext < 0 || length - (start + line.fNext) < 1) break;
      start += line.fNext;
    }
  }
  if (bounds != nullptr) {
    *bounds = covered;
    gRectIntersect(*bounds, clip);
  }
}

// Each byte becomes one unit, so the count and next offset returned are also byte offsets into the
// caller's text.
tLineBreak gBreakTextLine(const tUniFont& font, const char* text, int32_t length, int32_t wrapWidth, char breakChar) {
  const std::u16string wide = gWiden(text, length);
  return gBreakTextLine(font, wide.c_str(), int32_t(wide.size()), wrapWidth, char16_t(uint8_t(breakChar)));
}

void gDrawUniTextLine(int32_t depth, int32_t rowBytes, uint8_t* pixels, const tTextClip& clip, int32_t x, int32_t y,
                      uint32_t colour, const char* text, const tUniFont& font, tTextClip* bounds, bool draw,
                      int32_t length) {
  const std::u16string wide = gWiden(text, length);
  gDrawUniTextLine(depth, rowBytes, pixels, clip, x, y, colour, wide.c_str(), font, bounds, draw, int32_t(wide.size()));
}

void gDrawUniTextWrapped(int32_t depth, int32_t rowBytes, uint8_t* pixels, const tTextClip& clip, int32_t x, int32_t y,
                         uint32_t colour, const char* text, const tUniFont& font, int32_t wrapWidth, int32_t alignment,
                         tTextClip* bounds, bool draw, int32_t length) {
  const std::u16string wide = gWiden(text, length);
  // The exact size is passed on, so the text is not scanned for a NUL a second time; the widened
  // copy lives until the call returns.
  gDrawUniTextWrapped(depth, rowBytes, pixels, clip, x, y, colour, wide.c_str(), font, wrapWidth, alignment, bounds,
                      draw, int32_t(wide.size()));
}
