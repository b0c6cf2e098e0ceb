/*
 * Serves reads from a block of bytes and keeps a logical position of its own, apart from that of
 * the inner file. While fCursor is below fCount, fPosition is the file offset of the byte at
 * fCursor. The inner file may stand elsewhere, usually at the end of the block, so refills, seeks
 * and writes first bring it back with mSyncInner. A successful open or create goes through mEmpty,
 * which drops the old bytes and restarts at 0.
 */
#include "engine/foundation/tBufFile.h"

#include <algorithm>
#include <cstring>
#include <new>

// A failed allocation leaves a null buffer instead of throwing; mRefill then answers false and
// reads deliver 0 bytes.
tBufFile::tBufFile(uint32_t capacity) : fBuffer(new (std::nothrow) uint8_t[capacity]), fCapacity(capacity) {}

tBufFile::~tBufFile() = default;

void tBufFile::mEmpty() {
  fCursor = fCount;
  fPosition = 0;
}

bool tBufFile::mSyncInner() {
  return fInner.mGetPosition() == static_cast<int32_t>(fPosition) || fInner.mSeek(static_cast<int32_t>(fPosition));
}

bool tBufFile::mRefill() {
  if (fBuffer == nullptr || fCapacity == 0) return false;
  if (!mSyncInner()) return false;
  if (fInner.mIsAtEnd()) return false;
  ++fRefills;
  // The cap keeps the count positive once it is cast to int32_t.
  const int32_t n = fInner.mRead(fBuffer.get(), static_cast<int32_t>(std::min<uint32_t>(fCapacity, 0x7FFFFFFF)));
  fCursor = 0;
  if (n < 0) {
    fCount = 0;
    return false;
  }
  fCount = static_cast<uint32_t>(n);
  return fCount != 0;
}

// With an empty 4096-byte buffer and a long enough file, a read of 5000 refills, copies 4096,
// refills again and copies the remaining 904. A count of 0 or less transfers nothing.
int32_t tBufFile::mRead(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t delivered = 0;
  const uint32_t wanted = static_cast<uint32_t>(count);
  while (delivered < wanted) {
    if (fCursor >= fCount && !mRefill()) break;
    const uint32_t take = std::min(wanted - delivered, fCount - fCursor);
    std::memcpy(out + delivered, fBuffer.get() + fCursor, take);
    fCursor += take;
    fPosition += take;
    delivered += take;
  }
  return static_cast<int32_t>(delivered);
}

// Lets the inner file do the seek, then keeps the buffered bytes if the target lies among them.
// With fCount 4096 and both cursor and position at 100, a seek to 300 moves the cursor to 300; a
// seek to 5000 is 4900 ahead with 3996 bytes left, so the buffer counts as used up.
template <class tSeek>
bool tBufFile::mBufferedSeek(tSeek seek) {
  // A relative seek starts from the inner position, which must therefore equal the logical one
  // first.
  if (!mSyncInner()) return false;
  const int64_t before = fInner.mGetPosition();
  if (!seek(fInner)) return false;
  fPosition = static_cast<uint32_t>(fInner.mGetPosition());
  const int64_t moved = int64_t(fPosition) - before;
  // A used-up buffer stays unused even on a seek backwards, because its bytes may predate a write
  // or belong to the file opened before.
  if (fCursor >= fCount) return true;
  if (moved >= 0) {
    fCursor = moved <= int64_t(fCount - fCursor) ? fCursor + static_cast<uint32_t>(moved) : fCount;
  } else {
    fCursor = -moved <= int64_t(fCursor) ? fCursor - static_cast<uint32_t>(-moved) : fCount;
  }
  return true;
}

bool tBufFile::mSeekRelative(int32_t delta) {
  return mBufferedSeek([delta](tFile& inner) { return inner.mSeekRelative(delta); });
}
bool tBufFile::mSeek(int32_t offset) {
  return mBufferedSeek([offset](tFile& inner) { return inner.mSeek(offset); });
}
bool tBufFile::mSeekFromEnd(int32_t offset) {
  return mBufferedSeek([offset](tFile& inner) { return inner.mSeekFromEnd(offset); });
}

bool tBufFile::mIsAtEnd() const {
  // After a refill the inner file can be at its end while buffered bytes are still unread, so the
  // question is asked at the logical position.
  fInner.mSeek(static_cast<int32_t>(fPosition));
  return fInner.mIsAtEnd();
}

int32_t tBufFile::mWrite(const void* buffer, int32_t count) {
  if (!mSyncInner()) return 0;
  const int32_t n = fInner.mWrite(buffer, count);
  if (n != -1) {
    // The buffered bytes may no longer match the file after a write, so the next read refills.
    fCursor = fCount;
    fPosition += static_cast<uint32_t>(n);
  }
  return n;
}

bool tBufFile::mChooseAndOpen(bool forSaving, const tString& extension, const tString& name) {
  if (!fInner.mChooseAndOpen(forSaving, extension, name)) return false;
  mEmpty();
  return true;
}

bool tBufFile::mChooseAndOpen(bool forSaving, const char* extension, const char* name) {
  return mChooseAndOpen(forSaving, tString(extension), tString(name));
}

bool tBufFile::mOpenForUpdate(const tString& name) {
  if (!fInner.mOpenForUpdate(name)) return false;
  mEmpty();
  return true;
}

tPath tBufFile::mFindPath(tPath path, bool keepOut) {
  const tPath found = fInner.mFindPath(path, keepOut);
  // With keepOut set, or when nothing existing was found, the position and the buffered bytes stay
  // as they are.
  if (!keepOut && found.mIsValid() && found.mExists()) mEmpty();
  return found;
}

tPath tBufFile::mFindFile(const tString& name, bool keepOut) {
  const tPath found = fInner.mFindFile(name, keepOut);
  if (!keepOut && found.mIsValid() && found.mExists()) mEmpty();
  return found;
}

bool tBufFile::mOpenPath(tPath path) {
  if (!fInner.mOpenPath(path, 0)) return false;
  mEmpty();
  return true;
}
bool tBufFile::mOpen(const tString& name) {
  if (!fInner.mOpen(name, 0)) return false;
  mEmpty();
  return true;
}
bool tBufFile::mOpenByName(const char* name) {
  if (!fInner.mOpenByName(name, 0)) return false;
  mEmpty();
  return true;
}
bool tBufFile::mCreatePath(tPath path) {
  if (!fInner.mCreatePath(path, 0)) return false;
  mEmpty();
  return true;
}
bool tBufFile::mCreateNamed(const tString& name) {
  if (!fInner.mCreateNamed(name, 0)) return false;
  mEmpty();
  return true;
}
bool tBufFile::mCreateNamed(const char* name) {
  if (!fInner.mCreateNamed(name, 0)) return false;
  mEmpty();
  return true;
}
