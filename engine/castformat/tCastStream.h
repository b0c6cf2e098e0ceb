// tCastStream: the little-endian byte stream the cast and the picture loader read and write.
//
// Numbers are stored low byte first (no swapping on this platform); a cast string is a u32
// character count followed by one byte per character. Every read is bounded by the bytes that
// remain: a short read fails with "file read error", a seek past the end with "file seek error"
// (thrown as the text itself), so a damaged file never makes a reader run past its data.
// tCastMemStream holds its bytes in memory (fixtures, the builder); tCastFileStream reads a
// file found through the file system's search folders (names matched without regard to case)
// through a 16384-byte buffer, or writes a new file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tString.h"

class tFile;

class tCastStream {
 public:
  virtual ~tCastStream() = default;

  virtual void mReadBytes(void* destination, uint32_t count) = 0;
  virtual void mWriteBytes(const void* source, uint32_t count) = 0;
  virtual void mSeek(uint32_t position) = 0;
  virtual uint32_t mTell() const = 0;
  virtual uint32_t mSize() const = 0;

  uint32_t mRemaining() const { return mSize() - mTell(); }

  uint8_t mReadU8();
  uint16_t mReadU16();
  uint32_t mReadU32();
  tString mReadString();  // a count longer than the bytes left fails as a short read

  void mWriteU8(uint8_t value);
  void mWriteU16(uint16_t value);
  void mWriteU32(uint32_t value);
  void mWriteString(const tString& value);  // low byte of each character
};

class tCastMemStream : public tCastStream {
 public:
  tCastMemStream() = default;
  explicit tCastMemStream(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}

  void mReadBytes(void* destination, uint32_t count) override;
  void mWriteBytes(const void* source, uint32_t count) override;  // grows the buffer
  void mSeek(uint32_t position) override;
  uint32_t mTell() const override { return fPosition; }
  uint32_t mSize() const override { return static_cast<uint32_t>(fBytes.size()); }

  const std::vector<uint8_t>& mBytes() const { return fBytes; }
  std::vector<uint8_t> mTakeBytes() { return std::move(fBytes); }

 private:
  std::vector<uint8_t> fBytes;
  uint32_t fPosition = 0;
};

// A file opened for reading, or created for writing.
class tCastFileStream : public tCastStream {
 public:
  static constexpr uint32_t kBufferSize = 16384;

  // By name through the search folders, or by full path; a backslash in the name is a separator.
  // Null when no folder holds it.
  static std::unique_ptr<tCastFileStream> mOpenRead(const std::string& name);
  // A new, empty file at a full path; null when it cannot be made.
  static std::unique_ptr<tCastFileStream> mCreate(const std::string& path);
  ~tCastFileStream() override;

  void mReadBytes(void* destination, uint32_t count) override;
  void mWriteBytes(const void* source, uint32_t count) override;
  void mSeek(uint32_t position) override;
  uint32_t mTell() const override { return fPosition; }
  uint32_t mSize() const override { return fSize; }
  // False once the system refused a write.
  bool mFlush();

 private:
  tCastFileStream(std::unique_ptr<tFile> file, uint32_t size, bool writing);

  std::unique_ptr<tFile> fFile;
  uint32_t fSize;
  uint32_t fPosition = 0;
  bool fWriting;
  bool fWriteFailed = false;
};

// The file system's path for a full path of the system; not valid when it cannot be named.
tPath gPathForOSName(const std::string& path);
// Opens a data file by name through the search folders (tCastFileStream::mOpenRead).
std::unique_ptr<tCastStream> gOpenDataFileByName(const std::string& name);
// The whole file, for loaders that decode from memory; false when it cannot be read.
bool gReadWholeDataFile(const std::string& name, std::vector<uint8_t>& bytes);
