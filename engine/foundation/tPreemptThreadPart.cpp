/*
 * Keeps the registries of threads, semaphores and users, and runs the life of a worker from
 * registration to the freeing of its object. Creation inserts into a registry under its control
 * object, handles look themselves up there, and removal from the registry decides who deletes. A
 * worker comes back through mThreadFinished, which updates the count that a stop waits on.
 * Starting builds the control objects before anything is registered; stopping ends the workers
 * first, while their handles still answer, and drops the control objects last.
 */
#include "engine/foundation/tPreemptThreadPart.h"

#include <system_error>

#include "engine/foundation/tDebug.h"
#include "engine/foundation/tFileInit.h"
#include "engine/foundation/tThreadReports.h"
#include "platform/tThreadSystem.h"

void tPreemptThreadPart::mStop() {
  mStopAllThreads();
  fStarted = false;
}

bool tPreemptThreadPart::mIsSemaphoreValid(const tPreemptSemaphore& semaphore) {
  return fStarted && fSemaphores.count(semaphore.mGetObject()) != 0;
}

bool tPreemptThreadPart::mIsThreadValid(const tPreemptThread& thread) {
  return fStarted && fThreads.count(thread.mGetObject()) != 0;
}

bool tPreemptThreadPart::mIsUserValid(const tPreemptUser& user) {
  return fStarted && fUsers.count(user.mGetObject()) != 0;
}

bool tPreemptThreadPart::mWithThread(tPreemptThreadClass* thread,
                                     const std::function<void(tPreemptThreadClass&)>& action) {
  if (!fStarted || fThreads.count(thread) == 0) return false;
  action(*thread);
  return true;
}

int32_t tPreemptThreadPart::mGetThreadCount() { return static_cast<int32_t>(fThreads.size()); }

twPreemptThreadPart::twPreemptThreadPart(int32_t stopLimitMilliseconds)
    : fStopLimitMilliseconds(stopLimitMilliseconds) {}

twPreemptThreadPart::~twPreemptThreadPart() {
  bool workersLeft = false;
  // The control object exists here when mStop was not called or when it left detached workers
  // behind. Both sets are read under it because a worker may be removing itself at this moment.
  if (fThreadControl) {
    fThreadControl->mLock();
    workersLeft = !fThreads.empty() || !fDetached.empty();
    fThreadControl->mUnlock();
  }
  if (workersLeft) {
    // A worker still running may use any of these; leaking them is the only safe end.
    (void)fUserControl.release();
    (void)fThreadControl.release();
    (void)fSemaphoreControl.release();
    return;
  }
  for (tPreemptUserClass* user : fUsers) delete user;
  for (tPreemptSemaphoreClass* semaphore : fSemaphores) delete semaphore;
}

bool twPreemptThreadPart::mCanStartNow() { return tPart::mFindPart<tFileInitPart>() != nullptr; }

void twPreemptThreadPart::mStart() {
  // Remembered so that mGetThreadName can answer for the starting thread, which has no entry in
  // fThreads.
  fMainThreadId = gThreadSystem().mCurrentThreadId();
  // Control objects a detached worker kept alive through a stop are used again.
  if (!fUserControl) fUserControl = std::make_unique<twPreemptUserClass>(this, "MASTER User Control");
  if (!fThreadControl) fThreadControl = std::make_unique<twPreemptSemaphoreClass>("MASTER Thread Control");
  if (!fSemaphoreControl) fSemaphoreControl = std::make_unique<twPreemptUserClass>(this, "MASTER Semaphore Control");
  fStarted = true;
  fCriticalSection = mNewUser("MASTER Critical Section Control");
}

void twPreemptThreadPart::mStop() {
  // The workers go first: they leave and enter the critical section until they end.
  mStopAllThreads();
  gFlushThreadReports();
  mDeleteUser(fCriticalSection);  // the handle stays, and answers false from now on
  // Cleared after the workers were waited for: from here their handles answer false, so a worker
  // still in its loop could no longer take or release its locks through them.
  fStarted = false;
  if (mGetDetachedCount() != 0) return;  // the detached workers still use the control objects
  fUserControl.reset();
  fThreadControl.reset();
  fSemaphoreControl.reset();
}

