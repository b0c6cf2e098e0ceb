// The variable-length integers and strings of the game packets and of the saved records built
// from them (one byte layout for both).
//
//   var-u: seven bits a byte, least significant group first, bit 7 set on every byte but the last.
//   var-s: first byte bit 7 more bytes follow, bit 6 negative, bits 0-5 the low six bits of the
//          magnitude; each further byte the next seven bits, bit 7 more. The magnitude of a
//          negative value is its two's-complement negation, so INT32_MIN has magnitude 2^31.
//   list:  a var-u count of UTF-16 units, then each unit as a var-u.
//
// Encoders write at most kMaxVarBytes bytes a number. Decoders are bounded: they never read at or
// past `end`, refuse an encoding longer than five bytes or a value that does not fit, and then
// return 0 with the output untouched. tVarReader wraps them as a cursor that stops at its first
// failure; tVarWriter appends to a byte vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/tString.h"

inline constexpr size_t kMaxVarBytes = 5;

size_t gEncodeVarU32(uint32_t value, uint8_t* buffer);
size_t gTextEncodeVarSigned(int32_t value, uint8_t* buffer);
size_t gDecodeVarU32(uint32_t& out, const uint8_t* buffer, const uint8_t* end);
size_t gTextDecodeVarSigned(int32_t& out, const uint8_t* buffer, const uint8_t* end);
// The string's units; the decoder clears the string and appends each unit, zero units included.
// A count above maxUnits is refused.
size_t gEncodeVarList(const tString& text, std::vector<uint8_t>& out);
size_t gDecodeVarList(tString& out, const uint8_t* buffer, const uint8_t* end,
                      uint32_t maxUnits = tString::kMaxStringClassLength);

class tVarWriter {
 public:
  explicit tVarWriter(std::vector<uint8_t>& out) : fOut(out), fStart(out.size()) {}
  void mSigned(int32_t value);
  void mUnsigned(uint32_t value);
  void mList(const tString& text) { gEncodeVarList(text, fOut); }
  size_t mWritten() const { return fOut.size() - fStart; }

 private:
  std::vector<uint8_t>& fOut;
  size_t fStart;
};

// A failed read leaves its output alone and fails every later read, so a record reader can
// decode field after field and test mOk once.
class tVarReader {
 public:
  tVarReader(const uint8_t* data, size_t size) : fAt(data), fEnd(data + size) {}
  bool mSigned(int32_t& out);
  bool mUnsigned(uint32_t& out);
  // A signed value that must lie in [low, high]; outside it the reader fails.
  bool mSignedIn(int32_t& out, int32_t low, int32_t high);
  bool mUnsignedBelow(uint32_t& out, uint32_t limit);
  bool mFlag(uint8_t& out);  // var-s 0 or 1
  bool mList(tString& out, uint32_t maxUnits = tString::kMaxStringClassLength);
  bool mBytes(uint8_t* out, size_t n);  // n raw bytes
  bool mFail() { return fOk = false; }
  bool mOk() const { return fOk; }
  const uint8_t* mPosition() const { return fAt; }
  size_t mRemaining() const { return static_cast<size_t>(fEnd - fAt); }

 private:
  const uint8_t* fAt;
  const uint8_t* fEnd;
  bool fOk = true;
};
