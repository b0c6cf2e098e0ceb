/*
 * Loads strike fonts, in which all glyphs lie side by side in one wide one-bit bitmap, and draws
 * their text and plain lines into 8-bit pixel buffers. gDrawStrikeText gets its font from
 * gGetStrikeFont, which caches it by number, cuts the text with gFindStrikeLineBreak and hands
 * each byte to gDrawStrikeChar. Characters and lines are clipped by gDrawableBox before gPixelAt
 * computes an address, and gPixelAt itself checks nothing, so new drawing code must clip first. A
 * font that cannot be loaded ends in a thrown engine error.
 */
#include "engine/text/tStrikeFont.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tMessageBox.h"
#include "engine/foundation/tWholeFile.h"
#include "engine/core/tByteOrder.h"

namespace {

// Indexed by font number, with one extra slot because kMaxFontNumber itself is a valid number.
std::array<std::unique_ptr<tStrikeFont>, tStrikeFont::kMaxFontNumber + 1> gStrikeFonts;

[[noreturn]] void gThrowFontError() { throw tJ8EngineErr(gTextForTag("tJ8Error_J8FONT_ReadAssets"), 1); }

// The box the destination allows: its rows and row bytes, cut by the block's clip.
tRect gDrawableBox(const tRect* clip, int32_t rowBytes, int32_t height) {
  // Capped at 32767 each way, so nothing is drawn beyond that column or row.
  const tRect whole(0, 0, std::min(rowBytes, 32767), std::min(height, 32767));
  return clip != nullptr ? whole.mIntersect(*clip) : whole;
}

uint8_t* gPixelAt(uint8_t* pixels, int32_t rowBytes, int32_t height, bool bottomUp, int32_t x, int32_t y) {
  // In a bottom-up buffer of 40 rows, y 3 is stored in row 36.
  const int32_t row = bottomUp ? height - y - 1 : y;
  return pixels + intptr_t(row) * rowBytes + x;
}

}  // namespace

// Takes the bytes only if header, strike and offset table agree with each other. A strike of 2
// bytes by 3 rows needs 6 bytes after kStrikeStart, and the bit offsets may then reach 16 at most.
// Drawing relies on this and does not check offsets again.
bool tStrikeFont::mSetBytes(std::vector<uint8_t> bytes) {
  if (bytes.size() < kStrikeStart) return false;
  const uint64_t rowBytes = gReadLE32(bytes.data() + 16);
  const uint64_t height = gReadLE32(bytes.data() + 20);
  if (rowBytes > 0xFFFF || height > 0xFFFF || kStrikeStart + rowBytes * height > bytes.size()) return false;
  fBytes = std::move(bytes);
  fRowBytes = uint32_t(rowBytes);
  fHeight = int32_t(height);
  // Every glyph's bits must lie inside a strike row.
  for (int32_t c = 0; c < 256; ++c) {
    // Offsets must not fall, so that a glyph's width, the difference of two neighbours, is never
    // negative. Equal offsets are allowed and mean a glyph without pixels.
    if (mGetBitOffset(c) > mGetBitOffset(c + 1) || mGetBitOffset(c + 1) > rowBytes * 8) {
      fBytes.clear();
      return false;
    }
  }
  fAscent = int32_t(gReadLE32(fBytes.data() + 24));
  fLineHeight = int32_t(gReadLE32(fBytes.data() + 28));
  // A stored value of 2^31 or more turns negative in the cast and is refused here too.
  if (fAscent < 0 || fAscent > 0xFFFF || fLineHeight < 0 || fLineHeight > 0xFFFF) {
    fBytes.clear();
    return false;
  }
  return true;
}

// Byte 1 of the style word is the font number, so 0x0200 means number 2 and the file "fntC.art".
// The reference stays good until gUnloadStrikeFontsForTests empties the table.
const tStrikeFont& gGetStrikeFont(uint32_t styleWord) {
  const uint32_t number = (styleWord >> 8) & 0xFF;
  if (number > uint32_t(tStrikeFont::kMaxFontNumber)) gThrowFontError();
  if (gStrikeFonts[number]) return *gStrikeFonts[number];

  char name[] = "fntA.art";
  name[3] = char('A' + number);
  std::vector<uint8_t> bytes;
  if (!gReadWholeFile(name, kMaxWholeFileBytes, bytes) || bytes.empty()) gThrowFontError();
  auto font = std::make_unique<tStrikeFont>();
  if (!font->mSetBytes(std::move(bytes))) gThrowFontError();
  // Stored only once the bytes are accepted, so after a throw the slot is still empty and the next
  // call tries the file again.
  gStrikeFonts[number] = std::move(font);
  return *gStrikeFonts[number];
}

void gUnloadStrikeFontsForTests() {
  for (auto& font : gStrikeFonts) font.reset();
}

