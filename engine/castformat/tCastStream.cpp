/*
 * Builds typed little-endian numbers and counted strings from two virtual byte calls, and supplies
 * those calls over a memory buffer and over a file. Both streams keep their own position, which
 * moves on only after a transfer has succeeded. Reading, writing and seeking report failure by
 * throwing tDataError, while the functions that open or create a file answer null, and the
 * whole-file loader turns both outcomes into false.
 */
#include "engine/castformat/tCastStream.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/tBufFile.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tUnicode.h"
#include "engine/foundation/tWholeFile.h"
#include "engine/foundation/twFileSystem.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr const char* kReadError = "file read error";
constexpr const char* kSeekError = "file seek error";
constexpr const char* kWriteError = "file write error";

}  // namespace

uint8_t tCastStream::mReadU8() {
  uint8_t value = 0;
  mReadBytes(&value, 1);
  return value;
}

uint16_t tCastStream::mReadU16() {
  uint8_t bytes[2];
  mReadBytes(bytes, 2);
  return gReadLE16(bytes);
}

uint32_t tCastStream::mReadU32() {
  uint8_t bytes[4];
  mReadBytes(bytes, 4);
  return gReadLE32(bytes);
}

tString tCastStream::mReadString() {
  const uint32_t count = mReadU32();
  // The count is checked before the buffer is allocated, so a damaged count cannot ask for
  // gigabytes. The count's own four bytes stay consumed when this throws.
  if (count > mRemaining() || count > static_cast<uint32_t>(tString::kMaxStringClassLength))
    throw tDataError(kReadError);
  std::vector<char> bytes(count);
  if (count > 0) mReadBytes(bytes.data(), count);
  tString result;
  result.mReserve(static_cast<int32_t>(count));
  // Going through uint8_t keeps bytes above 0x7F positive: 0xE9 becomes character 0x00E9, where a
  // signed char widened directly would give 0xFFE9.
  for (char byte : bytes) result.mAppendChar(static_cast<char16_t>(static_cast<uint8_t>(byte)));
  return result;
}

void tCastStream::mWriteU8(uint8_t value) { mWriteBytes(&value, 1); }

void tCastStream::mWriteU16(uint16_t value) {
  uint8_t bytes[2];
  gWriteLE16(bytes, value);
  mWriteBytes(bytes, 2);
}

void tCastStream::mWriteU32(uint32_t value) {
  uint8_t bytes[4];
  gWriteLE32(bytes, value);
  mWriteBytes(bytes, 4);
}

