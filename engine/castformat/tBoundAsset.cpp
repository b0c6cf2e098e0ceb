/*
 * Adds the fields of shape, text and table assets to the base record, each class coding its base
 * part first.
 */
#include "engine/castformat/tBoundAsset.h"

void tBoundAsset::mCode(tCastCoder& coder) {
  tAsset::mCode(coder);
  coder.mU16(fWidth);
  coder.mU16(fHeight);
}

void tStaticTextAsset::mCode(tCastCoder& coder) {
  tBoundAsset::mCode(coder);
  fStyle.mCode(coder);
}

void tBrowserAsset::mCode(tCastCoder& coder) {
  tBoundAsset::mCode(coder);
  coder.mString(fStartPage);
  coder.mU32(fOptions);
}

void tGenericRectAsset::mCode(tCastCoder& coder) {
  tBoundAsset::mCode(coder);
  coder.mString(fParameter);
}

void tTableAsset::mCode(tCastCoder& coder) {
  tAsset::mCode(coder);
  for (uint16_t* value : {&fWidth, &fHeight, &fColumns, &fRows, &fRowGap, &fColumnGap}) coder.mU16(*value);
  coder.mU32(fAlignment);
  // A cell takes at least 12 bytes: two u32 values and 4 for an empty name. With 30 bytes left, a
  // count of 3 is refused, as 30 / 12 is 2.
  coder.mList(fCells, 12, [&](tCell& cell) {
    coder.mU32(cell.fLocalId);
    coder.mString(cell.fName);
    coder.mU32(cell.fAlignment);
  });
}
