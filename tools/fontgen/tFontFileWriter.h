// The engine's Unicode font file, as the font generator writes it (type 1: the face id stands in
// the style key). All numbers little-endian:
//   header (32 bytes): "FONT", name offset (0), type (1), style key (size | face << 8 |
//   style << 16), first and last character (u16 each), line height (every glyph's row count),
//   baseline row, 0; then one absolute glyph offset (u32) per character of the range;
//   glyph: field 0 (u16, 0), width (u32, the advance and the bitmap width), bitmap bytes (u32),
//   0 (u32), then line-height rows of ((width + 31) / 32) * 4 bytes, most significant bit first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tGlyphImage {
  int32_t fWidth = 0;
  std::vector<uint8_t> fBits;  // rows of gRowBytes(fWidth) bytes, as many as the font's line height
};

struct tFontImage {
  uint32_t fStyleKey = 0;
  uint16_t fFirst = 0x20;
  int32_t fLineHeight = 0;
  int32_t fBaseline = 0;
  std::vector<tGlyphImage> fGlyphs;  // characters fFirst, fFirst + 1, ...
};

constexpr int32_t gRowBytes(int32_t width) { return ((width + 31) / 32) * 4; }

std::string gEncodeFontFile(const tFontImage& font);
// The index: a comment line, then one font file name per line.
std::string gEncodeFontIndex(const std::vector<std::string>& fileNames);
