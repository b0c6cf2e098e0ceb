#include "engine/foundation/tVarCoding.h"

size_t gEncodeVarU32(uint32_t value, uint8_t* buffer) {
  size_t n = 0;
  while (value >= 0x80) {
    buffer[n++] = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  buffer[n++] = static_cast<uint8_t>(value);
  return n;
}

size_t gTextEncodeVarSigned(int32_t value, uint8_t* buffer) {
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  uint8_t first = static_cast<uint8_t>(magnitude & 0x3F);
  if (value < 0) first |= 0x40;
  magnitude >>= 6;
  size_t n = 0;
  buffer[n++] = magnitude != 0 ? static_cast<uint8_t>(first | 0x80) : first;
  while (magnitude != 0) {
    const auto group = static_cast<uint8_t>(magnitude & 0x7F);
    magnitude >>= 7;
    buffer[n++] = magnitude != 0 ? static_cast<uint8_t>(group | 0x80) : group;
  }
  return n;
}

size_t gDecodeVarU32(uint32_t& out, const uint8_t* buffer, const uint8_t* end) {
  uint64_t value = 0;
  for (size_t n = 0; n < kMaxVarBytes; ++n) {
    if (buffer + n >= end) return 0;
    const uint8_t byte = buffer[n];
    value |= static_cast<uint64_t>(byte & 0x7F) << (7 * n);
    if ((byte & 0x80) == 0) {
      if (value > 0xFFFFFFFFull) return 0;
      out = static_cast<uint32_t>(value);
      return n + 1;
    }
  }
  return 0;
}

size_t gTextDecodeVarSigned(int32_t& out, const uint8_t* buffer, const uint8_t* end) {
  if (buffer >= end) return 0;
  const uint8_t first = buffer[0];
  uint64_t magnitude = first & 0x3F;
  size_t n = 1;
  bool more = (first & 0x80) != 0;
  while (more) {
    if (n >= kMaxVarBytes || buffer + n >= end) return 0;
    const uint8_t byte = buffer[n];
    magnitude |= static_cast<uint64_t>(byte & 0x7F) << (6 + 7 * (n - 1));
    more = (byte & 0x80) != 0;
    ++n;
  }
  const bool negative = (first & 0x40) != 0;
  if (magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  out = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return n;
}

size_t gEncodeVarList(const tString& text, std::vector<uint8_t>& out) {
  const size_t start = out.size();
  uint8_t bytes[kMaxVarBytes];
  const int32_t length = text.mGetLength();
  out.insert(out.end(), bytes, bytes + gEncodeVarU32(static_cast<uint32_t>(length), bytes));
  for (int32_t i = 0; i < length; ++i) out.insert(out.end(), bytes, bytes + gEncodeVarU32(text[i], bytes));
  return out.size() - start;
}

size_t gDecodeVarList(tString& out, const uint8_t* buffer, const uint8_t* end, uint32_t maxUnits) {
  uint32_t count = 0;
  size_t n = gDecodeVarU32(count, buffer, end);
  // Every unit takes at least one byte, so a count beyond the bytes left is damage.
  if (n == 0 || count > maxUnits || count > static_cast<size_t>(end - buffer) - n) return 0;
  std::vector<char16_t> units(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t unit = 0;
    const size_t used = gDecodeVarU32(unit, buffer + n, end);
    if (used == 0 || unit > 0xFFFF) return 0;
    units[i] = static_cast<char16_t>(unit);
    n += used;
  }
  out = tString();
  out.mSetFromUnits(units.data(), static_cast<int32_t>(count));
  return n;
}

void tVarWriter::mSigned(int32_t value) {
  uint8_t bytes[kMaxVarBytes];
  fOut.insert(fOut.end(), bytes, bytes + gTextEncodeVarSigned(value, bytes));
}

void tVarWriter::mUnsigned(uint32_t value) {
  uint8_t bytes[kMaxVarBytes];
  fOut.insert(fOut.end(), bytes, bytes + gEncodeVarU32(value, bytes));
}

bool tVarReader::mSigned(int32_t& out) {
  if (!fOk) return false;
  const size_t n = gTextDecodeVarSigned(out, fAt, fEnd);
  if (n == 0) return mFail();
  fAt += n;
  return true;
}

bool tVarReader::mUnsigned(uint32_t& out) {
  if (!fOk) return false;
  const size_t n = gDecodeVarU32(out, fAt, fEnd);
  if (n == 0) return mFail();
  fAt += n;
  return true;
}

bool tVarReader::mSignedIn(int32_t& out, int32_t low, int32_t high) {
  int32_t value = 0;
  if (!mSigned(value)) return false;
  if (value < low || value > high) return mFail();
  out = value;
  return true;
}

bool tVarReader::mUnsignedBelow(uint32_t& out, uint32_t limit) {
  uint32_t value = 0;
  if (!mUnsigned(value)) return false;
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
  tString text;
  const size_t n = gDecodeVarList(text, fAt, fEnd, maxUnits);
  if (n == 0) return mFail();
  out = text;
  fAt += n;
  return true;
}

bool tVarReader::mBytes(uint8_t* out, size_t n) {
  if (!fOk) return false;
  if (mRemaining() < n) return mFail();
  for (size_t i = 0; i < n; ++i) out[i] = fAt[i];
  fAt += n;
  return true;
}
