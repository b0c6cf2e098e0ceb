// The cookie tables behind the file-system handles, the per-session registries, and the part
// tFSCookiePart that holds them.
//
// The file-system implementation interns every object it makes (algorithm: an equal object of
// the same session reuses its cookie and raises its count, otherwise a new cookie id is given
// out) and the object's session records the handle. Destroying a tFileSession releases every
// handle it recorded; an object is destroyed when its cookie's count reaches 0. Ids are handed
// out per table in sequence and never reused.
//
// Everything is reached through gGetFSCookiePart, so nothing resolves before the part started.
// Main thread only; the tables have no lock.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/foundation/tContainers.h"
#include "engine/foundation/tFSHandles.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/twFileSystem.h"

// What a session recorded; stored in the session table. Never equal to another (each session
// gets its own entry).
class tFSSession {
 public:
  tFSSession() = default;
  virtual ~tFSSession() = default;
  tFSSession(tFSSession&&) = default;
  tFSSession& operator=(tFSSession&&) = default;
  bool operator==(const tFSSession&) const { return false; }

  tQueue<tVolume> fVolumes;
  tQueue<tDir> fDirs;
  tQueue<tPath> fPaths;
  tQueue<tVolIterator> fVolIterators;
  tQueue<tDirIterator> fDirIterators;
  tQueue<tPathIterator> fPathIterators;
  tSession fOwner;
  tSession fSelf;
};

// The state behind an iterator handle. Move-only, never equal to another.
template <class tItem, class tHandle>
class tIterParent {
 public:
  tIterParent() = default;
  virtual ~tIterParent() = default;
  tIterParent(tIterParent&&) = default;
  tIterParent& operator=(tIterParent&&) = default;
  bool operator==(const tIterParent&) const { return false; }

  tQueueList<tItem> fItems;
  tSession fSession;
  tHandle fSelf;
};

using tVolIterParent = tIterParent<tVolume, tVolIterator>;
using tDirIterParent = tIterParent<tDir, tDirIterator>;
using tPathIterParent = tIterParent<tPath, tPathIterator>;

template <class K, class V>
struct tCookieTable {
  uint32_t fNextId = 0;
  tValueCountMap<K, V, int> fMap;

  V& mResolve(const K& handle) {
    J8_ASSERT(handle.mKeyId() != kInvalidCookieId && fMap.mGetCount(handle) != 0,
              "Use of invalid cookie to resolve an item");
    return fMap[handle];
  }
  void mRemove(const K& handle) {
    J8_ASSERT(fMap.mGetCount(handle) != 0, "Use of invalid cookie to remove an item");
    fMap.mRelease(handle);
  }
  uint32_t mGetCount(const K& handle) const { return handle.mKeyId() == kInvalidCookieId ? 0 : fMap.mGetCount(handle); }
};

template <class tVol, class tDirObj, class tPathObj>
class tFileSystemCookieManager {
 public:
  tFileSystemCookieManager() = default;
  tFileSystemCookieManager(const tFileSystemCookieManager&) = delete;
  tFileSystemCookieManager& operator=(const tFileSystemCookieManager&) = delete;
  // Reports outstanding references (never throws), then destroys the tables, path iterators first.
  virtual ~tFileSystemCookieManager();

  tVolume mIntern(tVol&& object);
  tDir mIntern(tDirObj&& object);
  tPath mIntern(tPathObj&& object);
  tVolIterator mIntern(tVolIterParent&& object);
  tDirIterator mIntern(tDirIterParent&& object);
  tPathIterator mIntern(tPathIterParent&& object);

  tSession mNewSession();
  void mDeleteSession(const tSession& session);
  // The registry of a session; "Use of invalid cookie to resolve an item" when it is gone.
  tFSSession& mResolveSession(const tSession& session) { return fSessions.mResolve(session); }

  uint32_t fOutstanding = 0;
  // Declared in reverse of their destruction order.
  tCookieTable<tVolume, tVol> fVolumes;
  tCookieTable<tDir, tDirObj> fDirs;
  tCookieTable<tPath, tPathObj> fPaths;
  tCookieTable<tSession, tFSSession> fSessions;
  tCookieTable<tVolIterator, tVolIterParent> fVolIterators;
  tCookieTable<tDirIterator, tDirIterParent> fDirIterators;
  tCookieTable<tPathIterator, tPathIterParent> fPathIterators;

 private:
  template <class K, class V, class tAdopt>
  K mInternInto(tCookieTable<K, V>& table, V&& object, tAdopt adopt);
  template <class K, class V>
  void mReleaseAll(tQueue<K>& queue, tCookieTable<K, V>& table);
};

using tFSCookieManager = tFileSystemCookieManager<twVolume, twDir, twPath>;

class tFSCookiePart : public tPart {
 public:
  bool mIsAvailable() override { return true; }
  bool mCanStartNow() override { return true; }
  // Start and stop make and remove the asynchronous-transfer manager, through the hooks below.
  void mStart() override;
  void mStop() override;

  tFSCookieManager& mManager() { return fManager; }

 private:
  tFSCookieManager fManager;
};