void tCastStream::mWriteString(const tString& value) {
  const int32_t length = value.mGetLength();
  mWriteU32(static_cast<uint32_t>(length));
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  // Only characters up to 0xFF survive a round trip; 0x20AC is stored as 0xAC.
  for (int32_t i = 0; i < length; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(value[i]);
  if (length > 0) mWriteBytes(bytes.data(), static_cast<uint32_t>(length));
}

// ---- memory

void tCastMemStream::mReadBytes(void* destination, uint32_t count) {
  if (count > mRemaining()) throw tDataError(kReadError);
  if (count > 0) std::memcpy(destination, fBytes.data() + fPosition, count);
  fPosition += count;
}

void tCastMemStream::mWriteBytes(const void* source, uint32_t count) {
  if (count == 0) return;
  const size_t end = static_cast<size_t>(fPosition) + count;
  if (end > UINT32_MAX) throw tDataError(kWriteError);
  // The buffer grows only by what reaches past its end, so earlier bytes can be overwritten in
  // place. With 100 bytes held, 8 bytes written at position 96 make it 104, while 8 written at 0
  // leave it at 100.
  if (end > fBytes.size()) fBytes.resize(end);
  std::memcpy(fBytes.data() + fPosition, source, count);
  fPosition = static_cast<uint32_t>(end);
}

void tCastMemStream::mSeek(uint32_t position) {
  // The end itself is a valid position, where a write appends. Anything beyond it would make the
  // unsigned subtraction in mRemaining wrap to a huge number.
  if (position > fBytes.size()) throw tDataError(kSeekError);
  fPosition = position;
}

// ---- file

tCastFileStream::tCastFileStream(std::unique_ptr<tFile> file, uint32_t size, bool writing)
    : fFile(std::move(file)), fSize(size), fWriting(writing) {}

tCastFileStream::~tCastFileStream() { fFile->mClose(); }

std::unique_ptr<tCastFileStream> tCastFileStream::mOpenRead(const std::string& name) {
  std::string relative = name;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  if (relative.empty()) return nullptr;
  auto file = std::make_unique<tBufFile>(kBufferSize);
  if (!file->mOpen(tString::mFromUTF8(relative))) return nullptr;
  const int32_t size = file->mGetSize();
  // No stream owns the file yet, so it is closed here rather than by the stream's destructor.
  if (size < 0) {
    file->mClose();
    return nullptr;
  }
  return std::unique_ptr<tCastFileStream>(new tCastFileStream(std::move(file), uint32_t(size), false));
}

tPath gPathForOSName(const std::string& path) {
  // Starts the file system on first need, so a path can be made before anything else has used it.
  // Without a session or file system part the result is a default tPath, and mCreate tests
  // validity before using what it gets.
  if (!gIsFileSystemInitialised()) gInitFileSystem();
  tFileSession* session = gGetDefaultFileSession();
  tgFileSystemPart* files = gGetFileSystemPart();
  if (session == nullptr || files == nullptr) return tPath();
  return files->mParsePath(session->mGetSession(), gTextFromSystemBytes(path));
}

std::unique_ptr<tCastFileStream> tCastFileStream::mCreate(const std::string& path) {
  const tPath target = gPathForOSName(path);
  auto file = std::make_unique<tFile>();
  if (!target.mIsValid() || !file->mCreatePath(target, 0)) return nullptr;
  return std::unique_ptr<tCastFileStream>(new tCastFileStream(std::move(file), 0, true));
}

void tCastFileStream::mReadBytes(void* destination, uint32_t count) {
  if (fWriting || count > mRemaining()) throw tDataError(kReadError);
  if (count == 0) return;
  try {
    // mSeek changes only fPosition; the file's real position is brought in line here, and
    // sequential reads skip the seek.
    if (fFile->mGetPosition() != int32_t(fPosition) && !fFile->mSeek(int32_t(fPosition))) throw tDataError(kSeekError);
    if (fFile->mRead(destination, int32_t(count)) != int32_t(count)) throw tDataError(kReadError);
  } catch (const tJ8EngineErr&) {
    // What the file system throws for a failed read reaches the cast's readers as a short read.
    throw tDataError(kReadError);
  }
  fPosition += count;
}

void tCastFileStream::mWriteBytes(const void* source, uint32_t count) {
  if (!fWriting || fWriteFailed) throw tDataError(kWriteError);
  // The sum is made in 64 bits so it cannot wrap, and is held to INT32_MAX because positions are
  // passed to tFile as int32_t.
  if (static_cast<uint64_t>(fPosition) + count > INT32_MAX) throw tDataError(kWriteError);
  if (count == 0) return;
  bool written = false;
  try {
    written = (fFile->mGetPosition() == int32_t(fPosition) || fFile->mSeek(int32_t(fPosition))) &&
              fFile->mWrite(source, int32_t(count)) == int32_t(count);
  } catch (const tDataError&) {
    written = false;
  } catch (const tJ8EngineErr&) {
    written = false;  // the file system's own failure: the write failed all the same
  }
  if (!written) {
    // The failure is permanent: part of the data may have reached the file, so every later write
    // throws and mFlush answers false.
    fWriteFailed = true;
    throw tDataError(kWriteError);
  }
  fPosition += count;
  // Rewriting earlier bytes, such as a header, must not shrink the size.
  fSize = std::max(fSize, fPosition);
}

bool tCastFileStream::mFlush() { return !fWriteFailed; }

void tCastFileStream::mSeek(uint32_t position) {
  if (position > fSize) throw tDataError(kSeekError);
  fPosition = position;
}

// ---- search folders

std::unique_ptr<tCastStream> gOpenDataFileByName(const std::string& name) { return tCastFileStream::mOpenRead(name); }

bool gReadWholeDataFile(const std::string& name, std::vector<uint8_t>& bytes) {
  auto file = gOpenDataFileByName(name);
  if (!file) return false;
  if (file->mSize() > kMaxWholeFileBytes) return false;
  try {
    // Reading into a scratch buffer leaves the caller's bytes untouched when the read fails.
    std::vector<uint8_t> scratch(file->mSize());
    if (!scratch.empty()) file->mReadBytes(scratch.data(), file->mSize());
    bytes = std::move(scratch);
    return true;
  } catch (const tDataError&) {
    return false;
  }
}
