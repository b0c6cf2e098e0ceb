// tGlyphSource: the fonts the tile art is drawn from. The mah-jongg glyphs of a symbol font
// (U+1F000 to U+1F02B) come with a tile outline of their own; it is taken off, and what lies
// inside it is fitted to the face. Numerals come from a DejaVu face. Rendering is FreeType's
// antialiased rasteriser without hinting for glyphs, with it for small numerals.
#pragma once

#include <memory>
#include <string>

#include "tools/tileart/tArtCanvas.h"

class tGlyphSource {
 public:
  tGlyphSource();
  ~tGlyphSource();
  tGlyphSource(const tGlyphSource&) = delete;
  tGlyphSource& operator=(const tGlyphSource&) = delete;

  // Opens the symbol font and the numeral face; false with the reason.
  bool mOpen(const std::string& symbolFont, const std::string& numeralFont, std::string& error);
  // The glyph of code point `codePoint` without its tile outline: the inside of the outline is
  // fitted to width x height, its strokes widened by `bold` pixels. An empty mask when the font
  // lacks it.
  tMask mTileGlyph(uint32_t codePoint, int width, int height, float bold);
  // A line of text (UTF-8) in the numeral face at the pixel size, tightly cropped.
  tMask mText(const std::string& text, int pixelSize);
  // A picture of the symbol font as it stands (no tile outline), its ink fitted into width x
  // height with the aspect kept and centred; an empty mask when the font lacks it.
  // Strokes are widened by `bold` pixels.
  tMask mPicture(uint32_t codePoint, int width, int height, float bold);
  // The text at the largest pixel size at which the ink of `sample` (the text itself when empty)
  // fits width x height, tightly cropped: one sample gives a set of words one size.
  tMask mFittedText(const std::string& text, int width, int height, const std::string& sample = std::string());

 private:
  struct tState;
  std::unique_ptr<tState> fState;
};
