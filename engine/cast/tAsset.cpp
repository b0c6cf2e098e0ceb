/*
 * Reads and writes an asset's record field by field, each class passing to its base first and then
 * adding its own fields, so both directions must keep the same order. mWrite puts the type word
 * first, but mRead starts at the id, because tCastMgr::mReadRecords has already consumed the type
 * to choose the class.
 */
#include "engine/cast/tAsset.h"

tObjBase* tAsset::mCreateObject(uint32_t) { return nullptr; }
void tAsset::mSetScriptData(const tScriptData&) {}
const tScriptData* tAsset::mGetScriptData() const { return nullptr; }

tCastStream& tAsset::mWrite(tCastStream& stream) const {
  stream.mWriteU16(fType);
  stream.mWriteU32(fId);
  stream.mWriteU16(fVersion);
  if (fVersion >= kAssetVersion) {
    stream.mWriteString(fName);
    stream.mWriteString(fClassName);
  }
  return stream;
}

// The version read here decides where the name lies: from kAssetVersion on, it follows the version
// with the class name.
tCastStream& tAsset::mRead(tCastStream& stream) {
  fId = stream.mReadU32();
  fVersion = stream.mReadU16();
  if (fVersion >= kAssetVersion) {
    fName = stream.mReadString();
    fClassName = stream.mReadString();
  }
  return stream;
}

void tAsset::mWriteTrailingName(tCastStream& stream) const {
  if (fVersion < kAssetVersion) stream.mWriteString(fName);
}

// An older record ends with its name, so this has to run after the most derived mRead has consumed
// its own fields.
void tAsset::mReadTrailingName(tCastStream& stream) {
  if (fVersion < kAssetVersion) fName = stream.mReadString();
}

tCastStream& tCastItem::mWrite(tCastStream& stream) const {
  tAsset::mWrite(stream);
  stream.mWriteU32(fSize);
  stream.mWriteU32(fOffset);
  return stream;
}

// tCastMgr::mReadBlob uses these two fields to find the blob.
tCastStream& tCastItem::mRead(tCastStream& stream) {
  tAsset::mRead(stream);
  fSize = stream.mReadU32();
  fOffset = stream.mReadU32();
  return stream;
}

tCastStream& tBmpAsset::mWrite(tCastStream& stream) const {
  tCastItem::mWrite(stream);
  stream.mWriteU8(fByteA);
  stream.mWriteU8(fByteB);
  return stream;
}

tCastStream& tBmpAsset::mRead(tCastStream& stream) {
  tCastItem::mRead(stream);
  fByteA = stream.mReadU8();
  fByteB = stream.mReadU8();
  return stream;
}

tCastStream& tGenericBmpAsset::mWrite(tCastStream& stream) const {
  tBmpAsset::mWrite(stream);
  stream.mWriteString(fParameter);
  return stream;
}

tCastStream& tGenericBmpAsset::mRead(tCastStream& stream) {
  tBmpAsset::mRead(stream);
  fParameter = stream.mReadString();
  return stream;
}
