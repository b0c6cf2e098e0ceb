/*
 * Returns a hand's name by reference, or a shared static for an index outside the table.
 */
#include "mahjong/engine/tSpecialHands.h"

const tString& tSpecialHands::mGetName(int32_t index) const {
  static const tString kNone;
  return mHas(index) ? fEntries[static_cast<size_t>(index)].fName : kNone;
}
