/*
 * Reads and writes the records of assets that have a width and height, adding a text style, a
 * start page, a parameter or a table's cells after the base part. Records carry no length, so a
 * reader that takes one field too many or too few puts each later record out of step.
 */
#include "engine/cast/tBoundAsset.h"

#include "engine/foundation/tJ8EngineErr.h"

tCastStream& tBoundAsset::mWrite(tCastStream& stream) const {
  tAsset::mWrite(stream);
  stream.mWriteU16(fWidth);
  stream.mWriteU16(fHeight);
  return stream;
}

tCastStream& tBoundAsset::mRead(tCastStream& stream) {
  tAsset::mRead(stream);
  fWidth = stream.mReadU16();
  fHeight = stream.mReadU16();
  return stream;
}

tCastStream& tStaticTextAsset::mWrite(tCastStream& stream) const {
  tBoundAsset::mWrite(stream);
  fStyle.mWrite(stream);
  return stream;
}

tCastStream& tStaticTextAsset::mRead(tCastStream& stream) {
  tBoundAsset::mRead(stream);
  fStyle.mRead(stream);
  return stream;
}

tCastStream& tBrowserAsset::mWrite(tCastStream& stream) const {
  tBoundAsset::mWrite(stream);
  stream.mWriteString(fStartPage);
  stream.mWriteU32(fOptions);
  return stream;
}

tCastStream& tBrowserAsset::mRead(tCastStream& stream) {
  tBoundAsset::mRead(stream);
  fStartPage = stream.mReadString();
  fOptions = stream.mReadU32();
  return stream;
}

tCastStream& tGenericRectAsset::mWrite(tCastStream& stream) const {
  tBoundAsset::mWrite(stream);
  stream.mWriteString(fParameter);
  return stream;
}

tCastStream& tGenericRectAsset::mRead(tCastStream& stream) {
  tBoundAsset::mRead(stream);
  fParameter = stream.mReadString();
  return stream;
}

// A table calls tAsset directly and stores its own size among six u16 words, and the cell count
// has to precede the cells because mRead sizes its vector from it.
tCastStream& tTableAsset::mWrite(tCastStream& stream) const {
  tAsset::mWrite(stream);
  for (uint16_t value : {fWidth, fHeight, fColumns, fRows, fRowGap, fColumnGap}) stream.mWriteU16(value);
  stream.mWriteU32(fAlignment);
  stream.mWriteU32(static_cast<uint32_t>(fCells.size()));
  for (const tCell& cell : fCells) {
    stream.mWriteU32(cell.fLocalId);
    stream.mWriteString(cell.fName);
    stream.mWriteU32(cell.fAlignment);
  }
  return stream;
}

tCastStream& tTableAsset::mRead(tCastStream& stream) {
  tAsset::mRead(stream);
  for (uint16_t* value : {&fWidth, &fHeight, &fColumns, &fRows, &fRowGap, &fColumnGap}) *value = stream.mReadU16();
  fAlignment = stream.mReadU32();
  const uint32_t count = stream.mReadU32();
  // The count is checked before memory is set aside for it, at 12 bytes or more a cell: with 120
  // bytes left, 10 cells pass and 11 are refused.
  if (count > stream.mRemaining() / 12) throw tDataError("file read error");
  // Cells are read into a local vector, so a throw midway leaves fCells as it was.
  std::vector<tCell> cells(count);
  for (tCell& cell : cells) {
    cell.fLocalId = stream.mReadU32();
    cell.fName = stream.mReadString();
    cell.fAlignment = stream.mReadU32();
  }
  fCells = std::move(cells);
  return stream;
}
