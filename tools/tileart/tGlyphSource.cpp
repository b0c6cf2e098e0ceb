/*
 * Renders glyph outlines and lines of text from two FreeType faces into 8-bit coverage masks.
 * mOpen must succeed first, since the rendering methods use the faces without a check. mTileGlyph
 * and mPicture fit a private copy of an outline to the mask and let FreeType rasterise straight
 * into the mask's buffer; mText draws into a work buffer and crops it, and mFittedText repeats
 * mText at falling sizes. Rendering changes the pixel size and glyph slot of a shared face, so
 * calls on one object must not overlap.
 */
#include "tools/tileart/tGlyphSource.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H

#include <algorithm>
#include <climits>
#include <vector>

// Owns the FreeType handles. The faces go before the library, because FT_Done_FreeType also
// destroys faces still open and a later FT_Done_Face would touch freed memory. Null handles are
// skipped, so a half-opened state is released too.
struct tGlyphSource::tState {
  FT_Library fLibrary = nullptr;
  FT_Face fSymbols = nullptr;
  FT_Face fNumerals = nullptr;
  ~tState() {
    if (fSymbols) FT_Done_Face(fSymbols);
    if (fNumerals) FT_Done_Face(fNumerals);
    if (fLibrary) FT_Done_FreeType(fLibrary);
  }
};

tGlyphSource::tGlyphSource() : fState(std::make_unique<tState>()) {}
tGlyphSource::~tGlyphSource() = default;

bool tGlyphSource::mOpen(const std::string& symbolFont, const std::string& numeralFont, std::string& error) {
  if (FT_Init_FreeType(&fState->fLibrary) != 0) {
    error = "FreeType cannot start";
    return false;
  }
  if (FT_New_Face(fState->fLibrary, symbolFont.c_str(), 0, &fState->fSymbols) != 0) {
    error = symbolFont + ": cannot be read as a font";
    return false;
  }
  if (FT_New_Face(fState->fLibrary, numeralFont.c_str(), 0, &fState->fNumerals) != 0) {
    error = numeralFont + ": cannot be read as a font";
    return false;
  }
  // Index 0 means the font has no such glyph. A readable font without the first tile is refused
  // here and does not turn into empty masks later.
  if (FT_Get_Char_Index(fState->fSymbols, 0x1F000) == 0) {
    error = symbolFont + ": has no mah-jongg tiles";
    return false;
  }
  return true;
}

namespace {

// The code points of a UTF-8 text; a byte that starts no sequence stands for itself.
std::vector<uint32_t> gCodePoints(const std::string& text) {
  std::vector<uint32_t> points;
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = uint8_t(text[i]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // The lead byte keeps 5, 4 or 3 payload bits for lengths 2, 3 and 4, and each following byte
    // adds six. The sign × is C3 97: C3 & 1F gives 3, then 3 << 6 | 17 gives D7.
    uint32_t point = length == 1 ? lead : uint32_t(lead & (0x3F >> (length - 1)));
    for (size_t k = 1; k < length && i + k < text.size(); ++k) point = (point << 6) | (uint8_t(text[i + k]) & 0x3F);
    points.push_back(point);
    i += length;
  }
  return points;
}

struct tBox {
  FT_Pos fLeft = LONG_MAX, fBottom = LONG_MAX, fRight = LONG_MIN, fTop = LONG_MIN;
  FT_Pos mArea() const { return (fRight - fLeft) * (fTop - fBottom); }
};

}  // namespace

