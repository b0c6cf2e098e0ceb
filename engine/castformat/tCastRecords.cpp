#include "engine/castformat/tCastRecords.h"

uint16_t gScriptConnectorCount(const tString& bytecode) {
  if (bytecode.mGetLength() < 4) return 0;
  const auto byte = [&](int32_t i) { return static_cast<uint16_t>(bytecode[i] & 0xFF); };
  if (static_cast<uint16_t>((byte(0) << 8) | byte(1)) < 9) return 0;
  return static_cast<uint16_t>((byte(2) << 8) | byte(3));
}

bool tScriptData::mAddConnector(const tString& name, uint32_t offset) {
  return fConnectors.emplace(name, offset).second;
}

void tScriptData::mCode(tCastCoder& coder) {
  coder.mList(fVariables, 8, [&](tVariable& variable) {
    coder.mString(variable.fName);
    coder.mU32(variable.fType);
  });
  coder.mU32(fHeaderWord);
  coder.mString(fBytecode);
  // Cast records carry no length: a map the reader would not read would shift every record after
  // this one, so the map is there only when the bytecode declares connectors.
  if (gScriptConnectorCount(fBytecode) == 0) return;
  std::vector<std::pair<tString, uint32_t>> entries(fConnectors.begin(), fConnectors.end());
  coder.mList(entries, 8, [&](std::pair<tString, uint32_t>& entry) {
    coder.mString(entry.first);
    coder.mU32(entry.second);
  });
  if (coder.mIsWriting()) return;
  std::map<tString, uint32_t> connectors;
  for (auto& [name, offset] : entries) connectors.emplace(std::move(name), offset);  // the first one stays
  fConnectors = std::move(connectors);
}

// Decoded into scratch space, so a short stream leaves the record as it was; connectors the
// bytecode does not declare stay as they were.
tCastStream& tScriptData::mRead(tCastStream& stream) {
  tScriptData scratch;
  scratch.fConnectors = fConnectors;
  tCastCoder reader(stream, false);
  scratch.mCode(reader);
  *this = std::move(scratch);
  return stream;
}

tCastStream& tScriptData::mWrite(tCastStream& stream) const {
  tCastCoder writer(stream, true);
  const_cast<tScriptData*>(this)->mCode(writer);
  return stream;
}

void tTextStyleRecord::mCode(tCastCoder& coder) {
  coder.mString(fLabelTag);
  coder.mU32(fStyleWord);
  for (uint32_t& color : fColours) coder.mU32(color);
  coder.mU16(fStringId);
}

void tTextStyleRecord::mRead(tCastStream& stream) {
  tTextStyleRecord scratch;
  tCastCoder reader(stream, false);
  scratch.mCode(reader);
  *this = std::move(scratch);
}

void tTextStyleRecord::mWrite(tCastStream& stream) const {
  tCastCoder writer(stream, true);
  const_cast<tTextStyleRecord*>(this)->mCode(writer);
}

void tSpriteLists::mCode(tCastCoder& coder) {
  for (std::vector<uint32_t>& list : fLists) coder.mList(list, 4, [&](uint32_t& id) { coder.mU32(id); });
}

void gCodeStateColors(tCastCoder& coder, tStateColors& colors) {
  tStateColors scratch = colors;
  for (uint32_t& color : scratch) coder.mU32(color);
  colors = scratch;
}

void gResetStateColors(tStateColors& colors) { colors.fill(kUnsetStateColor); }

void gMergeStateColors(tStateColors& colors, const tStateColors& defaults) {
  for (size_t i = 0; i < colors.size(); ++i) {
    if ((colors[i] & kUnsetStateColor) != 0) colors[i] = defaults[i];
  }
}