bool twPreemptThreadPart::mIsSemaphoreValid(const tPreemptSemaphore& semaphore) {
  if (!fStarted || !fSemaphoreControl) return false;
  // A shared entry, so lookups on several threads do not exclude each other, while an insert or
  // removal waits for them to leave.
  const bool entered = fSemaphoreControl->mEnter();
  const bool known = fSemaphores.count(semaphore.mGetObject()) != 0;
  if (entered) fSemaphoreControl->mLeave();
  return known;
}

bool twPreemptThreadPart::mIsThreadValid(const tPreemptThread& thread) {
  return mWithThread(thread.mGetObject(), [](tPreemptThreadClass&) {});
}

bool twPreemptThreadPart::mIsUserValid(const tPreemptUser& user) {
  if (!fStarted || !fUserControl) return false;
  const bool entered = fUserControl->mEnter();
  const bool known = fUsers.count(user.mGetObject()) != 0;
  if (entered) fUserControl->mLeave();
  return known;
}

bool twPreemptThreadPart::mWithThread(tPreemptThreadClass* thread,
                                      const std::function<void(tPreemptThreadClass&)>& action) {
  if (!fStarted || !fThreadControl) return false;
  fThreadControl->mLock();
  const bool known = fThreads.count(thread) != 0;
  // The object cannot be freed during the action, because mThreadFinished needs the same lock
  // before it deletes. The lock is re-entrant, so the action may call methods of the part that
  // take it again.
  if (known) action(*thread);
  fThreadControl->mUnlock();
  return known;
}

tPreemptThread twPreemptThreadPart::mNewThread(const tString& name, tPreemptThreadCallback* callback) {
  if (!fStarted || !fThreadControl) return tPreemptThread();
  gFlushThreadReports();
  auto* thread = new twPreemptThreadClass(this, callback, name);
  // Registered before it runs, so that even a worker that ends at once finds itself.
  fThreadControl->mLock();
  fThreads.insert(thread);
  try {
    thread->mLaunch();
  } catch (const std::system_error& error) {  // the system could start no thread
    fThreads.erase(thread);
    fThreadControl->mUnlock();
    delete thread;
    gDebugReport("Cannot start the thread %s: %s\n", name.mToUTF8().c_str(), error.what());
    return tPreemptThread();
  }
  // Counted before the lock is released. A worker that ends at once waits for that lock in
  // mThreadFinished, so its count of 0 comes after this 1 and is not overwritten by it.
  mCountThreads();
  fThreadControl->mUnlock();
  // The worker may have ended and been freed by now; the handle just carries the pointer, which is
  // looked up before it is used.
  return tPreemptThread(this, thread);
}

tPreemptSemaphore twPreemptThreadPart::mNewSemaphore(const tString& name) {
  if (!fSemaphoreControl) return tPreemptSemaphore();
  auto* semaphore = new twPreemptSemaphoreClass(name);
  fSemaphoreControl->mLock();
  fSemaphores.insert(semaphore);
  fSemaphoreControl->mUnlock();
  return tPreemptSemaphore(this, semaphore);
}

void twPreemptThreadPart::mDeleteSemaphore(tPreemptSemaphore semaphore) {
  // Works on the raw object and not through the handle's checks, which fail once the part is
  // stopped. A detached worker that ends later can thus still free its two semaphores.
  tPreemptSemaphoreClass* object = semaphore.mGetObject();
  if (fSemaphoreControl) fSemaphoreControl->mLock();
  // The erase decides: a null, unknown or already deleted semaphore is not in the set, so nothing
  // is deleted twice.
  if (fSemaphores.erase(object) != 0) delete object;
  if (fSemaphoreControl) fSemaphoreControl->mUnlock();
}

tPreemptUser twPreemptThreadPart::mNewUser(const tString& name) {
  if (!fUserControl) return tPreemptUser();
  auto* user = new twPreemptUserClass(this, name);
  fUserControl->mLock();
  fUsers.insert(user);
  fUserControl->mUnlock();
  return tPreemptUser(this, user);
}

void twPreemptThreadPart::mDeleteUser(tPreemptUser user) {
  tPreemptUserClass* object = user.mGetObject();
  if (fUserControl) fUserControl->mLock();
  if (fUsers.erase(object) != 0) delete object;
  if (fUserControl) fUserControl->mUnlock();
}

