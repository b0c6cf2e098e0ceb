/*
 * Turns each operation on a volume, folder, file or iterator handle into a lookup in its cookie
 * table and a call on the object found there. Validity checks take a separate route through
 * gCounted, which answers false where an operation would fail. A tFileSession opens an entry in
 * the session table, passes that session to the file-system part with each request, and gives the
 * entry and its recorded handles back when destroyed. The cookie part must therefore be started
 * before a session is made or a handle used.
 */
#include "engine/foundation/tFSHandles.h"

#include "engine/foundation/tFSCookies.h"
#include "engine/foundation/tJ8EngineErr.h"

namespace {

// Throws when the cookie part is not started. Code that must cope with that state uses
// gFindFSCookieManager instead.
tFSCookieManager& gManager() { return gGetFSCookiePart().mManager(); }

// Tells whether a cookie still has references, without resolving it. Both the invalid id and a
// stopped cookie part give false rather than an exception. Once the last reference to cookie 5 is
// released its count is 0, so old copies of that handle turn invalid by themselves.
template <class K, class V>
bool gCounted(const K& handle, tCookieTable<K, V> tFSCookieManager::*table) {
  if (handle.mGetCookieId() == kInvalidCookieId) return false;
  tFSCookieManager* manager = gFindFSCookieManager();
  return manager != nullptr && (manager->*table).mGetCount(handle) != 0;
}

// These three return references into the tables. Such a reference is good only while the cookie is
// counted, so don't keep one across the deletion of a session.
twVolume& gVolume(const tVolume& handle) { return gManager().fVolumes.mResolve(handle); }
twDir& gDir(const tDir& handle) { return gManager().fDirs.mResolve(handle); }
twPath& gPath(const tPath& handle) { return gManager().fPaths.mResolve(handle); }

}  // namespace

// The member pointer picks the table, and it has to match the handle's class: each table numbers
// its cookies from 0, so id 3 in fVolumes and id 3 in fDirs are unrelated objects.
bool tVolume::mIsValid() const { return gCounted(*this, &tFSCookieManager::fVolumes); }
// The text belongs to the object in the table. A caller that needs it after the session ends must
// copy it.
const tString& tVolume::mGetInfo() const { return gVolume(*this).mGetNameRef(); }
tString tVolume::mGetName() const { return gVolume(*this).mGetName(); }
uint32_t tVolume::mGetClusterSize() const { return gVolume(*this).mGetClusterSize(); }
uint32_t tVolume::mGetNumClusters() const { return gVolume(*this).mGetNumClusters(); }
uint32_t tVolume::mGetFreeClusters() const { return gVolume(*this).mGetFreeClusters(); }
uint32_t tVolume::mGetVolumeType() const { return gVolume(*this).mGetVolumeType(); }
bool tVolume::mQueryA() const { return gVolume(*this).mQueryA(); }
bool tVolume::mQueryB(uint32_t value) const { return gVolume(*this).mQueryB(value); }
tDir tVolume::mGetRootDir() const { return gVolume(*this).mGetRootDir(); }

bool tDir::mIsValid() const { return gCounted(*this, &tFSCookieManager::fDirs); }
const tString& tDir::mGetInfo() const { return gDir(*this).mGetNameRef(); }
tString tDir::mGetName() const { return gDir(*this).mGetName(); }
tVolume tDir::mGetVolume() const { return gDir(*this).mGetVolume(); }
tDir tDir::mGetParent() const { return gDir(*this).mGetParent(); }
tDate tDir::mGetDate() const { return gDir(*this).mGetDate(); }
uint32_t tDir::mGetSize() const { return gDir(*this).mGetSize(); }
bool tDir::mExists() const { return gDir(*this).mExists(); }
tDirIterator tDir::mGetIterator() const { return gDir(*this).mGetDirIterator(); }
tPathIterator tDir::mGetPathIterator() const { return gDir(*this).mGetPathIterator(); }
tDir tDir::mGetChildDir(const tString& name) const { return gDir(*this).mGetChildDir(name); }
tPath tDir::mGetChildPath(const tString& name) const { return gDir(*this).mGetChildPath(name); }
bool tDir::mCreate() const { return gDir(*this).mCreate(); }
bool tDir::mDelete() const { return gDir(*this).mDelete(); }

