// tMenuFont: the menus' typeface, rasterised by FreeType with light hinting into smoothed
// glyphs, kept in a cache once drawn. Texts are UTF-8. A font that could not be opened measures
// every text as 0 wide and draws nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class tMenuCanvas;

class tMenuFont {
 public:
  tMenuFont() = default;
  ~tMenuFont();
  tMenuFont(const tMenuFont&) = delete;
  tMenuFont& operator=(const tMenuFont&) = delete;

  // Opens a TrueType file at a pixel size; false with the reason.
  bool mOpen(const std::string& path, int32_t pixelSize, std::string& reason);
  bool mIsOpen() const { return fFace != nullptr; }

  int32_t mMeasure(const std::string& text);
  // Draws the text with its baseline at `baseline`, starting at x.
  void mDraw(tMenuCanvas& canvas, int32_t x, int32_t baseline, const std::string& text, uint32_t colour);
  // Above and below the baseline, in whole pixels.
  int32_t mAscent() const { return fAscent; }
  int32_t mDescent() const { return fDescent; }

 private:
  struct tGlyph {
    int32_t fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
    int64_t fAdvance = 0;  // 26.6 fixed point
    std::vector<uint8_t> fCoverage;
  };
  const tGlyph& mGlyph(uint32_t code);
  static std::vector<uint32_t> mCodePoints(const std::string& text);

  void* fLibrary = nullptr;  // FT_Library
  void* fFace = nullptr;     // FT_Face
  int32_t fAscent = 0, fDescent = 0;
  std::map<uint32_t, tGlyph> fGlyphs;
};
