#include "tools/fontgen/tFontFileWriter.h"

#include <cassert>

namespace {

void gPut16(std::string& out, uint32_t value) {
  out.push_back(char(value & 0xFF));
  out.push_back(char((value >> 8) & 0xFF));
}

void gPut32(std::string& out, uint32_t value) {
  gPut16(out, value & 0xFFFF);
  gPut16(out, value >> 16);
}

}  // namespace

std::string gEncodeFontFile(const tFontImage& font) {
  assert(!font.fGlyphs.empty());
  const uint32_t count = uint32_t(font.fGlyphs.size());
  std::string out = "FONT";
  gPut32(out, 0);
  gPut32(out, 1);
  gPut32(out, font.fStyleKey);
  gPut16(out, font.fFirst);
  gPut16(out, font.fFirst + count - 1);
  gPut32(out, uint32_t(font.fLineHeight));
  gPut32(out, uint32_t(font.fBaseline));
  gPut32(out, 0);
  uint32_t offset = 32 + 4 * count;
  for (const tGlyphImage& glyph : font.fGlyphs) {
    gPut32(out, offset);
    offset += 14 + uint32_t(glyph.fBits.size());
  }
  for (const tGlyphImage& glyph : font.fGlyphs) {
    assert(glyph.fBits.size() == size_t(gRowBytes(glyph.fWidth) * font.fLineHeight));
    gPut16(out, 0);
    gPut32(out, uint32_t(glyph.fWidth));
    gPut32(out, uint32_t(glyph.fBits.size()));
    gPut32(out, 0);
    out.append(reinterpret_cast<const char*>(glyph.fBits.data()), glyph.fBits.size());
  }
  return out;
}

std::string gEncodeFontIndex(const std::vector<std::string>& fileNames) {
  std::string out = "; Pairlock fonts: one font file per line, later lines searched first\r\n";
  for (const std::string& name : fileNames) out += name + "\r\n";
  return out;
}
