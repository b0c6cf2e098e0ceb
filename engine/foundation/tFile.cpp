/*
 * Gives the engine a file with a current position on top of the tPath handles, which themselves
 * take an offset with each transfer. Opening finds or creates a path, then sets fPath, fSize and
 * fPosition, which the reads, writes and seeks work from. A file opened for reading is looked up
 * in the search folders and marked read-only; one opened for writing goes to the current folder or
 * to a given path. The global file callback hears of openings and closings and can ask for a
 * failed lookup to be tried again.
 */
#include "engine/foundation/tFile.h"

#include <algorithm>

#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tJ8EngineErr.h"

namespace {

// Comes first in the opening methods, since the search folders and the default session are used
// right after it.
void gMakeSureFileSystemIsUp() {
  if (!gIsFileSystemInitialised()) gInitFileSystem();
}

int32_t gSizeOf(const tPath& path) {
  const uint32_t size = path.mGetSize();
  // Positions and sizes are signed here, so a larger file is cut to the biggest positive value:
  // 3,000,000,000 bytes count as 2,147,483,647 instead of turning negative.
  return static_cast<int32_t>(std::min<uint32_t>(size, 0x7FFFFFFF));
}

}  // namespace

tFile::~tFile() {
  try {
    // If the handle's session has already gone, mIsValid is false and the close is skipped;
    // calling mClose then would fail the assertion on the dead cookie.
    if (fPath.mIsValid()) fPath.mClose();
  } catch (const tDataError&) {
    // A destructor never throws; the handle is released with its session anyway.
  } catch (const tJ8EngineErr&) {}
}

// A quiet file gets no callback here, so its failed lookups end at once instead of asking for
// another try. Opening and closing reports don't pass through this method.
tFileCallback* tFile::mFailureCallback() const { return fQuiet ? nullptr : gGetFileCallback(); }

bool tFile::mAskAgain(const tPath& path) {
  tFileCallback* callback = mFailureCallback();
  return callback != nullptr && callback->mOnPathFailed(path);
}

// With keepOut the found path is only returned, and fPath and fSize stay as they were.
tPath tFile::mTakeFound(const tPath& candidate, bool keepOut) {
  if (!keepOut) {
    fPath = candidate;
    fSize = gSizeOf(candidate);
  }
  fPosition = 0;
  return candidate;
}

// Tries the search folders in their order, so the first folder holding the name wins, then parses
// the name as a path in the default session. If the callback answers true to mOnOpenFailed, the
// whole search starts over. With keepOut it is not asked.
tPath tFile::mFindFile(const tString& name, bool keepOut) {
  gMakeSureFileSystemIsUp();
  for (;;) {
    for (const tDir& folder : gGetSearchFolders()) {
      const tPath candidate = folder.mGetChildPath(name);
      if (candidate.mIsValid() && candidate.mExists()) return mTakeFound(candidate, keepOut);
    }
    if (tFileSession* session = gGetDefaultFileSession()) {
      const tPath candidate = gGetFileSystemPart()->mParsePath(session->mGetSession(), name);
      if (candidate.mIsValid() && candidate.mExists()) return mTakeFound(candidate, keepOut);
    }
    tFileCallback* callback = mFailureCallback();
    if (callback != nullptr && !keepOut && callback->mOnOpenFailed(name)) continue;
    fPosition = 0;
    fSize = 0;
    return tPath();
  }
}

tPath tFile::mFindPath(tPath path, bool keepOut) {
  gMakeSureFileSystemIsUp();
  for (;;) {
    if (path.mIsValid() && path.mExists()) {
      if (!keepOut) {
        path.mClose();
        tFileSession* session = gGetDefaultFileSession();
        // Resolving in the default session gives this file a handle that no longer depends on the
        // session of the caller's path.
        fPath = session != nullptr ? session->mResolvePath(path) : path;
        fSize = gSizeOf(fPath);
      }
      fPosition = 0;
      return keepOut ? path : fPath;
    }
    // The file isn't where the path says, so its bare name is looked for in the search folders.
    if (path.mIsValid() && !keepOut) return mFindFile(path.mGetName(), false);
    tFileCallback* callback = mFailureCallback();
    if (callback != nullptr && !keepOut && callback->mOnPathFailed(path)) continue;
    fPosition = 0;
    fSize = 0;
    return tPath();
  }
}

bool tFile::mIsInSearchFolders(const tString& name) {
  gMakeSureFileSystemIsUp();
  for (const tDir& folder : gGetSearchFolders()) {
    const tPath candidate = folder.mGetChildPath(name);
    if (candidate.mIsValid() && candidate.mExists()) return true;
  }
  return false;
}

