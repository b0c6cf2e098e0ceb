/*
 * Treats a style word as four packed bytes, where a zero byte means unset and can be filled from a
 * default word. The top byte selects the alignment and the lower three go to the font, which both
 * measuring functions build afresh on each call.
 */
#include "engine/display/tTextStyle.h"

#include "engine/display/tStringTags.h"

// Set bytes win: 0x00000C00 merged with 0x02010A05 gives 0x02010C05.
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
    case 2:
      return kAlignCentre;
    case 3:
      return kAlignRight;
    case 4:
      return kAlignJustify;
    default:
      return kAlignLeft;
  }
}

const tString& tTextStyle::mGetLabelText() {
  // The id is looked up once and kept; while it stays 0, each call tries again.
  if (fStringId == 0 && !fLabelTag.mIsEmpty()) fStringId = uint16_t(gGetStringId(fLabelTag));
  return gTextForStringId(fStringId);
}

tUniFont gFontForStyleWord(uint32_t styleWord) {
  tUniFont font(1, 1, 12);
  font.mSetStyleWord(styleWord & 0xFFFFFF);
  return font;
}

int32_t gMeasureTextWidth(const tString& text, uint32_t styleWord) {
  if (text.mIsEmpty()) return 0;
  return int32_t(gFontForStyleWord(styleWord).mGetStringWidth(text.mGetWideString()));
}

int32_t gMeasureTextHeight(const tString& text, uint32_t styleWord) {
  // Height comes from the first character alone, and an empty text is measured as a space.
  const char16_t first = text.mIsEmpty() ? u' ' : text[0];
  return int32_t(gFontForStyleWord(styleWord).mGetFontMetric(first));
}
