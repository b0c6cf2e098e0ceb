/*
 * Converts the records embedded in cast assets between stream form and memory, and holds the
 * sprites a control's looks need. Readers fill local objects and replace the target only at the
 * end; writers put out the same fields in the same order, since nothing in the stream marks where
 * a field begins. For sprites, mAcquire turns file-local ids into global ones and takes references
 * through the cast manager, mApply picks an id for the owner's current state, and mRelease gives
 * the references back.
 */
#include "engine/cast/tCastRecords.h"

#include "engine/cast/tCastMgr.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/gfx/tVisObject.h"

namespace {

// Counts come from the file: each element takes at least `minimum` bytes, so a count larger
// than the bytes left can only be damage.
uint32_t gReadCount(tCastStream& stream, uint32_t minimum) {
  // Checked before a caller reserves or loops. With a minimum of 8 and 40 bytes left after the
  // count, 5 passes and 6 throws.
  const uint32_t count = stream.mReadU32();
  if (minimum > 0 && count > stream.mRemaining() / minimum) throw tDataError("file read error");
  return count;
}

}  // namespace

uint16_t gScriptConnectorCount(const tString& bytecode) {
  if (bytecode.mGetLength() < 4) return 0;
  const auto byte = [&](int32_t i) { return static_cast<uint16_t>(bytecode[i] & 0xFF); };
  // Bytes 00 09 00 02 give 2; 00 08 00 02 give 0, because the first pair is below 9.
  if (static_cast<uint16_t>((byte(0) << 8) | byte(1)) < 9) return 0;
  return static_cast<uint16_t>((byte(2) << 8) | byte(3));
}

// Each reader decodes into scratch space, so a short stream leaves the record as it was.
tCastStream& tScriptData::mReadVariables(tCastStream& stream) {
  const uint32_t count = gReadCount(stream, 8);
  std::vector<tVariable> variables;
  variables.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    tVariable variable;
    variable.fName = stream.mReadString();
    variable.fType = stream.mReadU32();
    variables.push_back(std::move(variable));
  }
  fVariables = std::move(variables);
  return stream;
}

tCastStream& tScriptData::mWriteVariables(tCastStream& stream) const {
  stream.mWriteU32(static_cast<uint32_t>(fVariables.size()));
  for (const tVariable& variable : fVariables) {
    stream.mWriteString(variable.fName);
    stream.mWriteU32(variable.fType);
  }
  return stream;
}

tCastStream& tScriptData::mReadConnectors(tCastStream& stream) {
  const uint32_t count = gReadCount(stream, 8);
  std::map<tString, uint32_t> connectors;
  for (uint32_t i = 0; i < count; ++i) {
    tString name = stream.mReadString();
    const uint32_t offset = stream.mReadU32();
    // emplace keeps the first entry, so a repeated name in the stream does not change the offset
    // already stored.
    connectors.emplace(std::move(name), offset);
  }
  fConnectors = std::move(connectors);
  return stream;
}

tCastStream& tScriptData::mWriteConnectors(tCastStream& stream) const {
  stream.mWriteU32(static_cast<uint32_t>(fConnectors.size()));
  for (const auto& [name, offset] : fConnectors) {
    stream.mWriteString(name);
    stream.mWriteU32(offset);
  }
  return stream;
}

bool tScriptData::mAddConnector(const tString& name, uint32_t offset) {
  return fConnectors.emplace(name, offset).second;
}

tCastStream& tScriptData::mRead(tCastStream& stream) {
  tScriptData scratch;
  scratch.mReadVariables(stream);
  scratch.fHeaderWord = stream.mReadU32();
  scratch.fBytecode = stream.mReadString();
  // The stream has no flag for the map; the bytecode just read decides whether one follows.
  // Without one, the connectors this object already had are carried over, since the whole object
  // is replaced below.
  if (gScriptConnectorCount(scratch.fBytecode) != 0) {
    scratch.mReadConnectors(stream);
  } else {
    scratch.fConnectors = fConnectors;
  }
  *this = std::move(scratch);
  return stream;
}

tCastStream& tScriptData::mWrite(tCastStream& stream) const {
  mWriteVariables(stream);
  stream.mWriteU32(fHeaderWord);
  stream.mWriteString(fBytecode);
  // Cast records carry no length: a map the reader would not read would shift every record after
  // this one, so it is written only when the bytecode declares connectors.
  if (gScriptConnectorCount(fBytecode) != 0) mWriteConnectors(stream);
  return stream;
}

void tTextStyle::mRead(tCastStream& stream) {
  tTextStyle scratch;
  scratch.fLabelTag = stream.mReadString();
  scratch.fStyleWord = stream.mReadU32();
  for (uint32_t& color : scratch.fColours) color = stream.mReadU32();
  scratch.fStringId = stream.mReadU16();
  *this = std::move(scratch);
}

