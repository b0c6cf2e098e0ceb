/*
 * Packs integers and text into variable-length bytes, seven bits at a time with the lowest first,
 * and reads them back. Encoders write to raw memory that the caller has sized, and the gAppend
 * functions do that sizing for a vector. Decoders return the bytes used, or 0 on failure.
 * tVarReader builds on them, moving its position past each item it decodes.
 */
#include "engine/foundation/tVarCoding.h"

#include <vector>

size_t gEncodeVarU32(uint8_t* out, uint32_t value) {
  size_t n = 0;
  while (value >= 0x80) {
    // The cast keeps the low seven bits plus the continuation flag: 300 is written as AC 02.
    out[n++] = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  out[n++] = static_cast<uint8_t>(value);
  return n;
}

size_t gDecodeVarU32(const uint8_t* bytes, size_t available, uint32_t& value) {
  uint32_t result = 0;
  for (size_t n = 0; n < available && n < kMaxVarU32Bytes; ++n) {
    // The fifth byte holds the top four bits only.
    if (n == kMaxVarU32Bytes - 1 && bytes[n] > 0x0F) return 0;
    result |= static_cast<uint32_t>(bytes[n] & 0x7F) << (7 * n);
    if ((bytes[n] & 0x80) == 0) {
      value = result;
      return n + 1;
    }
  }
  // The bytes ended, or the limit was reached, before a final byte; value is left untouched.
  return 0;
}

size_t gTextEncodeVarSigned(uint8_t* out, int32_t value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the lowest int32_t, whose magnitude has no
  // signed form.
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  // The first byte holds six bits of magnitude, the sign in 0x40 and the continuation flag in
  // 0x80: -100 is written as E4 01.
  uint8_t first = static_cast<uint8_t>(magnitude & 0x3F);
  if (negative) first |= 0x40;
  magnitude >>= 6;
  if (magnitude == 0) {
    out[0] = first;
    return 1;
  }
  out[0] = first | 0x80;
  return 1 + gEncodeVarU32(out + 1, magnitude);
}

size_t gTextDecodeVarSigned(const uint8_t* bytes, size_t available, int32_t& value) {
  if (available == 0) return 0;
  const uint8_t first = bytes[0];
  uint32_t magnitude = first & 0x3Fu;
  size_t n = 1;
  if ((first & 0x80) != 0) {
    uint32_t rest = 0;
    const size_t more = gDecodeVarU32(bytes + 1, available - 1, rest);
    // The limit of 2^25, shifted by six, is 2^31, the largest magnitude allowed; anything higher
    // would lose bits in the shift.
    if (more == 0 || more > kMaxVarS32Bytes - 1 || rest > (1u << 25)) return 0;
    magnitude |= rest << 6;
    n += more;
  }
  // The negative range reaches one further than the positive, so 2^31 is accepted only with the
  // sign bit set.
  if (magnitude > ((first & 0x40) != 0 ? 0x80000000u : 0x7FFFFFFFu)) return 0;
  value = (first & 0x40) != 0 ? static_cast<int32_t>(0u - magnitude) : static_cast<int32_t>(magnitude);
  return n;
}

// Must count exactly what gEncodeVarList writes, because gAppendVarList reserves this many bytes
// and the encoder checks no bounds.
size_t gVarListSize(const tString& text) {
  uint8_t scratch[kMaxVarU32Bytes];
  size_t n = gEncodeVarU32(scratch, static_cast<uint32_t>(text.mGetLength()));
  for (int32_t i = 0; i < text.mGetLength(); ++i) n += gEncodeVarU32(scratch, text[i]);
  return n;
}

size_t gEncodeVarList(uint8_t* out, const tString& text) {
  size_t n = gEncodeVarU32(out, static_cast<uint32_t>(text.mGetLength()));
  for (int32_t i = 0; i < text.mGetLength(); ++i) n += gEncodeVarU32(out + n, text[i]);
  return n;
}

size_t gDecodeVarList(const uint8_t* bytes, size_t available, tString& text) {
  uint32_t count = 0;
  size_t n = gDecodeVarU32(bytes, available, count);
  // Every unit takes at least one byte: a count past the bytes left cannot be met.
  if (n == 0 || count > available - n) return 0;
  std::vector<char16_t> units(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t unit = 0;
    const size_t used = gDecodeVarU32(bytes + n, available - n, unit);
    if (used == 0) return 0;
    units[i] = static_cast<char16_t>(unit);
    n += used;
  }
  // The text changes only now, after every unit has decoded. An empty vector's data() may be null,
  // so an empty list takes its own path.
  if (count == 0)
    text.mTruncate(0);
  else
    text.mSetFromUnits(units.data(), static_cast<int32_t>(count));
  return n;
}

void gAppendVarU32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[kMaxVarU32Bytes];
  // The encoder fills the buffer while the arguments are evaluated, before insert copies from it.
  out.insert(out.end(), bytes, bytes + gEncodeVarU32(bytes, value));
}