// Here y is the baseline and x the pen; the ascent and the image offset lead from them to the
// bitmap's top left. The advance is returned even when nothing is drawn, so the caller's pen moves
// the same for clipped text. Only inked pixels are written, and the background shows through.
int32_t gDrawStrikeChar(uint8_t c, int32_t x, int32_t y, const tStrikeTextBlock& block, const tStrikeFont& font) {
  const uint32_t first = font.mGetBitOffset(c);
  const int32_t width = int32_t(font.mGetBitOffset(c + 1) - first);
  const int32_t left = x + font.mGetImageOffset(c);
  const int32_t top = y - font.mGetAscent();
  const tRect box = gDrawableBox(block.fClip, block.fRowBytes, block.fHeight);
  if (block.fPixels == nullptr || width == 0 || box.mIsEmpty()) return font.mGetAdvance(c);
  // Clipping moves the loop bounds but not left or top, so the right bits are still read: with
  // left at -3 and the box starting at 0, the first bit taken is first + 3.
  const int32_t fromX = std::max(left, int32_t(box.fLeft)), toX = std::min(left + width, int32_t(box.fRight));
  const int32_t fromY = std::max(top, int32_t(box.fTop)),
                toY = std::min(top + font.mGetStrikeHeight(), int32_t(box.fBottom));
  for (int32_t py = fromY; py < toY; ++py) {
    for (int32_t px = fromX; px < toX; ++px) {
      if (font.mIsInked(uint32_t(py - top), first + uint32_t(px - left))) {
        *gPixelAt(block.fPixels, block.fRowBytes, block.fHeight, block.fBottomUp, px, py) = block.fColour;
      }
    }
  }
  return font.mGetAdvance(c);
}

// Returns how many bytes to move on to reach the next line, or -1 when the rest fits. With
// advances of 5 and width 17, "ab cd" passes the width at 'c' (20) and breaks after the space,
// giving 3. A line that exactly fills the width does not break.
int32_t gFindStrikeLineBreak(const char* text, int32_t width, const tStrikeFont& font) {
  int32_t sum = 0;
  int32_t afterGap = -1;
  for (int32_t i = 0;; ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (c == 0) return -1;
    if (c == '\n') return i + 1;
    sum += font.mGetAdvance(c);
    if (sum > width) {
      if (afterGap > 0) return afterGap;
      return std::max(i, 1);  // a line keeps at least one byte
    }
    if (c < 33) afterGap = i + 1;
  }
}

// Lays out the text line by line and, if asked to, draws it; with draw false only fResult is set.
// Bytes below 33 count as gaps.
void gDrawStrikeText(bool draw, tStrikeTextBlock& block) {
  const tStrikeFont& font = gGetStrikeFont(block.fStyleWord);
  int32_t left = block.fX, top = block.fY, right = block.fX, bottom = block.fY + font.mGetLineHeight();
  // gDrawStrikeChar subtracts the ascent again, so the first line's bitmaps start at fY.
  int32_t baseline = block.fY + font.mGetAscent();
  const char* line = block.fText != nullptr ? block.fText : "";
  const uint32_t alignment = block.fStyleWord >> 24;
  for (;;) {
    int32_t next = gFindStrikeLineBreak(line, block.fWrapWidth, font);
    // A break that lands on the end of the text opens no further line, so a final newline adds no
    // height.
    if (next >= 0 && line[next] == 0) next = -1;
    int32_t end = next >= 0 ? next : int32_t(std::strlen(line));
    // The gap byte at the break is left out, so it neither shifts centred or right-aligned text
    // nor takes a share of the spreading.
    if (next > 0 && uint8_t(line[next - 1]) < 33) end = next - 1;
    int32_t width = 0, gaps = 0;
    for (int32_t i = 0; i < end; ++i) {
      width += font.mGetAdvance(uint8_t(line[i]));
      gaps += uint8_t(line[i]) < 33 ? 1 : 0;
    }
    int32_t x = block.fX;
    int32_t free = 0;
    switch (alignment) {
      case 1: break;
      case 2: x = block.fX + (block.fWrapWidth - width) / 2; break;
      case 3: x = block.fX + block.fWrapWidth - width; break;
      case 4:
        // The last line has no break after it and stays unspread. A line ended by a newline inside
        // the text is spread like a wrapped one.
        if (next >= 0) free = std::max(0, block.fWrapWidth - width);
        break;
      default: gDebugReport("?"); break;
    }
    if (free == 0) gaps = 0;
    left = std::min(left, x);
    int32_t pen = x;
    for (int32_t i = 0; i < end; ++i) {
      const uint8_t c = uint8_t(line[i]);
      if (draw) gDrawStrikeChar(c, pen, baseline, block, font);
      pen += font.mGetAdvance(c);
      if (gaps > 0 && c < 33) {
        // Rounds each share and takes it from what is left, so the shares add up exactly: 10 free
        // pixels over 3 gaps go out as 3, 4 and 3.
        const int32_t share = (free + gaps / 2) / gaps;
        pen += share;
        free -= share;
        --gaps;
      }
      right = std::max(right, pen + font.mGetImageOffset(c));
    }
    if (next < 0) break;
    baseline += font.mGetLineHeight();
    bottom += font.mGetLineHeight();
    line += next;
  }
  tRect result(left, top, right, bottom);
  if (block.fClip != nullptr) result = result.mIntersect(*block.fClip);
  block.fResult = result;
}

