/*
 * Keeps a font's style word within two global filters and measures text by summing glyph widths
 * found under that word. The filters act when a word is set, so an existing font keeps its bits
 * until mSetStyleWord runs again.
 */
#include "engine/text/tUniFont.h"

namespace {

bool gDropBold = false;
bool gDropItalic = false;

}  // namespace

void gSetFontStyleFilterA(bool on) { gDropBold = on; }
void gSetFontStyleFilterB(bool on) { gDropItalic = on; }

tUniFont::tUniFont(uint32_t face, uint32_t style, uint32_t size) {
  fStyleWord = face < 256 && style < 256 && size < 256 ? (size | face << 8 | style << 16) : kDefaultStyleWord;
  mApplyOverrides();
}

void tUniFont::mSetStyleWord(uint32_t word) {
  fStyleWord = word;
  mApplyOverrides();
}

void tUniFont::mApplyOverrides() {
  if (gDropBold) fStyleWord &= ~0x40000u;
  if (gDropItalic) fStyleWord &= ~0x20000u;
  // Must follow both drops: 0x6010A with both filters on ends as 0x1010A.
  if ((fStyleWord & 0xFF0000u) == 0) fStyleWord |= 0x10000u;
}

uint32_t tUniFont::mGetCharWidth(char16_t c) const {
  const tGlyph* glyph = mGetGlyph(c);
  return glyph != nullptr ? glyph->fWidth : 0;
}

uint32_t tUniFont::mGetStringWidth(const char16_t* text) const {
  uint32_t width = 0;
  if (text == nullptr) return 0;
  for (; *text != 0; ++text) width += mGetCharWidth(*text);
  return width;
}
