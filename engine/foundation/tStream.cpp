/*
 * Turns typed values into bytes and back on top of the raw mRead and mWrite that each concrete
 * stream supplies. The 16-bit and 32-bit helpers apply fSwap, and strings, byte blocks and
 * rectangles are built from those helpers, so both sides of an exchange must use the same flag and
 * the same order of calls. Failures surface as tDataError. The stream is not rewound then, so a
 * caller that wants to retry has to seek back itself.
 */
#include "engine/foundation/tStream.h"

#include <cstring>
#include <limits>

#include "engine/foundation/tFile.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr const char* kReadError = "file read error";

}  // namespace

tStream& tStream::mReadU16(uint16_t& value) {
  // Reading goes through a local, so a read that throws leaves the caller's value as it was. With
  // fSwap set on a little-endian machine, the bytes 12 34 load as 0x3412 and come out as 0x1234.
  uint16_t raw = 0;
  mRead(&raw, 2);
  value = fSwap ? gByteSwap16(raw) : raw;
  return *this;
}

tStream& tStream::mReadI16(int16_t& value) {
  uint16_t raw = 0;
  mReadU16(raw);
  value = static_cast<int16_t>(raw);
  return *this;
}

tStream& tStream::mReadU32(uint32_t& value) {
  uint32_t raw = 0;
  mRead(&raw, 4);
  value = fSwap ? gByteSwap32(raw) : raw;
  return *this;
}

tStream& tStream::mReadI32(int32_t& value) {
  uint32_t raw = 0;
  mReadU32(raw);
  value = static_cast<int32_t>(raw);
  return *this;
}

tStream& tStream::mWriteU16(uint16_t value) {
  const uint16_t raw = fSwap ? gByteSwap16(value) : value;
  return mWrite(&raw, 2);
}

tStream& tStream::mWriteI16(int16_t value) { return mWriteU16(static_cast<uint16_t>(value)); }

tStream& tStream::mWriteU32(uint32_t value) {
  const uint32_t raw = fSwap ? gByteSwap32(value) : value;
  return mWrite(&raw, 4);
}

tStream& tStream::mWriteI32(int32_t value) { return mWriteU32(static_cast<uint32_t>(value)); }

uint32_t tStream::mReadLength() {
  uint32_t length = 0;
  mReadU32(length);
  // The check comes before callers allocate: a stored length of 1000 with 10 bytes left throws
  // here instead of reserving 1000 bytes. The four length bytes are already consumed by then.
  if (length > mRemaining()) throw tDataError(kReadError);
  return length;
}

