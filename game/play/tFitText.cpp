/*
 * Measures again after every cut of one from the length, and an empty text ends the loop whatever
 * its width.
 */
#include "game/play/tFitText.h"

#include <algorithm>

#include "engine/text/tTextStyle.h"

uint32_t gFitTextToWidth(tString& text, uint32_t styleWord, uint32_t width) {
  for (;;) {
    const auto measured = uint32_t(std::max(0, gMeasureTextWidth(text, styleWord)));
    if (measured <= width || text.mIsEmpty()) return measured;
    text.mTruncate(text.mGetLength() - 1);
  }
}
