// The records that cast asset bodies embed: a control's or group's script record, a text-style
// record, a control's per-state sprite lists, the state colour table and a group's cells.
//
// Only their cast stream form and plain fields live here; the UI toolkit, the sprite lists' hold
// on the cast's sprites (tSpriteCntl) and the text drawing (tTextStyle) give them behaviour.
// Reading replaces the record only after the whole record was read, so a damaged record leaves
// the asset's defaults in place.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/castformat/tCastCoder.h"
#include "engine/castformat/tCastStream.h"
#include "engine/foundation/tString.h"

struct tScriptVariable;  // a program-wide script variable (engine/script)

// The text-style record captions and labels carry: a string tag, the style word (bytes 0 to 2
// the font's size, face and style bits, byte 3 the alignment), a colour word for each of the
// drawing states 0, 1 and 2, and the string id a control's copy looks up (tTextStyle).
struct tTextStyleRecord {
  static constexpr uint32_t kPaletteIndexBit = 0x40000000;

  // Read whole or not at all, written, or coded as part of an asset's record.
  void mRead(tCastStream& stream);
  void mWrite(tCastStream& stream) const;
  void mCode(tCastCoder& coder);
  bool operator==(const tTextStyleRecord&) const = default;

  tString fLabelTag;
  uint32_t fStyleWord = 0;
  uint32_t fColours[3] = {kPaletteIndexBit, 0, 0};
  uint16_t fStringId = 0;
};

// A control's, group's or sequence scene's script: variable declarations, a header word, the
// bytecode (one byte per character) and the connector map (notification name to entry offset).
// The record's own numbers follow the cast stream; the bytecode's numbers are big-endian. The
// map is written and read only when the bytecode declares connectors, since cast records follow
// each other without lengths.
class tScriptData {
 public:
  struct tVariable {
    tString fName;
    uint32_t fType = 0;  // 7 string, anything else integer
    // The variable's entry, looked up on first use by the interpreter; never stored.
    tScriptVariable* fEntry = nullptr;
    bool operator==(const tVariable& other) const { return fName == other.fName && fType == other.fType; }
  };

  // Reading replaces the record only once the whole of it was read; a repeated connector name
  // keeps its first offset.
  tCastStream& mRead(tCastStream& stream);
  tCastStream& mWrite(tCastStream& stream) const;
  // The record's fields, as part of an asset's record.
  void mCode(tCastCoder& coder);
  // False when the name is in the map already.
  bool mAddConnector(const tString& name, uint32_t offset);

  std::vector<tVariable> fVariables;  // numbered from 1
  std::map<tString, uint32_t> fConnectors;
  uint32_t fHeaderWord = 0;  // kept, never interpreted
  tString fBytecode;

  bool operator==(const tScriptData&) const = default;
};

// The number of connectors the bytecode declares: its big-endian u16 at bytes 2 and 3 when its
// big-endian u16 at bytes 0 and 1 is 9 or more.
uint16_t gScriptConnectorCount(const tString& bytecode);

// Three lists of sprite ids, each indexed by the owner's value: normal, disabled, hilite. In an
// asset the ids are local to the cast file; the controls' copy (tSpriteCntl, engine/cast) resolves
// and holds them.
struct tSpriteLists {
  enum eList : size_t { kNormal = 0, kDisabled = 1, kHilite = 2 };

  void mCode(tCastCoder& coder);

  std::array<std::vector<uint32_t>, 3> fLists;

  bool operator==(const tSpriteLists& other) const { return fLists == other.fLists; }
};

// Four states of three colour words; bit 29 marks an unset entry.
using tStateColors = std::array<uint32_t, 12>;
constexpr uint32_t kUnsetStateColor = 1u << 29;
void gCodeStateColors(tCastCoder& coder, tStateColors& colors);
void gResetStateColors(tStateColors& colors);
void gMergeStateColors(tStateColors& colors, const tStateColors& defaults);

// One member of a group: its asset id local to the cast file and three words the engine keeps.
struct tGroupCell {
  uint32_t fLocalId = 0;
  uint32_t fX = 0;
  uint32_t fY = 0;
  uint32_t fWord = 0;
  bool operator==(const tGroupCell&) const = default;
};
