// File-system handles: the value handles through which the engine and the game reach every
// volume, folder and file, the generic implementation interfaces behind them, the file-system
// part's interface and the client file session.
//
// A handle is two ids (cookie id, session id) and costs nothing to copy. Each operation looks
// its cookie up in the cookie tables of the started tFSCookiePart and calls the object stored
// there (a twVolume, twDir or twPath). Handles are made only by the file-system implementation,
// always for a file session, and stay usable while that session lives; afterwards mIsValid
// answers false and every other operation fails the assertion "Use of invalid cookie to resolve
// an item".
//
// Failures are thrown as tDataError (a failed transfer), tAssertFailure (a broken rule) or the
// implementation's tJ8EngineErr.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/tPart.h"
#include "engine/foundation/tString.h"
#include "engine/foundation/tUnicode.h"

class tVolIterator;
class tDirIterator;
class tPathIterator;
class tVolume;
class tDir;
class tPath;

constexpr uint32_t kInvalidCookieId = 0xFFFFFFFFu;

// The id of a file session in the session table; -1 for none.
class tSession {
 public:
  tSession() = default;
  explicit tSession(uint32_t id) : fId(id) {}
  virtual ~tSession() = default;
  tSession(const tSession&) = default;
  tSession& operator=(const tSession&) = default;

  virtual bool mIsValid() const { return fId != kInvalidCookieId; }
  virtual void mInvalidate() { fId = kInvalidCookieId; }

  uint32_t mGetId() const { return fId; }
  void mSetId(uint32_t id) { fId = id; }
  uint32_t mKeyId() const { return fId; }
  bool operator==(const tSession& other) const { return fId == other.fId; }

  // Registering a handle of this session in its registry (see tFSCookies.h).
  void mAdoptVolume(tVolume& handle) const;
  void mAdoptDir(tDir& handle) const;
  void mAdoptPath(tPath& handle) const;
  void mAdoptVolIterator(tVolIterator& handle) const;
  void mAdoptDirIterator(tDirIterator& handle) const;
  void mAdoptPathIterator(tPathIterator& handle) const;

 private:
  uint32_t fId = kInvalidCookieId;
};

// Base of the six handle classes.
class tCookie {
 public:
  tCookie() = default;
  tCookie(uint32_t cookieId, tSession session) : fCookieId(cookieId), fSession(session) {}
  virtual ~tCookie() = default;
  tCookie(const tCookie&) = default;
  tCookie& operator=(const tCookie&) = default;

  virtual bool mIsValid() const { return fCookieId != kInvalidCookieId; }
  virtual void mInvalidate() { fCookieId = kInvalidCookieId; }
  bool operator==(const tCookie& other) const { return fCookieId == other.fCookieId; }
  bool operator<(const tCookie& other) const { return fCookieId < other.fCookieId; }

  uint32_t mGetCookieId() const { return fCookieId; }
  void mSetCookieId(uint32_t id) { fCookieId = id; }
  const tSession& mGetSession() const { return fSession; }
  void mSetSession(const tSession& session) { fSession = session; }
  uint32_t mKeyId() const { return fCookieId; }

 private:
  uint32_t fCookieId = kInvalidCookieId;
  tSession fSession;
};

class tVolume : public tCookie {
 public:
  using tCookie::tCookie;
  bool mIsValid() const override;  // the cookie is still counted; never throws

  const tString& mGetInfo() const;  // the volume's name
  tString mGetName() const;         // identity text
  uint32_t mGetClusterSize() const;
  uint32_t mGetNumClusters() const;
  uint32_t mGetFreeClusters() const;
  uint32_t mGetVolumeType() const;  // 0 removable, 1 fixed, 2 optical, 3 remote
  bool mQueryA() const;
  bool mQueryB(uint32_t value) const;
  tDir mGetRootDir() const;
};

class tDir : public tCookie {
 public:
  using tCookie::tCookie;
  bool mIsValid() const override;

  const tString& mGetInfo() const;  // the folder's own name
  tString mGetName() const;         // identity text
  tVolume mGetVolume() const;
  tDir mGetParent() const;
  tDate mGetDate() const;
  uint32_t mGetSize() const;
  bool mExists() const;
  tDirIterator mGetIterator() const;       // sub-folders
  tPathIterator mGetPathIterator() const;  // files
  tDir mGetChildDir(const tString& name) const;
  tPath mGetChildPath(const tString& name) const;
  bool mCreate() const;
  bool mDelete() const;
};

