// Rasterises a scalable font through FreeType into the engine's one-bit glyphs, and names the
// font set the game ships: faces 1 (sans), 2 (monospaced) and 3 (serif) from DejaVu, each in
// plain, italic, bold and bold italic, at sizes 8 to 36 pixels. Italic is the upright face
// slanted, so only the regular and bold files of the core DejaVu package are needed. Output is
// deterministic for a given FreeType and font file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fontgen/tFontFileWriter.h"

struct tFontSpec {
  int32_t fFace = 1;      // engine face id
  int32_t fStyle = 1;     // 1 plain, 2 italic, 4 bold, 6 bold italic
  int32_t fSize = 12;     // pixels per em
  std::string fFontFile;  // the TrueType file's name, without folder

  uint32_t mStyleKey() const { return uint32_t(fSize) | uint32_t(fFace) << 8 | uint32_t(fStyle) << 16; }
  std::string mFileName() const;  // the engine font file's name
};

constexpr uint16_t kFirstChar = 0x20;
constexpr uint16_t kLastChar = 0x17F;

std::vector<tFontSpec> gGameFontSet();

// Fills `font` with the characters kFirstChar to kLastChar; false with `error` set when the
// font file cannot be read.
bool gRasterizeFont(const std::string& fontFolder, const tFontSpec& spec, tFontImage& font, std::string& error);
