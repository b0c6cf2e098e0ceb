/*
 * Loads a font through FreeType, then measures and draws text with it. Both mMeasure and mDraw
 * split the text into code points and fetch each glyph through mGlyph, which renders it on first
 * use and keeps it for later. Positions add up in 26.6 fixed point (64 units a pixel) and are
 * rounded only when a whole pixel is needed, so widths and drawing agree.
 */
#include "platform/sdl/tMenuFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/sdl/tMenuCanvas.h"
#include "platform/sdl/tSdlTextInput.h"

tMenuFont::~tMenuFont() {
  // The face goes first, because it belongs to the library.
  if (fFace != nullptr) FT_Done_Face(static_cast<FT_Face>(fFace));
  if (fLibrary != nullptr) FT_Done_FreeType(static_cast<FT_Library>(fLibrary));
}

bool tMenuFont::mOpen(const std::string& path, int32_t pixelSize, std::string& reason) {
  if (fLibrary == nullptr) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
      reason = "FreeType could not start";
      return false;
    }
    fLibrary = library;
  }
  // The new face is fully set up before the old one is released, so a failed call leaves the
  // previous font working.
  FT_Face face = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(fLibrary), path.c_str(), 0, &face) != 0) {
    reason = "cannot read the font " + path;
    return false;
  }
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
    FT_Done_Face(face);
    reason = "the font " + path + " has no size " + std::to_string(pixelSize);
    return false;
  }
  if (fFace != nullptr) FT_Done_Face(static_cast<FT_Face>(fFace));
  fFace = face;
  // Cached glyphs came from the old face and size.
  fGlyphs.clear();
  // Both are rounded up to whole pixels, so 705 units (just over 11) become 12. FreeType gives the
  // descender as negative below the baseline, hence the sign change.
  fAscent = int32_t((face->size->metrics.ascender + 63) >> 6);
  fDescent = int32_t((-face->size->metrics.descender + 63) >> 6);
  return true;
}

std::vector<uint32_t> tMenuFont::mCodePoints(const std::string& text) {
  const std::u16string units = gSdlTextToUtf16(text.c_str());
  std::vector<uint32_t> out;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t code = units[i];
    // Joins a surrogate pair: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size())
      code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
    out.push_back(code);
  }
  return out;
}

const tMenuFont::tGlyph& tMenuFont::mGlyph(uint32_t code) {
  auto known = fGlyphs.find(code);
  if (known != fGlyphs.end()) return known->second;
  // The entry is made before loading, so a character that fails to load stays cached as an empty
  // glyph with no advance. References into the map survive later insertions.
  tGlyph& glyph = fGlyphs[code];
  FT_Face face = static_cast<FT_Face>(fFace);
  if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
  const FT_GlyphSlot slot = face->glyph;
  glyph.fLeft = slot->bitmap_left;
  glyph.fTop = slot->bitmap_top;
  glyph.fWidth = int32_t(slot->bitmap.width);
  glyph.fHeight = int32_t(slot->bitmap.rows);
  glyph.fAdvance = slot->advance.x;
  if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
    // Copied out, since the face's one slot is overwritten by the next load.
    glyph.fCoverage.resize(size_t(glyph.fWidth) * size_t(glyph.fHeight));
    for (int32_t row = 0; row < glyph.fHeight; ++row)
      for (int32_t column = 0; column < glyph.fWidth; ++column)
        glyph.fCoverage[size_t(row) * size_t(glyph.fWidth) + size_t(column)] =
            slot->bitmap.buffer[row * slot->bitmap.pitch + column];
  } else {
    glyph.fWidth = glyph.fHeight = 0;
  }
  return glyph;
}

int32_t tMenuFont::mMeasure(const std::string& text) {
  if (fFace == nullptr) return 0;
  int64_t pen = 0;
  for (uint32_t code : mCodePoints(text)) pen += mGlyph(code).fAdvance;
  // Rounds to the nearest pixel: 1440 units (22.5 pixels) give 23.
  return int32_t((pen + 32) >> 6);
}

void tMenuFont::mDraw(tMenuCanvas& canvas, int32_t x, int32_t baseline, const std::string& text, uint32_t colour) {
  if (fFace == nullptr) return;
  int64_t pen = int64_t(x) << 6;
  for (uint32_t code : mCodePoints(text)) {
    const tGlyph& glyph = mGlyph(code);
    // Glyphs without pixels, such as a space, only move the pen.
    if (!glyph.fCoverage.empty())
      canvas.mBlendMask(int32_t((pen + 32) >> 6) + glyph.fLeft, baseline - glyph.fTop, glyph.fCoverage.data(),
                        glyph.fWidth, glyph.fHeight, glyph.fWidth, colour);
    pen += glyph.fAdvance;
  }
}
