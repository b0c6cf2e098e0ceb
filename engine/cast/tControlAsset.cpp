/*
 * Stores control assets to a cast stream and loads them back, with one write and read pair per
 * type. Each method calls its parent's first, so a record is the tAsset part, the script, the
 * shared button part for buttons, and then the type's own fields. No field carries a tag, so both
 * methods of a pair must keep the same order and widths, and a change to a parent moves the data
 * of the types derived from it. Plain fields are assigned as they are read, so an exception
 * partway leaves the earlier ones changed.
 */
#include "engine/cast/tControlAsset.h"

tCastStream& tControlAsset::mWrite(tCastStream& stream) const {
  tAsset::mWrite(stream);
  fScript.mWrite(stream);
  return stream;
}

tCastStream& tControlAsset::mRead(tCastStream& stream) {
  tAsset::mRead(stream);
  fScript.mRead(stream);
  return stream;
}

// The push, rectangle, text and value buttons share these four fields; their own data starts right
// after fTargetId.
tCastStream& tButtonAsset::mWrite(tCastStream& stream) const {
  tControlAsset::mWrite(stream);
  stream.mWriteU32(fOptions);
  fCaption.mWrite(stream);
  stream.mWriteString(fTargetName);
  stream.mWriteU32(fTargetId);
  return stream;
}

tCastStream& tButtonAsset::mRead(tCastStream& stream) {
  tControlAsset::mRead(stream);
  fOptions = stream.mReadU32();
  fCaption.mRead(stream);
  fTargetName = stream.mReadString();
  fTargetId = stream.mReadU32();
  return stream;
}

tCastStream& tPushBtnAsset::mWrite(tCastStream& stream) const {
  tButtonAsset::mWrite(stream);
  // Three counted lists follow; with all three empty they still take 12 bytes, a zero count each.
  fSprites.mWrite(stream);
  return stream;
}

tCastStream& tPushBtnAsset::mRead(tCastStream& stream) {
  tButtonAsset::mRead(stream);
  fSprites.mRead(stream);
  return stream;
}

tCastStream& tPushRectAsset::mWrite(tCastStream& stream) const {
  tButtonAsset::mWrite(stream);
  stream.mWriteU16(fWidth);
  stream.mWriteU16(fHeight);
  return stream;
}

tCastStream& tPushRectAsset::mRead(tCastStream& stream) {
  tButtonAsset::mRead(stream);
  fWidth = stream.mReadU16();
  fHeight = stream.mReadU16();
  return stream;
}

tCastStream& tTextButtonAsset::mWrite(tCastStream& stream) const {
  tButtonAsset::mWrite(stream);
  stream.mWriteU16(fWidth);
  stream.mWriteU16(fHeight);
  // Twelve colour words without a count make 48 bytes, so this type adds 52 bytes with its two
  // sizes.
  gWriteStateColors(stream, fColors);
  return stream;
}

tCastStream& tTextButtonAsset::mRead(tCastStream& stream) {
  tButtonAsset::mRead(stream);
  fWidth = stream.mReadU16();
  fHeight = stream.mReadU16();
  gReadStateColors(stream, fColors);
  return stream;
}

tCastStream& tValueBtnAsset::mWrite(tCastStream& stream) const {
  tButtonAsset::mWrite(stream);
  stream.mWriteU16(fHighest);
  fSprites.mWrite(stream);
  return stream;
}

tCastStream& tValueBtnAsset::mRead(tCastStream& stream) {
  tButtonAsset::mRead(stream);
  fHighest = stream.mReadU16();
  // fHighest comes ahead of the lists, so this tail differs from that of tPushBtnAsset although
  // both hold sprite lists.
  fSprites.mRead(stream);
  return stream;
}

tCastStream& tScrollBoxAsset::mWrite(tCastStream& stream) const {
  tControlAsset::mWrite(stream);
  stream.mWriteU16(fWidth);
  stream.mWriteU16(fHeight);
  stream.mWriteU32(fWord);
  stream.mWriteU32(fContentLocalId);
  stream.mWriteString(fContentName);
  return stream;
}

tCastStream& tScrollBoxAsset::mRead(tCastStream& stream) {
  tControlAsset::mRead(stream);
  fWidth = stream.mReadU16();
  fHeight = stream.mReadU16();
  fWord = stream.mReadU32();
  fContentLocalId = stream.mReadU32();
  fContentName = stream.mReadString();
  return stream;
}

tCastStream& tSliderAsset::mWrite(tCastStream& stream) const {
  tControlAsset::mWrite(stream);
  stream.mWriteU16(fLengthX);
  stream.mWriteU16(fLengthY);
  stream.mWriteU32(fThumbLocalId);
  // The connection name comes after the thumb id here, but ahead of the ids in tNavigatorAsset.
  stream.mWriteString(fConnection);
  return stream;
}

tCastStream& tSliderAsset::mRead(tCastStream& stream) {
  tControlAsset::mRead(stream);
  fLengthX = stream.mReadU16();
  fLengthY = stream.mReadU16();
  fThumbLocalId = stream.mReadU32();
  fConnection = stream.mReadString();
  return stream;
}

tCastStream& tNavigatorAsset::mWrite(tCastStream& stream) const {
  tControlAsset::mWrite(stream);
  stream.mWriteU16(fWidth);
  stream.mWriteU16(fHeight);
  stream.mWriteString(fConnection);
  stream.mWriteU32(fTrackLocalId);
  stream.mWriteU32(fThumbLocalId);
  return stream;
}

tCastStream& tNavigatorAsset::mRead(tCastStream& stream) {
  tControlAsset::mRead(stream);
  fWidth = stream.mReadU16();
  fHeight = stream.mReadU16();
  fConnection = stream.mReadString();
  fTrackLocalId = stream.mReadU32();
  fThumbLocalId = stream.mReadU32();
  return stream;
}

tCastStream& tTextEditAsset::mWrite(tCastStream& stream) const {
  tControlAsset::mWrite(stream);
  stream.mWriteU16(fWidth);
  stream.mWriteU16(fHeight);
  stream.mWriteString(fText);
  fStyle.mWrite(stream);
  gWriteStateColors(stream, fColors);
  stream.mWriteU16(fWord);
  return stream;
}

tCastStream& tTextEditAsset::mRead(tCastStream& stream) {
  tControlAsset::mRead(stream);
  fWidth = stream.mReadU16();
  fHeight = stream.mReadU16();
  fText = stream.mReadString();
  fStyle.mRead(stream);
  gReadStateColors(stream, fColors);
  // Sits behind the colour table, so it is found only if the style and the 12 colour words were
  // consumed exactly.
  fWord = stream.mReadU16();
  return stream;
}