bool tFile::mExists() { return fPath.mIsValid() && fPath.mExists(); }

bool tFile::mOpen(const tString& name, uint32_t mode) {
  (void)mode;
  gMakeSureFileSystemIsUp();
  tFileCallback* callback = gGetFileCallback();
  if (callback != nullptr) callback->mOnOpening(name, true);
  fPath = mFindFile(name, false);
  if (!fPath.mIsValid()) return false;
  // From here mWrite refuses with -1.
  fReadOnly = true;
  const bool exists = fPath.mExists();
  if (exists && callback != nullptr) callback->mOnOpened(fPath, true);
  return exists;
}

bool tFile::mOpenByName(const char* name, uint32_t mode) { return mOpen(tString(name), mode); }

bool tFile::mOpenPath(tPath path, uint32_t mode) {
  (void)mode;
  gMakeSureFileSystemIsUp();
  if (!path.mIsValid()) return false;
  if (tFileCallback* callback = gGetFileCallback()) callback->mOnOpening(path.mGetName(), true);
  fPath = mFindPath(path, false);
  if (!fPath.mIsValid()) return false;
  fReadOnly = true;
  return fPath.mExists();
}

bool tFile::mChooseAndOpen(bool forSaving, const tString& extension, const tString& name) {
  gMakeSureFileSystemIsUp();
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return false;
  if (forSaving) {
    const tPath chosen = session->mChooseFileToSave(name, extension);
    // A cancelled dialog yields an invalid path, which ends here as false before anything is
    // created.
    return chosen.mIsValid() && mCreatePath(chosen, 0);
  }
  const tPath chosen = session->mChooseFileToOpen(name, extension);
  return chosen.mIsValid() && mOpenPath(chosen, 0);
}

bool tFile::mChooseAndOpen(bool forSaving, const char* extension, const char* name) {
  return mChooseAndOpen(forSaving, tString(extension), tString(name));
}

bool tFile::mClose() {
  tFileCallback* callback = gGetFileCallback();
  if (callback != nullptr) callback->mOnClosing(fPath, fReadOnly);
  // mOnClosing is reported even without a valid path, mOnClosed only after a real close. fPath is
  // kept, so mExists still works after closing.
  if (!fPath.mIsValid()) return false;
  fPath.mClose();
  fSize = 0;
  fPosition = 0;
  if (callback != nullptr) callback->mOnClosed(fPath, fReadOnly);
  return true;
}

int32_t tFile::mRead(void* buffer, int32_t count) {
  if (!fPath.mIsValid() || count < 0) return -1;
  // Reads are cut at the end of the file: with size 100 and position 90, a request for 20 becomes
  // 10. At the end the result is 0 and the path isn't called.
  const uint32_t left = static_cast<uint32_t>(fSize - fPosition);
  const uint32_t wanted = std::min(static_cast<uint32_t>(count), left);
  if (wanted == 0) return 0;
  const int32_t n = fPath.mRead(buffer, static_cast<uint32_t>(fPosition), wanted, nullptr);
  fPosition += n;
  return n;
}

// True only when the full width arrives. With 2 bytes left this returns false, yet those bytes are
// in the value and the position has moved. Bytes are stored as they come, without swapping.
bool tFile::mReadLong(int32_t* value) { return mRead(value, 4) == 4; }
bool tFile::mReadULong(uint32_t* value) { return mRead(value, 4) == 4; }
bool tFile::mReadShort(int16_t* value) { return mRead(value, 2) == 2; }
bool tFile::mReadUShort(uint16_t* value) { return mRead(value, 2) == 2; }
bool tFile::mReadUChar(uint8_t* value) { return mRead(value, 1) == 1; }
bool tFile::mReadChar(int8_t* value) { return mRead(value, 1) == 1; }

bool tFile::mSeekRelative(int32_t delta) {
  if (!fPath.mIsValid()) return false;
  // The sums are done in 64 bits so that an extreme delta can't overflow. With size 100 and
  // position 40, deltas from -40 to 60 pass; 61 and -41 are refused and the position stays.
  if (int64_t(fSize) - fPosition < delta || int64_t(fPosition) < -int64_t(delta)) return false;
  fPosition += delta;
  return true;
}

bool tFile::mSeek(int32_t offset) {
  if (!fPath.mIsValid() || offset < 0 || offset > fSize) return false;
  fPosition = offset;
  return true;
}

