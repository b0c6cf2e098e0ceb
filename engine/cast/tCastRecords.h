// The records that cast asset bodies embed: a control's or group's script record, a text-style
// record, a control's per-state sprite lists, the state colour table and a group's cells.
//
// Only their cast stream form and plain fields live here; the UI toolkit and the text drawing
// give them behaviour. Reading replaces the record only after the whole record was read, so a
// damaged record leaves the asset's defaults in place.
#pragma once

#include "engine/text/tTextStyle.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/cast/tCastStream.h"
#include "engine/foundation/tString.h"

// Variable declarations, a header word, the bytecode and the connector map.
class tScriptData {
 public:
  struct tVariable {
    tString fName;
    uint32_t fType = 0;  // 7 string, anything else integer
    bool operator==(const tVariable&) const = default;
  };

  void mRead(tCastStream& stream);
  void mWrite(tCastStream& stream) const;

  std::vector<tVariable> fVariables;
  std::map<tString, uint32_t> fConnectors;
  uint32_t fHeaderWord = 0;
  tString fBytecode;

  bool operator==(const tScriptData&) const = default;
};

// The number of connectors the bytecode declares: its big-endian u16 at bytes 2 and 3 when its
// big-endian u16 at bytes 0 and 1 is 9 or more.
uint16_t gScriptConnectorCount(const tString& bytecode);

// Three lists of sprite ids local to the cast file: normal, disabled, hilite.
class tSpriteCntl {
 public:
  void mRead(tCastStream& stream);
  void mWrite(tCastStream& stream) const;

  std::array<std::vector<uint32_t>, 3> fLists;

  bool operator==(const tSpriteCntl&) const = default;
};

// Four states of three colour words; bit 29 marks an unset entry.
using tStateColors = std::array<uint32_t, 12>;
constexpr uint32_t kUnsetStateColor = 1u << 29;
void gReadStateColors(tCastStream& stream, tStateColors& colors);
void gWriteStateColors(tCastStream& stream, const tStateColors& colors);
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
