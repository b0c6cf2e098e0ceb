// The variable-length integers and strings of the game packets and of the saved records of the
// network state and of mah-jongg games: one byte layout for all of them.
//
// Unsigned (var-u): seven bits a byte, least significant group first, bit 7 set on every byte but
// the last. Signed (var-s): the first byte holds bit 7 (more follows), bit 6 (negative) and the low
// six bits of the magnitude; each further byte the next seven bits, bit 7 = more follows. A
// string: a var-u count of UTF-16 units, then each unit as a var-u.
//
// Encoders write into a buffer the caller has sized (kMaxVarU32Bytes or kMaxVarS32Bytes per
// number) and answer the bytes written. Decoders read at most `available` bytes and answer the
// bytes consumed, 0 when the number does not end within them or runs past its largest encoding;
// the output is then left as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

constexpr size_t kMaxVarU16Bytes = 3;
constexpr size_t kMaxVarU32Bytes = 5;
constexpr size_t kMaxVarS16Bytes = 3;
constexpr size_t kMaxVarS32Bytes = 5;

size_t gEncodeVarU32(uint8_t* out, uint32_t value);
size_t gDecodeVarU32(const uint8_t* bytes, size_t available, uint32_t& value);
size_t gTextEncodeVarSigned(uint8_t* out, int32_t value);
size_t gTextDecodeVarSigned(const uint8_t* bytes, size_t available, int32_t& value);

// The bytes a string takes: its count and its units.
size_t gVarListSize(const tString& text);
size_t gEncodeVarList(uint8_t* out, const tString& text);
// Clears `text` and appends every unit, zero units included; a unit keeps its low 16 bits.
size_t gDecodeVarList(const uint8_t* bytes, size_t available, tString& text);

// The same, appended to a growing record.
void gAppendVarU32(std::vector<uint8_t>& out, uint32_t value);
void gAppendVarSigned(std::vector<uint8_t>& out, int32_t value);
void gAppendVarList(std::vector<uint8_t>& out, const tString& text);