tMask tGlyphSource::mTileGlyph(uint32_t codePoint, int width, int height, float bold) {
  tMask mask;
  FT_Face face = fState->fSymbols;
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (index == 0 || width <= 0 || height <= 0 || FT_Set_Pixel_Sizes(face, 0, 512) != 0 ||
      FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return mask;
  }
  const FT_Outline& source = face->glyph->outline;
  // The tile outline is the two largest contours: its outer edge and its inner edge.
  std::vector<tBox> boxes(size_t(source.n_contours));
  // contours[c] is the index of the last point of contour c, so the next contour starts one later;
  // `first` must be set before c moves on. Control points count too, so a box can exceed its
  // curve.
  for (int c = 0, first = 0; c < source.n_contours; first = source.contours[c] + 1, ++c) {
    for (int p = first; p <= source.contours[c]; ++p) {
      tBox& box = boxes[size_t(c)];
      box.fLeft = std::min(box.fLeft, source.points[p].x), box.fRight = std::max(box.fRight, source.points[p].x);
      box.fBottom = std::min(box.fBottom, source.points[p].y), box.fTop = std::max(box.fTop, source.points[p].y);
    }
  }
  std::vector<int> order(boxes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return boxes[size_t(a)].mArea() > boxes[size_t(b)].mArea(); });
  // With fewer than three contours there is no picture beside the two edges. The test also keeps
  // order[1] in range.
  if (order.size() < 3) return mask;
  // The tile outline is the two largest contours. Some pictures touch its inner edge and share
  // that contour, so the outline stays and falls outside the mask, which is fitted to its inner
  // edge; the rounded corners that reach in are cleared below.
  const tBox inner = boxes[size_t(order[1])];
  FT_Outline outline;
  // The slot's outline belongs to the face and the next load overwrites it, so the changes are
  // made on a copy that FT_Outline_Done must release.
  if (FT_Outline_New(fState->fLibrary, FT_UInt(source.n_points), source.n_contours, &outline) != 0) return mask;
  FT_Outline_Copy(&source, &outline);

  // Fit the inside of the tile outline to the mask, keeping the aspect.
  const double innerW = double(inner.fRight - inner.fLeft), innerH = double(inner.fTop - inner.fBottom);
  // Outline units are 1/64 pixel. An inside of 320 x 400 pixels (20480 x 25600 units) in a 40 x 60
  // mask gives min(0.125, 0.15) = 0.125, so it becomes 40 x 50.
  const double scale = std::min(width * 64.0 / innerW, height * 64.0 / innerH);
  FT_Matrix matrix{FT_Fixed(scale * 65536.0), 0, 0, FT_Fixed(scale * 65536.0)};
  FT_Outline_Transform(&outline, &matrix);
  // Done after the scaling, so that `bold` counts in mask pixels.
  if (bold > 0) FT_Outline_EmboldenXY(&outline, FT_Pos(bold * 64.0f), FT_Pos(bold * 64.0f));
  const double centreX = (inner.fLeft + inner.fRight) * 0.5 * scale,
               centreY = (inner.fBottom + inner.fTop) * 0.5 * scale;
  FT_Outline_Translate(&outline, FT_Pos(width * 32.0 - centreX), FT_Pos(height * 32.0 - centreY));

  mask.fWidth = width;
  mask.fHeight = height;
  mask.fCover.assign(size_t(width) * size_t(height), 0);
  FT_Bitmap bitmap;
  FT_Bitmap_Init(&bitmap);
  bitmap.rows = unsigned(height);
  bitmap.width = unsigned(width);
  // A positive pitch puts the top row first, although FreeType's y runs upwards. The bitmap only
  // borrows the mask's buffer, so it must not be freed on its own. Ink beyond the bitmap, such as
  // the tile's outer edge, is clipped.
  bitmap.pitch = width;
  bitmap.buffer = mask.fCover.data();
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  bitmap.num_grays = 256;
  FT_Outline_Get_Bitmap(fState->fLibrary, &outline, &bitmap);
  FT_Outline_Done(fState->fLibrary, &outline);
  // Inside the outline's inner edge only: its straight sides cross the mask when the aspects differ.
  const float boxW = float(innerW * scale / 64.0), boxH = float(innerH * scale / 64.0);
  const float left = (float(width) - boxW) * 0.5f, top = (float(height) - boxH) * 0.5f;
  const float radius = std::max(2.0f, boxW * 0.1f);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float d = gRoundRectDistance(float(x) + 0.5f, float(y) + 0.5f, left, top, left + boxW, top + boxH, radius);
      // The distance is negative inside the box. Cells up to half a pixel inside are cleared and
      // those from one and a half pixels inside stay whole; at d = -1 half the coverage is kept.
      const float keep = std::clamp(-0.5f - d, 0.0f, 1.0f);
      uint8_t& cell = mask.fCover[size_t(y) * size_t(width) + size_t(x)];
      cell = uint8_t(float(cell) * keep + 0.5f);
    }
  }
  return mask;
}