// True means that the cookie is counted, not that the file is on disk; mExists asks about the
// file.
bool tPath::mIsValid() const { return gCounted(*this, &tFSCookieManager::fPaths); }
// The names shift by one between handle and object: the handle's mGetName is the object's
// mGetNameRef, while the object's mGetName is reached through mGetFullName.
const tString& tPath::mGetName() const { return gPath(*this).mGetNameRef(); }
tString tPath::mGetFullName() const { return gPath(*this).mGetName(); }
tDir tPath::mGetDir() const { return gPath(*this).mGetDir(); }
tDate tPath::mGetDate() const { return gPath(*this).mGetDate(); }
tDate tPath::mSetDate(tDate date) const { return gPath(*this).mSetDate(date); }
bool tPath::mTouch() const { return gPath(*this).mTouch(); }
bool tPath::mExists() const { return gPath(*this).mExists(); }
uint32_t tPath::mGetSize() const { return gPath(*this).mGetSize(); }
bool tPath::mCreate() const { return gPath(*this).mCreate(); }
bool tPath::mDelete() const { return gPath(*this).mDelete(); }
bool tPath::mSetReadOnly(bool on) const { return gPath(*this).mSetReadOnly(on); }
bool tPath::mIsReadOnly() const { return gPath(*this).mIsReadOnly(); }
bool tPath::mSetHidden(bool on) const { return gPath(*this).mSetHidden(on); }
bool tPath::mIsHidden() const { return gPath(*this).mIsHidden(); }
int32_t tPath::mRead(void* buffer, uint32_t offset, uint32_t count, tPathCallback* completion) const {
  return gPath(*this).mRead(buffer, offset, count, completion);
}
int32_t tPath::mWrite(const void* buffer, uint32_t offset, uint32_t count, tPathCallback* completion) const {
  return gPath(*this).mWrite(buffer, offset, count, completion);
}
uint32_t tPath::mClose() const { return gPath(*this).mClose(); }
bool tPath::mLaunch(const tString& parameters) const { return gPath(*this).mLaunch(parameters); }
bool tPath::mSetTypeAndCreator(uint32_t type, uint32_t creator) const {
  return gPath(*this).mSetTypeAndCreator(type, creator);
}
bool tPath::mSetCreator(uint32_t code) const { return gPath(*this).mSetCreator(code); }
bool tPath::mSetDefaultCreator() const { return gPath(*this).mSetDefaultCreator(); }
uint32_t tPath::mGetCreator() const { return gPath(*this).mGetCreator(); }
bool tPath::mSetType(uint32_t code) const { return gPath(*this).mSetType(code); }
uint32_t tPath::mGetType() const { return gPath(*this).mGetType(); }

bool tVolIterator::mIsValid() const { return gCounted(*this, &tFSCookieManager::fVolIterators); }
// Const because only the state in the table changes, not the handle. Copies of the iterator share
// one cookie and so see the added item. A dead cookie fails the assertion in mResolve, so the
// result is true whenever the call returns.
bool tVolIterator::mAdd(const tVolume& item) const {
  gManager().fVolIterators.mResolve(*this).fItems.mAppend(item);
  return true;
}
tVolume tVolIterator::mGetFirst() const { return gManager().fVolIterators.mResolve(*this).fItems.mGetFirst(); }
// The caller's current item marks the place in the list. A walk starts with mGetFirst and passes
// each result back here until an invalid handle comes out.
tVolume tVolIterator::mGetNext(const tVolume& current) const {
  return gManager().fVolIterators.mResolve(*this).fItems.mGetNext(current);
}

bool tDirIterator::mIsValid() const { return gCounted(*this, &tFSCookieManager::fDirIterators); }
bool tDirIterator::mAdd(const tDir& item) const {
  gManager().fDirIterators.mResolve(*this).fItems.mAppend(item);
  return true;
}
tDir tDirIterator::mGetFirst() const { return gManager().fDirIterators.mResolve(*this).fItems.mGetFirst(); }
tDir tDirIterator::mGetNext(const tDir& current) const {
  return gManager().fDirIterators.mResolve(*this).fItems.mGetNext(current);
}