void tTextStyle::mWrite(tCastStream& stream) const {
  stream.mWriteString(fLabelTag);
  stream.mWriteU32(fStyleWord);
  for (uint32_t color : fColours) stream.mWriteU32(color);
  stream.mWriteU16(fStringId);
}

tSpriteCntl& tSpriteCntl::operator=(const tSpriteCntl& other) {
  if (this != &other) {
    // References must go back before the lists change, because fTaken marks positions in the old
    // lists. The marks are not copied, so this object takes over no references from the other.
    mRelease();
    fLists = other.fLists;
  }
  return *this;
}

void tSpriteCntl::mRead(tCastStream& stream) {
  std::array<std::vector<uint32_t>, 3> lists;
  for (std::vector<uint32_t>& list : lists) {
    const uint32_t count = gReadCount(stream, 4);
    for (uint32_t i = 0; i < count; ++i) list.push_back(stream.mReadU32());
  }
  // Reached only when all three lists were read, so a short stream costs neither the old ids nor
  // their references.
  mRelease();
  fLists = std::move(lists);
}

void tSpriteCntl::mAcquire(const tVisObject& owner) {
  if (mIsAcquired()) return;
  // Ids are rewritten in place below; a second pass would treat global ids as local ones.
  fFlags |= kAcquired;
  for (size_t list = 0; list < fLists.size(); ++list) {
    fTaken[list].assign(fLists[list].size(), false);
    for (size_t i = 0; i < fLists[list].size(); ++i) {
      uint32_t& id = fLists[list][i];
      id = owner.mGlobalAssetId(id);
      if (id == 0) continue;
      try {
        gGetCastMgr().mGetSprite(id);
        // Set only after mGetSprite returns, so mRelease gives back just the references that were
        // gained.
        fTaken[list][i] = true;
      } catch (const tJ8EngineErr& error) {
        // Forgotten, so that the looks never ask for it again: reported once.
        gDebugReport("sprite %u could not be loaded: %s\n", id, error.what());
        id = 0;
      }
    }
  }
}

void tSpriteCntl::mRelease() {
  // The ids stay resolved, so the lists are never acquired a second time.
  for (size_t list = 0; list < fLists.size(); ++list)
    for (size_t i = 0; i < fTaken[list].size(); ++i)
      if (fTaken[list][i]) gGetCastMgr().mReleaseSprite(fLists[list][i]);
  for (std::vector<bool>& taken : fTaken) taken.clear();
}

// Disabled goes before hilite, and normal is the fallback. With value 2 and lists of two ids,
// disabled and normal give their first id, while hilite gives 0 and so falls through to normal. If
// the result is still 0, the owner's sprite stays as it is.
void tSpriteCntl::mApply(tVisObject& owner) const {
  const int32_t value = owner.mGetValue();
  const auto entry = [&](eList list, bool zeroOutside) -> uint32_t {
    const std::vector<uint32_t>& ids = fLists[list];
    if (value >= 0 && size_t(value) < ids.size()) return ids[size_t(value)];
    return zeroOutside && !ids.empty() ? ids[0] : 0;
  };
  uint32_t id = 0;
  if (owner.mIsDisabled()) id = entry(kDisabled, true);
  if (id == 0 && owner.mIsHilited()) id = entry(kHilite, false);
  if (id == 0) id = entry(kNormal, true);
  if (id != 0) owner.mSetSpriteById(id);
}

void tSpriteCntl::mWrite(tCastStream& stream) const {
  for (const std::vector<uint32_t>& list : fLists) {
    stream.mWriteU32(static_cast<uint32_t>(list.size()));
    for (uint32_t id : list) stream.mWriteU32(id);
  }
}

void gReadStateColors(tCastStream& stream, tStateColors& colors) {
  tStateColors scratch;
  for (uint32_t& color : scratch) color = stream.mReadU32();
  colors = scratch;
}

void gWriteStateColors(tCastStream& stream, const tStateColors& colors) {
  for (uint32_t color : colors) stream.mWriteU32(color);
}

void gResetStateColors(tStateColors& colors) { colors.fill(kUnsetStateColor); }

// An entry of 0x20000000 has bit 29 set and takes the default; 0x00FF0000 stays. Where the default
// is unset too, the entry remains unset.
void gMergeStateColors(tStateColors& colors, const tStateColors& defaults) {
  for (size_t i = 0; i < colors.size(); ++i) {
    if ((colors[i] & kUnsetStateColor) != 0) colors[i] = defaults[i];
  }
}