int32_t gStrikeTextWidth(const char* text, uint32_t styleWord) {
  // Returning here means an empty text neither loads a font nor throws.
  if (text == nullptr || text[0] == 0) return 0;
  const tStrikeFont& font = gGetStrikeFont(styleWord);
  int32_t width = 0;
  for (const char* p = text; *p != 0; ++p) width += font.mGetAdvance(uint8_t(*p));
  return width;
}

void gDrawLine8(uint8_t colour, const tLineBlock& block) {
  if (block.fPixels == nullptr) return;
  const tRect clip = gDrawableBox(block.fClip, block.fRowBytes, block.fHeight);
  if (clip.mIsEmpty()) return;
  // The right and bottom edges become inclusive, because both ends of the line are drawn as part
  // of it.
  const int32_t cl = clip.fLeft, ct = clip.fTop, cr = clip.fRight - 1, cb = clip.fBottom - 1;
  int32_t x0 = block.fX0, y0 = block.fY0, x1 = block.fX1, y1 = block.fY1;
  // Ordering the ends by y lets the stepping below move only downwards in y.
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  auto put = [&](int32_t x, int32_t y) {
    *gPixelAt(block.fPixels, block.fRowBytes, block.fHeight, block.fBottomUp, x, y) = colour;
  };
  // Taking vertical and horizontal lines first also keeps dx and dy from being zero in the
  // divisions below.
  if (x0 == x1) {
    if (x0 < cl || x0 > cr) return;
    for (int32_t y = std::max(y0, ct); y <= std::min(y1, cb); ++y) put(x0, y);
    return;
  }
  if (y0 == y1) {
    if (y0 < ct || y0 > cb) return;
    if (x0 > x1) std::swap(x0, x1);
    for (int32_t x = std::max(x0, cl); x <= std::min(x1, cr); ++x) put(x, y0);
    return;
  }
  // Each end outside the columns, then outside the rows, slides along the line to the edge.
  const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
  auto slideToColumn = [&](int32_t& x, int32_t& y, int32_t column) {
    // Works from the original ends, not the moved ones, so rounding does not build up. On a line
    // from (0,0) to (10,20), moving to column 4 gives y 8.
    y = int32_t(std::clamp<int64_t>(y0 + (int64_t(column) - x0) * dy / dx, INT32_MIN, INT32_MAX));
    x = column;
  };
  auto slideToRow = [&](int32_t& x, int32_t& y, int32_t row) {
    x = int32_t(std::clamp<int64_t>(x0 + (int64_t(row) - y0) * dx / dy, INT32_MIN, INT32_MAX));
    y = row;
  };
  if ((x0 < cl && x1 < cl) || (x0 > cr && x1 > cr)) return;
  int32_t ax = x0, ay = y0, bx = x1, by = y1;
  for (auto* end : {&ax, &bx}) {
    int32_t& x = *end;
    int32_t& y = end == &ax ? ay : by;
    if (x < cl) slideToColumn(x, y, cl);
    if (x > cr) slideToColumn(x, y, cr);
  }
  // Both ends now lie in the clip's columns, so the line meets the clip unless both are above or below.
  if ((ay < ct && by < ct) || (ay > cb && by > cb)) return;
  for (auto* end : {&ay, &by}) {
    int32_t& y = *end;
    int32_t& x = end == &ay ? ax : bx;
    if (y < ct) slideToRow(x, y, ct);
    if (y > cb) slideToRow(x, y, cb);
  }
  // Division drops fractions, so an end moved to a row can land just outside the columns; put
  // would write there unchecked.
  ax = std::clamp(ax, cl, cr);
  bx = std::clamp(bx, cl, cr);
  const int32_t ddx = bx - ax, ddy = by - ay;
  const int32_t adx = std::abs(ddx);
  const int32_t major = std::max(adx, ddy);
  const int32_t sx = ddx < 0 ? -1 : 1;
  // Both sums start at half of the longer side and step their axis when they pass it. From (0,0)
  // to (4,2) this draws (0,0), (1,0), (2,1), (3,1) and (4,2).
  int32_t ex = major / 2, ey = major / 2;
  int32_t x = ax, y = ay;
  for (int32_t step = 0; step <= major; ++step) {
    put(x, y);
    ex += adx;
    if (ex > major) {
      ex -= major;
      x += sx;
    }
    ey += ddy;
    if (ey > major) {
      ey -= major;
      ++y;
    }
  }
}