bool tFile::mSeekFromEnd(int32_t offset) {
  // Offsets count back from the end, so they are zero or negative: -10 in a file of 100 goes to
  // 90.
  if (!fPath.mIsValid() || offset > 0 || -int64_t(offset) > fSize) return false;
  fPosition = fSize + offset;
  return true;
}

int32_t tFile::mGetPosition() const { return fPath.mIsValid() ? fPosition : -1; }
int32_t tFile::mGetSize() const { return fPath.mIsValid() ? fSize : -1; }
bool tFile::mIsAtEnd() const { return fPosition == tFile::mGetSize(); }

tPath tFile::mInCurrentFolder(const tString& name) {
  tFileSession* session = gGetDefaultFileSession();
  if (session == nullptr) return tPath();
  const tDir current = session->mGetOSDirectory(6);
  return current.mIsValid() ? current.mGetChildPath(name) : tPath();
}

bool tFile::mStartEmpty(const tPath& path) {
  // Set first because mClose works on fPath; an existing file is closed before it is deleted.
  fPath = path;
  if (path.mExists()) {
    mClose();
    path.mDelete();
  }
  fReadOnly = false;
  fPosition = 0;
  fSize = 0;
  const bool created = path.mCreate();
  if (tFileCallback* callback = gGetFileCallback()) callback->mOnOpened(path, false);
  return created;
}

bool tFile::mCreateNamed(const tString& name, uint32_t mode) {
  (void)mode;
  gMakeSureFileSystemIsUp();
  tFileCallback* callback = gGetFileCallback();
  if (callback != nullptr) callback->mOnOpening(name, false);
  for (;;) {
    const tPath path = mInCurrentFolder(name);
    if (path.mIsValid()) return mStartEmpty(path);
    if (!mAskAgain(path)) return false;
  }
}

bool tFile::mCreateNamed(const char* name, uint32_t mode) { return mCreateNamed(tString(name), mode); }

bool tFile::mCreatePath(tPath path, uint32_t mode) {
  (void)mode;
  gMakeSureFileSystemIsUp();
  if (!path.mIsValid()) return false;
  tFileCallback* callback = gGetFileCallback();
  if (callback != nullptr) callback->mOnOpening(path.mGetName(), false);
  for (;;) {
    path.mClose();
    tFileSession* session = gGetDefaultFileSession();
    tPath target = session != nullptr ? session->mResolvePath(path) : path;
    // If the path can't be resolved, only its file name is kept and placed in the current folder.
    if (!target.mIsValid()) target = mInCurrentFolder(path.mGetName());
    if (target.mIsValid()) return mStartEmpty(target);
    if (!mAskAgain(path)) return false;
  }
}

bool tFile::mOpenForUpdate(const tString& name) {
  gMakeSureFileSystemIsUp();
  tFileCallback* callback = gGetFileCallback();
  if (callback != nullptr) callback->mOnOpening(name, false);
  for (;;) {
    const tPath path = mInCurrentFolder(name);
    if (!path.mIsValid()) {
      if (!mAskAgain(path)) return false;
      continue;
    }
    // Keeps the existing contents and starts at 0, unlike mCreateNamed. For a missing file the
    // result is false, but the path is already set and writable.
    fPath = path;
    fReadOnly = false;
    fPosition = 0;
    if (!path.mExists()) {
      fSize = 0;
      return false;
    }
    fSize = gSizeOf(path);
    if (callback != nullptr) callback->mOnOpened(path, false);
    return true;
  }
}

int32_t tFile::mWrite(const void* buffer, int32_t count) {
  if (!fPath.mIsValid() || fReadOnly || count < 0) return -1;
  const int32_t n = fPath.mWrite(buffer, static_cast<uint32_t>(fPosition), static_cast<uint32_t>(count), nullptr);
  // Only the part past the old end adds to the size: with size 100 and position 90, writing 20
  // adds 10 and both end at 110.
  if (n > fSize - fPosition) fSize += n - (fSize - fPosition);
  fPosition += n;
  return n;
}

bool tFile::mWriteLong(const int32_t* value) { return mWrite(value, 4) == 4; }
bool tFile::mWriteULong(const uint32_t* value) { return mWrite(value, 4) == 4; }
bool tFile::mWriteShort(const int16_t* value) { return mWrite(value, 2) == 2; }
bool tFile::mWriteUShort(const uint16_t* value) { return mWrite(value, 2) == 2; }
bool tFile::mWriteUChar(const uint8_t* value) { return mWrite(value, 1) == 1; }
bool tFile::mWriteChar(const int8_t* value) { return mWrite(value, 1) == 1; }
