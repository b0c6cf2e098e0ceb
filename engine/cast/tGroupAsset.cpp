/*
 * Stores and loads group assets and creates the live group from one. A group record is the tAsset
 * part, the option word, a counted cell table and the script; the radio group appends its
 * connection name, which is read back only when fVersion is high enough.
 */
#include "engine/cast/tGroupAsset.h"

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/gfx/tVisObject.h"

tObjBase* tVisGroupAsset::mCreateObject(uint32_t objectId) {
  tVisGroupBase* group = gCreateGroupForAsset(fType, objectId);
  if (group != nullptr) group->mInitFromAsset(*this);
  return group;
}

tCastStream& tVisGroupAsset::mWrite(tCastStream& stream) const {
  tAsset::mWrite(stream);
  stream.mWriteU32(fOptions);
  mWriteCells(stream);
  fScript.mWrite(stream);
  return stream;
}

tCastStream& tVisGroupAsset::mRead(tCastStream& stream) {
  tAsset::mRead(stream);
  fOptions = stream.mReadU32();
  mReadCells(stream);
  fScript.mRead(stream);
  return stream;
}

void tVisGroupAsset::mReadCells(tCastStream& stream) {
  const uint32_t count = stream.mReadU32();
  // A cell is four 32-bit words, so 40 bytes left allow 2 cells, and a count of 3 throws before
  // the vector is sized. Dividing avoids the 32-bit wrap that count * 16 has from 0x10000000 on.
  if (count > stream.mRemaining() / 16) throw tDataError("file read error");
  std::vector<tGroupCell> cells(count);
  for (tGroupCell& cell : cells) {
    cell.fLocalId = stream.mReadU32();
    cell.fX = stream.mReadU32();
    cell.fY = stream.mReadU32();
    cell.fWord = stream.mReadU32();
  }
  fCells = std::move(cells);
}

void tVisGroupAsset::mWriteCells(tCastStream& stream) const {
  stream.mWriteU32(static_cast<uint32_t>(fCells.size()));
  for (const tGroupCell& cell : fCells) {
    stream.mWriteU32(cell.fLocalId);
    stream.mWriteU32(cell.fX);
    stream.mWriteU32(cell.fY);
    stream.mWriteU32(cell.fWord);
  }
}

tCastStream& tRadioGroupAsset::mWrite(tCastStream& stream) const {
  tVisGroupAsset::mWrite(stream);
  stream.mWriteString(fConnection);
  return stream;
}

tCastStream& tRadioGroupAsset::mRead(tCastStream& stream) {
  tVisGroupAsset::mRead(stream);
  // Below kAssetVersion nothing is read here, so fConnection keeps its value and the stream stays
  // at the end of the script.
  if (fVersion >= kAssetVersion) fConnection = stream.mReadString();
  return stream;
}