// The started cookie part; tPart::tPartBindingException when it is not started.
tFSCookiePart& gGetFSCookiePart();
// The manager of the started cookie part, or null; for the checks that must not throw.
tFSCookieManager* gFindFSCookieManager();

// The asynchronous-transfer layer makes its manager when the cookie part starts and stops its
// workers when it stops; the hooks are those of twAsyncFileIO.h until replaced. Null hooks do
// nothing (transfers with a completion then run synchronously).
void gSetAsyncManagerHooks(void (*start)(), void (*stop)());

// Writes the leak report to the debug output; never throws (it runs while the process ends).
void gReportFSLeak(const char* text) noexcept;

// ---- template bodies ----

template <class tVol, class tDirObj, class tPathObj>
tFileSystemCookieManager<tVol, tDirObj, tPathObj>::~tFileSystemCookieManager() {
  if (fOutstanding != 0) gReportFSLeak("Hey! you're leaking!\n");
}

template <class tVol, class tDirObj, class tPathObj>
template <class K, class V, class tAdopt>
K tFileSystemCookieManager<tVol, tDirObj, tPathObj>::mInternInto(tCookieTable<K, V>& table, V&& object, tAdopt adopt) {
  // Resolve the registry first, so a dead session changes nothing.
  tFSSession& registry = fSessions.mResolve(object.fSession);
  K handle;
  const bool known = table.fMap.mCountOfValue(object) != 0;
  if (known) {
    handle = table.fMap.mAddRefValue(object);
  } else {
    handle.mSetCookieId(table.fNextId++);
  }
  ++fOutstanding;
  handle.mSetSession(registry.fOwner);
  (registry.*adopt).mAppend(handle);
  if (!known) {
    object.fSelf = handle;
    table.fMap[handle] = std::move(object);
  }
  return handle;
}

template <class tVol, class tDirObj, class tPathObj>
tVolume tFileSystemCookieManager<tVol, tDirObj, tPathObj>::mIntern(tVol&& object) {
  return mInternInto(fVolumes, std::move(object), &tFSSession::fVolumes);
}
template <class tVol, class tDirObj, class tPathObj>
tDir tFileSystemCookieManager<tVol, tDirObj, tPathObj>::mIntern(tDirObj&& object) {
  return mInternInto(fDirs, std::move(object), &tFSSession::fDirs);
}
template <class tVol, class tDirObj, class tPathObj>
tPath tFileSystemCookieManager<tVol, tDirObj, tPathObj>::mIntern(tPathObj&& object) {
  return mInternInto(fPaths, std::move(object), &tFSSession::fPaths);
}
template <class tVol, class tDirObj, class tPathObj>
tVolIterator tFileSystemCookieManager<tVol, tDirObj, tPathObj>::mIntern(tVolIterParent&& object) {
  return mInternInto(fVolIterators, std::move(object), &tFSSession::fVolIterators);
}
template <class tVol, class tDirObj, class tPathObj>
tDirIterator tFileSystemCookieManager<tVol, tDirObj, tPathObj>::mIntern(tDirIterParent&& object) {
  return mInternInto(fDirIterators, std::move(object), &tFSSession::fDirIterators);
}
template <class tVol, class tDirObj, class tPathObj>
tPathIterator tFileSystemCookieManager<tVol, tDirObj, tPathObj>::mIntern(tPathIterParent&& object) {
  return mInternInto(fPathIterators, std::move(object), &tFSSession::fPathIterators);
}

template <class tVol, class tDirObj, class tPathObj>
tSession tFileSystemCookieManager<tVol, tDirObj, tPathObj>::mNewSession() {
  ++fOutstanding;
  const tSession session(fSessions.fNextId++);
  tFSSession& registry = fSessions.fMap[session];
  registry.fSelf = session;
  registry.fOwner = session;
  return session;
}

template <class tVol, class tDirObj, class tPathObj>
template <class K, class V>
void tFileSystemCookieManager<tVol, tDirObj, tPathObj>::mReleaseAll(tQueue<K>& queue, tCookieTable<K, V>& table) {
  while (!queue.mIsEmpty()) {
    const K handle = *queue.mHead()->fValue;
    queue.mPop();
    --fOutstanding;
    table.mRemove(handle);
  }
}

template <class tVol, class tDirObj, class tPathObj>
void tFileSystemCookieManager<tVol, tDirObj, tPathObj>::mDeleteSession(const tSession& session) {
  J8_ASSERT(fSessions.mGetCount(session) != 0, "Use of invalid cookie to remove an item");
  --fOutstanding;
  // Take the registry out of its table before releasing what it recorded, so the releases
  // (which may close files) never see a half-destroyed registry.
  tFSSession registry = std::move(fSessions.fMap[session]);
  fSessions.mRemove(session);
  mReleaseAll(registry.fVolumes, fVolumes);
  mReleaseAll(registry.fDirs, fDirs);
  mReleaseAll(registry.fPaths, fPaths);
  mReleaseAll(registry.fVolIterators, fVolIterators);
  mReleaseAll(registry.fDirIterators, fDirIterators);
  mReleaseAll(registry.fPathIterators, fPathIterators);
}
