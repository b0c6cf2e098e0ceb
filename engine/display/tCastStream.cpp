/*
 * Reads and writes little-endian numbers and counted strings over two kinds of storage, a byte
 * vector and a buffered file, and finds data files by name. The typed calls all go through
 * mReadBytes and mWriteBytes, which advance fPosition and throw a fixed message on failure. A file
 * stream either reads or writes, never both, and its one buffer serves as a read window or as a
 * run of bytes waiting to be written. The functions at the end try the search folders in order and
 * can load a whole file.
 */
#include "engine/display/tCastStream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/tUserFolders.h"

namespace {

// These are thrown as plain pointers, so a handler has to catch const char*.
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
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t tCastStream::mReadU32() {
  uint8_t bytes[4];
  mReadBytes(bytes, 4);
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// The count is tested before anything is allocated, so a damaged length ends in a read error and
// not in a huge buffer.
tString tCastStream::mReadString() {
  const uint32_t count = mReadU32();
  if (count > mRemaining() || count > static_cast<uint32_t>(tString::kMaxStringClassLength)) throw kReadError;
  std::vector<char> bytes(count);
  if (count > 0) mReadBytes(bytes.data(), count);
  tString result;
  result.mReserve(static_cast<int32_t>(count));
  // Going through uint8_t keeps bytes above 0x7F positive: 0xE9 becomes 0x00E9, where a signed
  // char would give 0xFFE9.
  for (char byte : bytes) result.mAppendChar(static_cast<char16_t>(static_cast<uint8_t>(byte)));
  return result;
}

void tCastStream::mWriteU8(uint8_t value) { mWriteBytes(&value, 1); }

void tCastStream::mWriteU16(uint16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  mWriteBytes(bytes, 2);
}

void tCastStream::mWriteU32(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  mWriteBytes(bytes, 4);
}

// Writes the length, then one byte per character. Only the low byte is kept, so 0x00E9 survives a
// round trip but 0x20AC comes back as 0x00AC.
void tCastStream::mWriteString(const tString& value) {
  const int32_t length = value.mGetLength();
  mWriteU32(static_cast<uint32_t>(length));
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(value[i]);
  if (length > 0) mWriteBytes(bytes.data(), static_cast<uint32_t>(length));
}

// ---- memory

void tCastMemStream::mReadBytes(void* destination, uint32_t count) {
  if (count > mRemaining()) throw kReadError;
  if (count > 0) std::memcpy(destination, fBytes.data() + fPosition, count);
  fPosition += count;
}

void tCastMemStream::mWriteBytes(const void* source, uint32_t count) {
  if (count == 0) return;
  const size_t end = static_cast<size_t>(fPosition) + count;
  if (end > UINT32_MAX) throw kWriteError;
  // The vector only grows. With 10 bytes and the position at 4, writing 3 replaces bytes 4 to 6
  // and the size stays 10; writing 8 extends it to 12.
  if (end > fBytes.size()) fBytes.resize(end);
  std::memcpy(fBytes.data() + fPosition, source, count);
  fPosition = static_cast<uint32_t>(end);
}

void tCastMemStream::mSeek(uint32_t position) {
  // The end itself is a valid position, from which a write appends; going past it would leave a
  // gap.
  if (position > fBytes.size()) throw kSeekError;
  fPosition = position;
}

// ---- file

tCastFileStream::tCastFileStream(std::FILE* file, uint32_t size, bool writing)
    : fFile(file), fSize(size), fWriting(writing), fBuffer(kBufferSize) {}

tCastFileStream::~tCastFileStream() {
  // The flush must come before fclose, because stdio knows nothing of the bytes still waiting in
  // fBuffer.
  if (fWriting) mFlush();
  std::fclose(fFile);
}

std::unique_ptr<tCastFileStream> tCastFileStream::mOpenRead(const std::string& path) {
  std::error_code error;
  // On some systems fopen succeeds on a directory, so anything but a regular file is turned away
  // first.
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > UINT32_MAX) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  return std::unique_ptr<tCastFileStream>(new tCastFileStream(file, static_cast<uint32_t>(size), false));
}

std::unique_ptr<tCastFileStream> tCastFileStream::mCreate(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return nullptr;
  return std::unique_ptr<tCastFileStream>(new tCastFileStream(file, 0, true));
}

// Copies from the buffered window and refills it whenever fPosition lies outside. If the window
// covers 100 to 149, a read of 30 at 140 takes 10 bytes, refills from 150 and takes the other 20.
void tCastFileStream::mReadBytes(void* destination, uint32_t count) {
  if (fWriting || count > mRemaining()) throw kReadError;
  auto* out = static_cast<uint8_t*>(destination);
  while (count > 0) {
    if (fPosition < fBufferStart || fPosition >= fBufferStart + fBufferFill) {
      // Large reads bypass the buffer.
      if (count >= kBufferSize) {
        // The window is left as it was and still matches its part of the file, so later small
        // reads can use it.
        if (std::fseek(fFile, static_cast<long>(fPosition), SEEK_SET) != 0) throw kSeekError;
        if (std::fread(out, 1, count, fFile) != count) throw kReadError;
        fPosition += count;
        return;
      }
      if (std::fseek(fFile, static_cast<long>(fPosition), SEEK_SET) != 0) throw kSeekError;
      const uint32_t want = std::min<uint32_t>(kBufferSize, fSize - fPosition);
      fBufferStart = fPosition;
      // A short read is accepted and the loop goes on from there; only a read of nothing is an
      // error.
      fBufferFill = static_cast<uint32_t>(std::fread(fBuffer.data(), 1, want, fFile));
      if (fBufferFill == 0) throw kReadError;
    }
    const uint32_t offset = fPosition - fBufferStart;
    const uint32_t take = std::min(count, fBufferFill - offset);
    std::memcpy(out, fBuffer.data() + offset, take);
    out += take;
    count -= take;
    fPosition += take;
  }
}

void tCastFileStream::mWriteBytes(const void* source, uint32_t count) {
  if (!fWriting) throw kWriteError;
  if (static_cast<uint64_t>(fPosition) + count > UINT32_MAX) throw kWriteError;
  const auto* in = static_cast<const uint8_t*>(source);
  while (count > 0) {
    // A full buffer is written out only when more bytes arrive, so it can stay full between calls.
    if (fBufferFill == kBufferSize && !mFlush()) throw kWriteError;
    // The first byte put into an empty buffer fixes the file offset at which mFlush will write the
    // run.
    if (fBufferFill == 0) fBufferStart = fPosition;
    const uint32_t take = std::min(count, kBufferSize - fBufferFill);
    std::memcpy(fBuffer.data() + fBufferFill, in, take);
    fBufferFill += take;
    in += take;
    count -= take;
    fPosition += take;
    // Rewriting earlier bytes after a seek back leaves the size alone.
    fSize = std::max(fSize, fPosition);
  }
}

// Writes the waiting run at fBufferStart and empties the buffer even on failure. fWriteFailed is
// not cleared here, so after one failure each later flush of a writing stream also answers false.
bool tCastFileStream::mFlush() {
  if (!fWriting) return true;
  if (fBufferFill > 0) {
    if (std::fseek(fFile, static_cast<long>(fBufferStart), SEEK_SET) != 0 ||
        std::fwrite(fBuffer.data(), 1, fBufferFill, fFile) != fBufferFill) {
      fWriteFailed = true;
    }
    fBufferFill = 0;
  }
  if (std::fflush(fFile) != 0) fWriteFailed = true;
  return !fWriteFailed;
}

void tCastFileStream::mSeek(uint32_t position) {
  if (position > fSize) throw kSeekError;
  // The buffer holds one unbroken run, so it must go out before the position moves, or bytes for
  // the new place would be joined to the old run. When reading, the window is kept.
  if (fWriting && !mFlush()) throw kWriteError;
  fPosition = position;
}

// ---- search folders

std::vector<std::string> gDataSearchFolders() {
  // The order is the search order: the program folder first, then those subfolders that exist.
  const std::string program = gProgramFolder();
  std::vector<std::string> folders{program};
  for (const char* sub : {"J8", "Assets", "Sounds", "Art", "Movies"}) {
    std::error_code error;
    const std::string folder = program + "/" + sub;
    if (std::filesystem::is_directory(folder, error)) folders.push_back(folder);
  }
  return folders;
}

std::unique_ptr<tCastStream> gOpenDataFileByName(const std::string& name) {
  std::string relative = name;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  if (relative.empty()) return nullptr;
  // A path from the root is opened as it stands, with no search.
  if (relative.front() == '/') return tCastFileStream::mOpenRead(relative);
  for (const std::string& folder : gDataSearchFolders()) {
    if (auto file = tCastFileStream::mOpenRead(folder + "/" + relative)) return file;
  }
  return nullptr;
}

bool gReadWholeDataFile(const std::string& name, std::vector<uint8_t>& bytes) {
  auto file = gOpenDataFileByName(name);
  if (!file) return false;
  try {
    // Reading into a scratch vector leaves the caller's bytes untouched if the read throws.
    std::vector<uint8_t> scratch(file->mSize());
    if (!scratch.empty()) file->mReadBytes(scratch.data(), file->mSize());
    bytes = std::move(scratch);
    return true;
  } catch (const char*) {
    return false;
  }
}
