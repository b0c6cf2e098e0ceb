/*
 * Reads and writes asset records through one virtual field pass, mCode, run with a coder that
 * either reads or writes. Each override codes its base's fields first, which fixes the stored
 * order. mWrite puts the type code in front, while mRead starts behind it, at the id.
 */
#include "engine/castformat/tAsset.h"

void tAsset::mSetScriptData(const tScriptData&) {}
const tScriptData* tAsset::mGetScriptData() const { return nullptr; }

// A writing coder leaves the fields as they are, so the record is written from a const asset.
tCastStream& tAsset::mWrite(tCastStream& stream) const {
  stream.mWriteU16(fType);
  tCastCoder writer(stream, true);
  const_cast<tAsset*>(this)->mCode(writer);
  return stream;
}

tCastStream& tAsset::mRead(tCastStream& stream) {
  tCastCoder reader(stream, false);
  mCode(reader);
  return stream;
}

void tAsset::mCode(tCastCoder& coder) {
  // The version is coded before it is tested, so a read decides by the stored value; below 0x99
  // both names stay untouched here.
  coder.mU32(fId);
  coder.mU16(fVersion);
  if (fVersion >= kAssetVersion) {
    coder.mString(fName);
    coder.mString(fClassName);
  }
}

void tAsset::mWriteTrailingName(tCastStream& stream) const {
  tCastCoder writer(stream, true);
  const_cast<tAsset*>(this)->mCodeTrailingName(writer);
}

void tAsset::mReadTrailingName(tCastStream& stream) {
  tCastCoder reader(stream, false);
  mCodeTrailingName(reader);
}

// Complements the test in mCode: a 0x98 record has its name coded here, a 0x99 record nothing.
// When reading, fVersion must already be set by mRead.
void tAsset::mCodeTrailingName(tCastCoder& coder) {
  if (fVersion < kAssetVersion) coder.mString(fName);
}

void tCastItem::mCode(tCastCoder& coder) {
  tAsset::mCode(coder);
  coder.mU32(fSize);
  coder.mU32(fOffset);
}

void tBmpAsset::mCode(tCastCoder& coder) {
  tCastItem::mCode(coder);
  coder.mU8(fByteA);
  coder.mU8(fByteB);
}

void tGenericBmpAsset::mCode(tCastCoder& coder) {
  tBmpAsset::mCode(coder);
  coder.mString(fParameter);
}
