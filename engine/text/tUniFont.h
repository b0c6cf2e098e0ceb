// tUniFont: one Unicode bitmap font named by its style word (size | face << 8 | style << 16),
// through which text is measured and drawn. The two style overrides, set from the player's
// language preferences, drop bold (A) or italic (B) from every font made afterwards; a word left
// without style bits becomes plain.
#pragma once

#include <cstdint>

#include "engine/text/tFontManager.h"

void gSetFontStyleFilterA(bool on);
void gSetFontStyleFilterB(bool on);

class tUniFont {
 public:
  static constexpr uint32_t kDefaultStyleWord = 0x1010C;  // face 1, plain, size 12

  // Any of the three at 256 or more gives the default word.
  tUniFont(uint32_t face, uint32_t style, uint32_t size);
  virtual ~tUniFont() = default;

  void mSetStyleWord(uint32_t word);
  uint32_t mGetStyleWord() const { return fStyleWord; }

  const tGlyph* mGetGlyph(char16_t c) const { return gGetGlyph(c, fStyleWord); }
  uint32_t mGetCharWidth(char16_t c) const;
  // Sum of the widths over a NUL-terminated text; characters without a glyph add 0.
  uint32_t mGetStringWidth(const char16_t* text) const;
  uint32_t mGetFontMetric(char16_t c) const { return gGetFontMetric(fStyleWord, c); }

 private:
  void mApplyOverrides();

  uint32_t fStyleWord = kDefaultStyleWord;
};
