/*
 * Serialises rasterized glyphs into one font file image in memory, and lists font file names in an
 * index text. The glyph offsets are computed in a first pass, so the second must append records of
 * exactly the sizes counted there.
 */
#include "tools/fontgen/tFontFileWriter.h"

#include <cassert>

#include "engine/core/tByteOrder.h"

std::string gEncodeFontFile(const tFontImage& font) {
  assert(!font.fGlyphs.empty());
  const uint32_t count = uint32_t(font.fGlyphs.size());
  std::string out = "FONT";
  gAppendLE32(out, 0);
  gAppendLE32(out, 1);
  gAppendLE32(out, font.fStyleKey);
  gAppendLE16(out, font.fFirst);
  gAppendLE16(out, font.fFirst + count - 1);
  gAppendLE32(out, uint32_t(font.fLineHeight));
  gAppendLE32(out, uint32_t(font.fBaseline));
  gAppendLE32(out, 0);
  // Glyph records follow the 32-byte header and the offset table. With two glyphs the first starts
  // at 40; if it has 56 bitmap bytes, the second starts at 40 + 14 + 56 = 110.
  uint32_t offset = 32 + 4 * count;
  for (const tGlyphImage& glyph : font.fGlyphs) {
    gAppendLE32(out, offset);
    offset += 14 + uint32_t(glyph.fBits.size());
  }
  for (const tGlyphImage& glyph : font.fGlyphs) {
    assert(glyph.fBits.size() == size_t(gRowBytes(glyph.fWidth) * font.fLineHeight));
    gAppendLE16(out, 0);
    gAppendLE32(out, uint32_t(glyph.fWidth));
    gAppendLE32(out, uint32_t(glyph.fBits.size()));
    gAppendLE32(out, 0);
    out.append(reinterpret_cast<const char*>(glyph.fBits.data()), glyph.fBits.size());
  }
  return out;
}

std::string gEncodeFontIndex(const std::vector<std::string>& fileNames) {
  std::string out = "; Pairlock fonts: one font file per line, later lines searched first\r\n";
  for (const std::string& name : fileNames) out += name + "\r\n";
  return out;
}
