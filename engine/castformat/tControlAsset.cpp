/*
 * Each mCode passes the base class's fields to the coder first and then its own, and the order of
 * these calls is the stored layout. Moving, adding or dropping a call shifts everything behind it
 * and makes existing records unreadable.
 */
#include "engine/castformat/tControlAsset.h"

void tControlAsset::mCode(tCastCoder& coder) {
  tAsset::mCode(coder);
  fScript.mCode(coder);
}

void tButtonAsset::mCode(tCastCoder& coder) {
  tControlAsset::mCode(coder);
  // The option word is coded here although tControlAsset declares it, because the records of the
  // other controls have no such word; coding it in the base would displace their fields.
  coder.mU32(fOptions);
  fCaption.mCode(coder);
  coder.mString(fTargetName);
  coder.mU32(fTargetId);
}

void tPushBtnAsset::mCode(tCastCoder& coder) {
  tButtonAsset::mCode(coder);
  fSprites.mCode(coder);
}

void tPushRectAsset::mCode(tCastCoder& coder) {
  tButtonAsset::mCode(coder);
  coder.mU16(fWidth);
  coder.mU16(fHeight);
}

void tTextButtonAsset::mCode(tCastCoder& coder) {
  tButtonAsset::mCode(coder);
  coder.mU16(fWidth);
  coder.mU16(fHeight);
  gCodeStateColors(coder, fColors);
}

void tValueBtnAsset::mCode(tCastCoder& coder) {
  tButtonAsset::mCode(coder);
  coder.mU16(fHighest);
  fSprites.mCode(coder);
}

void tScrollBoxAsset::mCode(tCastCoder& coder) {
  tControlAsset::mCode(coder);
  coder.mU16(fWidth);
  coder.mU16(fHeight);
  coder.mU32(fWord);
  coder.mU32(fContentLocalId);
  coder.mString(fContentName);
}

void tSliderAsset::mCode(tCastCoder& coder) {
  tControlAsset::mCode(coder);
  coder.mU16(fLengthX);
  coder.mU16(fLengthY);
  coder.mU32(fThumbLocalId);
  coder.mString(fConnection);
}

void tNavigatorAsset::mCode(tCastCoder& coder) {
  tControlAsset::mCode(coder);
  coder.mU16(fWidth);
  coder.mU16(fHeight);
  // The connection name comes before the local ids here, while a slider stores it after its thumb
  // id.
  coder.mString(fConnection);
  coder.mU32(fTrackLocalId);
  coder.mU32(fThumbLocalId);
}

void tTextEditAsset::mCode(tCastCoder& coder) {
  tControlAsset::mCode(coder);
  coder.mU16(fWidth);
  coder.mU16(fHeight);
  coder.mString(fText);
  fStyle.mCode(coder);
  gCodeStateColors(coder, fColors);
  coder.mU16(fWord);
}
