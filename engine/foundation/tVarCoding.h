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
// bytes consumed, 0 when the number does not end within them, runs past its largest encoding or
// holds a value its type cannot (a magnitude above 2^31 for var-s, 2^31 itself only when
// negative); the output is then left as it was.
//
// tVarWriter and tVarReader carry the same codes as a record's writer and bounded reader: the
// reader never reads past its end and, once a read failed, fails every later one, so a record
// reader decodes field after field and tests mOk once.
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

class tVarWriter {
 public:
  explicit tVarWriter(std::vector<uint8_t>& out) : fOut(out), fStart(out.size()) {}
  void mSigned(int32_t value) { gAppendVarSigned(fOut, value); }
  void mUnsigned(uint32_t value) { gAppendVarU32(fOut, value); }
  void mList(const tString& text) { gAppendVarList(fOut, text); }
  size_t mWritten() const { return fOut.size() - fStart; }

 private:
  std::vector<uint8_t>& fOut;
  size_t fStart;
};

class tVarReader {
 public:
  tVarReader(const uint8_t* data, size_t size) : fAt(data), fEnd(data + size) {}
  bool mSigned(int32_t& out);
  bool mUnsigned(uint32_t& out);
  // A value outside [low, high], or not below limit, fails the reader.
  bool mSignedIn(int32_t& out, int32_t low, int32_t high);
  bool mUnsignedBelow(uint32_t& out, uint32_t limit);
  bool mFlag(uint8_t& out);  // var-s 0 or 1
  bool mList(tString& out, uint32_t maxUnits);
  bool mBytes(uint8_t* out, size_t n);  // n raw bytes
  // The bytes not yet read, for a decoder of its own; mSkip then passes over the n it used.
  const uint8_t* mPosition() const { return fAt; }
  bool mSkip(size_t n);
  bool mFail() { return fOk = false; }
  bool mOk() const { return fOk; }
  size_t mRemaining() const { return static_cast<size_t>(fEnd - fAt); }

 private:
  const uint8_t* fAt;
  const uint8_t* fEnd;
  bool fOk = true;
};