int32_t twPreemptThreadPart::mGetThreadCount() {
  if (!fThreadControl) return 0;
  fThreadControl->mLock();
  const auto count = static_cast<int32_t>(fThreads.size());
  fThreadControl->mUnlock();
  return count;
}

void twPreemptThreadPart::mSetCurrentThreadPriority(int32_t priority) {
  gThreadSystem().mSetThreadPriority(gThreadSystem().mCurrentThreadId(), priority);
}

void twPreemptThreadPart::mSleep(int32_t ms) { gThreadSystem().mSleep(ms); }

void twPreemptThreadPart::mYieldCriticalSection() {
  // On a worker's first call there is usually nothing to leave, and it just enters. Later calls
  // open a gap: a thread waiting in the hard lock already holds the user's master, so the mEnter
  // below blocks until that thread unlocks.
  fCriticalSection.mLeave();
  fCriticalSection.mEnter();
}

void twPreemptThreadPart::mStopAllThreads() {
  if (!fThreadControl) return;
  fThreadControl->mLock();
  // A limit of 0 asks without waiting, so the workers wind down side by side: three of them share
  // one stop limit of 5000 ms instead of using up to 15000.
  for (tPreemptThreadClass* thread : fThreads) thread->mKill(0);
  fThreadControl->mUnlock();

  {
    // Waits on the count with fThreadControl released, since each ending worker needs that lock to
    // take itself out.
    std::unique_lock<std::mutex> hold(fCountGuard);
    fCountChanged.wait_for(hold, std::chrono::milliseconds(fStopLimitMilliseconds),
                           [this] { return fRegisteredCount == 0; });
  }

  fThreadControl->mLock();
  // Whoever is still registered ran out of time. Moving it to fDetached keeps it known to
  // mThreadFinished, which frees it when it does end.
  for (tPreemptThreadClass* thread : fThreads) {
    gDebugReport("The thread %s did not stop in time; it is left running.\n", thread->mGetName().mToUTF8().c_str());
    fDetached.insert(thread);
  }
  fThreads.clear();
  mCountThreads();
  fThreadControl->mUnlock();
}

tString twPreemptThreadPart::mGetThreadName(uint32_t threadId) {
  if (threadId == fMainThreadId) return tString("MainThread");
  tString name("Unknown Thread?");
  // The wait is short because a user's mEnter calls this while holding its master and local
  // mutexes. Another thread may hold fThreadControl and want those, and an endless wait would lock
  // both up; on time-out the placeholder name is returned.
  if (fThreadControl && fThreadControl->mTryLock(2)) {
    for (tPreemptThreadClass* thread : fThreads) {
      if (static_cast<twPreemptThreadClass*>(thread)->mGetThreadId() == threadId) {
        name = thread->mGetName();
        break;
      }
    }
    fThreadControl->mUnlock();
  }
  return name;
}

void twPreemptThreadPart::mThreadFinished(twPreemptThreadClass* thread) {
  fThreadControl->mLock();
  // A thread is in one of the two sets, and the worker deletes its own object here, so it must not
  // touch `thread` afterwards. The lock is kept until the count is updated, which makes a stop
  // that wakes up wait for this worker to release it.
  if (fThreads.erase(thread) != 0 || fDetached.erase(thread) != 0) delete thread;
  mCountThreads();
  fThreadControl->mUnlock();
}

int32_t twPreemptThreadPart::mGetDetachedCount() {
  if (!fThreadControl) return 0;
  fThreadControl->mLock();
  const auto count = static_cast<int32_t>(fDetached.size());
  fThreadControl->mUnlock();
  return count;
}

void twPreemptThreadPart::mCountThreads() {
  // Callers hold fThreadControl, which guards fThreads; the copy under fCountGuard lets a stop
  // wait without that lock.
  std::lock_guard<std::mutex> hold(fCountGuard);
  fRegisteredCount = static_cast<int32_t>(fThreads.size());
  fCountChanged.notify_all();
}

tPreemptThreadPart* gGetPreemptThreadPart() { return tPart::mGetPart<tPreemptThreadPart>(); }