void gAppendVarSigned(std::vector<uint8_t>& out, int32_t value) {
  uint8_t bytes[kMaxVarS32Bytes];
  out.insert(out.end(), bytes, bytes + gTextEncodeVarSigned(bytes, value));
}

void gAppendVarList(std::vector<uint8_t>& out, const tString& text) {
  const size_t at = out.size();
  out.resize(at + gVarListSize(text));
  gEncodeVarList(out.data() + at, text);
}

bool tVarReader::mSigned(int32_t& out) {
  if (!fOk) return false;
  const size_t n = gTextDecodeVarSigned(fAt, mRemaining(), out);
  if (n == 0) return mFail();
  // The position moves only after a successful decode.
  fAt += n;
  return true;
}

bool tVarReader::mUnsigned(uint32_t& out) {
  if (!fOk) return false;
  const size_t n = gDecodeVarU32(fAt, mRemaining(), out);
  if (n == 0) return mFail();
  fAt += n;
  return true;
}

bool tVarReader::mSignedIn(int32_t& out, int32_t low, int32_t high) {
  int32_t value = 0;
  if (!mSigned(value)) return false;
  // The value's bytes are already consumed at this point, but out keeps its old value.
  if (value < low || value > high) return mFail();
  out = value;
  return true;
}

bool tVarReader::mUnsignedBelow(uint32_t& out, uint32_t limit) {
  uint32_t value = 0;
  if (!mUnsigned(value)) return false;
  // A limit of 0 refuses every value.
  if (value >= limit) return mFail();
  out = value;
  return true;
}

bool tVarReader::mFlag(uint8_t& out) {
  int32_t value = 0;
  if (!mSignedIn(value, 0, 1)) return false;
  out = static_cast<uint8_t>(value);
  return true;
}

bool tVarReader::mList(tString& out, uint32_t maxUnits) {
  if (!fOk) return false;
  // The count first, so that a long text is refused before it is decoded.
  uint32_t count = 0;
  // This only peeks at the count; fAt stays put because gDecodeVarList reads the count again.
  if (gDecodeVarU32(fAt, mRemaining(), count) == 0 || count > maxUnits) return mFail();
  tString text;
  const size_t n = gDecodeVarList(fAt, mRemaining(), text);
  if (n == 0) return mFail();
  out = text;
  fAt += n;
  return true;
}

bool tVarReader::mSkip(size_t n) {
  if (!fOk) return false;
  // Comparing before advancing keeps fAt within the data however large n is.
  if (mRemaining() < n) return mFail();
  fAt += n;
  return true;
}

bool tVarReader::mBytes(uint8_t* out, size_t n) {
  if (!fOk) return false;
  // A short input copies nothing, so out is filled completely or not at all.
  if (mRemaining() < n) return mFail();
  for (size_t i = 0; i < n; ++i) out[i] = fAt[i];
  fAt += n;
  return true;
}
