// tFile: the open file through which every loader and saver reads and writes.
//
// Opens by name search the search folders of tFileInit.h in order, then take the name as a
// full path, and open read-only; writing needs a create (mCreateNamed, mCreatePath) or an open
// for update, which work in the current folder (the writable folder). The object keeps its own
// position and size (learned when the file is found, then changed only by its own writes) and
// reads and writes synchronously through its tPath. A read never goes past the size; a read
// that the system answers short throws the file system's read error.
//
// The installed tFileCallback (gSetFileCallback) is told about opens and closes and asked what
// to do when a file cannot be found, except by a quiet file (mSetQuiet), which answers a failed
// open plainly: optional files (saves, custom sets, the game's own hint files) are opened quietly.
// tFile never throws by itself: it answers false, -1 or an invalid tPath; what its tPath throws
// passes through. Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tString.h"

class tFileCallback {
 public:
  virtual ~tFileCallback() = default;
  // A name was found nowhere: true searches again.
  virtual bool mOnOpenFailed(const tString& name) {
    (void)name;
    return false;
  }
  // A path is not valid, or a file to be created or updated has no valid path: true tries again.
  virtual bool mOnPathFailed(tPath path) {
    (void)path;
    return false;
  }
  virtual void mOnOpening(const tString& name, bool readOnly) { (void)name, (void)readOnly; }
  virtual void mOnOpened(tPath path, bool readOnly) { (void)path, (void)readOnly; }
  virtual void mOnClosing(tPath path, bool readOnly) { (void)path, (void)readOnly; }
  virtual void mOnClosed(tPath path, bool readOnly) { (void)path, (void)readOnly; }
};

class tFile {
 public:
  tFile() = default;
  virtual ~tFile();
  tFile(const tFile& other) = default;
  tFile& operator=(const tFile& other) = default;

  virtual tPath mCopyPath() const { return fPath; }
  virtual bool mChooseAndOpen(bool forSaving, const tString& extension, const tString& name);
  virtual bool mChooseAndOpen(bool forSaving, const char* extension, const char* name);
  virtual bool mIsInSearchFolders(const tString& name);
  // With `keepOut` the lookup only answers: the file's path stays (its position is reset).
  virtual tPath mFindPath(tPath path, bool keepOut);
  virtual tPath mFindFile(const tString& name, bool keepOut);
  virtual bool mExists();
  // Opens for reading; the mode is accepted and not used.
  virtual bool mOpenPath(tPath path, uint32_t mode);
  virtual bool mOpen(const tString& name, uint32_t mode);
  virtual bool mOpenByName(const char* name, uint32_t mode);
  virtual bool mClose();

  // Bytes read (at most what is left), -1 when not open.
  virtual int32_t mRead(void* buffer, int32_t count);
  virtual bool mReadLong(int32_t* value);
  virtual bool mReadULong(uint32_t* value);
  virtual bool mReadShort(int16_t* value);
  virtual bool mReadUShort(uint16_t* value);
  virtual bool mReadUChar(uint8_t* value);
  virtual bool mReadChar(int8_t* value);
  virtual bool mReadLong(int32_t& value) { return mReadLong(&value); }
  virtual bool mReadULong(uint32_t& value) { return mReadULong(&value); }
  virtual bool mReadShort(int16_t& value) { return mReadShort(&value); }
  virtual bool mReadUShort(uint16_t& value) { return mReadUShort(&value); }
  virtual bool mReadChar(int8_t& value) { return mReadChar(&value); }
  virtual bool mReadUChar(uint8_t& value) { return mReadUChar(&value); }

  virtual bool mSeekRelative(int32_t delta);
  virtual bool mSeek(int32_t offset);
  virtual bool mSeekFromEnd(int32_t offset);  // offset 0 or negative
  virtual tPath mGetPath() const { return fPath; }
  virtual int32_t mGetPosition() const;  // -1 while the path is not valid
  virtual int32_t mGetSize() const;      // -1 while the path is not valid
  virtual bool mIsAtEnd() const;

  // Writing in the current folder: update keeps the file, create starts it empty.
  virtual bool mOpenForUpdate(const tString& name);
  virtual bool mCreatePath(tPath path, uint32_t mode);
  virtual bool mCreateNamed(const tString& name, uint32_t mode);
  virtual bool mCreateNamed(const char* name, uint32_t mode);

  // Bytes written, -1 when not open or read-only.
  virtual int32_t mWrite(const void* buffer, int32_t count);
  virtual bool mWriteLong(const int32_t* value);
  virtual bool mWriteULong(const uint32_t* value);
  virtual bool mWriteShort(const int16_t* value);
  virtual bool mWriteUShort(const uint16_t* value);
  virtual bool mWriteUChar(const uint8_t* value);
  virtual bool mWriteChar(const int8_t* value);
  virtual bool mWriteLong(const int32_t& value) { return mWriteLong(&value); }
  virtual bool mWriteULong(const uint32_t& value) { return mWriteULong(&value); }
  virtual bool mWriteShort(const int16_t& value) { return mWriteShort(&value); }
  virtual bool mWriteUShort(const uint16_t& value) { return mWriteUShort(&value); }
  virtual bool mWriteChar(const int8_t& value) { return mWriteChar(&value); }
  virtual bool mWriteUChar(const uint8_t& value) { return mWriteUChar(&value); }

  bool mIsReadOnly() const { return fReadOnly; }
  // A quiet file never asks the callback about a file it cannot find.
  virtual void mSetQuiet(bool quiet) { fQuiet = quiet; }
  bool mIsQuiet() const { return fQuiet; }

 private:
  // The callback to ask about a failure, or null.
  tFileCallback* mFailureCallback() const;
  // A path to write through failed: true when the callback wants another try.
  bool mAskAgain(const tPath& path);
  tPath mTakeFound(const tPath& candidate, bool keepOut);
  bool mStartEmpty(const tPath& path);
  tPath mInCurrentFolder(const tString& name);

  tPath fPath;
  int32_t fPosition = 0;
  int32_t fSize = 0;
  bool fReadOnly = false;
  bool fQuiet = false;
};
