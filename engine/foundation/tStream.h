// tStream: the byte stream of the serialisation code, with typed readers and writers.
//
// With the swap flag set every number is byte-reversed between memory and the stream. Strings
// are a 32-bit length in characters and one byte per character (the low 8 bits of each UTF-16
// unit): "abc" is 03 00 00 00 61 62 63, or 00 00 00 03 61 62 63 with swap. Lengths read from a
// stream are bounded by the bytes left in it; one that cannot be honoured throws "file read
// error" before anything is allocated or changed.
//
// tFileStream streams over a tFile (not owned) and throws "file seek error", "file read error"
// (also for a read that comes back short: a truncated file) and "file write error".
// tBufferStream streams over a memory block of known size and throws the same texts when a read
// or write would leave it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/tString.h"

class tFile;

struct tStreamRect {
  int16_t fLeft = 0;
  int16_t fTop = 0;
  int16_t fRight = 0;
  int16_t fBottom = 0;
};

class tStream {
 public:
  virtual ~tStream() = default;
  virtual uint64_t mTell() = 0;
  virtual void mSeek(uint64_t position) = 0;
  virtual tStream& mRead(void* buffer, uint32_t count) = 0;
  virtual tStream& mWrite(const void* buffer, uint32_t count) = 0;
  // Bytes that may still be read; the largest value when the stream cannot tell.
  virtual uint64_t mRemaining() = 0;

  tStream& mReadU16(uint16_t& value);
  tStream& mReadI16(int16_t& value);
  tStream& mReadU32(uint32_t& value);
  tStream& mReadI32(int32_t& value);
  tStream& mWriteU16(uint16_t value);
  tStream& mWriteI16(int16_t value);
  tStream& mWriteU32(uint32_t value);
  tStream& mWriteI32(int32_t value);
  tStream& mWriteString(const tString& text);
  tStream& mReadString(tString& text);
  tStream& mWriteBytes(const std::string& bytes);
  tStream& mReadBytes(std::string& bytes);
  // Keeps the first size - 1 bytes of the stored text and ends it with 0; size is at least 1.
  tStream& mReadCString(char* buffer, uint32_t size);
  // Replaces `text` (deleted with delete[]) by a new block holding the stored text and a 0.
  tStream& mReadNewCString(char*& text);
  tStream& mWriteRect(const tStreamRect& rect);
  tStream& mReadRect(tStreamRect& rect);

  bool fSwap = false;

 private:
  uint32_t mReadLength();  // bounded by mRemaining
};

class tFileStream : public tStream {
 public:
  explicit tFileStream(tFile* file) : fFile(file) {}
  uint64_t mTell() override;
  void mSeek(uint64_t position) override;
  tStream& mRead(void* buffer, uint32_t count) override;
  tStream& mWrite(const void* buffer, uint32_t count) override;
  uint64_t mRemaining() override;

 private:
  tFile* fFile;
};

class tBufferStream : public tStream {
 public:
  tBufferStream(void* block, uint64_t size) : fBlock(static_cast<uint8_t*>(block)), fSize(size) {}
  // Positions are offsets into the block.
  uint64_t mTell() override { return fCursor; }
  void mSeek(uint64_t position) override;
  tStream& mRead(void* buffer, uint32_t count) override;
  tStream& mWrite(const void* buffer, uint32_t count) override;
  uint64_t mRemaining() override { return fSize - fCursor; }

 private:
  uint8_t* fBlock;
  uint64_t fSize;
  uint64_t fCursor = 0;
};
