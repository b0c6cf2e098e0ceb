/*
 * Turns style words and colour words into what text drawing needs: a font, an alignment code and a
 * palette index. A control first merges a default word into its own style, since a byte left at 0
 * counts as unset. Drawing then passes from object to surface to gDrawTextInRect, which receives
 * the whole style word but a colour already matched to the stage's palette. The default style word
 * and the text-entry colours are shared by the whole program.
 */
#include "engine/text/tTextStyle.h"

#include "engine/gfx/tStageHost.h"
#include "engine/text/tStringTags.h"
#include "engine/gfx/tSurface.h"
#include "engine/text/tSurfaceText.h"

namespace {

uint32_t gDefaultStyle = 0x1010C;

}  // namespace

uint32_t gDefaultTextStyleWord() { return gDefaultStyle; }
// The top byte is cut off because the overload below ORs the caller's alignment into it:
// 0x0201010C is kept as 0x01010C, and alignment 3 then gives 0x0301010C.
void gSetDefaultTextStyleWord(uint32_t word) { gDefaultStyle = word & 0xFFFFFFu; }
uint32_t gDefaultTextStyleWord(uint32_t alignment) { return (alignment & 0xFFu) << 24 | gDefaultStyle; }

// Each byte is tested on its own, so a partly filled word keeps what it has: 0x02000100 merged
// with 0x0001010C becomes 0x0201010C.
void tTextStyle::mMerge(uint32_t defaultStyleWord) {
  for (const int32_t byte : {1, 0, 2, 3}) {
    const uint32_t mask = 0xFFu << (8 * byte);
    if ((fStyleWord & mask) == 0) fStyleWord |= defaultStyleWord & mask;
  }
}

uint32_t tTextStyle::mColourForState(int32_t state) const {
  if (state < 0 || state > 2 || fColours[state] == 0) return fColours[0];
  return fColours[state];
}

int32_t tTextStyle::mAlignmentOf(uint32_t styleWord) {
  switch (styleWord >> 24) {
    case 2: return kAlignCentre;
    case 3: return kAlignRight;
    case 4: return kAlignJustify;
    default: return kAlignLeft;
  }
}

const tString& tTextStyle::mGetLabelText() {
  // Id 0 doubles as "not looked up yet", so an id already in the record wins over the tag, and a
  // tag that yields 0 is looked up again on the next call.
  if (fStringId == 0 && !fLabelTag.mIsEmpty()) fStringId = uint16_t(gGetStringId(fLabelTag));
  return gTextForStringId(fStringId);
}

bool tTextStyle::mDrawText(tSurface* surface, const tString& text, const tRect& rect, int32_t state,
                           const tRect* clip) const {
  if (text.mIsEmpty() || surface == nullptr || rect.mIsEmpty()) return false;
  return gDrawTextInRect(surface, &rect, 0, 0, gColorToPaletteIndex(mColourForState(state)), fStyleWord, text, clip,
                         nullptr, true, true);
}

bool tTextStyle::mDrawObjectText(tObjBase* object, const tString& text, const tRect& rect, const tRect* clip) const {
  if (object == nullptr || object->mGetSurface() == nullptr) return false;
  return mDrawText(object->mGetSurface(), text, rect, object->mIsDisabled() ? 2 : 0, clip);
}

namespace {

// A 15-bit grey with every channel at `level` (0 to 31), marked as a 15-bit colour word.
constexpr uint32_t gGrey15(uint32_t level) { return 0x80000000u | level << 10 | level << 5 | level; }

}  // namespace

tTextEditColors gTextEditDefaultColors = {gGrey15(15), gGrey15(7), gGrey15(22), gGrey15(31), gGrey15(7), gGrey15(22),
                                          gGrey15(7),  gGrey15(0), gGrey15(15), gGrey15(31), gGrey15(7), gGrey15(22)};

uint8_t gColorToPaletteIndex(uint32_t colourWord) {
  // A direct index is answered before the stage is asked for, so it works without one.
  if ((colourWord & 0xC0000000u) == tTextStyle::kPaletteIndexBit) return uint8_t(colourWord & 0xFF);
  const tStageHost* stage = gGetStageHost();
  if (stage == nullptr) return 0;
  // A 15-bit colour; a word without the top bit gives its low byte alone as one.
  const uint32_t rgb = (colourWord & 0x80000000u) != 0 ? colourWord : (colourWord & 0xFF);
  // Five bits times 8 reach 248 at most, so full white is matched as 248, 248, 248.
  const int32_t red = int32_t((rgb >> 10) & 31) * 8;
  const int32_t green = int32_t((rgb >> 5) & 31) * 8;
  const int32_t blue = int32_t(rgb & 31) * 8;
  const tPaletteEntry* palette = stage->mHostPalette();
  int32_t best = kFirstMatchedEntry;
  int32_t bestDistance = INT32_MAX;
  for (int32_t i = kFirstMatchedEntry; i <= kLastMatchedEntry; ++i) {
    const int32_t r = red - palette[i].fRed, g = green - palette[i].fGreen, b = blue - palette[i].fBlue;
    const int32_t distance = r * r + g * g + b * b;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return uint8_t(best);
}

tUniFont gFontForStyleWord(uint32_t styleWord) {
  tUniFont font(1, 1, 12);
  // This replaces the constructor's word. The alignment byte is masked off because glyph lookup
  // compares all four bytes and would find no font with it.
  font.mSetStyleWord(styleWord & 0xFFFFFF);
  return font;
}

int32_t gMeasureTextWidth(const tString& text, uint32_t styleWord) {
  if (text.mIsEmpty()) return 0;
  return int32_t(gFontForStyleWord(styleWord).mGetStringWidth(text.mGetWideString()));
}

int32_t gMeasureTextHeight(const tString& text, uint32_t styleWord) {
  // A space stands in for empty text, so an empty line still has a height.
  const char16_t first = text.mIsEmpty() ? u' ' : text[0];
  return int32_t(gFontForStyleWord(styleWord).mGetFontMetric(first));
}
