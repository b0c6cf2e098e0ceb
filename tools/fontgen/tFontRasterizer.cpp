/*
 * Names the set of fonts to generate and turns one specification at a time into one-bit glyph
 * images through FreeType. Glyphs are placed in a common line box taken from the face's ascent and
 * descent, and ink outside the box or the advance width is dropped. Failures to open or size the
 * face return false with a message.
 */
#include "tools/fontgen/tFontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdio>
#include <memory>

// Face 1, size 8 and style 4 give "f1s08y4.fnt".
std::string tFontSpec::mFileName() const {
  char name[32];
  std::snprintf(name, sizeof name, "f%ds%02dy%d.fnt", int(fFace), int(fSize), int(fStyle));
  return name;
}

std::vector<tFontSpec> gGameFontSet() {
  struct tFace {
    int32_t fId;
    const char* fRegular;
    const char* fBold;
  };
  static const tFace kFaces[] = {
      {1, "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
      {2, "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"},
      {3, "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"},
  };
  std::vector<tFontSpec> set;
  for (const tFace& face : kFaces) {
    // Bit 4 selects the bold file and bit 2 slants the glyphs when they are rasterized, so 6 is
    // both and 1 is neither. Three faces, four styles and 29 sizes make 348 fonts.
    for (const int32_t style : {1, 2, 4, 6}) {
      for (int32_t size = 8; size <= 36; ++size) {
        set.push_back(tFontSpec{face.fId, style, size, (style & 4) != 0 ? face.fBold : face.fRegular});
      }
    }
  }
  return set;
}

namespace {

struct tLibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct tFaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Rounds a 26.6 fixed-point value, in 64ths of a pixel, up to whole pixels: 64 gives 1 and 65
// gives 2.
int32_t gCeil26_6(FT_Pos value) { return int32_t((value + 63) >> 6); }

}  // namespace

bool gRasterizeFont(const std::string& fontFolder, const tFontSpec& spec, tFontImage& font, std::string& error) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    error = "FreeType cannot start";
    return false;
  }
  std::unique_ptr<FT_LibraryRec_, tLibraryCloser> library(rawLibrary);
  const std::string path = fontFolder + "/" + spec.fFontFile;
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), path.c_str(), 0, &rawFace) != 0) {
    error = path + ": cannot be read as a font";
    return false;
  }
  // Declared after library so that it is destroyed first; FT_Done_FreeType also frees the
  // library's faces, and closing one afterwards would free it twice.
  std::unique_ptr<FT_FaceRec_, tFaceCloser> face(rawFace);
  if (FT_Set_Pixel_Sizes(face.get(), 0, FT_UInt(spec.fSize)) != 0) {
    error = path + ": no size " + std::to_string(spec.fSize);
    return false;
  }
  const int32_t ascent = gCeil26_6(face->size->metrics.ascender);
  // FreeType's descender is negative below the baseline, so it is negated before rounding up.
  const int32_t descent = gCeil26_6(-face->size->metrics.descender);
  font = tFontImage{};
  font.fStyleKey = spec.mStyleKey();
  font.fFirst = kFirstChar;
  font.fLineHeight = ascent + descent;
  font.fBaseline = ascent;
  const bool italic = (spec.fStyle & 2) != 0;

  for (uint32_t c = kFirstChar; c <= kLastChar; ++c) {
    tGlyphImage glyph;
    const FT_UInt index = FT_Get_Char_Index(face.get(), c);
    if (index != 0 && FT_Load_Glyph(face.get(), index, FT_LOAD_TARGET_MONO) == 0) {
      FT_GlyphSlot slot = face->glyph;
      // Slanting works on the outline, so it must come before rendering.
      if (italic) FT_GlyphSlot_Oblique(slot);
      // Rounds the advance to the nearest pixel: 544 is 8.5 pixels and gives 9.
      glyph.fWidth = std::max<int32_t>(0, int32_t((slot->advance.x + 32) >> 6));
      glyph.fBits.assign(size_t(gRowBytes(glyph.fWidth) * font.fLineHeight), 0);
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        const FT_Bitmap& bitmap = slot->bitmap;
        const int32_t rowBytes = gRowBytes(glyph.fWidth);
        for (int32_t row = 0; row < int32_t(bitmap.rows); ++row) {
          const int32_t y = ascent - slot->bitmap_top + row;
          if (y < 0 || y >= font.fLineHeight) continue;  // ink outside the line box is cut
          const uint8_t* source = bitmap.buffer + row * bitmap.pitch;
          for (int32_t column = 0; column < int32_t(bitmap.width); ++column) {
            // Bits run from the most significant down: column 10 is mask 0x20 of byte 1.
            if ((source[column >> 3] & (0x80 >> (column & 7))) == 0) continue;
            const int32_t x = slot->bitmap_left + column;
            if (x < 0 || x >= glyph.fWidth) continue;
            glyph.fBits[size_t(y * rowBytes + (x >> 3))] |= uint8_t(0x80 >> (x & 7));
          }
        }
      }
    }
    // A character the face lacks stays a glyph of width 0, which draws and measures as nothing.
    font.fGlyphs.push_back(std::move(glyph));
  }
  return true;
}