tStream& tStream::mWriteString(const tString& text) {
  const int32_t length = text.mGetLength();
  mWriteU32(static_cast<uint32_t>(length));
  std::string bytes(static_cast<size_t>(length), '\0');
  // Units above 0xFF lose their high byte: U+0141 is stored as 41 and reads back as U+0041.
  for (int32_t i = 0; i < length; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(text[i] & 0xFF);
  if (length > 0) mWrite(bytes.data(), static_cast<uint32_t>(length));
  return *this;
}

tStream& tStream::mReadString(tString& text) {
  const uint32_t length = mReadLength();
  // tString counts in int32_t, so a larger length would turn negative in the cast below. This
  // matters for a stream that cannot tell what remains and so reports the largest value.
  if (length > 0x7FFFFFFF) throw tDataError(kReadError);
  std::string bytes(length, '\0');
  if (length > 0) mRead(bytes.data(), length);
  tString result;
  result.mReserve(static_cast<int32_t>(length));
  // The cast through uint8_t keeps bytes from 0x80 up from being sign-extended: E9 becomes U+00E9,
  // not U+FFE9.
  for (const char byte : bytes) result.mAppendChar(static_cast<char16_t>(static_cast<uint8_t>(byte)));
  text = std::move(result);
  return *this;
}

tStream& tStream::mWriteBytes(const std::string& bytes) {
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) throw tDataError("file write error");
  mWriteU32(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) mWrite(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return *this;
}

tStream& tStream::mReadBytes(std::string& bytes) {
  const uint32_t length = mReadLength();
  std::string result(length, '\0');
  if (length > 0) mRead(result.data(), length);
  bytes = std::move(result);
  return *this;
}

tStream& tStream::mReadCString(char* buffer, uint32_t size) {
  std::memset(buffer, 0, size);
  uint32_t length = 0;
  mRead(&length, 4);  // as stored, never swapped
  if (length > mRemaining()) throw tDataError(kReadError);
  // The whole stored text is read even when the buffer is smaller, which leaves the stream just
  // after it. With size 4, "abcdef" consumes all six bytes and keeps "abc".
  std::string bytes(length, '\0');
  if (length > 0) mRead(bytes.data(), length);
  const uint32_t kept = length < size - 1 ? length : size - 1;
  std::memcpy(buffer, bytes.data(), kept);
  buffer[kept] = 0;
  return *this;
}

tStream& tStream::mReadNewCString(char*& text) {
  uint32_t length = 0;
  mRead(&length, 4);  // as stored, never swapped
  // The largest length is refused separately because adding 1 for the terminator would wrap to 0
  // where size_t has 32 bits.
  if (length == 0xFFFFFFFFu || length > mRemaining()) throw tDataError(kReadError);
  char* fresh = new char[size_t(length) + 1];
  try {
    if (length > 0) mRead(fresh, length);
  } catch (...) {
    delete[] fresh;
    throw;
  }
  fresh[length] = 0;
  // The old block is released after the read has succeeded, so on a throw the caller still owns
  // its previous text.
  delete[] text;
  text = fresh;
  return *this;
}

tStream& tStream::mWriteRect(const tStreamRect& rect) {
  return mWriteI16(rect.fLeft).mWriteI16(rect.fTop).mWriteI16(rect.fRight).mWriteI16(rect.fBottom);
}

tStream& tStream::mReadRect(tStreamRect& rect) {
  // Filled completely before it is assigned, so a stream that ends after two fields does not leave
  // the caller's rectangle half changed.
  tStreamRect result;
  mReadI16(result.fLeft).mReadI16(result.fTop).mReadI16(result.fRight).mReadI16(result.fBottom);
  rect = result;
  return *this;
}

uint64_t tFileStream::mTell() { return static_cast<uint64_t>(fFile->mGetPosition()); }

void tFileStream::mSeek(uint64_t position) {
  // tFile positions are int32_t, so larger offsets are refused before the cast could make them
  // negative.
  if (position > 0x7FFFFFFF || !fFile->mSeek(static_cast<int32_t>(position))) throw tDataError("file seek error");
}

tStream& tFileStream::mRead(void* buffer, uint32_t count) {
  if (count == 0) return *this;
  // A short answer is a truncated file or a closed one: never a full read.
  if (count > 0x7FFFFFFF || fFile->mRead(buffer, static_cast<int32_t>(count)) != static_cast<int32_t>(count))
    throw tDataError(kReadError);
  return *this;
}

tStream& tFileStream::mWrite(const void* buffer, uint32_t count) {
  if (count == 0) return *this;
  if (count > 0x7FFFFFFF || fFile->mWrite(buffer, static_cast<int32_t>(count)) != static_cast<int32_t>(count))
    throw tDataError("file write error");
  return *this;
}

uint64_t tFileStream::mRemaining() {
  const int32_t size = fFile->mGetSize();
  const int32_t position = fFile->mGetPosition();
  // Answering 0 for an unusable size or position makes every non-zero length read from the stream
  // fail its bound check.
  if (size < 0 || position < 0 || position > size) return 0;
  return static_cast<uint64_t>(size - position);
}

void tBufferStream::mSeek(uint64_t position) {
  if (position > fSize) throw tDataError("file seek error");
  fCursor = position;
}

tStream& tBufferStream::mRead(void* buffer, uint32_t count) {
  // fCursor stays at or below fSize, so the subtraction cannot wrap. Comparing this way also
  // avoids an overflow that fCursor + count could have.
  if (count > fSize - fCursor) throw tDataError(kReadError);
  if (count > 0) std::memcpy(buffer, fBlock + fCursor, count);
  fCursor += count;
  return *this;
}

tStream& tBufferStream::mWrite(const void* buffer, uint32_t count) {
  if (count > fSize - fCursor) throw tDataError("file write error");
  if (count > 0) std::memcpy(fBlock + fCursor, buffer, count);
  fCursor += count;
  return *this;
}