bool tPathIterator::mIsValid() const { return gCounted(*this, &tFSCookieManager::fPathIterators); }
bool tPathIterator::mAdd(const tPath& item) const {
  gManager().fPathIterators.mResolve(*this).fItems.mAppend(item);
  return true;
}
tPath tPathIterator::mGetFirst() const { return gManager().fPathIterators.mResolve(*this).fItems.mGetFirst(); }
tPath tPathIterator::mGetNext(const tPath& current) const {
  return gManager().fPathIterators.mResolve(*this).fItems.mGetNext(current);
}

bool tgPath::mTouch() {
  // The time is read once, so that the date set and the date compared are the same value. The
  // touch counts as done only when mSetDate hands back exactly that date.
  const tDate now = gGetNow();
  return mSetDate(now) == now;
}

tgFileSystemPart* gGetFileSystemPart() { return tPart::mGetPart<tgFileSystemPart>(); }

bool gIsFileSystemAvailable() {
  try {
    // Called just for its exception: a missing part becomes false, while other exceptions pass
    // through to the caller.
    gGetFileSystemPart();
    return true;
  } catch (const tPart::tPartBindingException&) {
    return false;
  }
}

// The new registry names this session as its own owner, which is what mOwner later reads.
tFileSession::tFileSession() : fSession(gManager().mNewSession()) {}

tFileSession::~tFileSession() {
  tFSCookieManager* manager = gFindFSCookieManager();
  // With the cookie part stopped there is no manager to give the session back to, and throwing
  // from a destructor would end the program, so the destructor just returns.
  if (manager == nullptr || !fSession.mIsValid()) return;
  try {
    manager->mDeleteSession(fSession);
  } catch (const tDataError&) {
    // Destruction never throws: a file that fails to close is released with the session anyway.
  } catch (const tJ8EngineErr&) {}
}

// Going through the registry instead of returning fSession makes each request check that the
// session is still in its table; a deleted one fails the assertion before the file-system part is
// called.
const tSession& tFileSession::mOwner() const { return gManager().mResolveSession(fSession).fOwner; }

tVolIterator tFileSession::mGetVolIterator() const { return gGetFileSystemPart()->mGetVolIterator(mOwner()); }
tVolume tFileSession::mGetVolume(const tString& name) const { return gGetFileSystemPart()->mGetVolume(mOwner(), name); }
tPath tFileSession::mGetApplicationPath() const { return gGetFileSystemPart()->mGetApplicationPath(mOwner()); }
tDir tFileSession::mGetOSDirectory(uint32_t kind) const {
  return gGetFileSystemPart()->mGetOSDirectory(mOwner(), kind);
}
// The handle passed in may belong to another session; the one returned is recorded in this session
// and lives as long as it does.
tPath tFileSession::mResolvePath(const tPath& path) const { return gGetFileSystemPart()->mResolvePath(mOwner(), path); }
tDir tFileSession::mResolveDir(const tDir& dir) const { return gGetFileSystemPart()->mResolveDir(mOwner(), dir); }
tPath tFileSession::mChooseFileToOpen(const tString& name, const tString& extension, const tDir& folder) const {
  return gGetFileSystemPart()->mChooseFileToOpen(mOwner(), name, extension, folder);
}
tPath tFileSession::mChooseFileToOpen(const tString& name, const tString& extension) const {
  // A default tDir has the invalid cookie id, which stands for no starting folder.
  return mChooseFileToOpen(name, extension, tDir());
}
tPath tFileSession::mChooseFileToSave(const tString& name, const tString& extension, const tDir& folder) const {
  return gGetFileSystemPart()->mChooseFileToSave(mOwner(), name, extension, folder);
}
tPath tFileSession::mChooseFileToSave(const tString& name, const tString& extension) const {
  return mChooseFileToSave(name, extension, tDir());
}
