/*
 * Codes a group's options, cells and script in stored order, with the radio group's connection
 * name last.
 */
#include "engine/castformat/tGroupAsset.h"

void tVisGroupAsset::mCode(tCastCoder& coder) {
  tAsset::mCode(coder);
  coder.mU32(fOptions);
  coder.mList(fCells, 16, [&](tGroupCell& cell) {
    coder.mU32(cell.fLocalId);
    coder.mU32(cell.fX);
    coder.mU32(cell.fY);
    coder.mU32(cell.fWord);
  });
  fScript.mCode(coder);
}

void tRadioGroupAsset::mCode(tCastCoder& coder) {
  tVisGroupAsset::mCode(coder);
  // Reading a name from an older record would consume bytes that follow it.
  if (fVersion >= kAssetVersion) coder.mString(fConnection);
}