class tPathCallback;

class tPath : public tCookie {
 public:
  using tCookie::tCookie;
  bool mIsValid() const override;

  const tString& mGetName() const;  // the file's own name
  tString mGetFullName() const;     // identity text
  tDir mGetDir() const;
  tDate mGetDate() const;
  tDate mSetDate(tDate date) const;
  bool mTouch() const;
  bool mExists() const;
  uint32_t mGetSize() const;
  bool mCreate() const;
  bool mDelete() const;
  bool mSetReadOnly(bool on) const;
  bool mIsReadOnly() const;
  bool mSetHidden(bool on) const;
  bool mIsHidden() const;
  int32_t mRead(void* buffer, uint32_t offset, uint32_t count, tPathCallback* completion) const;
  int32_t mWrite(const void* buffer, uint32_t offset, uint32_t count, tPathCallback* completion) const;
  uint32_t mClose() const;
  bool mLaunch(const tString& parameters) const;
  bool mSetTypeAndCreator(uint32_t type, uint32_t creator) const;
  bool mSetCreator(uint32_t code) const;
  bool mSetDefaultCreator() const;
  uint32_t mGetCreator() const;
  bool mSetType(uint32_t code) const;
  uint32_t mGetType() const;
};

class tVolIterator : public tCookie {
 public:
  using tCookie::tCookie;
  bool mIsValid() const override;
  bool mAdd(const tVolume& item) const;            // used while the file system builds the iterator
  tVolume mGetFirst() const;                       // invalid when empty
  tVolume mGetNext(const tVolume& current) const;  // invalid after the last
};

class tDirIterator : public tCookie {
 public:
  using tCookie::tCookie;
  bool mIsValid() const override;
  bool mAdd(const tDir& item) const;
  tDir mGetFirst() const;
  tDir mGetNext(const tDir& current) const;
};

class tPathIterator : public tCookie {
 public:
  using tCookie::tCookie;
  bool mIsValid() const override;
  bool mAdd(const tPath& item) const;
  tPath mGetFirst() const;
  tPath mGetNext(const tPath& current) const;
};

// The completion object of an asynchronous transfer (null means synchronous).
class tPathCallback {
 public:
  virtual ~tPathCallback() = default;
  virtual void mOnComplete(tPath path, uint8_t status, uint32_t count) {
    (void)path;
    fDone = true;
    fStatus = status;
    fCount = count;
  }
  bool mIsDone() const { return fDone; }
  uint8_t mGetStatus() const { return fStatus; }
  uint32_t mGetCount() const { return fCount; }
  void mReset() {
    fDone = false;
    fStatus = 0;
    fCount = 0;
  }

 private:
  bool fDone = false;
  uint8_t fStatus = 0;
  uint32_t fCount = 0;
};

// Generic implementation objects. A new object has invalid handles and empty texts.
class tgVolume {
 public:
  virtual ~tgVolume() = default;
  const tString& mGetNameRef() const { return fName; }
  virtual tString mGetName() const = 0;
  virtual uint32_t mGetClusterSize() = 0;
  virtual uint32_t mGetNumClusters() = 0;
  virtual uint32_t mGetFreeClusters() = 0;
  virtual uint32_t mGetVolumeType() = 0;
  virtual bool mQueryA() { return false; }
  virtual bool mQueryB(uint32_t value) {
    (void)value;
    return false;
  }
  virtual tDir mGetRootDir() = 0;
  bool operator<(const tgVolume& other) const { return fName < other.fName; }

  tString fName;
  tSession fSession;
  tVolume fSelf;
};

class tgDir {
 public:
  virtual ~tgDir() = default;
  const tString& mGetNameRef() const { return fName; }
  virtual tString mGetName() const = 0;
  tVolume mGetVolume() const { return fVolume; }
  tDir mGetParent() const { return fParent; }
  virtual tDate mGetDate() = 0;
  virtual uint32_t mGetSize() = 0;
  virtual bool mExists() = 0;
  virtual tDirIterator mGetDirIterator() = 0;
  virtual tPathIterator mGetPathIterator() = 0;
  virtual tDir mGetChildDir(const tString& name) = 0;
  virtual tPath mGetChildPath(const tString& name) = 0;
  virtual bool mCreate() = 0;
  virtual bool mDelete() = 0;