tMask tGlyphSource::mText(const std::string& text, int pixelSize) {
  tMask mask;
  FT_Face face = fState->fNumerals;
  if (pixelSize <= 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return mask;
  struct tPlaced {
    FT_Bitmap fBitmap;
    int fX, fY;
  };
  // Render each character, then crop to the ink.
  const int ascent = int(face->size->metrics.ascender >> 6);
  const int lineHeight = ascent + int(-face->size->metrics.descender >> 6) + 2;
  int penX = 0;
  // text.size() counts bytes, never fewer than the characters, and each byte gets twice the pixel
  // size in width. The extra byte keeps the buffer from being empty for an empty text.
  std::vector<uint8_t> line(size_t(lineHeight) * size_t(pixelSize) * text.size() * 2 + 1, 0);
  const int lineWidth = pixelSize * int(text.size()) * 2;
  for (const uint32_t c : gCodePoints(text)) {
    // A character the face lacks loads glyph 0, the font's missing-glyph shape; only a failed load
    // is skipped, without moving the pen.
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
      for (unsigned column = 0; column < slot->bitmap.width; ++column) {
        // bitmap_top counts rows up from the baseline, which lies at row `ascent`: with ascent 19
        // and bitmap_top 15 the glyph starts at row 4.
        const int x = penX + slot->bitmap_left + int(column), y = ascent - slot->bitmap_top + int(row);
        if (x < 0 || y < 0 || x >= lineWidth || y >= lineHeight) continue;
        uint8_t& cell = line[size_t(y) * size_t(lineWidth) + size_t(x)];
        cell = std::max(cell, slot->bitmap.buffer[row * unsigned(slot->bitmap.pitch) + column]);
      }
    }
    penX += int((slot->advance.x + 32) >> 6);
  }
  // The bounds start inside out; without ink, as in a text of spaces, `right` stays -1 and the
  // empty mask goes back.
  int left = lineWidth, right = -1, top = lineHeight, bottom = -1;
  for (int y = 0; y < lineHeight; ++y) {
    for (int x = 0; x < lineWidth; ++x) {
      if (line[size_t(y) * size_t(lineWidth) + size_t(x)] == 0) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < left) return mask;
  mask.fWidth = right - left + 1;
  mask.fHeight = bottom - top + 1;
  mask.fCover.resize(size_t(mask.fWidth) * size_t(mask.fHeight));
  for (int y = 0; y < mask.fHeight; ++y) {
    for (int x = 0; x < mask.fWidth; ++x) {
      mask.fCover[size_t(y) * size_t(mask.fWidth) + size_t(x)] =
          line[size_t(y + top) * size_t(lineWidth) + size_t(x + left)];
    }
  }
  return mask;
}

tMask tGlyphSource::mPicture(uint32_t codePoint, int width, int height, float bold) {
  tMask mask;
  FT_Face face = fState->fSymbols;
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (index == 0 || width <= 0 || height <= 0 || FT_Set_Pixel_Sizes(face, 0, 512) != 0 ||
      FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return mask;
  }
  FT_Outline outline;
  const FT_Outline& source = face->glyph->outline;
  if (FT_Outline_New(fState->fLibrary, FT_UInt(source.n_points), source.n_contours, &outline) != 0) return mask;
  FT_Outline_Copy(&source, &outline);
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  const double inkW = double(box.xMax - box.xMin), inkH = double(box.yMax - box.yMin);
  // A glyph without extent, such as a space, would divide by zero below. The copy must be released
  // on this way out too.
  if (inkW <= 0 || inkH <= 0) {
    FT_Outline_Done(fState->fLibrary, &outline);
    return mask;
  }
  const double scale = std::min(width * 64.0 / inkW, height * 64.0 / inkH);
  FT_Matrix matrix{FT_Fixed(scale * 65536.0), 0, 0, FT_Fixed(scale * 65536.0)};
  FT_Outline_Transform(&outline, &matrix);
  if (bold > 0) FT_Outline_EmboldenXY(&outline, FT_Pos(bold * 64.0f), FT_Pos(bold * 64.0f));
  const double centreX = (box.xMin + box.xMax) * 0.5 * scale, centreY = (box.yMin + box.yMax) * 0.5 * scale;
  FT_Outline_Translate(&outline, FT_Pos(width * 32.0 - centreX), FT_Pos(height * 32.0 - centreY));
  mask.fWidth = width;
  mask.fHeight = height;
  mask.fCover.assign(size_t(width) * size_t(height), 0);
  FT_Bitmap bitmap;
  FT_Bitmap_Init(&bitmap);
  bitmap.rows = unsigned(height);
  bitmap.width = unsigned(width);
  bitmap.pitch = width;
  bitmap.buffer = mask.fCover.data();
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  bitmap.num_grays = 256;
  FT_Outline_Get_Bitmap(fState->fLibrary, &outline, &bitmap);
  FT_Outline_Done(fState->fLibrary, &outline);
  return mask;
}

tMask tGlyphSource::mFittedText(const std::string& text, int width, int height, const std::string& sample) {
  const std::string& measured = sample.empty() ? text : sample;
  // Starts at one and a half times the height, 18 for a height of 12, since ink is usually lower
  // than the pixel size, and goes down one size at a time. Size 6 is the floor and is taken
  // untested, so in a very small box the result can be larger than asked.
  int size = std::max(6, height * 3 / 2);
  for (; size > 6; --size) {
    const tMask mask = mText(measured, size);
    if (mask.fWidth <= width && mask.fHeight <= height) break;
  }
  // The loop measured the sample, so the text itself is drawn anew at the size found.
  return mText(text, size);
}