  tVolume fVolume;
  tDir fParent;
  tString fName;
  tSession fSession;
  tDir fSelf;
};

class tgPath {
 public:
  virtual ~tgPath() = default;
  const tString& mGetNameRef() const { return fName; }
  virtual tString mGetName() const = 0;
  tDir mGetDir() const { return fDir; }
  virtual tDate mGetDate() = 0;
  virtual tDate mSetDate(tDate date) = 0;
  bool mTouch();
  virtual bool mExists() = 0;
  virtual uint32_t mGetSize() = 0;
  virtual bool mCreate() = 0;
  virtual bool mDelete() = 0;
  virtual bool mSetReadOnly(bool on) = 0;
  virtual bool mIsReadOnly() = 0;
  virtual bool mSetHidden(bool on) = 0;
  virtual bool mIsHidden() = 0;
  virtual int32_t mRead(void* buffer, uint32_t offset, uint32_t count, tPathCallback* completion) = 0;
  virtual int32_t mWrite(const void* buffer, uint32_t offset, uint32_t count, tPathCallback* completion) = 0;
  virtual uint32_t mClose() = 0;
  virtual bool mLaunch(const tString& parameters) = 0;
  // Four-character type and creator codes; meaningless on this platform.
  virtual bool mSetTypeAndCreator(uint32_t type, uint32_t creator) = 0;
  virtual bool mSetCreator(uint32_t code) = 0;
  virtual bool mSetDefaultCreator() = 0;
  virtual uint32_t mGetCreator() = 0;
  virtual bool mSetType(uint32_t code) = 0;
  virtual uint32_t mGetType() = 0;

  tDir fDir;
  tString fName;
  tSession fSession;
  tPath fSelf;
};

// The part interface of a file system: every operation that yields a handle interns it in the
// given session.
class tgFileSystemPart : public tPart {
 public:
  virtual tVolIterator mGetVolIterator(const tSession& session) = 0;
  virtual tVolume mGetVolume(const tSession& session, const tString& name) = 0;
  virtual tPath mGetApplicationPath(const tSession& session) = 0;
  // Kind 6 the current folder (where files the game writes go); 4 and 5 system folders.
  virtual tDir mGetOSDirectory(const tSession& session, uint32_t kind) = 0;
  virtual tPath mResolvePath(const tSession& session, const tPath& path) = 0;
  virtual tDir mResolveDir(const tSession& session, const tDir& dir) = 0;
  // Invalid when the user cancels.
  virtual tPath mChooseFileToOpen(const tSession& session, const tString& name, const tString& extension,
                                  const tDir& folder) = 0;
  virtual tPath mChooseFileToSave(const tSession& session, const tString& name, const tString& extension,
                                  const tDir& folder) = 0;
  virtual tPath mParsePath(const tSession& session, const tString& fullPath) = 0;
  virtual tString mGetOSPath(const tPath& path) = 0;
  virtual tString mGetOSPath(const tDir& dir) = 0;  // a folder's full path, for reports
};

// The started file-system part; tPart::tPartBindingException when there is none.
tgFileSystemPart* gGetFileSystemPart();
bool gIsFileSystemAvailable();

// A client of the file system: every handle made through it is released when it is destroyed.
class tFileSession {
 public:
  tFileSession();
  virtual ~tFileSession();
  tFileSession(const tFileSession&) = delete;
  tFileSession& operator=(const tFileSession&) = delete;

  const tSession& mGetSession() const { return fSession; }

  tVolIterator mGetVolIterator() const;
  tVolume mGetVolume(const tString& name) const;
  tPath mGetApplicationPath() const;
  tDir mGetOSDirectory(uint32_t kind) const;
  tPath mResolvePath(const tPath& path) const;
  tDir mResolveDir(const tDir& dir) const;
  tPath mChooseFileToOpen(const tString& name, const tString& extension, const tDir& folder) const;
  tPath mChooseFileToOpen(const tString& name, const tString& extension) const;
  tPath mChooseFileToSave(const tString& name, const tString& extension, const tDir& folder) const;
  tPath mChooseFileToSave(const tString& name, const tString& extension) const;

 private:
  const tSession& mOwner() const;  // resolves this session's registry
  tSession fSession;
};
